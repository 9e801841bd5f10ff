/*
 * Lets Bullet set up its contact rows, then moves the penetration correction of shallow, fast
 * impacts from the velocity solve to the split impulse. The approach speed, read from the solver
 * bodies, picks out those impacts. Other rows stay as Bullet built them.
 */
#include "engine/worlds/bullet_contact_solver.h"

namespace kestrune {

void BulletContactSolver::convertContacts(btPersistentManifold **manifolds, int numManifolds, const btContactSolverInfo &info)
{
	// Must come first, since it fills the pool of rows adjusted below.
	btSequentialImpulseConstraintSolver::convertContacts(manifolds, numManifolds, info);
	if (!info.m_splitImpulse)
		return;
	for (int i = 0; i < m_tmpSolverContactConstraintPool.size(); ++i)
	{
		btSolverConstraint &contact = m_tmpSolverContactConstraintPool[i];
		const auto &point = *static_cast<const btManifoldPoint *>(contact.m_originalContactPoint);
		// With a slop of 0.0005 and a threshold of -0.002, a distance of -0.0015 gives -0.001 and
		// qualifies; -0.0003 gives 0.0002 and does not.
		const btScalar penetration = point.getDistance() + info.m_linearSlop;
		// Deeper contacts already use split impulses; separated ones have no positional term.
		const bool correctedThroughVelocity = penetration <= 0.0f && penetration > info.m_splitImpulsePenetrationThreshold;
		if (!correctedThroughVelocity || approachSpeed(contact) < info.m_restitutionVelocityThreshold)
			continue;
		// The positional part, -depth·erp/dt, moves from the velocity target to the split impulse.
		const btScalar positionalImpulse = (-penetration * info.m_erp2 / info.m_timeStep) * contact.m_jacDiagABInv;
		// Both lines use the same amount; changing only one would lose the correction or apply it
		// twice.
		contact.m_rhs -= positionalImpulse;
		contact.m_rhsPenetration = positionalImpulse;
	}
}

btScalar BulletContactSolver::approachSpeed(const btSolverConstraint &contact) const
{
	const btSolverBody &bodyA = m_tmpSolverBodyPool[contact.m_solverBodyIdA];
	const btSolverBody &bodyB = m_tmpSolverBodyPool[contact.m_solverBodyIdB];
	// The second normal opposes the first, so the sum is a relative velocity, with this step's
	// external forces included.
	const btScalar separation = contact.m_contactNormal1.dot(bodyA.m_linearVelocity + bodyA.m_externalForceImpulse) +
	                            contact.m_relpos1CrossNormal.dot(bodyA.m_angularVelocity + bodyA.m_externalTorqueImpulse) +
	                            contact.m_contactNormal2.dot(bodyB.m_linearVelocity + bodyB.m_externalForceImpulse) +
	                            contact.m_relpos2CrossNormal.dot(bodyB.m_angularVelocity + bodyB.m_externalTorqueImpulse);
	return -separation;
}

} // namespace kestrune
