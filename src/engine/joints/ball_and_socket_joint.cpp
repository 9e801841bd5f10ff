/*
 * Builds a Bullet point-to-point constraint from one world anchor, and later moves its pivots or
 * closes its remaining gap when the base class or the position pass asks.
 */
#include "engine/joints/ball_and_socket_joint.h"

#include "engine/bodies/bullet_conversions.h"
#include "engine/joints/arc_compensated.h"
#include "engine/joints/bullet_joint.h"

namespace kestrune {

namespace {

std::unique_ptr<BulletJoint> createBulletJoint(const BallAndSocketJointInfo &info)
{
	auto bullet = std::make_unique<BulletJoint>(*info.body1, *info.body2,
	                                            btTransform(btMatrix3x3::getIdentity(), toBullet(info.anchorPoint)));
	// The constraint keeps a reference to the constraintFrames array, so the BulletJoint must stay
	// at its address; it lives on the heap and only its pointer is moved.
	auto constraint = std::make_unique<ArcCompensated<btPoint2PointConstraint>>(
	    bullet->constraintFrames, bulletRigidBodyOf(*info.body1), bulletRigidBodyOf(*info.body2),
	    bullet->constraintFrames[0].getOrigin(), bullet->constraintFrames[1].getOrigin());
	// The position pass closes the gap in this case, so a bias in the velocity rows would correct
	// the same error twice.
	if (correctsPositionsInPass(reinterpret_cast<const JointInfo &>(info)))
		constraint->setParam(BT_CONSTRAINT_ERP, 0.0f);
	bullet->constraint = std::move(constraint);
	bullet->freedom = BulletJoint::Freedom::Rotation;
	return bullet;
}

} // namespace

BallAndSocketJoint::BallAndSocketJoint(DynamicsWorld &world, const BallAndSocketJointInfo &info, uint32_t id)
    : Joint(world, reinterpret_cast<const JointInfo &>(info), id, JointType::BallAndSocket, createBulletJoint(info))
{
}

void BallAndSocketJoint::solvePositionConstraint(PositionBody &body1, PositionBody &body2) const
{
	getBulletJoint().joinAnchors(body1, body2, false);
}

void BallAndSocketJoint::applyConstraintFrames()
{
	BulletJoint &bullet = getBulletJoint();
	auto &constraint = static_cast<btPoint2PointConstraint &>(*bullet.constraint);
	// Only the pivots are handed over: the arc term reads the updated frames through its
	// reference.
	constraint.setPivotA(bullet.constraintFrames[0].getOrigin());
	constraint.setPivotB(bullet.constraintFrames[1].getOrigin());
}

} // namespace kestrune
