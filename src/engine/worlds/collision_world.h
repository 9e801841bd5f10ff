#pragma once

#include "engine/math/transform.h"
#include "engine/broadphase/broad_phase.h"
#include "engine/queries/collision_detection.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kestrune {

class CollisionBody;
// The world's objects in Bullet (dispatcher, broad phase, Bullet world); defined in the private bullet_world.h.
struct BulletWorld;

// A world that only detects collisions between its bodies. It owns the bodies (each with its proxy shapes), hands
// out their ids and keeps the tree of enlarged boxes through which its queries find proxy shapes.
class CollisionWorld
{
public:
	CollisionWorld();
	// Destroys the bodies that are left, each with its proxy shapes.
	virtual ~CollisionWorld();
	CollisionWorld(const CollisionWorld &) = delete;
	CollisionWorld &operator=(const CollisionWorld &) = delete;

	CollisionBody *createCollisionBody(const Transform &transform);
	// Destroys a body of this world and returns true; a body of another world is left alone (false). Allocates
	// nothing, so cannot fail.
	virtual bool destroyCollisionBody(CollisionBody *body) noexcept;

	BroadPhase &getBroadPhase()
	{
		return mBroadPhase;
	}
	CollisionDetection &getCollisionDetection()
	{
		return mCollisionDetection;
	}
	BulletWorld &getBulletWorld() const
	{
		return *mBullet;
	}

protected:
	explicit CollisionWorld(std::unique_ptr<BulletWorld> bullet);

	// The id of the next body: a freed one, the most recently freed first, or else the next never used, for which
	// room on the free list is made now, so that destroying the body allocates nothing.
	uint32_t computeNextAvailableBodyId();
	// Takes ownership of a new body made with that id, and takes the id.
	CollisionBody *addBody(std::unique_ptr<CollisionBody> body);
	// Destroys the body and gives its id back; false, and nothing done, when the world does not own it.
	bool destroyBody(CollisionBody *body) noexcept;

private:
	// Declared first so that it outlives every body, which leaves Bullet and the tree as it goes.
	std::unique_ptr<BulletWorld> mBullet;
	BroadPhase mBroadPhase;
	CollisionDetection mCollisionDetection{*this};
	std::vector<std::unique_ptr<CollisionBody>> mBodies;
	uint32_t mNextBodyId = 0;
	// Its capacity is kept at least mNextBodyId: every id handed out can come back without an allocation.
	std::vector<uint32_t> mFreeBodyIds;
};

} // namespace kestrune
