/*
 * Pins the arithmetic of Transform: composition, inversion, mapping a point, conversion to and
 * from a 16-float matrix, interpolation and the identity. Most inputs come from transformA and
 * transformB, whose orientations are fixed bit patterns, so no trigonometric function affects
 * them. Results are compared as bits where the order of operations decides the rounding, as float
 * values where small numbers make the outcome exact, and within one ulp for the slerp. The tests
 * share no state and can run in any order.
 */
#include "engine/math/transform.h"

#include "float_compare.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace kestrune;
using float_compare::bitsEqual;
using float_compare::floatOf;
using float_compare::floatsEqual;
using float_compare::identicalBits;
using float_compare::withinOneUlp;

namespace {

// A = (position (1, 2, 3), fromEulerAngles(0.3, -1.2, 2.5)) and B = (position (-0.5, 0.25, 4), fromEulerAngles(1, 2, 3)),
// with the orientations given as bits so that the arithmetic below is exact.
Transform transformA()
{
	return Transform(Vector3(1, 2, 3),
	                 Quaternion(floatOf(0x3F11970B), floatOf(0xBD71AA9E), floatOf(0x3F4D1121), floatOf(0x3E358106)));
}
Transform transformB()
{
	return Transform(Vector3(-0.5f, 0.25f, 4),
	                 Quaternion(floatOf(0xBF37E1A9), floatOf(0x3E9F09E8), floatOf(0x3EE38D00), floatOf(0x3EDF3536)));
}

} // namespace

TEST(TransformComposition, AddsThePositionFirst)
{
	const Transform ab = transformA() * transformB();
	EXPECT_TRUE(bitsEqual(ab.position, {0x4093C864, 0x3EF2F06F, 0x407C822F}));
	EXPECT_TRUE(bitsEqual(ab.orientation, {0xBE1E22A2, 0xBF4C7DFC, 0x3F0FF0CB, 0x3E17A3CE}));
	// Carrying B's position as a point adds A's position last, which rounds y the other way.
	EXPECT_TRUE(bitsEqual(transformA() * transformB().position, {0x4093C864, 0x3EF2F070, 0x407C822F}));
}

TEST(TransformInverse, ConjugatesAndRotatesTheNegatedPosition)
{
	const Transform inverse = transformA().getInverse();
	EXPECT_TRUE(bitsEqual(inverse.position, {0xC03C2168, 0x3FF1F31D, 0xBFAB1144}));
	EXPECT_TRUE(identicalBits(inverse.orientation, transformA().orientation.getConjugate()));
	EXPECT_TRUE(bitsEqual(inverse * Vector3(0.7f, -1.1f, 2.3f), {0xBF9E69E4, 0x403A7EDE, 0x3ED1375C}));

	// The identity orientation leaves only the negation of the position visible, and conjugating
	// it turns the zero vector part into negative zeros.
	const Transform shifted(Vector3(1, 2, 3), Quaternion::identity());
	EXPECT_TRUE(floatsEqual(shifted.getInverse(), {-1, -2, -3, -0.0f, -0.0f, -0.0f, 1}));
}

TEST(TransformPoint, RotatesScalesAndTranslates)
{
	// A quaternion that is not unit scales by its squared length: 2² · 1 = 4, and adding the
	// position gives 4 + 1 = 5.
	const Transform scaling(Vector3(1, 0, 0), Quaternion(0, 0, 0, 2));
	EXPECT_TRUE(floatsEqual(scaling * Vector3(1, 0, 0), {5, 0, 0}));
}

TEST(TransformOpenGL, WritesColumnMajorMatrix)
{
	float matrix[16];
	transformA().getOpenGLMatrix(matrix);
	// The last four entries are the position (1, 2, 3) followed by 1; entries 3, 7 and 11 are 0.
	EXPECT_TRUE(bitsEqual(matrix, {0xBE94A242, 0x3E5E10CE, 0x3F6E9A1C, 0, 0xBEB3C083, 0xBF6E21C2, 0x3DDB4EE0, 0, 0x3F63E4A6,
	                               0xBE979E9D, 0x3EB13DA9, 0, 0x3F800000, 0x40000000, 0x40400000, 0x3F800000}));

	const Transform z90(Vector3(), Quaternion(0, 0, floatOf(0x3F3504F4), floatOf(0x3F3504F4)));
	z90.getOpenGLMatrix(matrix);
	EXPECT_TRUE(floatsEqual(matrix, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
}

TEST(TransformOpenGL, ReadsRotationAndPositionOnly)
{
	float matrix[16];
	transformA().getOpenGLMatrix(matrix);
	matrix[3] = matrix[7] = matrix[11] = matrix[15] = 42.0f;
	Transform read;
	read.setFromOpenGL(matrix);
	EXPECT_TRUE(floatsEqual(read.position, {1, 2, 3}));
	// The trip through the matrix costs one ulp in y, z and w against transformA's orientation, so
	// equality with the original would fail here.
	EXPECT_TRUE(bitsEqual(read.orientation, {0x3F11970B, 0xBD71AA9D, 0x3F4D1120, 0x3E358105}));
}

TEST(TransformInterpolation, BlendsPositionsAndSlerpsOrientations)
{
	const Transform between = Transform::interpolateTransforms(transformA(), transformB(), 0.3f);
	// For x this is 0.7 · 1 + 0.3 · (-0.5) = 0.55.
	EXPECT_TRUE(bitsEqual(between.position, {0x3F0CCCCC, 0x3FBCCCCD, 0x40533333}));
	EXPECT_TRUE(withinOneUlp(between.orientation, {0x3E3909DA, 0x3DB44C8A, 0x3F69C120, 0x3EB5A03E}));

	const Transform from(Vector3(0, 0, 0), Quaternion::identity());
	const Transform to(Vector3(4, 8, 12), Quaternion::identity());
	EXPECT_TRUE(floatsEqual(Transform::interpolateTransforms(from, to, 0.25f).position, {1, 2, 3}));
}

TEST(TransformIdentity, DefaultIsTheIdentity)
{
	EXPECT_TRUE(floatsEqual(Transform(), {0, 0, 0, 0, 0, 0, 1}));
	// Starts from a transform with no zero component, so a component that the reset leaves out
	// would show.
	Transform t = transformA();
	t.setToIdentity();
	EXPECT_TRUE(identicalBits(t, Transform::identity()));
}
