#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

#include <type_traits>

namespace kestrune {

// A position followed by an orientation (seven floats), laid out as the public header's Transform: a point p is
// carried to orientation ⊗ p + position. Not trivially copyable, so results travel in caller memory.
struct Transform
{
	Vector3 position;
	Quaternion orientation;

	// The identity transform.
	Transform() : orientation(Quaternion::identity())
	{
	}
	Transform(const Vector3 &inPosition, const Quaternion &inOrientation) : position(inPosition), orientation(inOrientation)
	{
	}
	// Position and Euler angles (radians about fixed x, then y, then z).
	Transform(const Vector3 &inPosition, const Vector3 &eulerAngles)
	    : position(inPosition), orientation(Quaternion::fromEulerAngles(eulerAngles))
	{
	}
	Transform(const Transform &other) : position(other.position), orientation(other.orientation)
	{
	}
	Transform &operator=(const Transform &other)
	{
		position = other.position;
		orientation = other.orientation;
		return *this;
	}

	static Transform identity()
	{
		return Transform();
	}
	void setToIdentity()
	{
		*this = identity();
	}

	// Orientation conjugated (not divided by its squared length), position the conjugate applied to -position.
	Transform getInverse() const;

	// The 4x4 matrix, column-major as OpenGL reads it: element (r, c) at index 4c + r, rotation block from
	// Quaternion::getMatrix, the position in the fourth column, (0, 0, 0, 1) in the fourth row.
	void getOpenGLMatrix(float *outMatrix) const;
	// The inverse of getOpenGLMatrix; indices 3, 7, 11 and 15 are never read, and no scale is removed.
	void setFromOpenGL(const float *matrix);

	// Positions blended with (1 - factor) and factor, orientations slerped; the factor is not clamped.
	static Transform interpolateTransforms(const Transform &from, const Transform &to, float factor);
};

static_assert(!std::is_trivially_copyable_v<Transform>, "a Transform result must travel in caller memory");
static_assert(std::is_standard_layout_v<Transform> && sizeof(Transform) == 28, "Transform is seven floats");

// The point carried by the transform: rotated first, the position added last.
inline Vector3 operator*(const Transform &t, const Vector3 &point)
{
	return (t.orientation * point) + t.position;
}

// a·b, b applied first. The position is a's position plus b's rotated by a, added in at the first step of the
// rotation, so it can differ in the last bit from a * b.position.
Transform operator*(const Transform &a, const Transform &b);

} // namespace kestrune
