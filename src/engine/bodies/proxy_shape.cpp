/*
 * Ties one collision shape to a body at a local offset and answers world-space queries about it.
 * World placement is composed from the body's current transform on each call, never cached, so
 * queries follow the body without being told. Changes to filter bits or local placement are stored
 * first and then reported to the body.
 */
#include "engine/bodies/proxy_shape.h"

#include "engine/bodies/bullet_mark.h"
#include "engine/bodies/collision_body.h"
#include "engine/shapes/bullet_child_shape.h"
#include "engine/shapes/collision_shape.h"

namespace kestrune {

ProxyShape::ProxyShape(CollisionBody *body, CollisionShape *shape, const Transform &localToBody, float mass, ProxyShape *next)
    : mBody(body), mShape(shape), mLocalToBody(localToBody), mMass(mass), mNext(next), mBullet(shape->createBulletChildShape())
{
	// The filter reads the proxy shape back from the Bullet child it owns.
	mBullet->shape->setUserPointer(this);
	markAsOurs(*mBullet->shape);
}

// Defined here, where the Bullet child's type is complete, because the unique_ptr deleter needs
// it.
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
	// Both directions must pass: category 0x0002 with mask 0x0001 meets the defaults (0x0001,
	// 0xFFFF), but with mask 0x0004 it does not, since 0x0004 & 0x0001 is 0.
	return (mMaskBits & other.mCategoryBits) != 0 && (other.mMaskBits & mCategoryBits) != 0;
}

void ProxyShape::setLocalToBodyTransform(const Transform &localToBody)
{
	if (&localToBody != &mLocalToBody)
		mLocalToBody = localToBody;
	mBody->setIsSleeping(false);
	mBody->onProxyShapeMoved(*this);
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

bool ProxyShape::testAABBOverlap(const AABB &box) const
{
	return box.testCollision(computeWorldAABB());
}

bool ProxyShape::testPointInside(const Vector3 &worldPoint) const
{
	return mShape->testPointInside(getLocalToWorldTransform().getInverse() * worldPoint);
}

bool ProxyShape::raycast(const Ray &ray, RaycastInfo &outHit)
{
	if (!mBody->isActive())
		return false;
	const Transform localToWorld = getLocalToWorldTransform();
	const Transform worldToLocal = localToWorld.getInverse();
	// The transform keeps proportions along the segment, so maxFraction carries over unchanged and
	// the hit fraction needs no conversion back.
	const Ray localRay{worldToLocal * ray.point1, worldToLocal * ray.point2, ray.maxFraction};
	// The shape writes into a copy, so that a miss leaves the caller's record whole.
	RaycastInfo hit = outHit;
	if (!mShape->raycast(localRay, hit))
		return false;
	hit.worldPoint = localToWorld * hit.worldPoint;
	// A direction takes the rotation alone, without the translation.
	hit.worldNormal = localToWorld.orientation * hit.worldNormal;
	hit.worldNormal.normalize();
	hit.body = mBody;
	hit.proxyShape = this;
	outHit = hit;
	return true;
}

} // namespace kestrune
