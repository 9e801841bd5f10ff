#include "engine/worlds/bullet_world.h"

#include "engine/bodies/proxy_shape.h"
#include "engine/bodies/rigid_body.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kestrune {

namespace {

// Every Bullet object joins every broad-phase pair: the filter bits are the proxy shapes', tested per child pair.
constexpr int cAllFilterBits = -1;
// Approach speeds below this, in m/s, give no bounce.
constexpr float cRestitutionVelocityThreshold = 1.0f;
// Contacts shallower than this, in m, push out through their velocity, which keeps stacks still; deeper ones by
// split impulses. The push-out of a contact too slow to bounce is then at most erp·2 mm/dt (0.024 m/s at 60 Hz).
constexpr float cSplitImpulsePenetrationThreshold = -0.002f;

// Two children of compound shapes meet only when their proxy shapes' filter bits pair them.
bool proxyShapesCollide(const btCollisionShape *shape0, const btCollisionShape *shape1)
{
	const auto *proxyShape0 = static_cast<const ProxyShape *>(shape0->getUserPointer());
	const auto *proxyShape1 = static_cast<const ProxyShape *>(shape1->getUserPointer());
	if (proxyShape0 == nullptr || proxyShape1 == nullptr)
		return true;
	return proxyShape0->canCollideWith(*proxyShape1);
}

// The material lives in the rigid body, where the caller may change it through its pointer at any time; a plain
// collision object has none (it gets no contact response anyway).
const Material *materialOf(const btCollisionObject *object)
{
	if (btRigidBody::upcast(object) == nullptr)
		return nullptr;
	const auto *body = static_cast<const CollisionBody *>(object->getUserPointer());
	return &static_cast<const RigidBody *>(body)->getMaterial();
}

template <typename Combine>
btScalar combineMaterials(const btCollisionObject *object0, const btCollisionObject *object1, Combine combine)
{
	const Material *material0 = materialOf(object0);
	const Material *material1 = materialOf(object1);
	if (material0 == nullptr || material1 == nullptr)
		return 0.0f;
	return combine(*material0, *material1);
}

btScalar combineFriction(const btCollisionObject *object0, const btCollisionObject *object1)
{
	return combineMaterials(object0, object1, [](const Material &a, const Material &b) {
		return std::sqrt(a.frictionCoefficient * b.frictionCoefficient);
	});
}

btScalar combineBounciness(const btCollisionObject *object0, const btCollisionObject *object1)
{
	return combineMaterials(object0, object1,
	                        [](const Material &a, const Material &b) { return std::max(a.bounciness, b.bounciness); });
}

// Rolling resistance acts about every axis: Bullet's rolling friction takes the two tangent axes, its spinning
// friction the normal one.
btScalar combineRollingResistance(const btCollisionObject *object0, const btCollisionObject *object1)
{
	return combineMaterials(object0, object1, [](const Material &a, const Material &b) {
		return (a.rollingResistance + b.rollingResistance) * 0.5f;
	});
}

// The hooks are process-wide; every world installs the same ones.
void installCallbacks()
{
	gCompoundChildShapePairCallback = proxyShapesCollide;
	gCompoundCompoundChildShapePairCallback = proxyShapesCollide;
	gCalculateCombinedFrictionCallback = combineFriction;
	gCalculateCombinedRestitutionCallback = combineBounciness;
	gCalculateCombinedRollingFrictionCallback = combineRollingResistance;
	gCalculateCombinedSpinningFrictionCallback = combineRollingResistance;
}

} // namespace

BulletWorld::BulletWorld() : mDispatcher(&mConfiguration)
{
	mWorld = std::make_unique<btCollisionWorld>(&mDispatcher, &mBroadphase, &mConfiguration);
	installCallbacks();
}

BulletWorld::BulletWorld(std::function<void()> onIslandsBuilt)
    : mDispatcher(&mConfiguration), mSolver(std::make_unique<BulletContactSolver>())
{
	auto world = std::make_unique<BulletDynamicsWorld>(&mDispatcher, &mBroadphase, mSolver.get(), &mConfiguration,
	                                                   std::move(onIslandsBuilt));
	// The engine integrates gravity into the velocities itself.
	world->setGravity(btVector3(0.0f, 0.0f, 0.0f));
	btContactSolverInfo &solverInfo = world->getSolverInfo();
	solverInfo.m_restitutionVelocityThreshold = cRestitutionVelocityThreshold;
	solverInfo.m_splitImpulsePenetrationThreshold = cSplitImpulsePenetrationThreshold;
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

void BulletWorld::removeObject(btCollisionObject &object)
{
	mWorld->removeCollisionObject(&object);
}

void BulletWorld::cleanPairsOf(btCollisionObject &object)
{
	mBroadphase.getOverlappingPairCache()->cleanProxyFromPairs(object.getBroadphaseHandle(), &mDispatcher);
}

} // namespace kestrune
