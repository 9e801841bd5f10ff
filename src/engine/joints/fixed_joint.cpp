/*
 * Welds two bodies with Bullet's fixed constraint, built on a single world frame at the anchor
 * that is expressed in each body. Matching those two frames again is therefore enough to restore
 * the pose at creation, in the velocity rows as in the position pass. The frames are handed over
 * anew whenever the Bullet objects shift within their bodies.
 */
#include "engine/joints/fixed_joint.h"

#include "engine/bodies/bullet_conversions.h"
#include "engine/joints/arc_compensated.h"
#include "engine/joints/bullet_joint.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

namespace kestrune {

namespace {

// Bullet's six degrees of freedom: three translations, then three rotations.
constexpr int cNbAxes = 6;

std::unique_ptr<BulletJoint> createBulletJoint(const FixedJointInfo &info)
{
	auto bullet = std::make_unique<BulletJoint>(*info.body1, *info.body2,
	                                            btTransform(btMatrix3x3::getIdentity(), toBullet(info.anchorPoint)));
	auto constraint = std::make_unique<ArcCompensated<btFixedConstraint>>(
	    bullet->constraintFrames, bulletRigidBodyOf(*info.body1), bulletRigidBodyOf(*info.body2), bullet->constraintFrames[0],
	    bullet->constraintFrames[1]);
	// Every axis is locked, and a locked axis corrects its error at the rate of its stop.
	if (correctsPositionsInPass(reinterpret_cast<const JointInfo &>(info)))
		for (int axis = 0; axis < cNbAxes; ++axis)
			constraint->setParam(BT_CONSTRAINT_STOP_ERP, 0.0f, axis);
	// The freedom stays at its default, None, so the linear and angular impulses are both carried
	// over in full direction.
	bullet->constraint = std::move(constraint);
	return bullet;
}

} // namespace

FixedJoint::FixedJoint(DynamicsWorld &world, const FixedJointInfo &info, uint32_t id)
    : Joint(world, reinterpret_cast<const JointInfo &>(info), id, JointType::Fixed, createBulletJoint(info))
{
}

void FixedJoint::solvePositionConstraint(PositionBody &body1, PositionBody &body2) const
{
	const BulletJoint &bullet = getBulletJoint();
	// Rotation comes first because turning a body swings its anchor. joinAnchors then reads the
	// turned poses; in the reverse order the turn could open the gap again.
	bullet.lockRotation(body1, body2);
	bullet.joinAnchors(body1, body2, false);
}

void FixedJoint::applyConstraintFrames()
{
	BulletJoint &bullet = getBulletJoint();
	static_cast<btFixedConstraint &>(*bullet.constraint).setFrames(bullet.constraintFrames[0], bullet.constraintFrames[1]);
}

} // namespace kestrune
