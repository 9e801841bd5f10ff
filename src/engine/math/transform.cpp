/*
 * Composes, inverts and blends position and orientation pairs, and converts them to and from a
 * 16-float column-major array. Inversion and composition never divide by the quaternion's length,
 * so they rely on a unit orientation, while the export rescales through getMatrix.
 */
#include "engine/math/transform.h"

namespace kestrune {

Transform Transform::getInverse() const
{
	const Quaternion conjugate = orientation.getConjugate();
	// Solving p' = q ⊗ p + t for p turns -t by the conjugate too: a quarter turn about z with
	// position (1, 0, 0) inverts to position (0, 1, 0).
	return Transform(conjugate * (-position), conjugate);
}

void Transform::getOpenGLMatrix(float *outMatrix) const
{
	const Matrix3x3 rotation = orientation.getMatrix();
	for (int column = 0; column < 3; ++column)
	{
		// Row 2 of column 1 lands at index 6.
		for (int row = 0; row < 3; ++row)
			outMatrix[4 * column + row] = rotation.rows[row][column];
		outMatrix[4 * column + 3] = 0.0f;
	}
	outMatrix[12] = position.x;
	outMatrix[13] = position.y;
	outMatrix[14] = position.z;
	outMatrix[15] = 1.0f;
}

void Transform::setFromOpenGL(const float *matrix)
{
	// The constructor takes rows but the array holds columns, hence the steps of 4.
	const Matrix3x3 rotation(matrix[0], matrix[4], matrix[8], matrix[1], matrix[5], matrix[9], matrix[2], matrix[6], matrix[10]);
	orientation = Quaternion(rotation);
	position = Vector3(matrix[12], matrix[13], matrix[14]);
}

Transform Transform::interpolateTransforms(const Transform &from, const Transform &to, float factor)
{
	const float fromWeight = 1.0f - factor;
	return Transform(from.position * fromWeight + to.position * factor,
	                 Quaternion::slerp(from.orientation, to.orientation, factor));
}

Transform operator*(const Transform &a, const Transform &b)
{
	// The second half of a.orientation ⊗ b.position, with a's position as the first term of each sum.
	const Quaternion &q = a.orientation;
	const Quaternion p = q.productWithVector(b.position);
	const Vector3 position((((a.position.x + q.w * p.x) - q.z * p.y) + q.y * p.z) - q.x * p.w,
	                       (((a.position.y + q.w * p.y) - q.x * p.z) + q.z * p.x) - q.y * p.w,
	                       (((a.position.z + q.w * p.z) - q.y * p.x) + q.x * p.y) - q.z * p.w);
	return Transform(position, q * b.orientation);
}

} // namespace kestrune
