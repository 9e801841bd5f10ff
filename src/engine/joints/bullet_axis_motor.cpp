#include "engine/joints/bullet_axis_motor.h"

namespace kestrune {

namespace {

void store(btScalar *row, const btVector3 &v)
{
	row[0] = v.x();
	row[1] = v.y();
	row[2] = v.z();
}

} // namespace

// A type of its own, so that no Bullet code takes it for one of Bullet's kinds.
BulletAxisMotor::BulletAxisMotor(Kind kind, btRigidBody &bodyA, btRigidBody &bodyB, const btTransform &frameA,
                                 const btTransform &frameB)
    : btTypedConstraint(MAX_CONSTRAINT_TYPE, bodyA, bodyB), mKind(kind), mFrameA(frameA), mFrameB(frameB)
{
}

void BulletAxisMotor::getInfo1(btConstraintInfo1 *info)
{
	info->m_numConstraintRows = 1;
	info->nub = 0;
}

void BulletAxisMotor::getInfo2(btConstraintInfo2 *info)
{
	const btTransform &transformA = m_rbA.getCenterOfMassTransform();
	const btTransform &transformB = m_rbB.getCenterOfMassTransform();
	const btVector3 axis = transformA.getBasis() * mFrameA.getBasis().getColumn(cAxisColumn);
	if (mKind == Kind::Angular)
	{
		// Cdot = (wB - wA)·axis
		store(info->m_J1angularAxis, -axis);
		store(info->m_J2angularAxis, axis);
	}
	else
	{
		// The translation is d·axis with d = pB - pA between the anchors, and axis turning with A:
		// Cdot = (vB + wB × rB - vA - wA × (rA + d))·axis
		const btVector3 anchorA = transformA * mFrameA.getOrigin();
		const btVector3 anchorB = transformB * mFrameB.getOrigin();
		const btVector3 armA = anchorA - transformA.getOrigin();
		const btVector3 armB = anchorB - transformB.getOrigin();
		store(info->m_J1linearAxis, -axis);
		store(info->m_J1angularAxis, -(armA + (anchorB - anchorA)).cross(axis));
		store(info->m_J2linearAxis, axis);
		store(info->m_J2angularAxis, armB.cross(axis));
	}
	// The solver drives J·v to the row's error term and clamps the accumulated impulse to the limits.
	info->m_constraintError[0] = mSpeed;
	const btScalar maxImpulse = mMaxEffort / info->fps;
	info->m_lowerLimit[0] = -maxImpulse;
	info->m_upperLimit[0] = maxImpulse;
}

void BulletAxisMotor::setParam(int, btScalar, int)
{
}

btScalar BulletAxisMotor::getParam(int, int) const
{
	return 0.0f;
}

} // namespace kestrune
