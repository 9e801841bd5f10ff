/*
 * Pins down the geometry of the sphere, capsule and box: local bounds, world bounds under a
 * transform, and the inertia tensor. Cases build their shape through a factory and compare the
 * result with expected values, many of them given as float bit patterns, so even a change in
 * rounding makes those tests fail. A reordered sum in the shape code can therefore break them
 * although the mathematics is the same.
 */
#include "shape_factories.h"

#include "float_compare.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

using namespace kestrune;
using namespace shape_factories;
using float_compare::bitsEqual;
using float_compare::floatOf;
using float_compare::floatsEqual;

namespace {

// fromEulerAngles(0.3, -1.2, 2.5), given as bits so that the bounds below depend on no trigonometric function.
Quaternion turned()
{
	return Quaternion(floatOf(0x3F11970B), floatOf(0xBD71AA9E), floatOf(0x3F4D1121), floatOf(0x3E358106));
}

} // namespace

TEST(CollisionShapeLocalBounds, AreTheShapesOwnBoxWithNoMargin)
{
	struct Case
	{
		const char *name;
		ShapeFactory make;
		Vector3 expectedMin, expectedMax;
	};
	// The minimum is the negated size and the maximum the size itself, with no sorting. Negative
	// sizes thus give a box whose minimum exceeds its maximum: -1 yields 1 and -1 on x.
	const Case cases[] = {
		{"sphere 1.5", sphere(1.5f), {-1.5f, -1.5f, -1.5f}, {1.5f, 1.5f, 1.5f}},
		{"capsule 0.5 x 2: the height runs between the cap centres", capsule(0.5f, 2.0f), {-0.5f, -1.5f, -0.5f},
		 {0.5f, 1.5f, 0.5f}},
		{"box (1, 2, 3)", box(1.0f, 2.0f, 3.0f), {-1.0f, -2.0f, -3.0f}, {1.0f, 2.0f, 3.0f}},
		{"negative and zero sizes are kept as given", box(-1.0f, 0.0f, 2.0f), {1.0f, -0.0f, -2.0f}, {-1.0f, 0.0f, 2.0f}},
		{"negative radius", sphere(-2.0f), {2.0f, 2.0f, 2.0f}, {-2.0f, -2.0f, -2.0f}},
		{"zero-height capsule is a sphere", capsule(0.25f, 0.0f), {-0.25f, -0.25f, -0.25f}, {0.25f, 0.25f, 0.25f}},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		const std::unique_ptr<CollisionShape> shape = c.make();
		Vector3 min, max;
		shape->getLocalBounds(min, max);
		EXPECT_TRUE(floatsEqual(min, {c.expectedMin.x, c.expectedMin.y, c.expectedMin.z}));
		EXPECT_TRUE(floatsEqual(max, {c.expectedMax.x, c.expectedMax.y, c.expectedMax.z}));
	}
}

TEST(CollisionShapeLocalBounds, CapsuleKeepsHalfItsHeight)
{
	const CapsuleShape shape(0.3f, 0.7f);
	Vector3 min, max;
	shape.getLocalBounds(min, max);
	// y is half the height plus the radius, 0.35 + 0.3 = 0.65. The minimum has the same bits apart
	// from the sign.
	EXPECT_TRUE(bitsEqual(max, {0x3E99999A, 0x3F266666, 0x3E99999A}));
	EXPECT_TRUE(bitsEqual(min, {0xBE99999A, 0xBF266666, 0xBE99999A}));
	// The full height of 0.7 must come back exactly, although the bounds use half of it.
	EXPECT_EQ(float_compare::bitsOf(shape.getHeight()), 0x3F333333u);
	EXPECT_EQ(shape.getRadius(), 0.3f);
}

TEST(CollisionShapeLocalBounds, BoxAndSphereReturnTheirSizes)
{
	EXPECT_TRUE(floatsEqual(BoxShape(Vector3(1.0f, -2.0f, 0.0f)).getExtent(), {1.0f, -2.0f, 0.0f}));
	EXPECT_EQ(SphereShape(-0.5f).getRadius(), -0.5f);
}

TEST(CollisionShapeWorldBounds, MatchReferenceValuesBitForBit)
{
	struct Case
	{
		const char *name;
		ShapeFactory make;
		Transform transform;
		// Minimum x, y, z, then maximum x, y, z. The list only refers to its values, which live as
		// long as the cases array it is initialised in; a copied Case would not keep them alive.
		std::initializer_list<std::uint32_t> expected;
	};
	// Shared by the three rotated cases. The sphere's values are easy to check by hand: (1, 2, 3)
	// ± 1.5 gives -0.5, 0.5, 1.5 and 2.5, 3.5, 4.5.
	const Transform rotatedAt123(Vector3(1.0f, 2.0f, 3.0f), turned());
	const Case cases[] = {
		// Accumulated axis by axis from the position: the centred |R|·e method would give 0x3F50B5B0 for min z.
		{"rotated box", box(1.0f, 2.0f, 3.0f), rotatedAt123,
		 {0xC02A6FE5, 0xBF7735A4, 0x3F50B5AE, 0x409537F2, 0x409EE6B4, 0x40A5E94A}},
		{"rotated capsule", capsule(0.5f, 2.0f), rotatedAt123,
		 {0xBDEF5A28, 0x3EB24736, 0x400CD12F, 0x40077AD1, 0x4069B719, 0x40732ED1}},
		// The sphere ignores the orientation: its box is the position widened by the radius.
		{"rotated sphere", sphere(1.5f), rotatedAt123,
		 {0xBF000000, 0x3F000000, 0x3FC00000, 0x40200000, 0x40600000, 0x40900000}},
		// An orientation that is not unit still rotates (here by nothing) rather than scaling the box.
		{"box, quaternion of length 2", box(1.0f, 2.0f, 3.0f),
		 Transform(Vector3(0.1f, -0.2f, 0.3f), Quaternion(0.0f, 0.0f, 0.0f, 2.0f)),
		 {0xBF666666, 0xC00CCCCD, 0xC02CCCCD, 0x3F8CCCCD, 0x3FE66666, 0x40533333}},
		{"box at identity", box(1.0f, 2.0f, 3.0f), Transform::identity(),
		 {0xBF800000, 0xC0000000, 0xC0400000, 0x3F800000, 0x40000000, 0x40400000}},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		const std::unique_ptr<CollisionShape> shape = c.make();
		AABB aabb;
		shape->computeAABB(aabb, c.transform);
		EXPECT_TRUE(bitsEqual(aabb, c.expected));
	}
}

TEST(CollisionShapeWorldBounds, QuarterTurnSwapsTheBoxAxes)
{
	// 90 degrees about z: local x becomes world y. The rounding of the turn may leave a few ulps on the other axis.
	constexpr float cTolerance = 1e-6f;
	// The square root of one half, which is both the sine and the cosine of half the 90 degree
	// turn.
	const float s = floatOf(0x3F3504F3);
	const BoxShape shape(Vector3(1.0f, 2.0f, 3.0f));
	AABB aabb;
	shape.computeAABB(aabb, Transform(Vector3(10.0f, 0.0f, 0.0f), Quaternion(0.0f, 0.0f, s, s)));
	// The half size 2 of local y now lies along x, so x spans 10 ± 2, y takes the 1 of local x,
	// and z keeps its 3.
	EXPECT_NEAR(aabb.minimum.x, 8.0f, cTolerance);
	EXPECT_NEAR(aabb.maximum.x, 12.0f, cTolerance);
	EXPECT_NEAR(aabb.minimum.y, -1.0f, cTolerance);
	EXPECT_NEAR(aabb.maximum.y, 1.0f, cTolerance);
	EXPECT_NEAR(aabb.minimum.z, -3.0f, cTolerance);
	EXPECT_NEAR(aabb.maximum.z, 3.0f, cTolerance);
}

TEST(CollisionShapeInertia, MatchesReferenceValuesBitForBit)
{
	struct Case
	{
		const char *name;
		ShapeFactory make;
		float mass;
		std::uint32_t xx, yy, zz;
	};
	// The sphere is 0.4 × 3 × 1.5² = 2.7. Box sizes are half extents, so xx is 3 / 3 × (2² + 3²) =
	// 13. The capsule splits its mass by volume: for 0.5 x 2 the cylinder gets 2.25 and the caps
	// 0.75, so yy, about its long axis, is 0.28125 + 0.075 = 0.35625.
	const Case cases[] = {
		{"sphere 1.5", sphere(1.5f), 3.0f, 0x402CCCCD, 0x402CCCCD, 0x402CCCCD},
		{"box (1, 2, 3)", box(1.0f, 2.0f, 3.0f), 3.0f, 0x41500000, 0x41200000, 0x40A00000},
		{"box (0.3, 0.7, 1.1)", box(0.3f, 0.7f, 1.1f), 2.5f, 0x3FB55556, 0x3F8AAAAC, 0x3EF77778},
		{"capsule 0.5 x 2", capsule(0.5f, 2.0f), 3.0f, 0x3FFF999A, 0x3EB66666, 0x3FFF999A},
		{"capsule 0.3 x 0.7", capsule(0.3f, 0.7f), 1.7f, 0x3E5C57D4, 0x3D914716, 0x3E5C57D4},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		const std::unique_ptr<CollisionShape> shape = c.make();
		// The ones on the diagonal match no expected value, so a diagonal entry that the call left
		// unwritten would show up.
		Matrix3x3 tensor = Matrix3x3::identity();
		shape->computeLocalInertiaTensor(tensor, c.mass);
		// The off-diagonal entries are +0, so a later rotation of the tensor starts from a clean diagonal.
		EXPECT_TRUE(bitsEqual(tensor, {c.xx, 0, 0, 0, c.yy, 0, 0, 0, c.zz}));
	}
}

TEST(CollisionShapeInertia, ScalesWithTheMass)
{
	const SphereShape shape(1.0f);
	Matrix3x3 tensor;
	// Zero mass must give a zero tensor.
	shape.computeLocalInertiaTensor(tensor, 0.0f);
	EXPECT_TRUE(floatsEqual(tensor, {0, 0, 0, 0, 0, 0, 0, 0, 0}));
	shape.computeLocalInertiaTensor(tensor, 5.0f);
	// 0.4 × 5 × 1² = 2.
	EXPECT_FLOAT_EQ(tensor.rows[1][1], 2.0f);
}
