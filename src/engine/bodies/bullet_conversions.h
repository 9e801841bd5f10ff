#pragma once

#include "engine/math/matrix3x3.h"
#include "engine/math/quaternion.h"
#include "engine/math/transform.h"
#include "engine/math/vector3.h"

#include <btBulletDynamicsCommon.h>

namespace kestrune {

// Between the engine's value types and Bullet's. Private to the files that talk to Bullet.

inline btVector3 toBullet(const Vector3 &v)
{
	return btVector3(v.x, v.y, v.z);
}

inline Vector3 fromBullet(const btVector3 &v)
{
	return Vector3(v.x(), v.y(), v.z());
}

inline btMatrix3x3 toBullet(const Matrix3x3 &m)
{
	return btMatrix3x3(m.rows[0].x, m.rows[0].y, m.rows[0].z, m.rows[1].x, m.rows[1].y, m.rows[1].z, m.rows[2].x, m.rows[2].y,
	                   m.rows[2].z);
}

inline Matrix3x3 fromBullet(const btMatrix3x3 &m)
{
	return Matrix3x3(m[0].x(), m[0].y(), m[0].z(), m[1].x(), m[1].y(), m[1].z(), m[2].x(), m[2].y(), m[2].z());
}

inline Quaternion fromBullet(const btQuaternion &q)
{
	return Quaternion(q.x(), q.y(), q.z(), q.w());
}

// The rotation through the engine's own matrix, so that a quaternion that is not of unit length still gives a
// rotation, as it does everywhere else in the engine.
inline btTransform toBullet(const Transform &t)
{
	return btTransform(toBullet(t.orientation.getMatrix()), toBullet(t.position));
}

} // namespace kestrune
