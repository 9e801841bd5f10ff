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
	// The pose last given to Bullet or read back from it: a step that leaves it as it was did not move the body.
	btTransform placed = btTransform::getIdentity();

	btRigidBody *getRigidBody() const
	{
		return btRigidBody::upcast(object.get());
	}

	void place(const btTransform &transform)
	{
		btRigidBody *body = getRigidBody();
		if (body != nullptr)
			body->setCenterOfMassTransform(transform);
		else
			object->setWorldTransform(transform);
		placed = transform;
	}

	bool hasMovedSincePlaced() const
	{
		return !(object->getWorldTransform() == placed);
	}
};

} // namespace kestrune
