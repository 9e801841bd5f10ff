#pragma once

#include <btBulletDynamicsCommon.h>

namespace kestrune {

// The joints' equality rows, solved exactly a tree of joints at a time. A Gauss-Seidel sweep carries a load one
// link along a chain, so a long chain solved row by row stretches under its own weight for as many steps as it has
// links. Where the joints between moving bodies close no loop, the equality rows of all of them form one linear
// system, which elimination along the tree (leaves first) factors without fill-in: factored once per step, it is
// solved in each iteration given every other row's impulse, a block of the Gauss-Seidel sweep.
// Rows with bounds (limits, motors), a joint that would close a loop or crowd a body with more than a few joints, and
// trees whose systems do not factor are left to the sweeps.
class BulletJointTreeSolver
{
public:
	// Finds the trees among the joints' rows in the pool and factors their systems. Their rows are moved past the end
	// of the pool, which keeps the rows left to the sweeps at its front in their order, until finish.
	void setup(btConstraintArray &rows, const btConstraintArray &contactRows, const btAlignedObjectArray<btSolverBody> &bodies);
	// Solves the trees' rows for the bodies' present velocities, each tree at once; after the first iteration only
	// the trees whose bodies other rows push. Returns the largest squared velocity error it found.
	btScalar solve(btConstraintArray &rows, btAlignedObjectArray<btSolverBody> &bodies, bool isFirstIteration);
	// Gives the tree rows back to the pool, holding the impulses they applied.
	void finish(btConstraintArray &rows);
	bool hasRows() const
	{
		return mNumTreeRows > 0;
	}

private:
	static constexpr int cMaxRows = 6;
	// The joints of one body all couple with each other in its tree: joints past this many on a body are left to the
	// sweeps.
	static constexpr int cMaxJointsPerBody = 8;
	// How many times the trees are found again without the joints that left a system singular.
	static constexpr int cMaxRefactorings = 4;

	// A small dense matrix, of the rows of one joint by the rows of another.
	struct Block
	{
		btScalar entries[cMaxRows][cMaxRows];
	};

	struct JointNode
	{
		// The joint's equality rows in the pool.
		int rows[cMaxRows];
		int numRows = 0;
		// The body nodes of the joint's two sides, -1 for a side that does not move.
		int bodies[2] = {-1, -1};
		// The side of the body the joint hangs from in its tree.
		int parentSide = 0;
		int order = -1;
		// Neither closing a loop nor crowding a body: solved in a tree.
		bool isInTree = false;
		// Its rows left a tree's system singular in this step.
		bool isLeftToSweeps = false;
		// Its diagonal block: the system's, then its Cholesky factor; and the block's diagonal before the elimination.
		int diagonal = -1;
		btScalar scales[cMaxRows];
		// The joints that share its parent body and come later in the order, with their coupling blocks: the
		// system's, then the factor's.
		int firstNeighbour = 0;
		int numNeighbours = 0;
		// Each row's velocity change of the side's body per unit impulse.
		btVector3 linearResponse[2][cMaxRows];
		btVector3 angularResponse[2][cMaxRows];
		btScalar residual[cMaxRows];
		btScalar solution[cMaxRows];
	};

	struct BodyNode
	{
		int solverBody;
		// The union-find parent.
		int parent;
		int firstJoint = 0;
		int numJoints = 0;
		bool isVisited = false;
	};

	struct Neighbour
	{
		int joint;
		int block;
	};

	// A run of the order that holds one tree.
	struct Tree
	{
		int first;
		int end;
		// Its system factored.
		bool isSolved;
		// No other row acts on its bodies, so that one solve is exact.
		bool isAlone;
	};

	// A stack entry of the walk that orders a tree.
	struct Visit
	{
		int body;
		int arrivedBy;
		int nextJoint;
	};

	void addJoint(const btConstraintArray &rows, int firstRow, int numRows, const btAlignedObjectArray<btSolverBody> &bodies);
	int bodyNodeOf(int solverBody);
	int rootOf(int body);
	void findTrees();
	void orderTree(int root);
	void placeInOrder(int joint);
	// The coupling of two rows through the body on their sides.
	static btScalar coupling(const btSolverConstraint &row1, int side1, const JointNode &joint2, int side2, int row2);
	void storeResponses(const btConstraintArray &rows, const btAlignedObjectArray<btSolverBody> &bodies, const Tree &tree);
	void buildBlocks(const btConstraintArray &rows, const Tree &tree);
	// Finds the trees and factors each tree's system; false when one was singular, whose joint at fault is then left to
	// the sweeps.
	bool findAndFactorTrees(const btConstraintArray &rows, const btAlignedObjectArray<btSolverBody> &bodies);
	// The joint whose pivot failed, or -1 when the tree's system factored.
	int factor(const Tree &tree);
	void moveTreeRows(btConstraintArray &rows);
	// Which trees share a body with the rows left to the sweeps or with a contact.
	void findLoneTrees(const btConstraintArray &rows, const btConstraintArray &contactRows, int numBodies);
	int neighbourBlock(const JointNode &joint, int neighbour) const;

	int mTotalRows = 0;
	int mNumTreeRows = 0;
	btAlignedObjectArray<JointNode> mJoints;
	btAlignedObjectArray<BodyNode> mBodies;
	btAlignedObjectArray<int> mBodyNodeOfSolverBody;
	btAlignedObjectArray<int> mBodyJoints;
	btAlignedObjectArray<int> mOrder;
	btAlignedObjectArray<Tree> mTrees;
	btAlignedObjectArray<Neighbour> mNeighbours;
	btAlignedObjectArray<Block> mBlocks;
	btAlignedObjectArray<Block> mScratch;
	btAlignedObjectArray<Visit> mVisits;
	btAlignedObjectArray<char> mIsTreeRow;
	btAlignedObjectArray<btSolverConstraint> mMovedRows;
	btAlignedObjectArray<int> mMovedFrom;
	btAlignedObjectArray<int> mRowIndex;
	btAlignedObjectArray<char> mIsPushedElsewhere;
};

} // namespace kestrune
