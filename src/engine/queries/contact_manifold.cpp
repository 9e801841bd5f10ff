/*
 * Builds manifolds over points and shapes they do not own, and reaches each body through its
 * shape, which needs ProxyShape's full definition.
 */
#include "engine/queries/contact_manifold.h"

#include "engine/bodies/proxy_shape.h"

namespace kestrune {

ContactManifold::ContactManifold(ProxyShape *shape1, ProxyShape *shape2, ContactPoint *firstPoint, int8_t nbContactPoints)
	: mShape1(shape1), mShape2(shape2), mContactPoints(firstPoint), mNbContactPoints(nbContactPoints)
{
}

CollisionBody *ContactManifold::getBody1() const
{
	return mShape1->getBody();
}

CollisionBody *ContactManifold::getBody2() const
{
	return mShape2->getBody();
}

// Sets both directions together, so the chain reads the same forwards and backwards.
void ContactManifold::linkAfter(ContactManifold &previous)
{
	previous.mNext = this;
	mPrevious = &previous;
}

} // namespace kestrune
