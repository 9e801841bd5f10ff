/*
 * Tests the life of worlds and bodies through the C-style interface: default settings, setters and
 * getters, stepping, sleeping, creation, destruction, body ids and failed allocations. Worlds and
 * bodies are made by creator functions and given back to destroyers that take the address of the
 * caller's variable, so most lifetime tests watch both the object and that variable. Stepping
 * tests often run two equal worlds side by side and compare them bit for bit. Tables of function
 * pointers or lambdas put the same checks to every creator or setter of a kind. Several lifetime
 * tests rely on a sanitizer run to notice leaks or reads of freed memory.
 */
#include "kestrune.h"

#include "failing_allocation.h"
#include "float_compare.h"
#include "physics_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

using float_compare::identicalBits;
using physics_scene::cGravityY;
using physics_scene::cOneStepTolerance;
using physics_scene::cTimeStep;
using physics_scene::positionOf;
using physics_scene::posRotTransform;
using physics_scene::Scene;

namespace {

constexpr float cNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float cInfinity = std::numeric_limits<float>::infinity();

// 3 degrees in radians, rounded to float: the sleep angular velocity of a new world.
constexpr float cDefaultSleepAngularVelocity = 0.05235988f;

// Comparing the bits lets a NaN equal itself, which == would deny, and tells -0.0 from 0.0, which
// == would not.
bool sameBits(float a, float b)
{
	return float_compare::bitsOf(a) == float_compare::bitsOf(b);
}

// The world must be fresh, since the body and joint counts are expected to be 0. The floats are
// compared exactly because they are stored constants and not results of a computation.
void expectDefaultSettings(DynamicsWorld *world, const Vector3 &gravity)
{
	EXPECT_TRUE(identicalBits(DynamicsWorldGetGravity(world), gravity));
	EXPECT_TRUE(DynamicsWorldIsGravityEnabled(world));
	EXPECT_TRUE(DynamicsWorldIsSleepingEnabled(world));
	EXPECT_EQ(DynamicsWorldGetNbIterationsVelocitySolver(world), 10u);
	EXPECT_EQ(DynamicsWorldGetNbIterationsPositionSolver(world), 5u);
	EXPECT_EQ(DynamicsWorldGetSleepLinearVelocity(world), 0.02f);
	EXPECT_EQ(DynamicsWorldGetSleepAngularVelocity(world), cDefaultSleepAngularVelocity);
	EXPECT_EQ(DynamicsWorldGetTimeBeforeSleep(world), 1.0f);
	EXPECT_EQ(DynamicsWorldGetNbRigidBodies(world), 0u);
	EXPECT_EQ(DynamicsWorldGetNbJoints(world), 0u);
}

TEST(DynamicsWorldSettings, BothCreatorsGiveTheDefaultSettings)
{
	const Vector3 gravity(0.0f, -9.81f, 0.0f);
	DynamicsWorld *fromComponents = CreateDynamicsWorldXYZ(0.0f, -9.81f, 0.0f);
	DynamicsWorld *fromRecord = CreateDynamicsWorld(&gravity);
	{
		SCOPED_TRACE("CreateDynamicsWorldXYZ");
		expectDefaultSettings(fromComponents, gravity);
	}
	{
		SCOPED_TRACE("CreateDynamicsWorld");
		expectDefaultSettings(fromRecord, gravity);
	}
	DestroyDynamicsWorld(&fromComponents);
	DestroyDynamicsWorld(&fromRecord);
}

// Pairs a setter with its getter, so that one loop can check every float setting. A further
// setting needs only a new row in the table.
struct FloatParameter
{
	const char *name;
	void (*set)(DynamicsWorld *, float);
	float (*get)(DynamicsWorld *);
};

const FloatParameter cFloatParameters[] = {
    {"sleep linear velocity", DynamicsWorldSetSleepLinearVelocity, DynamicsWorldGetSleepLinearVelocity},
    {"sleep angular velocity", DynamicsWorldSetSleepAngularVelocity, DynamicsWorldGetSleepAngularVelocity},
    {"time before sleep", DynamicsWorldSetTimeBeforeSleep, DynamicsWorldGetTimeBeforeSleep},
};

// The setters store without a range test, so values no simulation would use come back bit for bit.
TEST(DynamicsWorldSettings, FloatSettersStoreAnyValueInTheirWorldOnly)
{
	// Each value would expose a different change on the way: -1 a clamp, -0.0 a lost sign, NaN a
	// comparison, and the smallest denormal a flush to zero.
	const float values[] = {-1.0f, 0.0f, -0.0f, 7.5f, cNaN, cInfinity, std::numeric_limits<float>::denorm_min()};
	DynamicsWorld *world = CreateDynamicsWorldXYZ(0.0f, -9.81f, 0.0f);
	DynamicsWorld *other = CreateDynamicsWorldXYZ(0.0f, -9.81f, 0.0f);
	for (const FloatParameter &parameter : cFloatParameters)
	{
		// Read before the first write, so that a setting shared between worlds would show up as a
		// change in the world nobody wrote to.
		const float untouched = parameter.get(other);
		for (float value : values)
		{
			SCOPED_TRACE(::testing::Message() << parameter.name << " = " << value);
			parameter.set(world, value);
			EXPECT_TRUE(sameBits(parameter.get(world), value));
			EXPECT_TRUE(sameBits(parameter.get(other), untouched));
		}
	}
	DestroyDynamicsWorld(&world);
	DestroyDynamicsWorld(&other);
}

struct CountParameter
{
	const char *name;
	void (*set)(DynamicsWorld *, uint32_t);
	uint32_t (*get)(DynamicsWorld *);
};

TEST(DynamicsWorldSettings, SolverIterationCountsStoreAnyValue)
{
	const CountParameter parameters[] = {
	    {"velocity iterations", DynamicsWorldSetNbIterationsVelocitySolver, DynamicsWorldGetNbIterationsVelocitySolver},
	    {"position iterations", DynamicsWorldSetNbIterationsPositionSolver, DynamicsWorldGetNbIterationsPositionSolver},
	};
	DynamicsWorld *world = CreateDynamicsWorldXYZ(0.0f, -9.81f, 0.0f);
	for (const CountParameter &parameter : parameters)
	{
		// 0xFFFFFFFF is the largest 32-bit count and would not survive a narrower field. The world
		// is never stepped here, so the huge count costs no time.
		for (uint32_t value : {0u, 1u, 37u, 0xFFFFFFFFu})
		{
			SCOPED_TRACE(::testing::Message() << parameter.name << " = " << value);
			parameter.set(world, value);
			EXPECT_EQ(parameter.get(world), value);
		}
	}
	DestroyDynamicsWorld(&world);
}

TEST(DynamicsWorldSettings, FlagsReadBackWhatWasSet)
{
	DynamicsWorld *world = CreateDynamicsWorldXYZ(0.0f, -9.81f, 0.0f);
	// Both flags start out true, so false comes first: it proves that the setters change
	// something, and true then proves that they can change it back.
	for (bool enabled : {false, true})
	{
		DynamicsWorldSetIsGratityEnabled(world, enabled);
		DynamicsWorldEnableSleeping(world, enabled);
		EXPECT_EQ(DynamicsWorldIsGravityEnabled(world), enabled);
		EXPECT_EQ(DynamicsWorldIsSleepingEnabled(world), enabled);
	}
	DestroyDynamicsWorld(&world);
}

TEST(DynamicsWorldSettings, GravityComesBackBitForBit)
{
	DynamicsWorld *world = CreateDynamicsWorldXYZ(0.0f, -9.81f, 0.0f);
	// 1e-40f is below the smallest normal float and so is stored as a denormal; 123456.789f is
	// rounded when the literal is read, before the setter sees it.
	const Vector3 gravities[] = {Vector3(-0.0f, 1e-40f, 123456.789f), Vector3(cNaN, -cInfinity, 0.1f)};
	for (const Vector3 &gravity : gravities)
	{
		DynamicsWorldSetGravity(world, &gravity);
		EXPECT_TRUE(identicalBits(DynamicsWorldGetGravity(world), gravity));
	}
	DestroyDynamicsWorld(&world);
}

// Gravity acts only while the world's flag and the body's flag are both set.
TEST(DynamicsWorldSettings, GravityActsOnlyWhileBothFlagsAreSet)
{
	struct Case
	{
		bool worldGravity;
		bool bodyGravity;
	};
	// Each combination gets its own scene, so the velocity after the step comes from that one step
	// alone.
	for (const Case &flags : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}})
	{
		SCOPED_TRACE(::testing::Message() << "world " << flags.worldGravity << ", body " << flags.bodyGravity);
		Scene scene;
		RigidBody *body = scene.createSphere(0.5f, Vector3(0.0f, 10.0f, 0.0f));
		DynamicsWorldSetIsGratityEnabled(scene.world(), flags.worldGravity);
		RigidBodyEnableGravity(body, flags.bodyGravity);
		scene.step();
		// The sphere starts at rest with nothing beneath it, so one step gives it exactly one
		// step's worth of gravity, or none if either flag is off.
		const float expected = flags.worldGravity && flags.bodyGravity ? cGravityY * cTimeStep : 0.0f;
		EXPECT_NEAR(RigidBodyGetLinearVelocity(body).y, expected, cOneStepTolerance);
	}
}

// Gravity changed while a body sleeps acts on it once it wakes.
TEST(DynamicsWorldSettings, NewGravityReachesABodyThatSleptThroughTheChange)
{
	Scene scene;
	RigidBody *body = scene.createSphere(0.5f, Vector3(0.0f, 10.0f, 0.0f));
	// The order matters: the body must already be asleep when gravity changes, and must be woken
	// before the step, or the test would show nothing about a change it slept through.
	BodySetIsSleeping(body, true);
	const Vector3 sideways(4.0f, 0.0f, 0.0f);
	DynamicsWorldSetGravity(scene.world(), &sideways);
	BodySetIsSleeping(body, false);
	scene.step();
	const Vector3 velocity = RigidBodyGetLinearVelocity(body);
	EXPECT_NEAR(velocity.x, 4.0f * cTimeStep, cOneStepTolerance);
	// A body that had kept the old downward gravity would show a negative y velocity here.
	EXPECT_NEAR(velocity.y, 0.0f, cOneStepTolerance);
}

TEST(DynamicsWorldNullHandle, GuardedAccessorsGiveNeutralResults)
{
	EXPECT_EQ(DynamicsWorldGetSleepAngularVelocity(nullptr), 0.0f);
	EXPECT_EQ(DynamicsWorldGetTimeBeforeSleep(nullptr), 0.0f);
	EXPECT_EQ(DynamicsWorldGetNbJoints(nullptr), 0u);
	// These calls return nothing to compare, so coming back from them is the whole check.
	DynamicsWorldSetSleepAngularVelocity(nullptr, 1.0f);
	DynamicsWorldSetTimeBeforeSleep(nullptr, 1.0f);
	DynamicsWorldUpdate(nullptr, cTimeStep);
}

TEST(WorldLifetime, DestroyersClearTheVariableAndIgnoreNull)
{
	CollisionWorld *collisionWorld = CreateCollisionWorld();
	DynamicsWorld *dynamicsWorld = CreateDynamicsWorldXYZ(0.0f, -9.81f, 0.0f);
	// The tests stop here if a creator gave null, because a variable that was null from the start
	// could not show that the destroyer cleared it.
	ASSERT_NE(collisionWorld, nullptr);
	ASSERT_NE(dynamicsWorld, nullptr);
	DestroyCollisionWorld(&collisionWorld);
	DestroyDynamicsWorld(&dynamicsWorld);
	EXPECT_EQ(collisionWorld, nullptr);
	EXPECT_EQ(dynamicsWorld, nullptr);
	// The variables are null by now, so this second round checks that destroying twice through the
	// same variable does nothing.
	DestroyCollisionWorld(&collisionWorld);
	DestroyDynamicsWorld(&dynamicsWorld);
	EXPECT_EQ(collisionWorld, nullptr);
	EXPECT_EQ(dynamicsWorld, nullptr);
}

// Either destroyer tears down a dynamics world with everything in it; the sanitizer run would report a leak.
TEST(WorldLifetime, CollisionWorldDestroyerTearsDownAFullDynamicsWorld)
{
	const Vector3 gravity(0.0f, -9.81f, 0.0f);
	const Vector3 halfExtents(0.5f, 0.5f, 0.5f);
	BoxShape *box = CreateBoxShape(&halfExtents);
	// A dynamics world is also a collision world, so its pointer converts without a cast; the way
	// back below needs one.
	CollisionWorld *world = CreateDynamicsWorld(&gravity);
	DynamicsWorld *dynamics = static_cast<DynamicsWorld *>(world);
	for (int i = 0; i < 5; ++i)
	{
		// The boxes are 1 high and placed 1.1 apart, so the column starts with gaps of 0.1. The
		// sensors stand 3 to the side and do not touch it.
		RigidBody *body = DynamicsWorldCreateRigidBodyPosRotXYZ(dynamics, 0.0f, 1.1f * i, 0.0f, 0.0f, 0.0f, 0.0f);
		RigidBodyAddCollisionShapeAtCenter(body, box, 1.0f);
		CollisionBody *sensor = CollisionWorldCreateCollisionBodyFromPosRotXYZ(world, 3.0f, 1.1f * i, 0.0f, 0.0f, 0.0f, 0.0f);
		CollisionBodyAddCollisionShapeAtCenter(sensor, box);
	}
	DynamicsWorldUpdate(dynamics, cTimeStep);
	DestroyCollisionWorld(&world);
	EXPECT_EQ(world, nullptr);
	// The one shape serves all ten bodies, so it goes only after the world that holds them has
	// been torn down.
	DestroyBoxShape(&box);
}

// The dynamics-world destroyer given a collision world's variable tears it down as the collision-world destroyer
// would; the sanitizer run reports a delete through the wrong type.
TEST(WorldLifetime, DynamicsWorldDestroyerTearsDownACollisionWorld)
{
	const Vector3 halfExtents(0.5f, 0.5f, 0.5f);
	BoxShape *box = CreateBoxShape(&halfExtents);
	CollisionWorld *world = CreateCollisionWorld();
	CollisionBody *body = CollisionWorldCreateCollisionBodyFromPosRotXYZ(world, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
	CollisionBodyAddCollisionShapeAtCenter(body, box);
	// The cast is needed because the address of a base pointer does not convert to the address of
	// a derived one, even though the classes are related. The destroyer clears the variable
	// through it.
	DestroyDynamicsWorld(reinterpret_cast<DynamicsWorld **>(&world));
	EXPECT_EQ(world, nullptr);
	DestroyBoxShape(&box);
}

// Worlds full of bodies made and destroyed again and again: the sanitizer run catches anything left behind.
TEST(WorldLifetime, RepeatedWorldsFullOfBodiesLeaveNothingBehind)
{
	for (int round = 0; round < 20; ++round)
	{
		Scene scene;
		scene.createFloor();
		for (int i = 0; i < 30; ++i)
		{
			// The x offset repeats every five bodies, from 0 to 1.2, while the height grows by 1.1
			// each time. The bodies start apart but fall onto each other unevenly, which gives the
			// world changing contacts to clean up.
			const Vector3 position(0.3f * (i % 5), 1.0f + 1.1f * i, 0.0f);
			if (i % 2 == 0)
				scene.createBox(Vector3(0.5f, 0.5f, 0.5f), position);
			else
				scene.createSphere(0.5f, position);
		}
		CollisionBody *sensor = CollisionWorldCreateCollisionBodyFromPosRotXYZ(scene.world(), 0, 2, 0, 0, 0, 0);
		CollisionBodyAddCollisionShapeAtCenter(sensor, scene.sphereShape(1.0f));
		scene.simulate(0.25f);
		// The 30 falling bodies and the floor make 31; the sensor is a plain collision body and is
		// not counted.
		EXPECT_EQ(DynamicsWorldGetNbRigidBodies(scene.world()), 31u);
	}
}

TEST(WorldLifetime, RigidBodyCountLeavesOutCollisionBodies)
{
	DynamicsWorld *world = CreateDynamicsWorldXYZ(0.0f, -9.81f, 0.0f);
	RigidBody *rigid = DynamicsWorldCreateRigidBodyPosRotXYZ(world, 0, 0, 0, 0, 0, 0);
	CollisionBody *collision = CollisionWorldCreateCollisionBodyFromPosRotXYZ(world, 0, 0, 0, 0, 0, 0);
	EXPECT_EQ(DynamicsWorldGetNbRigidBodies(world), 1u);
	DynamicsWorldDestroyRigidBody(world, &rigid);
	EXPECT_EQ(DynamicsWorldGetNbRigidBodies(world), 0u);
	CollisionWorldDestroyCollisionBody(world, &collision);
	DestroyDynamicsWorld(&world);
}

// Two worlds side by side, one body each, fed the given step and its equivalent.
struct StepCase
{
	float given;
	float equivalent;
};

TEST(DynamicsWorldUpdate, StepsBelowAMillisecondAdvanceByOneMillisecond)
{
	// Everything under 0.001, negative infinity included, is raised to 0.001. The row with 0.001
	// itself sits on the boundary, and the last two rows show that longer steps pass unchanged.
	const StepCase cases[] = {{0.0f, 0.001f},    {-0.0f, 0.001f},  {-1.0f, 0.001f}, {-cInfinity, 0.001f},
	                          {0.0005f, 0.001f}, {0.001f, 0.001f}, {0.01f, 0.01f},  {cTimeStep, cTimeStep}};
	for (const StepCase &step : cases)
	{
		SCOPED_TRACE(::testing::Message() << "step " << step.given);
		Scene given;
		Scene equivalent;
		RigidBody *a = given.createSphere(0.5f, Vector3(0.0f, 10.0f, 0.0f));
		RigidBody *b = equivalent.createSphere(0.5f, Vector3(0.0f, 10.0f, 0.0f));
		given.step(step.given);
		equivalent.step(step.equivalent);
		EXPECT_TRUE(identicalBits(*CollisionBodyGetTransform(a), *CollisionBodyGetTransform(b)));
		EXPECT_TRUE(identicalBits(RigidBodyGetLinearVelocity(a), RigidBodyGetLinearVelocity(b)));
		// Equal worlds alone would also satisfy the checks above if neither had moved; this one
		// proves that the step took place and had the expected length.
		EXPECT_NEAR(RigidBodyGetLinearVelocity(a).y, cGravityY * step.equivalent, cOneStepTolerance);
	}
}

// A NaN or +inf step would turn every body's state into NaN: such a step leaves the world as it was, and the next
// proper step goes on exactly as in a twin world that never saw it.
TEST(DynamicsWorldUpdate, NaNAndInfiniteStepsLeaveTheWorldAsItWas)
{
	// Negative infinity is absent because it counts as a step below a millisecond and advances the
	// world. -cNaN differs from cNaN only in its sign bit.
	for (float badStep : {cNaN, -cNaN, cInfinity})
	{
		SCOPED_TRACE(::testing::Message() << "step " << badStep);
		Scene scene;
		Scene twin;
		RigidBody *body = scene.createSphere(0.5f, Vector3(0.0f, 10.0f, 0.0f));
		RigidBody *twinBody = twin.createSphere(0.5f, Vector3(0.0f, 10.0f, 0.0f));
		// The spin gives the orientation something to change, so the comparison covers rotation as
		// well as the fall.
		RigidBodySetAngularVelocityXYZ(body, 0.0f, 1.0f, 0.0f);
		RigidBodySetAngularVelocityXYZ(twinBody, 0.0f, 1.0f, 0.0f);
		scene.simulate(0.5f);
		twin.simulate(0.5f);
		// Copied by value, because the getter returns a pointer and what it points to may change
		// with the next step.
		const Transform before = *CollisionBodyGetTransform(body);
		const Vector3 velocityBefore = RigidBodyGetLinearVelocity(body);
		scene.step(badStep);
		EXPECT_TRUE(identicalBits(*CollisionBodyGetTransform(body), before));
		EXPECT_TRUE(identicalBits(RigidBodyGetLinearVelocity(body), velocityBefore));
		// Only the scene has seen the bad step. If it had left anything behind, such as added
		// time, the two worlds would part here.
		scene.step();
		twin.step();
		EXPECT_TRUE(identicalBits(*CollisionBodyGetTransform(body), *CollisionBodyGetTransform(twinBody)));
		EXPECT_TRUE(identicalBits(RigidBodyGetAngularVelocity(body), RigidBodyGetAngularVelocity(twinBody)));
	}
}

TEST(DynamicsWorldSleeping, DisablingSleepingWakesEveryBodyAndEnablingWakesNone)
{
	Scene scene;
	RigidBody *first = scene.createBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(0.0f, 5.0f, 0.0f));
	RigidBody *second = scene.createSphere(0.5f, Vector3(3.0f, 5.0f, 0.0f));
	BodySetIsSleeping(first, true);
	BodySetIsSleeping(second, true);
	// Sleeping is already enabled in a new world, so this call changes no setting; it must not
	// wake the bodies as a side effect either.
	DynamicsWorldEnableSleeping(scene.world(), true);
	EXPECT_TRUE(BodyIsSleeping(first));
	EXPECT_TRUE(BodyIsSleeping(second));
	DynamicsWorldEnableSleeping(scene.world(), false);
	EXPECT_FALSE(DynamicsWorldIsSleepingEnabled(scene.world()));
	EXPECT_FALSE(BodyIsSleeping(first));
	EXPECT_FALSE(BodyIsSleeping(second));
}

TEST(DynamicsWorldSleeping, RestingBodiesStayAwakeWhileSleepingIsDisabled)
{
	Scene scene;
	scene.createFloor();
	// With a half height of 0.5 the box starts in its resting position on the floor at y = 0, so
	// it has no fall to finish before it could sleep.
	RigidBody *box = scene.createBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(0.0f, 0.5f, 0.0f));
	DynamicsWorldEnableSleeping(scene.world(), false);
	// Three seconds is well beyond the default time before sleep of one second, so only the
	// disabled flag can keep the box awake.
	scene.simulate(3.0f);
	EXPECT_FALSE(BodyIsSleeping(box));
}

// The world's own thresholds decide: a body drifting faster than the sleep linear velocity stays awake, and a time
// before sleep of zero puts a slow body to sleep on its first step.
TEST(DynamicsWorldSleeping, TheWorldsThresholdsDecideWhenBodiesSleep)
{
	struct Case
	{
		const char *name;
		float sleepLinearVelocity;
		float timeBeforeSleep;
		float seconds;
		bool asleep;
	};
	// The body drifts at 0.01: slower than 0.02, so it may sleep, but faster than 0.005, so it may
	// not. In the third row it is slow enough, but two seconds fall short of the five it would
	// have to wait.
	const Case cases[] = {
	    {"defaults, after two seconds", 0.02f, 1.0f, 2.0f, true},
	    {"drift above the threshold", 0.005f, 1.0f, 2.0f, false},
	    {"time before sleep 5 s, after two seconds", 0.02f, 5.0f, 2.0f, false},
	    {"time before sleep 0, one step", 0.02f, 0.0f, cTimeStep, true},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		// Without gravity or a floor nothing speeds the body up, so the thresholds are compared
		// with the drift it is given.
		Scene scene(Vector3(0.0f, 0.0f, 0.0f));
		RigidBody *body = scene.createSphere(0.5f, Vector3(0.0f, 0.0f, 0.0f));
		DynamicsWorldSetSleepLinearVelocity(scene.world(), c.sleepLinearVelocity);
		DynamicsWorldSetTimeBeforeSleep(scene.world(), c.timeBeforeSleep);
		RigidBodySetLinearVelocityXYZ(body, 0.01f, 0.0f, 0.0f);
		scene.simulate(c.seconds);
		EXPECT_EQ(BodyIsSleeping(body), c.asleep);
	}
}

// Gives creators with different parameter lists one signature, so that the tests can loop over
// them. Each lambda turns the position and angles into the form its creator takes.
struct CollisionCreator
{
	const char *name;
	std::function<CollisionBody *(CollisionWorld *, const Vector3 &position, const Vector3 &angles)> create;
};

struct RigidCreator
{
	const char *name;
	std::function<RigidBody *(DynamicsWorld *, const Vector3 &position, const Vector3 &angles)> create;
};

const CollisionCreator cCollisionCreators[] = {
    {"FromPosRotXYZ",
     [](CollisionWorld *world, const Vector3 &p, const Vector3 &a) {
	     return CollisionWorldCreateCollisionBodyFromPosRotXYZ(world, p.x, p.y, p.z, a.x, a.y, a.z);
     }},
    {"FromPosRot", [](CollisionWorld *world, const Vector3 &p,
                      const Vector3 &a) { return CollisionWorldCreateCollisionBodyFromPosRot(world, &p, &a); }},
    {"Transform",
     [](CollisionWorld *world, const Vector3 &p, const Vector3 &a) {
	     const Transform transform = posRotTransform(p, a);
	     return CollisionWorldCreateCollisionBody(world, &transform);
     }},
};

const RigidCreator cRigidCreators[] = {
    {"PosRotXYZ", [](DynamicsWorld *world, const Vector3 &p,
                     const Vector3 &a) { return DynamicsWorldCreateRigidBodyPosRotXYZ(world, p.x, p.y, p.z, a.x, a.y, a.z); }},
    {"PosRot",
     [](DynamicsWorld *world, const Vector3 &p, const Vector3 &a) { return DynamicsWorldCreateRigidBodyPosRot(world, &p, &a); }},
// The Windows builds contain this creator but do not export it.
#if !defined(_WIN32)
    {"Body",
     [](DynamicsWorld *world, const Vector3 &p, const Vector3 &a) {
	     const Transform transform = posRotTransform(p, a);
	     return DynamicsWorldCreateRigidBodyBody(world, &transform);
     }},
#endif
};

// Every creator places its body at the transform made from the position and the Euler angles, as the quaternion
// functions make it; zero angles give the identity orientation exactly.
TEST(BodyCreation, EveryCreatorPlacesTheBodyAtItsTransform)
{
	const Vector3 position(1.0f, 2.0f, 3.0f);
	const Vector3 angleSets[] = {Vector3(0.0f, 0.0f, 0.0f), Vector3(0.3f, -1.2f, 2.5f)};
	DynamicsWorld *world = CreateDynamicsWorldXYZ(0.0f, -9.81f, 0.0f);
	for (const Vector3 &angles : angleSets)
	{
		// The creators that take a transform are handed this same value, so for them the test
		// checks that it is kept unchanged. For the others it checks that their own conversion
		// from angles agrees to the last bit.
		const Transform expected = posRotTransform(position, angles);
		for (const CollisionCreator &creator : cCollisionCreators)
		{
			SCOPED_TRACE(creator.name);
			CollisionBody *body = creator.create(world, position, angles);
			EXPECT_TRUE(identicalBits(*CollisionBodyGetTransform(body), expected));
			CollisionWorldDestroyCollisionBody(world, &body);
		}
		for (const RigidCreator &creator : cRigidCreators)
		{
			SCOPED_TRACE(creator.name);
			RigidBody *body = creator.create(world, position, angles);
			EXPECT_TRUE(identicalBits(*CollisionBodyGetTransform(body), expected));
			DynamicsWorldDestroyRigidBody(world, &body);
		}
	}
	// The comparison is by bits, so a component of -0.0 instead of 0.0 would already fail.
	const Quaternion identity(0.0f, 0.0f, 0.0f, 1.0f);
	EXPECT_TRUE(identicalBits(posRotTransform(position, Vector3(0.0f, 0.0f, 0.0f)).orientation, identity));
	DestroyDynamicsWorld(&world);
}

TEST(BodyCreation, EveryCreatorGivesNullForANullWorld)
{
	// The position and angles are valid, so the null world alone has to account for the null
	// result.
	const Vector3 origin(0.0f, 0.0f, 0.0f);
	for (const CollisionCreator &creator : cCollisionCreators)
	{
		SCOPED_TRACE(creator.name);
		EXPECT_EQ(creator.create(nullptr, origin, origin), nullptr);
	}
	for (const RigidCreator &creator : cRigidCreators)
	{
		SCOPED_TRACE(creator.name);
		EXPECT_EQ(creator.create(nullptr, origin, origin), nullptr);
	}
}

TEST(BodyDestruction, DestroyersIgnoreANullVariableAndClearAValidOne)
{
	DynamicsWorld *world = CreateDynamicsWorldXYZ(0.0f, -9.81f, 0.0f);
	// The variables exist but hold null, which is the state a destroyer leaves behind.
	CollisionBody *collision = nullptr;
	RigidBody *rigid = nullptr;
	CollisionWorldDestroyCollisionBody(world, &collision);
	DynamicsWorldDestroyRigidBody(world, &rigid);
	EXPECT_EQ(collision, nullptr);
	EXPECT_EQ(rigid, nullptr);
	collision = CollisionWorldCreateCollisionBodyFromPosRotXYZ(world, 0, 0, 0, 0, 0, 0);
	rigid = DynamicsWorldCreateRigidBodyPosRotXYZ(world, 0, 0, 0, 0, 0, 0);
	CollisionWorldDestroyCollisionBody(world, &collision);
	DynamicsWorldDestroyRigidBody(world, &rigid);
	EXPECT_EQ(collision, nullptr);
	EXPECT_EQ(rigid, nullptr);
	EXPECT_EQ(DynamicsWorldGetNbRigidBodies(world), 0u);
	DestroyDynamicsWorld(&world);
}

// Without a world neither destroyer touches the body or the variable; the body lives on in its world.
TEST(BodyDestruction, DestroyersDoNothingWithoutAWorld)
{
	DynamicsWorld *world = CreateDynamicsWorldXYZ(0.0f, -9.81f, 0.0f);
	CollisionBody *collision = CollisionWorldCreateCollisionBodyFromPosRotXYZ(world, 0, 0, 0, 0, 0, 0);
	RigidBody *rigid = DynamicsWorldCreateRigidBodyPosRotXYZ(world, 0, 0, 0, 0, 0, 0);
	// Copies of the addresses, to compare with later: a destroyer that cleared the variable would
	// otherwise leave nothing to check against.
	CollisionBody *const collisionBefore = collision;
	RigidBody *const rigidBefore = rigid;
	CollisionWorldDestroyCollisionBody(nullptr, &collision);
	DynamicsWorldDestroyRigidBody(nullptr, &rigid);
	EXPECT_EQ(collision, collisionBefore);
	EXPECT_EQ(rigid, rigidBefore);
	EXPECT_EQ(DynamicsWorldGetNbRigidBodies(world), 1u);
	// Writing and reading back through the handle shows that the body is still there. The world's
	// address serves merely as a value that is not null.
	BodySetUserData(collision, world);
	EXPECT_EQ(BodyGetUserData(collision), world);
	DestroyDynamicsWorld(&world);
}

// A rigid body handed to the collision-body destroyer goes as the rigid-body destroyer would take it: the world no
// longer counts it, and the next steps (under the address sanitizer) read nothing freed.
TEST(BodyDestruction, CollisionBodyDestroyerTakesARigidBodyWhole)
{
	DynamicsWorld *world = CreateDynamicsWorldXYZ(0.0f, -9.81f, 0.0f);
	RigidBody *kept = DynamicsWorldCreateRigidBodyPosRotXYZ(world, 0, 0, 0, 0, 0, 0);
	RigidBody *rigid = DynamicsWorldCreateRigidBodyPosRotXYZ(world, 0, 5, 0, 0, 0, 0);
	// The destroyer takes the address of a CollisionBody pointer, so the rigid body needs a
	// variable of that type. Only this variable is cleared; the other one keeps the old address
	// and must not be used any more.
	CollisionBody *asCollisionBody = rigid;
	CollisionWorldDestroyCollisionBody(world, &asCollisionBody);
	EXPECT_EQ(asCollisionBody, nullptr);
	EXPECT_EQ(DynamicsWorldGetNbRigidBodies(world), 1u);
	for (int step = 0; step < 3; ++step)
		DynamicsWorldUpdate(world, 1.0f / 60.0f);
	// The remaining body has fallen, so the world still simulates after losing the other one.
	EXPECT_LT(CollisionBodyGetTransform(kept)->position.y, 0.0f);
	DestroyDynamicsWorld(&world);
}

// A body of another world is left alone by both destroyers, and so is the caller's variable: both worlds keep
// stepping their own bodies.
TEST(BodyDestruction, DestroyersLeaveABodyOfAnotherWorldAlone)
{
	DynamicsWorld *world = CreateDynamicsWorldXYZ(0.0f, -9.81f, 0.0f);
	DynamicsWorld *other = CreateDynamicsWorldXYZ(0.0f, -9.81f, 0.0f);
	CollisionBody *collision = CollisionWorldCreateCollisionBodyFromPosRotXYZ(other, 0, 0, 0, 0, 0, 0);
	RigidBody *rigid = DynamicsWorldCreateRigidBodyPosRotXYZ(other, 0, 0, 0, 0, 0, 0);
	CollisionBody *rigidAsCollisionBody = rigid;
	CollisionBody *const collisionBefore = collision;
	RigidBody *const rigidBefore = rigid;
	CollisionWorldDestroyCollisionBody(world, &collision);
	// The rigid body is tried twice, once through each destroyer, because both have to notice that
	// it belongs elsewhere.
	CollisionWorldDestroyCollisionBody(world, &rigidAsCollisionBody);
	DynamicsWorldDestroyRigidBody(world, &rigid);
	EXPECT_EQ(collision, collisionBefore);
	EXPECT_EQ(rigid, rigidBefore);
	EXPECT_EQ(rigidAsCollisionBody, rigidBefore);
	EXPECT_EQ(DynamicsWorldGetNbRigidBodies(other), 1u);
	DynamicsWorldUpdate(world, 1.0f / 60.0f);
	DynamicsWorldUpdate(other, 1.0f / 60.0f);
	EXPECT_LT(CollisionBodyGetTransform(rigid)->position.y, 0.0f);
	DestroyDynamicsWorld(&world);
	DestroyDynamicsWorld(&other);
}

// Collision bodies and rigid bodies share one id counter per world; freed ids come back newest first.
TEST(BodyIds, LivingBodiesHaveDistinctIdsAndFreedIdsAreReused)
{
	DynamicsWorld *world = CreateDynamicsWorldXYZ(0.0f, -9.81f, 0.0f);
	RigidBody *rigid0 = DynamicsWorldCreateRigidBodyPosRotXYZ(world, 0, 0, 0, 0, 0, 0);
	CollisionBody *collision1 = CollisionWorldCreateCollisionBodyFromPosRotXYZ(world, 0, 0, 0, 0, 0, 0);
	RigidBody *rigid2 = DynamicsWorldCreateRigidBodyPosRotXYZ(world, 0, 0, 0, 0, 0, 0);
	CollisionBody *collision3 = CollisionWorldCreateCollisionBodyFromPosRotXYZ(world, 0, 0, 0, 0, 0, 0);
	EXPECT_EQ(BodyGetId(rigid0), 0u);
	EXPECT_EQ(BodyGetId(collision1), 1u);
	EXPECT_EQ(BodyGetId(rigid2), 2u);
	EXPECT_EQ(BodyGetId(collision3), 3u);
	// Id 1 is freed first and id 0 second. The next two bodies therefore get 0 and then 1, and the
	// third finds no freed id and takes 4, the next unused number. Id 1 passes from a collision
	// body to a rigid one, as both kinds draw from the same ids.
	CollisionWorldDestroyCollisionBody(world, &collision1);
	DynamicsWorldDestroyRigidBody(world, &rigid0);
	RigidBody *reused0 = DynamicsWorldCreateRigidBodyPosRotXYZ(world, 0, 0, 0, 0, 0, 0);
	RigidBody *reused1 = DynamicsWorldCreateRigidBodyPosRotXYZ(world, 0, 0, 0, 0, 0, 0);
	CollisionBody *fresh = CollisionWorldCreateCollisionBodyFromPosRotXYZ(world, 0, 0, 0, 0, 0, 0);
	EXPECT_EQ(BodyGetId(reused0), 0u);
	EXPECT_EQ(BodyGetId(reused1), 1u);
	EXPECT_EQ(BodyGetId(fresh), 4u);
	DestroyDynamicsWorld(&world);
}

// Runs the creation with each of its allocations failing in turn, until one run needs no more: every failed run
// gives null, and the sanitizer run checks that it left nothing allocated.
void expectEveryFailedAllocationGivesNull(const std::function<void *()> &create, const std::function<void(void *)> &destroy)
{
	// An upper bound, so that a creation that fails every time ends in a reported failure and not
	// in an endless loop.
	constexpr int cMostAllocations = 100000;
	for (int allowed = 0; allowed < cMostAllocations; ++allowed)
	{
		// The count moves the failure one allocation further on each round. A creation that needs
		// three allocations fails with 0, 1 and 2 allowed and succeeds with 3, which ends the
		// loop.
		failing_allocation::failAfter(allowed);
		void *created = create();
		// Disarmed before any check runs, because the test framework may allocate as well and must
		// not meet the planned failure.
		const bool failed = failing_allocation::disarm();
		if (!failed)
		{
			EXPECT_NE(created, nullptr);
			destroy(created);
			return;
		}
		EXPECT_EQ(created, nullptr) << "allocation " << allowed << " failed";
	}
	ADD_FAILURE() << "the creation never completed";
}

TEST(CreationFailure, WorldCreatorsGiveNullWhenAnAllocationFails)
{
	SKIP_UNLESS_LIBRARY_ALLOCATIONS_CAN_FAIL();
	const Vector3 gravity(0.0f, -9.81f, 0.0f);
	// One function serves both world creators, since the collision-world destroyer also takes a
	// dynamics world. The local variable is there because the destroyer wants an address to clear.
	auto destroyWorld = [](void *world) {
		CollisionWorld *handle = static_cast<CollisionWorld *>(world);
		DestroyCollisionWorld(&handle);
	};
	{
		SCOPED_TRACE("CreateCollisionWorld");
		expectEveryFailedAllocationGivesNull([] { return static_cast<void *>(CreateCollisionWorld()); }, destroyWorld);
	}
	{
		SCOPED_TRACE("CreateDynamicsWorld");
		expectEveryFailedAllocationGivesNull([&] { return static_cast<void *>(CreateDynamicsWorld(&gravity)); }, destroyWorld);
	}
}

// A failed body creation leaves the world as it was: it counts no new body and goes on working.
TEST(CreationFailure, BodyCreatorsGiveNullAndLeaveTheWorldWorking)
{
	SKIP_UNLESS_LIBRARY_ALLOCATIONS_CAN_FAIL();
	// All attempts run in this one world, so anything a failed creation left in it would pile up
	// and reach the checks at the end.
	Scene scene;
	scene.createFloor();
	DynamicsWorld *world = scene.world();
	{
		SCOPED_TRACE("rigid body");
		expectEveryFailedAllocationGivesNull(
		    [world] { return static_cast<void *>(DynamicsWorldCreateRigidBodyPosRotXYZ(world, 0, 1, 0, 0, 0, 0)); },
		    [world](void *body) {
			    RigidBody *handle = static_cast<RigidBody *>(body);
			    DynamicsWorldDestroyRigidBody(world, &handle);
		    });
	}
	{
		SCOPED_TRACE("collision body");
		expectEveryFailedAllocationGivesNull(
		    [world] { return static_cast<void *>(CollisionWorldCreateCollisionBodyFromPosRotXYZ(world, 0, 1, 0, 0, 0, 0)); },
		    [world](void *body) {
			    CollisionBody *handle = static_cast<CollisionBody *>(body);
			    CollisionWorldDestroyCollisionBody(world, &handle);
		    });
	}
	// Only the floor is left: the failed attempts added nothing, and the one successful body of
	// each kind was destroyed again.
	EXPECT_EQ(DynamicsWorldGetNbRigidBodies(world), 1u);
	RigidBody *box = scene.createBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(0.0f, 2.0f, 0.0f));
	scene.simulate(2.0f);
	// The box drops from y = 2 and comes to rest at its half height, which shows that collision
	// and stepping still work after the failures.
	EXPECT_NEAR(positionOf(box).y, 0.5f, 0.02f);
}

} // namespace
