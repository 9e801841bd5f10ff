#pragma once

#include "engine/interface_types.h"
#include "engine/math/aabb.h"
#include "engine/math/transform.h"

#include <cstdint>
#include <memory>

namespace kestrune {

class CollisionBody;
class CollisionShape;
struct BulletChildShape;

// One attachment of a collision shape to a body: its own local-to-body transform, mass, filter bits, user data and
// Bullet child shape. The body owns it; the shape stays the caller's.
class ProxyShape
{
public:
	static constexpr uint16_t cDefaultCategoryBits = 0x0001;
	static constexpr uint16_t cDefaultMaskBits = 0xFFFF;

	ProxyShape(CollisionBody *body, CollisionShape *shape, const Transform &localToBody, float mass, ProxyShape *next);
	~ProxyShape();
	ProxyShape(const ProxyShape &) = delete;
	ProxyShape &operator=(const ProxyShape &) = delete;

	CollisionBody *getBody() const
	{
		return mBody;
	}
	CollisionShape *getCollisionShape() const
	{
		return mShape;
	}
	const Transform &getLocalToBodyTransform() const
	{
		return mLocalToBody;
	}
	float getMass() const
	{
		return mMass;
	}
	// The proxy shape attached before this one, or null.
	ProxyShape *getNext() const
	{
		return mNext;
	}
	void *getUserData() const
	{
		return mUserData;
	}
	void setUserData(void *userData)
	{
		mUserData = userData;
	}

	uint16_t getCollisionCategoryBits() const
	{
		return mCategoryBits;
	}
	void setCollisionCategoryBits(uint16_t bits);
	uint16_t getCollideWithMaskBits() const
	{
		return mMaskBits;
	}
	void setCollideWithMaskBits(uint16_t bits);
	// Whether the filter bits pair the two: the mask of each shares a bit with the category of the other.
	bool canCollideWith(const ProxyShape &other) const;

	// Stores the transform (nothing when it is the proxy shape's own record), wakes the body and refits the shape's
	// enlarged box; mass properties are left as they were.
	void setLocalToBodyTransform(const Transform &localToBody);

	// The body transform composed with the local-to-body transform.
	Transform getLocalToWorldTransform() const;
	// The exact world box of the shape as placed now.
	AABB computeWorldAABB() const;
	// Whether the world box of the shape overlaps the box, the box's corners compared first; touching counts.
	bool testAABBOverlap(const AABB &box) const;
	// Whether the world point lies inside the shape; the body's active flag plays no part.
	bool testPointInside(const Vector3 &worldPoint) const;
	// The exact cast of the world ray against the shape. On a hit: the world point, the unit world normal, the
	// fraction, the body and this proxy shape, and the triangle fields as the shape writes them; true. A miss, or a
	// body that is not active, leaves the record as it was.
	bool raycast(const Ray &ray, RaycastInfo &outHit);

	// The node of its enlarged box in the world's tree; -1 while it has none.
	int32_t getBroadPhaseId() const
	{
		return mBroadPhaseId;
	}
	void setBroadPhaseId(int32_t nodeId)
	{
		mBroadPhaseId = nodeId;
	}

	void setNext(ProxyShape *next)
	{
		mNext = next;
	}
	BulletChildShape &getBulletChildShape() const
	{
		return *mBullet;
	}

private:
	CollisionBody *mBody;
	CollisionShape *mShape;
	Transform mLocalToBody;
	float mMass;
	ProxyShape *mNext;
	void *mUserData = nullptr;
	uint16_t mCategoryBits = cDefaultCategoryBits;
	uint16_t mMaskBits = cDefaultMaskBits;
	int32_t mBroadPhaseId = -1;
	std::unique_ptr<BulletChildShape> mBullet;
};

} // namespace kestrune
