/*
 * Checks the Transform functions of the C API: identity, OpenGL matrix conversion, accessors,
 * Euler and matrix construction, inverse, products and interpolation. The tests build their inputs
 * from small literal values or from two fixed general poses, then compare the result either with
 * expected floats or bit patterns, or with what the matching Quaternion function returns. Bit
 * comparison makes the rounding of a formula part of what is tested, so reordering its arithmetic
 * can fail a test even when the mathematics is the same. Records are local to each test, so the
 * tests can run in any order.
 */
#include <kestrune.h>

#include "float_compare.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using float_compare::bitsEqual;
using float_compare::floatOf;
using float_compare::floatsEqual;
using float_compare::identicalBits;
using float_compare::withinOneUlp;

namespace {

constexpr float cNaN = std::numeric_limits<float>::quiet_NaN();

Transform makeTransform(const Vector3 &position, const Quaternion &orientation)
{
	Transform transform;
	transform.position = position;
	transform.orientation = orientation;
	return transform;
}

// Position (1, 2, 3) and orientation QuaternionFromEulerAnglesXYZ(0.3, -1.2, 2.5), given as bits.
Transform transformA()
{
	// Fixed bits keep this input the same even if the rounding of the Euler conversion changes.
	return makeTransform(Vector3(1, 2, 3),
	                     Quaternion(floatOf(0x3F11970B), floatOf(0xBD71AA9E), floatOf(0x3F4D1121), floatOf(0x3E358106)));
}

// Position (-0.5, 0.25, 4) and orientation QuaternionFromEulerAnglesXYZ(1, 2, 3), given as bits.
Transform transformB()
{
	return makeTransform(Vector3(-0.5f, 0.25f, 4),
	                     Quaternion(floatOf(0xBF37E1A9), floatOf(0x3E9F09E8), floatOf(0x3EE38D00), floatOf(0x3EDF3536)));
}

} // namespace

TEST(TransformIdentity, SetToIdentityOverwritesEverything)
{
	// The NaN and negative zero seeds expose a field that is left unwritten or merely multiplied
	// by zero: NaN would stay NaN, and -0.0 differs from 0 in its sign bit.
	Transform transform = makeTransform(Vector3(cNaN, -0.0f, 7), Quaternion(1, cNaN, 3, -0.0f));
	TransformSetToIdentity(&transform);
	EXPECT_TRUE(bitsEqual(transform, {0, 0, 0, 0, 0, 0, 0x3F800000}));
	EXPECT_TRUE(identicalBits(TransformGetIdentity(), transform));
}

TEST(TransformOpenGL, IdentityRotationWithPosition)
{
	const Transform transform = makeTransform(Vector3(1, 2, 3), QuaternionIdentity());
	float matrix[16];
	TransformGetOpenGLMatrix(&transform, matrix);
	// The position sits in elements 12 to 14, and elements 3, 7 and 11 are 0 with 15 at 1.
	EXPECT_TRUE(floatsEqual(matrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}));

	// Reading must ignore these four elements, so even a NaN there leaves the result unchanged.
	matrix[3] = cNaN;
	matrix[7] = 5;
	matrix[11] = -1;
	matrix[15] = 0;
	// Starts from an orientation other than identity, so the expected one has to come from the
	// matrix.
	Transform read = transformA();
	TransformSetOpenGLMatrix(&read, matrix);
	EXPECT_TRUE(floatsEqual(read, {1, 2, 3, 0, 0, 0, 1}));
}

TEST(TransformOpenGL, RoundTripOfARotation)
{
	const Transform a = transformA();
	float matrix[16];
	TransformGetOpenGLMatrix(&a, matrix);
	EXPECT_TRUE(bitsEqual(matrix, {0xBE94A242, 0x3E5E10CE, 0x3F6E9A1C, 0, 0xBEB3C083, 0xBF6E21C2, 0x3DDB4EE0, 0, 0x3F63E4A6,
	                               0xBE979E9D, 0x3EB13DA9, 0, 0x3F800000, 0x40000000, 0x40400000, 0x3F800000}));
	Transform read;
	TransformSetOpenGLMatrix(&read, matrix);
	// The position and x return exactly, while y, z and w come back one unit in the last place
	// nearer zero, for example 0x3F4D1121 as 0x3F4D1120.
	EXPECT_TRUE(bitsEqual(read, {0x3F800000, 0x40000000, 0x40400000, 0x3F11970B, 0xBD71AA9D, 0x3F4D1120, 0x3E358105}));
}

TEST(TransformOpenGL, NullMatrixDoesNothing)
{
	const Transform original = transformA();
	Transform transform = original;
	TransformSetOpenGLMatrix(&transform, nullptr);
	TransformGetOpenGLMatrix(&transform, nullptr);
	EXPECT_TRUE(identicalBits(transform, original));
	TransformSetOpenGLMatrix(nullptr, nullptr);
	TransformGetOpenGLMatrix(nullptr, nullptr);
}

TEST(TransformAccessors, PointersIntoTheCallersRecord)
{
	Transform transform = transformA();
	Vector3 *position = TransformGetPosition(&transform);
	Quaternion *orientation = TransformGetOrientation(&transform);
	EXPECT_EQ(static_cast<void *>(position), static_cast<void *>(&transform));
	// The orientation follows the three 4-byte floats of the position, hence 12 bytes.
	EXPECT_EQ(reinterpret_cast<char *>(orientation), reinterpret_cast<char *>(&transform) + 12);

	position->y = 20;
	orientation->w = -1;
	EXPECT_EQ(transform.position.y, 20.0f);
	EXPECT_EQ(transform.orientation.w, -1.0f);

	float x = 0, y = 0, z = 0;
	TransformGetPositionXYZ(&transform, &x, &y, &z);
	EXPECT_TRUE(floatsEqual(Vector3(x, y, z), {1, 20, 3}));
}

TEST(TransformAccessors, SettersCopyAndAcceptTheirOwnFields)
{
	Transform transform = transformA();
	const Transform original = transform;
	// Source and destination are the same memory here, so the setters must cope with full overlap.
	TransformSetPosition(&transform, TransformGetPosition(&transform));
	TransformSetOrientation(&transform, TransformGetOrientation(&transform));
	EXPECT_TRUE(identicalBits(transform, original));

	const Vector3 position(-4, 5, -0.0f);
	const Quaternion orientation(0, 1, 0, 0);
	TransformSetPosition(&transform, &position);
	TransformSetOrientation(&transform, &orientation);
	EXPECT_TRUE(floatsEqual(transform, {-4, 5, -0.0f, 0, 1, 0, 0}));
}

TEST(TransformEuler, ThreeFormsGiveTheSameOrientation)
{
	const Vector3 position(1, 2, 3), angles(0.3f, -1.2f, 2.5f);
	const Transform fromRecords = TransformFromPosRot(&position, &angles);
	EXPECT_TRUE(floatsEqual(fromRecords.position, {1, 2, 3}));
	EXPECT_TRUE(identicalBits(fromRecords.orientation, QuaternionFromEulerAngles(&angles)));
	EXPECT_TRUE(identicalBits(TransformFromPosRotXYZ(1, 2, 3, 0.3f, -1.2f, 2.5f), fromRecords));

	// Starting from the other pose shows that the position is kept while the orientation is
	// replaced.
	Transform transform = transformB();
	TransformSetOrientationFromEulerXYZ(&transform, 0.3f, -1.2f, 2.5f);
	EXPECT_TRUE(identicalBits(transform.position, transformB().position));
	EXPECT_TRUE(identicalBits(transform.orientation, fromRecords.orientation));
}

TEST(TransformFromMatrix, RotationMatrixGivesItsQuaternionBack)
{
	// Trace negative and m00 the largest diagonal element.
	const Quaternion rotation(0.9f, 0.2f, 0.3f, 0.1f);
	// The squares add up to 0.95, so the quaternion is scaled to unit length first. The diagonal
	// is then about 0.73, -0.89 and -0.79, which gives the negative trace.
	const Quaternion q = QuaternionGetUnit(&rotation);
	const Matrix3x3 matrix = QuaternionGetMatrix(&q);
	const Vector3 position(-1, 0, 2);
	const Transform transform = TransformFromFromPosMatrix(&position, &matrix);
	EXPECT_TRUE(floatsEqual(transform.position, {-1, 0, 2}));
	EXPECT_TRUE(identicalBits(transform.orientation, QuaternionFromMatrix(&matrix)));
	// The matrix and the square root round a few times.
	constexpr float cTolerance = 1e-6f;
	// A quaternion and its negation give the same matrix, so comparing by component also requires
	// the sign with positive x.
	EXPECT_NEAR(transform.orientation.x, q.x, cTolerance);
	EXPECT_NEAR(transform.orientation.y, q.y, cTolerance);
	EXPECT_NEAR(transform.orientation.z, q.z, cTolerance);
	EXPECT_NEAR(transform.orientation.w, q.w, cTolerance);
}

TEST(TransformInverse, ConjugateWithRotatedNegatedPosition)
{
	const Transform shifted = makeTransform(Vector3(1, 2, 3), QuaternionIdentity());
	// Conjugation negates the zero x, y and z of the identity, which gives negative zeros.
	EXPECT_TRUE(floatsEqual(TransformGetInverse(&shifted), {-1, -2, -3, -0.0f, -0.0f, -0.0f, 1}));
	const Transform a = transformA();
	const Transform inverse = TransformGetInverse(&a);
	EXPECT_TRUE(bitsEqual(inverse.position, {0xC03C2168, 0x3FF1F31D, 0xBFAB1144}));
	EXPECT_TRUE(identicalBits(inverse.orientation, QuaternionGetConjugate(&a.orientation)));
}

TEST(TransformProducts, PointAndCompositionAddThePositionAtDifferentSteps)
{
	// A w of 2 is deliberately not unit length: rotating without normalizing scales by 2 * 2 = 4,
	// so x becomes 4 * 1 + 1 = 5. Adding the position before the rotation would give 8.
	const Transform scaling = makeTransform(Vector3(1, 0, 0), Quaternion(0, 0, 0, 2));
	const Vector3 x(1, 0, 0);
	EXPECT_TRUE(floatsEqual(TransformMulVector(&scaling, &x), {5, 0, 0}));

	const Transform a = transformA(), b = transformB();
	const Transform ab = TransformMul(&a, &b);
	EXPECT_TRUE(bitsEqual(ab, {0x4093C864, 0x3EF2F06F, 0x407C822F, 0xBE1E22A2, 0xBF4C7DFC, 0x3F0FF0CB, 0x3E17A3CE}));
	// The position of a * b is b's position carried through a, so both calls compute the same
	// point. Their y differs in the last bit, 0x3EF2F06F against 0x3EF2F070, so neither can
	// replace the other here.
	EXPECT_TRUE(bitsEqual(TransformMulVector(&a, &b.position), {0x4093C864, 0x3EF2F070, 0x407C822F}));
}

TEST(TransformInterpolation, PositionsBlendedOrientationsSlerped)
{
	const Transform from = makeTransform(Vector3(0, 0, 0), QuaternionIdentity());
	const Transform to = makeTransform(Vector3(4, 8, 12), Quaternion(0, 0, floatOf(0x3F3504F4), floatOf(0x3F3504F4)));
	const Transform between = TransformInterpolate(&from, &to, 0.25f);
	EXPECT_TRUE(floatsEqual(between.position, {1, 2, 3}));
	EXPECT_TRUE(identicalBits(between.orientation, QuaternionSlerp(&from.orientation, &to.orientation, 0.25f)));

	const Transform a = transformA(), b = transformB();
	const Transform general = TransformInterpolate(&a, &b, 0.3f);
	// The blend is 0.7 * a + 0.3 * b, about 0.55, 1.475 and 3.3. The expected x is one step below
	// the float nearest 0.55, so this depends on the order of rounding.
	EXPECT_TRUE(bitsEqual(general.position, {0x3F0CCCCC, 0x3FBCCCCD, 0x40533333}));
	// The slerped orientation is allowed one unit in the last place, unlike the position above.
	EXPECT_TRUE(withinOneUlp(general.orientation, {0x3E3909DA, 0x3DB44C8A, 0x3F69C120, 0x3EB5A03E}));
}
