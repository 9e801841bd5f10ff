#include "kestrune.h"

#include "physics_scene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

using physics_scene::cRestingHeightTolerance;
using physics_scene::cTimeStep;
using physics_scene::length;
using physics_scene::positionOf;
using physics_scene::Scene;

namespace {

constexpr int32_t cDynamic = 2;

// The world's default sleep thresholds.
constexpr float cSleepLinearVelocity = 0.02f;
constexpr float cSleepAngularVelocity = 0.05235988f;
// A body falls asleep once it has rested for the world's time before sleep (1 s); the step it does so on may come a
// step or two either way, depending on how the last step of motion is counted.
constexpr float cSleepTimingTolerance = 3.0f * cTimeStep;

struct BodyKind
{
	const char *name;
	std::function<Body *(Scene &)> create;
};

const BodyKind cBodyKinds[] = {
    {"collision body",
     [](Scene &scene) { return CollisionWorldCreateCollisionBodyFromPosRotXYZ(scene.world(), 1, 2, 3, 0, 0, 0); }},
    {"rigid body", [](Scene &scene) { return DynamicsWorldCreateRigidBodyPosRotXYZ(scene.world(), 1, 2, 3, 0, 0, 0); }},
};

TEST(BodyState, NewBodiesAreDynamicActiveAwakeAndAllowedToSleep)
{
	for (const BodyKind &kind : cBodyKinds)
	{
		SCOPED_TRACE(kind.name);
		Scene scene;
		Body *body = kind.create(scene);
		EXPECT_EQ(CollisionBodyGetType(static_cast<CollisionBody *>(body)), cDynamic);
		EXPECT_TRUE(BodyIsActive(body));
		EXPECT_TRUE(BodyIsAllowedToSleep(body));
		EXPECT_FALSE(BodyIsSleeping(body));
		EXPECT_EQ(BodyGetUserData(body), nullptr);
	}
}

TEST(BodyState, NullBodyGivesNeutralResultsAndSettersDoNothing)
{
	EXPECT_EQ(BodyGetId(nullptr), 0u);
	EXPECT_FALSE(BodyIsAllowedToSleep(nullptr));
	EXPECT_FALSE(BodyIsActive(nullptr));
	EXPECT_EQ(BodyGetUserData(nullptr), nullptr);
	BodySetIsAllowedToSleep(nullptr, false);
	BodySetIsSleeping(nullptr, true);
	BodySetIsActive(nullptr, false);
	int userData = 0;
	BodySetUserData(nullptr, &userData);
}

// The user data is the caller's: any address comes back as it was given, and nothing follows it.
TEST(BodyState, UserDataComesBackUnchanged)
{
	int local = 0;
	void *const addresses[] = {&local, reinterpret_cast<void *>(uintptr_t{1}), reinterpret_cast<void *>(UINTPTR_MAX), nullptr};
	for (const BodyKind &kind : cBodyKinds)
	{
		SCOPED_TRACE(kind.name);
		Scene scene;
		Body *body = kind.create(scene);
		for (void *address : addresses)
		{
			BodySetUserData(body, address);
			EXPECT_EQ(BodyGetUserData(body), address);
		}
	}
}

TEST(BodySleeping, SleepingFlagReadsBackOnBothKinds)
{
	for (const BodyKind &kind : cBodyKinds)
	{
		SCOPED_TRACE(kind.name);
		Scene scene;
		Body *body = kind.create(scene);
		BodySetIsSleeping(body, true);
		EXPECT_TRUE(BodyIsSleeping(body));
		BodySetIsSleeping(body, false);
		EXPECT_FALSE(BodyIsSleeping(body));
	}
}

TEST(BodySleeping, PuttingAMovingRigidBodyToSleepStopsIt)
{
	Scene scene;
	RigidBody *body = scene.createBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(0.0f, 10.0f, 0.0f));
	RigidBodySetLinearVelocityXYZ(body, 1.0f, 2.0f, 3.0f);
	RigidBodySetAngularVelocityXYZ(body, 0.5f, 0.0f, 0.0f);
	BodySetIsSleeping(body, true);
	EXPECT_EQ(length(RigidBodyGetLinearVelocity(body)), 0.0f);
	EXPECT_EQ(length(RigidBodyGetAngularVelocity(body)), 0.0f);
	const Vector3 before = positionOf(body);
	scene.simulate(0.5f);
	EXPECT_TRUE(BodyIsSleeping(body));
	EXPECT_EQ(positionOf(body).y, before.y);
}

TEST(BodySleeping, ForbiddingSleepWakesTheBody)
{
	for (const BodyKind &kind : cBodyKinds)
	{
		SCOPED_TRACE(kind.name);
		Scene scene;
		Body *body = kind.create(scene);
		BodySetIsSleeping(body, true);
		BodySetIsAllowedToSleep(body, false);
		EXPECT_FALSE(BodyIsAllowedToSleep(body));
		EXPECT_FALSE(BodyIsSleeping(body));
	}
}

// Steps until the body falls asleep (at most the given time) and returns how long it had been at rest by then, as
// the world's default thresholds measure rest; a negative result when it never fell asleep.
float restBeforeSleep(Scene &scene, RigidBody *body, float seconds)
{
	float resting = 0.0f;
	for (float time = 0.0f; time < seconds; time += cTimeStep)
	{
		scene.step();
		if (BodyIsSleeping(body))
			return resting;
		const bool slow = length(RigidBodyGetLinearVelocity(body)) <= cSleepLinearVelocity &&
		                  length(RigidBodyGetAngularVelocity(body)) <= cSleepAngularVelocity;
		resting = slow ? resting + cTimeStep : 0.0f;
	}
	return -1.0f;
}

// A sphere and a box dropped on the floor come to rest on it at the height of their lowest point and fall asleep
// once they have rested for about a second.
TEST(BodySleeping, DroppedBodiesRestOnTheFloorAndFallAsleepAfterASecond)
{
	struct Case
	{
		const char *name;
		std::function<RigidBody *(Scene &)> create;
		float restingHeight;
	};
	const Case cases[] = {
	    {"sphere r 0.5", [](Scene &scene) { return scene.createSphere(0.5f, Vector3(0.0f, 2.0f, 0.0f)); }, 0.5f},
	    {"box 1 x 0.6 x 2", [](Scene &scene) { return scene.createBox(Vector3(0.5f, 0.3f, 1.0f), Vector3(0.0f, 2.0f, 0.0f)); },
	     0.3f},
	    {"heavy sphere r 1.5", [](Scene &scene) { return scene.createSphere(1.5f, Vector3(0.0f, 4.0f, 0.0f), 50.0f); }, 1.5f},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		Scene scene;
		scene.createFloor();
		RigidBody *body = c.create(scene);
		const float rested = restBeforeSleep(scene, body, 6.0f);
		ASSERT_GE(rested, 0.0f) << "never fell asleep";
		EXPECT_NEAR(rested, 1.0f, cSleepTimingTolerance);
		EXPECT_NEAR(positionOf(body).y, c.restingHeight, cRestingHeightTolerance);
		EXPECT_NEAR(positionOf(body).x, 0.0f, cRestingHeightTolerance);
	}
}

// One body that may not sleep keeps everything it touches awake.
TEST(BodySleeping, ABodyThatMayNotSleepKeepsItsStackAwake)
{
	Scene scene;
	scene.createFloor();
	RigidBody *bottom = scene.createBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(0.0f, 0.5f, 0.0f));
	RigidBody *top = scene.createBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(0.0f, 1.5f, 0.0f));
	BodySetIsAllowedToSleep(top, false);
	scene.simulate(3.0f);
	EXPECT_FALSE(BodyIsSleeping(top));
	EXPECT_FALSE(BodyIsSleeping(bottom));
}

// A body dropped on a sleeping one wakes it, and comes to rest on it rather than in it.
TEST(BodySleeping, ABodyLandingOnASleepingOneWakesIt)
{
	Scene scene;
	scene.createFloor();
	RigidBody *bottom = scene.createBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(0.0f, 0.5f, 0.0f));
	scene.simulate(0.1f);
	BodySetIsSleeping(bottom, true);
	RigidBody *top = scene.createBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(0.0f, 3.0f, 0.0f));
	bool bottomWoke = false;
	for (int i = 0; i < 120; ++i)
	{
		scene.step();
		bottomWoke = bottomWoke || !BodyIsSleeping(bottom);
	}
	EXPECT_TRUE(bottomWoke);
	EXPECT_NEAR(positionOf(top).y, 1.5f, 2.0f * cRestingHeightTolerance);
}

// An inactive body is out of the simulation and of collision detection; activated again, it is back in both.
TEST(BodyActivity, AnInactiveBodyIsNeitherMovedNorCollidedWith)
{
	Scene scene;
	RigidBody *floor = scene.createFloor();
	RigidBody *falling = scene.createSphere(0.5f, Vector3(0.0f, 5.0f, 0.0f));
	BodySetIsActive(falling, false);
	EXPECT_FALSE(BodyIsActive(falling));
	scene.simulate(0.5f);
	EXPECT_EQ(positionOf(falling).y, 5.0f);

	BodySetIsActive(falling, true);
	BodySetIsActive(floor, false);
	scene.simulate(1.5f);
	EXPECT_LT(positionOf(falling).y, -1.0f) << "fell through the inactive floor";

	BodySetIsActive(floor, true);
	RigidBody *resting = scene.createSphere(0.5f, Vector3(5.0f, 2.0f, 0.0f));
	scene.simulate(2.0f);
	EXPECT_NEAR(positionOf(resting).y, 0.5f, cRestingHeightTolerance);
}

} // namespace
