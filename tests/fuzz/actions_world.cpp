// Worlds: creation with any gravity, settings, steps of any length, creation and destruction of bodies (in contact or
// not), destruction of full worlds through either destroyer.

#include "fuzz.h"

#include <algorithm>

namespace {

using fuzz::BodyRecord;
using fuzz::Fuzzer;
using fuzz::isWild;
using fuzz::ShapeRecord;
using fuzz::WorldRecord;

constexpr float cFrameStep = 1.0f / 60.0f;

// Absurd gravity stays rare: one draw in five reaches anyVector, which is itself ordinary 85% of
// the time, so about 3% of results (0.2 * 0.15) are built from anyFloat.
Vector3 anyGravity(Fuzzer &f)
{
	return f.random().chance(0.8) ? Vector3(0.0f, -9.81f, 0.0f) : f.random().anyVector();
}

void createCollisionWorld(Fuzzer &f)
{
	// A full registry makes the action a no-op. The null second argument marks the world as one
	// that pickDynamicsWorld must skip.
	if (f.worlds().size() < Fuzzer::cMaxWorlds)
		f.addWorld(CreateCollisionWorld(), nullptr);
}

void createDynamicsWorld(Fuzzer &f)
{
	if (f.worlds().size() >= Fuzzer::cMaxWorlds)
		return;
	const Vector3 gravity = anyGravity(f);
	DynamicsWorld *world = f.random().chance(0.5) ? CreateDynamicsWorld(&gravity)
	                                              : CreateDynamicsWorldXYZ(gravity.x, gravity.y, gravity.z);
	// The same handle goes in twice, as the general world and as the dynamics one. The gravity is
	// not judged here but at each step, where stepWorld turns this flag into taint on the moving
	// bodies.
	f.addWorld(world, world).hasWildGravity = isWild(gravity);
}

// Either destroyer takes either kind of world.
void destroyWorld(Fuzzer &f)
{
	WorldRecord *world = f.pickWorld();
	if (world == nullptr)
		return;
	if (f.random().chance(0.5))
		DestroyCollisionWorld(&world->world);
	else
		DestroyDynamicsWorld(reinterpret_cast<DynamicsWorld **>(&world->world));
	// The library's world is already gone here, so the hooks that forgetWorld runs can compare
	// handles and drop records but must not call the library through them.
	f.forgetWorld(*world);
}

// A burst of steps: mostly a frame long, sometimes any length at all.
void stepWorld(Fuzzer &f)
{
	WorldRecord *world = f.pickDynamicsWorld();
	if (world == nullptr)
		return;
	const size_t steps = 1 + f.random().below(20);
	// Drawn once, so the 1 to 20 steps of a burst share one length. After a failed check the rest
	// of the burst does nothing, because Fuzzer::stepWorld returns at once.
	const float timeStep = f.random().chance(0.8) ? cFrameStep : f.random().anyFloat();
	for (size_t i = 0; i < steps; ++i)
		f.stepWorld(*world, timeStep);
}

void changeGravity(Fuzzer &f)
{
	WorldRecord *world = f.pickDynamicsWorld();
	if (world == nullptr)
		return;
	if (f.random().chance(0.3))
	{
		// hasWildGravity is left alone here: a world with absurd gravity goes on tainting its
		// bodies even while gravity is switched off, which errs towards checking less.
		DynamicsWorldSetIsGratityEnabled(world->dynamics, f.random().chance(0.5));
		return;
	}
	const Vector3 gravity = anyGravity(f);
	DynamicsWorldSetGravity(world->dynamics, &gravity);
	// Ordinary gravity clears the flag for later steps, but bodies tainted before stay tainted,
	// since taintIf can set the mark and not lift it.
	world->hasWildGravity = isWild(gravity);
}

// Iteration counts stay small enough to step in reasonable time; sleep settings take any value.
void changeSettings(Fuzzer &f)
{
	WorldRecord *world = f.pickDynamicsWorld();
	if (world == nullptr)
		return;
	DynamicsWorld *dynamics = world->dynamics;
	switch (f.random().below(6))
	{
	case 0:
		DynamicsWorldSetNbIterationsVelocitySolver(dynamics, static_cast<uint32_t>(f.random().below(30)));
		break;
	case 1:
		DynamicsWorldSetNbIterationsPositionSolver(dynamics, static_cast<uint32_t>(f.random().below(30)));
		break;
	case 2:
		DynamicsWorldEnableSleeping(dynamics, f.random().chance(0.7));
		break;
	case 3:
		DynamicsWorldSetSleepLinearVelocity(dynamics, f.random().chance(0.5) ? 0.02f : f.random().anyFloat());
		break;
	case 4:
		DynamicsWorldSetSleepAngularVelocity(dynamics, f.random().chance(0.5) ? 0.05f : f.random().anyFloat());
		break;
	default:
		// checkAfterStep reads this setting back: when it is NaN or no longer than the step, the
		// check on sleeping bodies is skipped for that step.
		DynamicsWorldSetTimeBeforeSleep(dynamics, f.random().chance(0.5) ? 1.0f : f.random().anyFloat());
		break;
	}
}

#if defined(_WIN32)
// The Windows builds do not export the rigid-body creator that takes a transform record.
constexpr int cFirstRigidBodyCreator = 1;
#else
constexpr int cFirstRigidBodyCreator = 0;
#endif

// Creator 0 takes the record's orientation, the others make one from the angles.
bool isWildFor(int creator, const Transform &transform, const Vector3 &angles)
{
	// Judges just the values the chosen creator receives: absurd angles do not taint a body made
	// by creator 0, and a bad orientation does not taint one made by the others.
	return creator == 0 ? isWild(transform) : isWild(transform.position) || isWild(angles);
}

// Where creator 0 is compiled out, a 0 would fall through to the default case, so the caller
// raises the number first and judges taint by the raised one.
RigidBody *createRigidBody(DynamicsWorld &world, int creator, const Transform &transform, const Vector3 &angles)
{
	switch (creator)
	{
#if !defined(_WIN32)
	case 0:
		return DynamicsWorldCreateRigidBodyBody(&world, &transform);
#endif
	case 1:
		return DynamicsWorldCreateRigidBodyPosRot(&world, &transform.position, &angles);
	default:
		return DynamicsWorldCreateRigidBodyPosRotXYZ(&world, transform.position.x, transform.position.y, transform.position.z,
		                                             angles.x, angles.y, angles.z);
	}
}

// A body from any of the three creators of its kind, at any transform.
void createBody(Fuzzer &f)
{
	WorldRecord *world = f.pickWorld();
	if (world == nullptr || world->bodies.size() >= Fuzzer::cMaxBodiesPerWorld)
		return;
	const Transform transform = f.random().anyTransform();
	// Plus or minus 4 radians spans more than a full turn, so ordinary angles reach every
	// orientation about an axis.
	const Vector3 angles = f.random().chance(0.8) ? f.random().ordinaryVector(4.0f) : f.random().anyVector();
	const int creator = static_cast<int>(f.random().below(3));
	// The remaining fifth puts plain collision bodies into dynamics worlds too, so code that walks
	// a dynamics world's bodies must expect a null rigid.
	if (world->dynamics != nullptr && f.random().chance(0.8))
	{
		// With a first creator of 1, a draw of 0 becomes 1. The draw is made either way, so the
		// random sequence does not shift between platforms at this point.
		const int rigidCreator = std::max(creator, cFirstRigidBodyCreator);
		RigidBody *body = createRigidBody(*world->dynamics, rigidCreator, transform, angles);
		BodyRecord &record = f.addBody(*world, body, body);
		f.taintIf(record, isWildFor(rigidCreator, transform, angles));
		return;
	}
	const bool wild = isWildFor(creator, transform, angles);
	CollisionBody *body =
	    creator == 0   ? CollisionWorldCreateCollisionBody(world->world, &transform)
	    : creator == 1 ? CollisionWorldCreateCollisionBodyFromPosRot(world->world, &transform.position, &angles)
	                   : CollisionWorldCreateCollisionBodyFromPosRotXYZ(world->world, transform.position.x, transform.position.y,
	                                                                    transform.position.z, angles.x, angles.y, angles.z);
	BodyRecord &record = f.addBody(*world, body, nullptr);
	f.taintIf(record, wild);
}

// A static ground box with bodies dropped onto it, so that steps have contacts, resting piles and sleepers.
void createGround(Fuzzer &f)
{
	WorldRecord *world = f.pickDynamicsWorld();
	// Room for everything is checked before anything is made, so the scene is never half built.
	// With 12 bodies in the world 12 + 4 = 16 still fits; with 13 the action gives up.
	if (world == nullptr || world->bodies.size() + 4 > Fuzzer::cMaxBodiesPerWorld || f.shapes().size() + 2 > Fuzzer::cMaxShapes)
		return;
	const Vector3 groundHalfExtents(20.0f, 1.0f, 20.0f);
	const Vector3 boxHalfExtents(0.5f, 0.5f, 0.5f);
	// DestroyBoxShape wants the address of a box pointer, so the general handle is cast back into
	// a local one first.
	auto destroyBox = [](CollisionShape *shape) {
		auto *box = static_cast<BoxShape *>(shape);
		DestroyBoxShape(&box);
	};
	// Half the box's diagonal is the radius of the sphere around it: about 28.3 for the ground and
	// 0.87 for a box. The reference survives the next addShape because the registry holds records
	// through unique_ptr and its growth moves pointers, not records.
	ShapeRecord &groundShape = f.addShape(CreateBoxShape(&groundHalfExtents), destroyBox, fuzz::lengthOf(groundHalfExtents), false);
	ShapeRecord &boxShape = f.addShape(CreateBoxShape(&boxHalfExtents), destroyBox, fuzz::lengthOf(boxHalfExtents), false);
	for (int i = 0; i < 4; ++i)
	{
		// The ground's centre at -1 puts its top face at 0. The boxes, one unit high, follow at
		// 0.51, 1.52 and 2.53, which leaves a gap of 0.01 below each, so they fall a little before
		// they touch.
		const float height = i == 0 ? -1.0f : 1.01f * static_cast<float>(i) - 0.5f;
		RigidBody *body = DynamicsWorldCreateRigidBodyPosRotXYZ(world->dynamics, 0.0f, height, 0.0f, 0.0f, 0.0f, 0.0f);
		ShapeRecord &shape = i == 0 ? groundShape : boxShape;
		ProxyShape *proxy = RigidBodyAddCollisionShapeAtCenter(body, shape.shape, 1.0f);
		BodyRecord &record = f.addBody(*world, body, body);
		record.proxies.push_back(fuzz::ProxyRecord{proxy, &shape, 0.0f, 1.0f});
		// Must go with the record pushed above: forgetBody takes one off for each proxy record,
		// and a shape may be destroyed only at zero.
		++shape.proxyCount;
		Fuzzer::recomputeMass(record);
		if (i == 0)
			RigidBodySetType(body, KESTRUNE_STATIC_BODY);
	}
}

// Destroyed wherever it is, touching others or not.
void destroyBody(Fuzzer &f)
{
	BodyRecord *body = f.pickBody();
	if (body == nullptr)
		return;
	// The handle passed is the record's own field. What the call leaves in it does not matter to
	// forgetBody, which finds the record by its address.
	if (body->rigid != nullptr)
		DynamicsWorldDestroyRigidBody(body->world->dynamics, &body->rigid);
	else
		CollisionWorldDestroyCollisionBody(body->world->world, &body->body);
	f.forgetBody(*body);
}

// Registration happens as this constant is initialised. The weights are relative: they sum to 41
// here, so within this family a step or a body creation comes up 12 times in 41. Changing a weight
// or the order of rows changes which actions an old seed runs.
const bool cRegistered = fuzz::registerFamily("world", {
                                                           {"create collision world", 2, createCollisionWorld},
                                                           {"create dynamics world", 4, createDynamicsWorld},
                                                           {"destroy world", 3, destroyWorld},
                                                           {"step world", 12, stepWorld},
                                                           {"change gravity", 1, changeGravity},
                                                           {"change world settings", 2, changeSettings},
                                                           {"create body", 12, createBody},
                                                           {"create ground", 2, createGround},
                                                           {"destroy body", 3, destroyBody},
                                                       });

} // namespace
