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

	// Two proxy shapes' Bullet shapes meet only when the proxy shapes' filter bits pair them.
	static bool proxyShapesCollide(const btCollisionShape *shape0, const btCollisionShape *shape1);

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
	// Two bodies that each carry one proxy shape meet as two children of compounds do: only while their shapes'
	// boxes overlap (a pair that parts drops its algorithm and manifold), with their points refreshed before the new
	// ones are added. Contacts then come and go the same way whether or not a body has more shapes.
	static void meetAsChildShapes(btBroadphasePair &pair, btCollisionDispatcher &dispatcher, const btDispatcherInfo &info);
	void refreshContactPoints(btCollisionAlgorithm &algorithm);

	// Room kept for the manifolds of the pair being refreshed.
	btManifoldArray mRefreshedManifolds;
	// Side by side with the base's manifold list, in the same order: a manifold's index in that list is its own.
	btAlignedObjectArray<ManifoldFriction> mFrictions;
};

} // namespace kestrune
