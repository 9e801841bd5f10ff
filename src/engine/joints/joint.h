#pragma once

#include "engine/interface_types.h"

#include <cstdint>
#include <memory>

namespace kestrune {

class DynamicsWorld;
class RigidBody;
// The joint's objects in Bullet; defined in the private bullet_joint.h.
struct BulletJoint;
// A body as the position pass moves it; defined in the private position_correction.h.
class PositionBody;

// The joint type codes of the records.
enum class JointType : int32_t
{
	BallAndSocket = 0,
	Slider = 1,
	Hinge = 2,
	Fixed = 3
};

enum class JointsPositionCorrectionTechnique : int32_t
{
	// The position error is fed back into the velocity constraints as a bias.
	Baumgarte = 0,
	// The velocity constraints carry no position error; a pass after the step moves the bodies back onto the joint.
	NonLinearGaussSeidel = 1
};

// A constraint between two rigid bodies of a dynamics world, made from a joint record. Its anchors and axes are
// held in each body's frame, from the bodies' poses when it is made. It is in the simulation while both bodies are
// active, and holds the two elements by which the bodies' joint lists reach it.
class Joint
{
public:
	// The joint of the kind the record's type code names, or null for another code.
	static std::unique_ptr<Joint> create(DynamicsWorld &world, const JointInfo &info, uint32_t id);

	// Leaves the simulation and both bodies' joint lists; restores collision between the bodies if it had disabled it.
	virtual ~Joint();
	Joint(const Joint &) = delete;
	Joint &operator=(const Joint &) = delete;

	RigidBody *getBody1() const
	{
		return mBody1;
	}
	RigidBody *getBody2() const
	{
		return mBody2;
	}
	// Both bodies active; sleeping does not count.
	bool isActive() const;
	JointType getType() const
	{
		return mType;
	}
	bool isCollisionEnabled() const
	{
		return mIsCollisionEnabled;
	}
	uint32_t getId() const
	{
		return mId;
	}

	// What the world calls.
	// Puts the joint in the simulation or takes it out, so that it is in exactly while both bodies are active.
	void updateSimulationMembership();
	// When a body's Bullet object has moved in its body frame (with the centre of mass or the principal axes): the
	// constraint's frames follow it, so that the joint keeps the anchors given.
	void followBulletFrames();
	// Once the step's islands are known, before its solver: a joint the step solves starts from the impulses it has
	// applied so far.
	void prepareForSolver();
	// After the step's solver: the step's impulses, for the next step.
	void storeImpulses(float timeStep);
	// Whether the position pass of this step corrects the joint: its technique asks for it and a body moves.
	bool needsPositionPass() const;
	// One iteration of the position pass: moves the poses of the bodies, as the pass holds them, towards the joint's.
	virtual void solvePositionConstraint(PositionBody &body1, PositionBody &body2) const = 0;

protected:
	Joint(DynamicsWorld &world, const JointInfo &info, uint32_t id, JointType type, std::unique_ptr<BulletJoint> bullet);

	BulletJoint &getBulletJoint() const
	{
		return *mBullet;
	}
	// A setter that changed something wakes both bodies.
	void wakeBodies();
	// Sets the constraint's frames from the joint's frames in the bodies' Bullet objects.
	virtual void applyConstraintFrames() = 0;

private:
	void addToSimulation();
	void removeFromSimulation() noexcept;

	DynamicsWorld &mWorld;
	RigidBody *mBody1;
	RigidBody *mBody2;
	JointType mType;
	JointsPositionCorrectionTechnique mTechnique;
	bool mIsCollisionEnabled;
	uint32_t mId;
	// The element in body 1's joint list, then the one in body 2's.
	JointListElement mListElements[2];
	std::unique_ptr<BulletJoint> mBullet;
};

} // namespace kestrune
