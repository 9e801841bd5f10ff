#include "engine/worlds/bullet_dispatcher.h"

#include "engine/bodies/collision_body.h"

namespace kestrune {

namespace {

// Every object in a world is a body's; sleeping and static bodies are the ones that look for no contacts.
bool looksForContacts(const btCollisionObject *object)
{
	const auto *body = static_cast<const CollisionBody *>(object->getUserPointer());
	return !body->isSleeping() && body->getType() != BodyType::Static;
}

} // namespace

BulletDispatcher::BulletDispatcher(btCollisionConfiguration *configuration) : btCollisionDispatcher(configuration)
{
}

bool BulletDispatcher::needsCollision(const btCollisionObject *body0, const btCollisionObject *body1)
{
	if (!looksForContacts(body0) && !looksForContacts(body1))
		return false;
	return btCollisionDispatcher::needsCollision(body0, body1);
}

btPersistentManifold *BulletDispatcher::getNewManifold(const btCollisionObject *body0, const btCollisionObject *body1)
{
	btPersistentManifold *manifold = btCollisionDispatcher::getNewManifold(body0, body1);
	mFrictions.push_back(ManifoldFriction());
	return manifold;
}

void BulletDispatcher::releaseManifold(btPersistentManifold *manifold)
{
	// The base moves its last manifold into the freed place; the friction follows it there.
	const int index = manifold->m_index1a;
	btCollisionDispatcher::releaseManifold(manifold);
	mFrictions.swap(index, mFrictions.size() - 1);
	mFrictions.pop_back();
}

void BulletDispatcher::clearManifold(btPersistentManifold *manifold)
{
	btCollisionDispatcher::clearManifold(manifold);
	mFrictions[manifold->m_index1a] = ManifoldFriction();
}

} // namespace kestrune
