#pragma once

#include "engine/math/vector3.h"

#include <type_traits>

namespace kestrune {

// An axis-aligned box: the minimum corner, then the maximum corner, laid out as the public header's AABB. Nothing
// keeps minimum <= maximum; every operation works on the corners as stored. Not trivially copyable, so results
// travel in caller memory.
struct AABB
{
	Vector3 minimum;
	Vector3 maximum;

	// The all-zero box.
	AABB()
	{
	}
	// Both corners copied, neither tested nor reordered.
	AABB(const Vector3 &inMinimum, const Vector3 &inMaximum) : minimum(inMinimum), maximum(inMaximum)
	{
	}
	AABB(const AABB &other) : minimum(other.minimum), maximum(other.maximum)
	{
	}
	AABB &operator=(const AABB &other)
	{
		minimum = other.minimum;
		maximum = other.maximum;
		return *this;
	}

	// Per axis the least and the greatest of three points given one after another.
	static AABB createAABBForTriangle(const Vector3 *trianglePoints);

	// (minimum + maximum)·0.5, the sum rounded first.
	Vector3 getCenter() const
	{
		return (minimum + maximum) * 0.5f;
	}
	// The full size, maximum - minimum.
	Vector3 getExtent() const
	{
		return maximum - minimum;
	}
	// (ex·ey)·ez, signed.
	float getVolume() const
	{
		const Vector3 extent = getExtent();
		return (extent.x * extent.y) * extent.z;
	}
	// Maximum raised first, then minimum lowered.
	void inflate(float dx, float dy, float dz)
	{
		maximum += Vector3(dx, dy, dz);
		minimum -= Vector3(dx, dy, dz);
	}

	// Union with other; a NaN already in this box stays, one in other is ignored.
	void mergeWithAABB(const AABB &other)
	{
		mergeTwoAABBs(*this, other);
	}
	// This box becomes the union of a and b; either may be this box.
	void mergeTwoAABBs(const AABB &a, const AABB &b)
	{
		minimum = a.minimum.componentMin(b.minimum);
		maximum = a.maximum.componentMax(b.maximum);
	}

	// Whether other lies inside, bounds inclusive, no tolerance; a NaN gives false.
	bool contains(const AABB &other) const;
	// Whether the point lies inside this box widened by cMachineEpsilon (each bound rounded to a float first).
	bool contains(const Vector3 &point) const;
	// Whether the boxes overlap; touching counts, and a NaN never separates.
	bool testCollision(const AABB &other) const;
	// Whether the bounds of three points given one after another overlap this box (the triangle's plane is ignored).
	bool testCollisionTriangleAABB(const Vector3 *trianglePoints) const;
	// Whether the segment from start to start + maxFraction·(end - start) meets the box (separating axes, touching
	// counts).
	bool testRayIntersect(const Vector3 &start, const Vector3 &end, float maxFraction) const;
};

static_assert(!std::is_trivially_copyable_v<AABB>, "an AABB result must travel in caller memory");
static_assert(std::is_standard_layout_v<AABB> && sizeof(AABB) == 24, "AABB is two corners");

} // namespace kestrune
