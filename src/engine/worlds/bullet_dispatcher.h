#pragma once

#include "engine/worlds/manifold_friction.h"

#include <btBulletCollisionCommon.h>

namespace kestrune {

// The world's dispatcher: a pair of bodies gets contacts when at least one of them is awake and not static, read
// from the engine's own flags. Two bodies that cannot push each other (kinematic, or dynamic with no mass) still
// get their contacts, which join their islands; the solver applies nothing between them, since it skips a contact
// whose two sides both have zero inverse mass. Each manifold carries the friction the solver keeps on it.
class BulletDispatcher : public btCollisionDispatcher
{
public:
	explicit BulletDispatcher(btCollisionConfiguration *configuration);

	bool needsCollision(const btCollisionObject *body0, const btCollisionObject *body1) override;

	btPersistentManifold *getNewManifold(const btCollisionObject *body0, const btCollisionObject *body1) override;
	void releaseManifold(btPersistentManifold *manifold) override;
	// A manifold emptied of its points keeps no friction either.
	void clearManifold(btPersistentManifold *manifold) override;

	ManifoldFriction &getManifoldFriction(const btPersistentManifold &manifold)
	{
		return mFrictions[manifold.m_index1a];
	}

private:
	// Side by side with the base's manifold list, in the same order: a manifold's index in that list is its own.
	btAlignedObjectArray<ManifoldFriction> mFrictions;
};

} // namespace kestrune
