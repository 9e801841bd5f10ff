#pragma once

#include "engine/bodies/bullet_body.h"
#include "engine/bodies/rigid_body.h"
#include "engine/joints/bullet_axis_motor.h"
#include "engine/joints/joint.h"
#include "engine/joints/position_correction.h"

#include <btBulletDynamicsCommon.h>

#include <memory>

namespace kestrune {

inline btRigidBody &bulletRigidBodyOf(const RigidBody &body)
{
	return *body.getBulletBody().getRigidBody();
}

// Whether the record asks for the position pass, and so for velocity constraints that carry no position error.
inline bool correctsPositionsInPass(const JointInfo &info)
{
	return info.positionCorrectionTechnique == static_cast<int32_t>(JointsPositionCorrectionTechnique::NonLinearGaussSeidel);
}

// A frame at the anchor whose basis has the unit axis as its z column, the one a hinge turns about and a slider
// moves along (both given in world coordinates).
btTransform axisFrame(const Vector3 &anchor, const Vector3 &axis);

// A joint's objects in Bullet. Private to the files that talk to Bullet.
struct BulletJoint
{
	// The motions the constraint leaves free: a carried-over impulse along one of them would act unopposed.
	enum class Freedom
	{
		// Fixed joints.
		None,
		// Ball-and-socket joints: every rotation.
		Rotation,
		// Hinges: the rotation about the axis (the limit's impulse is not carried over).
		RotationAboutAxis,
		// Sliders: the translation along the axis (likewise).
		TranslationAlongAxis
	};

	// The joint's frame, which is one frame in the world when the joint is made, given in each body's frame.
	BulletJoint(const RigidBody &body1, const RigidBody &body2, const btTransform &worldFrame);

	// Follows the bodies' Bullet objects to where they now sit in their body frames.
	void followBulletFrames(const btTransform &bulletFrame1, const btTransform &bulletFrame2);

	// The joint's frame in each body's frame (side 0 for body 1), as the caller's anchors are given: it stays true
	// when a body's centre of mass moves.
	btTransform bodyFrames[2];
	// The joint's frame in each Bullet object, as the constraint has it.
	btTransform constraintFrames[2];
	std::unique_ptr<btTypedConstraint> constraint;
	// Hinges and sliders only.
	std::unique_ptr<BulletAxisMotor> motor;
	bool isInWorld = false;
	Freedom freedom = Freedom::None;
	// What the solver applied to body 2 in the last step, through every row of the constraint; the solver clears it
	// at the start of each step.
	btJointFeedback feedback;
	// The impulse the constraint applied to body 2 in all in the steps so far, at its anchor, and the angular
	// impulse besides; the next step starts from it (body 1 from its opposite). Bullet's solver starts each step's
	// joint impulses from nothing, and a long chain would then stretch under its own weight.
	btVector3 warmStartImpulse = btVector3(0.0f, 0.0f, 0.0f);
	btVector3 warmStartAngularImpulse = btVector3(0.0f, 0.0f, 0.0f);
	// The share of the impulses carried over that the next step starts from.
	btScalar warmStartFactor = 1.0f;
	// Whether the present step solves the constraint.
	bool isWarmStarted = false;

	// The arm from a body's centre of mass to its anchor, in the world, for its pose in Bullet.
	btVector3 arm(int side) const;
	// Starts the step's solver from the impulses carried over, on both bodies.
	void applyWarmStart();
	// Adds the step's impulses to those carried over, less what would act along a free motion.
	void accumulateImpulses(float timeStep);

	// Brings the anchors together; with alongAxisFree, only across the axis of body 1's frame.
	void joinAnchors(PositionBody &body1, PositionBody &body2, bool alongAxisFree) const;
	// Turns the bodies so that their frames have the same orientation.
	void lockRotation(PositionBody &body1, PositionBody &body2) const;
	// Turns the bodies so that their frames have the same axis.
	void alignAxes(PositionBody &body1, PositionBody &body2) const;
};

} // namespace kestrune
