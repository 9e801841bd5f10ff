#include "engine/worlds/bullet_island_manager.h"

namespace kestrune {

void BulletIslandManager::updateActivationState(btCollisionWorld *world, btDispatcher *dispatcher)
{
	// Bullet tags every object with its index and joins the pairs of overlapping boxes; the union is then started
	// again and joined along the manifolds that hold contact points.
	btSimulationIslandManager::updateActivationState(world, dispatcher);
	initUnionFind(getUnionFind().getNumElements());
	for (int i = 0; i < dispatcher->getNumManifolds(); ++i)
	{
		const btPersistentManifold *manifold = dispatcher->getManifoldByIndexInternal(i);
		const btCollisionObject *body0 = manifold->getBody0();
		const btCollisionObject *body1 = manifold->getBody1();
		if (manifold->getNumContacts() > 0 && body0->mergesSimulationIslands() && body1->mergesSimulationIslands())
			getUnionFind().unite(body0->getIslandTag(), body1->getIslandTag());
	}
}

} // namespace kestrune
