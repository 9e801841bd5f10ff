/*
 * Exports the engine's Transform operations as plain functions, for callers that hold transforms
 * as bare records. The functions keep no state: they write into the record they are given, return
 * a new value or hand out a pointer into the record. Apart from the OpenGL matrix arguments,
 * pointers are dereferenced untested and must be valid.
 */
#include "engine/math/transform.h"
#include "api/pos_rot.h"
#include "engine/interface_types.h"

KESTRUNE_API Transform TransformFromFromPosMatrix(const Vector3 *position, const Matrix3x3 *rotation)
{
	// The matrix is turned into a quaternion first, since a Transform stores its rotation in that
	// form.
	return Transform(*position, Quaternion(*rotation));
}

KESTRUNE_API Transform TransformFromPosRot(const Vector3 *position, const Vector3 *eulerAngles)
{
	return kestrune::posRotTransform(*position, *eulerAngles);
}

KESTRUNE_API Transform TransformFromPosRotXYZ(float x, float y, float z, float angleX, float angleY, float angleZ)
{
	return kestrune::posRotTransform(x, y, z, angleX, angleY, angleZ);
}

KESTRUNE_API Vector3 *TransformGetPosition(Transform *transform)
{
	// Points into the caller's own record: writing through it moves the transform, and it lasts
	// only as long as that record.
	return &transform->position;
}

KESTRUNE_API void TransformGetPositionXYZ(const Transform *transform, float *outX, float *outY, float *outZ)
{
	*outX = transform->position.x;
	*outY = transform->position.y;
	*outZ = transform->position.z;
}

KESTRUNE_API void TransformSetPosition(Transform *transform, const Vector3 *position)
{
	transform->position = *position;
}

KESTRUNE_API Quaternion *TransformGetOrientation(Transform *transform)
{
	return &transform->orientation;
}

KESTRUNE_API void TransformSetOrientation(Transform *transform, const Quaternion *orientation)
{
	transform->orientation = *orientation;
}

KESTRUNE_API void TransformSetOrientationFromEulerXYZ(Transform *transform, float angleX, float angleY, float angleZ)
{
	// Replaces the whole orientation and does not add to the old one; the position stays as it
	// was.
	transform->orientation = Quaternion::fromEulerAngles(angleX, angleY, angleZ);
}

KESTRUNE_API void TransformSetOpenGLMatrix(Transform *transform, float *matrix)
{
	// A null matrix leaves the transform untouched.
	if (!matrix)
		return;
	transform->setFromOpenGL(matrix);
}

KESTRUNE_API void TransformGetOpenGLMatrix(const Transform *transform, float *outMatrix)
{
	if (!outMatrix)
		return;
	transform->getOpenGLMatrix(outMatrix);
}

KESTRUNE_API void TransformSetToIdentity(Transform *transform)
{
	transform->setToIdentity();
}

KESTRUNE_API Transform TransformGetInverse(const Transform *transform)
{
	return transform->getInverse();
}

KESTRUNE_API Transform TransformInterpolate(const Transform *from, const Transform *to, float factor)
{
	return Transform::interpolateTransforms(*from, *to, factor);
}

KESTRUNE_API Transform TransformGetIdentity()
{
	return Transform::identity();
}

KESTRUNE_API Vector3 TransformMulVector(const Transform *transform, const Vector3 *point)
{
	// The full transform applies, position included, so this suits points and not directions.
	return *transform * *point;
}

KESTRUNE_API Transform TransformMul(const Transform *a, const Transform *b)
{
	// Composition does not commute, so a must stay on the left.
	return *a * *b;
}
