/*
 * Exports the physics worlds as plain functions: making and destroying worlds and bodies,
 * stepping, settings, and collision queries. The helpers at the top hold the shared lifetime
 * rules, and the exported creators and destroyers only choose the body kind and how the transform
 * is built. Queries either return a direct answer or report through one of the global callback
 * objects, which needs its mCallback set beforehand, or the query does nothing. Work that runs
 * engine code of some length goes through createOrNull or catchAtBoundary.
 */
#include "engine/interface_types.h"

#include "api/boundary.h"
#include "api/callbacks.h"
#include "api/pos_rot.h"
#include "engine/bodies/collision_body.h"
#include "engine/bodies/proxy_shape.h"
#include "engine/bodies/rigid_body.h"
#include "engine/queries/collision_detection.h"
#include "engine/worlds/collision_world.h"
#include "engine/worlds/dynamics_world.h"

using kestrune::catchAtBoundary;
using kestrune::createOrNull;
using kestrune::posRotTransform;

namespace {

// Steps below a millisecond (zero, negative and -inf ones too) are raised to it; compared in double precision.
constexpr double cMinimumTimeStep = 0.001;
// The same limit in the type that update takes. As a float it lies slightly above the double
// 0.001, so a step of exactly 0.001f is not counted as below the limit.
constexpr float cMinimumTimeStepFloat = 0.001f;

// Both world destroyers are this one operation. Either may be given a variable that holds the other kind of world,
// so the address is deleted as the base class, whose virtual destructor tears down whichever kind it is.
template <typename World> void destroyWorld(World **world)
{
	// The variable is nulled after a deletion, so destroying through it a second time ends here.
	if (*world == nullptr)
		return;
	// The detour through void keeps the address unchanged, which relies on the CollisionWorld base
	// lying at the very start of a DynamicsWorld. A change to the inheritance that moves that base
	// would break this line.
	delete static_cast<CollisionWorld *>(static_cast<void *>(*world));
	*world = nullptr;
}

// Both body destroyers: nothing without a world or a body, otherwise the world's destroy operation of the body's kind,
// which cannot fail and leaves a body of another world alone, so that the caller's variable is cleared only for a
// body that is gone.
template <typename World, typename Kind> void destroyBody(World *world, Kind **body, bool (World::*destroy)(Kind *) noexcept)
{
	if (world == nullptr || *body == nullptr)
		return;
	// The result decides whether the caller's variable is cleared: after false the body still
	// exists and the handle stays usable with its own world.
	if ((world->*destroy)(*body))
		*body = nullptr;
}

// The body creators of each kind, whatever form their transform came in: a null world gives null, and the caller's
// records are read only after that test.
template <typename MakeTransform> CollisionBody *createCollisionBody(CollisionWorld *world, MakeTransform makeTransform)
{
	if (world == nullptr)
		return nullptr;
	// makeTransform is called inside the lambda, so reading the caller's records and building the
	// transform are part of what createOrNull wraps.
	return createOrNull([&] { return world->createCollisionBody(makeTransform()); });
}

// The twin of createCollisionBody for rigid bodies, which only a dynamics world can make.
template <typename MakeTransform> RigidBody *createRigidBody(DynamicsWorld *world, MakeTransform makeTransform)
{
	if (world == nullptr)
		return nullptr;
	return createOrNull([&] { return world->createRigidBody(makeTransform()); });
}

} // namespace

KESTRUNE_API CollisionWorld *CreateCollisionWorld()
{
	return createOrNull([] { return new CollisionWorld(); });
}

KESTRUNE_API void DestroyCollisionWorld(CollisionWorld **world)
{
	destroyWorld(world);
}

KESTRUNE_API DynamicsWorld *CreateDynamicsWorldXYZ(float gravityX, float gravityY, float gravityZ)
{
	return createOrNull([=] { return new DynamicsWorld(Vector3(gravityX, gravityY, gravityZ)); });
}

KESTRUNE_API DynamicsWorld *CreateDynamicsWorld(const Vector3 *gravity)
{
	// Only the pointer is captured; the vector is read when the lambda runs, within createOrNull.
	return createOrNull([gravity] { return new DynamicsWorld(*gravity); });
}

KESTRUNE_API void DestroyDynamicsWorld(DynamicsWorld **world)
{
	destroyWorld(world);
}

KESTRUNE_API void DynamicsWorldUpdate(DynamicsWorld *world, float timeStep)
{
	if (world == nullptr)
		return;
	// A step of 0.0005 becomes 0.001f, as do 0 and -1, while 0.016 passes through unchanged. The
	// simulation therefore advances a little even when the caller reports no elapsed time.
	const float step = static_cast<double>(timeStep) < cMinimumTimeStep ? cMinimumTimeStepFloat : timeStep;
	catchAtBoundary([world, step] { world->update(step); });
}

// The solver, gravity, body count, sleeping switch and linear sleep velocity accessors use the
// world at once, so their caller must pass a live one.
KESTRUNE_API uint32_t DynamicsWorldGetNbIterationsVelocitySolver(DynamicsWorld *world)
{
	return world->getNbIterationsVelocitySolver();
}

KESTRUNE_API void DynamicsWorldSetNbIterationsVelocitySolver(DynamicsWorld *world, uint32_t count)
{
	world->setNbIterationsVelocitySolver(count);
}

KESTRUNE_API uint32_t DynamicsWorldGetNbIterationsPositionSolver(DynamicsWorld *world)
{
	return world->getNbIterationsPositionSolver();
}

KESTRUNE_API void DynamicsWorldSetNbIterationsPositionSolver(DynamicsWorld *world, uint32_t count)
{
	world->setNbIterationsPositionSolver(count);
}

KESTRUNE_API Vector3 DynamicsWorldGetGravity(DynamicsWorld *world)
{
	return world->getGravity();
}

KESTRUNE_API void DynamicsWorldSetGravity(DynamicsWorld *world, const Vector3 *gravity)
{
	world->setGravity(*gravity);
}

KESTRUNE_API bool DynamicsWorldIsGravityEnabled(DynamicsWorld *world)
{
	return world->isGravityEnabled();
}

KESTRUNE_API void DynamicsWorldSetIsGratityEnabled(DynamicsWorld *world, bool enabled)
{
	world->setIsGravityEnabled(enabled);
}

KESTRUNE_API size_t DynamicsWorldGetNbRigidBodies(DynamicsWorld *world)
{
	return world->getNbRigidBodies();
}

KESTRUNE_API bool DynamicsWorldIsSleepingEnabled(DynamicsWorld *world)
{
	return world->isSleepingEnabled();
}

KESTRUNE_API void DynamicsWorldEnableSleeping(DynamicsWorld *world, bool enabled)
{
	world->enableSleeping(enabled);
}

KESTRUNE_API float DynamicsWorldGetSleepLinearVelocity(DynamicsWorld *world)
{
	return world->getSleepLinearVelocity();
}

KESTRUNE_API void DynamicsWorldSetSleepLinearVelocity(DynamicsWorld *world, float velocity)
{
	world->setSleepLinearVelocity(velocity);
}

// From here on the accessors accept a null world: getters answer zero and setters do nothing.
KESTRUNE_API float DynamicsWorldGetSleepAngularVelocity(DynamicsWorld *world)
{
	if (world == nullptr)
		return 0.0f;
	return world->getSleepAngularVelocity();
}

KESTRUNE_API void DynamicsWorldSetSleepAngularVelocity(DynamicsWorld *world, float velocity)
{
	if (world == nullptr)
		return;
	world->setSleepAngularVelocity(velocity);
}

KESTRUNE_API float DynamicsWorldGetTimeBeforeSleep(DynamicsWorld *world)
{
	if (world == nullptr)
		return 0.0f;
	return world->getTimeBeforeSleep();
}

KESTRUNE_API void DynamicsWorldSetTimeBeforeSleep(DynamicsWorld *world, float time)
{
	if (world == nullptr)
		return;
	world->setTimeBeforeSleep(time);
}

KESTRUNE_API uint32_t DynamicsWorldGetNbJoints(DynamicsWorld *world)
{
	if (world == nullptr)
		return 0;
	return world->getNbJoints();
}

KESTRUNE_API CollisionBody *CollisionWorldCreateCollisionBodyFromPosRotXYZ(CollisionWorld *world, float x, float y, float z,
                                                                           float angleX, float angleY, float angleZ)
{
	// The six floats are captured by value, so this form has no caller's record to read.
	return createCollisionBody(world, [=] { return posRotTransform(x, y, z, angleX, angleY, angleZ); });
}

KESTRUNE_API CollisionBody *CollisionWorldCreateCollisionBodyFromPosRot(CollisionWorld *world, const Vector3 *position,
                                                                        const Vector3 *eulerAngles)
{
	// The capture copies the two pointers, not the vectors. With a null world the lambda is never
	// called and the pointers are never followed, so they may be null as well in that case.
	return createCollisionBody(world, [=] { return posRotTransform(*position, *eulerAngles); });
}

KESTRUNE_API CollisionBody *CollisionWorldCreateCollisionBody(CollisionWorld *world, const Transform *transform)
{
	// Returns a copy of the caller's transform, made only once the world is known to exist.
	return createCollisionBody(world, [=] { return *transform; });
}

KESTRUNE_API void CollisionWorldDestroyCollisionBody(CollisionWorld *world, CollisionBody **body)
{
	// The member pointer fixes both template types, so the world and the body handle have to match
	// the kind that this operation takes.
	destroyBody(world, body, &CollisionWorld::destroyCollisionBody);
}

KESTRUNE_API RigidBody *DynamicsWorldCreateRigidBodyPosRotXYZ(DynamicsWorld *world, float x, float y, float z, float angleX,
                                                              float angleY, float angleZ)
{
	return createRigidBody(world, [=] { return posRotTransform(x, y, z, angleX, angleY, angleZ); });
}

KESTRUNE_API RigidBody *DynamicsWorldCreateRigidBodyPosRot(DynamicsWorld *world, const Vector3 *position,
                                                           const Vector3 *eulerAngles)
{
	return createRigidBody(world, [=] { return posRotTransform(*position, *eulerAngles); });
}

KESTRUNE_LINUX_ONLY_API RigidBody *DynamicsWorldCreateRigidBodyBody(DynamicsWorld *world, const Transform *transform)
{
	// Same form as the collision body creator: the record is copied when createRigidBody calls the
	// lambda.
	return createRigidBody(world, [=] { return *transform; });
}

KESTRUNE_API void DynamicsWorldDestroyRigidBody(DynamicsWorld *world, RigidBody **body)
{
	// Clears the caller's variable only if destroyRigidBody reports true.
	destroyBody(world, body, &DynamicsWorld::destroyRigidBody);
}

KESTRUNE_API void CollisionWorldRaycast(CollisionWorld *world, const Ray *ray, uint16_t categoryMask)
{
	// Hits are delivered only through the callback object, so without a callback the search would
	// have no effect and is skipped.
	if (world == nullptr || gRaycastCallback.mCallback == nullptr)
		return;
	// The lambda copies the pointers and the mask, but gRaycastCallback is a global and is used in
	// place, not copied.
	catchAtBoundary([=] { world->getCollisionDetection().raycast(*ray, gRaycastCallback, categoryMask); });
}

KESTRUNE_API void CollisionWorldLinecast(CollisionWorld *world, const Vector3 *point1, const Vector3 *point2,
                                         uint16_t categoryMask)
{
	// Repeats the test that CollisionWorldRaycast makes, because the two points are dereferenced
	// before that call. Without it a call with a null world would still read them.
	if (world == nullptr || gRaycastCallback.mCallback == nullptr)
		return;
	// The fraction of 1 lets the ray run the whole way from point1 to point2 and no further.
	const Ray ray{*point1, *point2, 1.0f};
	// The ray is a local passed by address, which holds because the query finishes before this
	// function returns.
	CollisionWorldRaycast(world, &ray, categoryMask);
}

KESTRUNE_API void CollisionWorldTestAABBOverlap(CollisionWorld *world, const AABB *box, uint16_t categoryMask)
{
	if (world == nullptr || gOverlapCallback.mCallback == nullptr)
		return;
	catchAtBoundary([=] { world->getCollisionDetection().testAABBOverlap(*box, gOverlapCallback, categoryMask); });
}

// Compares bounding boxes only and answers directly, so no callback is needed. Two bodies whose
// boxes overlap may still not touch; CollisionWorldTestBodyOverlap asks about the shapes
// themselves.
KESTRUNE_API bool CollisionWorldTestBodyAABBOverlap(CollisionWorld *world, CollisionBody *body1, CollisionBody *body2)
{
	if (world == nullptr || body1 == nullptr || body2 == nullptr)
		return false;
	return world->getCollisionDetection().testAABBOverlap(*body1, *body2);
}

KESTRUNE_API void CollisionWorldTestOverlap(CollisionWorld *world, CollisionBody *body, uint16_t categoryMask)
{
	// The body is dereferenced inside the lambda, so it is tested here along with the world and
	// the callback.
	if (world == nullptr || body == nullptr || gOverlapCallback.mCallback == nullptr)
		return;
	catchAtBoundary([=] { world->getCollisionDetection().testOverlap(*body, gOverlapCallback, categoryMask); });
}

KESTRUNE_API bool CollisionWorldTestBodyOverlap(CollisionWorld *world, CollisionBody *body1, CollisionBody *body2)
{
	if (world == nullptr || body1 == nullptr || body2 == nullptr)
		return false;
	// The false given to catchAtBoundary is the same answer that a null argument gets.
	return catchAtBoundary(false, [=] { return world->getCollisionDetection().testOverlap(*body1, *body2); });
}

KESTRUNE_API void CollisionWorldTestBodyCollision(CollisionWorld *world, CollisionBody *body1, CollisionBody *body2)
{
	if (world == nullptr || body1 == nullptr || body2 == nullptr || gCollisionCallback.mCallback == nullptr)
		return;
	// The pair form takes no category mask: the caller has already chosen both bodies.
	catchAtBoundary([=] { world->getCollisionDetection().testCollision(*body1, *body2, gCollisionCallback); });
}

KESTRUNE_API void CollisionWorldTestCollision(CollisionWorld *world, CollisionBody *body, uint16_t categoryMask)
{
	if (world == nullptr || body == nullptr || gCollisionCallback.mCallback == nullptr)
		return;
	// One body against the rest of the world, narrowed by the category mask.
	catchAtBoundary([=] { world->getCollisionDetection().testCollision(*body, gCollisionCallback, categoryMask); });
}

KESTRUNE_API void CollisionWorldTestAllCollision(CollisionWorld *world)
{
	if (world == nullptr || gCollisionCallback.mCallback == nullptr)
		return;
	// The widest form, with neither a body nor a mask to limit it.
	catchAtBoundary([=] { world->getCollisionDetection().testCollision(gCollisionCallback); });
}

KESTRUNE_API AABB CollisionWorldGetWorldAABB(CollisionWorld *world, ProxyShape *proxyShape)
{
	// A missing world or proxy shape gives a default box, since the result is returned by value
	// and cannot be null.
	if (world == nullptr || proxyShape == nullptr)
		return AABB();
	return world->getCollisionDetection().getWorldAABB(*proxyShape);
}
