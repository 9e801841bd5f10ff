#pragma once

#include "engine/joints/joint.h"

namespace kestrune {

// Keeps the bodies in the relative position and orientation they had when it was made.
class FixedJoint : public Joint
{
public:
	FixedJoint(DynamicsWorld &world, const FixedJointInfo &info, uint32_t id);

	void solvePositionConstraint(PositionBody &body1, PositionBody &body2) const override;

protected:
	void applyConstraintFrames() override;
};

} // namespace kestrune
