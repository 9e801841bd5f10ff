/*
 * Checks the 3x3 matrix functions against expected values written out as literals or bit patterns,
 * so that a change in the order of the float operations can show up as well as a wrong formula.
 * Each test builds its own matrices and passes them by address; results come back by value, except
 * for the reset and scaling functions, which change their argument in place. The inputs are picked
 * so that swapped indices, swapped factors, lost zero signs or skipped elements change the
 * outcome.
 */
#include <kestrune.h>

#include "float_compare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using float_compare::bitsEqual;
using float_compare::floatsEqual;
using float_compare::identicalBits;

namespace {

constexpr float cNaN = std::numeric_limits<float>::quiet_NaN();

// Nine distinct elements expose a mixed-up row, column or transpose. The matrix is also singular,
// since its first and third rows add up to twice the second.
Matrix3x3 oneToNine()
{
	return CreateMatrix(1, 2, 3, 4, 5, 6, 7, 8, 9);
}

} // namespace

TEST(MatrixLayout, RowAfterRow)
{
	const Matrix3x3 m = oneToNine();
	EXPECT_TRUE(floatsEqual(m, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
	EXPECT_TRUE(floatsEqual(MatrixGetRow(&m, 1), {4, 5, 6}));
	EXPECT_TRUE(floatsEqual(MatrixGetColumn(&m, 1), {2, 5, 8}));
	EXPECT_TRUE(floatsEqual(MatrixGetRow(&m, 2), {7, 8, 9}));
	EXPECT_TRUE(floatsEqual(MatrixGetColumn(&m, 0), {1, 4, 7}));
	EXPECT_TRUE(floatsEqual(MatrixGetTranspose(&m), {1, 4, 7, 2, 5, 8, 3, 6, 9}));
	EXPECT_EQ(MatrixGetTrace(&m), 15.0f);
}

TEST(MatrixDeterminant, SingularMatrixHasNoInverse)
{
	const Matrix3x3 m = oneToNine();
	// 1·(45-48) - 2·(36-42) + 3·(32-35) = -3 + 12 - 9 = 0, exact in floats. No cofactor of this
	// matrix is zero, so multiplying by 1/0 gives infinities and no NaN.
	EXPECT_TRUE(floatsEqual(MatrixGetDeterminant(&m), {0.0f}));
	for (float element : float_compare::floatsOf(MatrixGetInverse(&m)))
		EXPECT_TRUE(std::isinf(element));

	const Matrix3x3 identity = CreateIdentityMatrix();
	EXPECT_EQ(MatrixGetDeterminant(&identity), 1.0f);
	EXPECT_EQ(MatrixGetTrace(&identity), 3.0f);
}

TEST(MatrixInverse, ReciprocalOfTheDeterminantTimesCofactors)
{
	const Matrix3x3 m = CreateMatrix(0.3f, -0.2f, 0.7f, 1.5f, 0.25f, -0.4f, -0.9f, 0.6f, 2.2f);
	EXPECT_TRUE(bitsEqual(MatrixGetDeterminant(&m), {0x3FCE6666}));
	// The eighth element is -(0.3·0.6 - 0.2·0.9), zero on paper; rounding leaves a tiny negative
	// remainder, which the pattern fixes too.
	EXPECT_TRUE(bitsEqual(MatrixGetInverse(&m), {0x3EFAD71F, 0x3F088889, 0xBD715091, 0xBFE96074, 0x3F4CCCCC, 0x3F39BFB3,
	                                             0x3F329ACA, 0xB21EC27B, 0x3E6E23B8}));
	const Matrix3x3 identity = CreateIdentityMatrix();
	// The -0.0 entries sit where a cofactor takes a minus sign: there a zero minor is negated.
	EXPECT_TRUE(floatsEqual(MatrixGetInverse(&identity), {1, -0.0f, 0, -0.0f, 1, -0.0f, 0, -0.0f, 1}));
}

TEST(MatrixProduct, LeftFactorRowsTimesRightFactorColumns)
{
	const Matrix3x3 a = oneToNine();
	const Matrix3x3 b = MatrixGetTranspose(&a);
	EXPECT_TRUE(floatsEqual(MatrixMul(&a, &b), {14, 32, 50, 32, 77, 122, 50, 122, 194}));
	// Both products are symmetric, so only their values tell the order: the first corner is 1+4+9
	// = 14 above and 1+16+49 = 66 here.
	EXPECT_TRUE(floatsEqual(MatrixMul(&b, &a), {66, 78, 90, 78, 93, 108, 90, 108, 126}));

	const Vector3 x(1, 0, 0);
	EXPECT_TRUE(floatsEqual(MatrixMulVector(&a, &x), {1, 4, 7}));

	const Matrix3x3 general = CreateMatrix(0.3f, -0.2f, 0.7f, 1.5f, 0.25f, -0.4f, -0.9f, 0.6f, 2.2f);
	const Matrix3x3 identity = CreateIdentityMatrix();
	EXPECT_TRUE(identicalBits(MatrixMul(&general, &identity), general));
	EXPECT_TRUE(identicalBits(MatrixMul(&identity, &general), general));
}

TEST(MatrixProduct, SumsGroupFromTheLeft)
{
	// (1·1 + 1e8·1) + (-1e8)·1: the 1 is lost before -1e8 comes in; summed from the right it would be kept.
	const Matrix3x3 m = CreateMatrix(1, 1e8f, -1e8f, 0, 0, 0, 0, 0, 0);
	const Vector3 ones(1, 1, 1);
	EXPECT_EQ(MatrixMulVector(&m, &ones).x, 0.0f);
	// The ones in the first column make element (0, 0) of the product the same sum as above.
	const Matrix3x3 column = CreateMatrix(1, 0, 0, 1, 0, 0, 1, 0, 0);
	EXPECT_EQ(MatrixMul(&m, &column).rows[0].x, 0.0f);
}

TEST(MatrixSignBits, NegationAndAbsoluteValue)
{
	Matrix3x3 zero = CreateIdentityMatrix();
	MatrixSetToZero(&zero);
	// Negation has to flip the sign bit: 0 - x would turn +0 into +0.
	const Matrix3x3 negated = MatrixNeg(&zero);
	EXPECT_TRUE(bitsEqual(
	    negated, {0x80000000, 0x80000000, 0x80000000, 0x80000000, 0x80000000, 0x80000000, 0x80000000, 0x80000000, 0x80000000}));
	EXPECT_TRUE(bitsEqual(MatrixGetAbsoluteMatrix(&negated), {0, 0, 0, 0, 0, 0, 0, 0, 0}));

	// A NaN fails every comparison, so an absolute value written as x < 0 ? -x : x would leave its
	// sign bit set.
	const Matrix3x3 withNaN = CreateMatrix(-cNaN, -1, 2, 0, 0, 0, 0, 0, 0);
	const Matrix3x3 absolute = MatrixGetAbsoluteMatrix(&withNaN);
	EXPECT_TRUE(std::isnan(absolute.rows[0].x));
	EXPECT_FALSE(std::signbit(absolute.rows[0].x));
	EXPECT_TRUE(std::signbit(MatrixNeg(&absolute).rows[0].x));
}

TEST(MatrixReset, IdentityAndZeroOverwriteNaN)
{
	Matrix3x3 m = CreateMatrix(cNaN, cNaN, cNaN, cNaN, cNaN, cNaN, cNaN, cNaN, cNaN);
	MatrixSetToIdentity(&m);
	EXPECT_TRUE(bitsEqual(m, {0x3F800000, 0, 0, 0, 0x3F800000, 0, 0, 0, 0x3F800000}));
	EXPECT_TRUE(identicalBits(CreateIdentityMatrix(), m));
	// Refilled with NaN, because the zeros left by the identity would hide an element that the
	// next reset skips.
	m = CreateMatrix(cNaN, cNaN, cNaN, cNaN, cNaN, cNaN, cNaN, cNaN, cNaN);
	MatrixSetToZero(&m);
	EXPECT_TRUE(bitsEqual(m, {0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(MatrixArithmetic, ElementWise)
{
	const Matrix3x3 a = oneToNine();
	const Matrix3x3 b = CreateMatrix(0.5f, 0, -3, 0, 0.5f, 0, 0, 0, 0.5f);
	EXPECT_TRUE(floatsEqual(MatrixAdd(&a, &b), {1.5f, 2, 0, 4, 5.5f, 6, 7, 8, 9.5f}));
	EXPECT_TRUE(floatsEqual(MatrixSub(&a, &b), {0.5f, 2, 6, 4, 4.5f, 6, 7, 8, 8.5f}));
	// Subtraction keeps its order: b - a is the negation, not the same matrix.
	EXPECT_TRUE(floatsEqual(MatrixSub(&b, &a), {-0.5f, -2, -6, -4, -4.5f, -6, -7, -8, -8.5f}));

	// Infinity times 0 is NaN, so scaling by 0 must really multiply and not just clear the matrix.
	Matrix3x3 scaled = CreateMatrix(std::numeric_limits<float>::infinity(), -2, 3, 4, 5, 6, 7, 8, 9);
	MatrixMulThis(&scaled, 0.0f);
	EXPECT_TRUE(std::isnan(scaled.rows[0].x));
	EXPECT_TRUE(floatsEqual(scaled.rows[0].y, {-0.0f}));
	MatrixMulThis(&scaled, -2.0f);
	EXPECT_TRUE(floatsEqual(scaled.rows[2], {-0.0f, -0.0f, -0.0f}));
}
