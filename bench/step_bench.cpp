// Cost of stepping a dynamics world, awake and asleep, and of building and tearing one down, through the C interface.
#include "kestrune.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The frame loop's step: 60 frames per second.
constexpr float cTimeStep = 1.0f / 60.0f;

// Half the size of each box and the radius of each sphere, in metres.
constexpr float cHalfSize = 0.4f;

// Distance between neighbouring bodies of the grid, in metres: wide enough that none touch once landed.
constexpr float cSpacing = 1.2f;

// Height of the bodies' lowest points above the ground when they are dropped, in metres.
constexpr float cDropHeight = 1.0f;

// The longest the world is stepped to let every body fall asleep: 20 simulated seconds.
constexpr int cMaxSettleSteps = 1200;

// Side of the square grid that holds the count bodies.
int gridSide(int count)
{
	return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
}

// A dynamics world holding count boxes and spheres, taking turns, in one layer of a grid above a static ground box
// whose top face is the plane y = 0. The boxes are slightly turned so that they land on an edge and topple.
class DropScene
{
public:
	explicit DropScene(int count)
	{
		const int side = gridSide(count);
		const float halfWidth = 0.5f * cSpacing * static_cast<float>(side) + 2.0f;
		const Vector3 groundHalfExtents(halfWidth, 0.5f, halfWidth);
		const Vector3 boxHalfExtents(cHalfSize, cHalfSize, cHalfSize);
		world = CreateDynamicsWorldXYZ(0.0f, -9.81f, 0.0f);
		groundShape = CreateBoxShape(&groundHalfExtents);
		boxShape = CreateBoxShape(&boxHalfExtents);
		sphereShape = CreateSphereShape(cHalfSize);

		RigidBody *ground = DynamicsWorldCreateRigidBodyPosRotXYZ(world, 0.0f, -0.5f, 0.0f, 0.0f, 0.0f, 0.0f);
		RigidBodyAddCollisionShapeAtCenter(ground, groundShape, 1.0f);
		RigidBodySetType(ground, KESTRUNE_STATIC_BODY);

		const float origin = -0.5f * cSpacing * static_cast<float>(side - 1);
		bodies.reserve(static_cast<size_t>(count));
		for (int i = 0; i < count; ++i)
		{
			const float x = origin + cSpacing * static_cast<float>(i % side);
			const float z = origin + cSpacing * static_cast<float>(i / side);
			const bool isBox = i % 2 == 0;
			const float tilt = isBox ? 0.05f : 0.0f;
			RigidBody *body = DynamicsWorldCreateRigidBodyPosRotXYZ(world, x, cHalfSize + cDropHeight, z, tilt, 0.0f, tilt);
			CollisionShape *shape = isBox ? static_cast<CollisionShape *>(boxShape) : sphereShape;
			RigidBodyAddCollisionShapeAtCenter(body, shape, 1.0f);
			bodies.push_back(body);
		}
	}

	DropScene(const DropScene &) = delete;
	DropScene &operator=(const DropScene &) = delete;

	~DropScene()
	{
		// The world takes its bodies with it; the shapes are the caller's and go after every proxy shape made of them.
		DestroyDynamicsWorld(&world);
		DestroySphereShape(&sphereShape);
		DestroyBoxShape(&boxShape);
		DestroyBoxShape(&groundShape);
	}

	int countSleeping() const
	{
		int asleep = 0;
		for (RigidBody *body : bodies)
			asleep += BodyIsSleeping(body) ? 1 : 0;
		return asleep;
	}

	DynamicsWorld *world = nullptr;
	BoxShape *groundShape = nullptr;
	BoxShape *boxShape = nullptr;
	SphereShape *sphereShape = nullptr;
	std::vector<RigidBody *> bodies;
};

// Time per step of a world whose bodies have landed and rest on the ground, kept awake: every contact is solved.
void BM_StepAwake(benchmark::State &state)
{
	const int count = static_cast<int>(state.range(0));
	DropScene scene(count);
	DynamicsWorldEnableSleeping(scene.world, false);
	// Two simulated seconds: the fall and the toppling of the boxes are over before the timing starts.
	for (int step = 0; step < 120; ++step)
		DynamicsWorldUpdate(scene.world, cTimeStep);

	for (auto _ : state)
		DynamicsWorldUpdate(scene.world, cTimeStep);

	state.SetItemsProcessed(state.iterations() * count);
	state.counters["asleep"] = scene.countSleeping();
}
BENCHMARK(BM_StepAwake)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Time per step of the same world once every body has fallen asleep on its own.
void BM_StepAsleep(benchmark::State &state)
{
	const int count = static_cast<int>(state.range(0));
	DropScene scene(count);
	int settleSteps = 0;
	while (scene.countSleeping() < count && settleSteps < cMaxSettleSteps)
	{
		DynamicsWorldUpdate(scene.world, cTimeStep);
		++settleSteps;
	}
	if (scene.countSleeping() < count)
	{
		state.SkipWithError("not every body fell asleep within 20 simulated seconds");
		return;
	}

	for (auto _ : state)
		DynamicsWorldUpdate(scene.world, cTimeStep);

	state.SetItemsProcessed(state.iterations() * count);
	state.counters["asleep"] = scene.countSleeping();
	state.counters["settle_steps"] = settleSteps;
}
BENCHMARK(BM_StepAsleep)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Time to create a dynamics world, make count rigid bodies in it each with a box or a sphere attached, and destroy
// the world with them. The two shapes are made once and shared, as a caller would.
void BM_CreateDestroyWorld(benchmark::State &state)
{
	const int count = static_cast<int>(state.range(0));
	const int side = gridSide(count);
	const Vector3 boxHalfExtents(cHalfSize, cHalfSize, cHalfSize);
	BoxShape *boxShape = CreateBoxShape(&boxHalfExtents);
	SphereShape *sphereShape = CreateSphereShape(cHalfSize);

	for (auto _ : state)
	{
		DynamicsWorld *world = CreateDynamicsWorldXYZ(0.0f, -9.81f, 0.0f);
		for (int i = 0; i < count; ++i)
		{
			const float x = cSpacing * static_cast<float>(i % side);
			const float z = cSpacing * static_cast<float>(i / side);
			RigidBody *body = DynamicsWorldCreateRigidBodyPosRotXYZ(world, x, 1.0f, z, 0.0f, 0.0f, 0.0f);
			CollisionShape *shape = i % 2 == 0 ? static_cast<CollisionShape *>(boxShape) : sphereShape;
			benchmark::DoNotOptimize(RigidBodyAddCollisionShapeAtCenter(body, shape, 1.0f));
		}
		DestroyDynamicsWorld(&world);
	}

	state.SetItemsProcessed(state.iterations() * count);
	DestroySphereShape(&sphereShape);
	DestroyBoxShape(&boxShape);
}
BENCHMARK(BM_CreateDestroyWorld)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
