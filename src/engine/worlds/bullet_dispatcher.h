#pragma once

#include <btBulletCollisionCommon.h>

namespace kestrune {

// The world's dispatcher. Two bodies whose velocities nothing can change (static, kinematic, or dynamic with no
// mass and no inertia) get no contacts: they could not push each other, and the solver would divide by their
// zero masses.
class BulletDispatcher : public btCollisionDispatcher
{
public:
	explicit BulletDispatcher(btCollisionConfiguration *configuration);

	bool needsCollision(const btCollisionObject *body0, const btCollisionObject *body1) override;
};

} // namespace kestrune
