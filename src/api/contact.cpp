/*
 * Read access for C callers to contact results, walked by pointer: from a list element to its
 * manifold, from the manifold to its shapes, bodies and contact points, and along the previous and
 * next links. Nothing is created or released here. Null mostly gives null, zero or false, so calls
 * can be chained and tested once at the end; the two local-point functions return addresses and
 * need a real point.
 */
#include "engine/interface_types.h"

#include "engine/queries/contact_manifold.h"
#include "engine/queries/contact_manifold_list_element.h"
#include "engine/queries/contact_point.h"

KESTRUNE_API ContactManifoldListElement *ContactManifoldListElementGetNext(ContactManifoldListElement *element)
{
	if (element == nullptr)
		return nullptr;
	// The next link is null-tolerant on the way in, so a loop can feed each result back and stop
	// when it receives null.
	return element->getNext();
}

KESTRUNE_API ContactManifold *ContactManifoldListElementGetContactManifold(ContactManifoldListElement *element)
{
	if (element == nullptr)
		return nullptr;
	return element->getContactManifold();
}

KESTRUNE_API ProxyShape *ContactManifoldGetShape1(ContactManifold *manifold)
{
	if (manifold == nullptr)
		return nullptr;
	return manifold->getShape1();
}

KESTRUNE_API ProxyShape *ContactManifoldGetShape2(ContactManifold *manifold)
{
	if (manifold == nullptr)
		return nullptr;
	return manifold->getShape2();
}

KESTRUNE_API CollisionBody *ContactManifoldGetBody1(ContactManifold *manifold)
{
	if (manifold == nullptr)
		return nullptr;
	return manifold->getBody1();
}

KESTRUNE_API CollisionBody *ContactManifoldGetBody2(ContactManifold *manifold)
{
	if (manifold == nullptr)
		return nullptr;
	return manifold->getBody2();
}

KESTRUNE_API int8_t ContactManifoldGetNbContactPoints(ContactManifold *manifold)
{
	if (manifold == nullptr)
		return 0;
	// The count travels as a signed byte, so no value above 127 can come back.
	return manifold->getNbContactPoints();
}

KESTRUNE_API ContactPoint *ContactManifoldGetContactPoints(ContactManifold *manifold)
{
	if (manifold == nullptr)
		return nullptr;
	// Gives one point of the manifold; its neighbours are reached with ContactPointGetPrevious and
	// ContactPointGetNext.
	return manifold->getContactPoints();
}

KESTRUNE_API ContactManifold *ContactManifoldGetPrevious(ContactManifold *manifold)
{
	if (manifold == nullptr)
		return nullptr;
	return manifold->getPrevious();
}

KESTRUNE_API ContactManifold *ContactManifoldGetNext(ContactManifold *manifold)
{
	if (manifold == nullptr)
		return nullptr;
	return manifold->getNext();
}

KESTRUNE_API ContactPoint *ContactPointGetPrevious(ContactPoint *point)
{
	if (point == nullptr)
		return nullptr;
	return point->getPrevious();
}

KESTRUNE_API ContactPoint *ContactPointGetNext(ContactPoint *point)
{
	if (point == nullptr)
		return nullptr;
	return point->getNext();
}

KESTRUNE_API Vector3 ContactPointGetNormal(ContactPoint *point)
{
	// Set before the test so that a null point yields (0, 0, 0), a vector with no direction and so
	// not usable as a normal.
	Vector3 normal(0.0f, 0.0f, 0.0f);
	if (point != nullptr)
		normal = point->getNormal();
	return normal;
}

KESTRUNE_API const Vector3 *ContactPointGetLocalPointOnShape1(ContactPoint *point)
{
	// The address of the engine's vector, not a copy: the caller must not free it, and the point
	// must not be null.
	return &point->getLocalPointOnShape1();
}

KESTRUNE_API const Vector3 *ContactPointGetLocalPointOnShape2(ContactPoint *point)
{
	return &point->getLocalPointOnShape2();
}

KESTRUNE_API float ContactPointGetPenetrationImpulse(ContactPoint *point)
{
	if (point == nullptr)
		return 0.0f;
	return point->getPenetrationImpulse();
}

KESTRUNE_API bool ContactPointGetIsRestingContact(ContactPoint *point)
{
	if (point == nullptr)
		return false;
	return point->getIsRestingContact();
}

KESTRUNE_API float ContactPointGetPenetrationDepth(ContactPoint *point)
{
	if (point == nullptr)
		return 0.0f;
	return point->getPenetrationDepth();
}
