/*
 * Pins down how boxes behave at their limits: touching faces, inverted boxes, NaN coordinates,
 * overflow and rounding. Many tests place a second box, a point or a segment against the unit box
 * and move it by one float step or a small offset across the boundary. NaN has opposite effects by
 * design of the comparisons: overlap and ray tests look for a separation and find none, while
 * containment needs its comparisons to hold and fails.
 */
#include "engine/math/aabb.h"

#include "float_compare.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kestrune;
using float_compare::bitsEqual;
using float_compare::floatOf;
using float_compare::floatsEqual;
using float_compare::nextUp;

namespace {

constexpr float cNaN = std::numeric_limits<float>::quiet_NaN();

AABB unitBox()
{
	return AABB(Vector3(0, 0, 0), Vector3(1, 1, 1));
}

} // namespace

TEST(AABBRay, SegmentsAgainstTheUnitBox)
{
	struct Case
	{
		const char *name;
		Vector3 start, end;
		float maxFraction;
		bool meets;
	};
	// The tested part runs from start to start + maxFraction × (end - start). With 0.5 the first
	// segment ends at x = 0, on the face, and with 0.4 at x = -1. The negative fraction turns 2 to
	// 5 into 2 to -1, which crosses the box. The NaN segment would stop at x = -4, but no
	// comparison with NaN can separate it. The diagonals follow x + y = 2, through the edge at (1,
	// 1), and x + y = 2.1, just past it.
	const Case cases[] = {
	    {"through", {-5, 0.5f, 0.5f}, {5, 0.5f, 0.5f}, 1.0f, true},
	    {"ends on the face", {-5, 0.5f, 0.5f}, {5, 0.5f, 0.5f}, 0.5f, true},
	    {"ends short", {-5, 0.5f, 0.5f}, {5, 0.5f, 0.5f}, 0.4f, false},
	    {"grazes the face y = 1", {-5, 1, 0.5f}, {5, 1, 0.5f}, 1.0f, true},
	    {"passes just above y = 1", {-5, nextUp(1.0f), 0.5f}, {5, nextUp(1.0f), 0.5f}, 1.0f, false},
	    {"point inside", {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, 1.0f, true},
	    {"point outside", {2, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, 1.0f, false},
	    {"point on a face", {1, 0.5f, 0.5f}, {1, 0.5f, 0.5f}, 1.0f, true},
	    {"NaN fraction never separates", {-5, 0.5f, 0.5f}, {-4, 0.5f, 0.5f}, cNaN, true},
	    {"negative fraction reverses the segment", {2, 0.5f, 0.5f}, {5, 0.5f, 0.5f}, -1.0f, true},
	    {"diagonal touching an edge", {-1, 3, 0.5f}, {3, -1, 0.5f}, 1.0f, true},
	    {"diagonal beside an edge", {-1, 3.1f, 0.5f}, {3, -0.9f, 0.5f}, 1.0f, false},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		EXPECT_EQ(unitBox().testRayIntersect(c.start, c.end, c.maxFraction), c.meets);
	}
}

TEST(AABBRay, SlackNearAnEdgeGrowsWithTheSegment)
{
	// The lines x + y = 2 + δ touch no point of the box for δ > 0, but the separating-axis slack lets a segment
	// of length about 5.7 pass within about 2e-6 of the edge.
	const auto meets = [](float delta) {
		return unitBox().testRayIntersect(Vector3(-1, 3 + delta, 0.5f), Vector3(3, -1 + delta, 0.5f), 1.0f);
	};
	// Floats near 3 are about 2.4e-7 apart, so 3 + 1.5e-6 stays distinct from 3: the segment is
	// met through the slack and not because the offset was rounded away.
	EXPECT_TRUE(meets(1.5e-6f));
	EXPECT_FALSE(meets(1e-5f));
}

TEST(AABBRay, InvertedBoxIsNeverMet)
{
	// The segment runs through the region between the swapped corners, yet the negative size must
	// count as empty.
	const AABB inverted(Vector3(1, 1, 1), Vector3(0, 0, 0));
	EXPECT_FALSE(inverted.testRayIntersect(Vector3(-5, 0.5f, 0.5f), Vector3(5, 0.5f, 0.5f), 1.0f));
}

TEST(AABBContainsPoint, WidensSmallBoundsByMachineEpsilon)
{
	struct Case
	{
		const char *name;
		AABB box;
		float x;
		bool inside;
	};
	const float epsilon = cMachineEpsilon;
	// The bounds are widened by one epsilon and are inclusive, which near 1 is a single float
	// step. Near 10 the steps are about 9.5e-7, so 10 - epsilon rounds back to 10 and the float
	// just below 10 is outside.
	const Case cases[] = {
	    {"half epsilon below 0", unitBox(), -epsilon / 2, true},
	    {"epsilon below 0", unitBox(), -epsilon, true},
	    {"two epsilon below 0", unitBox(), -2 * epsilon, false},
	    {"one step above 1", unitBox(), floatOf(0x3F800001), true},
	    {"two steps above 1", unitBox(), floatOf(0x3F800002), false},
	    {"just below 10: the bound rounds back to 10", AABB(Vector3(10, 10, 10), Vector3(20, 20, 20)), floatOf(0x411FFFFF),
	     false},
	    {"NaN", unitBox(), cNaN, false},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		// Both boxes have equal ranges in y and z, so this centre suits both axes and x alone
		// decides the result.
		const float inner = c.box.getCenter().y;
		EXPECT_EQ(c.box.contains(Vector3(c.x, inner, inner)), c.inside);
	}
}

TEST(AABBOverlap, TouchingBoxesOverlap)
{
	// The boxes share the face x = 1, which counts as overlap; one float step further they are
	// apart.
	EXPECT_TRUE(unitBox().testCollision(AABB(Vector3(1, 0, 0), Vector3(2, 1, 1))));
	EXPECT_FALSE(unitBox().testCollision(AABB(Vector3(nextUp(1.0f), 0, 0), Vector3(2, 1, 1))));
	// A NaN axis finds no separation, but another axis still may.
	EXPECT_TRUE(unitBox().testCollision(AABB(Vector3(cNaN, 0, 0), Vector3(cNaN, 1, 1))));
	EXPECT_FALSE(unitBox().testCollision(AABB(Vector3(cNaN, 5, 5), Vector3(cNaN, 6, 6))));
}

TEST(AABBContainsBox, InclusiveAndFalseWithNaN)
{
	EXPECT_TRUE(unitBox().contains(unitBox()));
	// Containing a box uses no epsilon: a bound one step above 1 is rejected here, although the
	// point test above accepts a point at that same distance.
	EXPECT_FALSE(unitBox().contains(AABB(Vector3(0, 0, 0), Vector3(1, nextUp(1.0f), 1))));
	EXPECT_FALSE(unitBox().contains(AABB(Vector3(0, cNaN, 0), Vector3(1, 1, 1))));
	EXPECT_FALSE(AABB(Vector3(0, 0, 0), Vector3(1, 1, cNaN)).contains(unitBox()));
}

TEST(AABBMerge, KeepsThisBoxOnTiesAndNaN)
{
	// The first argument of each min and max is this box's: a NaN or a -0 in the other box loses.
	const AABB odd(Vector3(-0.0f, cNaN, 2), Vector3(-0.0f, cNaN, 0.5f));
	AABB box = unitBox();
	// In z the other box offers a minimum of 2 and a maximum of 0.5, neither of which extends 0 to
	// 1.
	box.mergeWithAABB(odd);
	EXPECT_TRUE(floatsEqual(box, {0, 0, 0, 1, 1, 1}));
	AABB reversed = odd;
	reversed.mergeWithAABB(unitBox());
	// Compared by bits, as -0 equals 0 and NaN differs from itself. The -0 and the NaNs survive
	// where they were this box's own values; the x maximum and both z bounds come from the unit
	// box.
	EXPECT_TRUE(bitsEqual(reversed, {0x80000000, 0x7FC00000, 0, 0x3F800000, 0x7FC00000, 0x3F800000}));
}

TEST(AABBMerge, TwoBoxesMayIncludeThisOne)
{
	AABB box = unitBox();
	// The box written to is also an input, first as the left argument and then as the right, so a
	// coordinate must be read before it is overwritten.
	box.mergeTwoAABBs(box, AABB(Vector3(-1, 0.5f, 0.5f), Vector3(0.5f, 3, 0.5f)));
	EXPECT_TRUE(floatsEqual(box, {-1, 0, 0, 1, 3, 1}));
	box.mergeTwoAABBs(AABB(Vector3(5, 5, 5), Vector3(6, 6, 6)), box);
	EXPECT_TRUE(floatsEqual(box, {-1, 0, 0, 6, 6, 6}));
}

TEST(AABBTriangle, BoundsOfThreePoints)
{
	const Vector3 triangle[3] = {{0, 5, 1}, {2, -1, 1}, {1, 3, -4}};
	EXPECT_TRUE(floatsEqual(AABB::createAABBForTriangle(triangle), {0, -1, -4, 2, 5, 1}));

	// Only the bounds count: the box lies beside the triangle's hypotenuse.
	const Vector3 flat[3] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
	EXPECT_TRUE(AABB(Vector3(6, 6, -1), Vector3(7, 7, 1)).testCollisionTriangleAABB(flat));
	EXPECT_FALSE(AABB(Vector3(11, 0, 0), Vector3(12, 1, 1)).testCollisionTriangleAABB(flat));
	// The box shares just the corner (10, 10, 0) with the triangle's bounds, and touching still
	// counts.
	EXPECT_TRUE(AABB(Vector3(10, 10, 0), Vector3(11, 11, 1)).testCollisionTriangleAABB(flat));
}

TEST(AABBMeasures, CentreExtentVolumeAndInflation)
{
	const AABB box(Vector3(0.1f, 0.2f, 0.3f), Vector3(0.7f, 1.9f, 3.3f));
	EXPECT_TRUE(bitsEqual(box.getCenter(), {0x3ECCCCCD, 0x3F866666, 0x3FE66666}));
	EXPECT_TRUE(bitsEqual(box.getVolume(), {0x4043D708}));
	// The volume is a plain product of the side lengths, -1 × 2 × 3, so a box inverted on one axis
	// gives a negative value.
	EXPECT_TRUE(floatsEqual(AABB(Vector3(0, 0, 0), Vector3(-1, 2, 3)).getVolume(), {-6}));
	// The extent is the full side length, not half of it.
	EXPECT_TRUE(floatsEqual(AABB(Vector3(-1, -1, -1), Vector3(3, 3, 3)).getExtent(), {4, 4, 4}));
	// The corners are added before halving, so 3e38 + 3e38 passes the largest float, about 3.4e38,
	// and gives infinity.
	EXPECT_TRUE(
	    floatsEqual(AABB(Vector3(3e38f, 0, 0), Vector3(3e38f, 0, 0)).getCenter().x, {std::numeric_limits<float>::infinity()}));

	AABB grown = unitBox();
	// Each amount is applied on both sides, so a side grows by twice the value: x goes from 0..1
	// to -1..2.
	grown.inflate(1, 2, 3);
	EXPECT_TRUE(floatsEqual(grown, {-1, -2, -3, 2, 3, 4}));
}
