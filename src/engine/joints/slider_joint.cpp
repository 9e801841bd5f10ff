#include "engine/joints/slider_joint.h"

#include "engine/bodies/bullet_conversions.h"
#include "engine/joints/arc_compensated.h"
#include "engine/joints/bullet_joint.h"

namespace kestrune {

namespace {

// Bullet's six degrees of freedom: the translations along x, y and z (the slider's axis), then the rotations.
constexpr int cNbAxes = 6;
// The translations along x and y and every rotation are held at 0.
const btVector3 cLocked(0.0f, 0.0f, 0.0f);

std::unique_ptr<BulletJoint> createBulletJoint(const SliderJointInfo &info)
{
	btRigidBody &body1 = bulletRigidBodyOf(*info.body1);
	btRigidBody &body2 = bulletRigidBodyOf(*info.body2);
	auto bullet = std::make_unique<BulletJoint>(*info.body1, *info.body2, axisFrame(info.anchorPoint, info.sliderAxis));
	const btTransform &frame1 = bullet->constraintFrames[0];
	const btTransform &frame2 = bullet->constraintFrames[1];
	// Bullet's slider constraint does not hold the rotations until they have drifted: every axis but the slider's
	// is locked here instead.
	auto constraint =
	    std::make_unique<ArcCompensated<btGeneric6DofSpring2Constraint>>(bullet->constraintFrames, body1, body2, frame1, frame2);
	constraint->setLinearLowerLimit(cLocked);
	constraint->setLinearUpperLimit(cLocked);
	constraint->setAngularLowerLimit(cLocked);
	constraint->setAngularUpperLimit(cLocked);
	// The limit along the axis keeps its bias under either technique; the locked axes leave theirs to the pass.
	if (correctsPositionsInPass(reinterpret_cast<const JointInfo &>(info)))
		for (int axis = 0; axis < cNbAxes; ++axis)
			if (axis != BulletAxisMotor::cAxisColumn)
				constraint->setParam(BT_CONSTRAINT_STOP_ERP, 0.0f, axis);
	bullet->constraint = std::move(constraint);
	bullet->freedom = BulletJoint::Freedom::TranslationAlongAxis;
	// Bullet's own motor of this constraint drives the other way, and shares its impulse with the limit's.
	bullet->motor = std::make_unique<BulletAxisMotor>(BulletAxisMotor::Kind::Linear, body1, body2, frame1, frame2);
	return bullet;
}

} // namespace

SliderJoint::SliderJoint(DynamicsWorld &world, const SliderJointInfo &info, uint32_t id)
    : AxialJoint(world, reinterpret_cast<const JointInfo &>(info), id, JointType::Slider, createBulletJoint(info),
                 Settings{info.isLimitEnabled, info.isMotorEnabled, info.minTranslationLimit, info.maxTranslationLimit,
                          info.motorSpeed, info.maxMotorForce})
{
	applyLimit();
}

float SliderJoint::getTranslation() const
{
	const BulletJoint &bullet = getBulletJoint();
	const btTransform transform1 = toBullet(getBody1()->getTransform());
	const btTransform transform2 = toBullet(getBody2()->getTransform());
	const btVector3 anchor1 = transform1 * bullet.bodyFrames[0].getOrigin();
	const btVector3 anchor2 = transform2 * bullet.bodyFrames[1].getOrigin();
	const btVector3 axis =
	    (transform1.getBasis() * bullet.bodyFrames[0].getBasis().getColumn(BulletAxisMotor::cAxisColumn)).normalized();
	return axis.dot(anchor2 - anchor1);
}

void SliderJoint::solvePositionConstraint(PositionBody &body1, PositionBody &body2) const
{
	const BulletJoint &bullet = getBulletJoint();
	bullet.lockRotation(body1, body2);
	bullet.joinAnchors(body1, body2, true);
}

void SliderJoint::applyConstraintFrames()
{
	BulletJoint &bullet = getBulletJoint();
	static_cast<btGeneric6DofSpring2Constraint &>(*bullet.constraint).setFrames(bullet.constraintFrames[0], bullet.constraintFrames[1]);
	bullet.motor->setFrames(bullet.constraintFrames[0], bullet.constraintFrames[1]);
}

void SliderJoint::applyLimit()
{
	auto &constraint = static_cast<btGeneric6DofSpring2Constraint &>(*getBulletJoint().constraint);
	// A lower limit above the upper one leaves the translation free.
	if (isLimitEnabled())
		constraint.setLimit(BulletAxisMotor::cAxisColumn, getMinLimit(), getMaxLimit());
	else
		constraint.setLimit(BulletAxisMotor::cAxisColumn, 1.0f, -1.0f);
}

} // namespace kestrune
