#pragma once

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletCollisionCommon.h>

namespace kestrune {

// Islands of the dynamics world: bodies joined by contact points (and by constraints, which Bullet's world adds),
// not, as Bullet's own manager has it, by overlapping boxes. Waking and sleeping go by these islands.
class BulletIslandManager : public btSimulationIslandManager
{
public:
	void updateActivationState(btCollisionWorld *world, btDispatcher *dispatcher) override;
};

} // namespace kestrune
