#include "engine/worlds/bullet_joint_tree_solver.h"

#include <algorithm>
#include <cmath>

namespace kestrune {

namespace {

// A pivot of the Cholesky factorisation smaller than this share of the row's own effective mass, before the
// elimination, means rows that (nearly) repeat others: the sweeps handle those.
constexpr btScalar cSmallestPivotShare = 1e-4f;

const btVector3 &linearOf(const btSolverConstraint &row, int side)
{
	return side == 0 ? row.m_contactNormal1 : row.m_contactNormal2;
}

const btVector3 &angularOf(const btSolverConstraint &row, int side)
{
	return side == 0 ? row.m_relpos1CrossNormal : row.m_relpos2CrossNormal;
}

// The angular velocity change of the side's body per unit impulse of the row, before the body's angular factor.
const btVector3 &angularResponseOf(const btSolverConstraint &row, int side)
{
	return side == 0 ? row.m_angularComponentA : row.m_angularComponentB;
}

int solverBodyOf(const btSolverConstraint &row, int side)
{
	return side == 0 ? row.m_solverBodyIdA : row.m_solverBodyIdB;
}

bool isEquality(const btSolverConstraint &row)
{
	return row.m_lowerLimit == -SIMD_INFINITY && row.m_upperLimit == SIMD_INFINITY;
}

// Bullet keeps a row's target scaled by its inverse effective mass, which must then be finite and positive for the
// target to be read back.
bool isReadable(const btSolverConstraint &row)
{
	return std::isfinite(row.m_jacDiagABInv) && row.m_jacDiagABInv > 0.0f && std::isfinite(row.m_rhs) && std::isfinite(row.m_cfm);
}

bool movesInSolver(const btSolverBody &body)
{
	return body.m_originalBody != nullptr && body.m_originalBody->getInvMass() > 0.0f;
}

btScalar velocityAlong(const btSolverConstraint &row, const btAlignedObjectArray<btSolverBody> &bodies)
{
	const btSolverBody &bodyA = bodies[row.m_solverBodyIdA];
	const btSolverBody &bodyB = bodies[row.m_solverBodyIdB];
	return row.m_contactNormal1.dot(bodyA.m_deltaLinearVelocity) + row.m_relpos1CrossNormal.dot(bodyA.m_deltaAngularVelocity) +
	       row.m_contactNormal2.dot(bodyB.m_deltaLinearVelocity) + row.m_relpos2CrossNormal.dot(bodyB.m_deltaAngularVelocity);
}

// The lower triangle of the symmetric matrix becomes its Cholesky factor; false when a pivot is not above its share
// of the row's scale.
template <class Block> bool choleskyInPlace(Block &block, int size, const btScalar *scales)
{
	for (int k = 0; k < size; ++k)
	{
		btScalar pivot = block.entries[k][k];
		for (int m = 0; m < k; ++m)
			pivot -= block.entries[k][m] * block.entries[k][m];
		if (!(pivot > cSmallestPivotShare * scales[k]) || !std::isfinite(pivot))
			return false;
		const btScalar inverseDiagonal = 1.0f / std::sqrt(pivot);
		block.entries[k][k] = inverseDiagonal;
		for (int i = k + 1; i < size; ++i)
		{
			btScalar entry = block.entries[i][k];
			for (int m = 0; m < k; ++m)
				entry -= block.entries[i][m] * block.entries[k][m];
			block.entries[i][k] = entry * inverseDiagonal;
		}
	}
	return true;
}

// Solves factor · factorᵀ · x = values in place; the factor holds the reciprocals of its diagonal.
template <class Block> void choleskySolve(const Block &factor, int size, btScalar *values)
{
	for (int i = 0; i < size; ++i)
	{
		for (int m = 0; m < i; ++m)
			values[i] -= factor.entries[i][m] * values[m];
		values[i] *= factor.entries[i][i];
	}
	for (int i = size - 1; i >= 0; --i)
	{
		for (int m = i + 1; m < size; ++m)
			values[i] -= factor.entries[m][i] * values[m];
		values[i] *= factor.entries[i][i];
	}
}

} // namespace

void BulletJointTreeSolver::setup(btConstraintArray &rows, const btConstraintArray &contactRows,
                                  const btAlignedObjectArray<btSolverBody> &bodies)
{
	mTotalRows = rows.size();
	mNumTreeRows = 0;
	mTrees.resize(0);
	if (mTotalRows == 0)
		return;
	mJoints.resize(0);
	mBodies.resize(0);
	mBodyNodeOfSolverBody.resize(0);
	mBodyNodeOfSolverBody.resize(bodies.size(), -1);
	// A constraint's rows follow one another in the pool.
	for (int first = 0; first < rows.size();)
	{
		int end = first + 1;
		while (end < rows.size() && rows[end].m_originalContactPoint == rows[first].m_originalContactPoint)
			++end;
		addJoint(rows, first, end - first, bodies);
		first = end;
	}
	if (mJoints.size() == 0)
		return;
	// A joint whose rows repeat others' (a beam fixed to a wall at both ends) leaves its tree's system singular: it is
	// left to the sweeps, and the trees are found again, a few times at most.
	for (int attempt = 0; attempt <= cMaxRefactorings; ++attempt)
		if (findAndFactorTrees(rows, bodies))
			break;
	moveTreeRows(rows);
	findLoneTrees(rows, contactRows, bodies.size());
}

bool BulletJointTreeSolver::findAndFactorTrees(const btConstraintArray &rows, const btAlignedObjectArray<btSolverBody> &bodies)
{
	mBodyJoints.resize(0);
	mOrder.resize(0);
	mTrees.resize(0);
	mNeighbours.resize(0);
	mBlocks.resize(0);
	for (int b = 0; b < mBodies.size(); ++b)
	{
		BodyNode &body = mBodies[b];
		body.parent = b;
		body.numJoints = 0;
		body.isVisited = false;
	}
	for (int j = 0; j < mJoints.size(); ++j)
		mJoints[j].order = -1;
	findTrees();
	bool isEveryTreeSolved = true;
	for (int t = 0; t < mTrees.size(); ++t)
	{
		storeResponses(rows, bodies, mTrees[t]);
		buildBlocks(rows, mTrees[t]);
		const int redundantJoint = factor(mTrees[t]);
		mTrees[t].isSolved = redundantJoint < 0;
		if (mTrees[t].isSolved)
			continue;
		mJoints[redundantJoint].isLeftToSweeps = true;
		isEveryTreeSolved = false;
	}
	return isEveryTreeSolved;
}

void BulletJointTreeSolver::addJoint(const btConstraintArray &rows, int firstRow, int numRows,
                                     const btAlignedObjectArray<btSolverBody> &bodies)
{
	const btSolverConstraint &head = rows[firstRow];
	const bool moves[2] = {movesInSolver(bodies[head.m_solverBodyIdA]), movesInSolver(bodies[head.m_solverBodyIdB])};
	if (head.m_solverBodyIdA == head.m_solverBodyIdB || !(moves[0] || moves[1]))
		return;
	JointNode joint;
	for (int i = firstRow; i < firstRow + numRows; ++i)
	{
		if (!isEquality(rows[i]))
			continue;
		if (joint.numRows == cMaxRows || !isReadable(rows[i]))
			return;
		joint.rows[joint.numRows++] = i;
	}
	if (joint.numRows == 0)
		return;
	for (int side = 0; side < 2; ++side)
		if (moves[side])
			joint.bodies[side] = bodyNodeOf(solverBodyOf(head, side));
	mJoints.push_back(joint);
}

int BulletJointTreeSolver::bodyNodeOf(int solverBody)
{
	int &node = mBodyNodeOfSolverBody[solverBody];
	if (node < 0)
	{
		node = mBodies.size();
		BodyNode body;
		body.solverBody = solverBody;
		body.parent = node;
		mBodies.push_back(body);
	}
	return node;
}

int BulletJointTreeSolver::rootOf(int body)
{
	while (mBodies[body].parent != body)
	{
		mBodies[body].parent = mBodies[mBodies[body].parent].parent;
		body = mBodies[body].parent;
	}
	return body;
}

void BulletJointTreeSolver::findTrees()
{
	// The joints join the trees in the order they come, but for one whose bodies are joined already (union-find over
	// the moving bodies), which would close a loop, and one that would crowd a body past cMaxJointsPerBody: those are
	// left to the sweeps, around trees solved whole.
	for (int j = 0; j < mJoints.size(); ++j)
	{
		JointNode &joint = mJoints[j];
		bool crowds = false;
		for (int body : joint.bodies)
			crowds = crowds || (body >= 0 && mBodies[body].numJoints == cMaxJointsPerBody);
		const bool joinsTwo = joint.bodies[0] >= 0 && joint.bodies[1] >= 0;
		const int root0 = joinsTwo ? rootOf(joint.bodies[0]) : -1;
		const int root1 = joinsTwo ? rootOf(joint.bodies[1]) : -1;
		joint.isInTree = !joint.isLeftToSweeps && !crowds && !(joinsTwo && root0 == root1);
		if (!joint.isInTree)
			continue;
		for (int body : joint.bodies)
			if (body >= 0)
				++mBodies[body].numJoints;
		if (joinsTwo)
			mBodies[root0].parent = root1;
	}
	int firstJoint = 0;
	for (int b = 0; b < mBodies.size(); ++b)
	{
		BodyNode &body = mBodies[b];
		body.firstJoint = firstJoint;
		firstJoint += body.numJoints;
		body.numJoints = 0;
	}
	mBodyJoints.resize(firstJoint);
	for (int j = 0; j < mJoints.size(); ++j)
	{
		if (!mJoints[j].isInTree)
			continue;
		for (int body : mJoints[j].bodies)
			if (body >= 0)
			{
				BodyNode &node = mBodies[body];
				mBodyJoints[node.firstJoint + node.numJoints++] = j;
			}
	}
	for (int b = 0; b < mBodies.size(); ++b)
		if (!mBodies[b].isVisited && mBodies[b].numJoints > 0)
			orderTree(b);
}

void BulletJointTreeSolver::orderTree(int root)
{
	// Depth first from the root: a joint is placed once every joint below it is, so that the elimination in this
	// order meets each joint's neighbours all at the body it hangs from.
	Tree tree{mOrder.size(), 0, false, false};
	mVisits.resize(0);
	mVisits.push_back(Visit{root, -1, 0});
	mBodies[root].isVisited = true;
	while (mVisits.size() > 0)
	{
		Visit &visit = mVisits[mVisits.size() - 1];
		const BodyNode &body = mBodies[visit.body];
		if (visit.nextJoint == body.numJoints)
		{
			const int arrivedBy = visit.arrivedBy;
			mVisits.pop_back();
			if (arrivedBy >= 0)
				placeInOrder(arrivedBy);
			continue;
		}
		const int j = mBodyJoints[body.firstJoint + visit.nextJoint++];
		if (j == visit.arrivedBy)
			continue;
		JointNode &joint = mJoints[j];
		joint.parentSide = joint.bodies[0] == visit.body ? 0 : 1;
		const int child = joint.bodies[1 - joint.parentSide];
		if (child < 0)
		{
			placeInOrder(j);
			continue;
		}
		mBodies[child].isVisited = true;
		mVisits.push_back(Visit{child, j, 0});
	}
	tree.end = mOrder.size();
	mTrees.push_back(tree);
}

void BulletJointTreeSolver::placeInOrder(int joint)
{
	mJoints[joint].order = mOrder.size();
	mOrder.push_back(joint);
}

btScalar BulletJointTreeSolver::coupling(const btSolverConstraint &row1, int side1, const JointNode &joint2, int side2, int row2)
{
	// Row 1's velocity change per unit impulse of row 2, through the body on their sides.
	return linearOf(row1, side1).dot(joint2.linearResponse[side2][row2]) +
	       angularOf(row1, side1).dot(joint2.angularResponse[side2][row2]);
}

void BulletJointTreeSolver::storeResponses(const btConstraintArray &rows, const btAlignedObjectArray<btSolverBody> &bodies,
                                           const Tree &tree)
{
	// As the solver body takes an impulse: its inverse mass and linear factor, its angular factor.
	for (int position = tree.first; position < tree.end; ++position)
	{
		JointNode &joint = mJoints[mOrder[position]];
		for (int side = 0; side < 2; ++side)
		{
			if (joint.bodies[side] < 0)
				continue;
			const btSolverBody &body = bodies[mBodies[joint.bodies[side]].solverBody];
			for (int p = 0; p < joint.numRows; ++p)
			{
				const btSolverConstraint &row = rows[joint.rows[p]];
				joint.linearResponse[side][p] = linearOf(row, side) * body.m_invMass * body.m_linearFactor;
				joint.angularResponse[side][p] = angularResponseOf(row, side) * body.m_angularFactor;
			}
		}
	}
}

void BulletJointTreeSolver::buildBlocks(const btConstraintArray &rows, const Tree &tree)
{
	for (int position = tree.first; position < tree.end; ++position)
	{
		JointNode &joint = mJoints[mOrder[position]];
		joint.diagonal = mBlocks.size();
		Block &diagonal = mBlocks.expandNonInitializing();
		for (int p = 0; p < joint.numRows; ++p)
		{
			const btSolverConstraint &rowP = rows[joint.rows[p]];
			for (int q = 0; q < joint.numRows; ++q)
			{
				btScalar entry = 0.0f;
				for (int side = 0; side < 2; ++side)
					if (joint.bodies[side] >= 0)
						entry += coupling(rowP, side, joint, side, q);
				diagonal.entries[p][q] = entry;
			}
			diagonal.entries[p][p] += rowP.m_cfm / rowP.m_jacDiagABInv;
			joint.scales[p] = diagonal.entries[p][p];
		}
		joint.firstNeighbour = mNeighbours.size();
		joint.numNeighbours = 0;
		const int parent = joint.bodies[joint.parentSide];
		const BodyNode &parentBody = mBodies[parent];
		for (int k = 0; k < parentBody.numJoints; ++k)
		{
			const int other = mBodyJoints[parentBody.firstJoint + k];
			const JointNode &neighbour = mJoints[other];
			if (neighbour.order <= joint.order)
				continue;
			const int neighbourSide = neighbour.bodies[0] == parent ? 0 : 1;
			mNeighbours.push_back(Neighbour{other, mBlocks.size()});
			++joint.numNeighbours;
			Block &block = mBlocks.expandNonInitializing();
			for (int p = 0; p < neighbour.numRows; ++p)
				for (int q = 0; q < joint.numRows; ++q)
					block.entries[p][q] = coupling(rows[neighbour.rows[p]], neighbourSide, joint, joint.parentSide, q);
		}
	}
}

int BulletJointTreeSolver::neighbourBlock(const JointNode &joint, int neighbour) const
{
	for (int i = joint.firstNeighbour; i < joint.firstNeighbour + joint.numNeighbours; ++i)
		if (mNeighbours[i].joint == neighbour)
			return mNeighbours[i].block;
	return -1;
}

int BulletJointTreeSolver::factor(const Tree &tree)
{
	for (int position = tree.first; position < tree.end; ++position)
	{
		const JointNode &joint = mJoints[mOrder[position]];
		const Block &diagonal = mBlocks[joint.diagonal];
		if (!choleskyInPlace(mBlocks[joint.diagonal], joint.numRows, joint.scales))
			return mOrder[position];
		// Each neighbour's coupling times the inverse of the diagonal block: the factor's block.
		mScratch.resize(joint.numNeighbours);
		for (int i = 0; i < joint.numNeighbours; ++i)
		{
			const Neighbour &neighbour = mNeighbours[joint.firstNeighbour + i];
			const Block &coupling = mBlocks[neighbour.block];
			for (int p = 0; p < mJoints[neighbour.joint].numRows; ++p)
			{
				btScalar *factorRow = mScratch[i].entries[p];
				std::copy(coupling.entries[p], coupling.entries[p] + joint.numRows, factorRow);
				choleskySolve(diagonal, joint.numRows, factorRow);
			}
		}
		// Eliminating the joint couples its neighbours with each other; they all share its parent body, and so
		// have their blocks already.
		for (int i = 0; i < joint.numNeighbours; ++i)
		{
			const Neighbour &first = mNeighbours[joint.firstNeighbour + i];
			for (int k = i; k < joint.numNeighbours; ++k)
			{
				const Neighbour &second = mNeighbours[joint.firstNeighbour + k];
				// The block of the later joint's rows by the earlier's.
				const bool isFirstEarlier = mJoints[first.joint].order <= mJoints[second.joint].order;
				const Neighbour &earlier = isFirstEarlier ? first : second;
				const Neighbour &later = isFirstEarlier ? second : first;
				const JointNode &earlierJoint = mJoints[earlier.joint];
				const int target = i == k ? earlierJoint.diagonal : neighbourBlock(earlierJoint, later.joint);
				const Block &laterFactor = mScratch[isFirstEarlier ? k : i];
				const Block &earlierCoupling = mBlocks[earlier.block];
				Block &updated = mBlocks[target];
				for (int p = 0; p < mJoints[later.joint].numRows; ++p)
					for (int q = 0; q < earlierJoint.numRows; ++q)
					{
						btScalar product = 0.0f;
						for (int m = 0; m < joint.numRows; ++m)
							product += laterFactor.entries[p][m] * earlierCoupling.entries[q][m];
						updated.entries[p][q] -= product;
					}
			}
		}
		for (int i = 0; i < joint.numNeighbours; ++i)
			mBlocks[mNeighbours[joint.firstNeighbour + i].block] = mScratch[i];
	}
	return -1;
}

void BulletJointTreeSolver::moveTreeRows(btConstraintArray &rows)
{
	mIsTreeRow.resize(0);
	mIsTreeRow.resize(mTotalRows, 0);
	for (int t = 0; t < mTrees.size(); ++t)
	{
		if (!mTrees[t].isSolved)
			continue;
		for (int position = mTrees[t].first; position < mTrees[t].end; ++position)
		{
			const JointNode &joint = mJoints[mOrder[position]];
			for (int p = 0; p < joint.numRows; ++p)
			{
				btSolverConstraint &row = rows[joint.rows[p]];
				// The solve here reads the row's target and its constraint force mixing unscaled.
				row.m_rhs /= row.m_jacDiagABInv;
				row.m_cfm /= row.m_jacDiagABInv;
				mIsTreeRow[joint.rows[p]] = 1;
				++mNumTreeRows;
			}
		}
	}
	if (mNumTreeRows == 0)
		return;
	// The sweep rows close up at the front in their order; tree rows that were there go to the places past it that
	// sweep rows left.
	const int frontSize = mTotalRows - mNumTreeRows;
	mMovedRows.resize(0);
	mMovedFrom.resize(0);
	for (int r = 0; r < frontSize; ++r)
		if (mIsTreeRow[r])
		{
			mMovedRows.push_back(rows[r]);
			mMovedFrom.push_back(r);
		}
	int write = 0;
	for (int r = 0; r < mTotalRows; ++r)
		if (!mIsTreeRow[r])
		{
			if (write != r)
				rows[write] = rows[r];
			++write;
		}
	mRowIndex.resize(mTotalRows);
	for (int r = 0; r < mTotalRows; ++r)
		mRowIndex[r] = r;
	int slot = frontSize;
	for (int m = 0; m < mMovedRows.size(); ++m)
	{
		while (mIsTreeRow[slot])
			++slot;
		rows[slot] = mMovedRows[m];
		mRowIndex[mMovedFrom[m]] = slot++;
	}
	for (int t = 0; t < mTrees.size(); ++t)
	{
		if (!mTrees[t].isSolved)
			continue;
		for (int position = mTrees[t].first; position < mTrees[t].end; ++position)
		{
			JointNode &joint = mJoints[mOrder[position]];
			for (int p = 0; p < joint.numRows; ++p)
				joint.rows[p] = mRowIndex[joint.rows[p]];
		}
	}
	rows.resizeNoInitialize(frontSize);
}

void BulletJointTreeSolver::findLoneTrees(const btConstraintArray &rows, const btConstraintArray &contactRows, int numBodies)
{
	mIsPushedElsewhere.resize(0);
	mIsPushedElsewhere.resize(numBodies, 0);
	for (const btConstraintArray *pool : {&rows, &contactRows})
		for (int r = 0; r < pool->size(); ++r)
		{
			mIsPushedElsewhere[(*pool)[r].m_solverBodyIdA] = 1;
			mIsPushedElsewhere[(*pool)[r].m_solverBodyIdB] = 1;
		}
	for (int t = 0; t < mTrees.size(); ++t)
	{
		Tree &tree = mTrees[t];
		tree.isAlone = true;
		for (int position = tree.first; position < tree.end && tree.isAlone; ++position)
			for (int body : mJoints[mOrder[position]].bodies)
				if (body >= 0 && mIsPushedElsewhere[mBodies[body].solverBody])
					tree.isAlone = false;
	}
}

btScalar BulletJointTreeSolver::solve(btConstraintArray &rows, btAlignedObjectArray<btSolverBody> &bodies, bool isFirstIteration)
{
	// The tree rows sit past the pool's end, in memory it keeps.
	rows.resizeNoInitialize(mTotalRows);
	btScalar largestError = 0.0f;
	for (int t = 0; t < mTrees.size(); ++t)
	{
		const Tree &tree = mTrees[t];
		if (!tree.isSolved || (tree.isAlone && !isFirstIteration))
			continue;
		for (int position = tree.first; position < tree.end; ++position)
		{
			JointNode &joint = mJoints[mOrder[position]];
			for (int p = 0; p < joint.numRows; ++p)
			{
				const btSolverConstraint &row = rows[joint.rows[p]];
				const btScalar error = row.m_rhs - row.m_cfm * row.m_appliedImpulse - velocityAlong(row, bodies);
				joint.residual[p] = error;
				largestError = std::max(largestError, error * error);
			}
		}
		// Forward through the factor, the diagonal, then back.
		for (int position = tree.first; position < tree.end; ++position)
		{
			JointNode &joint = mJoints[mOrder[position]];
			for (int i = joint.firstNeighbour; i < joint.firstNeighbour + joint.numNeighbours; ++i)
			{
				const Block &factor = mBlocks[mNeighbours[i].block];
				JointNode &neighbour = mJoints[mNeighbours[i].joint];
				for (int p = 0; p < neighbour.numRows; ++p)
					for (int q = 0; q < joint.numRows; ++q)
						neighbour.residual[p] -= factor.entries[p][q] * joint.residual[q];
			}
			std::copy(joint.residual, joint.residual + joint.numRows, joint.solution);
			choleskySolve(mBlocks[joint.diagonal], joint.numRows, joint.solution);
		}
		for (int position = tree.end - 1; position >= tree.first; --position)
		{
			JointNode &joint = mJoints[mOrder[position]];
			for (int i = joint.firstNeighbour; i < joint.firstNeighbour + joint.numNeighbours; ++i)
			{
				const Block &factor = mBlocks[mNeighbours[i].block];
				const JointNode &neighbour = mJoints[mNeighbours[i].joint];
				for (int p = 0; p < neighbour.numRows; ++p)
					for (int q = 0; q < joint.numRows; ++q)
						joint.solution[q] -= factor.entries[p][q] * neighbour.solution[p];
			}
		}
		for (int position = tree.first; position < tree.end; ++position)
		{
			const JointNode &joint = mJoints[mOrder[position]];
			for (int side = 0; side < 2; ++side)
			{
				if (joint.bodies[side] < 0)
					continue;
				btSolverBody &body = bodies[mBodies[joint.bodies[side]].solverBody];
				for (int p = 0; p < joint.numRows; ++p)
				{
					body.m_deltaLinearVelocity += joint.linearResponse[side][p] * joint.solution[p];
					body.m_deltaAngularVelocity += joint.angularResponse[side][p] * joint.solution[p];
				}
			}
			for (int p = 0; p < joint.numRows; ++p)
				rows[joint.rows[p]].m_appliedImpulse += joint.solution[p];
		}
	}
	rows.resizeNoInitialize(mTotalRows - mNumTreeRows);
	return largestError;
}

void BulletJointTreeSolver::finish(btConstraintArray &rows)
{
	if (mNumTreeRows > 0)
		rows.resizeNoInitialize(mTotalRows);
	mNumTreeRows = 0;
}

} // namespace kestrune
