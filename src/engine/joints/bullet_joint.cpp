/*
 * Holds the geometry and impulse bookkeeping that the joint kinds share. The constructor fixes the
 * joint's frame in each body, and followBulletFrames derives from it the frames that everything
 * else here works with. Around each solved step, applyWarmStart puts the carried impulses into the
 * bodies' velocities and accumulateImpulses then adds what the solver contributed. The last three
 * methods correct poses directly, outside the velocity solver.
 */
#include "engine/joints/bullet_joint.h"

#include "engine/bodies/bullet_conversions.h"

namespace kestrune {

btTransform axisFrame(const Vector3 &anchor, const Vector3 &axis)
{
	// The axis may have any length but zero, since normalizing divides by it.
	const btVector3 unitAxis = toBullet(axis).normalized();
	btVector3 first;
	btVector3 second;
	// first × second = unitAxis: a right-handed basis.
	btPlaneSpace1(unitAxis, first, second);
	// The matrix constructor takes rows, so the three vectors end up as columns. The axis (0, 0,
	// 1) gives first (0, -1, 0) and second (1, 0, 0).
	const btMatrix3x3 basis(first.x(), second.x(), unitAxis.x(), first.y(), second.y(), unitAxis.y(), first.z(), second.z(),
	                        unitAxis.z());
	return btTransform(basis, toBullet(anchor));
}

BulletJoint::BulletJoint(const RigidBody &body1, const RigidBody &body2, const btTransform &worldFrame)
{
	bodyFrames[0] = toBullet(body1.getTransform()).inverse() * worldFrame;
	bodyFrames[1] = toBullet(body2.getTransform()).inverse() * worldFrame;
	followBulletFrames(body1.getBulletBody().frame, body2.getBulletBody().frame);
}

void BulletJoint::followBulletFrames(const btTransform &bulletFrame1, const btTransform &bulletFrame2)
{
	// With unturned frames, a Bullet origin at (0, 1, 0) and an anchor at (0, 3, 0) in the body
	// give (0, 2, 0) here.
	constraintFrames[0] = bulletFrame1.inverse() * bodyFrames[0];
	constraintFrames[1] = bulletFrame2.inverse() * bodyFrames[1];
}

btVector3 BulletJoint::arm(int side) const
{
	const btRigidBody &body = side == 0 ? constraint->getRigidBodyA() : constraint->getRigidBodyB();
	return body.getWorldTransform().getBasis() * constraintFrames[side].getOrigin();
}

void BulletJoint::applyWarmStart()
{
	// The scaled value is stored, because the solver adds only the difference: 10 at a factor of
	// 0.85 starts the step at 8.5, and a solver share of 1.5 brings it back to 10.
	warmStartImpulse *= warmStartFactor;
	warmStartAngularImpulse *= warmStartFactor;
	// The impulse acts at each body's anchor as it is now, so that it turns with the bodies.
	constraint->getRigidBodyA().applyImpulse(-warmStartImpulse, arm(0));
	constraint->getRigidBodyA().applyTorqueImpulse(-warmStartAngularImpulse);
	constraint->getRigidBodyB().applyImpulse(warmStartImpulse, arm(1));
	constraint->getRigidBodyB().applyTorqueImpulse(warmStartAngularImpulse);
}

void BulletJoint::accumulateImpulses(float timeStep)
{
	const btVector3 impulse = feedback.m_appliedForceBodyB * timeStep;
	warmStartImpulse += impulse;
	// Bullet's torque is about the centre of mass and includes the moment of the force at the
	// anchor, which applyWarmStart creates anew by applying the impulse there. Leaving it in would
	// count it twice.
	warmStartAngularImpulse += feedback.m_appliedTorqueBodyB * timeStep - arm(1).cross(impulse);
	if (freedom == Freedom::None)
		return;
	if (freedom == Freedom::Rotation)
	{
		warmStartAngularImpulse.setZero();
		return;
	}
	const btVector3 axis =
	    constraint->getRigidBodyA().getWorldTransform().getBasis() * constraintFrames[0].getBasis().getColumn(BulletAxisMotor::cAxisColumn);
	// The feedback sums every row, the limit's included, so the limit's share along the free axis
	// is taken out here.
	btVector3 &alongAxis = freedom == Freedom::RotationAboutAxis ? warmStartAngularImpulse : warmStartImpulse;
	alongAxis -= axis * axis.dot(alongAxis);
}

void BulletJoint::joinAnchors(PositionBody &body1, PositionBody &body2, bool alongAxisFree) const
{
	const btVector3 anchor1 = body1.getPose() * constraintFrames[0].getOrigin();
	const btVector3 anchor2 = body2.getPose() * constraintFrames[1].getOrigin();
	btVector3 separation = anchor2 - anchor1;
	if (alongAxisFree)
	{
		const btVector3 axis = body1.getPose().getBasis() * constraintFrames[0].getBasis().getColumn(BulletAxisMotor::cAxisColumn);
		// For an axis of (0, 0, 1), a separation of (1, 2, 3) becomes (1, 2, 0), so a slider keeps
		// its travel.
		separation -= axis * axis.dot(separation);
	}
	PositionBody::correctSeparation(body1, body2, anchor1, anchor2, separation);
}

void BulletJoint::lockRotation(PositionBody &body1, PositionBody &body2) const
{
	const btQuaternion frame1 = body1.getOrientation() * constraintFrames[0].getRotation();
	const btQuaternion frame2 = body2.getOrientation() * constraintFrames[1].getRotation();
	PositionBody::correctRotation(body1, body2, PositionBody::rotationBetween(frame1, frame2));
}

void BulletJoint::alignAxes(PositionBody &body1, PositionBody &body2) const
{
	const int column = BulletAxisMotor::cAxisColumn;
	const btVector3 axis1 = body1.getPose().getBasis() * constraintFrames[0].getBasis().getColumn(column);
	const btVector3 axis2 = body2.getPose().getBasis() * constraintFrames[1].getBasis().getColumn(column);
	// The small rotation that takes axis 1 to axis 2; it has no part about either axis.
	PositionBody::correctRotation(body1, body2, axis1.cross(axis2));
}

} // namespace kestrune
