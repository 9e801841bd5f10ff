#include "engine/joints/hinge_joint.h"

#include "engine/joints/arc_compensated.h"
#include "engine/joints/bullet_joint.h"

namespace kestrune {

namespace {

// The limit's rate of error reduction under either technique: the solver's own, which the other rows use too.
constexpr btScalar cLimitErrorReduction = 0.2f;
// Bullet's hinge limit scales its correction by a bias factor and bounces off with its relaxation factor: a full
// bias, so that the limit corrects at the world's error reduction rate as every other joint row does, and no bounce.
constexpr btScalar cLimitSoftness = 0.9f;
constexpr btScalar cLimitBiasFactor = 1.0f;
constexpr btScalar cLimitRelaxationFactor = 0.0f;

std::unique_ptr<BulletJoint> createBulletJoint(const HingeJointInfo &info)
{
	btRigidBody &body1 = bulletRigidBodyOf(*info.body1);
	btRigidBody &body2 = bulletRigidBodyOf(*info.body2);
	auto bullet = std::make_unique<BulletJoint>(*info.body1, *info.body2, axisFrame(info.anchorPoint, info.rotationAxis));
	const btTransform &frame1 = bullet->constraintFrames[0];
	const btTransform &frame2 = bullet->constraintFrames[1];
	// Frame A as the reference: the angle is that of body 2 relative to body 1.
	auto constraint =
	    std::make_unique<ArcCompensated<btHingeConstraint>>(bullet->constraintFrames, body1, body2, frame1, frame2, true);
	// Bullet's limit row takes the rate of the other rows unless it has its own.
	constraint->setParam(BT_CONSTRAINT_STOP_ERP, cLimitErrorReduction);
	if (correctsPositionsInPass(reinterpret_cast<const JointInfo &>(info)))
		constraint->setParam(BT_CONSTRAINT_ERP, 0.0f);
	bullet->constraint = std::move(constraint);
	bullet->freedom = BulletJoint::Freedom::RotationAboutAxis;
	bullet->motor = std::make_unique<BulletAxisMotor>(BulletAxisMotor::Kind::Angular, body1, body2, frame1, frame2);
	return bullet;
}

} // namespace

HingeJoint::HingeJoint(DynamicsWorld &world, const HingeJointInfo &info, uint32_t id)
    : AxialJoint(world, reinterpret_cast<const JointInfo &>(info), id, JointType::Hinge, createBulletJoint(info),
                 Settings{info.isLimitEnabled, info.isMotorEnabled, info.minAngleLimit, info.maxAngleLimit, info.motorSpeed,
                          info.maxMotorTorque})
{
	applyLimit();
}

void HingeJoint::solvePositionConstraint(PositionBody &body1, PositionBody &body2) const
{
	const BulletJoint &bullet = getBulletJoint();
	bullet.alignAxes(body1, body2);
	bullet.joinAnchors(body1, body2, false);
}

void HingeJoint::applyConstraintFrames()
{
	BulletJoint &bullet = getBulletJoint();
	static_cast<btHingeConstraint &>(*bullet.constraint).setFrames(bullet.constraintFrames[0], bullet.constraintFrames[1]);
	bullet.motor->setFrames(bullet.constraintFrames[0], bullet.constraintFrames[1]);
}

void HingeJoint::applyLimit()
{
	auto &hinge = static_cast<btHingeConstraint &>(*getBulletJoint().constraint);
	// A lower limit above the upper one leaves the angle free.
	if (isLimitEnabled())
		hinge.setLimit(getMinLimit(), getMaxLimit(), cLimitSoftness, cLimitBiasFactor, cLimitRelaxationFactor);
	else
		hinge.setLimit(1.0f, -1.0f);
}

} // namespace kestrune
