/*
 * Decides which pairs of bodies get contacts and keeps one friction record beside each of Bullet's
 * manifolds. For a pair of overlapping broadphase boxes, the near callback leaves compounds to
 * Bullet; other pairs are filtered, tested by their shapes' own boxes and have their old points
 * refreshed before Bullet adds new ones. The friction records follow the base's manifold list
 * through creation, clearing and release, so both must change together.
 */
#include "engine/worlds/bullet_dispatcher.h"

#include "engine/bodies/bullet_mark.h"
#include "engine/bodies/collision_body.h"
#include "engine/bodies/proxy_shape.h"

namespace kestrune {

namespace {

// Every object in a world is a body's; sleeping and static bodies are the ones that look for no contacts.
bool looksForContacts(const btCollisionObject *object)
{
	const auto *body = static_cast<const CollisionBody *>(object->getUserPointer());
	return !body->isSleeping() && body->getType() != BodyType::Static;
}

bool isCompound(const btCollisionObject *object)
{
	return object->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE;
}

bool shapesOverlap(const btCollisionObject *object0, const btCollisionObject *object1)
{
	// The boxes are computed afresh from the current transforms, as the broadphase's own may be
	// larger than the shapes.
	btVector3 min0, max0, min1, max1;
	object0->getCollisionShape()->getAabb(object0->getWorldTransform(), min0, max0);
	object1->getCollisionShape()->getAabb(object1->getWorldTransform(), min1, max1);
	return TestAabbAgainstAabb2(min0, max0, min1, max1);
}

} // namespace

bool BulletDispatcher::proxyShapesCollide(const btCollisionShape *shape0, const btCollisionShape *shape1)
{
	// Bullet's own rule for another program's shapes: every pair collides.
	if (!isOurs(*shape0) || !isOurs(*shape1))
		return true;
	// The user pointers are cast unchecked, so the ownership test above has to come first.
	const auto *proxyShape0 = static_cast<const ProxyShape *>(shape0->getUserPointer());
	const auto *proxyShape1 = static_cast<const ProxyShape *>(shape1->getUserPointer());
	return proxyShape0->canCollideWith(*proxyShape1);
}

BulletDispatcher::BulletDispatcher(btCollisionConfiguration *configuration) : btCollisionDispatcher(configuration)
{
	setNearCallback(meetAsChildShapes);
}

void BulletDispatcher::meetAsChildShapes(btBroadphasePair &pair, btCollisionDispatcher &dispatcher,
                                         const btDispatcherInfo &info)
{
	const auto *object0 = static_cast<const btCollisionObject *>(pair.m_pProxy0->m_clientObject);
	const auto *object1 = static_cast<const btCollisionObject *>(pair.m_pProxy1->m_clientObject);
	if (isCompound(object0) || isCompound(object1))
	{
		defaultNearCallback(pair, dispatcher, info);
		return;
	}
	// A pair refused here keeps its algorithm and manifolds, so two bodies that have both fallen
	// asleep keep their contacts.
	if (!dispatcher.needsCollision(object0, object1))
		return;
	if (!shapesOverlap(object0, object1))
	{
		if (pair.m_algorithm != nullptr)
		{
			// The algorithm's memory belongs to the dispatcher, hence the destructor call by hand.
			// The null pointer makes Bullet find a new algorithm when the boxes meet again.
			pair.m_algorithm->~btCollisionAlgorithm();
			dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
			pair.m_algorithm = nullptr;
		}
		return;
	}
	if (pair.m_algorithm != nullptr)
		static_cast<BulletDispatcher &>(dispatcher).refreshContactPoints(*pair.m_algorithm);
	defaultNearCallback(pair, dispatcher, info);
}

void BulletDispatcher::refreshContactPoints(btCollisionAlgorithm &algorithm)
{
	mRefreshedManifolds.resize(0);
	algorithm.getAllContactManifolds(mRefreshedManifolds);
	for (int i = 0; i < mRefreshedManifolds.size(); ++i)
	{
		btPersistentManifold &manifold = *mRefreshedManifolds[i];
		if (manifold.getNumContacts() > 0)
			manifold.refreshContactPoints(manifold.getBody0()->getWorldTransform(),
			                              manifold.getBody1()->getWorldTransform());
	}
}

bool BulletDispatcher::needsCollision(const btCollisionObject *body0, const btCollisionObject *body1)
{
	// One looking body is enough: an awake dynamic body meets a static one, while a sleeping body
	// and a static one are skipped.
	if (!looksForContacts(body0) && !looksForContacts(body1))
		return false;
	// Compounds test their children's pairs themselves; two bodies that each carry one proxy shape are that pair.
	if (!isCompound(body0) && !isCompound(body1) &&
	    !proxyShapesCollide(body0->getCollisionShape(), body1->getCollisionShape()))
		return false;
	return btCollisionDispatcher::needsCollision(body0, body1);
}

btPersistentManifold *BulletDispatcher::getNewManifold(const btCollisionObject *body0, const btCollisionObject *body1)
{
	btPersistentManifold *manifold = btCollisionDispatcher::getNewManifold(body0, body1);
	// The base appends its new manifold, so appending here gives the friction the same index.
	mFrictions.push_back(ManifoldFriction());
	return manifold;
}

void BulletDispatcher::releaseManifold(btPersistentManifold *manifold)
{
	// The base moves its last manifold into the freed place; the friction follows it there.
	const int index = manifold->m_index1a;
	// The index is read beforehand because this call frees the manifold. With four manifolds,
	// releasing index 1 moves 3 into 1, and the swap below does the same.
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
