/*
 * Fixes the layout and arithmetic of 3x3 matrices: entries are given row by row, vectors multiply
 * from the right as columns, and products take rows times columns. Small whole-number matrices
 * check the formulas exactly, and bit patterns pin down rounding, signed zeros and NaN where
 * ordinary equality cannot tell results apart. Singular input is not an error here; it flows
 * through as infinities and NaN.
 */
#include "engine/math/matrix3x3.h"

#include "float_compare.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace kestrune;
using float_compare::bitsEqual;
using float_compare::floatsEqual;

namespace {

constexpr float cInfinity = std::numeric_limits<float>::infinity();

// The nine entries all differ, so a swapped row and column shows up. The matrix is also singular,
// which the determinant and inverse tests rely on.
Matrix3x3 oneToNine()
{
	return Matrix3x3(1, 2, 3, 4, 5, 6, 7, 8, 9);
}

} // namespace

TEST(Matrix3x3Layout, RowsThenColumns)
{
	const Matrix3x3 m = oneToNine();
	EXPECT_TRUE(floatsEqual(m, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
	EXPECT_TRUE(floatsEqual(m.getRow(1), {4, 5, 6}));
	EXPECT_TRUE(floatsEqual(m.getColumn(1), {2, 5, 8}));
	EXPECT_TRUE(floatsEqual(m.getTranspose(), {1, 4, 7, 2, 5, 8, 3, 6, 9}));
	// Multiplying by the x axis picks out the first column; a row-vector convention would give 1,
	// 2, 3.
	EXPECT_TRUE(floatsEqual(m * Vector3(1, 0, 0), {1, 4, 7}));
}

TEST(Matrix3x3Product, RowTimesColumn)
{
	const Matrix3x3 a = oneToNine();
	const Matrix3x3 b = a.getTranspose();
	// The first entry is 1 + 4 + 9 = 14, row one with itself. In the reverse order it is 1 + 16 +
	// 49 = 66, column one with itself, so swapped factors cannot pass.
	EXPECT_TRUE(floatsEqual(a * b, {14, 32, 50, 32, 77, 122, 50, 122, 194}));
	EXPECT_TRUE(floatsEqual(b * a, {66, 78, 90, 78, 93, 108, 90, 108, 126}));
}

TEST(Matrix3x3Determinant, ExpandsAlongTheFirstRow)
{
	// 1 × (45 - 48) - 2 × (36 - 42) + 3 × (32 - 35) = -3 + 12 - 9, which is exactly 0 in floats.
	EXPECT_TRUE(floatsEqual(oneToNine().getDeterminant(), {0.0f}));
	EXPECT_TRUE(floatsEqual(Matrix3x3::identity().getDeterminant(), {1.0f}));
	EXPECT_TRUE(bitsEqual(Matrix3x3(0.3f, -0.2f, 0.7f, 1.5f, 0.25f, -0.4f, -0.9f, 0.6f, 2.2f).getDeterminant(), {0x3FCE6666}));
	EXPECT_EQ(oneToNine().getTrace(), 15.0f);
}

TEST(Matrix3x3Inverse, MatchesReferenceValues)
{
	struct Case
	{
		const char *name;
		Matrix3x3 matrix;
		std::uint32_t inverse[9];
	};
	// The inverse is the transposed cofactors times 1/det, with no special path for det = 0. The
	// symmetric matrix has det 40 and first cofactor 19, so its first entry is 19/40 = 0.475. For
	// the singular one 1/0 is infinity and each cofactor supplies the sign: the first is 45 - 48 =
	// -3, hence -∞. For zero, 0 × ∞ gives NaN, and x86 sets the sign bit of a NaN it produces this
	// way.
	const Case cases[] = {
	    // The "-(a - b)" cofactors turn +0 into -0.
	    {"identity",
	     Matrix3x3::identity(),
	     {0x3F800000, 0x80000000, 0, 0x80000000, 0x3F800000, 0x80000000, 0, 0x80000000, 0x3F800000}},
	    {"diag(2,4,8)",
	     Matrix3x3(2, 0, 0, 0, 4, 0, 0, 0, 8),
	     {0x3F000000, 0x80000000, 0, 0x80000000, 0x3E800000, 0x80000000, 0, 0x80000000, 0x3E000000}},
	    // Multiplying by 1/det rounds differently from dividing by det in four of these entries.
	    {"general",
	     Matrix3x3(0.3f, -0.2f, 0.7f, 1.5f, 0.25f, -0.4f, -0.9f, 0.6f, 2.2f),
	     {0x3EFAD71F, 0x3F088889, 0xBD715091, 0xBFE96074, 0x3F4CCCCC, 0x3F39BFB3, 0x3F329ACA, 0xB21EC27B, 0x3E6E23B8}},
	    {"symmetric",
	     Matrix3x3(3, 1, 2, 1, 4, 1, 2, 1, 5),
	     {0x3EF33333, 0xBD99999A, 0xBE333333, 0xBD99999A, 0x3E8CCCCD, 0xBCCCCCCD, 0xBE333333, 0xBCCCCCCD, 0x3E8CCCCD}},
	    {"singular",
	     oneToNine(),
	     {0xFF800000, 0x7F800000, 0xFF800000, 0x7F800000, 0xFF800000, 0x7F800000, 0xFF800000, 0x7F800000, 0xFF800000}},
	    {"zero",
	     Matrix3x3::zero(),
	     {0xFFC00000, 0xFFC00000, 0xFFC00000, 0xFFC00000, 0xFFC00000, 0xFFC00000, 0xFFC00000, 0xFFC00000, 0xFFC00000}},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		const std::uint32_t *i = c.inverse;
		EXPECT_TRUE(bitsEqual(c.matrix.getInverse(), {i[0], i[1], i[2], i[3], i[4], i[5], i[6], i[7], i[8]}));
	}
}

TEST(Matrix3x3SignBits, NegationAndAbsoluteValue)
{
	// Negation flips the sign bit, so +0 becomes -0. Subtracting from zero would give +0 here, a
	// difference that shows just in the bits.
	const Matrix3x3 negatedZero = -Matrix3x3::zero();
	EXPECT_TRUE(bitsEqual(negatedZero, {0x80000000, 0x80000000, 0x80000000, 0x80000000, 0x80000000, 0x80000000, 0x80000000,
	                                    0x80000000, 0x80000000}));
	EXPECT_TRUE(bitsEqual(negatedZero.getAbsoluteMatrix(), {0, 0, 0, 0, 0, 0, 0, 0, 0}));
	const float negativeNaN = -std::numeric_limits<float>::quiet_NaN();
	const Matrix3x3 withNaN(negativeNaN, -1, 2, -3, 4, -5, 6, -7, -cInfinity);
	// The absolute value clears the sign bit of NaN and infinity too, without changing the rest of
	// the value.
	EXPECT_TRUE(bitsEqual(withNaN.getAbsoluteMatrix(), {0x7FC00000, 0x3F800000, 0x40000000, 0x40400000, 0x40800000, 0x40A00000,
	                                                    0x40C00000, 0x40E00000, 0x7F800000}));
}

TEST(Matrix3x3Scaling, ByZeroGivesNaNForInfinityAndNegativeZero)
{
	Matrix3x3 m(cInfinity, -2, 3, 0, 0, 0, 0, 0, 1);
	// A factor of zero takes no shortcut to a zero matrix: ∞ × 0 is NaN and -2 × 0 is -0, so both
	// survive in the result.
	m *= 0.0f;
	EXPECT_TRUE(bitsEqual(m, {0xFFC00000, 0x80000000, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(Matrix3x3Arithmetic, ElementWiseSumAndDifference)
{
	const Matrix3x3 a = oneToNine();
	// Halves on the diagonal alone, so in the sum and difference the other six entries must come
	// through unchanged.
	const Matrix3x3 b = Matrix3x3::identity() * 0.5f;
	EXPECT_TRUE(floatsEqual(a + b, {1.5f, 2, 3, 4, 5.5f, 6, 7, 8, 9.5f}));
	EXPECT_TRUE(floatsEqual(a - b, {0.5f, 2, 3, 4, 4.5f, 6, 7, 8, 8.5f}));
	EXPECT_TRUE(floatsEqual(a * Matrix3x3::identity(), {1, 2, 3, 4, 5, 6, 7, 8, 9}));
	EXPECT_TRUE(floatsEqual(Matrix3x3::identity() * a, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
}
