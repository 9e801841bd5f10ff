// Worlds built, stepped and destroyed again and again. Under the sanitizers the leak checker reports anything a cycle
// leaves behind; in the plain build the resident memory must stay flat once the allocator has warmed up.

#include "kestrune.h"

#include <gtest/gtest.h>

#include <cstdio>
#if defined(__linux__)
#include <unistd.h>
#endif

namespace {

constexpr int cCycles = 10000;
// The allocator's pools settle within the first cycles; growth is measured from here.
constexpr int cWarmUpCycles = 500;
// Far above the allocator's own variation, far below what 9,500 cycles leaking a body each would hold.
constexpr long cAllowedGrowthBytes = 2L * 1024 * 1024;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool cMeasuresResidentMemory = false;
#else
constexpr bool cMeasuresResidentMemory = true;
#endif

// In bytes; 0 where the system does not tell.
long residentBytes()
{
#if defined(__linux__)
	long pages = 0, resident = 0;
	FILE *statm = std::fopen("/proc/self/statm", "r");
	if (statm == nullptr)
		return 0;
	if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
		resident = 0;
	std::fclose(statm);
	return resident * sysconf(_SC_PAGESIZE);
#else
	return 0;
#endif
}

// A ground, a small pile of each shape kind touching it, a sensor, a few steps, then everything destroyed.
void buildStepAndDestroy()
{
	const Vector3 gravity(0.0f, -9.81f, 0.0f);
	const Vector3 groundHalfExtents(5.0f, 0.5f, 5.0f);
	const Vector3 boxHalfExtents(0.5f, 0.5f, 0.5f);
	BoxShape *ground = CreateBoxShape(&groundHalfExtents);
	BoxShape *box = CreateBoxShape(&boxHalfExtents);
	SphereShape *sphere = CreateSphereShape(0.5f);
	CapsuleShape *capsule = CreateCapsuleShape(0.3f, 1.0f);
	CollisionShape *shapes[] = {box, sphere, capsule};
	DynamicsWorld *world = CreateDynamicsWorld(&gravity);
	RigidBody *floor = DynamicsWorldCreateRigidBodyPosRotXYZ(world, 0.0f, -0.5f, 0.0f, 0.0f, 0.0f, 0.0f);
	RigidBodyAddCollisionShapeAtCenter(floor, ground, 1.0f);
	RigidBodySetType(floor, KESTRUNE_STATIC_BODY);
	for (int i = 0; i < 6; ++i)
	{
		RigidBody *body = DynamicsWorldCreateRigidBodyPosRotXYZ(world, 0.3f * (i % 3), 0.5f + 1.05f * i, 0.0f, 0.0f, 0.0f, 0.0f);
		RigidBodyAddCollisionShapeAtCenter(body, shapes[i % 3], 1.0f);
	}
	CollisionBody *sensor = CollisionWorldCreateCollisionBodyFromPosRotXYZ(world, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
	CollisionBodyAddCollisionShapeAtCenter(sensor, sphere);
	for (int step = 0; step < 5; ++step)
		DynamicsWorldUpdate(world, 1.0f / 60.0f);
	DestroyDynamicsWorld(&world);
	DestroyBoxShape(&ground);
	DestroyBoxShape(&box);
	DestroySphereShape(&sphere);
	DestroyCapsuleShape(&capsule);
}

TEST(Soak, TenThousandWorldCyclesKeepMemoryFlat)
{
	long warm = 0;
	for (int cycle = 0; cycle < cCycles; ++cycle)
	{
		buildStepAndDestroy();
		if (cycle + 1 == cWarmUpCycles)
			warm = residentBytes();
	}
	if (!cMeasuresResidentMemory)
		return;
#if !defined(__linux__)
	GTEST_SKIP() << "the cycles ran, but resident memory is read from /proc/self/statm, which only Linux has";
#endif
	const long last = residentBytes();
	std::printf("resident memory: %ld bytes after %d cycles, %ld after %d\n", warm, cWarmUpCycles, last, cCycles);
	EXPECT_LE(last - warm, cAllowedGrowthBytes);
}

} // namespace
