#include "engine/worlds/bullet_world.h"

#include "engine/bodies/bullet_mark.h"
#include "engine/bodies/rigid_body.h"
#include "engine/worlds/material_combine.h"

#include <utility>

namespace kestrune {

namespace {

// Every Bullet object joins every broad-phase pair: the filter bits are the proxy shapes', tested per child pair.
constexpr int cAllFilterBits = -1;
// Approach speeds below this, in m/s, give no bounce.
constexpr float cRestitutionVelocityThreshold = 1.0f;
// Resting contacts settle this far, in m, into each other. Pushed out to exactly touching, a sphere's bounding box
// and the floor's would now and then part by a rounding error; Bullet then drops the contact, and the body falls
// freely for a step and never sleeps.
constexpr float cRestingPenetration = 0.0005f;
// Every penetration is pushed out by split impulses, none through the velocity: a push-out kept in the impulses and
// started from again next step overshoots, and the pile jitters.
constexpr float cSplitImpulsePenetrationThreshold = 0.0f;
// Each step starts from all of the last step's impulses: they are the load a pile carries, and a part of it left out
// every step is what makes tall piles sink and lean.
constexpr float cWarmStartingFactor = 1.0f;

// The material lives in the rigid body, where the caller may change it through its pointer at any time; a plain
// collision object has none (it gets no contact response anyway).
const Material *materialOf(const btCollisionObject *object)
{
	if (btRigidBody::upcast(object) == nullptr)
		return nullptr;
	const auto *body = static_cast<const CollisionBody *>(object->getUserPointer());
	return &static_cast<const RigidBody *>(body)->getMaterial();
}

// Another program's objects combine as Bullet combines them.
template <typename Combine>
btScalar combineMaterials(const btCollisionObject *object0, const btCollisionObject *object1, Combine combine,
                          btScalar (*bulletCombine)(const btCollisionObject *, const btCollisionObject *))
{
	if (!isOurs(*object0) || !isOurs(*object1))
		return bulletCombine(object0, object1);
	const Material *material0 = materialOf(object0);
	const Material *material1 = materialOf(object1);
	if (material0 == nullptr || material1 == nullptr)
		return 0.0f;
	return combine(*material0, *material1);
}

btScalar combineFriction(const btCollisionObject *object0, const btCollisionObject *object1)
{
	return combineMaterials(object0, object1, combinedFriction, btManifoldResult::calculateCombinedFriction);
}

btScalar combineBounciness(const btCollisionObject *object0, const btCollisionObject *object1)
{
	return combineMaterials(object0, object1, combinedBounciness, btManifoldResult::calculateCombinedRestitution);
}

btScalar combineRollingResistance(const btCollisionObject *object0, const btCollisionObject *object1)
{
	return combineMaterials(object0, object1, combinedRollingResistance,
	                        btManifoldResult::calculateCombinedRollingFriction);
}

// The hooks are process-wide; every world installs the same ones, which leave other programs' objects to Bullet.
void installCallbacks()
{
	gCompoundChildShapePairCallback = BulletDispatcher::proxyShapesCollide;
	gCompoundCompoundChildShapePairCallback = BulletDispatcher::proxyShapesCollide;
	gCalculateCombinedFrictionCallback = combineFriction;
	gCalculateCombinedRestitutionCallback = combineBounciness;
	gCalculateCombinedRollingFrictionCallback = combineRollingResistance;
}

} // namespace

BulletWorld::BulletWorld() : mDispatcher(&mConfiguration)
{
	mWorld = std::make_unique<btCollisionWorld>(&mDispatcher, &mBroadphase, &mConfiguration);
	installCallbacks();
}

BulletWorld::BulletWorld(std::function<void()> onIslandsBuilt)
    : mDispatcher(&mConfiguration), mSolver(std::make_unique<BulletContactSolver>(mDispatcher))
{
	auto world = std::make_unique<BulletDynamicsWorld>(&mDispatcher, &mBroadphase, mSolver.get(), &mConfiguration,
	                                                   std::move(onIslandsBuilt));
	// Gravity reaches each body as a force of its own, so that a body asleep when it changes still gets it.
	world->setGravity(btVector3(0.0f, 0.0f, 0.0f));
	btContactSolverInfo &solverInfo = world->getSolverInfo();
	solverInfo.m_restitutionVelocityThreshold = cRestitutionVelocityThreshold;
	solverInfo.m_linearSlop = cRestingPenetration;
	solverInfo.m_splitImpulsePenetrationThreshold = cSplitImpulsePenetrationThreshold;
	solverInfo.m_warmstartingFactor = cWarmStartingFactor;
	mDynamicsWorld = world.get();
	mWorld = std::move(world);
	installCallbacks();
}

BulletWorld::~BulletWorld() = default;

void BulletWorld::addObject(btCollisionObject &object)
{
	btRigidBody *body = btRigidBody::upcast(&object);
	if (body != nullptr && mDynamicsWorld != nullptr)
		mDynamicsWorld->addRigidBody(body, cAllFilterBits, cAllFilterBits);
	else
		mWorld->addCollisionObject(&object, cAllFilterBits, cAllFilterBits);
}

void BulletWorld::removeObject(btCollisionObject &object) noexcept
{
	mWorld->removeCollisionObject(&object);
}

void BulletWorld::cleanPairsOf(btCollisionObject &object)
{
	mBroadphase.getOverlappingPairCache()->cleanProxyFromPairs(object.getBroadphaseHandle(), &mDispatcher);
}

void BulletWorld::prepareForTeardown() noexcept
{
	if (mDynamicsWorld != nullptr)
		mDynamicsWorld->forgetMovingBodies();
	btOverlappingPairCache &cache = *mBroadphase.getOverlappingPairCache();
	btBroadphasePairArray &pairs = cache.getOverlappingPairArray();
	// The last pair first: removing it moves no other pair.
	while (pairs.size() > 0)
	{
		const btBroadphasePair &pair = pairs[pairs.size() - 1];
		cache.removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, &mDispatcher);
	}
}

} // namespace kestrune
