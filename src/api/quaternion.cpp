/*
 * C functions for quaternion arithmetic, each passing to one operation of the engine's type. They
 * come in two styles: some return a new value and leave their operands alone, others overwrite the
 * quaternion behind the first pointer, and several operations exist in both. Pointers are followed
 * without a test and must be valid.
 */
#include "engine/math/quaternion.h"
#include "engine/interface_types.h"

KESTRUNE_API Quaternion QuaternionIdentity()
{
	return Quaternion::identity();
}

KESTRUNE_API Quaternion QuaternionFromEulerAngles(const Vector3 *angles)
{
	return Quaternion::fromEulerAngles(*angles);
}

KESTRUNE_API Quaternion QuaternionFromEulerAnglesXYZ(float angleX, float angleY, float angleZ)
{
	return Quaternion::fromEulerAngles(angleX, angleY, angleZ);
}

KESTRUNE_API Quaternion QuaternionFromMatrix(const Matrix3x3 *matrix)
{
	return Quaternion(*matrix);
}

KESTRUNE_API void QuaternionInitWithEulerAnglesXYZ(Quaternion *quaternion, float angleX, float angleY, float angleZ)
{
	quaternion->initWithEulerAngles(angleX, angleY, angleZ);
}

KESTRUNE_API void QuaternionInitWithEulerAngles(Quaternion *quaternion, const Vector3 *angles)
{
	// The vector is split into three floats so that this form and the XYZ form run the same
	// method.
	quaternion->initWithEulerAngles(angles->x, angles->y, angles->z);
}

KESTRUNE_API void QuaternionGetRotationAngleAxisXYZ(const Quaternion *quaternion, float *outAngle, float *outAxisX, float *outAxisY,
                                       float *outAxisZ)
{
	// The engine writes the axis as one vector, so it lands in a local and is then spread over the
	// caller's three floats; the angle goes straight to its target.
	Vector3 axis;
	quaternion->getRotationAngleAxis(*outAngle, axis);
	*outAxisX = axis.x;
	*outAxisY = axis.y;
	*outAxisZ = axis.z;
}

KESTRUNE_API void QuaternionGetRotationAngleAxis(const Quaternion *quaternion, float *outAngle, Vector3 *outAxis)
{
	quaternion->getRotationAngleAxis(*outAngle, *outAxis);
}

// Multiplies by another quaternion, in the order quaternion * factor; QuaternionMulThis uses the
// same operator with a float and only scales.
KESTRUNE_API void QuaternionMulWith(Quaternion *quaternion, const Quaternion *factor)
{
	*quaternion *= *factor;
}

KESTRUNE_API void QuaternionSetToZero(Quaternion *quaternion)
{
	// A quaternion of length 0 describes no rotation and cannot be scaled to length 1. To reset to
	// no rotation, use QuaternionSetToIdentity.
	quaternion->setToZero();
}

KESTRUNE_API void QuaternionSetToIdentity(Quaternion *quaternion)
{
	quaternion->setToIdentity();
}

KESTRUNE_API float QuaternionGetLength(const Quaternion *quaternion)
{
	return quaternion->length();
}

KESTRUNE_API float QuaternionGetLengthSquare(const Quaternion *quaternion)
{
	// For components 1, 2, 2, 0 the squared length is 9, where the length is 3; comparing squares
	// spares the root.
	return quaternion->lengthSquare();
}

KESTRUNE_API void QuaternionNormalize(Quaternion *quaternion)
{
	quaternion->normalize();
}

KESTRUNE_API Quaternion QuaternionNormalized(const Quaternion *quaternion)
{
	// Returns the scaled copy and leaves its input as it was, unlike QuaternionNormalize;
	// QuaternionGetUnit makes the same call.
	return quaternion->getUnit();
}

KESTRUNE_API void QuaternionInverse(Quaternion *quaternion)
{
	quaternion->inverse();
}

KESTRUNE_API Quaternion QuaternionGetUnit(const Quaternion *quaternion)
{
	return quaternion->getUnit();
}

KESTRUNE_API Quaternion QuaternionGetConjugate(const Quaternion *quaternion)
{
	// Conjugate and inverse agree only at length 1: for the real quaternion 2 the conjugate is 2
	// but the inverse is 0.5.
	return quaternion->getConjugate();
}

KESTRUNE_API Quaternion QuaternionGetInverse(const Quaternion *quaternion)
{
	return quaternion->getInverse();
}

KESTRUNE_API Matrix3x3 QuaternionGetMatrix(const Quaternion *quaternion)
{
	return quaternion->getMatrix();
}

KESTRUNE_API float QuaternionGetDot(const Quaternion *a, const Quaternion *b)
{
	return a->dot(*b);
}

KESTRUNE_API Quaternion QuaternionSlerp(const Quaternion *from, const Quaternion *to, float t)
{
	// t runs from 0, which stands for from, to 1, which stands for to.
	return Quaternion::slerp(*from, *to, t);
}

KESTRUNE_API void QuaternionAddToThis(Quaternion *quaternion, const Quaternion *other)
{
	*quaternion += *other;
}

KESTRUNE_API void QuaternionSubFromThis(Quaternion *quaternion, const Quaternion *other)
{
	*quaternion -= *other;
}

KESTRUNE_API void QuaternionMulThis(Quaternion *quaternion, float factor)
{
	*quaternion *= factor;
}

KESTRUNE_API Quaternion QuaternionAdd(const Quaternion *a, const Quaternion *b)
{
	// A sum of unit quaternions is generally not of unit length: identity plus identity has length
	// 2. Normalise before using it as a rotation.
	return *a + *b;
}

KESTRUNE_API Quaternion QuaternionSub(const Quaternion *a, const Quaternion *b)
{
	return *a - *b;
}

KESTRUNE_API Quaternion QuaternionMul(const Quaternion *a, const Quaternion *b)
{
	// Not commutative: used as a rotation, a * b turns by b first and then by a.
	return *a * *b;
}

KESTRUNE_API Vector3 QuaternionMulVector(const Quaternion *quaternion, const Vector3 *vector)
{
	return *quaternion * *vector;
}
