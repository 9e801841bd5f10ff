#include "engine/worlds/dynamics_world.h"

#include "engine/bodies/bullet_body.h"
#include "engine/bodies/proxy_shape.h"
#include "engine/bodies/rigid_body.h"
#include "engine/joints/joint.h"
#include "engine/worlds/bullet_island_manager.h"
#include "engine/worlds/bullet_world.h"
#include "engine/worlds/reserve_growing.h"

#include <algorithm>
#include <climits>
#include <limits>

namespace kestrune {

DynamicsWorld::DynamicsWorld(const Vector3 &gravity)
    : CollisionWorld(std::make_unique<BulletWorld>([this] { onIslandsBuilt(); })), mGravity(gravity)
{
}

DynamicsWorld::~DynamicsWorld()
{
	// The joints leave their bodies' lists and Bullet's world, so they go while both stand.
	mJoints.clear();
}

void DynamicsWorld::update(float timeStep)
{
	// A NaN or infinite step would turn every moving body's state into NaN.
	if (!(timeStep < std::numeric_limits<float>::infinity()))
		return;
	mTimeStep = timeStep;
	mNbIslands = 0;
	wakeBodiesOfNewPairs();
	stepBullet(timeStep);
	finishJoints();
	readSimulatedStates();
	if (mIsSleepingEnabled)
		updateSleepingBodies();
	resetBodiesForceAndTorque();
	mNbIslands = 0;
}

void DynamicsWorld::enableSleeping(bool enabled)
{
	mIsSleepingEnabled = enabled;
	if (enabled)
		return;
	for (RigidBody *body : mRigidBodies)
		body->setIsSleeping(false);
}

RigidBody *DynamicsWorld::createRigidBody(const Transform &transform)
{
	// Room first, so that the list cannot fail to take the body once it exists.
	reserveGrowing(mRigidBodies, mRigidBodies.size() + 1);
	auto *body = static_cast<RigidBody *>(addBody(std::make_unique<RigidBody>(*this, transform, computeNextAvailableBodyId())));
	mRigidBodies.push_back(body);
	return body;
}

bool DynamicsWorld::destroyRigidBody(RigidBody *body) noexcept
{
	return destroyCollisionBody(body);
}

bool DynamicsWorld::destroyCollisionBody(CollisionBody *body) noexcept
{
	// By address: a body of another world is in neither list and is never followed.
	const auto rigid =
	    std::find_if(mRigidBodies.begin(), mRigidBodies.end(), [body](const RigidBody *own) { return own == body; });
	if (rigid != mRigidBodies.end())
	{
		// Its joints go first, while both of their bodies stand.
		while ((*rigid)->getJointsList() != nullptr)
			destroyJoint((*rigid)->getJointsList()->joint);
		mRigidBodies.erase(rigid);
	}
	return destroyBody(body);
}

Joint *DynamicsWorld::createJoint(const JointInfo &info)
{
	// Room first, so that neither list can fail once the joint exists; the id is taken only then.
	reserveGrowing(mJoints, mJoints.size() + 1);
	const bool reusesId = !mFreeJointIds.empty();
	if (!reusesId)
		reserveGrowing(mFreeJointIds, size_t{mNextJointId} + 1);
	std::unique_ptr<Joint> joint = Joint::create(*this, info, reusesId ? mFreeJointIds.back() : mNextJointId);
	if (joint == nullptr)
		return nullptr;
	if (reusesId)
		mFreeJointIds.pop_back();
	else
		++mNextJointId;
	mJoints.push_back(std::move(joint));
	return mJoints.back().get();
}

bool DynamicsWorld::destroyJoint(Joint *joint) noexcept
{
	// By address: a joint of another world is not in the list and is never followed.
	const auto found =
	    std::find_if(mJoints.begin(), mJoints.end(), [joint](const std::unique_ptr<Joint> &owned) { return owned.get() == joint; });
	if (found == mJoints.end())
		return false;
	RigidBody *body1 = joint->getBody1();
	RigidBody *body2 = joint->getBody2();
	// Within the room made when the id was first handed out.
	mFreeJointIds.push_back(joint->getId());
	// Erased in place: the position pass goes through the joints in the order they were made.
	mJoints.erase(found);
	body1->setIsSleeping(false);
	body2->setIsSleeping(false);
	return true;
}

void DynamicsWorld::wakeBodiesOfNewPairs()
{
	getBroadPhase().computeNewPairs([](ProxyShape &proxyShape1, ProxyShape &proxyShape2) {
		proxyShape1.getBody()->setIsSleeping(false);
		proxyShape2.getBody()->setIsSleeping(false);
	});
}

void DynamicsWorld::stepBullet(float timeStep)
{
	BulletDynamicsWorld &world = *getBulletWorld().getDynamicsWorld();
	world.getSolverInfo().m_numIterations = static_cast<int>(std::min<uint32_t>(mNbVelocityIterations, INT_MAX));
	// No sub-steps and no interpolation: one Bullet step of exactly this length.
	world.stepSimulation(timeStep, 0);
}

void DynamicsWorld::prepareJointsForSolver()
{
	for (const std::unique_ptr<Joint> &joint : mJoints)
		joint->prepareForSolver();
}

void DynamicsWorld::finishJoints()
{
	mPositionPass.clear();
	for (const std::unique_ptr<Joint> &joint : mJoints)
	{
		joint->storeImpulses(mTimeStep);
		if (joint->needsPositionPass())
			mPositionPass.add(*joint);
	}
	mPositionPass.run(mNbPositionIterations);
}

void DynamicsWorld::onIslandsBuilt()
{
	collectIslands();
	wakeIslands();
	prepareForSolver();
	prepareJointsForSolver();
}

void DynamicsWorld::collectIslands()
{
	BulletDynamicsWorld &world = *getBulletWorld().getDynamicsWorld();
	// Bullet has tagged every moving body with its island (a root of its union); static bodies have none.
	mIslandOfTag.assign(static_cast<size_t>(world.getSimulationIslandManager()->getUnionFind().getNumElements()), -1);
	for (RigidBody *body : mRigidBodies)
	{
		if (!body->isActive() || body->getType() == BodyType::Static)
			continue;
		const int tag = body->getBulletBody().object->getIslandTag();
		if (mIslandOfTag[tag] < 0)
			mIslandOfTag[tag] = static_cast<int>(addIsland());
		mIslands[mIslandOfTag[tag]].bodies.push_back(body);
	}
	// A static body joins the island of each moving body it touches, and sleeps and wakes with it.
	btDispatcher &dispatcher = *world.getDispatcher();
	for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
	{
		const btPersistentManifold *manifold = dispatcher.getManifoldByIndexInternal(i);
		const btCollisionObject *objects[2] = {manifold->getBody0(), manifold->getBody1()};
		if (manifold->getNumContacts() == 0)
			continue;
		for (int side = 0; side < 2; ++side)
		{
			const btRigidBody *fixed = btRigidBody::upcast(objects[side]);
			const btRigidBody *moving = btRigidBody::upcast(objects[1 - side]);
			if (fixed == nullptr || moving == nullptr || !fixed->isStaticObject() || moving->getIslandTag() < 0)
				continue;
			auto *body = static_cast<RigidBody *>(static_cast<CollisionBody *>(fixed->getUserPointer()));
			mIslands[mIslandOfTag[moving->getIslandTag()]].staticBodies.push_back(body);
		}
	}
}

size_t DynamicsWorld::addIsland()
{
	// An island of an earlier step is emptied and taken again, keeping the room its lists had.
	if (mNbIslands == mIslands.size())
		mIslands.emplace_back();
	Island &island = mIslands[mNbIslands];
	island.bodies.clear();
	island.staticBodies.clear();
	return mNbIslands++;
}

void DynamicsWorld::wakeIslands()
{
	// An island with an awake body wakes whole; an island asleep whole takes no part in the step, and gives its place
	// (and its lists' room) to the islands after it.
	size_t kept = 0;
	for (size_t i = 0; i < mNbIslands; ++i)
	{
		Island &island = mIslands[i];
		const bool asleep =
		    std::all_of(island.bodies.begin(), island.bodies.end(), [](const RigidBody *body) { return body->isSleeping(); });
		if (asleep)
			continue;
		for (RigidBody *body : island.bodies)
			if (body->isSleeping())
				body->setIsSleeping(false);
		for (RigidBody *body : island.staticBodies)
			body->setIsSleeping(false);
		std::swap(mIslands[kept++], island);
	}
	mNbIslands = kept;
}

void DynamicsWorld::prepareForSolver()
{
	for (size_t i = 0; i < mNbIslands; ++i)
		for (RigidBody *body : mIslands[i].bodies)
			body->prepareForSolver(mTimeStep, mGravity, mIsGravityEnabled);
}

void DynamicsWorld::readSimulatedStates()
{
	for (size_t i = 0; i < mNbIslands; ++i)
		for (RigidBody *body : mIslands[i].bodies)
			body->readSimulatedState(mTimeStep);
}

void DynamicsWorld::updateSleepingBodies()
{
	for (size_t i = 0; i < mNbIslands; ++i)
	{
		const Island &island = mIslands[i];
		float minimumSleepTime = std::numeric_limits<float>::max();
		for (RigidBody *body : island.bodies)
			minimumSleepTime =
			    std::min(minimumSleepTime, body->updateSleepTime(mTimeStep, mSleepLinearVelocity, mSleepAngularVelocity));
		// Every body must be slow enough; with a time before sleep of 0 or less, that is enough.
		if (!(minimumSleepTime > 0.0f && minimumSleepTime >= mTimeBeforeSleep))
			continue;
		for (RigidBody *body : island.bodies)
			body->setIsSleeping(true);
		for (RigidBody *body : island.staticBodies)
			body->setIsSleeping(true);
	}
}

void DynamicsWorld::resetBodiesForceAndTorque()
{
	for (RigidBody *body : mRigidBodies)
		body->resetForces();
}

} // namespace kestrune
