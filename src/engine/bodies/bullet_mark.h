#pragma once

#include <btBulletDynamicsCommon.h>

namespace kestrune {

// Bullet's hooks are process-wide: they also meet the objects and shapes of a program's own Bullet worlds, whose user
// pointers are that program's. The library marks its own objects and proxy shapes' shapes, and leaves the others to
// Bullet's own behaviour. Private to the files that talk to Bullet.
constexpr int cBulletMark = 0x6b657374;

inline void markAsOurs(btCollisionObject &object)
{
	object.setUserIndex3(cBulletMark);
}

inline void markAsOurs(btCollisionShape &shape)
{
	shape.setUserIndex2(cBulletMark);
}

inline bool isOurs(const btCollisionObject &object)
{
	return object.getUserIndex3() == cBulletMark;
}

inline bool isOurs(const btCollisionShape &shape)
{
	return shape.getUserIndex2() == cBulletMark;
}

} // namespace kestrune
