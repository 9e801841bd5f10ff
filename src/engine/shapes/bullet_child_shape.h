#pragma once

#include <btBulletCollisionCommon.h>

#include <memory>

namespace kestrune {

// The Bullet shape one proxy shape stands for inside its body's compound shape. Private to the engine: only files
// that already talk to Bullet include it.
struct BulletChildShape
{
	std::unique_ptr<btCollisionShape> shape;
};

} // namespace kestrune
