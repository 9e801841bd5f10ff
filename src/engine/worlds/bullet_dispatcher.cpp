#include "engine/worlds/bullet_dispatcher.h"

#include <btBulletDynamicsCommon.h>

namespace kestrune {

namespace {

// A rigid body that neither forces nor contacts can move; a plain collision object is never one.
bool isImmovable(const btCollisionObject *object)
{
	const btRigidBody *body = btRigidBody::upcast(object);
	if (body == nullptr)
		return false;
	if (body->isStaticObject())
		return true;
	const btVector3 linear = body->getLinearFactor() * body->getInvMass();
	const btVector3 angular = body->getAngularFactor() * body->getInvInertiaDiagLocal();
	return linear.isZero() && angular.isZero();
}

} // namespace

BulletDispatcher::BulletDispatcher(btCollisionConfiguration *configuration) : btCollisionDispatcher(configuration)
{
}

bool BulletDispatcher::needsCollision(const btCollisionObject *body0, const btCollisionObject *body1)
{
	if (isImmovable(body0) && isImmovable(body1))
		return false;
	return btCollisionDispatcher::needsCollision(body0, body1);
}

} // namespace kestrune
