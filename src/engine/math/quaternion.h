#pragma once

#include "engine/math/matrix3x3.h"
#include "engine/math/vector3.h"

#include <cmath>
#include <type_traits>

namespace kestrune {

// A rotation as four floats x, y, z, w (w the real part), laid out as the public header's Quaternion. Nothing keeps
// it at unit length: a quaternion of length L rotates and scales by L². Not trivially copyable, so results travel in
// caller memory.
struct Quaternion
{
	float x, y, z, w;

	// The zero quaternion (not the identity).
	Quaternion() : x(0.0f), y(0.0f), z(0.0f), w(0.0f)
	{
	}
	Quaternion(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW)
	{
	}
	Quaternion(const Quaternion &other) : x(other.x), y(other.y), z(other.z), w(other.w)
	{
	}
	// The rotation of a rotation matrix, not normalised afterwards; nothing removes a scale or shear.
	explicit Quaternion(const Matrix3x3 &matrix);
	// Assigning a record to itself writes nothing, as for Vector3.
	Quaternion &operator=(const Quaternion &other)
	{
		if (this == &other)
			return *this;
		x = other.x;
		y = other.y;
		z = other.z;
		w = other.w;
		return *this;
	}

	static Quaternion identity()
	{
		return Quaternion(0.0f, 0.0f, 0.0f, 1.0f);
	}
	static Quaternion zero()
	{
		return Quaternion();
	}
	void setToIdentity()
	{
		*this = identity();
	}
	void setToZero()
	{
		*this = zero();
	}

	// Angles in radians about fixed x first, then y, then z; the result is normalised.
	static Quaternion fromEulerAngles(float angleX, float angleY, float angleZ);
	static Quaternion fromEulerAngles(const Vector3 &angles)
	{
		return fromEulerAngles(angles.x, angles.y, angles.z);
	}
	void initWithEulerAngles(float angleX, float angleY, float angleZ)
	{
		*this = fromEulerAngles(angleX, angleY, angleZ);
	}

	// ((x·x + y·y) + z·z) + w·w
	float dot(const Quaternion &other) const
	{
		return (((x * other.x) + (y * other.y)) + (z * other.z)) + (w * other.w);
	}
	float lengthSquare() const
	{
		return dot(*this);
	}
	float length() const
	{
		return std::sqrt(lengthSquare());
	}
	// Four divisions by the length, with no zero test: the zero quaternion becomes four NaN.
	void normalize()
	{
		const float l = length();
		x /= l;
		y /= l;
		z /= l;
		w /= l;
	}
	Quaternion getUnit() const
	{
		Quaternion result(*this);
		result.normalize();
		return result;
	}
	// Sign bits of x, y, z flipped: the conjugate of the identity is (-0, -0, -0, 1).
	Quaternion getConjugate() const
	{
		return Quaternion(-x, -y, -z, w);
	}
	// The conjugate, with no division by the squared length: the inverse of a unit quaternion only.
	Quaternion getInverse() const
	{
		return getConjugate();
	}
	void inverse()
	{
		*this = getConjugate();
	}
	Vector3 getVectorV() const
	{
		return Vector3(x, y, z);
	}

	// The rotation matrix of this quaternion scaled to unit length, computed through 2 / |q|².
	Matrix3x3 getMatrix() const;
	// angle = 2·acos(w), unclamped; the axis is the vector part made unit, or left as it is when shorter than 2^-23.
	void getRotationAngleAxis(float &outAngle, Vector3 &outAxis) const;
	// Spherical interpolation along the shorter arc; t is not clamped and the result is not renormalised.
	static Quaternion slerp(const Quaternion &from, const Quaternion &to, float t);

	// q·(v, 0): the first half of the vector rotation, which transform composition continues from its own start.
	Quaternion productWithVector(const Vector3 &v) const
	{
		return Quaternion((w * v.x + y * v.z) - z * v.y, (w * v.y + z * v.x) - x * v.z, (w * v.z + x * v.y) - y * v.x,
		                  ((-x) * v.x - y * v.y) - z * v.z);
	}

	Quaternion &operator+=(const Quaternion &other)
	{
		x += other.x;
		y += other.y;
		z += other.z;
		w += other.w;
		return *this;
	}
	Quaternion &operator-=(const Quaternion &other)
	{
		x -= other.x;
		y -= other.y;
		z -= other.z;
		w -= other.w;
		return *this;
	}
	Quaternion &operator*=(float factor)
	{
		x *= factor;
		y *= factor;
		z *= factor;
		w *= factor;
		return *this;
	}
	// this = this·other; every input component is read before the first is written, so other may be *this.
	Quaternion &operator*=(const Quaternion &other);
};

static_assert(!std::is_trivially_copyable_v<Quaternion>, "a Quaternion result must travel in caller memory");
static_assert(std::is_standard_layout_v<Quaternion> && sizeof(Quaternion) == 16, "Quaternion is four floats");

inline Quaternion operator+(const Quaternion &a, const Quaternion &b)
{
	return Quaternion(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}
inline Quaternion operator-(const Quaternion &a, const Quaternion &b)
{
	return Quaternion(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
}
inline Quaternion operator*(const Quaternion &q, float factor)
{
	return Quaternion(q.x * factor, q.y * factor, q.z * factor, q.w * factor);
}
inline Quaternion operator*(float factor, const Quaternion &q)
{
	return q * factor;
}

// The Hamilton product a·b, a on the left.
inline Quaternion operator*(const Quaternion &a, const Quaternion &b)
{
	return Quaternion(((a.w * b.x + a.x * b.w) + a.y * b.z) - a.z * b.y, ((a.w * b.y + a.y * b.w) + a.z * b.x) - a.x * b.z,
	                  ((a.w * b.z + a.z * b.w) + a.x * b.y) - a.y * b.x, ((a.w * b.w - a.x * b.x) - a.y * b.y) - a.z * b.z);
}

inline Quaternion &Quaternion::operator*=(const Quaternion &other)
{
	return *this = *this * other;
}

// v rotated by q: the vector part of (q·(v, 0))·conjugate(q), not normalised.
inline Vector3 operator*(const Quaternion &q, const Vector3 &v)
{
	const Quaternion p = q.productWithVector(v);
	return Vector3(((q.w * p.x - q.z * p.y) + q.y * p.z) - q.x * p.w, ((q.w * p.y - q.x * p.z) + q.z * p.x) - q.y * p.w,
	               ((q.w * p.z - q.y * p.x) + q.x * p.y) - q.z * p.w);
}

// Exact float comparison of each component.
inline bool operator==(const Quaternion &a, const Quaternion &b)
{
	return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
inline bool operator!=(const Quaternion &a, const Quaternion &b)
{
	return !(a == b);
}

} // namespace kestrune
