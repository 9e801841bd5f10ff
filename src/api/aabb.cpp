/*
 * Exposes the engine's box operations as plain exported functions, each handing its arguments to
 * the engine type or to a corner field. Boxes are created and returned by value, so the caller has
 * no handle to release. Every box, corner and ray pointer is dereferenced without a check and must
 * therefore be non-null.
 */
#include "engine/math/aabb.h"
#include "engine/interface_types.h"

KESTRUNE_API AABB CreateAABB(const Vector3 *minimum, const Vector3 *maximum)
{
	return AABB(*minimum, *maximum);
}

KESTRUNE_API AABB CreateAABBForTriangle(const Vector3 *trianglePoints)
{
	return AABB::createAABBForTriangle(trianglePoints);
}

KESTRUNE_API Vector3 AABBGetCenter(const AABB *box)
{
	return box->getCenter();
}

// Returns the address of the box's own corner, not a copy: writing through it changes the box, and
// it dangles once the box is gone.
KESTRUNE_API Vector3 *AABBGetMin(AABB *box)
{
	return &box->minimum;
}

// Stores the corner as given, without comparing it to the maximum; keeping the two ordered is up
// to the caller.
KESTRUNE_API void AABBSetMin(AABB *box, const Vector3 *minimum)
{
	box->minimum = *minimum;
}

KESTRUNE_API Vector3 *AABBGetMax(AABB *box)
{
	return &box->maximum;
}

KESTRUNE_API void AABBSetMax(AABB *box, const Vector3 *maximum)
{
	box->maximum = *maximum;
}

KESTRUNE_API Vector3 AABBGetExtent(const AABB *box)
{
	return box->getExtent();
}

KESTRUNE_API void AABBInflate(AABB *box, float dx, float dy, float dz)
{
	box->inflate(dx, dy, dz);
}

KESTRUNE_API bool AABBTestCollision(const AABB *a, const AABB *b)
{
	return a->testCollision(*b);
}

KESTRUNE_API float AABBGetVolume(const AABB *box)
{
	return box->getVolume();
}

KESTRUNE_API void AABBMergeWithAABB(AABB *box, const AABB *other)
{
	box->mergeWithAABB(*other);
}

KESTRUNE_API void AABBMergeTwoAABBs(AABB *box, const AABB *first, const AABB *second)
{
	box->mergeTwoAABBs(*first, *second);
}

KESTRUNE_API bool AABBContains(const AABB *box, const AABB *other)
{
	return box->contains(*other);
}

KESTRUNE_API bool AABBContainsVector(const AABB *box, const Vector3 *point)
{
	return box->contains(*point);
}

KESTRUNE_API bool AABBTestCollisionTriangleAABB(const AABB *box, const Vector3 *trianglePoints)
{
	return box->testCollisionTriangleAABB(trianglePoints);
}

KESTRUNE_API bool AABBTestRayIntersect(const AABB *box, const Ray *ray)
{
	return box->testRayIntersect(ray->point1, ray->point2, ray->maxFraction);
}
