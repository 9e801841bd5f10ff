#include "engine/worlds/bullet_world.h"

#include "engine/bodies/proxy_shape.h"
#include "engine/bodies/rigid_body.h"
#include "engine/worlds/material_combine.h"

#include <algorithm>
#include <limits>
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
// Resting contacts settle this far, in m, into each other. Pushed out to exactly touching, a sphere's bounding box
// and the floor's would now and then part by a rounding error; Bullet then drops the contact, and the body falls
// freely for a step and never sleeps.
constexpr float cRestingPenetration = 0.0005f;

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
	return combineMaterials(object0, object1, combinedFriction);
}

btScalar combineBounciness(const btCollisionObject *object0, const btCollisionObject *object1)
{
	return combineMaterials(object0, object1, combinedBounciness);
}

// Whether the object turns about every axis; the solver divides by the sum of two such resistances to turning.
bool turnsFreely(const btCollisionObject *object)
{
	const btRigidBody *body = btRigidBody::upcast(object);
	if (body == nullptr)
		return false;
	const btVector3 inverseMoments = body->getInvInertiaDiagLocal() * body->getAngularFactor();
	return inverseMoments.x() > 0.0f && inverseMoments.y() > 0.0f && inverseMoments.z() > 0.0f;
}

// Bullet's rolling friction takes the two tangent axes, and Bullet applies no friction about the normal unless
// rolling friction is positive, so it is never quite 0 (too little to slow anything). Between two bodies that
// cannot both turn it is 0: the solver would divide by their zero resistance to turning.
btScalar combineRollingResistance(const btCollisionObject *object0, const btCollisionObject *object1)
{
	if (!turnsFreely(object0) && !turnsFreely(object1))
		return 0.0f;
	return combineMaterials(object0, object1, [](const Material &a, const Material &b) {
		return std::max(combinedRollingResistance(a, b), std::numeric_limits<float>::min());
	});
}

// About the normal, a contact resists twisting with the friction coefficient, as a torque of μ·N, and rolling
// resistance acts there too.
btScalar combineTwistFriction(const btCollisionObject *object0, const btCollisionObject *object1)
{
	return combineMaterials(object0, object1, [](const Material &a, const Material &b) {
		return combinedFriction(a, b) + combinedRollingResistance(a, b);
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
	gCalculateCombinedSpinningFrictionCallback = combineTwistFriction;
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
	// Gravity reaches each body as a force of its own, so that a body asleep when it changes still gets it.
	world->setGravity(btVector3(0.0f, 0.0f, 0.0f));
	btContactSolverInfo &solverInfo = world->getSolverInfo();
	solverInfo.m_restitutionVelocityThreshold = cRestitutionVelocityThreshold;
	solverInfo.m_splitImpulsePenetrationThreshold = cSplitImpulsePenetrationThreshold;
	solverInfo.m_linearSlop = cRestingPenetration;
	// Friction along two tangents, not only along the slip direction before the solve: with one, the slip the other
	// contacts of a pile give a body across that direction goes unchecked, and the pile jitters.
	solverInfo.m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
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
