/*
 * C functions for 3x3 matrix arithmetic, each a single call or operator on the engine's matrix
 * type. Results come back by value and leave the operands alone, except that the two SetTo
 * functions and MatrixMulThis change the matrix they are given. Pointers are followed without a
 * test, so they must be valid.
 */
#include "engine/interface_types.h"
#include "engine/math/matrix3x3.h"

KESTRUNE_API Matrix3x3 CreateMatrix(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
{
	return Matrix3x3(m00, m01, m02, m10, m11, m12, m20, m21, m22);
}

KESTRUNE_API Matrix3x3 CreateIdentityMatrix()
{
	return Matrix3x3::identity();
}

KESTRUNE_API void MatrixSetToIdentity(Matrix3x3 *matrix)
{
	matrix->setToIdentity();
}

KESTRUNE_API void MatrixSetToZero(Matrix3x3 *matrix)
{
	matrix->setToZero();
}

KESTRUNE_API Vector3 MatrixGetColumn(const Matrix3x3 *matrix, int32_t column)
{
	// The index is passed on untested; columns, like rows, run from 0 to 2.
	return matrix->getColumn(column);
}

KESTRUNE_API Vector3 MatrixGetRow(const Matrix3x3 *matrix, int32_t row)
{
	return matrix->getRow(row);
}

KESTRUNE_API Matrix3x3 MatrixGetTranspose(const Matrix3x3 *matrix)
{
	return matrix->getTranspose();
}

KESTRUNE_API float MatrixGetDeterminant(const Matrix3x3 *matrix)
{
	return matrix->getDeterminant();
}

KESTRUNE_API float MatrixGetTrace(const Matrix3x3 *matrix)
{
	return matrix->getTrace();
}

KESTRUNE_API Matrix3x3 MatrixGetInverse(const Matrix3x3 *matrix)
{
	// A matrix with determinant 0, such as one just set to zero, has no inverse;
	// MatrixGetDeterminant lets the caller find that out first.
	return matrix->getInverse();
}

KESTRUNE_API Matrix3x3 MatrixGetAbsoluteMatrix(const Matrix3x3 *matrix)
{
	return matrix->getAbsoluteMatrix();
}

KESTRUNE_API Matrix3x3 MatrixAdd(const Matrix3x3 *a, const Matrix3x3 *b)
{
	return *a + *b;
}

KESTRUNE_API Matrix3x3 MatrixSub(const Matrix3x3 *a, const Matrix3x3 *b)
{
	return *a - *b;
}

KESTRUNE_API Matrix3x3 MatrixNeg(const Matrix3x3 *matrix)
{
	return -*matrix;
}

KESTRUNE_API void MatrixMulThis(Matrix3x3 *matrix, float factor)
{
	*matrix *= factor;
}

KESTRUNE_API Matrix3x3 MatrixMul(const Matrix3x3 *a, const Matrix3x3 *b)
{
	// Order matters: applied to a vector, the product a * b acts with b first and then a.
	return *a * *b;
}

KESTRUNE_API Vector3 MatrixMulVector(const Matrix3x3 *matrix, const Vector3 *vector)
{
	return *matrix * *vector;
}
