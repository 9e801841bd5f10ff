#include "engine/worlds/bullet_contact_solver.h"

#include "engine/worlds/bullet_dispatcher.h"

#include <algorithm>
#include <cmath>

namespace kestrune {

namespace {

// A tangential slip slower than this, squared, in m²/s², gives no direction of its own.
constexpr btScalar cSlipEpsilonSquare = 1e-10f;
// The part of an anchor's drift that a step takes back: enough to stop a pile creeping, little enough not to make
// it sway.
constexpr btScalar cAnchorCorrection = 0.06f;
// An anchor farther than this, in m, from where the bodies touch now is given up and set again there.
constexpr btScalar cMaximumDrift = 0.02f;
// Two bodies turning against each other faster than this, in rad/s, about a tangent roll: their point of contact
// moves over both surfaces, and no anchor holds it.
constexpr btScalar cRollingAngularSpeed = 0.5f;
// A tangent impulse within this fraction of its bound slides: the manifold lets go of its anchor.
constexpr btScalar cSlidingFraction = 0.999f;
constexpr int cRollingRows = 3;
// Points whose normals are closer than this cosine (about a degree) push the same way, and their centre can push for
// them; points that push different ways (a ball over the edge between two triangles) keep their pushes to themselves.
constexpr btScalar cSameNormalCosine = 0.9998f;

} // namespace

BulletContactSolver::BulletContactSolver(BulletDispatcher &dispatcher) : mDispatcher(dispatcher)
{
}

btScalar BulletContactSolver::solveGroupCacheFriendlySetup(btCollisionObject **bodies, int numBodies,
                                                           btPersistentManifold **manifolds, int numManifolds,
                                                           btTypedConstraint **constraints, int numConstraints,
                                                           const btContactSolverInfo &info, btIDebugDraw *debugDrawer)
{
	const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
	    bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
	mJointTrees.setup(m_tmpSolverNonContactConstraintPool, m_tmpSolverContactConstraintPool, m_tmpSolverBodyPool);
	// The rows left to the sweeps are the pool's front, in their order.
	m_orderNonContactConstraintPool.resizeNoInitialize(m_tmpSolverNonContactConstraintPool.size());
	return result;
}

void BulletContactSolver::convertContacts(btPersistentManifold **manifolds, int numManifolds, const btContactSolverInfo &info)
{
	mManifolds.resizeNoInitialize(0);
	mFrictionRows.resizeNoInitialize(0);
	mCentreRows.resizeNoInitialize(0);
	for (int i = 0; i < numManifolds; ++i)
		convertManifold(*manifolds[i], info);
}

void BulletContactSolver::convertManifold(btPersistentManifold &manifold, const btContactSolverInfo &info)
{
	auto *objectA = const_cast<btCollisionObject *>(manifold.getBody0());
	auto *objectB = const_cast<btCollisionObject *>(manifold.getBody1());
	// Both ids first: making the second solver body may move the first.
	const int solverBodyA = getOrInitSolverBody(*objectA, info.m_timeStep);
	const int solverBodyB = getOrInitSolverBody(*objectB, info.m_timeStep);
	// Two sides that nothing can push get no rows.
	if (m_tmpSolverBodyPool[solverBodyA].internalGetInvMass().fuzzyZero() &&
	    m_tmpSolverBodyPool[solverBodyB].internalGetInvMass().fuzzyZero())
		return;
	ManifoldRows rows{&manifold, solverBodyA, solverBodyB, m_tmpSolverContactConstraintPool.size()};
	btVector3 centre(0.0f, 0.0f, 0.0f);
	btVector3 normal(0.0f, 0.0f, 0.0f);
	btScalar distance = 0.0f;
	btScalar restitution = 0.0f;
	bool sameNormals = true;
	for (int i = 0; i < manifold.getNumContacts(); ++i)
	{
		btManifoldPoint &point = manifold.getContactPoint(i);
		if (point.getDistance() > manifold.getContactProcessingThreshold())
			continue;
		const btVector3 relativePositionA = point.getPositionWorldOnA() - objectA->getWorldTransform().getOrigin();
		const btVector3 relativePositionB = point.getPositionWorldOnB() - objectB->getWorldTransform().getOrigin();
		btSolverConstraint &contact = m_tmpSolverContactConstraintPool.expandNonInitializing();
		contact.m_solverBodyIdA = solverBodyA;
		contact.m_solverBodyIdB = solverBodyB;
		contact.m_originalContactPoint = &point;
		contact.m_frictionIndex = -1;
		btScalar relaxation = 1.0f;
		setupContactConstraint(contact, solverBodyA, solverBodyB, point, info, relaxation, relativePositionA, relativePositionB);
		centre += (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
		sameNormals =
		    sameNormals && (rows.numContacts == 0 || point.m_normalWorldOnB.dot(normal) >= cSameNormalCosine * normal.length());
		normal += point.m_normalWorldOnB;
		distance += point.getDistance();
		// Every point of a manifold combines the same two materials.
		restitution = point.m_combinedRestitution;
		rows.friction = point.m_combinedFriction;
		rows.rollingResistance = point.m_combinedRollingFriction;
		++rows.numContacts;
	}
	if (rows.numContacts == 0)
		return;
	centre /= static_cast<btScalar>(rows.numContacts);
	if (normal.fuzzyZero())
		return;
	const btScalar warmStartFactor = (info.m_solverMode & SOLVER_USE_WARMSTARTING) != 0 ? info.m_warmstartingFactor : 0.0f;
	normal.normalize();
	// A single point is its manifold's centre.
	if (rows.numContacts > 1 && sameNormals)
		addCentreRow(rows, centre, normal, distance / static_cast<btScalar>(rows.numContacts) + info.m_linearSlop, restitution,
		             info, warmStartFactor);
	addFrictionRows(rows, centre, normal, info, warmStartFactor);
	mManifolds.push_back(rows);
}

void BulletContactSolver::addCentreRow(ManifoldRows &rows, const btVector3 &centre, const btVector3 &normal, btScalar distance,
                                       btScalar restitution, const btContactSolverInfo &info, btScalar warmStartFactor)
{
	const btVector3 relativePositionA = centre - rows.manifold->getBody0()->getWorldTransform().getOrigin();
	const btVector3 relativePositionB = centre - rows.manifold->getBody1()->getWorldTransform().getOrigin();
	ManifoldFriction &kept = mDispatcher.getManifoldFriction(*rows.manifold);
	rows.centreRow = mCentreRows.size();
	btSolverConstraint &row =
	    addLinearRow(mCentreRows, rows, normal, relativePositionA, relativePositionB, kept.centreImpulse * warmStartFactor);
	// The points' velocity target, at the centre: the bounce of a fast arrival (its speed before this step's forces,
	// as at the points), less the gap that may still close. The penetration is the points' to push out.
	const btScalar arrival = arrivalSpeed(row);
	btScalar separation = arrival >= info.m_restitutionVelocityThreshold ? restitution * arrival : 0.0f;
	if (distance > 0.0f)
		separation -= distance / info.m_timeStep;
	row.m_rhs = (approachSpeed(row) + separation) * row.m_jacDiagABInv;
}

void BulletContactSolver::addFrictionRows(ManifoldRows &rows, const btVector3 &centre, const btVector3 &normal,
                                          const btContactSolverInfo &info, btScalar warmStartFactor)
{
	const btSolverBody &bodyA = m_tmpSolverBodyPool[rows.solverBodyA];
	const btSolverBody &bodyB = m_tmpSolverBodyPool[rows.solverBodyB];
	const btTransform &transformA = rows.manifold->getBody0()->getWorldTransform();
	const btTransform &transformB = rows.manifold->getBody1()->getWorldTransform();
	const btVector3 relativePositionA = centre - transformA.getOrigin();
	const btVector3 relativePositionB = centre - transformB.getOrigin();
	ManifoldFriction &kept = mDispatcher.getManifoldFriction(*rows.manifold);
	const btVector3 driftVelocity = anchorDrift(kept, rows, centre, normal) * (cAnchorCorrection / info.m_timeStep);

	// The tangential velocity to take away: the slip at the centre and a part of the drift from the anchor.
	btVector3 velocityA(0.0f, 0.0f, 0.0f);
	btVector3 velocityB(0.0f, 0.0f, 0.0f);
	bodyA.getVelocityInLocalPointNoDelta(relativePositionA, velocityA);
	bodyB.getVelocityInLocalPointNoDelta(relativePositionB, velocityB);
	btVector3 target = velocityA - velocityB;
	target -= normal * normal.dot(target);
	target += driftVelocity;
	btVector3 tangent1;
	btVector3 tangent2;
	if (target.length2() > cSlipEpsilonSquare)
	{
		tangent1 = target.normalized();
		tangent2 = tangent1.cross(normal);
	}
	else
		btPlaneSpace1(normal, tangent1, tangent2);

	// Each row starts from last step's impulses, seen along this step's directions.
	rows.firstFriction = mFrictionRows.size();
	rows.numTangents = rows.numContacts == 1 ? 2 : 1;
	const btVector3 tangents[2] = {tangent1, tangent2};
	for (int i = 0; i < rows.numTangents; ++i)
	{
		btSolverConstraint &row = addLinearRow(mFrictionRows, rows, tangents[i], relativePositionA, relativePositionB,
		                                       kept.frictionImpulse.dot(tangents[i]) * warmStartFactor);
		row.m_rhs -= driftVelocity.dot(tangents[i]) * row.m_jacDiagABInv;
	}
	addAngularRow(rows, normal, kept.twistImpulse * warmStartFactor);
	if (rows.rollingResistance > 0.0f)
	{
		const btVector3 axes[cRollingRows] = {tangent1, tangent2, normal};
		for (const btVector3 &axis : axes)
			addAngularRow(rows, axis, kept.rollingImpulse.dot(axis) * warmStartFactor);
	}
	rows.numFrictions = mFrictionRows.size() - rows.firstFriction;
}

btVector3 BulletContactSolver::anchorDrift(ManifoldFriction &kept, const ManifoldRows &rows, const btVector3 &centre,
                                           const btVector3 &normal) const
{
	const btTransform &transformA = rows.manifold->getBody0()->getWorldTransform();
	const btTransform &transformB = rows.manifold->getBody1()->getWorldTransform();
	const btSolverBody &bodyA = m_tmpSolverBodyPool[rows.solverBodyA];
	const btSolverBody &bodyB = m_tmpSolverBodyPool[rows.solverBodyB];
	btVector3 turn = bodyA.m_angularVelocity - bodyB.m_angularVelocity;
	turn -= normal * normal.dot(turn);
	if (kept.isAnchored && turn.length2() <= cRollingAngularSpeed * cRollingAngularSpeed)
	{
		btVector3 drift = transformA(kept.anchorA) - transformB(kept.anchorB);
		drift -= normal * normal.dot(drift);
		if (drift.length2() <= cMaximumDrift * cMaximumDrift)
			return drift;
	}
	// Anchored afresh where the bodies touch now.
	kept.anchorA = transformA.invXform(centre);
	kept.anchorB = transformB.invXform(centre);
	kept.isAnchored = true;
	return btVector3(0.0f, 0.0f, 0.0f);
}

btSolverConstraint &BulletContactSolver::addLinearRow(btConstraintArray &pool, const ManifoldRows &rows, const btVector3 &axis,
                                                      const btVector3 &relativePositionA, const btVector3 &relativePositionB,
                                                      btScalar impulse)
{
	btSolverConstraint &row = pool.expandNonInitializing();
	row.m_solverBodyIdA = rows.solverBodyA;
	row.m_solverBodyIdB = rows.solverBodyB;
	row.m_contactNormal1 = axis;
	row.m_contactNormal2 = -axis;
	row.m_relpos1CrossNormal = relativePositionA.cross(axis);
	row.m_relpos2CrossNormal = relativePositionB.cross(-axis);
	finishRow(row, impulse);
	return row;
}

void BulletContactSolver::addAngularRow(const ManifoldRows &rows, const btVector3 &axis, btScalar impulse)
{
	btSolverConstraint &row = mFrictionRows.expandNonInitializing();
	row.m_solverBodyIdA = rows.solverBodyA;
	row.m_solverBodyIdB = rows.solverBodyB;
	row.m_contactNormal1.setZero();
	row.m_contactNormal2.setZero();
	row.m_relpos1CrossNormal = axis;
	row.m_relpos2CrossNormal = -axis;
	finishRow(row, impulse);
}

void BulletContactSolver::finishRow(btSolverConstraint &row, btScalar impulse)
{
	btSolverBody &bodyA = m_tmpSolverBodyPool[row.m_solverBodyIdA];
	btSolverBody &bodyB = m_tmpSolverBodyPool[row.m_solverBodyIdB];
	const btRigidBody *rigidA = bodyA.m_originalBody;
	const btRigidBody *rigidB = bodyB.m_originalBody;
	const btVector3 none(0.0f, 0.0f, 0.0f);
	row.m_angularComponentA =
	    rigidA != nullptr ? rigidA->getInvInertiaTensorWorld() * row.m_relpos1CrossNormal * rigidA->getAngularFactor() : none;
	row.m_angularComponentB =
	    rigidB != nullptr ? rigidB->getInvInertiaTensorWorld() * row.m_relpos2CrossNormal * rigidB->getAngularFactor() : none;
	const btScalar denominator = row.m_contactNormal1.dot(row.m_contactNormal1 * bodyA.internalGetInvMass()) +
	                             row.m_relpos1CrossNormal.dot(row.m_angularComponentA) +
	                             row.m_contactNormal2.dot(row.m_contactNormal2 * bodyB.internalGetInvMass()) +
	                             row.m_relpos2CrossNormal.dot(row.m_angularComponentB);
	// Two sides that cannot move along or turn about the axis: the row does nothing, rather than divide by zero.
	row.m_jacDiagABInv = denominator > 0.0f ? 1.0f / denominator : 0.0f;
	row.m_rhs = approachSpeed(row) * row.m_jacDiagABInv;
	row.m_cfm = 0.0f;
	row.m_rhsPenetration = 0.0f;
	row.m_lowerLimit = 0.0f;
	row.m_upperLimit = 0.0f;
	row.m_friction = 0.0f;
	row.m_originalContactPoint = nullptr;
	row.m_overrideNumSolverIterations = 0;
	row.m_frictionIndex = -1;
	row.m_appliedPushImpulse = 0.0f;
	row.m_appliedImpulse = row.m_jacDiagABInv > 0.0f ? impulse : 0.0f;
	bodyA.internalApplyImpulse(row.m_contactNormal1 * bodyA.internalGetInvMass(), row.m_angularComponentA, row.m_appliedImpulse);
	bodyB.internalApplyImpulse(row.m_contactNormal2 * bodyB.internalGetInvMass(), row.m_angularComponentB, row.m_appliedImpulse);
}

btScalar BulletContactSolver::solveSingleIteration(int iteration, btCollisionObject **bodies, int numBodies,
                                                   btPersistentManifold **manifolds, int numManifolds,
                                                   btTypedConstraint **constraints, int numConstraints,
                                                   const btContactSolverInfo &info, btIDebugDraw *debugDrawer)
{
	// Iterations beyond the world's count are for joints that asked for more.
	if (iteration >= info.m_numIterations)
		return btSequentialImpulseConstraintSolver::solveSingleIteration(iteration, bodies, numBodies, manifolds, numManifolds,
		                                                                 constraints, numConstraints, info, debugDrawer);
	// Nothing is left to improve once the joint trees are solved alone: a residual of 0 ends the iterations.
	if (iteration > 0 && hasOnlyTreeRows())
		return 0.0f;
	// The manifolds' centres first, then joints and contact points as Bullet solves them, then the friction, which
	// the normal impulses just found bound, and last the joint trees.
	const btScalar centreResidual = solveCentreRows();
	const btScalar residual = btSequentialImpulseConstraintSolver::solveSingleIteration(
	    iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
	const btScalar frictionResidual = solveFriction();
	const btScalar treeResidual = mJointTrees.solve(m_tmpSolverNonContactConstraintPool, m_tmpSolverBodyPool, iteration == 0);
	return std::max({centreResidual, residual, frictionResidual, treeResidual});
}

bool BulletContactSolver::hasOnlyTreeRows() const
{
	return mJointTrees.hasRows() && m_tmpSolverNonContactConstraintPool.size() == 0 &&
	       m_tmpSolverContactConstraintPool.size() == 0 && mCentreRows.size() == 0 && mFrictionRows.size() == 0;
}

btScalar BulletContactSolver::solveCentreRows()
{
	btScalar residual = 0.0f;
	for (int i = 0; i < mCentreRows.size(); ++i)
	{
		btSolverConstraint &row = mCentreRows[i];
		const btScalar rowResidual = resolveSingleConstraintRowLowerLimit(m_tmpSolverBodyPool[row.m_solverBodyIdA],
		                                                                  m_tmpSolverBodyPool[row.m_solverBodyIdB], row);
		residual = std::max(residual, rowResidual * rowResidual);
	}
	return residual;
}

btScalar BulletContactSolver::solveFriction()
{
	btScalar residual = 0.0f;
	for (int m = 0; m < mManifolds.size(); ++m)
	{
		ManifoldRows &rows = mManifolds[m];
		btScalar normalImpulse = centreImpulse(rows);
		for (int i = 0; i < rows.numContacts; ++i)
			normalImpulse += m_tmpSolverContactConstraintPool[rows.firstContact + i].m_appliedImpulse;
		const btScalar frictionLimit = rows.friction * normalImpulse;
		rows.frictionLimit = frictionLimit;
		const btScalar rollingLimit = rows.rollingResistance * normalImpulse;
		for (int i = 0; i < rows.numFrictions; ++i)
		{
			btSolverConstraint &row = mFrictionRows[rows.firstFriction + i];
			const btScalar limit = i <= rows.numTangents ? frictionLimit : rollingLimit;
			row.m_lowerLimit = -limit;
			row.m_upperLimit = limit;
			const btScalar rowResidual = resolveSingleConstraintRowGeneric(m_tmpSolverBodyPool[row.m_solverBodyIdA],
			                                                               m_tmpSolverBodyPool[row.m_solverBodyIdB], row);
			residual = std::max(residual, rowResidual * rowResidual);
		}
	}
	return residual;
}

btScalar BulletContactSolver::solveGroupCacheFriendlyFinish(btCollisionObject **bodies, int numBodies,
                                                            const btContactSolverInfo &info)
{
	writeBack();
	mJointTrees.finish(m_tmpSolverNonContactConstraintPool);
	// The contact points are written back: the base finishes joints and bodies, and finds no contact rows to read
	// friction rows of its own for.
	m_tmpSolverContactConstraintPool.resizeNoInitialize(0);
	mFrictionRows.resizeNoInitialize(0);
	mCentreRows.resizeNoInitialize(0);
	mManifolds.resizeNoInitialize(0);
	return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, numBodies, info);
}

void BulletContactSolver::writeBack()
{
	for (int m = 0; m < mManifolds.size(); ++m)
	{
		const ManifoldRows &rows = mManifolds[m];
		ManifoldFriction &kept = mDispatcher.getManifoldFriction(*rows.manifold);
		kept.centreImpulse = centreImpulse(rows);
		for (int i = 0; i < rows.numContacts; ++i)
		{
			const btSolverConstraint &contact = m_tmpSolverContactConstraintPool[rows.firstContact + i];
			static_cast<btManifoldPoint *>(contact.m_originalContactPoint)->m_appliedImpulse = contact.m_appliedImpulse;
		}
		const btSolverConstraint *friction = &mFrictionRows[rows.firstFriction];
		kept.frictionImpulse.setZero();
		for (int i = 0; i < rows.numTangents; ++i)
			kept.frictionImpulse += friction[i].m_contactNormal1 * friction[i].m_appliedImpulse;
		// Friction at its bound along the slip slides: the manifold lets go of its anchor.
		if (std::fabs(friction[0].m_appliedImpulse) >= rows.frictionLimit * cSlidingFraction)
			kept.isAnchored = false;
		kept.twistImpulse = friction[rows.numTangents].m_appliedImpulse;
		kept.rollingImpulse.setZero();
		for (int i = rows.numTangents + 1; i < rows.numFrictions; ++i)
			kept.rollingImpulse += friction[i].m_relpos1CrossNormal * friction[i].m_appliedImpulse;
	}
}

btScalar BulletContactSolver::centreImpulse(const ManifoldRows &rows) const
{
	return rows.centreRow >= 0 ? mCentreRows[rows.centreRow].m_appliedImpulse : 0.0f;
}

btScalar BulletContactSolver::arrivalSpeed(const btSolverConstraint &row) const
{
	const btSolverBody &bodyA = m_tmpSolverBodyPool[row.m_solverBodyIdA];
	const btSolverBody &bodyB = m_tmpSolverBodyPool[row.m_solverBodyIdB];
	return -(row.m_contactNormal1.dot(bodyA.m_linearVelocity) + row.m_relpos1CrossNormal.dot(bodyA.m_angularVelocity) +
	         row.m_contactNormal2.dot(bodyB.m_linearVelocity) + row.m_relpos2CrossNormal.dot(bodyB.m_angularVelocity));
}

btScalar BulletContactSolver::approachSpeed(const btSolverConstraint &row) const
{
	const btSolverBody &bodyA = m_tmpSolverBodyPool[row.m_solverBodyIdA];
	const btSolverBody &bodyB = m_tmpSolverBodyPool[row.m_solverBodyIdB];
	return arrivalSpeed(row) -
	       (row.m_contactNormal1.dot(bodyA.m_externalForceImpulse) + row.m_relpos1CrossNormal.dot(bodyA.m_externalTorqueImpulse) +
	        row.m_contactNormal2.dot(bodyB.m_externalForceImpulse) + row.m_relpos2CrossNormal.dot(bodyB.m_externalTorqueImpulse));
}

} // namespace kestrune
