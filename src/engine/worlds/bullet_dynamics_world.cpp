#include "engine/worlds/bullet_dynamics_world.h"

#include "engine/worlds/bullet_island_manager.h"

#include <new>
#include <utility>

namespace kestrune {

namespace {

// q + ½·dt·(ω, 0)·q, normalised: a first-order orientation step.
btQuaternion integrateOrientation(const btQuaternion &orientation, const btVector3 &angularVelocity, btScalar timeStep)
{
	const btQuaternion spin(angularVelocity.x(), angularVelocity.y(), angularVelocity.z(), 0.0f);
	btQuaternion result = orientation + (spin * orientation) * (0.5f * timeStep);
	return result.normalize();
}

} // namespace

BulletDynamicsWorld::BulletDynamicsWorld(btDispatcher *dispatcher, btBroadphaseInterface *broadphase, btConstraintSolver *solver,
                                         btCollisionConfiguration *configuration, std::function<void()> onIslandsBuilt)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), mOnIslandsBuilt(std::move(onIslandsBuilt))
{
	// The base made its own manager; ours takes its place, and the base destructor releases it the same way.
	m_islandManager->~btSimulationIslandManager();
	btAlignedFree(m_islandManager);
	void *memory = btAlignedAlloc(sizeof(BulletIslandManager), 16);
	m_islandManager = new (memory) BulletIslandManager();
}

void BulletDynamicsWorld::forgetMovingBodies() noexcept
{
	// Resizing to nothing keeps the storage, so that nothing is freed or allocated here.
	m_nonStaticRigidBodies.resize(0);
}

void BulletDynamicsWorld::calculateSimulationIslands()
{
	btDiscreteDynamicsWorld::calculateSimulationIslands();
	mOnIslandsBuilt();
}

void BulletDynamicsWorld::solveConstraints(btContactSolverInfo &solverInfo)
{
	mIslandSolver.setup(*m_constraintSolver, *m_dispatcher1, solverInfo, m_constraints,
	                    m_islandManager->getUnionFind().getNumElements());
	m_constraintSolver->prepareSolve(getNumCollisionObjects(), m_dispatcher1->getNumManifolds());
	m_islandManager->buildAndProcessIslands(m_dispatcher1, this, &mIslandSolver);
	mIslandSolver.solveGathered();
	m_constraintSolver->allSolved(solverInfo, m_debugDrawer);
}

void BulletDynamicsWorld::integrateTransforms(btScalar timeStep)
{
	for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
	{
		btRigidBody *body = m_nonStaticRigidBodies[i];
		const btVector3 &linear = body->getLinearVelocity();
		const btVector3 &angular = body->getAngularVelocity();
		if (!body->isActive() || (linear.isZero() && angular.isZero()))
			continue;
		btTransform transform = body->getWorldTransform();
		transform.setOrigin(transform.getOrigin() + linear * timeStep);
		// A body that does not spin keeps its rotation matrix to the bit.
		if (!angular.isZero())
			transform.setRotation(integrateOrientation(transform.getRotation(), angular, timeStep));
		body->proceedToTransform(transform);
	}
}

} // namespace kestrune
