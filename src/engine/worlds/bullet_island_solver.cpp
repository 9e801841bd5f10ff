#include "engine/worlds/bullet_island_solver.h"

namespace kestrune {

namespace {

// The island of the constraint's first body that has one; -1 when neither has.
int islandOf(const btTypedConstraint &constraint)
{
	const int tag = constraint.getRigidBodyA().getIslandTag();
	return tag >= 0 ? tag : constraint.getRigidBodyB().getIslandTag();
}

template <typename T> void append(btAlignedObjectArray<T> &array, T *items, int count)
{
	for (int i = 0; i < count; ++i)
		array.push_back(items[i]);
}

template <typename T> T *dataOf(btAlignedObjectArray<T> &array)
{
	return array.size() > 0 ? &array[0] : nullptr;
}

} // namespace

void BulletIslandSolver::setup(btConstraintSolver &solver, btDispatcher &dispatcher, const btContactSolverInfo &info,
                               btAlignedObjectArray<btTypedConstraint *> &constraints, int islandTagCount)
{
	mSolver = &solver;
	mDispatcher = &dispatcher;
	mInfo = &info;
	mConstraints = &constraints;
	// A counting sort: how many constraints each island has, then where each island's run starts.
	mFirstOfIsland.resize(0);
	mFirstOfIsland.resize(islandTagCount + 1, 0);
	mIslandOfConstraint.resize(constraints.size());
	for (int i = 0; i < constraints.size(); ++i)
	{
		const int island = islandOf(*constraints[i]);
		mIslandOfConstraint[i] = island;
		if (island >= 0)
			++mFirstOfIsland[island + 1];
	}
	for (int island = 0; island < islandTagCount; ++island)
		mFirstOfIsland[island + 1] += mFirstOfIsland[island];
	mGrouped.resize(mFirstOfIsland[islandTagCount]);
	// Each island's run is filled from its start, which then moves on to the next island's; the constraints keep the
	// world's order within the island.
	for (int i = 0; i < constraints.size(); ++i)
	{
		const int island = mIslandOfConstraint[i];
		if (island >= 0)
			mGrouped[mFirstOfIsland[island]++] = constraints[i];
	}
	for (int island = islandTagCount; island > 0; --island)
		mFirstOfIsland[island] = mFirstOfIsland[island - 1];
	mFirstOfIsland[0] = 0;
	mBodies.resize(0);
	mManifolds.resize(0);
	mGatheredConstraints.resize(0);
}

void BulletIslandSolver::processIsland(btCollisionObject **bodies, int numBodies, btPersistentManifold **manifolds,
                                       int numManifolds, int islandId)
{
	// Islands not split: the whole world at once.
	if (islandId < 0)
	{
		mSolver->solveGroup(bodies, numBodies, manifolds, numManifolds, dataOf(*mConstraints), mConstraints->size(), *mInfo,
		                    nullptr, mDispatcher);
		return;
	}
	append(mBodies, bodies, numBodies);
	append(mManifolds, manifolds, numManifolds);
	const int first = mFirstOfIsland[islandId];
	append(mGatheredConstraints, dataOf(mGrouped) + first, mFirstOfIsland[islandId + 1] - first);
	if (mManifolds.size() + mGatheredConstraints.size() > mInfo->m_minimumSolverBatchSize)
		solveGathered();
}

void BulletIslandSolver::solveGathered()
{
	mSolver->solveGroup(dataOf(mBodies), mBodies.size(), dataOf(mManifolds), mManifolds.size(), dataOf(mGatheredConstraints),
	                    mGatheredConstraints.size(), *mInfo, nullptr, mDispatcher);
	mBodies.resize(0);
	mManifolds.resize(0);
	mGatheredConstraints.resize(0);
}

} // namespace kestrune
