// Cost of stepping chains of ball-and-socket joints through the C interface, next to the same chains built directly on
// Bullet's constraints in the same run.
#include "bullet_reference.h"
#include "kestrune.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using bullet_reference::cGravityY;
using bullet_reference::cTimeStep;

// A scene therefore holds 100 × 20 = 2000 moving links, as many joints, and one static pivot per
// chain. Both engines build from these constants, so changing one keeps the two scenes alike.
constexpr int cNbChains = 100;
constexpr int cNbLinks = 20;
// The whole run: ten simulated seconds.
constexpr int cNbSteps = 600;
constexpr float cLinkLength = 0.5f;
constexpr float cLinkHalfThickness = 0.05f;
// The chains hang straight, this far off the vertical, and swing in parallel planes.
constexpr float cTilt = 0.5235988f;
// A straight chain is 20 × 0.5 = 10 m long and at the start reaches 10 · sin 30° = 5 m along x,
// well inside the 12 m to the next pivot. Along z the links are only 0.1 m thick, so rows can
// stand 1 m apart.
constexpr float cChainSpacingX = 12.0f;
constexpr float cChainSpacingZ = 1.0f;
constexpr int cChainsPerRow = 10;

// Where chain c hangs from, and the point at a distance along it.
Vector3 chainPoint(int chain, float distance)
{
	// The remainder picks the column and the integer quotient the row: chain 37 hangs from x = 7 ·
	// 12 = 84, z = 3. Its far end, at distance 10, is at x = 89, y = -8.66.
	const float x = cChainSpacingX * static_cast<float>(chain % cChainsPerRow) + distance * std::sin(cTilt);
	const float z = cChainSpacingZ * static_cast<float>(chain / cChainsPerRow);
	return Vector3(x, -distance * std::cos(cTilt), z);
}

// Taking a reference lets the constructor's initialisers pass a temporary, which outlives the call
// that is given its address.
BoxShape *createBoxShape(const Vector3 &halfExtents)
{
	return CreateBoxShape(&halfExtents);
}

class KestruneChains
{
public:
	explicit KestruneChains(int32_t technique)
	    : mWorld(CreateDynamicsWorldXYZ(0.0f, cGravityY, 0.0f)),
	      mLinkShape(createBoxShape(Vector3(0.5f * cLinkLength, cLinkHalfThickness, cLinkHalfThickness))),
	      mPivotShape(createBoxShape(Vector3(cLinkHalfThickness, cLinkHalfThickness, cLinkHalfThickness)))
	{
		for (int chain = 0; chain < cNbChains; ++chain)
		{
			const Vector3 top = chainPoint(chain, 0.0f);
			RigidBody *previous = DynamicsWorldCreateRigidBodyPosRotXYZ(mWorld, top.x, top.y, top.z, 0.0f, 0.0f, 0.0f);
			RigidBodyAddCollisionShapeAtCenter(previous, mPivotShape, 1.0f);
			RigidBodySetType(previous, KESTRUNE_STATIC_BODY);
			for (int i = 0; i < cNbLinks; ++i)
			{
				const float start = cLinkLength * static_cast<float>(i);
				const Vector3 centre = chainPoint(chain, start + 0.5f * cLinkLength);
				// A link's long side is its local x axis. Turning it by 30° - 90° = -60° about z
				// points that axis along (0.5, -0.866), the direction in which chainPoint runs.
				RigidBody *link = DynamicsWorldCreateRigidBodyPosRotXYZ(mWorld, centre.x, centre.y, centre.z, 0.0f, 0.0f,
				                                                        cTilt - 1.5707963f);
				RigidBodyAddCollisionShapeAtCenter(link, mLinkShape, 1.0f);
				BallAndSocketJointInfo info{};
				info.body1 = previous;
				info.body2 = link;
				info.type = KESTRUNE_BALL_AND_SOCKET_JOINT;
				info.positionCorrectionTechnique = technique;
				// Neighbouring boxes meet at their anchor, and the first link overlaps the pivot
				// cube, so contacts between joined bodies would push against the joint.
				info.isCollisionEnabled = false;
				// One world-space point serves both bodies: the upper end of this link, which is
				// the lower end of the one before.
				info.anchorPoint = chainPoint(chain, start);
				DynamicsWorldCreateJoint(mWorld, KESTRUNE_JOINT_INFO(&info));
				previous = link;
			}
		}
	}
	KestruneChains(const KestruneChains &) = delete;
	KestruneChains &operator=(const KestruneChains &) = delete;
	~KestruneChains()
	{
		// The world goes first, since its bodies still use the two shared shapes.
		DestroyDynamicsWorld(&mWorld);
		DestroyBoxShape(&mLinkShape);
		DestroyBoxShape(&mPivotShape);
	}

	void step()
	{
		DynamicsWorldUpdate(mWorld, cTimeStep);
	}

private:
	DynamicsWorld *mWorld;
	BoxShape *mLinkShape;
	BoxShape *mPivotShape;
};

btVector3 toBullet(const Vector3 &v)
{
	return btVector3(v.x, v.y, v.z);
}

// The same chains on Bullet alone: plain box shapes, point-to-point constraints, the default solver.
class BulletChains
{
public:
	BulletChains()
	    : mDispatcher(&mConfiguration), mWorld(&mDispatcher, &mBroadphase, &mSolver, &mConfiguration),
	      mLinkShape(btVector3(0.5f * cLinkLength, cLinkHalfThickness, cLinkHalfThickness)),
	      mPivotShape(btVector3(cLinkHalfThickness, cLinkHalfThickness, cLinkHalfThickness))
	{
		mWorld.setGravity(btVector3(0.0f, cGravityY, 0.0f));
		btVector3 inertia;
		mLinkShape.calculateLocalInertia(1.0f, inertia);
		// Same -60° turn about z as in KestruneChains.
		const btQuaternion turn(btVector3(0.0f, 0.0f, 1.0f), cTilt - 1.5707963f);
		for (int chain = 0; chain < cNbChains; ++chain)
		{
			// Zero mass is what makes a Bullet body static, so the pivot needs no inertia.
			btRigidBody *previous = addBody(0.0f, &mPivotShape, btVector3(0.0f, 0.0f, 0.0f),
			                                btTransform(btQuaternion::getIdentity(), toBullet(chainPoint(chain, 0.0f))));
			for (int i = 0; i < cNbLinks; ++i)
			{
				const float start = cLinkLength * static_cast<float>(i);
				const btTransform pose(turn, toBullet(chainPoint(chain, start + 0.5f * cLinkLength)));
				btRigidBody *link = addBody(1.0f, &mLinkShape, inertia, pose);
				const btVector3 anchor = toBullet(chainPoint(chain, start));
				// Bullet wants the anchor in each body's own frame. It comes out as (-0.25, 0, 0)
				// in the new link and (0.25, 0, 0) in the link above, or the origin for a pivot.
				mConstraints.push_back(std::make_unique<btPoint2PointConstraint>(
				    *previous, *link, previous->getWorldTransform().inverse() * anchor, pose.inverse() * anchor));
				// Here true disables collisions between the joined bodies, matching
				// isCollisionEnabled = false above.
				mWorld.addConstraint(mConstraints.back().get(), true);
				previous = link;
			}
		}
	}
	BulletChains(const BulletChains &) = delete;
	BulletChains &operator=(const BulletChains &) = delete;
	~BulletChains()
	{
		// Members are destroyed in reverse order, so constraints and bodies are freed before
		// mWorld. Both must be taken out here, or the world would be left with dangling pointers.
		for (auto &constraint : mConstraints)
			mWorld.removeConstraint(constraint.get());
		for (auto &body : mBodies)
			mWorld.removeRigidBody(body.get());
	}

	void step()
	{
		// With zero substeps allowed, Bullet advances once by exactly the given time instead of
		// splitting it into fixed steps.
		mWorld.stepSimulation(cTimeStep, 0);
	}

private:
	btRigidBody *addBody(float mass, btCollisionShape *shape, const btVector3 &inertia, const btTransform &pose)
	{
		btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
		info.m_startWorldTransform = pose;
		// Each body has its own allocation, so the pointer returned stays valid when the vector
		// grows.
		mBodies.push_back(std::make_unique<btRigidBody>(info));
		mWorld.addRigidBody(mBodies.back().get());
		return mBodies.back().get();
	}

	btDefaultCollisionConfiguration mConfiguration;
	btCollisionDispatcher mDispatcher;
	btDbvtBroadphase mBroadphase;
	btSequentialImpulseConstraintSolver mSolver;
	btDiscreteDynamicsWorld mWorld;
	btBoxShape mLinkShape;
	btBoxShape mPivotShape;
	std::vector<std::unique_ptr<btRigidBody>> mBodies;
	std::vector<std::unique_ptr<btPoint2PointConstraint>> mConstraints;
};

// One iteration is the whole run of 600 steps on a fresh scene; the time per step is the counter to compare.
template <typename Scene, typename MakeScene> void runChains(benchmark::State &state, MakeScene makeScene)
{
	for (auto _ : state)
	{
		state.PauseTiming();
		std::unique_ptr<Scene> scene = makeScene();
		state.ResumeTiming();
		for (int step = 0; step < cNbSteps; ++step)
			scene->step();
		// Tearing the scene down is kept out of the measurement, as building it is. The timer must
		// run again before the loop comes round.
		state.PauseTiming();
		scene.reset();
		state.ResumeTiming();
	}
	// Rate and invert together give timed seconds divided by steps: three iterations make 1800
	// steps, so 3.6 s would show as 2 ms.
	state.counters["per_step"] = benchmark::Counter(static_cast<double>(state.iterations() * cNbSteps),
	                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_JointChainsKestrune(benchmark::State &state)
{
	const auto technique = static_cast<int32_t>(state.range(0));
	runChains<KestruneChains>(state, [technique] { return std::make_unique<KestruneChains>(technique); });
}
// Each Arg is a separate run whose value reaches the scene through state.range(0). The iteration
// count is fixed because one iteration is already a whole 600-step run.
BENCHMARK(BM_JointChainsKestrune)
    ->Arg(KESTRUNE_BAUMGARTE_JOINTS)
    ->Arg(KESTRUNE_NON_LINEAR_GAUSS_SEIDEL)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_JointChainsBullet(benchmark::State &state)
{
	runChains<BulletChains>(state, [] { return std::make_unique<BulletChains>(); });
}
BENCHMARK(BM_JointChainsBullet)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
