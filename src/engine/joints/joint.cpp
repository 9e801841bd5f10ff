#include "engine/joints/joint.h"

#include "engine/bodies/bullet_body.h"
#include "engine/bodies/rigid_body.h"
#include "engine/joints/ball_and_socket_joint.h"
#include "engine/joints/bullet_joint.h"
#include "engine/joints/fixed_joint.h"
#include "engine/joints/hinge_joint.h"
#include "engine/joints/slider_joint.h"
#include "engine/worlds/bullet_world.h"
#include "engine/worlds/dynamics_world.h"

namespace kestrune {

namespace {

constexpr float cBiasedWarmStartFactor = 0.85f;

// A body the step moves: awake and not static.
bool movesInStep(const RigidBody &body)
{
	return !body.isSleeping() && body.getType() != BodyType::Static;
}

} // namespace

std::unique_ptr<Joint> Joint::create(DynamicsWorld &world, const JointInfo &info, uint32_t id)
{
	// The record is the kind's own, passed by the address of its leading fields.
	switch (info.type)
	{
	case static_cast<int32_t>(JointType::BallAndSocket):
		return std::make_unique<BallAndSocketJoint>(world, reinterpret_cast<const BallAndSocketJointInfo &>(info), id);
	case static_cast<int32_t>(JointType::Slider):
		return std::make_unique<SliderJoint>(world, reinterpret_cast<const SliderJointInfo &>(info), id);
	case static_cast<int32_t>(JointType::Hinge):
		return std::make_unique<HingeJoint>(world, reinterpret_cast<const HingeJointInfo &>(info), id);
	case static_cast<int32_t>(JointType::Fixed):
		return std::make_unique<FixedJoint>(world, reinterpret_cast<const FixedJointInfo &>(info), id);
	default:
		return nullptr;
	}
}

Joint::Joint(DynamicsWorld &world, const JointInfo &info, uint32_t id, JointType type, std::unique_ptr<BulletJoint> bullet)
    : mWorld(world), mBody1(info.body1), mBody2(info.body2), mType(type),
      mTechnique(static_cast<JointsPositionCorrectionTechnique>(info.positionCorrectionTechnique)),
      mIsCollisionEnabled(info.isCollisionEnabled), mId(id), mBullet(std::move(bullet))
{
	mBullet->constraint->setJointFeedback(&mBullet->feedback);
	// Carried over whole, the bias of the Baumgarte rows overshoots from step to step and a hanging chain bounces;
	// Bullet's contacts carry over the same share.
	if (mTechnique == JointsPositionCorrectionTechnique::Baumgarte)
		mBullet->warmStartFactor = cBiasedWarmStartFactor;
	// Nothing below can fail: the joint is whole once it is in the lists.
	mListElements[0].joint = this;
	mListElements[1].joint = this;
	mBody1->addJointListElement(mListElements[0]);
	mBody2->addJointListElement(mListElements[1]);
	updateSimulationMembership();
}

Joint::~Joint()
{
	removeFromSimulation();
	mBody1->removeJointListElement(mListElements[0]);
	mBody2->removeJointListElement(mListElements[1]);
}

bool Joint::isActive() const
{
	return mBody1->isActive() && mBody2->isActive();
}

void Joint::updateSimulationMembership()
{
	if (isActive() == mBullet->isInWorld)
		return;
	if (mBullet->isInWorld)
		removeFromSimulation();
	else
		addToSimulation();
}

void Joint::followBulletFrames()
{
	mBullet->followBulletFrames(mBody1->getBulletBody().frame, mBody2->getBulletBody().frame);
	applyConstraintFrames();
}

void Joint::prepareForSolver()
{
	mBullet->isWarmStarted = mBullet->isInWorld && (movesInStep(*mBody1) || movesInStep(*mBody2));
	if (mBullet->isWarmStarted)
		mBullet->applyWarmStart();
}

void Joint::storeImpulses(float timeStep)
{
	if (mBullet->isWarmStarted)
	{
		mBullet->accumulateImpulses(timeStep);
		return;
	}
	// A joint left out of a step (asleep, or out of the simulation) starts again from nothing.
	mBullet->warmStartImpulse.setZero();
	mBullet->warmStartAngularImpulse.setZero();
}

bool Joint::needsPositionPass() const
{
	return mTechnique == JointsPositionCorrectionTechnique::NonLinearGaussSeidel && mBullet->isInWorld &&
	       (movesInStep(*mBody1) || movesInStep(*mBody2));
}

void Joint::wakeBodies()
{
	mBody1->setIsSleeping(false);
	mBody2->setIsSleeping(false);
}

void Joint::addToSimulation()
{
	btDiscreteDynamicsWorld &world = *mWorld.getBulletWorld().getDynamicsWorld();
	// The solver takes an island's constraints in the order they entered the world: the motor first, so that the
	// joint's own rows, its limit among them, have the last word in each iteration.
	if (mBullet->motor != nullptr)
		world.addConstraint(mBullet->motor.get());
	// Bullet keeps the pair from colliding while the constraint is in its world, counting each constraint that asks.
	world.addConstraint(mBullet->constraint.get(), !mIsCollisionEnabled);
	mBullet->isInWorld = true;
	if (mIsCollisionEnabled)
		return;
	// Contacts cached for the pair before would still be solved.
	btBroadphaseProxy *proxy1 = mBody1->getBulletBody().object->getBroadphaseHandle();
	btBroadphaseProxy *proxy2 = mBody2->getBulletBody().object->getBroadphaseHandle();
	btBroadphasePair *pair = world.getPairCache()->findPair(proxy1, proxy2);
	if (pair != nullptr)
		world.getPairCache()->cleanOverlappingPair(*pair, world.getDispatcher());
}

void Joint::removeFromSimulation() noexcept
{
	if (!mBullet->isInWorld)
		return;
	btDiscreteDynamicsWorld &world = *mWorld.getBulletWorld().getDynamicsWorld();
	if (mBullet->motor != nullptr)
		world.removeConstraint(mBullet->motor.get());
	world.removeConstraint(mBullet->constraint.get());
	mBullet->isInWorld = false;
}

} // namespace kestrune
