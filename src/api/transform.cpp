/*
 * Builds, reads, changes and combines transforms through plain functions that forward to the
 * engine's own types. New transforms come back by value, while TransformGetPosition and
 * TransformGetOrientation return pointers into the caller's transform. Apart from the float arrays
 * of the two OpenGL functions, pointers are used untested and must not be null.
 */
#include "engine/math/transform.h"
#include "api/pos_rot.h"
#include "engine/interface_types.h"

Transform TransformFromFromPosMatrix(const Vector3 *position, const Matrix3x3 *rotation)
{
	return Transform(*position, Quaternion(*rotation));
}

Transform TransformFromPosRot(const Vector3 *position, const Vector3 *eulerAngles)
{
	return kestrune::posRotTransform(*position, *eulerAngles);
}

Transform TransformFromPosRotXYZ(float x, float y, float z, float angleX, float angleY, float angleZ)
{
	return kestrune::posRotTransform(x, y, z, angleX, angleY, angleZ);
}

Vector3 *TransformGetPosition(Transform *transform)
{
	// Points into the transform itself: writing through it moves the transform, and it is valid
	// only while that transform lives.
	return &transform->position;
}

void TransformGetPositionXYZ(const Transform *transform, float *outX, float *outY, float *outZ)
{
	*outX = transform->position.x;
	*outY = transform->position.y;
	*outZ = transform->position.z;
}

void TransformSetPosition(Transform *transform, const Vector3 *position)
{
	transform->position = *position;
}

Quaternion *TransformGetOrientation(Transform *transform)
{
	return &transform->orientation;
}

void TransformSetOrientation(Transform *transform, const Quaternion *orientation)
{
	transform->orientation = *orientation;
}

void TransformSetOrientationFromEulerXYZ(Transform *transform, float angleX, float angleY, float angleZ)
{
	// Only the orientation is replaced; the position stays as it was.
	transform->orientation = Quaternion::fromEulerAngles(angleX, angleY, angleZ);
}

void TransformSetOpenGLMatrix(Transform *transform, float *matrix)
{
	// A null array leaves the transform unchanged.
	if (!matrix)
		return;
	transform->setFromOpenGL(matrix);
}

void TransformGetOpenGLMatrix(const Transform *transform, float *outMatrix)
{
	if (!outMatrix)
		return;
	transform->getOpenGLMatrix(outMatrix);
}

void TransformSetToIdentity(Transform *transform)
{
	transform->setToIdentity();
}

Transform TransformGetInverse(const Transform *transform)
{
	return transform->getInverse();
}

Transform TransformInterpolate(const Transform *from, const Transform *to, float factor)
{
	return Transform::interpolateTransforms(*from, *to, factor);
}

Transform TransformGetIdentity()
{
	return Transform::identity();
}

Vector3 TransformMulVector(const Transform *transform, const Vector3 *point)
{
	return *transform * *point;
}

Transform TransformMul(const Transform *a, const Transform *b)
{
	// The order matters: as when a body's transform is multiplied by a proxy shape's local one, b
	// is applied first and a second.
	return *a * *b;
}
