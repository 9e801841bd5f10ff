#pragma once

#include "engine/joints/joint.h"

namespace kestrune {

// Keeps one point of each body together; the bodies turn freely about it.
class BallAndSocketJoint : public Joint
{
public:
	BallAndSocketJoint(DynamicsWorld &world, const BallAndSocketJointInfo &info, uint32_t id);

	void solvePositionConstraint(PositionBody &body1, PositionBody &body2) const override;

protected:
	void applyConstraintFrames() override;
};

} // namespace kestrune
