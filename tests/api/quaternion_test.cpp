/*
 * Checks the quaternion functions, with components in the order x, y, z, w, from products and
 * rotations to Euler angles, axis and matrix conversions and interpolation. Where a function has
 * several forms (in place, returning, record or separate floats), one form is checked against the
 * other. Results are compared bit for bit where the arithmetic is reproducible, and within one ulp
 * or a small tolerance where trigonometry or repeated rounding comes in. Several tests use
 * quaternions that are not of unit length, to fix which functions divide by the length and which
 * do not.
 */
#include <kestrune.h>

#include "float_compare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using float_compare::bitsEqual;
using float_compare::floatOf;
using float_compare::floatsEqual;
using float_compare::identicalBits;
using float_compare::withinOneUlp;

namespace {

constexpr float cNaN = std::numeric_limits<float>::quiet_NaN();

// QuaternionFromEulerAnglesXYZ(0.3, -1.2, 2.5), as bits, so that what is computed from it is exact.
Quaternion eulerA()
{
	return Quaternion(floatOf(0x3F11970B), floatOf(0xBD71AA9E), floatOf(0x3F4D1121), floatOf(0x3E358106));
}

} // namespace

TEST(QuaternionProduct, LeftFactorFirst)
{
	// With i and j as factors the order decides the sign: i·j = k, but j·i = -k.
	const Quaternion i(1, 0, 0, 0), j(0, 1, 0, 0);
	EXPECT_TRUE(floatsEqual(QuaternionMul(&i, &j), {0, 0, 1, 0}));
	EXPECT_TRUE(floatsEqual(QuaternionMul(&j, &i), {0, 0, -1, 0}));
	const Quaternion b(floatOf(0xBF37E1A9), floatOf(0x3E9F09E8), floatOf(0x3EE38D00), floatOf(0x3EDF3536));
	const Quaternion a = eulerA();
	EXPECT_TRUE(bitsEqual(QuaternionMul(&a, &b), {0xBE1E22A2, 0xBF4C7DFC, 0x3F0FF0CB, 0x3E17A3CE}));
}

TEST(QuaternionProduct, MulWithMayTakeTheTargetAsFactor)
{
	// Target and factor are the same object here, and k·k = -1. Storing the new z = 0 before
	// computing w = w·w - z·z would give 0 in place of -1.
	Quaternion q(0, 0, 1, 0);
	QuaternionMulWith(&q, &q);
	EXPECT_TRUE(floatsEqual(q, {0, 0, 0, -1}));

	Quaternion r = eulerA();
	const Quaternion factor(0.5f, -0.25f, 2, 1);
	// Has to be computed before the call below overwrites r.
	const Quaternion expected = QuaternionMul(&r, &factor);
	QuaternionMulWith(&r, &factor);
	EXPECT_TRUE(identicalBits(r, expected));
}

TEST(QuaternionRotation, RotatesAndScalesBySquaredLength)
{
	// No normalisation takes place: q·v·q* with w = 2 scales the vector by 2·2 = 4.
	const Quaternion doubled(0, 0, 0, 2);
	const Vector3 x(1, 0, 0);
	EXPECT_TRUE(floatsEqual(QuaternionMulVector(&doubled, &x), {4, 0, 0}));
	const Quaternion a = eulerA();
	const Vector3 v(0.7f, -1.1f, 2.3f);
	EXPECT_TRUE(bitsEqual(QuaternionMulVector(&a, &v), {0x400EBFC0, 0x3EFCE35E, 0x3FAA58C6}));
}

TEST(QuaternionLength, LengthSquareAndDotSumLeftToRight)
{
	const Quaternion q(1, 2, 2, 4);
	EXPECT_EQ(QuaternionGetLength(&q), 5.0f);
	EXPECT_EQ(QuaternionGetLengthSquare(&q), 25.0f);
	// Summed from x to w, each 4 is lost against 1e8; summed the other way they would add up to 1e8 + 16.
	const Quaternion large(1e4f, 2, 2, 2);
	// Floats near 1e8 lie 8 apart, so adding 4 is a tie, which rounds to the even neighbour, 1e8
	// itself.
	EXPECT_EQ(QuaternionGetLengthSquare(&large), 1e8f);
	// ((1e8 + 1) - 1e8) + 1 = 1, where summing from the right or in pairs gives 0.
	const Quaternion a(1e8f, 1, -1e8f, 1), ones(1, 1, 1, 1);
	EXPECT_EQ(QuaternionGetDot(&a, &ones), 1.0f);
}

TEST(QuaternionNormalisation, DividesByTheLength)
{
	Quaternion q(0, 0, 0, 2);
	QuaternionNormalize(&q);
	EXPECT_TRUE(floatsEqual(q, {0, 0, 0, 1}));
	const Quaternion general(1, 2, 3, 4);
	Quaternion inPlace = general;
	QuaternionNormalize(&inPlace);
	EXPECT_TRUE(identicalBits(QuaternionNormalized(&general), inPlace));
	EXPECT_TRUE(identicalBits(QuaternionGetUnit(&general), inPlace));
	EXPECT_TRUE(floatsEqual(general, {1, 2, 3, 4}));
}

TEST(QuaternionNormalisation, ZeroGivesFourNaN)
{
	// The length is 0 and each component becomes 0/0. All three forms let the NaN through, without
	// falling back to the identity.
	const Quaternion zero(0, 0, 0, 0);
	Quaternion inPlace = zero;
	QuaternionNormalize(&inPlace);
	for (const Quaternion &q : {inPlace, QuaternionNormalized(&zero), QuaternionGetUnit(&zero)})
	{
		for (float component : float_compare::floatsOf(q))
			EXPECT_TRUE(std::isnan(component));
	}
}

TEST(QuaternionInverse, IsTheConjugate)
{
	// The squared length is 30, yet nothing is divided by it. The result therefore undoes a
	// rotation only if the quaternion has unit length.
	const Quaternion q(1, 2, 3, 4);
	EXPECT_TRUE(floatsEqual(QuaternionGetInverse(&q), {-1, -2, -3, 4}));
	EXPECT_TRUE(floatsEqual(QuaternionGetConjugate(&q), {-1, -2, -3, 4}));

	Quaternion identity = QuaternionIdentity();
	QuaternionInverse(&identity);
	EXPECT_TRUE(floatsEqual(identity, {-0.0f, -0.0f, -0.0f, 1}));

	// Flipping a sign bit twice restores every pattern, including -0.0 and NaN, so the comparison
	// can be on bits.
	const Quaternion original(-0.0f, cNaN, 0.0f, -2.5f);
	Quaternion twice = original;
	QuaternionInverse(&twice);
	QuaternionInverse(&twice);
	EXPECT_TRUE(identicalBits(twice, original));
}

TEST(QuaternionEulerAngles, FourFormsAgree)
{
	const Vector3 angles(0.3f, -1.2f, 2.5f);
	const Quaternion fromRecord = QuaternionFromEulerAngles(&angles);
	// Sine and cosine may differ in the last bit between maths libraries, hence one ulp here; the
	// other forms must then match this result exactly.
	EXPECT_TRUE(withinOneUlp(fromRecord, {0x3F11970B, 0xBD71AA9E, 0x3F4D1121, 0x3E358106}));
	EXPECT_TRUE(identicalBits(QuaternionFromEulerAnglesXYZ(0.3f, -1.2f, 2.5f), fromRecord));

	// Starting from NaN shows up a component that the initialisation fails to write.
	Quaternion initialised(cNaN, cNaN, cNaN, cNaN);
	QuaternionInitWithEulerAngles(&initialised, &angles);
	EXPECT_TRUE(identicalBits(initialised, fromRecord));
	Quaternion initialisedXYZ(cNaN, cNaN, cNaN, cNaN);
	QuaternionInitWithEulerAnglesXYZ(&initialisedXYZ, 0.3f, -1.2f, 2.5f);
	EXPECT_TRUE(identicalBits(initialisedXYZ, fromRecord));
}

TEST(QuaternionAngleAxis, BothFormsStoreTheSameValues)
{
	// The loop only compares the two forms with each other, so it can take the identity, whose
	// vector part has no direction, and a quaternion that is not of unit length.
	const Quaternion cases[] = {QuaternionIdentity(), Quaternion(0, 0, 1, 0), eulerA(), Quaternion(1, 2, 3, 4)};
	for (const Quaternion &q : cases)
	{
		SCOPED_TRACE(testing::Message() << "q = " << q.x << ", " << q.y << ", " << q.z << ", " << q.w);
		float angle = 0, angleXYZ = 0;
		Vector3 axis;
		float x = 0, y = 0, z = 0;
		QuaternionGetRotationAngleAxis(&q, &angle, &axis);
		QuaternionGetRotationAngleAxisXYZ(&q, &angleXYZ, &x, &y, &z);
		EXPECT_TRUE(identicalBits(angleXYZ, angle));
		EXPECT_TRUE(identicalBits(Vector3(x, y, z), axis));
	}
	float angle = 0;
	Vector3 axis;
	const Quaternion a = eulerA();
	QuaternionGetRotationAngleAxis(&a, &angle, &axis);
	EXPECT_TRUE(withinOneUlp(angle, {0x403240E0}));
	EXPECT_TRUE(bitsEqual(axis, {0x3F13EEB1, 0xBD758DFB, 0x3F505DBF}));
}

TEST(QuaternionMatrix, ZeroAndScaledGiveTheIdentity)
{
	// Unlike the rotation of a vector, the matrix does not grow with the length, and a zero
	// quaternion gives the identity, not NaN.
	for (const Quaternion &q : {Quaternion(0, 0, 0, 2), Quaternion(0, 0, 0, 0)})
	{
		SCOPED_TRACE(testing::Message() << "w = " << q.w);
		EXPECT_TRUE(floatsEqual(QuaternionGetMatrix(&q), {1, 0, 0, 0, 1, 0, 0, 0, 1}));
	}
	const Quaternion q(1, 2, 3, 4);
	// The products are divided by the squared length, 30: the first element is 1 - 2·(4+9)/30 ≈
	// 0.1333, the second 2·(1·2 - 3·4)/30 ≈ -0.6667.
	EXPECT_TRUE(bitsEqual(QuaternionGetMatrix(&q), {0x3E088888, 0xBF2AAAAC, 0x3F3BBBBC, 0x3F6EEEF0, 0x3EAAAAAA, 0x3E08888A,
	                                                0xBEAAAAAB, 0x3F2AAAAC, 0x3F2AAAAA}));
}

TEST(QuaternionMatrix, RotationMatrixConvertsBackInEveryBranch)
{
	// The largest component picks the branch: w the trace branch, then x, y, z each its own (z twice, for m11 above
	// and below m00).
	const Quaternion rotations[] = {{0.2f, 0.1f, 0.3f, 0.9f},
	                                {0.9f, 0.2f, 0.3f, 0.1f},
	                                {0.3f, 0.9f, 0.1f, 0.2f},
	                                {0.1f, 0.3f, 0.9f, 0.2f},
	                                {-0.3f, 0.2f, -0.9f, 0.25f}};
	// The matrix and the square root round a few times.
	constexpr float cTolerance = 1e-6f;
	for (const Quaternion &rotation : rotations)
	{
		// The rows above are only roughly of unit length (the first has squared length 0.95), and
		// a rotation matrix cannot give that length back.
		const Quaternion q = QuaternionGetUnit(&rotation);
		SCOPED_TRACE(testing::Message() << "q = " << q.x << ", " << q.y << ", " << q.z << ", " << q.w);
		const Matrix3x3 matrix = QuaternionGetMatrix(&q);
		const Quaternion back = QuaternionFromMatrix(&matrix);
		// q and -q are the same rotation, so the conversion may return either. The sign of the dot
		// product brings the result to q's side before the components are compared.
		const float sign = QuaternionGetDot(&back, &q) < 0 ? -1.0f : 1.0f;
		EXPECT_NEAR(back.x * sign, q.x, cTolerance);
		EXPECT_NEAR(back.y * sign, q.y, cTolerance);
		EXPECT_NEAR(back.z * sign, q.z, cTolerance);
		EXPECT_NEAR(back.w * sign, q.w, cTolerance);
	}
}

TEST(QuaternionSlerp, FactorOutsideTheUnitRangeIsNotClamped)
{
	const Quaternion identity = QuaternionIdentity();
	// A quarter turn about z: z and w are the sine and cosine of the half angle, 45°.
	const Quaternion z90(0, 0, floatOf(0x3F3504F4), floatOf(0x3F3504F4));
	EXPECT_TRUE(withinOneUlp(QuaternionSlerp(&identity, &z90, 0.5f), {0, 0, 0x3EC3EF16, 0x3F6C835F}));
	// Factor -0.5 turns 45° the other way, z = -sin 22.5°; factor 1.5 below goes on to 135°, z =
	// sin 67.5°. Clamping would give the identity and z90 instead.
	EXPECT_TRUE(withinOneUlp(QuaternionSlerp(&identity, &z90, -0.5f), {0, 0, 0xBEC3EF16, 0x3F6C835D}));
	EXPECT_TRUE(withinOneUlp(QuaternionSlerp(&identity, &z90, 1.5f), {0, 0, 0x3F6C835F, 0x3EC3EF16}));
	// The start rotation comes first: a quarter of the way back from z90 is three quarters of the way out.
	const Quaternion back = QuaternionSlerp(&z90, &identity, 0.75f);
	// A turn of 22.5° is left, so z = sin 11.25° ≈ 0.195 and w = cos 11.25° ≈ 0.981.
	EXPECT_NEAR(back.z, floatOf(0x3E47C5C1), 1e-6f);
	EXPECT_NEAR(back.w, floatOf(0x3F7B14BF), 1e-6f);
}

TEST(QuaternionArithmetic, ComponentWise)
{
	// The y components trace the sign of zero: -0 + -0 stays -0, while -0 - (-0) gives +0. In w,
	// 1e-8 is too small to change 4.
	Quaternion q(1, -0.0f, 3, 4);
	const Quaternion r(0.5f, -0.0f, -3, 1e-8f);
	EXPECT_TRUE(floatsEqual(QuaternionAdd(&q, &r), {1.5f, -0.0f, 0, 4}));
	EXPECT_TRUE(floatsEqual(QuaternionSub(&q, &r), {0.5f, 0, 6, 4}));
	QuaternionAddToThis(&q, &r);
	EXPECT_TRUE(floatsEqual(q, {1.5f, -0.0f, 0, 4}));
	QuaternionSubFromThis(&q, &r);
	EXPECT_TRUE(floatsEqual(q, {1, 0, 3, 4}));
	// Scales the result of the steps before, where y has become +0; times -2 it turns into -0.
	QuaternionMulThis(&q, -2);
	EXPECT_TRUE(floatsEqual(q, {-2, -0.0f, -6, -8}));
}

TEST(QuaternionReset, ZeroAndIdentityOverwriteEverything)
{
	Quaternion q(cNaN, cNaN, cNaN, cNaN);
	QuaternionSetToZero(&q);
	EXPECT_TRUE(bitsEqual(q, {0, 0, 0, 0}));
	// y starts as -0.0, which compares equal to 0; only a comparison of bits shows that it was
	// overwritten.
	q = Quaternion(cNaN, -0.0f, cNaN, cNaN);
	QuaternionSetToIdentity(&q);
	EXPECT_TRUE(identicalBits(q, QuaternionIdentity()));
	EXPECT_TRUE(bitsEqual(QuaternionIdentity(), {0, 0, 0, 0x3F800000}));
}
