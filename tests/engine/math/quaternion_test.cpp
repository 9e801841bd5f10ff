/*
 * Tests quaternions stored as x, y, z, w with the real part last, through their three conversions
 * (Euler angles, matrices, angle and axis) and through products, rotation and slerp. Results that
 * depend on sine, cosine or arc cosine are allowed one float step of difference, while many others
 * are compared bit by bit. Several cases use quaternions that are not unit, because the methods
 * treat length differently: rotating a vector scales it, while building a matrix divides the
 * length out.
 */
#include "engine/math/quaternion.h"

#include "float_compare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using namespace kestrune;
using float_compare::bitsEqual;
using float_compare::floatOf;
using float_compare::floatsEqual;
using float_compare::identicalBits;
using float_compare::withinOneUlp;

namespace {

constexpr float cNaN = std::numeric_limits<float>::quiet_NaN();
// As a float this lies slightly above π, so the cosine of half of it is a tiny negative number.
// That is why the half turn about x below expects a small negative w and not zero.
constexpr float cPi = 3.14159265f;

Quaternion quaternionOfBits(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint32_t w)
{
	return Quaternion(floatOf(x), floatOf(y), floatOf(z), floatOf(w));
}

// fromEulerAngles(0.3, -1.2, 2.5) and fromEulerAngles(1, 2, 3), as bits, so that what follows is exact.
Quaternion eulerA()
{
	return quaternionOfBits(0x3F11970B, 0xBD71AA9E, 0x3F4D1121, 0x3E358106);
}
Quaternion eulerB()
{
	return quaternionOfBits(0xBF37E1A9, 0x3E9F09E8, 0x3EE38D00, 0x3EDF3536);
}
// A quarter turn about z holds the sine and cosine of the half angle, 45°, both about 0.7071.
Quaternion z90()
{
	return quaternionOfBits(0, 0, 0x3F3504F4, 0x3F3504F4);
}

} // namespace

TEST(QuaternionEulerAngles, MatchesReferenceValues)
{
	struct Case
	{
		Vector3 angles;
		std::uint32_t x, y, z, w;
	};
	const Case cases[] = {
	    {{0.3f, -1.2f, 2.5f}, 0x3F11970B, 0xBD71AA9E, 0x3F4D1121, 0x3E358106},
	    {{1.0f, 2.0f, 3.0f}, 0xBF37E1A9, 0x3E9F09E8, 0x3EE38D00, 0x3EDF3536},
	    {{cPi, 0.0f, 0.0f}, 0x3F800000, 0x00000000, 0x80000000, 0xB33BBD2E},
	    {{cPi / 2.0f, 0.0f, 0.0f}, 0x3F3504F4, 0, 0, 0x3F3504F4},
	    {{0.5f, 0.5f, 0.0f}, 0x3E757744, 0x3E757744, 0xBD7AB5FF, 0x3F7054A0},
	    {{0.0f, 0.0f, 0.0f}, 0, 0, 0, 0x3F800000},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "angles " << c.angles.x << ", " << c.angles.y << ", " << c.angles.z);
		const Quaternion q = Quaternion::fromEulerAngles(c.angles);
		// The sines and cosines come from the maths library, whose last bit can vary between
		// platforms.
		EXPECT_TRUE(withinOneUlp(q, {c.x, c.y, c.z, c.w}));
		// Starting from NaN exposes a component that the initialiser fails to write. Both routes
		// must then agree to the bit.
		Quaternion initialised(cNaN, cNaN, cNaN, cNaN);
		initialised.initWithEulerAngles(c.angles.x, c.angles.y, c.angles.z);
		EXPECT_TRUE(identicalBits(initialised, q));
	}
}

TEST(QuaternionEulerAngles, RotatesAboutFixedXThenYThenZ)
{
	// Rotating x by 90° about x leaves it; then 90° about (fixed) z takes it to y.
	const Vector3 rotated = Quaternion::fromEulerAngles(cPi / 2.0f, 0.0f, cPi / 2.0f) * Vector3(1.0f, 0.0f, 0.0f);
	// The order matters: turning about z first would take x to y, and the turn about x would then
	// take that to z, giving (0, 0, 1).
	EXPECT_NEAR(rotated.x, 0.0f, 1e-6f);
	EXPECT_NEAR(rotated.y, 1.0f, 1e-6f);
	EXPECT_NEAR(rotated.z, 0.0f, 1e-6f);
}

TEST(QuaternionProduct, FollowsHamiltonOrder)
{
	// i × j = k, and j × i = -k.
	EXPECT_TRUE(floatsEqual(Quaternion(1, 0, 0, 0) * Quaternion(0, 1, 0, 0), {0, 0, 1, 0}));
	EXPECT_TRUE(floatsEqual(Quaternion(0, 1, 0, 0) * Quaternion(1, 0, 0, 0), {0, 0, -1, 0}));
	EXPECT_TRUE(bitsEqual(eulerA() * eulerB(), {0xBE1E22A2, 0xBF4C7DFC, 0x3F0FF0CB, 0x3E17A3CE}));
}

TEST(QuaternionProduct, InPlaceProductMayUseItselfAsFactor)
{
	Quaternion q(0, 0, 1, 0);
	// Target and factor are the same object, so the old components must be read before any is
	// overwritten. k × k = -1 gives the expected result.
	q *= q;
	EXPECT_TRUE(floatsEqual(q, {0, 0, 0, -1}));
}

TEST(QuaternionRotation, MatchesReferenceAndScalesBySquaredLength)
{
	EXPECT_TRUE(bitsEqual(eulerA() * Vector3(0.7f, -1.1f, 2.3f), {0x400EBFC0, 0x3EFCE35E, 0x3FAA58C6}));
	// The rotation does not divide by the length: (0, 0, 0, 2) turns nothing but scales the vector
	// by its squared length, 4. A pure rotation needs a unit quaternion.
	EXPECT_TRUE(floatsEqual(Quaternion(0, 0, 0, 2) * Vector3(1, 0, 0), {4, 0, 0}));
}

TEST(QuaternionLength, LengthAndNormalisation)
{
	const Quaternion q(1, 2, 2, 4);
	// 1 + 4 + 4 + 16 = 25.
	EXPECT_EQ(q.lengthSquare(), 25.0f);
	EXPECT_EQ(q.length(), 5.0f);
	Quaternion scaled(0, 0, 0, 2);
	scaled.normalize();
	EXPECT_TRUE(floatsEqual(scaled, {0, 0, 0, 1}));
}

TEST(QuaternionLength, ZeroNormalisesToNaN)
{
	// There is no fallback for length zero, so the result is NaN in all four components and the
	// caller must rule this input out.
	const Quaternion unit = Quaternion::zero().getUnit();
	for (float component : float_compare::floatsOf(unit))
		EXPECT_TRUE(std::isnan(component));
}

TEST(QuaternionConjugate, FlipsSignBitsAndIsTheInverse)
{
	// The inverse is just the conjugate, with no division by the squared length (30 here). It
	// undoes the rotation exactly only for unit quaternions.
	EXPECT_TRUE(floatsEqual(Quaternion(1, 2, 3, 4).getInverse(), {-1, -2, -3, 4}));
	// Flipping the sign turns the zero vector part into -0.
	EXPECT_TRUE(floatsEqual(Quaternion::identity().getConjugate(), {-0.0f, -0.0f, -0.0f, 1}));
	const Quaternion original(-0.0f, cNaN, 0.0f, -2.0f);
	Quaternion q = original;
	q.inverse();
	q.inverse();
	// Two flips restore the signs of -0 and NaN as well. Ordinary equality could not confirm that,
	// because NaN differs from itself.
	EXPECT_TRUE(identicalBits(q, original));
}

TEST(QuaternionMatrix, MatchesReferenceValues)
{
	struct Case
	{
		const char *name;
		Quaternion q;
		std::uint32_t rows[9];
	};
	// The factor 2 / |q|² removes the length, so (1,2,3,4) and its unit form agree except in the
	// last bits: the first entry is 1 - (4 + 9) × 2/30, about 0.1333. With w = NaN the diagonal
	// still comes out as 1, while the entries that multiply by w are NaN.
	const Case cases[] = {
	    {"(1,2,3,4)",
	     Quaternion(1, 2, 3, 4),
	     {0x3E088888, 0xBF2AAAAC, 0x3F3BBBBC, 0x3F6EEEF0, 0x3EAAAAAA, 0x3E08888A, 0xBEAAAAAB, 0x3F2AAAAC, 0x3F2AAAAA}},
	    {"unit(1,2,3,4)",
	     Quaternion(1, 2, 3, 4).getUnit(),
	     {0x3E08888C, 0xBF2AAAAB, 0x3F3BBBBC, 0x3F6EEEEF, 0x3EAAAAAC, 0x3E088888, 0xBEAAAAAC, 0x3F2AAAAB, 0x3F2AAAAA}},
	    {"euler (0.3,-1.2,2.5)",
	     eulerA(),
	     {0xBE94A242, 0xBEB3C083, 0x3F63E4A6, 0x3E5E10CE, 0xBF6E21C2, 0xBE979E9D, 0x3F6E9A1C, 0x3DDB4EE0, 0x3EB13DA9}},
	    {"(0,0,1,0)", Quaternion(0, 0, 1, 0), {0xBF800000, 0, 0, 0, 0xBF800000, 0, 0, 0, 0x3F800000}},
	    // 0 < |q|² < 2 / FLT_MAX: 2 / |q|² overflows and 0·∞ fills the matrix with NaN.
	    {"(0,0,0,1e-20)",
	     Quaternion(0, 0, 0, 1e-20f),
	     {0xFFC00000, 0xFFC00000, 0xFFC00000, 0xFFC00000, 0xFFC00000, 0xFFC00000, 0xFFC00000, 0xFFC00000, 0xFFC00000}},
	    {"(0,0,0,NaN)",
	     Quaternion(0, 0, 0, cNaN),
	     {0x3F800000, 0x7FC00000, 0x7FC00000, 0x7FC00000, 0x3F800000, 0x7FC00000, 0x7FC00000, 0x7FC00000, 0x3F800000}},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		const std::uint32_t *r = c.rows;
		EXPECT_TRUE(bitsEqual(c.q.getMatrix(), {r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]}));
	}
}

TEST(QuaternionMatrix, ZeroAndScaledRealQuaternionsGiveTheIdentity)
{
	// A squared length of zero yields the identity. With w = 1e-30 the square is too small for a
	// float and becomes 0, so it lands here, unlike 1e-20 above, whose square stays above zero.
	for (const Quaternion &q :
	     {Quaternion(0, 0, 0, 2), Quaternion(0, 0, 0, 0), Quaternion(0, 0, 0, -1), Quaternion(0, 0, 0, 1e-30f)})
	{
		SCOPED_TRACE(testing::Message() << "w = " << q.w);
		EXPECT_TRUE(floatsEqual(q.getMatrix(), {1, 0, 0, 0, 1, 0, 0, 0, 1}));
	}
}

TEST(QuaternionFromMatrix, MatchesReferenceValuesInEachBranch)
{
	struct Case
	{
		const char *name;
		Matrix3x3 matrix;
		std::uint32_t x, y, z, w;
	};
	// A trace of zero or more takes the trace branch: for 1 to 9 the root is √(15 + 1) = 4, so w =
	// 2, and x = (8 - 6) × 0.5 / 4 = 0.25. Otherwise the largest diagonal entry decides. The first
	// Z-branch cases have m00 below m11, and the second ones have m00 at or above it. When all
	// three are equal, as in diag(-1,-1,-1), X is taken. Matrices that are not rotations are
	// converted by the same formulas, without a check.
	const Case cases[] = {
	    {"identity, trace", Matrix3x3::identity(), 0, 0, 0, 0x3F800000},
	    {"second Z-branch", eulerA().getMatrix(), 0x3F11970B, 0xBD71AA9D, 0x3F4D1120, 0x3E358105},
	    {"first Z-branch", Quaternion(0.1f, 0.3f, 0.9f, 0.2f).getUnit().getMatrix(), 0x3DD21ED2, 0x3E9D971D, 0x3F6C62AB,
	     0x3E521ED2},
	    {"Y-branch", Quaternion(0.3f, 0.9f, 0.1f, 0.2f).getUnit().getMatrix(), 0x3E9D971D, 0x3F6C62AB, 0x3DD21ED2, 0x3E521ED2},
	    {"trace", Quaternion(0.2f, 0.1f, 0.3f, 0.9f).getUnit().getMatrix(), 0x3E521ED3, 0x3DD21ED3, 0x3E9D971E, 0x3F6C62AA},
	    {"not a rotation, first Z-branch", Matrix3x3(-0.8f, 0.1f, 0.2f, 0.3f, -0.5f, 0.4f, 0.5f, 0.6f, 0.1f), 0x3E6758A0,
	     0x3EA53F4E, 0x3F464BF8, 0x3D8432A6},
	    {"singular, trace", Matrix3x3(1, 2, 3, 4, 5, 6, 7, 8, 9), 0x3E800000, 0xBF000000, 0x3E800000, 0x40000000},
	    {"zero, trace", Matrix3x3::zero(), 0, 0, 0, 0x3F000000},
	    {"diag(-1,-1,1), second Z-branch", Matrix3x3(-1, 0, 0, 0, -1, 0, 0, 0, 1), 0, 0, 0x3F800000, 0},
	    {"diag(-1,1,-1), Y-branch", Matrix3x3(-1, 0, 0, 0, 1, 0, 0, 0, -1), 0, 0x3F800000, 0, 0},
	    {"diag(1,-1,-1), X-branch", Matrix3x3(1, 0, 0, 0, -1, 0, 0, 0, -1), 0x3F800000, 0, 0, 0},
	    {"diag(-1,-1,-1), X-branch", Matrix3x3(-1, 0, 0, 0, -1, 0, 0, 0, -1), 0x3F3504F3, 0, 0, 0},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		EXPECT_TRUE(bitsEqual(Quaternion(c.matrix), {c.x, c.y, c.z, c.w}));
	}
}

TEST(QuaternionFromMatrix, XBranchTakesTheSumForZ)
{
	// Trace negative and m00 the largest: z comes from m20 + m02, so the rotation's own z comes back.
	const Quaternion q = Quaternion(Quaternion(0.9f, 0.2f, 0.3f, 0.1f).getUnit().getMatrix());
	EXPECT_TRUE(bitsEqual(q.x, {0x3F6C62AB}));
	EXPECT_TRUE(bitsEqual(q.y, {0x3E521ED2}));
	EXPECT_TRUE(bitsEqual(q.w, {0x3DD21ED2}));
	EXPECT_NEAR(q.z, floatOf(0x3E9D971D), 1e-6f);

	// Not a rotation: z = (0.7 + 0.3)·s with s = 0.5 / √(((0.1 + 0.5) + 0.9) + 1).
	const Quaternion general(Matrix3x3(0.1f, 0.2f, 0.3f, 0.4f, -0.5f, 0.6f, 0.7f, 0.8f, -0.9f));
	EXPECT_TRUE(bitsEqual(general.x, {0x3F4A62C2}));
	EXPECT_TRUE(bitsEqual(general.y, {0x3E424A54}));
	EXPECT_TRUE(bitsEqual(general.w, {0x3D8186E2}));
	// s = 0.5 / √2.5 equals 1 / √10, about 0.316. Taking the difference 0.7 - 0.3 instead of the
	// sum would give about 0.126.
	EXPECT_NEAR(general.z, 1.0f / std::sqrt(10.0f), 1e-6f);
}

TEST(QuaternionFromMatrix, RotationMatrixConvertsBackInEveryBranch)
{
	// Each quaternion makes a different component the largest, which picks the branch; one per branch and a
	// near-half-turn for each axis.
	const Quaternion rotations[] = {
	    {0.2f, 0.1f, 0.3f, 0.9f},     {0.9f, 0.2f, 0.3f, 0.1f},     {0.3f, 0.9f, 0.1f, 0.2f},    {0.1f, 0.3f, 0.9f, 0.2f},
	    {-0.7f, 0.5f, -0.4f, 0.3f},   {0.4f, -0.8f, 0.3f, -0.2f},   {-0.3f, 0.2f, -0.9f, 0.25f}, {0.99f, -0.05f, 0.1f, 0.02f},
	    {0.05f, 0.99f, -0.1f, 0.03f}, {-0.1f, 0.05f, 0.99f, 0.02f},
	};
	// A few float roundings of the matrix and of the square root.
	constexpr float cTolerance = 1e-6f;
	for (const Quaternion &rotation : rotations)
	{
		const Quaternion q = rotation.getUnit();
		SCOPED_TRACE(testing::Message() << "q = " << q.x << ", " << q.y << ", " << q.z << ", " << q.w);
		const Quaternion back(q.getMatrix());
		// q and -q are the same rotation, and the conversion may return either. For (0.4, -0.8,
		// 0.3, -0.2) the Y-branch returns a positive y, so all four signs come back flipped; a
		// negative dot product reveals this.
		const float sign = back.dot(q) < 0.0f ? -1.0f : 1.0f;
		EXPECT_NEAR(back.x * sign, q.x, cTolerance);
		EXPECT_NEAR(back.y * sign, q.y, cTolerance);
		EXPECT_NEAR(back.z * sign, q.z, cTolerance);
		EXPECT_NEAR(back.w * sign, q.w, cTolerance);
	}
}

TEST(QuaternionFromMatrix, ScaleIsNotRemoved)
{
	// The trace is 6, so w = √(6 + 1) / 2, about 1.32, where the unscaled identity gives 1. Scale
	// must be taken out before converting.
	EXPECT_NEAR(Quaternion(Matrix3x3(2, 0, 0, 0, 2, 0, 0, 0, 2)).w, std::sqrt(7.0f) / 2.0f, 1e-6f);
}

TEST(QuaternionAngleAxis, MatchesReferenceValues)
{
	struct Case
	{
		const char *name;
		Quaternion q;
		std::uint32_t angle;
		std::uint32_t axis[3];
	};
	// The angle is 2·acos(w), from 0 to 2π, and is not reduced to the shorter turn: w = -0.7071
	// gives 270° about -z, and w = -1 a full turn. For w = 4 the arc cosine is NaN, while the axis
	// is still (1,2,3) made unit. A zero vector part has no direction and stays zero. The last two
	// cases lie on either side of the length below which the axis is left as it is.
	const Case cases[] = {
	    {"identity", Quaternion::identity(), 0, {0, 0, 0}},
	    {"half turn about z", Quaternion(0, 0, 1, 0), 0x40490FDB, {0, 0, 0x3F800000}},
	    {"w = -1", Quaternion(0, 0, 0, -1), 0x40C90FDB, {0, 0, 0}},
	    {"w > 1", Quaternion(1, 2, 3, 4), 0x7FC00000, {0x3E88D677, 0x3F08D677, 0x3F4D41B2}},
	    {"euler (0.3,-1.2,2.5)", eulerA(), 0x403240E0, {0x3F13EEB1, 0xBD758DFB, 0x3F505DBF}},
	    {"three quarter turn", Quaternion(0, 0, -0.70710677f, -0.70710677f), 0x4096CBE4, {0, 0, 0xBF7FFFFF}},
	    {"tiny vector part is kept", Quaternion(1e-8f, 0, 0, 1), 0, {float_compare::bitsOf(1e-8f), 0, 0}},
	    {"small vector part is made unit", Quaternion(1e-6f, 0, 0, 1), 0, {0x3F800000, 0, 0}},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		float angle = 0.0f;
		Vector3 axis;
		c.q.getRotationAngleAxis(angle, axis);
		// A NaN result is tested by kind, since its exact bits carry no meaning.
		if (c.angle == 0x7FC00000)
			EXPECT_TRUE(std::isnan(angle));
		else
			EXPECT_TRUE(withinOneUlp(angle, {c.angle}));
		EXPECT_TRUE(bitsEqual(axis, {c.axis[0], c.axis[1], c.axis[2]}));
	}
}

TEST(QuaternionSlerp, MatchesReferenceValues)
{
	struct Case
	{
		const char *name;
		Quaternion from, to;
		float t;
		std::uint32_t x, y, z, w;
	};
	// The same rotation as z90 with the opposite sign. Slerp must detect the negative dot product
	// and flip one end, or it would go the long way round.
	const Quaternion minusZ90(-z90().x, -z90().y, -z90().z, -z90().w);
	// t is not clamped: 1.5 continues the quarter turn to 135°, so z is sin 67.5°, about 0.924.
	// Inputs are not normalised and neither is the result: from w = 1 to w = 2 the halfway value
	// is the plain average 1.5, and towards zero the dot product is 0, which leaves sin 45° / sin
	// 90° = 0.7071 of the first end.
	const Case cases[] = {
	    {"half way", Quaternion::identity(), z90(), 0.5f, 0, 0, 0x3EC3EF16, 0x3F6C835F},
	    {"quarter way", Quaternion::identity(), z90(), 0.25f, 0, 0, 0x3E47C5C1, 0x3F7B14BF},
	    {"t below 0", Quaternion::identity(), z90(), -0.5f, 0, 0, 0xBEC3EF16, 0x3F6C835D},
	    {"t above 1", Quaternion::identity(), z90(), 1.5f, 0, 0, 0x3F6C835F, 0x3EC3EF16},
	    {"the shorter way to -q", Quaternion::identity(), minusZ90, 0.5f, 0, 0, 0x3EC3EF16, 0x3F6C835F},
	    {"general", eulerA(), eulerB(), 0.3f, 0x3E3909DA, 0x3DB44C8A, 0x3F69C120, 0x3EB5A03E},
	    {"not unit", Quaternion::identity(), Quaternion(0, 0, 0, 2), 0.5f, 0, 0, 0, 0x3FC00000},
	    {"to zero", Quaternion::identity(), Quaternion::zero(), 0.5f, 0, 0, 0, 0x3F3504F3},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		EXPECT_TRUE(withinOneUlp(Quaternion::slerp(c.from, c.to, c.t), {c.x, c.y, c.z, c.w}));
	}
	// Both ends are the same rotation, so after the sign flip nothing is left to interpolate and
	// the identity comes back.
	EXPECT_TRUE(floatsEqual(Quaternion::slerp(Quaternion::identity(), Quaternion(0, 0, 0, -1), 0.5f), {0, 0, 0, 1}));
}

TEST(QuaternionSlerp, LinearBranchBelowTheThreshold)
{
	// q = (√(1 - w²), 0, 0, w) against the identity, with w = 1 - k·2^-24 on either side of the switch.
	struct Case
	{
		std::uint32_t w;
		bool linear;
		std::uint32_t resultW;
	};
	// 1 - w is 166, 167, 168 and 169 times 2^-24, so the switch lies between about 9.95e-6 and
	// 1.0014e-5. The linear branch averages the two w values, halving the distance from 1: 166
	// becomes 83, which is 0x3F7FFFAD. The curved branch goes to half the angle, which quarters
	// that distance: 168 becomes 42, which is 0x3F7FFFD6. The two results are far enough apart to
	// tell which branch ran.
	const Case cases[] = {
	    {0x3F7FFF5A, true, 0x3F7FFFAD},
	    {0x3F7FFF59, true, 0x3F7FFFAC},
	    {0x3F7FFF58, false, 0x3F7FFFD6},
	    {0x3F7FFF57, false, 0x3F7FFFD6},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "w = 0x" << std::hex << c.w);
		const float w = floatOf(c.w);
		// x is chosen to make q unit up to rounding, and the dot product with the identity is then
		// w itself.
		const Quaternion q(std::sqrt(1.0f - w * w), 0, 0, w);
		const Quaternion result = Quaternion::slerp(Quaternion::identity(), q, 0.5f);
		// The linear branch is plain arithmetic and must match to the bit. The other one goes
		// through trigonometric functions and gets one step of tolerance.
		if (c.linear)
			EXPECT_TRUE(bitsEqual(result.w, {c.resultW}));
		else
			EXPECT_TRUE(withinOneUlp(result.w, {c.resultW}));
	}
}
