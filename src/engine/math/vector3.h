#pragma once

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace kestrune {

// 2^-23, the gap between 1 and the next float: lengths below it count as zero, and the point test widens boxes by it.
constexpr float cMachineEpsilon = 1.1920929e-07f;

// Three floats, laid out as the public header's Vector3. The copy constructor has a body so that the type is not
// trivially copyable: the calling convention then returns it in memory the caller provides, on every build.
struct Vector3
{
	float x, y, z;

	Vector3() : x(0.0f), y(0.0f), z(0.0f)
	{
	}
	Vector3(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ)
	{
	}
	Vector3(const Vector3 &other) : x(other.x), y(other.y), z(other.z)
	{
	}
	// Assigning a record to itself writes nothing, so not even an x87 load can quiet a signalling NaN in it.
	Vector3 &operator=(const Vector3 &other)
	{
		if (this == &other)
			return *this;
		x = other.x;
		y = other.y;
		z = other.z;
		return *this;
	}

	// Component 0, 1 or 2; the index is not checked.
	float &operator[](int index)
	{
		return this->*cComponents[index];
	}
	float operator[](int index) const
	{
		return this->*cComponents[index];
	}

	// ((x·x + y·y) + z·z)
	float dot(const Vector3 &other) const
	{
		return ((x * other.x) + (y * other.y)) + (z * other.z);
	}
	Vector3 cross(const Vector3 &other) const
	{
		return Vector3(y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x);
	}
	float lengthSquare() const
	{
		return dot(*this);
	}
	float length() const
	{
		return std::sqrt(lengthSquare());
	}

	// Divides by the length; a vector shorter than cMachineEpsilon is left as it is.
	void normalize()
	{
		const float l = length();
		if (l < cMachineEpsilon)
			return;
		x /= l;
		y /= l;
		z /= l;
	}
	Vector3 normalized() const
	{
		Vector3 result(*this);
		result.normalize();
		return result;
	}
	// Multiplies by the reciprocal of the length, which rounds differently from normalize(); a vector shorter
	// than cMachineEpsilon comes back unchanged.
	Vector3 getUnit() const
	{
		const float l = length();
		if (l < cMachineEpsilon)
			return *this;
		const float reciprocal = 1.0f / l;
		return Vector3(x * reciprocal, y * reciprocal, z * reciprocal);
	}

	Vector3 componentProduct(const Vector3 &other) const
	{
		return Vector3(x * other.x, y * other.y, z * other.z);
	}
	// Per axis std::min / std::max with this vector's value first, so a NaN or a signed zero here wins ties.
	Vector3 componentMin(const Vector3 &other) const
	{
		return Vector3(std::min(x, other.x), std::min(y, other.y), std::min(z, other.z));
	}
	Vector3 componentMax(const Vector3 &other) const
	{
		return Vector3(std::max(x, other.x), std::max(y, other.y), std::max(z, other.z));
	}
	// Clears the sign bit of each component.
	Vector3 getAbsoluteVector() const
	{
		return Vector3(std::fabs(x), std::fabs(y), std::fabs(z));
	}

	Vector3 &operator+=(const Vector3 &other)
	{
		x += other.x;
		y += other.y;
		z += other.z;
		return *this;
	}
	Vector3 &operator-=(const Vector3 &other)
	{
		x -= other.x;
		y -= other.y;
		z -= other.z;
		return *this;
	}
	Vector3 &operator*=(float factor)
	{
		x *= factor;
		y *= factor;
		z *= factor;
		return *this;
	}

private:
	static constexpr float Vector3::*cComponents[3] = {&Vector3::x, &Vector3::y, &Vector3::z};
};

static_assert(!std::is_trivially_copyable_v<Vector3>, "a Vector3 result must travel in caller memory");
static_assert(std::is_standard_layout_v<Vector3> && sizeof(Vector3) == 12, "Vector3 is three floats");

inline Vector3 operator+(const Vector3 &a, const Vector3 &b)
{
	return Vector3(a.x + b.x, a.y + b.y, a.z + b.z);
}
inline Vector3 operator-(const Vector3 &a, const Vector3 &b)
{
	return Vector3(a.x - b.x, a.y - b.y, a.z - b.z);
}
// Flips the sign bits only: -(+0) is -0.
inline Vector3 operator-(const Vector3 &v)
{
	return Vector3(-v.x, -v.y, -v.z);
}
inline Vector3 operator*(float factor, const Vector3 &v)
{
	return Vector3(factor * v.x, factor * v.y, factor * v.z);
}
inline Vector3 operator*(const Vector3 &v, float factor)
{
	return Vector3(v.x * factor, v.y * factor, v.z * factor);
}
inline Vector3 operator/(const Vector3 &v, float divisor)
{
	return Vector3(v.x / divisor, v.y / divisor, v.z / divisor);
}
// Exact float comparison of each component (so NaN is unequal and -0 equals +0).
inline bool operator==(const Vector3 &a, const Vector3 &b)
{
	return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool operator!=(const Vector3 &a, const Vector3 &b)
{
	return !(a == b);
}

} // namespace kestrune
