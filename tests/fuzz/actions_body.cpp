// Bodies of either kind: sleeping, active and allowed-to-sleep flags, teleports, type changes, proxy shapes attached
// (with any local transform and mass) and removed.

#include "fuzz.h"

#include <cmath>

namespace {

using fuzz::BodyRecord;
using fuzz::Fuzzer;
using fuzz::isWild;
using fuzz::ProxyRecord;
using fuzz::ShapeRecord;

// Each action picks a body, and often a shape or proxy too, gives up quietly when there is none,
// then makes one randomly chosen library call on it. The numbers are drawn before the call, and
// those that reach the library are judged afterwards through `taintIf`, so that wild input is
// marked on the body record. Proxies are mirrored in `body->proxies` and in the shape's
// `proxyCount`, and both change only after the library has done its part. The table at the end
// hands the actions to the harness.
constexpr size_t cMaxProxiesPerBody = 4;

void changeFlags(Fuzzer &f)
{
	BodyRecord *body = f.pickBody();
	if (body == nullptr)
		return;
	// One drawn value serves whichever setter is chosen, so either state may be set again when it
	// already holds.
	const bool value = f.random().chance(0.5);
	switch (f.random().below(5))
	{
	case 0:
		BodySetIsSleeping(body->body, value);
		break;
	case 1:
		BodySetIsAllowedToSleep(body->body, value);
		break;
	// This case and the next reach the active flag through two different exports, given the same
	// handle.
	case 2:
		BodySetIsActive(body->body, value);
		break;
	case 3:
		CollisionBodySetIsActive(body->body, value);
		break;
	default:
		// The user data is the record's own address or null.
		BodySetUserData(body->body, value ? body : nullptr);
		break;
	}
}

// The three transform setters of a body kind: a record, a position and Euler angles, or their components.
template <typename Handle> struct TransformSetters
{
	void (*setTransform)(Handle *, const Transform *);
	void (*setPosRot)(Handle *, const Vector3 *, const Vector3 *);
	void (*setPosRotXYZ)(Handle *, float, float, float, float, float, float);
};

// The table is filled by position. Its three fields have different signatures, so entries in the
// wrong order do not compile.
const TransformSetters<CollisionBody> cCollisionBodySetters{CollisionBodySetTransform, CollisionBodySetPosRot,
                                                            CollisionBodySetPosRotXYZ};
const TransformSetters<RigidBody> cRigidBodySetters{RigidBodySetTransform, RigidBodySetTransformPosRot,
                                                    RigidBodySetTransformPosRotXYZ};

// Position and angles are drawn once, before the switch, and the chosen setter takes what it needs
// from them. Only numbers actually handed over may taint the body.
template <typename Handle> void teleportThrough(Fuzzer &f, BodyRecord &body, Handle *handle, const TransformSetters<Handle> &setters)
{
	const Transform transform = f.random().anyTransform();
	const Vector3 angles = f.random().chance(0.8) ? f.random().ordinaryVector(4.0f) : f.random().anyVector();
	const Vector3 &p = transform.position;
	switch (f.random().below(3))
	{
	case 0:
		setters.setTransform(handle, &transform);
		// This setter takes the rotation too, so the whole transform is judged. Returning here
		// keeps the unused angles from tainting the body below.
		f.taintIf(body, isWild(transform));
		return;
	case 1:
		setters.setPosRot(handle, &p, &angles);
		break;
	default:
		setters.setPosRotXYZ(handle, p.x, p.y, p.z, angles.x, angles.y, angles.z);
		break;
	}
	// The Euler setters do not see the transform's quaternion, so a wild rotation there is left
	// out of the judgement.
	f.taintIf(body, isWild(p) || isWild(angles));
}

// A rigid body through its own setters or the collision-body ones.
void teleport(Fuzzer &f)
{
	BodyRecord *body = f.pickBody();
	if (body == nullptr)
		return;
	// Without a rigid handle the second draw is skipped, and the collision-body table is the only
	// choice.
	if (body->rigid != nullptr && f.random().chance(0.5))
		teleportThrough(f, *body, body->rigid, cRigidBodySetters);
	else
		teleportThrough(f, *body, body->body, cCollisionBodySetters);
}

// Stores the type only, even on a rigid body; a code that names no type is absurd.
void setCollisionBodyType(Fuzzer &f)
{
	BodyRecord *body = f.pickBody();
	if (body == nullptr)
		return;
	const int32_t type = f.random().chance(0.95) ? static_cast<int32_t>(f.random().below(3))
	                                              : static_cast<int32_t>(f.random().next());
	CollisionBodySetType(body->body, type);
	// The value is tested, not the branch that drew it, as a random code can still land on a real
	// type.
	f.taintIf(*body, type < KESTRUNE_STATIC_BODY || type > KESTRUNE_DYNAMIC_BODY);
}

// A collision body's proxy shapes have no mass; a rigid body's get any mass, or 1 through the collision-body adders.
void addShape(Fuzzer &f)
{
	BodyRecord *body = f.pickBody();
	ShapeRecord *shape = f.pickShape();
	// The null tests come first, since the size test reads through `body`.
	if (body == nullptr || shape == nullptr || body->proxies.size() >= cMaxProxiesPerBody)
		return;
	const Transform local = f.random().chance(0.5) ? Transform(Vector3(0.0f, 0.0f, 0.0f), Quaternion(0.0f, 0.0f, 0.0f, 1.0f))
	                                               : f.random().anyTransform();
	// The angles are ordinary in every case, so `wildLocal` has only the transform to judge.
	const Vector3 angles = f.random().ordinaryVector(4.0f);
	const bool withMass = body->rigid != nullptr && f.random().chance(0.8);
	const float mass = withMass ? f.random().anySize() : 1.0f;
	ProxyShape *proxy = nullptr;
	// Holds as it stands for the cases that pass the whole transform; the other cases narrow it to
	// what they pass.
	bool wildLocal = isWild(local);
	// The draw of 0 to 3 picks the form of the local transform, and the offset of 4 picks the
	// rigid-body adders. A draw of 2 runs case 2 without a mass and case 6 with one.
	switch (f.random().below(4) + (withMass ? 4 : 0))
	{
	case 0:
		proxy = CollisionBodyAddCollisionShape(body->body, shape->shape, &local);
		break;
	case 1:
		proxy = CollisionBodyAddCollisionShapePosRot(body->body, shape->shape, &local.position, &angles);
		wildLocal = isWild(local.position);
		break;
	case 2:
		proxy = CollisionBodyAddCollisionShapePosRotXYZ(body->body, shape->shape, local.position.x, local.position.y,
		                                                local.position.z, angles.x, angles.y, angles.z);
		wildLocal = isWild(local.position);
		break;
	case 3:
		proxy = CollisionBodyAddCollisionShapeAtCenter(body->body, shape->shape);
		// No local transform is passed here, so a wild one that was drawn does not count.
		wildLocal = false;
		break;
	case 4:
		proxy = RigidBodyAddCollisionShape(body->rigid, shape->shape, &local, mass);
		break;
	case 5:
		proxy = RigidBodyAddCollisionShapePosRot(body->rigid, shape->shape, &local.position, &angles, mass);
		wildLocal = isWild(local.position);
		break;
	case 6:
		proxy = RigidBodyAddCollisionShapePosRotXYZ(body->rigid, shape->shape, local.position.x, local.position.y,
		                                            local.position.z, angles.x, angles.y, angles.z, mass);
		wildLocal = isWild(local.position);
		break;
	default:
		proxy = RigidBodyAddCollisionShapeAtCenter(body->rigid, shape->shape, mass);
		wildLocal = false;
		break;
	}
	if (proxy == nullptr)
		return;
	const Vector3 &p = local.position;
	// A wild local transform is recorded with NaN, which compares false with any number. An
	// ordinary position of (3, 4, 0) gives 5.
	const float offset = wildLocal ? std::nanf("") : std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
	++shape->proxyCount;
	body->proxies.push_back(ProxyRecord{proxy, shape, offset, mass});
	// Only the rigid-body adders recompute the mass; the collision-body ones leave it as it was.
	if (withMass)
		Fuzzer::recomputeMass(*body);
	// A negative mass is absurd, and so is a sum of masses that cancels.
	f.taintIf(*body, shape->isWild || wildLocal || isWild(mass) || mass < 0.0f);
}

void removeShape(Fuzzer &f)
{
	// `pickBodyWithProxy` is given this to say which of the body's proxies was picked.
	size_t index = 0;
	BodyRecord *body = f.pickBodyWithProxy(index);
	if (body == nullptr)
		return;
	// The handle is read first, because `forgetProxy` may only drop the entry once the library has
	// removed the shape.
	ProxyShape *proxy = body->proxies[index].proxy;
	if (body->rigid != nullptr && f.random().chance(0.5))
		RigidBodyRemoveCollisionShape(body->rigid, proxy);
	else
		CollisionBodyRemoveCollisionShape(body->body, proxy);
	f.forgetProxy(*body, index);
}

// The constant exists for its initialiser, which registers the family while the program's globals
// are set up.
const bool cRegistered = fuzz::registerFamily("body", {
                                                          {"change body flags", 4, changeFlags},
                                                          {"teleport body", 6, teleport},
                                                          {"set collision-body type", 1, setCollisionBodyType},
                                                          {"add proxy shape", 14, addShape},
                                                          {"remove proxy shape", 3, removeShape},
                                                      });

} // namespace
