#include "engine/worlds/collision_world.h"

#include "engine/bodies/collision_body.h"
#include "engine/worlds/bullet_world.h"
#include "engine/worlds/reserve_growing.h"

#include <algorithm>

namespace kestrune {

CollisionWorld::CollisionWorld() : CollisionWorld(std::make_unique<BulletWorld>())
{
}

CollisionWorld::CollisionWorld(std::unique_ptr<BulletWorld> bullet) : mBullet(std::move(bullet))
{
}

CollisionWorld::~CollisionWorld()
{
	// Each body leaves Bullet and the tree as it goes, so both must still stand; Bullet's pairs and its list of
	// moving bodies go first, all at once, so that no body has to search them for its own.
	mBullet->prepareForTeardown();
	mBodies.clear();
}

CollisionBody *CollisionWorld::createCollisionBody(const Transform &transform)
{
	return addBody(std::make_unique<CollisionBody>(*this, transform, computeNextAvailableBodyId()));
}

bool CollisionWorld::destroyCollisionBody(CollisionBody *body) noexcept
{
	return destroyBody(body);
}

uint32_t CollisionWorld::computeNextAvailableBodyId()
{
	if (!mFreeBodyIds.empty())
		return mFreeBodyIds.back();
	reserveGrowing(mFreeBodyIds, size_t{mNextBodyId} + 1);
	return mNextBodyId;
}

CollisionBody *CollisionWorld::addBody(std::unique_ptr<CollisionBody> body)
{
	mBodies.push_back(std::move(body));
	// The id is taken only once nothing can fail, so that a failed creation leaves it free.
	if (mFreeBodyIds.empty())
		++mNextBodyId;
	else
		mFreeBodyIds.pop_back();
	return mBodies.back().get();
}

bool CollisionWorld::destroyBody(CollisionBody *body) noexcept
{
	// Compared by address only: a pointer that is not the world's is never followed.
	const auto found = std::find_if(mBodies.begin(), mBodies.end(),
	                                [body](const std::unique_ptr<CollisionBody> &owned) { return owned.get() == body; });
	if (found == mBodies.end())
		return false;
	// Within the room made when the id was first handed out.
	mFreeBodyIds.push_back(body->getId());
	// The last body takes the freed slot; the order of the list means nothing.
	std::swap(*found, mBodies.back());
	mBodies.pop_back();
	return true;
}

} // namespace kestrune
