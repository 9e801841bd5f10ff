/*
 * Places a shape on a body: the world pose and box are worked out from the body's current
 * transform on request, and category and mask bits decide which other proxy shapes it may collide
 * with.
 */
#include "engine/bodies/proxy_shape.h"

#include "engine/bodies/collision_body.h"
#include "engine/shapes/bullet_child_shape.h"
#include "engine/shapes/collision_shape.h"

namespace kestrune {

// The shape is dereferenced here, so it must not be null; making this the list's new head is left
// to the body.
ProxyShape::ProxyShape(CollisionBody *body, CollisionShape *shape, const Transform &localToBody, float mass, ProxyShape *next)
    : mBody(body), mShape(shape), mLocalToBody(localToBody), mMass(mass), mNext(next), mBullet(shape->createBulletChildShape())
{
	// The filter reads the proxy shape back from the Bullet child it owns.
	mBullet->shape->setUserPointer(this);
}

ProxyShape::~ProxyShape() = default;

void ProxyShape::setCollisionCategoryBits(uint16_t bits)
{
	mCategoryBits = bits;
	mBody->onFilterBitsChanged();
}

void ProxyShape::setCollideWithMaskBits(uint16_t bits)
{
	mMaskBits = bits;
	mBody->onFilterBitsChanged();
}

bool ProxyShape::canCollideWith(const ProxyShape &other) const
{
	// Both sides must agree: category 1 with mask 2 accepts category 2 with mask 1, but if the
	// other's mask is 4, then 4 & 1 is zero and the pair is refused.
	return (mMaskBits & other.mCategoryBits) != 0 && (other.mMaskBits & mCategoryBits) != 0;
}

Transform ProxyShape::getLocalToWorldTransform() const
{
	return mBody->getTransform() * mLocalToBody;
}

AABB ProxyShape::computeWorldAABB() const
{
	AABB aabb;
	mShape->computeAABB(aabb, getLocalToWorldTransform());
	return aabb;
}

} // namespace kestrune
