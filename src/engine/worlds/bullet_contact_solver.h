#pragma once

#include <btBulletDynamicsCommon.h>

namespace kestrune {

// Bullet's sequential-impulse solver, with one change to how contacts correct penetration. Shallow resting
// contacts push out through their velocity, which keeps stacks still; an impact fast enough to bounce corrects its
// penetration by split impulses, which move positions only, so that it never leaves faster than its bounce asks.
class BulletContactSolver : public btSequentialImpulseConstraintSolver
{
protected:
	void convertContacts(btPersistentManifold **manifolds, int numManifolds, const btContactSolverInfo &info) override;

private:
	// The speed at which the two bodies approach along the contact normal (negative when they separate).
	btScalar approachSpeed(const btSolverConstraint &contact) const;
};

} // namespace kestrune
