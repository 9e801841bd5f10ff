// Box piles stepped through the C interface and, in the same run, written directly on Bullet with the same
// settings: the time per step of each, how well the pile stands, and the ratio of the two times.
//
// Run it on demand (it is not a test): build/bench/kestrune_stack_bench [steps]
#include "bullet_reference.h"
#include "kestrune.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace bullet_reference;

constexpr int cDefaultSteps = 600;
// A pile stands while its top has moved less than this from where it started.
constexpr float cStandingTolerance = 0.05f;

struct Box
{
	float x, y, z;
	float halfX, halfY, halfZ;
	float mass;
};

// A scene: the boxes dropped or stacked on a static ground box whose top face is y = 0, and which box is its top.
struct Scene
{
	std::string name;
	std::vector<Box> boxes;
	size_t top = 0;
	// Columns of the grid scene: the boxes of column c are c·height to (c + 1)·height − 1.
	int columns = 0;
	int columnHeight = 0;
};

Box unitBox(float x, float y, float z)
{
	return Box{x, y, z, 0.5f, 0.5f, 0.5f, 1.0f};
}

Scene gridScene()
{
	Scene scene{"1000 boxes, 10x10x10 grid", {}, 0, 100, 10};
	constexpr float pitch = 1.2f;
	for (int column = 0; column < 100; ++column)
		for (int level = 0; level < 10; ++level)
			scene.boxes.push_back(unitBox((static_cast<float>(column % 10) - 4.5f) * pitch, 1.5f + pitch * static_cast<float>(level),
			                              (static_cast<float>(column / 10) - 4.5f) * pitch));
	scene.top = scene.boxes.size() - 1;
	return scene;
}

Scene pyramidScene()
{
	Scene scene{"20-row pyramid, 210 boxes", {}, 0, 0, 0};
	constexpr int rows = 20;
	constexpr float pitch = 1.05f;
	for (int row = 0; row < rows; ++row)
	{
		const int count = rows - row;
		for (int i = 0; i < count; ++i)
			scene.boxes.push_back(unitBox((static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * pitch,
			                              0.5f + static_cast<float>(row), 0.0f));
	}
	scene.top = scene.boxes.size() - 1;
	return scene;
}

Scene towerScene()
{
	Scene scene{"10-box tower", {}, 0, 0, 0};
	for (int level = 0; level < 10; ++level)
		scene.boxes.push_back(unitBox(0.0f, 0.5f + static_cast<float>(level), 0.0f));
	scene.top = scene.boxes.size() - 1;
	return scene;
}

Scene slabScene()
{
	Scene scene{"100 kg slab on four boxes", {}, 0, 0, 0};
	for (int corner = 0; corner < 4; ++corner)
		scene.boxes.push_back(unitBox(corner % 2 == 0 ? -1.5f : 1.5f, 0.5f, corner < 2 ? -1.5f : 1.5f));
	scene.boxes.push_back(Box{0.0f, 1.25f, 0.0f, 2.5f, 0.25f, 2.5f, 100.0f});
	scene.top = scene.boxes.size() - 1;
	return scene;
}

// What one simulation reports after each step.
struct Simulation
{
	std::function<void()> step;
	std::function<btVector3(size_t)> position;
	std::function<bool(size_t)> asleep;
};

struct Outcome
{
	double millisecondsPerStep = 0.0;
	int asleepAtEnd = 0;
	// The time at which every box was asleep, or a negative value.
	float allAsleepAt = -1.0f;
	float topMoved = 0.0f;
	float topHeight = 0.0f;
	int standingColumns = 0;
};

Outcome run(const Scene &scene, const Simulation &simulation, int steps)
{
	Outcome outcome;
	const Box &top = scene.boxes[scene.top];
	double seconds = 0.0;
	for (int step = 1; step <= steps; ++step)
	{
		const auto start = std::chrono::steady_clock::now();
		simulation.step();
		seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		if (outcome.allAsleepAt < 0.0f)
		{
			bool all = true;
			for (size_t i = 0; i < scene.boxes.size() && all; ++i)
				all = simulation.asleep(i);
			if (all)
				outcome.allAsleepAt = static_cast<float>(step) * cTimeStep;
		}
	}
	outcome.millisecondsPerStep = 1000.0 * seconds / steps;
	for (size_t i = 0; i < scene.boxes.size(); ++i)
		outcome.asleepAtEnd += simulation.asleep(i) ? 1 : 0;
	const btVector3 topPosition = simulation.position(scene.top);
	outcome.topMoved = (topPosition - btVector3(top.x, top.y, top.z)).length();
	outcome.topHeight = topPosition.y();
	// A column stands when its top box is still within the tolerance of straight above its bottom box's start.
	for (int column = 0; column < scene.columns; ++column)
	{
		const size_t first = static_cast<size_t>(column * scene.columnHeight);
		const size_t last = first + static_cast<size_t>(scene.columnHeight) - 1;
		const btVector3 p = simulation.position(last);
		const Box &base = scene.boxes[first];
		const float sideways = std::hypot(p.x() - base.x, p.z() - base.z);
		const float expectedHeight = 0.5f + static_cast<float>(scene.columnHeight - 1);
		if (sideways < 0.5f && std::fabs(p.y() - expectedHeight) < 0.5f)
			++outcome.standingColumns;
	}
	return outcome;
}

// Through the C interface, at the world's default settings.
class KestruneScene
{
public:
	explicit KestruneScene(const Scene &scene)
	{
		mWorld = CreateDynamicsWorldXYZ(0.0f, cGravityY, 0.0f);
		const Vector3 groundHalfExtents(60.0f, 0.5f, 60.0f);
		BoxShape *groundShape = CreateBoxShape(&groundHalfExtents);
		mShapes.push_back(groundShape);
		RigidBody *ground = DynamicsWorldCreateRigidBodyPosRotXYZ(mWorld, 0.0f, -0.5f, 0.0f, 0.0f, 0.0f, 0.0f);
		RigidBodyAddCollisionShapeAtCenter(ground, groundShape, 1.0f);
		RigidBodySetType(ground, KESTRUNE_STATIC_BODY);
		for (const Box &box : scene.boxes)
		{
			const Vector3 halfExtents(box.halfX, box.halfY, box.halfZ);
			BoxShape *shape = CreateBoxShape(&halfExtents);
			mShapes.push_back(shape);
			RigidBody *body = DynamicsWorldCreateRigidBodyPosRotXYZ(mWorld, box.x, box.y, box.z, 0.0f, 0.0f, 0.0f);
			RigidBodyAddCollisionShapeAtCenter(body, shape, box.mass);
			mBodies.push_back(body);
		}
	}
	~KestruneScene()
	{
		DestroyDynamicsWorld(&mWorld);
		for (BoxShape *shape : mShapes)
			DestroyBoxShape(&shape);
	}
	KestruneScene(const KestruneScene &) = delete;
	KestruneScene &operator=(const KestruneScene &) = delete;

	Simulation simulation()
	{
		return Simulation{[this] { DynamicsWorldUpdate(mWorld, cTimeStep); },
		                  [this](size_t i) {
			                  const Vector3 &p = CollisionBodyGetTransform(mBodies[i])->position;
			                  return btVector3(p.x, p.y, p.z);
		                  },
		                  [this](size_t i) { return BodyIsSleeping(mBodies[i]); }};
	}

private:
	DynamicsWorld *mWorld = nullptr;
	std::vector<BoxShape *> mShapes;
	std::vector<RigidBody *> mBodies;
};

// Directly on Bullet: its own dynamics world, dbvt broad phase and sequential-impulse solver, materials combined as
// the engine combines them.
class BulletScene
{
public:
	explicit BulletScene(const Scene &scene)
	{
		add(Box{0.0f, -0.5f, 0.0f, 60.0f, 0.5f, 60.0f, 0.0f});
		for (const Box &box : scene.boxes)
			mBodies.push_back(add(box));
	}

	Simulation simulation()
	{
		return Simulation{[this] { mWorld.stepSimulation(cTimeStep, 0); },
		                  [this](size_t i) { return mBodies[i]->getWorldTransform().getOrigin(); },
		                  [this](size_t i) { return !mBodies[i]->isActive(); }};
	}

private:
	btRigidBody *add(const Box &box)
	{
		mShapes.push_back(std::make_unique<btBoxShape>(btVector3(box.halfX, box.halfY, box.halfZ)));
		btVector3 inertia(0.0f, 0.0f, 0.0f);
		if (box.mass > 0.0f)
			mShapes.back()->calculateLocalInertia(box.mass, inertia);
		btRigidBody::btRigidBodyConstructionInfo info(box.mass, nullptr, mShapes.back().get(), inertia);
		info.m_startWorldTransform.setOrigin(btVector3(box.x, box.y, box.z));
		giveDefaultMaterial(info);
		mRigidBodies.push_back(std::make_unique<btRigidBody>(info));
		mWorld.addRigidBody(mRigidBodies.back().get());
		return mRigidBodies.back().get();
	}

	std::vector<std::unique_ptr<btBoxShape>> mShapes;
	std::vector<std::unique_ptr<btRigidBody>> mRigidBodies;
	std::vector<btRigidBody *> mBodies;
	// Last, so that the world takes the bodies out before they and their shapes are freed.
	ReferenceWorld mBullet;
	btDiscreteDynamicsWorld &mWorld = mBullet.world;
};

void printOutcome(const char *engine, const Scene &scene, const Outcome &outcome)
{
	std::printf("  %-8s %8.3f ms/step  asleep %4d/%-4zu", engine, outcome.millisecondsPerStep, outcome.asleepAtEnd,
	            scene.boxes.size());
	if (outcome.allAsleepAt >= 0.0f)
		std::printf("  all asleep at %5.2f s", outcome.allAsleepAt);
	else
		std::printf("  never all asleep     ");
	std::printf("  top y %7.3f moved %7.3f (%s)", outcome.topHeight, outcome.topMoved,
	            outcome.topMoved < cStandingTolerance ? "stands" : "moved");
	if (scene.columns > 0)
		std::printf("  columns standing %d/%d", outcome.standingColumns, scene.columns);
	std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
	const int steps = argc > 1 ? std::max(1, std::atoi(argv[1])) : cDefaultSteps;
	std::printf("%d steps of 1/60 s\n", steps);
	for (const Scene &scene : {gridScene(), pyramidScene(), towerScene(), slabScene()})
	{
		std::printf("%s\n", scene.name.c_str());
		Outcome bullet;
		{
			BulletScene simulation(scene);
			bullet = run(scene, simulation.simulation(), steps);
		}
		Outcome kestrune;
		{
			KestruneScene simulation(scene);
			kestrune = run(scene, simulation.simulation(), steps);
		}
		printOutcome("kestrune", scene, kestrune);
		printOutcome("Bullet", scene, bullet);
		std::printf("  ratio kestrune/Bullet %.2f\n", kestrune.millisecondsPerStep / bullet.millisecondsPerStep);
	}
	return 0;
}
