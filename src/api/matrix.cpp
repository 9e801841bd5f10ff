/*
 * Gives C-style access to the engine's 3x3 matrix, forwarding each call to a member or operator.
 * The two setters and MatrixMulThis change the matrix they are given; the other functions leave
 * their arguments alone and return a value. Pointers are dereferenced untested and must be valid.
 */
#include "engine/interface_types.h"
#include "engine/math/matrix3x3.h"

Matrix3x3 CreateMatrix(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
{
	return Matrix3x3(m00, m01, m02, m10, m11, m12, m20, m21, m22);
}

Matrix3x3 CreateIdentityMatrix()
{
	return Matrix3x3::identity();
}

void MatrixSetToIdentity(Matrix3x3 *matrix)
{
	matrix->setToIdentity();
}

void MatrixSetToZero(Matrix3x3 *matrix)
{
	matrix->setToZero();
}

// The column goes to the engine with no range test here; a 3x3 matrix has columns 0 to 2.
Vector3 MatrixGetColumn(const Matrix3x3 *matrix, int32_t column)
{
	return matrix->getColumn(column);
}

Vector3 MatrixGetRow(const Matrix3x3 *matrix, int32_t row)
{
	return matrix->getRow(row);
}

Matrix3x3 MatrixGetTranspose(const Matrix3x3 *matrix)
{
	return matrix->getTranspose();
}

float MatrixGetDeterminant(const Matrix3x3 *matrix)
{
	return matrix->getDeterminant();
}

float MatrixGetTrace(const Matrix3x3 *matrix)
{
	return matrix->getTrace();
}

Matrix3x3 MatrixGetInverse(const Matrix3x3 *matrix)
{
	return matrix->getInverse();
}

Matrix3x3 MatrixGetAbsoluteMatrix(const Matrix3x3 *matrix)
{
	return matrix->getAbsoluteMatrix();
}

Matrix3x3 MatrixAdd(const Matrix3x3 *a, const Matrix3x3 *b)
{
	return *a + *b;
}

Matrix3x3 MatrixSub(const Matrix3x3 *a, const Matrix3x3 *b)
{
	return *a - *b;
}

Matrix3x3 MatrixNeg(const Matrix3x3 *matrix)
{
	return -*matrix;
}

void MatrixMulThis(Matrix3x3 *matrix, float factor)
{
	*matrix *= factor;
}

// Operand order matters, since matrix products do not commute: a stays on the left.
Matrix3x3 MatrixMul(const Matrix3x3 *a, const Matrix3x3 *b)
{
	return *a * *b;
}

Vector3 MatrixMulVector(const Matrix3x3 *matrix, const Vector3 *vector)
{
	return *matrix * *vector;
}
