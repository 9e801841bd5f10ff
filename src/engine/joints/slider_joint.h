#pragma once

#include "engine/joints/axial_joint.h"

namespace kestrune {

// Lets body 2 move relative to body 1 along one axis, fixed in body 1, and turn not at all; the translation is 0 in
// the pose at creation.
class SliderJoint : public AxialJoint
{
public:
	SliderJoint(DynamicsWorld &world, const SliderJointInfo &info, uint32_t id);

	// From the bodies' transforms: body 2's anchor less body 1's, along the axis as body 1 now holds it.
	float getTranslation() const;
	float getMinTranslationLimit() const
	{
		return getMinLimit();
	}
	void setMinTranslationLimit(float limit)
	{
		setMinLimit(limit);
	}
	float getMaxTranslationLimit() const
	{
		return getMaxLimit();
	}
	void setMaxTranslationLimit(float limit)
	{
		setMaxLimit(limit);
	}
	float getMaxMotorForce() const
	{
		return getMaxMotorEffort();
	}
	void setMaxMotorForce(float force)
	{
		setMaxMotorEffort(force);
	}
	float getMotorForce(float timeStep) const
	{
		return getMotorEffort(timeStep);
	}

	void solvePositionConstraint(PositionBody &body1, PositionBody &body2) const override;

protected:
	void applyConstraintFrames() override;
	void applyLimit() override;
};

} // namespace kestrune
