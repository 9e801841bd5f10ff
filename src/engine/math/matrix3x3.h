#pragma once

#include "engine/math/vector3.h"

#include <type_traits>

namespace kestrune {

// Nine floats, three rows of three, row after row (element rc is rows[r][c]), laid out as the public header's
// Matrix3x3. Not trivially copyable, so results travel in caller memory.
struct Matrix3x3
{
	Vector3 rows[3];

	// The zero matrix.
	Matrix3x3()
	{
	}
	Matrix3x3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
	    : rows{Vector3(m00, m01, m02), Vector3(m10, m11, m12), Vector3(m20, m21, m22)}
	{
	}
	Matrix3x3(const Matrix3x3 &other) : rows{other.rows[0], other.rows[1], other.rows[2]}
	{
	}
	Matrix3x3 &operator=(const Matrix3x3 &other)
	{
		rows[0] = other.rows[0];
		rows[1] = other.rows[1];
		rows[2] = other.rows[2];
		return *this;
	}

	static Matrix3x3 identity()
	{
		return Matrix3x3(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
	}
	static Matrix3x3 zero()
	{
		return Matrix3x3();
	}
	void setToIdentity()
	{
		*this = identity();
	}
	void setToZero()
	{
		*this = zero();
	}

	// Row or column 0, 1 or 2; the index is not checked.
	Vector3 getRow(int index) const
	{
		return rows[index];
	}
	Vector3 getColumn(int index) const
	{
		return Vector3(rows[0][index], rows[1][index], rows[2][index]);
	}

	Matrix3x3 getTranspose() const;
	// Expanded along the first row.
	float getDeterminant() const;
	// (m00 + m11) + m22
	float getTrace() const;
	// Cofactors times one reciprocal of the determinant, which is not tested.
	Matrix3x3 getInverse() const;
	// Sign bits cleared.
	Matrix3x3 getAbsoluteMatrix() const;

	Matrix3x3 &operator*=(float factor);
};

static_assert(!std::is_trivially_copyable_v<Matrix3x3>, "a Matrix3x3 result must travel in caller memory");
static_assert(std::is_standard_layout_v<Matrix3x3> && sizeof(Matrix3x3) == 36, "Matrix3x3 is nine floats");

Matrix3x3 operator+(const Matrix3x3 &a, const Matrix3x3 &b);
Matrix3x3 operator-(const Matrix3x3 &a, const Matrix3x3 &b);
// Sign bits flipped.
Matrix3x3 operator-(const Matrix3x3 &m);
Matrix3x3 operator*(const Matrix3x3 &m, float factor);
Matrix3x3 operator*(float factor, const Matrix3x3 &m);
// Element rc is (ar0·b0c + ar1·b1c) + ar2·b2c.
Matrix3x3 operator*(const Matrix3x3 &a, const Matrix3x3 &b);
// Component r is (mr0·x + mr1·y) + mr2·z: the vector as a column on the right.
Vector3 operator*(const Matrix3x3 &m, const Vector3 &v);

} // namespace kestrune
