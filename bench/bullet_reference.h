#pragma once

// What the benchmarks' scenes written directly on Bullet share: the library's default world settings and material
// rules, given to a plain Bullet dynamics world and its bodies.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace bullet_reference {

constexpr float cTimeStep = 1.0f / 60.0f;
constexpr float cGravityY = -9.81f;
constexpr float cFriction = 0.3f;
constexpr float cBounciness = 0.5f;
constexpr float cRestitutionVelocityThreshold = 1.0f;
constexpr float cSleepLinearVelocity = 0.02f;
constexpr float cSleepAngularVelocity = 3.0f * 3.14159265f / 180.0f;
constexpr float cTimeBeforeSleep = 1.0f;
constexpr int cVelocityIterations = 10;

inline btScalar geometricMeanFriction(const btCollisionObject *a, const btCollisionObject *b)
{
	return std::sqrt(a->getFriction() * b->getFriction());
}

inline btScalar largerRestitution(const btCollisionObject *a, const btCollisionObject *b)
{
	return std::max(a->getRestitution(), b->getRestitution());
}

inline btScalar noRollingFriction(const btCollisionObject *, const btCollisionObject *)
{
	return 0.0f;
}

// Gravity, iterations, restitution threshold and sleeping time as the library's worlds have them, and materials
// combined as the library combines them (its own process-wide hooks leave other programs' objects to Bullet's
// combination), with no pair filter of the library's.
inline void configureLikeTheLibrary(btDiscreteDynamicsWorld &world)
{
	gCalculateCombinedFrictionCallback = geometricMeanFriction;
	gCalculateCombinedRestitutionCallback = largerRestitution;
	gCalculateCombinedRollingFrictionCallback = noRollingFriction;
	gCalculateCombinedSpinningFrictionCallback = noRollingFriction;
	gCompoundChildShapePairCallback = nullptr;
	gDeactivationTime = cTimeBeforeSleep;
	world.setGravity(btVector3(0.0f, cGravityY, 0.0f));
	world.getSolverInfo().m_numIterations = cVelocityIterations;
	world.getSolverInfo().m_restitutionVelocityThreshold = cRestitutionVelocityThreshold;
}

// A plain Bullet dynamics world set up as configureLikeTheLibrary says; it takes its objects out before it goes, and
// their owner frees them.
struct ReferenceWorld
{
	ReferenceWorld() : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration)
	{
		configureLikeTheLibrary(world);
	}
	~ReferenceWorld()
	{
		for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
			world.removeCollisionObject(world.getCollisionObjectArray()[i]);
	}
	ReferenceWorld(const ReferenceWorld &) = delete;
	ReferenceWorld &operator=(const ReferenceWorld &) = delete;

	btDefaultCollisionConfiguration configuration;
	btCollisionDispatcher dispatcher;
	btDbvtBroadphase broadphase;
	btSequentialImpulseConstraintSolver solver;
	btDiscreteDynamicsWorld world;
};

// The default material and sleep thresholds of a body of the library's worlds.
inline void giveDefaultMaterial(btRigidBody::btRigidBodyConstructionInfo &info)
{
	info.m_friction = cFriction;
	info.m_restitution = cBounciness;
	info.m_linearSleepingThreshold = cSleepLinearVelocity;
	info.m_angularSleepingThreshold = cSleepAngularVelocity;
}

} // namespace bullet_reference
