#pragma once

#include "engine/interface_types.h"
#include "engine/joints/joint_position_pass.h"

#include "engine/math/vector3.h"
#include "engine/worlds/collision_world.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kestrune {

class Joint;
class RigidBody;

// A collision world that moves its rigid bodies: gravity, the solver's iteration counts, sleeping, and the step.
class DynamicsWorld : public CollisionWorld
{
public:
	static constexpr uint32_t cDefaultVelocityIterations = 10;
	static constexpr uint32_t cDefaultPositionIterations = 5;
	static constexpr float cDefaultTimeBeforeSleep = 1.0f;
	static constexpr float cDefaultSleepLinearVelocity = 0.02f;
	// 3 degrees per second.
	static constexpr float cDefaultSleepAngularVelocity = 3.0f * (3.14159265f / 180.0f);
	static constexpr float cDefaultFrictionCoefficient = 0.3f;
	static constexpr float cDefaultBounciness = 0.5f;
	static constexpr float cDefaultRollingResistance = 0.0f;
	// The step assumed by the tree's stretch along the motion before the first update.
	static constexpr float cInitialTimeStep = 1.0f / 60.0f;

	explicit DynamicsWorld(const Vector3 &gravity);
	// The rigid bodies go with the collision world's bodies.
	~DynamicsWorld() override;

	// One step of exactly this length: a NaN or +inf step does nothing.
	void update(float timeStep);

	uint32_t getNbIterationsVelocitySolver() const
	{
		return mNbVelocityIterations;
	}
	void setNbIterationsVelocitySolver(uint32_t count)
	{
		mNbVelocityIterations = count;
	}
	// Stored for the joints' position pass; contacts do not use it.
	uint32_t getNbIterationsPositionSolver() const
	{
		return mNbPositionIterations;
	}
	void setNbIterationsPositionSolver(uint32_t count)
	{
		mNbPositionIterations = count;
	}

	Vector3 getGravity() const
	{
		return mGravity;
	}
	void setGravity(const Vector3 &gravity)
	{
		mGravity = gravity;
	}
	bool isGravityEnabled() const
	{
		return mIsGravityEnabled;
	}
	void setIsGravityEnabled(bool enabled)
	{
		mIsGravityEnabled = enabled;
	}

	bool isSleepingEnabled() const
	{
		return mIsSleepingEnabled;
	}
	// Disabling sleeping wakes every rigid body.
	void enableSleeping(bool enabled);
	float getSleepLinearVelocity() const
	{
		return mSleepLinearVelocity;
	}
	void setSleepLinearVelocity(float velocity)
	{
		mSleepLinearVelocity = velocity;
	}
	float getSleepAngularVelocity() const
	{
		return mSleepAngularVelocity;
	}
	void setSleepAngularVelocity(float velocity)
	{
		mSleepAngularVelocity = velocity;
	}
	float getTimeBeforeSleep() const
	{
		return mTimeBeforeSleep;
	}
	void setTimeBeforeSleep(float time)
	{
		mTimeBeforeSleep = time;
	}

	size_t getNbRigidBodies() const
	{
		return mRigidBodies.size();
	}
	uint32_t getNbJoints() const
	{
		return static_cast<uint32_t>(mJoints.size());
	}

	RigidBody *createRigidBody(const Transform &transform);
	// Destroys a rigid body of this world, its joints first, and returns true; a body of another world is left alone
	// (false). Allocates nothing, so cannot fail.
	bool destroyRigidBody(RigidBody *body) noexcept;
	// A rigid body given as a collision body is destroyed as destroyRigidBody would.
	bool destroyCollisionBody(CollisionBody *body) noexcept override;

	// The joint of the kind the record's type code names, with the next joint id; null and nothing made for another
	// code.
	Joint *createJoint(const JointInfo &info);
	// Destroys a joint of this world, wakes both bodies, frees the id and returns true; a joint of another world is left
	// alone (false). Allocates nothing, so cannot fail.
	bool destroyJoint(Joint *joint) noexcept;

	// The length of the last step (the step before the first update), which stretches the tree's boxes.
	float getTimeStep() const
	{
		return mTimeStep;
	}

private:
	// The rigid bodies joined by contacts (and joints) in one step, and the static bodies they touch.
	struct Island
	{
		std::vector<RigidBody *> bodies;
		std::vector<RigidBody *> staticBodies;
	};

	// The phases of a step, in order.
	void wakeBodiesOfNewPairs();
	void stepBullet(float timeStep);
	// The joints keep the step's impulses for the next step, and those that ask for it get the position pass, run
	// for the position-solver iteration count.
	void finishJoints();
	// Called by Bullet between collision detection and the solver, once the islands of the step are known: the
	// islands with an awake body are woken whole, and their bodies handed to the solver.
	void onIslandsBuilt();
	void readSimulatedStates();
	void updateSleepingBodies();
	void resetBodiesForceAndTorque();

	void collectIslands();
	// The index of a new empty island.
	size_t addIsland();
	void wakeIslands();
	void prepareForSolver();
	// After the bodies' velocities: the joints' frames and the impulses they start from.
	void prepareJointsForSolver();

	uint32_t mNbVelocityIterations = cDefaultVelocityIterations;
	uint32_t mNbPositionIterations = cDefaultPositionIterations;
	Vector3 mGravity;
	bool mIsGravityEnabled = true;
	bool mIsSleepingEnabled = true;
	float mSleepLinearVelocity = cDefaultSleepLinearVelocity;
	float mSleepAngularVelocity = cDefaultSleepAngularVelocity;
	float mTimeBeforeSleep = cDefaultTimeBeforeSleep;
	float mTimeStep = cInitialTimeStep;
	std::vector<RigidBody *> mRigidBodies;
	// In the order of creation, which the position pass follows.
	std::vector<std::unique_ptr<Joint>> mJoints;
	// The running step's position pass.
	JointPositionPass mPositionPass;
	uint32_t mNextJointId = 0;
	// Freed joint ids, the most recently freed last; its capacity is kept at least mNextJointId.
	std::vector<uint32_t> mFreeJointIds;
	// The islands of the running step that have an awake body are the first mNbIslands; those beyond are kept from
	// earlier steps, with the room of their lists, so that a step allocates nothing once the world has warmed up.
	std::vector<Island> mIslands;
	size_t mNbIslands = 0;
	// The index in mIslands of each Bullet island tag.
	std::vector<int> mIslandOfTag;
};

} // namespace kestrune
