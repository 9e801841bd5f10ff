#pragma once

#include <btBulletDynamicsCommon.h>

namespace kestrune {

// A joint's body as the position pass moves it: the pose of its Bullet object (at the centre of mass), taken once for
// the whole pass, and how easily the pass moves it, from the inverse mass and world inverse inertia with the body's
// motion factors at the start of the pass, so that static and kinematic bodies do not move. Private to the joints.
class PositionBody
{
public:
	explicit PositionBody(btRigidBody &body);

	const btTransform &getPose() const
	{
		return mPose;
	}
	const btQuaternion &getOrientation() const
	{
		return mOrientation;
	}
	// Moves the body as a positional impulse and its moment would: x += m⁻¹·P, q += ½·(I⁻¹·L, 0)·q.
	void applyImpulse(const btVector3 &linear, const btVector3 &angular);
	// Hands the pose to the Bullet object, with the world inertia that follows from it; unmoved bodies keep theirs.
	void store();

	// Moves both bodies so that anchor2 - anchor1, now separation, would lose it, to first order.
	static void correctSeparation(PositionBody &body1, PositionBody &body2, const btVector3 &anchor1, const btVector3 &anchor2,
	                              const btVector3 &separation);
	// Turns both bodies so that body 2 would lose the rotation relative to body 1 given as a small-angle vector.
	static void correctRotation(PositionBody &body1, PositionBody &body2, const btVector3 &rotation);
	// The rotation that takes frame 1 to frame 2, as a small-angle vector in the world.
	static btVector3 rotationBetween(const btQuaternion &frame1, const btQuaternion &frame2);

private:
	btRigidBody &mBody;
	btVector3 mInverseMass;
	btMatrix3x3 mInverseInertia;
	btTransform mPose;
	btQuaternion mOrientation;
	bool mMoved = false;
};

} // namespace kestrune
