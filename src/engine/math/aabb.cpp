#include "engine/math/aabb.h"

#include <cmath>

namespace kestrune {

namespace {

// The slack of the segment's separating axes, so that a segment along a face or an edge is not lost to rounding.
constexpr float cRayEpsilon = 0.00001f;

} // namespace

AABB AABB::createAABBForTriangle(const Vector3 *trianglePoints)
{
	const Vector3 &p0 = trianglePoints[0];
	return AABB(p0.componentMin(trianglePoints[1]).componentMin(trianglePoints[2]),
	            p0.componentMax(trianglePoints[1]).componentMax(trianglePoints[2]));
}

bool AABB::contains(const AABB &other) const
{
	for (int axis = 0; axis < 3; ++axis)
	{
		if (!(minimum[axis] <= other.minimum[axis] && maximum[axis] >= other.maximum[axis]))
			return false;
	}
	return true;
}

bool AABB::contains(const Vector3 &point) const
{
	for (int axis = 0; axis < 3; ++axis)
	{
		const float lower = minimum[axis] - cMachineEpsilon;
		const float upper = maximum[axis] + cMachineEpsilon;
		if (!(point[axis] >= lower && point[axis] <= upper))
			return false;
	}
	return true;
}

bool AABB::testCollision(const AABB &other) const
{
	for (int axis = 0; axis < 3; ++axis)
	{
		if (maximum[axis] < other.minimum[axis] || other.maximum[axis] < minimum[axis])
			return false;
	}
	return true;
}

bool AABB::testCollisionTriangleAABB(const Vector3 *trianglePoints) const
{
	// Only the triangle's bounds are tested; its plane is not.
	return testCollision(createAABBForTriangle(trianglePoints));
}

bool AABB::testRayIntersect(const Vector3 &start, const Vector3 &end, float maxFraction) const
{
	// Twice the usual half extent, half segment and centre offset, so that no halving rounds.
	const Vector3 segmentEnd = start + (end - start) * maxFraction;
	const Vector3 extent = maximum - minimum;
	const Vector3 d = segmentEnd - start;
	const Vector3 m = ((start + segmentEnd) - minimum) - maximum;
	const Vector3 absD = d.getAbsoluteVector();

	// The box's own axes.
	for (int axis = 0; axis < 3; ++axis)
	{
		if (std::fabs(m[axis]) > extent[axis] + absD[axis])
			return false;
	}

	// The cross products of the segment with the box's axes.
	const Vector3 a = absD + Vector3(cRayEpsilon, cRayEpsilon, cRayEpsilon);
	if (std::fabs(m.y * d.z - m.z * d.y) > extent.y * a.z + extent.z * a.y)
		return false;
	if (std::fabs(m.z * d.x - m.x * d.z) > extent.x * a.z + extent.z * a.x)
		return false;
	return !(std::fabs(m.x * d.y - m.y * d.x) > extent.x * a.y + extent.y * a.x);
}

} // namespace kestrune
