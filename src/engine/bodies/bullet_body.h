#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>

namespace kestrune {

// A body's object in Bullet: a compound shape with one child per proxy shape (even with none or one), and the
// collision object or rigid body that carries it. Private to the files that talk to Bullet.
struct BulletBody
{
	btCompoundShape compound;
	std::unique_ptr<btCollisionObject> object;
	// Where the Bullet object sits in the body frame: a rigid body's principal axes at its centre of mass, the body
	// frame itself for a collision body.
	btTransform frame = btTransform::getIdentity();

	btRigidBody *getRigidBody() const
	{
		return btRigidBody::upcast(object.get());
	}
};

} // namespace kestrune
