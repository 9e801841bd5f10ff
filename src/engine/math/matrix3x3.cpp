/*
 * Builds matrix results a row at a time: the transpose, the product and the operators that add,
 * subtract, negate or scale hand eachRow a callable that maps a row index to a Vector3. The rows
 * gather in a separate matrix while the operands are only read, so m = m * m is sound. The inverse
 * instead writes out its nine cofactors and scales them by one reciprocal.
 */
#include "engine/math/matrix3x3.h"

#include <cmath>

namespace kestrune {

namespace {

// Applies an operation to every row, which is the same as to every element for the element-wise operations.
template <typename Operation> Matrix3x3 eachRow(Operation operation)
{
	Matrix3x3 result;
	for (int row = 0; row < 3; ++row)
		result.rows[row] = operation(row);
	return result;
}

} // namespace

Matrix3x3 Matrix3x3::getTranspose() const
{
	// Row r of the result is column r here, so element (0, 2) comes from (2, 0).
	return eachRow([this](int row) { return getColumn(row); });
}

float Matrix3x3::getDeterminant() const
{
	const Vector3 &r0 = rows[0];
	const Vector3 &r1 = rows[1];
	const Vector3 &r2 = rows[2];
	// The 2x2 minors of the lower two rows; k1 keeps its plain sign, which is why the sum below
	// subtracts it. For diag(2, 3, 4), k0 = 12 and k1 = k2 = 0, giving 24.
	const float k0 = r1.y * r2.z - r2.y * r1.z;
	const float k1 = r1.x * r2.z - r2.x * r1.z;
	const float k2 = r1.x * r2.y - r2.x * r1.y;
	return (r0.x * k0 - r0.y * k1) + r0.z * k2;
}

float Matrix3x3::getTrace() const
{
	return (rows[0].x + rows[1].y) + rows[2].z;
}

Matrix3x3 Matrix3x3::getInverse() const
{
	// The adjugate times one reciprocal of the determinant; a "-(a - b)" cofactor turns a +0 difference into -0.
	const float reciprocal = 1.0f / getDeterminant();
	const float m00 = rows[0].x, m01 = rows[0].y, m02 = rows[0].z;
	const float m10 = rows[1].x, m11 = rows[1].y, m12 = rows[1].z;
	const float m20 = rows[2].x, m21 = rows[2].y, m22 = rows[2].z;
	// Already in transposed order: the second entry is the cofactor of m10, not of m01. With a
	// determinant of zero the reciprocal is infinite, so entries turn infinite or NaN.
	const Matrix3x3 cofactors(m11 * m22 - m21 * m12, -(m01 * m22 - m21 * m02), m01 * m12 - m02 * m11, -(m10 * m22 - m20 * m12),
	                          m00 * m22 - m20 * m02, -(m00 * m12 - m10 * m02), m10 * m21 - m20 * m11, -(m00 * m21 - m20 * m01),
	                          m00 * m11 - m01 * m10);
	return cofactors * reciprocal;
}

Matrix3x3 Matrix3x3::getAbsoluteMatrix() const
{
	return eachRow([this](int row) { return rows[row].getAbsoluteVector(); });
}

Matrix3x3 &Matrix3x3::operator*=(float factor)
{
	// By reference, so the stored rows are scaled rather than copies.
	for (Vector3 &row : rows)
		row *= factor;
	return *this;
}

Matrix3x3 operator+(const Matrix3x3 &a, const Matrix3x3 &b)
{
	return eachRow([&](int row) { return a.rows[row] + b.rows[row]; });
}

Matrix3x3 operator-(const Matrix3x3 &a, const Matrix3x3 &b)
{
	return eachRow([&](int row) { return a.rows[row] - b.rows[row]; });
}

Matrix3x3 operator-(const Matrix3x3 &m)
{
	return eachRow([&](int row) { return -m.rows[row]; });
}

Matrix3x3 operator*(const Matrix3x3 &m, float factor)
{
	return eachRow([&](int row) { return m.rows[row] * factor; });
}

Matrix3x3 operator*(float factor, const Matrix3x3 &m)
{
	return m * factor;
}

Matrix3x3 operator*(const Matrix3x3 &a, const Matrix3x3 &b)
{
	return eachRow([&](int row) {
		const Vector3 &left = a.rows[row];
		return Vector3(left.dot(b.getColumn(0)), left.dot(b.getColumn(1)), left.dot(b.getColumn(2)));
	});
}

Vector3 operator*(const Matrix3x3 &m, const Vector3 &v)
{
	return Vector3(m.rows[0].dot(v), m.rows[1].dot(v), m.rows[2].dot(v));
}

} // namespace kestrune
