#pragma once

#include "engine/worlds/bullet_joint_tree_solver.h"

#include <btBulletDynamicsCommon.h>

namespace kestrune {

class BulletDispatcher;
struct ManifoldFriction;

// Bullet's sequential-impulse solver with the engine's contacts. A manifold pushes along its normal at its centre,
// first in each iteration, and at each contact point, as in Bullet: the centre carries the bulk of the push evenly,
// where points solved one after the other would each take it in turn and set the bodies spinning; the points add
// the torques the centre cannot, and the impulses of both are kept for the next step.
// Friction acts once per manifold, at its centre: along the slip there, and as a twist about the normal, both
// bounded by the friction coefficient times the manifold's summed normal impulse, with rolling resistance about the
// three axes when the bodies have any, and all of them warm-started from what the manifold kept of the last step.
// While friction holds, the manifold keeps the point where the two bodies stuck together and pulls them back to it,
// so that piles do not creep. A manifold of one point (a curved surface) also gets a tangent row across the slip,
// without which a pile of balls rolls apart; on manifolds of several points that second row holds piles so stiffly
// that they jitter above the sleep thresholds.
// The world gives every penetration to split impulses, which move positions only and are not kept for the next step,
// so the velocity solve carries no push-out: it starts from all of last step's impulses, the load a pile rests on,
// and an impact never leaves faster than its bounce asks. Joints go through Bullet's own path, but for the equality
// rows of joints that form trees, which are solved exactly, last in each iteration: the anchors of the joints hold
// together whatever the limits, motors and contacts do.
class BulletContactSolver : public btSequentialImpulseConstraintSolver
{
public:
	explicit BulletContactSolver(BulletDispatcher &dispatcher);

protected:
	btScalar solveGroupCacheFriendlySetup(btCollisionObject **bodies, int numBodies, btPersistentManifold **manifolds,
	                                      int numManifolds, btTypedConstraint **constraints, int numConstraints,
	                                      const btContactSolverInfo &info, btIDebugDraw *debugDrawer) override;
	void convertContacts(btPersistentManifold **manifolds, int numManifolds, const btContactSolverInfo &info) override;
	btScalar solveSingleIteration(int iteration, btCollisionObject **bodies, int numBodies, btPersistentManifold **manifolds,
	                              int numManifolds, btTypedConstraint **constraints, int numConstraints,
	                              const btContactSolverInfo &info, btIDebugDraw *debugDrawer) override;
	btScalar solveGroupCacheFriendlyFinish(btCollisionObject **bodies, int numBodies, const btContactSolverInfo &info) override;

private:
	// One manifold's rows: its contact points in Bullet's contact pool, its friction rows in ours (the tangent and
	// the twist, then the rolling rows if any).
	struct ManifoldRows
	{
		btPersistentManifold *manifold;
		int solverBodyA;
		int solverBodyB;
		int firstContact;
		int numContacts = 0;
		int firstFriction = 0;
		int numFrictions = 0;
		// The tangent rows come first, then the twist row, then the rolling rows.
		int numTangents = 0;
		// The manifold's push at its centre in the centre rows, or -1 for a manifold of one point.
		int centreRow = -1;
		btScalar friction = 0.0f;
		btScalar rollingResistance = 0.0f;
		// The bound of the tangent and twist rows in the last iteration.
		btScalar frictionLimit = 0.0f;
	};

	void convertManifold(btPersistentManifold &manifold, const btContactSolverInfo &info);
	void addFrictionRows(ManifoldRows &rows, const btVector3 &centre, const btVector3 &normal, const btContactSolverInfo &info,
	                     btScalar warmStartFactor);
	// The tangential drift of the manifold's anchor, which is set again where the bodies touch now when there is none,
	// when it drifted too far or when the bodies roll on each other.
	btVector3 anchorDrift(ManifoldFriction &kept, const ManifoldRows &rows, const btVector3 &centre,
	                      const btVector3 &normal) const;
	// A row along the axis through the point (linear) or about the axis (angular), started from the impulse.
	btSolverConstraint &addLinearRow(btConstraintArray &pool, const ManifoldRows &rows, const btVector3 &axis,
	                                 const btVector3 &relativePositionA, const btVector3 &relativePositionB, btScalar impulse);
	// The push along the normal at the centre, whose mean distance (less the slop) the bodies may still close.
	void addCentreRow(ManifoldRows &rows, const btVector3 &centre, const btVector3 &normal, btScalar distance,
	                  btScalar restitution, const btContactSolverInfo &info, btScalar warmStartFactor);
	void addAngularRow(const ManifoldRows &rows, const btVector3 &axis, btScalar impulse);
	void finishRow(btSolverConstraint &row, btScalar impulse);
	btScalar solveCentreRows();
	btScalar solveFriction();
	void writeBack();
	btScalar centreImpulse(const ManifoldRows &rows) const;
	// Whether the group's only rows are joint-tree rows, which the first iteration solves exactly.
	bool hasOnlyTreeRows() const;
	// The speed at which the row's two sides approach (negative when they part), before this step's forces and with
	// them.
	btScalar arrivalSpeed(const btSolverConstraint &row) const;
	btScalar approachSpeed(const btSolverConstraint &row) const;

	BulletDispatcher &mDispatcher;
	BulletJointTreeSolver mJointTrees;
	btAlignedObjectArray<ManifoldRows> mManifolds;
	btConstraintArray mFrictionRows;
	btConstraintArray mCentreRows;
};

} // namespace kestrune
