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

// A frame at the anchor whose basis has the unit axis as its z column, the one a hinge turns about and a slider
// moves along (both given in world coordinates).
btTransform axisFrame(const Vector3 &anchor, const Vector3 &axis);

// A joint's objects in Bullet. Private to the files that talk to Bullet.
struct BulletJoint
{
	// The joint's frame, which is one frame in the world when the joint is made, given in each body's frame.
	BulletJoint(const RigidBody &body1, const RigidBody &body2, const btTransform &worldFrame);

	// Follows the bodies' Bullet objects to where they now sit in their body frames; false when neither moved.
	bool followBulletFrames(const btTransform &bulletFrame1, const btTransform &bulletFrame2);

	// The joint's frame in each body's frame (side 0 for body 1), as the caller's anchors are given: it stays true
	// when a body's centre of mass moves.
	btTransform bodyFrames[2];
	// Where each body's Bullet object (its principal frame at the centre of mass) sat in its body frame.
	btTransform bulletFrames[2];
	// The joint's frame in each Bullet object, as the constraint has it.
	btTransform constraintFrames[2];
	std::unique_ptr<btTypedConstraint> constraint;
	// Hinges and sliders only.
	std::unique_ptr<BulletAxisMotor> motor;
	bool isInWorld = false;

	// One iteration of the position pass on the two bodies, then their poses back into Bullet.
	template <typename Corrections> void correctPositions(Corrections corrections) const
	{
		PositionBody body1(constraint->getRigidBodyA());
		PositionBody body2(constraint->getRigidBodyB());
		corrections(body1, body2);
		body1.store();
		body2.store();
	}
	// Brings the anchors together; with alongAxisFree, only across the axis of body 1's frame.
	void joinAnchors(PositionBody &body1, PositionBody &body2, bool alongAxisFree) const;
	// Turns the bodies so that their frames have the same orientation.
	void lockRotation(PositionBody &body1, PositionBody &body2) const;
	// Turns the bodies so that their frames have the same axis.
	void alignAxes(PositionBody &body1, PositionBody &body2) const;
};

} // namespace kestrune
