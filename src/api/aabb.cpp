/*
 * Gives C-style access to the engine's AABB: each function takes pointers, turns them into the
 * references or values the class expects, and forwards one call. The pointers are dereferenced
 * untested, so they must be valid.
 */
#include "engine/math/aabb.h"
#include "engine/interface_types.h"

AABB CreateAABB(const Vector3 *minimum, const Vector3 *maximum)
{
	return AABB(*minimum, *maximum);
}

AABB CreateAABBForTriangle(const Vector3 *trianglePoints)
{
	return AABB::createAABBForTriangle(trianglePoints);
}

Vector3 AABBGetCenter(const AABB *box)
{
	return box->getCenter();
}

// Points into the box itself, so a write through it moves the corner, and it must not outlive the
// box.
Vector3 *AABBGetMin(AABB *box)
{
	return &box->minimum;
}

// Changes one corner alone. Moving a box from 0..1 to 5..6 leaves minimum 5 above maximum 1 until
// AABBSetMax runs.
void AABBSetMin(AABB *box, const Vector3 *minimum)
{
	box->minimum = *minimum;
}

Vector3 *AABBGetMax(AABB *box)
{
	return &box->maximum;
}

void AABBSetMax(AABB *box, const Vector3 *maximum)
{
	box->maximum = *maximum;
}

Vector3 AABBGetExtent(const AABB *box)
{
	return box->getExtent();
}

void AABBInflate(AABB *box, float dx, float dy, float dz)
{
	box->inflate(dx, dy, dz);
}

bool AABBTestCollision(const AABB *a, const AABB *b)
{
	return a->testCollision(*b);
}

float AABBGetVolume(const AABB *box)
{
	return box->getVolume();
}

void AABBMergeWithAABB(AABB *box, const AABB *other)
{
	box->mergeWithAABB(*other);
}

void AABBMergeTwoAABBs(AABB *box, const AABB *first, const AABB *second)
{
	box->mergeTwoAABBs(*first, *second);
}

bool AABBContains(const AABB *box, const AABB *other)
{
	return box->contains(*other);
}

// The Vector3 argument selects the point overload of contains, not the box one.
bool AABBContainsVector(const AABB *box, const Vector3 *point)
{
	return box->contains(*point);
}

bool AABBTestCollisionTriangleAABB(const AABB *box, const Vector3 *trianglePoints)
{
	return box->testCollisionTriangleAABB(trianglePoints);
}

bool AABBTestRayIntersect(const AABB *box, const Ray *ray)
{
	return box->testRayIntersect(ray->point1, ray->point2, ray->maxFraction);
}
