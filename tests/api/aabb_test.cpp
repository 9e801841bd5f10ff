/*
 * Checks the library's axis-aligned box functions on small boxes whose results can be worked out
 * by hand. Boxes come from one helper that goes through the library's own creation call, so a
 * fault there would show up in the other tests too. Predicates are checked on both sides of their
 * limits, and computed boxes against exact values or bit patterns, with no margin for rounding.
 * The tests share only constants, so they can run in any order.
 */
#include <kestrune.h>

#include "float_compare.h"

#include <gtest/gtest.h>

#include <limits>

using float_compare::bitsEqual;
using float_compare::floatOf;
using float_compare::floatsEqual;
using float_compare::identicalBits;
using float_compare::nextUp;

namespace {

constexpr float cNaN = std::numeric_limits<float>::quiet_NaN();
// The point test's tolerance: 2^-23.
constexpr float cEpsilon = 1.1920929e-07f;

// Takes the corners in any order, so tests can build inverted boxes and boxes holding NaN.
AABB makeBox(float minX, float minY, float minZ, float maxX, float maxY, float maxZ)
{
	const Vector3 minimum(minX, minY, minZ), maximum(maxX, maxY, maxZ);
	return CreateAABB(&minimum, &maximum);
}

AABB unitBox()
{
	return makeBox(0, 0, 0, 1, 1, 1);
}

} // namespace

TEST(AABBCreate, CornersCopiedUnchanged)
{
	// Bits are compared because NaN equals nothing, itself included, and -0 equals 0. The minimum
	// x of 3 above the maximum x of 1 must survive unsorted.
	EXPECT_TRUE(
	    bitsEqual(makeBox(3, -0.0f, 2, 1, 5, cNaN), {0x40400000, 0x80000000, 0x40000000, 0x3F800000, 0x40A00000, 0x7FC00000}));
	const Vector3 triangle[3] = {{0, 5, 1}, {2, -1, 1}, {1, 3, -4}};
	EXPECT_TRUE(floatsEqual(CreateAABBForTriangle(triangle), {0, -1, -4, 2, 5, 1}));
}

TEST(AABBOverlap, TouchingFacesOverlap)
{
	const AABB a = unitBox();
	const AABB touching = makeBox(1, 0, 0, 2, 1, 1);
	// The smallest float above 1, so even the narrowest possible gap must separate the boxes.
	const AABB apart = makeBox(nextUp(1.0f), 0, 0, 2, 1, 1);
	EXPECT_TRUE(AABBTestCollision(&a, &touching));
	EXPECT_TRUE(AABBTestCollision(&touching, &a));
	EXPECT_FALSE(AABBTestCollision(&a, &apart));
	EXPECT_FALSE(AABBTestCollision(&apart, &a));
}

// The tolerance is absolute, so it matters only where floats lie closer together than 2^-23. Just
// below 10 they are 2^-20 apart, so the next float down from 10 is already outside.
TEST(AABBContainsVector, ToleranceOnlyNearZero)
{
	const AABB unit = unitBox();
	const AABB far = makeBox(10, 10, 10, 20, 20, 20);
	struct Case
	{
		const char *name;
		const AABB *box;
		Vector3 point;
		bool inside;
	};
	const Case cases[] = {
	    {"half epsilon below", &unit, {-cEpsilon / 2, 0.5f, 0.5f}, true},
	    {"two epsilon below", &unit, {-2 * cEpsilon, 0.5f, 0.5f}, false},
	    {"inside", &unit, {0.25f, 0.5f, 1}, true},
	    {"just below 10", &far, {floatOf(0x411FFFFF), 15, 15}, false},
	    {"on the corner at 10", &far, {10, 10, 20}, true},
	    {"NaN in the point", &unit, {0.5f, cNaN, 0.5f}, false},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		EXPECT_EQ(AABBContainsVector(c.box, &c.point), c.inside);
	}
	const AABB withNaN = makeBox(0, 0, cNaN, 1, 1, 1);
	const Vector3 centre(0.5f, 0.5f, 0.5f);
	EXPECT_FALSE(AABBContainsVector(&withNaN, &centre));
}

TEST(AABBContains, InclusiveAndFalseWithNaN)
{
	const AABB box = unitBox();
	const AABB inner = makeBox(0.25f, 0, 0.5f, 1, 0.75f, 1);
	const AABB withNaN = makeBox(0, cNaN, 0, 1, 1, 1);
	EXPECT_TRUE(AABBContains(&box, &box));
	EXPECT_TRUE(AABBContains(&box, &inner));
	EXPECT_FALSE(AABBContains(&inner, &box));
	EXPECT_FALSE(AABBContains(&box, &withNaN));
	EXPECT_FALSE(AABBContains(&withNaN, &box));
}

TEST(AABBCorners, PointersIntoTheCallersRecord)
{
	AABB box = makeBox(0, 1, 2, 3, 4, 5);
	Vector3 *minimum = AABBGetMin(&box);
	Vector3 *maximum = AABBGetMax(&box);
	EXPECT_EQ(static_cast<void *>(minimum), static_cast<void *>(&box));
	// The maximum follows three 4-byte floats, hence offset 12.
	EXPECT_EQ(reinterpret_cast<char *>(maximum), reinterpret_cast<char *>(&box) + 12);

	AABBSetMin(&box, AABBGetMin(&box));
	EXPECT_TRUE(floatsEqual(box, {0, 1, 2, 3, 4, 5}));
	// The source lies inside the box being written.
	AABBSetMin(&box, AABBGetMax(&box));
	EXPECT_TRUE(floatsEqual(box, {3, 4, 5, 3, 4, 5}));

	const Vector3 corner(-1, -0.0f, 9);
	AABBSetMax(&box, &corner);
	EXPECT_TRUE(floatsEqual(box, {3, 4, 5, -1, -0.0f, 9}));
	maximum->x = 7;
	EXPECT_EQ(box.maximum.x, 7.0f);
}

TEST(AABBMeasures, CentreExtentVolume)
{
	const AABB box = makeBox(-1, -1, -1, 3, 3, 3);
	EXPECT_TRUE(floatsEqual(AABBGetCenter(&box), {1, 1, 1}));
	EXPECT_TRUE(floatsEqual(AABBGetExtent(&box), {4, 4, 4}));
	EXPECT_EQ(AABBGetVolume(&box), 64.0f);
	const AABB inverted = makeBox(0, 0, 0, -1, 2, 3);
	// The sides are -1, 2 and 3: an inverted box keeps its sign, giving -6.
	EXPECT_EQ(AABBGetVolume(&inverted), -6.0f);
	const AABB general = makeBox(0.1f, 0.2f, 0.3f, 0.7f, 1.9f, 3.3f);
	EXPECT_TRUE(bitsEqual(AABBGetCenter(&general), {0x3ECCCCCD, 0x3F866666, 0x3FE66666}));
	EXPECT_TRUE(bitsEqual(AABBGetVolume(&general), {0x4043D708}));
}

TEST(AABBInflate, MaximumUpMinimumDown)
{
	AABB box = unitBox();
	AABBInflate(&box, 1, 2, 3);
	EXPECT_TRUE(floatsEqual(box, {-1, -2, -3, 2, 3, 4}));
	// A negative amount shrinks: x goes from -1..2 to 1..0, and the crossed corners are left as
	// they are.
	AABBInflate(&box, -2, 0, 0);
	EXPECT_TRUE(floatsEqual(box, {1, -2, -3, 0, 3, 4}));
}

TEST(AABBMerge, UnionInPlace)
{
	AABB box = unitBox();
	const AABB other = makeBox(-1, 0.5f, 0.5f, 0.5f, 3, 0.5f);
	AABBMergeWithAABB(&box, &other);
	EXPECT_TRUE(floatsEqual(box, {-1, 0, 0, 1, 3, 1}));
	EXPECT_TRUE(floatsEqual(other, {-1, 0.5f, 0.5f, 0.5f, 3, 0.5f}));

	AABB self = unitBox();
	const AABB second = makeBox(2, -2, 0.5f, 4, 0, 0.5f);
	// The output is also the first input, so reading and writing the same box must still give the
	// union.
	AABBMergeTwoAABBs(&self, &self, &second);
	EXPECT_TRUE(floatsEqual(self, {0, -2, 0, 4, 1, 1}));

	// Larger than both inputs, so any old contents leaking into the union would show.
	AABB replaced = makeBox(-100, -100, -100, 100, 100, 100);
	const AABB first = unitBox();
	AABBMergeTwoAABBs(&replaced, &first, &second);
	EXPECT_TRUE(identicalBits(replaced, self));
}

TEST(AABBTriangle, OnlyTheTrianglesBoundsCount)
{
	const Vector3 triangle[3] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
	// Clear of the triangle itself, whose long edge is x + y = 10 while the box's nearest corner
	// sums to 12, yet within its bounds of 0..10.
	const AABB beside = makeBox(6, 6, -1, 7, 7, 1);
	const AABB outside = makeBox(11, 0, 0, 12, 1, 1);
	EXPECT_TRUE(AABBTestCollisionTriangleAABB(&beside, triangle));
	EXPECT_FALSE(AABBTestCollisionTriangleAABB(&outside, triangle));
}

TEST(AABBRay, SegmentEndsAtTheMaximumFraction)
{
	const AABB box = unitBox();
	struct Case
	{
		float maxFraction;
		bool meets;
	};
	// The ray runs from x = -5 to 5 and enters the box at x = 0, fraction 0.5. Ending exactly
	// there still counts; 0.4 stops at x = -1.
	const Case cases[] = {{1.0f, true}, {0.5f, true}, {0.4f, false}};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "maximum fraction " << c.maxFraction);
		Ray ray;
		ray.point1 = Vector3(-5, 0.5f, 0.5f);
		ray.point2 = Vector3(5, 0.5f, 0.5f);
		ray.maxFraction = c.maxFraction;
		EXPECT_EQ(AABBTestRayIntersect(&box, &ray), c.meets);
	}
}
