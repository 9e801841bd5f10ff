#pragma once

#include "engine/joints/axial_joint.h"

namespace kestrune {

// Lets body 2 turn relative to body 1 about one axis, fixed in body 1; the angle, in radians, is 0 in the pose at
// creation and grows with a right-handed turn of body 2 about the axis.
class HingeJoint : public AxialJoint
{
public:
	HingeJoint(DynamicsWorld &world, const HingeJointInfo &info, uint32_t id);

	float getMinAngleLimit() const
	{
		return getMinLimit();
	}
	void setMinAngleLimit(float angle)
	{
		setMinLimit(angle);
	}
	float getMaxAngleLimit() const
	{
		return getMaxLimit();
	}
	void setMaxAngleLimit(float angle)
	{
		setMaxLimit(angle);
	}
	float getMaxMotorTorque() const
	{
		return getMaxMotorEffort();
	}
	void setMaxMotorTorque(float torque)
	{
		setMaxMotorEffort(torque);
	}
	float getMotorTorque(float timeStep) const
	{
		return getMotorEffort(timeStep);
	}

	void solvePositionConstraint(PositionBody &body1, PositionBody &body2) const override;

protected:
	void applyConstraintFrames() override;
	void applyLimit() override;
};

} // namespace kestrune
