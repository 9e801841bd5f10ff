#pragma once

#include <btBulletDynamicsCommon.h>

#include <utility>

namespace kestrune {

// A joint's Bullet constraint whose rows along a direction also close the gap that the anchors' arcs open in the
// step. Those rows hold the anchors' velocities together, but a turning body carries its anchor along a circle, not
// the tangent, and two anchors turning at different rates part by ½ dt² (ω₂×(ω₂×r₂) − ω₁×(ω₁×r₁)) in a step: a
// swinging chain opens by that every step, and a bias that closes a fifth of the error per step leaves it five times
// as wide. Each such row asks for the velocity that closes it as well. The expansion takes the bodies' turn before
// the solver as the step's, which holds for slow turns only: turns count as at most cLargestTurn per step, so that a
// fast-spinning body is not driven by it.
template <class Constraint> class ArcCompensated : public Constraint
{
public:
	// The frames are the joint's in each rigid body, as it keeps them; their origins are the anchors.
	template <class... Arguments>
	explicit ArcCompensated(const btTransform (&frames)[2], Arguments &&...arguments)
	    : Constraint(std::forward<Arguments>(arguments)...), mFrames(frames)
	{
	}

	// The solver takes its rows from getInfo2; the Jacobian entries that Bullet's constraints build here serve only
	// their obsolete solving path.
	void buildJacobian() override
	{
	}

	void getInfo1(btTypedConstraint::btConstraintInfo1 *info) override
	{
		Constraint::getInfo1(info);
		mNumRows = info->m_numConstraintRows;
	}

	void getInfo2(btTypedConstraint::btConstraintInfo2 *info) override
	{
		Constraint::getInfo2(info);
		const btScalar timeStep = 1.0f / info->fps;
		const btVector3 parting = centripetalShift(this->getRigidBodyB(), mFrames[1], timeStep) -
		                          centripetalShift(this->getRigidBodyA(), mFrames[0], timeStep);
		for (int i = 0; i < mNumRows; ++i)
		{
			const int offset = i * info->rowskip;
			const btVector3 direction(info->m_J1linearAxis[offset], info->m_J1linearAxis[offset + 1],
			                          info->m_J1linearAxis[offset + 2]);
			info->m_constraintError[offset] += 0.5f * timeStep * direction.dot(parting);
		}
	}

private:
	static constexpr btScalar cLargestTurn = 0.1f;

	// ω×(ω×r) for the body's anchor.
	static btVector3 centripetalShift(const btRigidBody &body, const btTransform &frame, btScalar timeStep)
	{
		btVector3 angularVelocity = body.getAngularVelocity();
		const btScalar turn = angularVelocity.length() * timeStep;
		if (turn > cLargestTurn)
			angularVelocity *= cLargestTurn / turn;
		const btVector3 arm = body.getWorldTransform().getBasis() * frame.getOrigin();
		return angularVelocity.cross(angularVelocity.cross(arm));
	}

	const btTransform (&mFrames)[2];
	int mNumRows = 0;
};

} // namespace kestrune
