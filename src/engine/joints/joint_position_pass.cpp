/*
 * Gathers joints, then corrects them against one shared pose per distinct body, so each joint
 * starts from what the joints before it have already moved. The Bullet bodies are read before the
 * first iteration and written only after the last.
 */
#include "engine/joints/joint_position_pass.h"

#include "engine/joints/bullet_joint.h"
#include "engine/joints/position_correction.h"

#include <algorithm>
#include <functional>

namespace kestrune {

struct JointPositionPass::Poses
{
	btAlignedObjectArray<PositionBody> array;
};

JointPositionPass::JointPositionPass() : mPoses(std::make_unique<Poses>())
{
}

// Defined here because destroying the unique_ptr needs Poses complete.
JointPositionPass::~JointPositionPass() = default;

void JointPositionPass::clear() noexcept
{
	mJoints.clear();
}

void JointPositionPass::add(Joint &joint)
{
	mJoints.push_back(&joint);
}

size_t JointPositionPass::indexOf(RigidBody *body) const
{
	// Gives the body's own index only while mBodies is sorted by this same ordering and contains
	// it.
	return static_cast<size_t>(std::lower_bound(mBodies.begin(), mBodies.end(), body, std::less<RigidBody *>()) - mBodies.begin());
}

void JointPositionPass::run(uint32_t iterations)
{
	if (mJoints.empty() || iterations == 0)
		return;
	mBodies.clear();
	for (const Joint *joint : mJoints)
	{
		mBodies.push_back(joint->getBody1());
		mBodies.push_back(joint->getBody2());
	}
	std::sort(mBodies.begin(), mBodies.end(), std::less<RigidBody *>());
	// unique drops only adjacent repeats, hence the sort first.
	mBodies.erase(std::unique(mBodies.begin(), mBodies.end()), mBodies.end());
	btAlignedObjectArray<PositionBody> &poses = mPoses->array;
	// Poses hold nothing to release: dropping them keeps the storage.
	poses.resizeNoInitialize(0);
	for (const RigidBody *body : mBodies)
		poses.push_back(PositionBody(bulletRigidBodyOf(*body)));
	mJointBodies.clear();
	// With bodies A < B < C, joints (B, A) and (B, C) become (1, 0) and (1, 2).
	for (const Joint *joint : mJoints)
		mJointBodies.emplace_back(indexOf(joint->getBody1()), indexOf(joint->getBody2()));
	for (uint32_t iteration = 0; iteration < iterations; ++iteration)
		for (size_t i = 0; i < mJoints.size(); ++i)
			mJoints[i]->solvePositionConstraint(poses[mJointBodies[i].first], poses[mJointBodies[i].second]);
	for (int i = 0; i < poses.size(); ++i)
		poses[i].store();
}

} // namespace kestrune
