#pragma once

#include "engine/worlds/bullet_island_solver.h"

#include <btBulletDynamicsCommon.h>

#include <functional>

namespace kestrune {

// Bullet's dynamics world with the engine's islands and the engine's integration of positions: the step tells the
// engine once the islands are known (before the solver runs), and moves each body by its velocity with a
// first-order orientation update, with no cap on the rotation per step.
class BulletDynamicsWorld : public btDiscreteDynamicsWorld
{
public:
	BulletDynamicsWorld(btDispatcher *dispatcher, btBroadphaseInterface *broadphase, btConstraintSolver *solver,
	                    btCollisionConfiguration *configuration, std::function<void()> onIslandsBuilt);

	// Empties the list of moving bodies at once, for a teardown; the bodies are removed from the world afterwards,
	// each then finding nothing to search.
	void forgetMovingBodies() noexcept;

protected:
	void calculateSimulationIslands() override;
	// Bullet's step of the constraint solver, island by island, with the constraints grouped by island first.
	void solveConstraints(btContactSolverInfo &solverInfo) override;
	void integrateTransforms(btScalar timeStep) override;

private:
	std::function<void()> mOnIslandsBuilt;
	BulletIslandSolver mIslandSolver;
};

} // namespace kestrune
