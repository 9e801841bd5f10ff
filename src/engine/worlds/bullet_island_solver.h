#pragma once

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

namespace kestrune {

// Hands the awake islands to the constraint solver, each with its own constraints, gathering small islands into one
// solver call as Bullet's world does. The constraints are grouped by island in one pass before the islands are
// walked: Bullet's world scans every constraint for each island instead, reading both bodies each time.
class BulletIslandSolver : public btSimulationIslandManager::IslandCallback
{
public:
	// Groups the world's constraints by the island of their bodies; islands are tagged below islandTagCount.
	// Constraints between bodies of no island (static or kinematic ones) are left out, as the islands never reach them.
	void setup(btConstraintSolver &solver, btDispatcher &dispatcher, const btContactSolverInfo &info,
	           btAlignedObjectArray<btTypedConstraint *> &constraints, int islandTagCount);
	void processIsland(btCollisionObject **bodies, int numBodies, btPersistentManifold **manifolds, int numManifolds,
	                   int islandId) override;
	// Solves the islands gathered and not solved yet.
	void solveGathered();

private:
	btConstraintSolver *mSolver = nullptr;
	btDispatcher *mDispatcher = nullptr;
	const btContactSolverInfo *mInfo = nullptr;
	btAlignedObjectArray<btTypedConstraint *> *mConstraints = nullptr;
	// Each constraint's island, then the constraints in island order, island i's from mFirstOfIsland[i] up to
	// mFirstOfIsland[i + 1].
	btAlignedObjectArray<int> mIslandOfConstraint;
	btAlignedObjectArray<btTypedConstraint *> mGrouped;
	btAlignedObjectArray<int> mFirstOfIsland;
	// The islands gathered for the next solver call.
	btAlignedObjectArray<btCollisionObject *> mBodies;
	btAlignedObjectArray<btPersistentManifold *> mManifolds;
	btAlignedObjectArray<btTypedConstraint *> mGatheredConstraints;
};

} // namespace kestrune
