/*
 * Keeps the limit and motor settings in members and hands them to Bullet on each change. Limits go
 * through applyLimit, which the concrete joint supplies, and motor values through applyMotor,
 * which passes on the whole set. The setters wake the bodies last, so that a sleeping pair
 * responds to the new values.
 */
#include "engine/joints/axial_joint.h"

#include "engine/joints/bullet_joint.h"

namespace kestrune {

AxialJoint::AxialJoint(DynamicsWorld &world, const JointInfo &info, uint32_t id, JointType type, std::unique_ptr<BulletJoint> bullet,
                       const Settings &settings)
    : Joint(world, info, id, type, std::move(bullet)), mIsLimitEnabled(settings.isLimitEnabled),
      mIsMotorEnabled(settings.isMotorEnabled), mMinLimit(settings.minLimit), mMaxLimit(settings.maxLimit),
      mMotorSpeed(settings.motorSpeed), mMaxMotorEffort(settings.maxMotorEffort)
{
	// Only the motor can be set up here: applyLimit is pure virtual in this class, so the derived
	// constructor has to call it.
	applyMotor();
}

void AxialJoint::enableLimit(bool enabled)
{
	if (enabled == mIsLimitEnabled)
		return;
	mIsLimitEnabled = enabled;
	// Bullet starts each step's limit impulses from zero, so there are none to clear.
	applyLimit();
	wakeBodies();
}

void AxialJoint::enableMotor(bool enabled)
{
	mIsMotorEnabled = enabled;
	applyMotor();
	// Without this, getMotorEffort would go on reporting the last driven step after the motor is
	// switched off.
	getBulletJoint().motor->internalSetAppliedImpulse(0.0f);
	wakeBodies();
}

void AxialJoint::setMinLimit(float limit)
{
	changeLimit(mMinLimit, limit);
}

void AxialJoint::setMaxLimit(float limit)
{
	changeLimit(mMaxLimit, limit);
}

void AxialJoint::setMotorSpeed(float speed)
{
	changeMotorSetting(mMotorSpeed, speed);
}

void AxialJoint::setMaxMotorEffort(float effort)
{
	changeMotorSetting(mMaxMotorEffort, effort);
}

float AxialJoint::getMotorEffort(float timeStep) const
{
	// An impulse of 0.5 over a step of 0.02 gives 25; the step must not be zero.
	return getBulletJoint().motor->internalGetAppliedImpulse() / timeStep;
}

void AxialJoint::changeLimit(float &member, float limit)
{
	if (limit == member)
		return;
	member = limit;
	applyLimit();
	wakeBodies();
}

void AxialJoint::changeMotorSetting(float &member, float value)
{
	if (value == member)
		return;
	member = value;
	applyMotor();
	wakeBodies();
}

void AxialJoint::applyMotor()
{
	BulletAxisMotor &motor = *getBulletJoint().motor;
	// A disabled motor is left out of the solver, so its impulse stays as the switch left it.
	motor.setEnabled(mIsMotorEnabled);
	motor.setSpeed(mMotorSpeed);
	motor.setMaxEffort(mMaxMotorEffort);
}

} // namespace kestrune
