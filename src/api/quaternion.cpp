/*
 * Gives C-style access to the engine's quaternion: building one from angles or a matrix, changing
 * it in place, and computing new values from it. Functions taking a non-const Quaternion pointer
 * overwrite that quaternion, while those taking const pointers leave their input as it was.
 * Pointers are dereferenced untested and must be valid.
 */
#include "engine/math/quaternion.h"
#include "engine/interface_types.h"

Quaternion QuaternionIdentity()
{
	return Quaternion::identity();
}

Quaternion QuaternionFromEulerAngles(const Vector3 *angles)
{
	return Quaternion::fromEulerAngles(*angles);
}

Quaternion QuaternionFromEulerAnglesXYZ(float angleX, float angleY, float angleZ)
{
	return Quaternion::fromEulerAngles(angleX, angleY, angleZ);
}

Quaternion QuaternionFromMatrix(const Matrix3x3 *matrix)
{
	return Quaternion(*matrix);
}

void QuaternionInitWithEulerAnglesXYZ(Quaternion *quaternion, float angleX, float angleY, float angleZ)
{
	quaternion->initWithEulerAngles(angleX, angleY, angleZ);
}

void QuaternionInitWithEulerAngles(Quaternion *quaternion, const Vector3 *angles)
{
	// This engine call takes three floats, so the vector is split, which makes the result the same
	// as that of the XYZ form.
	quaternion->initWithEulerAngles(angles->x, angles->y, angles->z);
}

void QuaternionGetRotationAngleAxisXYZ(const Quaternion *quaternion, float *outAngle, float *outAxisX, float *outAxisY,
                                       float *outAxisZ)
{
	// The engine writes the axis into a Vector3, so a local one receives it before its parts go to
	// the three floats; the angle is written straight to the caller.
	Vector3 axis;
	quaternion->getRotationAngleAxis(*outAngle, axis);
	*outAxisX = axis.x;
	*outAxisY = axis.y;
	*outAxisZ = axis.z;
}

void QuaternionGetRotationAngleAxis(const Quaternion *quaternion, float *outAngle, Vector3 *outAxis)
{
	quaternion->getRotationAngleAxis(*outAngle, *outAxis);
}

void QuaternionMulWith(Quaternion *quaternion, const Quaternion *factor)
{
	*quaternion *= *factor;
}

// A zero quaternion has length 0 and stands for no rotation; QuaternionSetToIdentity gives the one
// that leaves vectors unturned.
void QuaternionSetToZero(Quaternion *quaternion)
{
	quaternion->setToZero();
}

void QuaternionSetToIdentity(Quaternion *quaternion)
{
	quaternion->setToIdentity();
}

float QuaternionGetLength(const Quaternion *quaternion)
{
	return quaternion->length();
}

// Skips the square root: components 0, 3, 0, 4 give 25 here and 5 from QuaternionGetLength.
float QuaternionGetLengthSquare(const Quaternion *quaternion)
{
	return quaternion->lengthSquare();
}

void QuaternionNormalize(Quaternion *quaternion)
{
	quaternion->normalize();
}

// Gives the same result as QuaternionGetUnit, through the same engine call; QuaternionNormalize is
// the in-place counterpart.
Quaternion QuaternionNormalized(const Quaternion *quaternion)
{
	return quaternion->getUnit();
}

void QuaternionInverse(Quaternion *quaternion)
{
	quaternion->inverse();
}

Quaternion QuaternionGetUnit(const Quaternion *quaternion)
{
	return quaternion->getUnit();
}

// For a unit quaternion the conjugate is also the inverse.
Quaternion QuaternionGetConjugate(const Quaternion *quaternion)
{
	return quaternion->getConjugate();
}

Quaternion QuaternionGetInverse(const Quaternion *quaternion)
{
	return quaternion->getInverse();
}

Matrix3x3 QuaternionGetMatrix(const Quaternion *quaternion)
{
	return quaternion->getMatrix();
}

float QuaternionGetDot(const Quaternion *a, const Quaternion *b)
{
	return a->dot(*b);
}

// By the usual slerp convention t runs from 0 at from to 1 at to; it is passed on without clamping
// here.
Quaternion QuaternionSlerp(const Quaternion *from, const Quaternion *to, float t)
{
	return Quaternion::slerp(*from, *to, t);
}

void QuaternionAddToThis(Quaternion *quaternion, const Quaternion *other)
{
	*quaternion += *other;
}

void QuaternionSubFromThis(Quaternion *quaternion, const Quaternion *other)
{
	*quaternion -= *other;
}

// Scaling changes the length too: a unit quaternion times 2 has length 2 and needs normalising
// before it serves as a plain rotation.
void QuaternionMulThis(Quaternion *quaternion, float factor)
{
	*quaternion *= factor;
}

Quaternion QuaternionAdd(const Quaternion *a, const Quaternion *b)
{
	return *a + *b;
}

Quaternion QuaternionSub(const Quaternion *a, const Quaternion *b)
{
	return *a - *b;
}

// Order matters: the unit i times j gives k, while j times i gives minus k.
Quaternion QuaternionMul(const Quaternion *a, const Quaternion *b)
{
	return *a * *b;
}

Vector3 QuaternionMulVector(const Quaternion *quaternion, const Vector3 *vector)
{
	return *quaternion * *vector;
}
