/*
 * Lets C callers drive a rigid body: its type, placement, shapes, mass properties, velocities,
 * damping, material, joints and applied forces. Work shared with simpler bodies is forwarded to
 * the CollisionBody and Body exports, which do the null tests and guard against exceptions where
 * needed. The XYZ setters and force functions pack their floats into a local vector and call the
 * pointer form, so the null test stands in one place. Shape attachments go through a helper of
 * their own because they carry a mass.
 */
#include "engine/interface_types.h"

#include "api/boundary.h"
#include "api/pos_rot.h"
#include "engine/bodies/rigid_body.h"

using kestrune::catchAtBoundary;
using kestrune::createOrNull;
using kestrune::posRotTransform;

namespace {

// The attachments with a mass, whatever form the local-to-body transform came in; the caller's records are read only
// once the body and the shape have passed their tests.
template <typename MakeTransform>
ProxyShape *addCollisionShape(RigidBody *body, CollisionShape *shape, MakeTransform makeTransform, float mass)
{
	// Tested before makeTransform runs, so with a null body or shape the caller's position, angles
	// or transform are never dereferenced.
	if (body == nullptr)
		return nullptr;
	if (shape == nullptr)
		return nullptr;
	// The transform is built inside the boundary as well, so a throw from either step ends in a
	// null result.
	return createOrNull([&] { return body->addCollisionShape(shape, makeTransform(), mass); });
}

// The three floats of the XYZ getters, x through the first pointer, y through the second, z through the third.
void storeComponents(const Vector3 &vector, float *outX, float *outY, float *outZ)
{
	*outX = vector.x;
	*outY = vector.y;
	*outZ = vector.z;
}

} // namespace

KESTRUNE_API void RigidBodySetType(RigidBody *body, int32_t type)
{
	if (body == nullptr)
		return;
	// The integer is cast to BodyType without a range test, so the caller must pass the value of
	// an enumerator. If setType throws, the exception stops here and nothing is reported.
	catchAtBoundary([body, type] { body->setType(static_cast<BodyType>(type)); });
}

KESTRUNE_API int32_t RigidBodyGetType(RigidBody *body)
{
	// A RigidBody pointer converts implicitly to its base, and a null one stays null, so the test
	// in the called export still works and KESTRUNE_NO_BODY_TYPE comes back for it.
	return CollisionBodyGetType(body);
}

KESTRUNE_API void RigidBodySetTransform(RigidBody *body, const Transform *transform)
{
	CollisionBodySetTransform(body, transform);
}

KESTRUNE_API void RigidBodySetTransformPosRotXYZ(RigidBody *body, float x, float y, float z, float angleX, float angleY,
                                                 float angleZ)
{
	CollisionBodySetPosRotXYZ(body, x, y, z, angleX, angleY, angleZ);
}

KESTRUNE_API void RigidBodySetTransformPosRot(RigidBody *body, const Vector3 *position, const Vector3 *eulerAngles)
{
	// The two vectors are read inside the shared setTransform helper, after its null test on the
	// body.
	CollisionBodySetPosRot(body, position, eulerAngles);
}

KESTRUNE_API ProxyShape *RigidBodyAddCollisionShapePosRotXYZ(RigidBody *body, CollisionShape *shape, float x, float y, float z,
                                                             float angleX, float angleY, float angleZ, float mass)
{
	// The six floats are captured by value and become a transform only when the helper runs the
	// lambda; mass travels separately, as the helper's last argument.
	return addCollisionShape(body, shape, [=] { return posRotTransform(x, y, z, angleX, angleY, angleZ); }, mass);
}

KESTRUNE_API ProxyShape *RigidBodyAddCollisionShapePosRot(RigidBody *body, CollisionShape *shape, const Vector3 *position,
                                                          const Vector3 *eulerAngles, float mass)
{
	return addCollisionShape(body, shape, [=] { return posRotTransform(*position, *eulerAngles); }, mass);
}

KESTRUNE_API ProxyShape *RigidBodyAddCollisionShape(RigidBody *body, CollisionShape *shape, const Transform *transform,
                                                    float mass)
{
	return addCollisionShape(body, shape, [=] { return *transform; }, mass);
}

KESTRUNE_API ProxyShape *RigidBodyAddCollisionShapeAtCenter(RigidBody *body, CollisionShape *shape, float mass)
{
	// Passes the identity function itself for the helper to call, so the shape's local frame
	// coincides with the body's.
	return addCollisionShape(body, shape, Transform::identity, mass);
}

KESTRUNE_API void RigidBodyRemoveCollisionShape(RigidBody *body, ProxyShape *proxyShape)
{
	CollisionBodyRemoveCollisionShape(body, proxyShape);
}

KESTRUNE_API void RigidBodySetMass(RigidBody *body, float mass)
{
	if (body == nullptr)
		return;
	body->setMass(mass);
}

// Takes the tensor itself, whereas RigidBodySetInverseInertiaTensorLocal takes one already
// inverted. For a diagonal tensor of 2, 4, 5 the inverse has 0.5, 0.25, 0.2 on its diagonal, so
// mixing the two up gives a very different body.
KESTRUNE_API void RigidBodySetInertiaTensorLocal(RigidBody *body, const Matrix3x3 *inertiaTensor)
{
	if (body == nullptr)
		return;
	body->setInertiaTensorLocal(*inertiaTensor);
}

KESTRUNE_API void RigidBodySetInverseInertiaTensorLocal(RigidBody *body, const Matrix3x3 *inverseInertiaTensor)
{
	if (body == nullptr)
		return;
	body->setInverseInertiaTensorLocal(*inverseInertiaTensor);
}

KESTRUNE_API const Matrix3x3 *RigidBodyGetInverseInertiaTensorLocal(RigidBody *body)
{
	// The address of the matrix the engine's getter refers to, const so that changes go through
	// the setters. The world-space getter below returns a value instead.
	return &body->getInverseInertiaTensorLocal();
}

KESTRUNE_API Matrix3x3 RigidBodyGetInertiaTensorInverseWorld(RigidBody *body)
{
	return body->getInertiaTensorInverseWorld();
}

KESTRUNE_API void RigidBodySetCenterOfMassLocal(RigidBody *body, const Vector3 *centerOfMass)
{
	if (body == nullptr)
		return;
	body->setCenterOfMassLocal(*centerOfMass);
}

KESTRUNE_API void RigidBodySetCenterOfMassLocalXYZ(RigidBody *body, float x, float y, float z)
{
	const Vector3 centerOfMass(x, y, z);
	// The local vector lives until this call returns, which covers the read inside the pointer
	// form.
	RigidBodySetCenterOfMassLocal(body, &centerOfMass);
}

KESTRUNE_API Vector3 RigidBodyGetLinearVelocity(RigidBody *body)
{
	// A struct returned by value has no null form, so a default-constructed vector stands in when
	// there is no body.
	if (body == nullptr)
		return Vector3();
	return body->getLinearVelocity();
}

KESTRUNE_API void RigidBodyGetLinearVelocityXYZ(RigidBody *body, float *outX, float *outY, float *outZ)
{
	// With a null body the three outputs are left untouched, unlike the by-value getter, which
	// still returns a vector. A caller that needs known values must set them beforehand.
	if (body == nullptr)
		return;
	storeComponents(body->getLinearVelocity(), outX, outY, outZ);
}

KESTRUNE_API void RigidBodySetLinearVelocity(RigidBody *body, const Vector3 *velocity)
{
	if (body == nullptr)
		return;
	body->setLinearVelocity(*velocity);
}

KESTRUNE_API void RigidBodySetLinearVelocityXYZ(RigidBody *body, float x, float y, float z)
{
	const Vector3 velocity(x, y, z);
	RigidBodySetLinearVelocity(body, &velocity);
}

KESTRUNE_API Vector3 RigidBodyGetAngularVelocity(RigidBody *body)
{
	if (body == nullptr)
		return Vector3();
	return body->getAngularVelocity();
}

KESTRUNE_API void RigidBodyGetAngularVelocityXYZ(RigidBody *body, float *outX, float *outY, float *outZ)
{
	if (body == nullptr)
		return;
	// The three out pointers are written untested, so all of them must be valid once the body is
	// non-null.
	storeComponents(body->getAngularVelocity(), outX, outY, outZ);
}

KESTRUNE_API void RigidBodySetAngularVelocity(RigidBody *body, const Vector3 *velocity)
{
	if (body == nullptr)
		return;
	body->setAngularVelocity(*velocity);
}

KESTRUNE_API void RigidBodySetAngularVelocityXYZ(RigidBody *body, float x, float y, float z)
{
	const Vector3 velocity(x, y, z);
	RigidBodySetAngularVelocity(body, &velocity);
}

KESTRUNE_API bool RigidBodyIsGravityEnabled(RigidBody *body)
{
	if (body == nullptr)
		return false;
	return body->isGravityEnabled();
}

KESTRUNE_API void RigidBodyEnableGravity(RigidBody *body, bool enabled)
{
	if (body == nullptr)
		return;
	body->enableGravity(enabled);
}

KESTRUNE_API Material *RigidBodyGetMaterial(RigidBody *body)
{
	// The pointer is not const, so the caller can change through it the material that the engine's
	// getter refers to, without calling RigidBodySetMaterial.
	return &body->getMaterial();
}

KESTRUNE_API void RigidBodySetMaterial(RigidBody *body, const Material *material)
{
	if (body == nullptr)
		return;
	// The material is dereferenced only after the body test, so it may be null only when the body
	// is.
	body->setMaterial(*material);
}

KESTRUNE_API float RigidBodyGetLinearDamping(RigidBody *body)
{
	// Zero is also an ordinary damping value, so this result does not show whether a body was
	// given.
	if (body == nullptr)
		return 0.0f;
	return body->getLinearDamping();
}

KESTRUNE_API void RigidBodySetLinearDamping(RigidBody *body, float damping)
{
	if (body == nullptr)
		return;
	body->setLinearDamping(damping);
}

KESTRUNE_API float RigidBodyGetAngularDamping(RigidBody *body)
{
	if (body == nullptr)
		return 0.0f;
	return body->getAngularDamping();
}

KESTRUNE_API void RigidBodySetAngularDamping(RigidBody *body, float damping)
{
	if (body == nullptr)
		return;
	body->setAngularDamping(damping);
}

KESTRUNE_API const JointListElement *RigidBodyGetJointsList(RigidBody *body)
{
	if (body == nullptr)
		return nullptr;
	return body->getJointsList();
}

// Gives exactly the result of RigidBodyGetJointsList, null for a null body included; both hand out
// a const element.
KESTRUNE_API const JointListElement *RigidBodyGetJointsListC(RigidBody *body)
{
	return RigidBodyGetJointsList(body);
}

KESTRUNE_API void RigidBodySetIsSleeping(RigidBody *body, bool sleeping)
{
	// Forwarded to the Body export, which ignores a null body.
	BodySetIsSleeping(body, sleeping);
}

KESTRUNE_API void RigidBodyApplyForceToCenterOfMass(RigidBody *body, const Vector3 *force)
{
	if (body == nullptr)
		return;
	body->applyForceToCenterOfMass(*force);
}

KESTRUNE_API void RigidBodyApplyForceToCenterOfMassXYZ(RigidBody *body, float x, float y, float z)
{
	const Vector3 force(x, y, z);
	// The vector is built even for a null body; the test in the pointer form then drops the call.
	RigidBodyApplyForceToCenterOfMass(body, &force);
}

KESTRUNE_API void RigidBodyApplyTorque(RigidBody *body, const Vector3 *torque)
{
	if (body == nullptr)
		return;
	body->applyTorque(*torque);
}

KESTRUNE_API void RigidBodyApplyTorqueXYZ(RigidBody *body, float x, float y, float z)
{
	const Vector3 torque(x, y, z);
	RigidBodyApplyTorque(body, &torque);
}

KESTRUNE_API void RigidBodyApplyForce(RigidBody *body, const Vector3 *force, const Vector3 *point)
{
	if (body == nullptr)
		return;
	// Force comes first and point second. Both are Vector3, so the compiler would not notice a
	// swap.
	body->applyForce(*force, *point);
}

KESTRUNE_API void RigidBodyApplyForceXYZ(RigidBody *body, float forceX, float forceY, float forceZ, float pointX, float pointY,
                                         float pointZ)
{
	// The first three floats form the force and the last three the point: 0, 10, 0, 1, 0, 0 means
	// a force of 10 along y applied at x = 1.
	const Vector3 force(forceX, forceY, forceZ);
	const Vector3 point(pointX, pointY, pointZ);
	RigidBodyApplyForce(body, &force, &point);
}
