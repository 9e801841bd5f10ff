#pragma once

#include "engine/worlds/bullet_contact_solver.h"
#include "engine/worlds/bullet_dispatcher.h"
#include "engine/worlds/bullet_dynamics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <functional>
#include <memory>

namespace kestrune {

// A world's own objects in Bullet: configuration, dispatcher, broad phase, and a collision world or (with a solver)
// a dynamics world. Private to the files that talk to Bullet.
struct BulletWorld
{
	// A world that only detects collisions.
	BulletWorld();
	// A dynamics world; the step reports to onIslandsBuilt once its islands are known.
	explicit BulletWorld(std::function<void()> onIslandsBuilt);
	~BulletWorld();
	BulletWorld(const BulletWorld &) = delete;
	BulletWorld &operator=(const BulletWorld &) = delete;

	// Rigid bodies go in as rigid bodies (so a dynamics world moves them), everything else as collision objects;
	// every object collides with every other as far as Bullet is concerned: the proxy shapes filter the pairs.
	void addObject(btCollisionObject &object);
	void removeObject(btCollisionObject &object) noexcept;
	// Drops the contacts cached for the object's pairs, so that the next step computes them afresh.
	void cleanPairsOf(btCollisionObject &object);
	// Drops every pair and its contacts, and empties the dynamics world's list of moving bodies, at once, for a
	// teardown: an object removed from Bullet searches both for its own, and with none left that costs nothing.
	void prepareForTeardown() noexcept;

	// Null in a collision world.
	BulletDynamicsWorld *getDynamicsWorld() const
	{
		return mDynamicsWorld;
	}
	btCollisionWorld &getCollisionWorld() const
	{
		return *mWorld;
	}

private:
	btDefaultCollisionConfiguration mConfiguration;
	BulletDispatcher mDispatcher;
	btDbvtBroadphase mBroadphase;
	std::unique_ptr<BulletContactSolver> mSolver;
	std::unique_ptr<btCollisionWorld> mWorld;
	BulletDynamicsWorld *mDynamicsWorld = nullptr;
};

} // namespace kestrune
