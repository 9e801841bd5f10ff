/*
 * C functions that read and adjust a proxy shape, the link between a collision shape and the body
 * it was attached to. Proxies come from the body's attach functions or its list, and are used here
 * without a null test, so the caller must hold a live one. Each call forwards to the proxy, and
 * only the change of its local transform runs inside the boundary wrapper.
 */
#include "engine/interface_types.h"

#include "api/boundary.h"
#include "engine/bodies/proxy_shape.h"

using kestrune::catchAtBoundary;

KESTRUNE_API CollisionBody *ProxyShapeGetBody(ProxyShape *proxyShape)
{
	return proxyShape->getBody();
}

KESTRUNE_API float ProxyShapeGetMass(ProxyShape *proxyShape)
{
	return proxyShape->getMass();
}

KESTRUNE_API void *ProxyShapeGetUserData(ProxyShape *proxyShape)
{
	// The pointer is opaque here: it is passed through without being read or freed, so what it
	// refers to stays the caller's concern.
	return proxyShape->getUserData();
}

KESTRUNE_API void ProxyShapeSetUserData(ProxyShape *proxyShape, void *userData)
{
	proxyShape->setUserData(userData);
}

KESTRUNE_API const Transform *ProxyShapeGetLocalToBodyTransform(ProxyShape *proxyShape)
{
	// Returned by address, unlike the local-to-world transform below, which comes by value and so
	// does not follow the body once it moves again.
	return &proxyShape->getLocalToBodyTransform();
}

KESTRUNE_API void ProxyShapeSetLocalToBodyTransform(ProxyShape *proxyShape, const Transform *localToBody)
{
	catchAtBoundary([=] { proxyShape->setLocalToBodyTransform(*localToBody); });
}

KESTRUNE_API Transform ProxyShapeGetLocalToWorldTransform(ProxyShape *proxyShape)
{
	return proxyShape->getLocalToWorldTransform();
}

KESTRUNE_API AABB ProxyShapeGetWorldAABB(ProxyShape *proxyShape)
{
	return proxyShape->computeWorldAABB();
}

KESTRUNE_API bool ProxyShapeTestAABBOverlap(ProxyShape *proxyShape, const AABB *box)
{
	return proxyShape->testAABBOverlap(*box);
}

KESTRUNE_API bool ProxyShapeTestPointInside(ProxyShape *proxyShape, const Vector3 *worldPoint)
{
	return proxyShape->testPointInside(*worldPoint);
}

KESTRUNE_API bool ProxyShapeLinecast(ProxyShape *proxyShape, const Vector3 *startPoint, const Vector3 *endPoint,
                                     RaycastInfo *outHit)
{
	// A ray is built on the spot from the two end points and then takes the same path as
	// ProxyShapeRaycast, where the caller supplies the whole ray.
	return proxyShape->raycast(Ray{*startPoint, *endPoint, 1.0f}, *outHit);
}

KESTRUNE_API bool ProxyShapeRaycast(ProxyShape *proxyShape, const Ray *ray, RaycastInfo *outHit)
{
	return proxyShape->raycast(*ray, *outHit);
}

KESTRUNE_API uint16_t ProxyShapeGetCollideWithMaskBits(ProxyShape *proxyShape)
{
	return proxyShape->getCollideWithMaskBits();
}

KESTRUNE_API void ProxyShapeSetCollideWithMaskBits(ProxyShape *proxyShape, uint16_t maskBits)
{
	// The mask and the category are both 16 bits wide, which limits a program to sixteen separate
	// category bits.
	proxyShape->setCollideWithMaskBits(maskBits);
}

KESTRUNE_API uint16_t ProxyShapeGetCollisionCategoryBits(ProxyShape *proxyShape)
{
	return proxyShape->getCollisionCategoryBits();
}

KESTRUNE_API void ProxyShapeSetCollisionCategoryBits(ProxyShape *proxyShape, uint16_t categoryBits)
{
	proxyShape->setCollisionCategoryBits(categoryBits);
}

KESTRUNE_API ProxyShape *ProxyShapeGetNext(ProxyShape *proxyShape)
{
	// Needs a real proxy, so a loop over a body's list has to test for null before asking for the
	// next one.
	return proxyShape->getNext();
}

KESTRUNE_API ProxyShape *ProxyShapeGetNextC(ProxyShape *proxyShape)
{
	return ProxyShapeGetNext(proxyShape);
}
