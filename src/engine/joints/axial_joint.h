#pragma once

#include "engine/joints/joint.h"

namespace kestrune {

// What hinges and sliders share: a motion about or along one axis, which two limits can hold and a motor can drive.
// The setters change something only when the value differs (the motor switch excepted), and then wake both bodies.
class AxialJoint : public Joint
{
public:
	bool isLimitEnabled() const
	{
		return mIsLimitEnabled;
	}
	void enableLimit(bool enabled);
	bool isMotorEnabled() const
	{
		return mIsMotorEnabled;
	}
	// Always clears the motor's impulse and wakes both bodies.
	void enableMotor(bool enabled);
	float getMinLimit() const
	{
		return mMinLimit;
	}
	void setMinLimit(float limit);
	float getMaxLimit() const
	{
		return mMaxLimit;
	}
	void setMaxLimit(float limit);
	float getMotorSpeed() const
	{
		return mMotorSpeed;
	}
	void setMotorSpeed(float speed);
	// The largest torque (hinge) or force (slider) of the motor.
	float getMaxMotorEffort() const
	{
		return mMaxMotorEffort;
	}
	void setMaxMotorEffort(float effort);
	// The motor's impulse of the last step divided by the given step: its torque or force.
	float getMotorEffort(float timeStep) const;

protected:
	// The settings of the record.
	struct Settings
	{
		bool isLimitEnabled;
		bool isMotorEnabled;
		float minLimit;
		float maxLimit;
		float motorSpeed;
		float maxMotorEffort;
	};

	AxialJoint(DynamicsWorld &world, const JointInfo &info, uint32_t id, JointType type, std::unique_ptr<BulletJoint> bullet,
	           const Settings &settings);

	// Gives the constraint the limits, or none while they are disabled.
	virtual void applyLimit() = 0;

private:
	// Stores a changed limit, applies it and wakes the bodies; a NaN always counts as changed.
	void changeLimit(float &member, float limit);
	// Stores a changed motor value, hands the motor its speed and effort and wakes the bodies.
	void changeMotorSetting(float &member, float value);
	void applyMotor();

	bool mIsLimitEnabled;
	bool mIsMotorEnabled;
	float mMinLimit;
	float mMaxLimit;
	float mMotorSpeed;
	float mMaxMotorEffort;
};

} // namespace kestrune
