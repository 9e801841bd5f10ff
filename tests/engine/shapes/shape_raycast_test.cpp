/*
 * Runs tables of rays and points against spheres, boxes and capsules in their own local space.
 * Each case holds a factory, so the test makes a fresh shape and calls it through the base class.
 * Ray results are flattened into fraction, point and unit normal and compared by their bits, and
 * an empty list stands for a miss. The record passed to the cast is filled beforehand, which shows
 * what a hit or a miss leaves untouched.
 */
#include "shape_factories.h"

#include "float_compare.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

using namespace kestrune;
using namespace shape_factories;
using float_compare::floatOf;

namespace {

Ray ray(const Vector3 &from, const Vector3 &to, float maxFraction = 1.0f)
{
	return Ray{from, to, maxFraction};
}

// What a hit reads once its normal has unit length, as a proxy shape hands it on: fraction, point, normal.
std::vector<float> hitOf(const RaycastInfo &hit)
{
	// Normalised here so that the table can list unit normals whatever length the shape reports.
	const Vector3 normal = hit.worldNormal.normalized();
	return {hit.hitFraction, hit.worldPoint.x, hit.worldPoint.y, hit.worldPoint.z, normal.x, normal.y, normal.z};
}

// Comparing bits tells -0.0 from 0.0, which a float comparison treats as equal; the box entered
// through +x expects two negative zeros.
std::vector<std::uint32_t> bitsOf(const std::vector<float> &floats)
{
	std::vector<std::uint32_t> bits;
	for (float value : floats)
		bits.push_back(float_compare::bitsOf(value));
	return bits;
}

struct RayCase
{
	const char *name;
	ShapeFactory make;
	Ray localRay;
	// Empty for a miss: fraction, point and unit normal otherwise, compared bit for bit.
	std::vector<float> expected;
};

// Must stay above the table: both are set up at run time, in the order they are defined. The ray
// from x = -5 to 5 meets the unit sphere at 0.4, so a limit of 0.4f misses and this next float
// hits.
const float cAboveFourTenths = float_compare::nextUp(0.4f);

const RayCase cRayCases[] = {
	{"sphere: through the centre", sphere(1.0f), ray({-5, 0, 0}, {5, 0, 0}), {floatOf(0x3ECCCCCD), -1, 0, 0, -1, 0, 0}},
	{"sphere: off the centre",
	 sphere(1.0f),
	 ray({-3, 0.5f, 0.2f}, {2, -0.1f, 0.4f}),
	 {floatOf(0x3ED4690B), floatOf(0xBF6CF964), floatOf(0x3E808DC6), floatOf(0x3E90E1CF), floatOf(0xBF6CF966),
	  floatOf(0x3E808DC7), floatOf(0x3E90E1D0)}},
	{"sphere: grazing", sphere(1.0f), ray({-5, 1, 0}, {5, 1, 0}), {0.5f, 0, 1, 0, 0, 1, 0}},
	{"sphere: too short to hit", sphere(1.0f), ray({-1.0001f, 0, 0}, {-0.9999f, 0, 0}), {}},
	{"sphere: starting inside", sphere(1.0f), ray({0, 0, 0}, {5, 0, 0}), {}},
	{"sphere: starting on the surface, going in", sphere(1.0f), ray({-1, 0, 0}, {1, 0, 0}), {0, -1, 0, 0, -1, 0, 0}},
	{"sphere: pointing away", sphere(1.0f), ray({-2, 0, 0}, {-5, 0, 0}), {}},
	{"sphere: ending exactly on the surface misses", sphere(1.0f), ray({-5, 0, 0}, {5, 0, 0}, 0.4f), {}},
	{"sphere: just beyond the surface hits",
	 sphere(1.0f),
	 ray({-5, 0, 0}, {5, 0, 0}, cAboveFourTenths),
	 {floatOf(0x3ECCCCCD), -1, 0, 0, -1, 0, 0}},

	{"box: entering through +x", box(1, 2, 3), ray({3, -4, 2}, {-1, 1, -2}), {0.5f, 1, -1.5f, 0, 1, -0.0f, -0.0f}},
	{"box: an edge reports the lower axis", box(1, 2, 3), ray({-3, -4, 0}, {1, 0, 0}), {0.5f, -1, -2, 0, -1, 0, 0}},
	{"box: parallel to and lying on a face", box(1, 2, 3), ray({-5, 2, 0}, {5, 2, 0}), {0.4f, -1, 2, 0, -1, 0, 0}},
	{"box: parallel, outside the slab", box(1, 2, 3), ray({-5, 2.5f, 0}, {5, 2.5f, 0}), {}},
	{"box: starting inside", box(1, 2, 3), ray({0, 0, 0}, {5, 0, 0}), {}},
	{"box: starting on a face, going in", box(1, 2, 3), ray({-1, 0, 0}, {5, 0, 0}), {0, -1, 0, 0, -1, 0, 0}},
	{"box: ending exactly on a face hits", box(1, 2, 3), ray({-5, 0, 0}, {-1, 0, 0}), {1, -1, 0, 0, -1, 0, 0}},
	{"box: ending before the face", box(1, 2, 3), ray({-5, 0, 0}, {5, 0, 0}, 0.39f), {}},

	{"capsule: the side", capsule(0.5f, 2), ray({-5, 0, 0}, {5, 0, 0}), {floatOf(0x3EE66666), -0.5f, 0, 0, -1, 0, 0}},
	{"capsule: a cap, sideways",
	 capsule(0.5f, 2),
	 ray({-5, 1.3f, 0}, {5, 1.3f, 0}),
	 {floatOf(0x3EEB851F), floatOf(0xBECCCCD0), floatOf(0x3FA66666), 0, floatOf(0xBF4CCCCE), floatOf(0x3F199997), 0}},
	{"capsule: along the axis", capsule(0.5f, 2), ray({0, 5, 0}, {0, -5, 0}), {floatOf(0x3EB33333), 0, 1.5f, 0, 0, 1, 0}},
	{"capsule: the bottom cap",
	 capsule(0.5f, 2),
	 ray({-2, -3, 0.1f}, {1, 0, 0.1f}),
	 {floatOf(0x3F0D1B3B), floatOf(0xBEB15CA0), floatOf(0xBFAC5728), floatOf(0x3DCCCCCD), floatOf(0xBF315CAC),
	  floatOf(0xBF315CAC), floatOf(0x3E4CCCDB)}},
	{"capsule: the side, slanted",
	 capsule(0.5f, 2),
	 ray({-3, 0.4f, 0.3f}, {2, -0.2f, -0.1f}),
	 {floatOf(0x3F00824B), floatOf(0xBEFAE910), floatOf(0x3DCA5B64), floatOf(0x3DCB2BDE), floatOf(0xBF7AE918),
	  floatOf(0x33800004), floatOf(0x3E4B2BE4)}},
	{"capsule: nearly along the axis",
	 capsule(0.5f, 2),
	 ray({0.1f, 5, 0}, {0.12f, -5, 0}),
	 {floatOf(0x3EB3CB13), floatOf(0x3DDB2EF7), floatOf(0x3FBE8450), 0, floatOf(0x3E5B2ED8), floatOf(0x3F7A111D), 0}},
	{"capsule: a short ray across the side counts as parallel", capsule(0.5f, 2), ray({-0.52f, 0, 0}, {-0.48f, 0, 0}),
	 {}},
	{"capsule: a near-axial ray across the side", capsule(0.5f, 2), ray({0.51f, 5, 0}, {0.49f, -5, 0}), {}},
	{"capsule: a longer ray across the side",
	 capsule(0.5f, 2),
	 ray({-0.52f, 0, 0}, {-0.45f, 0, 0}),
	 {floatOf(0x3E924949), floatOf(0xBEFFFFFD), 0, 0, -1, 0, 0}},
	{"capsule: starting inside", capsule(0.5f, 2), ray({0, 0, 0}, {5, 0, 0}), {}},
	{"capsule: beyond the caps", capsule(0.5f, 2), ray({-5, 3, 0}, {5, 3, 0}), {}},
};

} // namespace

TEST(CollisionShapeRaycast, MatchesTheExactCastOfEachShape)
{
	for (const RayCase &c : cRayCases)
	{
		SCOPED_TRACE(c.name);
		const std::unique_ptr<CollisionShape> shape = c.make();
		RaycastInfo hit{};
		// Any value a cast would be unlikely to write will do; a concave mesh or height field sets
		// these fields, a primitive must not.
		hit.meshSubpart = 7;
		hit.triangleIndex = 7;
		// Every byte, padding included, which a copy of the record would not carry.
		unsigned char before[sizeof hit];
		// Taken after the fields are set, so it holds exactly what the cast is given.
		std::memcpy(before, static_cast<const void *>(&hit), sizeof hit);
		const bool hitIt = shape->raycast(c.localRay, hit);
		// Stops the whole test on a mismatch, since the checks below would read a hit that is not
		// there or values that are not expected.
		ASSERT_EQ(hitIt, !c.expected.empty());
		if (!hitIt)
		{
			EXPECT_EQ(std::memcmp(&hit, before, sizeof hit), 0) << "a miss writes nothing";
			continue;
		}
		EXPECT_TRUE(float_compare::compareEach(hitOf(hit), bitsOf(c.expected), float_compare::sameBits));
		EXPECT_EQ(hit.meshSubpart, 7) << "a primitive shape leaves the triangle fields as they were";
		EXPECT_EQ(hit.triangleIndex, 7);
	}
}

TEST(CollisionShapeTestPointInside, IsStrictOnEveryShape)
{
	struct Case
	{
		const char *name;
		ShapeFactory make;
		Vector3 point;
		bool inside;
	};
	// A point on the surface counts as outside, while a convex mesh counts it as inside. Beside a
	// cap, (0.45, 1.3) is within the radius of the axis, but its distance from the cap centre is
	// the root of 0.2025 + 0.09, about 0.54 and more than 0.5. In the bottom cap, (0.1, -1.45) is
	// about 0.46 from the centre, so it is inside.
	const Case cases[] = {
		{"sphere: near the surface", sphere(1), {0.999f, 0, 0}, true},
		{"sphere: on the surface", sphere(1), {1, 0, 0}, false},
		{"box: near a corner", box(1, 2, 3), {-0.99f, 1.99f, -2.99f}, true},
		{"box: on a face", box(1, 2, 3), {0, 0, 3}, false},
		{"box: outside on one axis only", box(1, 2, 3), {0, -2.5f, 0}, false},
		{"capsule: on the side", capsule(0.5f, 2), {0.5f, 0, 0}, false},
		{"capsule: on the top", capsule(0.5f, 2), {0, 1.5f, 0}, false},
		{"capsule: a cap centre", capsule(0.5f, 2), {0, 1, 0}, true},
		{"capsule: inside the side", capsule(0.5f, 2), {0, -0.3f, 0.49f}, true},
		{"capsule: inside the bottom cap", capsule(0.5f, 2), {0.1f, -1.45f, 0}, true},
		{"capsule: beside a cap", capsule(0.5f, 2), {0.45f, 1.3f, 0}, false},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		EXPECT_EQ(c.make()->testPointInside(c.point), c.inside);
	}
}
