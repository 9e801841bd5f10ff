#pragma once

#include <btBulletCollisionCommon.h>

namespace kestrune {

// The world's dispatcher: a pair of bodies gets contacts when at least one of them is awake and not static, read
// from the engine's own flags. Two bodies that cannot push each other (kinematic, or dynamic with no mass) still
// get their contacts, which join their islands; the solver applies nothing between them, since it skips a contact
// whose two sides both have zero inverse mass.
class BulletDispatcher : public btCollisionDispatcher
{
public:
	explicit BulletDispatcher(btCollisionConfiguration *configuration);

	bool needsCollision(const btCollisionObject *body0, const btCollisionObject *body1) override;
};

} // namespace kestrune
