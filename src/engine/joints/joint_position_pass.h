#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace kestrune {

class Joint;
class RigidBody;

// The position pass of a step over the joints that ask for it, in the order they are added: each body's pose is taken
// from the simulation once, moved by every joint in turn for the given number of iterations, and handed back once.
class JointPositionPass
{
public:
	JointPositionPass();
	~JointPositionPass();
	JointPositionPass(const JointPositionPass &) = delete;
	JointPositionPass &operator=(const JointPositionPass &) = delete;

	// Forgets the joints of the last step.
	void clear() noexcept;
	void add(Joint &joint);
	void run(uint32_t iterations);

private:
	// The poses, in storage with the alignment that Bullet's types ask for (which a vector's may lack on 32-bit Windows).
	struct Poses;

	size_t indexOf(RigidBody *body) const;

	std::vector<Joint *> mJoints;
	// The joints' bodies, each once, in address order, and their poses as the pass moves them.
	std::vector<RigidBody *> mBodies;
	std::unique_ptr<Poses> mPoses;
	// Where each joint's two bodies are in mBodies.
	std::vector<std::pair<size_t, size_t>> mJointBodies;
};

} // namespace kestrune
