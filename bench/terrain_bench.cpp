// A terrain of 256 x 256 height samples, once as a height field and once as the same surface in a concave mesh of
// 130,050 triangles, with 1000 spheres and boxes dropped on it: the time per step and per ray cast through the C
// interface and, in the same run, of the same scene written directly on Bullet, and the ratio of the two.
//
// Run it on demand (it is not a test): build/bench/kestrune_terrain_bench [steps]
#include "bullet_reference.h"
#include "kestrune.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace bullet_reference;

// Builds one terrain and, for each kind of ground, runs a Bullet scene and then a kestrune scene
// over it and prints their times together. Each scene hands run() a Simulation, three closures
// over itself, so one loop times both engines. Start positions, shapes and rays are computed from
// indices and the terrain alone, so both engines get the same input. The scenes keep pointers into
// the terrain's buffers, so the terrain must outlive them, and a Simulation must not outlive its
// scene.
constexpr int cDefaultSteps = 300;
constexpr int cSide = 256;
constexpr int cBodies = 1000;
constexpr int cRaysPerStep = 100;
// Bodies lie on a 32 x 32 grid this far apart, in metres, this high above the highest ground.
constexpr float cBodySpacing = 3.0f;
constexpr float cDropClearance = 2.0f;
// Serves as the box's half extent and the sphere's radius, so both are 1 m across and fit the 3 m
// spacing without touching.
constexpr float cBodySize = 0.5f;

// Rolling hills, in metres, over grid points one metre apart.
struct Terrain
{
	Terrain() : heights(cSide * cSide)
	{
		for (int row = 0; row < cSide; ++row)
			for (int column = 0; column < cSide; ++column)
			{
				// The amplitudes add up to 3.5, so every height lies between -3.5 and 3.5; rayOf
				// relies on this to start above the ground and end below it.
				const float h = 3.0f * std::sin(0.07f * column) * std::cos(0.05f * row) + 0.5f * std::sin(0.3f * (column + row));
				heights[row * cSide + column] = h;
				minHeight = std::min(minHeight, h);
				maxHeight = std::max(maxHeight, h);
			}
		// The mesh is the height field's surface: its points where the height field puts them, its two triangles per
		// square as the height field splits them, facing up.
		const float centre = 0.5f * static_cast<float>(cSide - 1);
		// A height field is centred on the middle of its height range, not on height 0, so the
		// mesh points are lowered by the same amount. Across, the points run from -127.5 to 127.5.
		const float middle = 0.5f * (minHeight + maxHeight);
		for (int row = 0; row < cSide; ++row)
			for (int column = 0; column < cSide; ++column)
			{
				vertices.push_back(static_cast<float>(column) - centre);
				vertices.push_back(heights[row * cSide + column] - middle);
				vertices.push_back(static_cast<float>(row) - centre);
			}
		auto point = [](int column, int row) { return static_cast<uint32_t>(row * cSide + column); };
		// The last row and column start no square, which leaves 255 x 255 squares of two
		// triangles, 130,050 in all.
		for (int column = 0; column + 1 < cSide; ++column)
			for (int row = 0; row + 1 < cSide; ++row)
			{
				// Both triangles share the diagonal from (column + 1, row) to (column, row + 1).
				// The order of the corners makes the normals point to +y; reversing it would turn
				// the faces away from rays that hit front faces only.
				const uint32_t quad[6] = {point(column, row),     point(column, row + 1), point(column + 1, row),
				                          point(column + 1, row), point(column, row + 1), point(column + 1, row + 1)};
				indices.insert(indices.end(), quad, quad + 6);
			}
	}

	int triangleCount() const
	{
		return static_cast<int>(indices.size() / 3);
	}

	std::vector<float> heights;
	// The limits start far outside the possible heights so that the first sample replaces both.
	float minHeight = 1e9f;
	float maxHeight = -1e9f;
	std::vector<float> vertices;
	std::vector<uint32_t> indices;
};

enum class Ground
{
	HeightField,
	Mesh
};

// Where body i starts, and whether it is a box.
btVector3 startOf(int i, const Terrain &terrain)
{
	// Centres the grid on the origin: 31 gaps of 3 m span 93 m, so columns run from -46.5 to 46.5,
	// well inside the terrain. The 1000 bodies fill 31 rows and 8 places of the last.
	const float offset = -0.5f * cBodySpacing * 31.0f;
	const float middle = 0.5f * (terrain.minHeight + terrain.maxHeight);
	// The highest ground lies at maxHeight - middle in the centred frame. The clearance is
	// measured to the body's centre, so its underside starts 1.5 m above that level.
	return btVector3(offset + cBodySpacing * static_cast<float>(i % 32), terrain.maxHeight - middle + cDropClearance,
	                 offset + cBodySpacing * static_cast<float>(i / 32));
}

// Even indices are boxes, giving 500 of each kind. As a row holds 32 bodies, the kinds alternate
// along x and stay the same along z.
bool isBox(int i)
{
	return i % 2 == 0;
}

// Ray r of step s: downwards onto the terrain at a point that moves from step to step, slanted a little.
void rayOf(int step, int r, btVector3 &from, btVector3 &to)
{
	// The remainder lies in [0, 240), so x starts in [-120, 120) and the slant keeps the end
	// inside the terrain's edge at 127.5. For ray 20 of step 0, 274 wraps to 34 and x is -86.
	const float x = std::fmod(13.7f * static_cast<float>(r) + 0.9f * static_cast<float>(step), 240.0f) - 120.0f;
	const float z = std::fmod(29.3f * static_cast<float>(r) + 1.3f * static_cast<float>(step), 240.0f) - 120.0f;
	from = btVector3(x, 20.0f, z);
	to = btVector3(x + 5.0f, -20.0f, z - 3.0f);
}

struct Simulation
{
	std::function<void()> step;
	// Casts the step's rays; returns how many hit.
	std::function<int(int)> castRays;
	std::function<int()> countAsleep;
};

// Times are averages over the run, hits is the sum over all steps, and asleep is the state after
// the last step.
struct Outcome
{
	double millisecondsPerStep = 0.0;
	double microsecondsPerRay = 0.0;
	int hits = 0;
	int asleep = 0;
};

// Needs at least one step, since the averages divide by the count; main ensures this.
Outcome run(const Simulation &simulation, int steps)
{
	Outcome outcome;
	double stepSeconds = 0.0;
	double raySeconds = 0.0;
	for (int step = 0; step < steps; ++step)
	{
		const auto start = std::chrono::steady_clock::now();
		simulation.step();
		// One reading ends the step's interval and starts the rays', so the two times never
		// overlap.
		const auto stepped = std::chrono::steady_clock::now();
		outcome.hits += simulation.castRays(step);
		const auto cast = std::chrono::steady_clock::now();
		stepSeconds += std::chrono::duration<double>(stepped - start).count();
		raySeconds += std::chrono::duration<double>(cast - stepped).count();
	}
	outcome.millisecondsPerStep = 1000.0 * stepSeconds / steps;
	// The cast to double comes before the product, so a large step count cannot overflow an int.
	// For example, 0.03 s over 300 steps of 100 rays is 1 microsecond per ray.
	outcome.microsecondsPerRay = 1e6 * raySeconds / (static_cast<double>(steps) * cRaysPerStep);
	outcome.asleep = simulation.countAsleep();
	return outcome;
}

// Returning the hit's own fraction shortens the ray to that hit, so anything farther along is
// dropped from the rest of the cast.
float closestHit(const RaycastInfo *hit)
{
	return hit->hitFraction;
}

// The raycast callback receives only the hit, with no pointer of the caller's, so the count has to
// live outside the scene. castRays zeroes it before each batch.
int gHits = 0;

float countClosestHit(const RaycastInfo *hit)
{
	++gHits;
	return closestHit(hit);
}

// Through the C interface, at the world's default settings.
class KestruneScene
{
public:
	KestruneScene(const Terrain &terrain, Ground ground)
	{
		mWorld = CreateDynamicsWorldXYZ(0.0f, cGravityY, 0.0f);
		if (ground == Ground::HeightField)
			mGround = CreateHeightFieldShape(cSide, cSide, terrain.minHeight, terrain.maxHeight, terrain.heights.data(),
			                                 KESTRUNE_HEIGHT_FLOAT);
		else
		{
			// Both strides are 12 bytes: three floats per vertex and three 32-bit indices per
			// triangle. The array refers to the terrain's buffers without copying them.
			mArray = CreateTriangleVertexArray(cSide * cSide, terrain.vertices.data(), 12, terrain.triangleCount(),
			                                   terrain.indices.data(), 12, KESTRUNE_VERTEX_FLOAT, KESTRUNE_INDEX_UINT32);
			mMesh = CreateTriangleMesh();
			TriangleMeshAddSubpart(mMesh, mArray);
			mGround = CreateConcaveMeshShape(mMesh);
		}
		RigidBody *groundBody = DynamicsWorldCreateRigidBodyPosRotXYZ(mWorld, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
		RigidBodyAddCollisionShapeAtCenter(groundBody, mGround, 1.0f);
		// New bodies are dynamic, so without this call the ground would fall along with everything
		// dropped on it.
		RigidBodySetType(groundBody, KESTRUNE_STATIC_BODY);
		const Vector3 halfExtents(cBodySize, cBodySize, cBodySize);
		mBox = CreateBoxShape(&halfExtents);
		mSphere = CreateSphereShape(cBodySize);
		for (int i = 0; i < cBodies; ++i)
		{
			const btVector3 start = startOf(i, terrain);
			RigidBody *body = DynamicsWorldCreateRigidBodyPosRotXYZ(mWorld, start.x(), start.y(), start.z(), 0.0f, 0.0f, 0.0f);
			// One box and one sphere serve all the bodies. The cast gives the conditional a common
			// type, as the two shape pointers do not convert to each other.
			RigidBodyAddCollisionShapeAtCenter(body, isBox(i) ? static_cast<CollisionShape *>(mBox) : mSphere, 1.0f);
			mBodies.push_back(body);
		}
		// The callback is process-wide, not per world, so the destructor clears it again.
		SetRaycastCallback(countClosestHit);
	}
	~KestruneScene()
	{
		SetRaycastCallback(nullptr);
		// The world goes first because its proxy shapes still refer to the shapes destroyed below.
		// Its bodies die with it, so the handles in mBodies dangle from here on.
		DestroyDynamicsWorld(&mWorld);
		DestroyBoxShape(&mBox);
		DestroySphereShape(&mSphere);
		destroyGround();
	}
	// A copy would destroy the same handles twice, and the closures from simulation() hold this
	// object's address.
	KestruneScene(const KestruneScene &) = delete;
	KestruneScene &operator=(const KestruneScene &) = delete;

	Simulation simulation()
	{
		return Simulation{[this] { DynamicsWorldUpdate(mWorld, cTimeStep); },
		                  [this](int step) {
			                  gHits = 0;
			                  for (int r = 0; r < cRaysPerStep; ++r)
			                  {
				                  btVector3 from, to;
				                  rayOf(step, r, from, to);
				                  Ray ray;
				                  ray.point1 = Vector3(from.x(), from.y(), from.z());
				                  ray.point2 = Vector3(to.x(), to.y(), to.z());
				                  // Ray has no constructor that sets this field, so it must be
				                  // filled in before the cast; 1 covers the whole segment.
				                  ray.maxFraction = 1.0f;
				                  // The mask admits every category, so a ray may meet a dropped
				                  // body before the ground.
				                  CollisionWorldRaycast(mWorld, &ray, 0xFFFF);
			                  }
			                  return gHits;
		                  },
		                  [this] {
			                  return static_cast<int>(std::count_if(mBodies.begin(), mBodies.end(),
			                                                        [](RigidBody *body) { return BodyIsSleeping(body); }));
		                  }};
	}

private:
	void destroyGround()
	{
		// mMesh is set only when the ground was built as a mesh, so it tells which type mGround
		// really has and which destroyer fits.
		if (mMesh == nullptr)
		{
			auto *heightField = static_cast<HeightFieldShape *>(mGround);
			DestroyHeightFieldShape(&heightField);
			return;
		}
		auto *mesh = static_cast<ConcaveMeshShape *>(mGround);
		// Taken down in the reverse order of building: the shape uses the mesh, and the mesh uses
		// the array.
		DestroyConcaveMeshShape(&mesh);
		DestroyTriangleMesh(&mMesh);
		DestroyTriangleVertexArray(&mArray);
	}

	DynamicsWorld *mWorld = nullptr;
	CollisionShape *mGround = nullptr;
	TriangleVertexArray *mArray = nullptr;
	TriangleMesh *mMesh = nullptr;
	BoxShape *mBox = nullptr;
	SphereShape *mSphere = nullptr;
	std::vector<RigidBody *> mBodies;
};

// Directly on Bullet: its own dynamics world, the terrain as Bullet's height field or a tree of the same triangles,
// materials combined as the engine combines them, rays hitting front faces only.
class BulletScene
{
public:
	BulletScene(const Terrain &terrain, Ground ground)
	{
		// The 1 makes y the up axis, and false leaves the squares' diagonals unflipped, matching
		// the split in Terrain.
		if (ground == Ground::HeightField)
			mGround = std::make_unique<btHeightfieldTerrainShape>(cSide, cSide, terrain.heights.data(), terrain.minHeight,
			                                                      terrain.maxHeight, 1, false);
		else
		{
			btIndexedMesh part;
			part.m_numTriangles = terrain.triangleCount();
			part.m_triangleIndexBase = reinterpret_cast<const unsigned char *>(terrain.indices.data());
			part.m_triangleIndexStride = 12;
			part.m_numVertices = cSide * cSide;
			part.m_vertexBase = reinterpret_cast<const unsigned char *>(terrain.vertices.data());
			part.m_vertexStride = 12;
			part.m_vertexType = PHY_FLOAT;
			mParts.addIndexedMesh(part, PHY_INTEGER);
			mGround = std::make_unique<btBvhTriangleMeshShape>(&mParts, true);
		}
		// Mass 0 makes a static body in Bullet. The ground is left out of mBodies, so it never
		// counts as asleep.
		add(mGround.get(), 0.0f, btVector3(0.0f, 0.0f, 0.0f));
		mBox = std::make_unique<btBoxShape>(btVector3(cBodySize, cBodySize, cBodySize));
		mSphere = std::make_unique<btSphereShape>(cBodySize);
		for (int i = 0; i < cBodies; ++i)
			mBodies.push_back(add(isBox(i) ? static_cast<btCollisionShape *>(mBox.get()) : mSphere.get(), 1.0f, startOf(i, terrain)));
	}

	Simulation simulation()
	{
		// With 0 substeps Bullet advances by exactly the given time in one step, without its
		// fixed-step accumulator, to match one DynamicsWorldUpdate.
		return Simulation{[this] { mWorld.stepSimulation(cTimeStep, 0); },
		                  [this](int step) {
			                  int hits = 0;
			                  for (int r = 0; r < cRaysPerStep; ++r)
			                  {
				                  btVector3 from, to;
				                  rayOf(step, r, from, to);
				                  btCollisionWorld::ClosestRayResultCallback closest(from, to);
				                  closest.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
				                  mWorld.rayTest(from, to, closest);
				                  hits += closest.hasHit() ? 1 : 0;
			                  }
			                  return hits;
		                  },
		                  [this] {
			                  return static_cast<int>(std::count_if(mBodies.begin(), mBodies.end(),
			                                                        [](btRigidBody *body) { return !body->isActive(); }));
		                  }};
	}

private:
	btRigidBody *add(btCollisionShape *shape, float mass, const btVector3 &position)
	{
		btVector3 inertia(0.0f, 0.0f, 0.0f);
		if (mass > 0.0f)
			shape->calculateLocalInertia(mass, inertia);
		btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
		info.m_startWorldTransform.setOrigin(position);
		// Has to precede the construction below, because btRigidBody takes its surface properties
		// from info when it is built.
		giveDefaultMaterial(info);
		// Each body has its own allocation, so the pointers held by the world and mBodies stay
		// valid when this vector grows.
		mRigidBodies.push_back(std::make_unique<btRigidBody>(info));
		mWorld.addRigidBody(mRigidBodies.back().get());
		return mRigidBodies.back().get();
	}

	// Declared before mGround so that it is destroyed after it: the mesh shape reads its triangles
	// through this object.
	btTriangleIndexVertexArray mParts;
	std::unique_ptr<btCollisionShape> mGround;
	std::unique_ptr<btBoxShape> mBox;
	std::unique_ptr<btSphereShape> mSphere;
	std::vector<std::unique_ptr<btRigidBody>> mRigidBodies;
	std::vector<btRigidBody *> mBodies;
	// Last, so that the world takes the bodies out before they and their shapes are freed.
	ReferenceWorld mBullet;
	btDiscreteDynamicsWorld &mWorld = mBullet.world;
};

void printOutcome(const char *engine, const Outcome &outcome)
{
	std::printf("  %-8s %8.3f ms/step %8.2f us/ray  hits %6d  asleep %4d/%d\n", engine, outcome.millisecondsPerStep,
	            outcome.microsecondsPerRay, outcome.hits, outcome.asleep, cBodies);
}

} // namespace

int main(int argc, char **argv)
{
	// Text that is not a number reads as 0 and, like a negative count, becomes 1 step.
	const int steps = argc > 1 ? std::max(1, std::atoi(argv[1])) : cDefaultSteps;
	const Terrain terrain;
	std::printf("%d steps of 1/60 s, %d bodies, %d rays a step\n", steps, cBodies, cRaysPerStep);
	for (Ground ground : {Ground::HeightField, Ground::Mesh})
	{
		if (ground == Ground::HeightField)
			std::printf("height field of %d x %d samples\n", cSide, cSide);
		else
			std::printf("concave mesh of %d triangles\n", terrain.triangleCount());
		// The result is declared outside the block so that the scene is destroyed before the next
		// is built, and only one engine's world exists at a time.
		Outcome bullet;
		{
			BulletScene scene(terrain, ground);
			bullet = run(scene.simulation(), steps);
		}
		Outcome kestrune;
		{
			const auto start = std::chrono::steady_clock::now();
			KestruneScene scene(terrain, ground);
			std::printf("  kestrune scene built in %.1f ms\n",
			            1000.0 * std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
			kestrune = run(scene.simulation(), steps);
		}
		printOutcome("kestrune", kestrune);
		printOutcome("Bullet", bullet);
		// A ratio above 1 means kestrune took longer: 6 ms against 5 ms prints 1.20.
		std::printf("  ratio kestrune/Bullet: steps %.2f, rays %.2f\n", kestrune.millisecondsPerStep / bullet.millisecondsPerStep,
		            kestrune.microsecondsPerRay / bullet.microsecondsPerRay);
	}
	return 0;
}
