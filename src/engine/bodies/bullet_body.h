#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>

namespace kestrune {

// A body's object in Bullet: a compound shape with one child per proxy shape, and the collision object or rigid body
// that carries it. Private to the files that talk to Bullet.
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

	// One proxy shape placed exactly at the Bullet object's frame is carried as it is: a compound around it would cost
	// a walk of its child tree in every pair, every step. Returns whether the shape carried changed; the pairs'
	// algorithms were made for the one before.
	bool carryShape()
	{
		btCollisionShape *shape = &compound;
		if (compound.getNumChildShapes() == 1 && compound.getChildTransform(0) == btTransform::getIdentity())
			shape = compound.getChildShape(0);
		if (shape == object->getCollisionShape())
			return false;
		object->setCollisionShape(shape);
		return true;
	}

	bool hasMovedSincePlaced() const
	{
		return !(object->getWorldTransform() == placed);
	}
};

} // namespace kestrune
