#pragma once

#include <btBulletDynamicsCommon.h>

namespace kestrune {

// A motor as one solver row of its own, so that the impulse Bullet reports for it is the motor's alone: it drives the
// relative speed of body B to body A about (angular) or along (linear) the z axis of its frame in A towards a target,
// with an impulse of at most the maximum effort (torque or force) times the step.
class BulletAxisMotor : public btTypedConstraint
{
public:
	// The axis is this column of frame A's basis: z, as for Bullet's hinge.
	static constexpr int cAxisColumn = 2;

	enum class Kind
	{
		Angular,
		Linear
	};

	// The frames are in each Bullet body's frame; the motor's axis is frameA's z axis.
	BulletAxisMotor(Kind kind, btRigidBody &bodyA, btRigidBody &bodyB, const btTransform &frameA, const btTransform &frameB);

	void setFrames(const btTransform &frameA, const btTransform &frameB)
	{
		mFrameA = frameA;
		mFrameB = frameB;
	}
	void setSpeed(btScalar speed)
	{
		mSpeed = speed;
	}
	void setMaxEffort(btScalar maxEffort)
	{
		mMaxEffort = maxEffort;
	}

	void getInfo1(btConstraintInfo1 *info) override;
	void getInfo2(btConstraintInfo2 *info) override;
	// The motor has no error to reduce and no softness: nothing to set.
	void setParam(int num, btScalar value, int axis) override;
	btScalar getParam(int num, int axis) const override;

private:
	Kind mKind;
	btTransform mFrameA;
	btTransform mFrameB;
	btScalar mSpeed = 0.0f;
	btScalar mMaxEffort = 0.0f;
};

} // namespace kestrune
