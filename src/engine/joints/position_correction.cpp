#include "engine/joints/position_correction.h"

namespace kestrune {

namespace {

// A correction whose matrix, scaled to a largest diagonal element of 1, is singular to float precision would move a
// body along a direction in which it cannot move: it is left out.
constexpr btScalar cSingularDeterminant = 1e-6f;

// The matrix of r × v.
btMatrix3x3 crossMatrix(const btVector3 &r)
{
	return btMatrix3x3(0.0f, -r.z(), r.y(), r.z(), 0.0f, -r.x(), -r.y(), r.x(), 0.0f);
}

btMatrix3x3 diagonal(const btVector3 &d)
{
	return btMatrix3x3(d.x(), 0.0f, 0.0f, 0.0f, d.y(), 0.0f, 0.0f, 0.0f, d.z());
}

bool solve(const btMatrix3x3 &matrix, const btVector3 &rhs, btVector3 &outSolution)
{
	// Solved at the scale of 1: the determinant of a matrix of tiny entries (a body that barely turns) would leave
	// float range, and its inverse with it.
	const btScalar scale = btMax(btMax(btFabs(matrix[0][0]), btFabs(matrix[1][1])), btFabs(matrix[2][2]));
	if (!(scale > 0.0f))
		return false;
	const btMatrix3x3 normalised = matrix * (1.0f / scale);
	if (!(btFabs(normalised.determinant()) > cSingularDeterminant))
		return false;
	outSolution = normalised.inverse() * (rhs / scale);
	return true;
}

} // namespace

PositionBody::PositionBody(btRigidBody &body)
    : mBody(body), mInverseMass(body.getLinearFactor() * body.getInvMass()),
      mInverseInertia(body.getInvInertiaTensorWorld().scaled(body.getAngularFactor())), mPose(body.getWorldTransform()),
      mOrientation(mPose.getRotation())
{
}

void PositionBody::applyImpulse(const btVector3 &linear, const btVector3 &angular)
{
	const btVector3 translation = mInverseMass * linear;
	const btVector3 rotation = mInverseInertia * angular;
	if (translation.isZero() && rotation.isZero())
		return;
	mPose.setOrigin(mPose.getOrigin() + translation);
	const btQuaternion spin(rotation.x(), rotation.y(), rotation.z(), 0.0f);
	mOrientation = (mOrientation + (spin * mOrientation) * 0.5f).normalized();
	mPose.setRotation(mOrientation);
	mMoved = true;
}

void PositionBody::store()
{
	if (mMoved)
		mBody.setCenterOfMassTransform(mPose);
}

void PositionBody::correctSeparation(PositionBody &body1, PositionBody &body2, const btVector3 &anchor1, const btVector3 &anchor2,
                                     const btVector3 &separation)
{
	// K = (m1⁻¹ + m2⁻¹)·1 - [r1]·I1⁻¹·[r1] - [r2]·I2⁻¹·[r2] maps an impulse at the anchors to their relative motion.
	const btVector3 arm1 = anchor1 - body1.mPose.getOrigin();
	const btVector3 arm2 = anchor2 - body2.mPose.getOrigin();
	const btMatrix3x3 cross1 = crossMatrix(arm1);
	const btMatrix3x3 cross2 = crossMatrix(arm2);
	btMatrix3x3 k = diagonal(body1.mInverseMass + body2.mInverseMass);
	k -= cross1 * body1.mInverseInertia * cross1;
	k -= cross2 * body2.mInverseInertia * cross2;
	btVector3 impulse;
	if (!solve(k, -separation, impulse))
		return;
	body1.applyImpulse(-impulse, -arm1.cross(impulse));
	body2.applyImpulse(impulse, arm2.cross(impulse));
}

void PositionBody::correctRotation(PositionBody &body1, PositionBody &body2, const btVector3 &rotation)
{
	btMatrix3x3 k = body1.mInverseInertia;
	k += body2.mInverseInertia;
	btVector3 impulse;
	if (!solve(k, -rotation, impulse))
		return;
	body1.applyImpulse(btVector3(0.0f, 0.0f, 0.0f), -impulse);
	body2.applyImpulse(btVector3(0.0f, 0.0f, 0.0f), impulse);
}

btVector3 PositionBody::rotationBetween(const btQuaternion &frame1, const btQuaternion &frame2)
{
	btQuaternion difference = frame2 * frame1.inverse();
	// q and -q are one rotation; the short way round.
	if (difference.w() < 0.0f)
		difference = -difference;
	return 2.0f * btVector3(difference.x(), difference.y(), difference.z());
}

} // namespace kestrune
