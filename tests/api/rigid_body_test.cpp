#include "kestrune.h"

#include "float_compare.h"
#include "physics_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

using float_compare::identicalBits;
using physics_scene::cFreeFallTolerance;
using physics_scene::cGravityY;
using physics_scene::cHalfPi;
using physics_scene::cOneStepTolerance;
using physics_scene::cRestingHeightTolerance;
using physics_scene::cTimeStep;
using physics_scene::hasFiniteTransform;
using physics_scene::length;
using physics_scene::matrixNear;
using physics_scene::positionOf;
using physics_scene::Prediction;
using physics_scene::Scene;

namespace {

const Vector3 cZero(0.0f, 0.0f, 0.0f);
const Vector3 cNoGravity(0.0f, 0.0f, 0.0f);

TEST(RigidBodyNullHandle, GettersGiveNeutralResultsAndSettersDoNothing)
{
	EXPECT_TRUE(identicalBits(RigidBodyGetLinearVelocity(nullptr), cZero));
	EXPECT_TRUE(identicalBits(RigidBodyGetAngularVelocity(nullptr), cZero));
	float x = 1.0f, y = 2.0f, z = 3.0f;
	RigidBodyGetLinearVelocityXYZ(nullptr, &x, &y, &z);
	RigidBodyGetAngularVelocityXYZ(nullptr, &x, &y, &z);
	EXPECT_EQ(x, 1.0f);
	EXPECT_EQ(y, 2.0f);
	EXPECT_EQ(z, 3.0f);
	EXPECT_FALSE(RigidBodyIsGravityEnabled(nullptr));
	EXPECT_EQ(RigidBodyGetLinearDamping(nullptr), 0.0f);
	EXPECT_EQ(RigidBodyGetAngularDamping(nullptr), 0.0f);
	EXPECT_EQ(RigidBodyGetJointsList(nullptr), nullptr);
	EXPECT_EQ(RigidBodyGetJointsListC(nullptr), nullptr);

	const Vector3 v(1.0f, 2.0f, 3.0f);
	const Matrix3x3 m(1, 0, 0, 0, 1, 0, 0, 0, 1);
	const Material material{0.1f, 0.2f, 0.3f};
	const Transform transform(v, Quaternion(0.0f, 0.0f, 0.0f, 1.0f));
	RigidBodySetType(nullptr, KESTRUNE_STATIC_BODY);
	RigidBodySetTransform(nullptr, &transform);
	RigidBodySetTransformPosRot(nullptr, &v, &v);
	RigidBodySetTransformPosRotXYZ(nullptr, 1, 2, 3, 4, 5, 6);
	RigidBodySetMass(nullptr, 2.0f);
	RigidBodySetInertiaTensorLocal(nullptr, &m);
	RigidBodySetInverseInertiaTensorLocal(nullptr, &m);
	RigidBodySetCenterOfMassLocal(nullptr, &v);
	RigidBodySetCenterOfMassLocalXYZ(nullptr, 1, 2, 3);
	RigidBodySetLinearVelocity(nullptr, &v);
	RigidBodySetLinearVelocityXYZ(nullptr, 1, 2, 3);
	RigidBodySetAngularVelocity(nullptr, &v);
	RigidBodySetAngularVelocityXYZ(nullptr, 1, 2, 3);
	RigidBodyEnableGravity(nullptr, false);
	RigidBodySetMaterial(nullptr, &material);
	RigidBodySetLinearDamping(nullptr, 0.5f);
	RigidBodySetAngularDamping(nullptr, 0.5f);
	RigidBodySetIsSleeping(nullptr, true);
	RigidBodyApplyForceToCenterOfMass(nullptr, &v);
	RigidBodyApplyForceToCenterOfMassXYZ(nullptr, 1, 2, 3);
	RigidBodyApplyTorque(nullptr, &v);
	RigidBodyApplyTorqueXYZ(nullptr, 1, 2, 3);
	RigidBodyApplyForce(nullptr, &v, &v);
	RigidBodyApplyForceXYZ(nullptr, 1, 2, 3, 4, 5, 6);
}

// A new rigid body: gravity on, no damping, at rest, no joints, and the world's default material.
TEST(RigidBodyState, NewBodyStartsAtRestWithTheWorldsDefaults)
{
	Scene scene;
	RigidBody *body = DynamicsWorldCreateRigidBodyPosRotXYZ(scene.world(), 0, 0, 0, 0, 0, 0);
	EXPECT_TRUE(RigidBodyIsGravityEnabled(body));
	EXPECT_EQ(RigidBodyGetLinearDamping(body), 0.0f);
	EXPECT_EQ(RigidBodyGetAngularDamping(body), 0.0f);
	EXPECT_TRUE(identicalBits(RigidBodyGetLinearVelocity(body), cZero));
	EXPECT_TRUE(identicalBits(RigidBodyGetAngularVelocity(body), cZero));
	EXPECT_EQ(RigidBodyGetJointsList(body), nullptr);
	EXPECT_EQ(RigidBodyGetJointsListC(body), nullptr);
	const Material *material = RigidBodyGetMaterial(body);
	EXPECT_EQ(material->frictionCoefficient, 0.3f);
	EXPECT_EQ(material->rollingResistance, 0.0f);
	EXPECT_EQ(material->bounciness, 0.5f);
}

// The material pointer shows later changes; the caller's record is copied, not kept.
TEST(RigidBodyState, MaterialIsCopiedIntoTheBody)
{
	Scene scene;
	RigidBody *body = DynamicsWorldCreateRigidBodyPosRotXYZ(scene.world(), 0, 0, 0, 0, 0, 0);
	const Material *live = RigidBodyGetMaterial(body);
	Material material{0.7f, 0.05f, 0.9f};
	RigidBodySetMaterial(body, &material);
	material.frictionCoefficient = 0.0f;
	EXPECT_EQ(live->frictionCoefficient, 0.7f);
	EXPECT_EQ(live->rollingResistance, 0.05f);
	EXPECT_EQ(live->bounciness, 0.9f);
}

struct VelocityAccess
{
	const char *name;
	std::function<void(RigidBody *, const Vector3 &)> set;
	std::function<Vector3(RigidBody *)> get;
};

const VelocityAccess cVelocityAccesses[] = {
    {"linear, records", [](RigidBody *b, const Vector3 &v) { RigidBodySetLinearVelocity(b, &v); },
     [](RigidBody *b) { return RigidBodyGetLinearVelocity(b); }},
    {"linear, floats", [](RigidBody *b, const Vector3 &v) { RigidBodySetLinearVelocityXYZ(b, v.x, v.y, v.z); },
     [](RigidBody *b) {
	     Vector3 v;
	     RigidBodyGetLinearVelocityXYZ(b, &v.x, &v.y, &v.z);
	     return v;
     }},
    {"angular, records", [](RigidBody *b, const Vector3 &v) { RigidBodySetAngularVelocity(b, &v); },
     [](RigidBody *b) { return RigidBodyGetAngularVelocity(b); }},
    {"angular, floats", [](RigidBody *b, const Vector3 &v) { RigidBodySetAngularVelocityXYZ(b, v.x, v.y, v.z); },
     [](RigidBody *b) {
	     Vector3 v;
	     RigidBodyGetAngularVelocityXYZ(b, &v.x, &v.y, &v.z);
	     return v;
     }},
};

// Velocities come back bit for bit on a dynamic or kinematic body, and a static body ignores them.
TEST(RigidBodyVelocity, SettersAndGettersAgreeExceptOnAStaticBody)
{
	const Vector3 velocity(-1.5f, 1e-30f, 2.75f);
	for (const VelocityAccess &access : cVelocityAccesses)
	{
		for (int32_t type : {KESTRUNE_DYNAMIC_BODY, KESTRUNE_KINEMATIC_BODY, KESTRUNE_STATIC_BODY})
		{
			SCOPED_TRACE(::testing::Message() << access.name << ", type " << type);
			Scene scene;
			RigidBody *body = scene.createSphere(0.5f, cZero);
			RigidBodySetType(body, type);
			access.set(body, velocity);
			EXPECT_TRUE(identicalBits(access.get(body), type == KESTRUNE_STATIC_BODY ? cZero : velocity));
		}
	}
}

TEST(RigidBodyVelocity, ANonZeroVelocityWakesTheBody)
{
	for (const VelocityAccess &access : cVelocityAccesses)
	{
		SCOPED_TRACE(access.name);
		Scene scene;
		RigidBody *body = scene.createSphere(0.5f, cZero);
		BodySetIsSleeping(body, true);
		access.set(body, Vector3(0.0f, 1.0f, 0.0f));
		EXPECT_FALSE(BodyIsSleeping(body));
	}
}

// Free fall follows the integrator step by step, whatever the step size: v += g·dt, then x += v·dt.
TEST(RigidBodyMotion, FreeFallFollowsTheIntegratorStepByStep)
{
	for (float timeStep : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 240.0f})
	{
		SCOPED_TRACE(::testing::Message() << "step " << timeStep);
		Scene scene;
		const Vector3 start(1.0f, 5.0f, -2.0f);
		RigidBody *body = scene.createBox(Vector3(0.5f, 0.5f, 0.5f), start, 3.0f);
		Prediction prediction{start, Vector3(0.0f, 0.0f, 0.0f)};
		const int steps = static_cast<int>(std::lround(1.0f / timeStep));
		for (int i = 0; i < steps; ++i)
		{
			scene.step(timeStep);
			prediction.step(Vector3(0.0f, cGravityY, 0.0f), timeStep);
			ASSERT_NEAR(RigidBodyGetLinearVelocity(body).y, prediction.velocity.y, cFreeFallTolerance) << "step " << i;
			ASSERT_NEAR(positionOf(body).y, prediction.position.y, cFreeFallTolerance) << "step " << i;
		}
		EXPECT_EQ(positionOf(body).x, start.x);
		EXPECT_EQ(positionOf(body).z, start.z);
	}
}

// Damping scales a velocity by (1 − d)^dt each step.
TEST(RigidBodyMotion, DampingScalesTheVelocityEachStep)
{
	for (float damping : {0.0f, 0.5f, 1.0f})
	{
		SCOPED_TRACE(::testing::Message() << "damping " << damping);
		Scene scene(cNoGravity);
		RigidBody *body = scene.createSphere(0.5f, cZero);
		RigidBodySetLinearDamping(body, damping);
		RigidBodySetAngularDamping(body, damping);
		EXPECT_EQ(RigidBodyGetLinearDamping(body), damping);
		EXPECT_EQ(RigidBodyGetAngularDamping(body), damping);
		RigidBodySetLinearVelocityXYZ(body, 1.0f, 0.0f, 0.0f);
		RigidBodySetAngularVelocityXYZ(body, 0.0f, 1.0f, 0.0f);
		scene.step();
		const float factor = std::pow(1.0f - damping, cTimeStep);
		EXPECT_NEAR(RigidBodyGetLinearVelocity(body).x, factor, cOneStepTolerance);
		EXPECT_NEAR(RigidBodyGetAngularVelocity(body).y, factor, cOneStepTolerance);
	}
}

// Five boxes stacked on the floor stay where they were put and fall asleep.
TEST(RigidBodyMotion, AStackOfBoxesStands)
{
	// The solver compresses a stack by a few millimetres per box; drift sideways stays well below that.
	constexpr float cStackTolerance = 0.03f;
	constexpr int cBoxes = 5;
	Scene scene;
	scene.createFloor();
	RigidBody *boxes[cBoxes];
	for (int i = 0; i < cBoxes; ++i)
		boxes[i] = scene.createBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(0.0f, 0.5f + 1.0f * i + 0.01f * i, 0.0f));
	scene.simulate(4.0f);
	for (int i = 0; i < cBoxes; ++i)
	{
		SCOPED_TRACE(::testing::Message() << "box " << i);
		const Vector3 position = positionOf(boxes[i]);
		EXPECT_NEAR(position.y, 0.5f + 1.0f * i, cStackTolerance);
		EXPECT_NEAR(position.x, 0.0f, cStackTolerance);
		EXPECT_NEAR(position.z, 0.0f, cStackTolerance);
		EXPECT_TRUE(BodyIsSleeping(boxes[i]));
	}
}

// A box 200 km long lying tilted across the floor: its principal moments differ by ten orders of magnitude, so the
// solver's resistance to spinning about the contact normal rounds to nothing. The box stays finite and slides off.
TEST(RigidBodyMotion, AVeryLongBoxOnTheFloorStaysFinite)
{
	constexpr float cHalfLength = 1e5f;
	Scene scene;
	scene.createFloor();
	const Vector3 halfExtents(cHalfLength, 0.5f, 0.5f);
	RigidBody *box = DynamicsWorldCreateRigidBodyPosRotXYZ(scene.world(), 0.0f, 0.5f, 0.0f, 0.1f, 0.0f, 0.05f);
	RigidBodyAddCollisionShapeAtCenter(box, scene.boxShape(halfExtents), 1.0f);
	for (int i = 0; i < 120; ++i)
	{
		scene.step();
		ASSERT_TRUE(hasFiniteTransform(box)) << "step " << i + 1;
	}
	EXPECT_TRUE(std::isfinite(length(RigidBodyGetLinearVelocity(box))));
	EXPECT_TRUE(std::isfinite(length(RigidBodyGetAngularVelocity(box))));
}

// A kinematic body moves by its velocity alone, ignores gravity, and pushes a dynamic body out of its way without
// being slowed.
TEST(RigidBodyMotion, AKinematicBodyMovesByItsVelocityAndPushesADynamicOne)
{
	Scene scene;
	scene.createFloor();
	RigidBody *pusher = scene.createBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(-3.0f, 0.5f, 0.0f));
	RigidBody *pushed = scene.createBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(0.0f, 0.5f, 0.0f));
	RigidBodySetType(pusher, KESTRUNE_KINEMATIC_BODY);
	const Vector3 velocity(2.0f, 0.0f, 0.0f);
	RigidBodySetLinearVelocity(pusher, &velocity);
	Prediction prediction{Vector3(-3.0f, 0.5f, 0.0f), velocity};
	for (int i = 0; i < 120; ++i)
	{
		scene.step();
		prediction.step(cZero, cTimeStep);
	}
	EXPECT_NEAR(positionOf(pusher).x, prediction.position.x, cFreeFallTolerance);
	EXPECT_FLOAT_EQ(positionOf(pusher).y, 0.5f);
	EXPECT_TRUE(identicalBits(RigidBodyGetLinearVelocity(pusher), velocity));
	// The pusher's front face reached x = 1.5; the pushed box stays ahead of it.
	EXPECT_GT(positionOf(pushed).x, prediction.position.x + 1.0f - cRestingHeightTolerance);
}

// A static body stays exactly where it was put, when hit and when given a velocity.
TEST(RigidBodyMotion, AStaticBodyNeverMoves)
{
	Scene scene;
	RigidBody *ground = scene.createBox(Vector3(2.0f, 0.5f, 2.0f), Vector3(0.0f, 0.0f, 0.0f), 5.0f);
	RigidBodySetType(ground, KESTRUNE_STATIC_BODY);
	const Transform before = *CollisionBodyGetTransform(ground);
	RigidBodySetLinearVelocityXYZ(ground, 1.0f, 1.0f, 1.0f);
	RigidBodyApplyForceToCenterOfMassXYZ(ground, 100.0f, 0.0f, 0.0f);
	RigidBody *falling = scene.createBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(0.5f, 3.0f, 0.0f), 100.0f);
	scene.simulate(2.0f);
	EXPECT_TRUE(identicalBits(*CollisionBodyGetTransform(ground), before));
	EXPECT_TRUE(identicalBits(RigidBodyGetLinearVelocity(ground), cZero));
	EXPECT_NEAR(positionOf(falling).y, 1.0f, cRestingHeightTolerance);
}

struct ForceApplication
{
	const char *name;
	// Applies the force at the body's centre of mass, given in world space.
	std::function<void(RigidBody *, const Vector3 &force, const Vector3 &centerOfMass)> apply;
};

const ForceApplication cForceApplications[] = {
    {"ApplyForceToCenterOfMass",
     [](RigidBody *b, const Vector3 &f, const Vector3 &) { RigidBodyApplyForceToCenterOfMass(b, &f); }},
    {"ApplyForceToCenterOfMassXYZ",
     [](RigidBody *b, const Vector3 &f, const Vector3 &) { RigidBodyApplyForceToCenterOfMassXYZ(b, f.x, f.y, f.z); }},
    {"ApplyForce at the centre of mass",
     [](RigidBody *b, const Vector3 &f, const Vector3 &c) { RigidBodyApplyForce(b, &f, &c); }},
    {"ApplyForceXYZ at the centre of mass",
     [](RigidBody *b, const Vector3 &f, const Vector3 &c) { RigidBodyApplyForceXYZ(b, f.x, f.y, f.z, c.x, c.y, c.z); }},
};

// Forces applied before a step add up, change the velocity by F/m·dt in that step and are gone after it. At the
// centre of mass they turn nothing.
TEST(RigidBodyForces, ForcesAddUpAndActForOneStep)
{
	constexpr float cMass = 2.0f;
	for (const ForceApplication &application : cForceApplications)
	{
		SCOPED_TRACE(application.name);
		Scene scene(cNoGravity);
		const Vector3 position(3.0f, 1.0f, -1.0f);
		RigidBody *body = scene.createBox(Vector3(0.5f, 1.0f, 1.5f), position, cMass);
		application.apply(body, Vector3(4.0f, 0.0f, 0.0f), position);
		application.apply(body, Vector3(0.0f, -2.0f, 0.0f), position);
		scene.step();
		const Vector3 velocity = RigidBodyGetLinearVelocity(body);
		EXPECT_NEAR(velocity.x, 4.0f / cMass * cTimeStep, cOneStepTolerance);
		EXPECT_NEAR(velocity.y, -2.0f / cMass * cTimeStep, cOneStepTolerance);
		EXPECT_EQ(length(RigidBodyGetAngularVelocity(body)), 0.0f);
		scene.step();
		EXPECT_TRUE(identicalBits(RigidBodyGetLinearVelocity(body), velocity));
	}
}

// Forces and torques reach dynamic bodies only: a static or kinematic body, asleep, stays as it was.
TEST(RigidBodyForces, StaticAndKinematicBodiesIgnoreForcesAndStayAsleep)
{
	for (int32_t type : {KESTRUNE_STATIC_BODY, KESTRUNE_KINEMATIC_BODY})
	{
		SCOPED_TRACE(::testing::Message() << "type " << type);
		Scene scene(cNoGravity);
		RigidBody *body = scene.createBox(Vector3(0.5f, 0.5f, 0.5f), cZero);
		RigidBodySetType(body, type);
		BodySetIsSleeping(body, true);
		RigidBodyApplyForceToCenterOfMassXYZ(body, 10.0f, 0.0f, 0.0f);
		RigidBodyApplyTorqueXYZ(body, 0.0f, 10.0f, 0.0f);
		RigidBodyApplyForceXYZ(body, 0.0f, 0.0f, 10.0f, 1.0f, 0.0f, 0.0f);
		EXPECT_TRUE(BodyIsSleeping(body));
		BodySetIsSleeping(body, false);
		scene.step();
		EXPECT_TRUE(identicalBits(RigidBodyGetLinearVelocity(body), cZero));
		EXPECT_TRUE(identicalBits(RigidBodyGetAngularVelocity(body), cZero));
	}
}

// A force or torque on a sleeping dynamic body wakes it, even a zero one, and leaves its velocities as they were.
TEST(RigidBodyForces, ApplyingWakesASleepingDynamicBody)
{
	const std::function<void(RigidBody *)> applications[] = {
	    [](RigidBody *b) { RigidBodyApplyForceToCenterOfMassXYZ(b, 0.0f, 0.0f, 0.0f); },
	    [](RigidBody *b) { RigidBodyApplyTorqueXYZ(b, 0.0f, 0.0f, 0.0f); },
	    [](RigidBody *b) { RigidBodyApplyForceXYZ(b, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f); },
	};
	for (const auto &apply : applications)
	{
		Scene scene(cNoGravity);
		RigidBody *body = scene.createBox(Vector3(0.5f, 0.5f, 0.5f), cZero);
		BodySetIsSleeping(body, true);
		apply(body);
		EXPECT_FALSE(BodyIsSleeping(body));
		EXPECT_TRUE(identicalBits(RigidBodyGetLinearVelocity(body), cZero));
	}
}

// Putting a body to sleep stops it and drops what was applied before: woken again, it does not move.
TEST(RigidBodyForces, SleepDropsVelocitiesAndAppliedForces)
{
	Scene scene(cNoGravity);
	RigidBody *body = scene.createBox(Vector3(0.5f, 0.5f, 0.5f), cZero);
	RigidBodySetLinearVelocityXYZ(body, 1.0f, 0.0f, 0.0f);
	RigidBodySetAngularVelocityXYZ(body, 0.0f, 1.0f, 0.0f);
	RigidBodyApplyForceToCenterOfMassXYZ(body, 0.0f, 50.0f, 0.0f);
	RigidBodyApplyTorqueXYZ(body, 50.0f, 0.0f, 0.0f);
	RigidBodySetIsSleeping(body, true);
	EXPECT_TRUE(BodyIsSleeping(body));
	EXPECT_TRUE(identicalBits(RigidBodyGetLinearVelocity(body), cZero));
	EXPECT_TRUE(identicalBits(RigidBodyGetAngularVelocity(body), cZero));
	RigidBodySetIsSleeping(body, false);
	EXPECT_FALSE(BodyIsSleeping(body));
	scene.step();
	EXPECT_TRUE(identicalBits(RigidBodyGetLinearVelocity(body), cZero));
	EXPECT_TRUE(identicalBits(RigidBodyGetAngularVelocity(body), cZero));
}

// A torque, or a force off the centre of mass, spins a box by I⁻¹·τ·dt in one step, I about each axis being
// m/3·(the other two half-extents squared): here Ix = 1.25/3, Iy = 1.25/3, Iz = 0.5/3.
TEST(RigidBodyForces, TorqueSpinsABoxAccordingToItsInertia)
{
	constexpr float cInertiaX = 1.25f / 3.0f;
	constexpr float cInertiaY = 1.25f / 3.0f;
	constexpr float cInertiaZ = 0.5f / 3.0f;
	struct Case
	{
		const char *name;
		std::function<void(RigidBody *)> apply;
		Vector3 expectedSpin;
		Vector3 expectedVelocity;
	};
	const Case cases[] = {
	    {"torque about z", [](RigidBody *b) { RigidBodyApplyTorqueXYZ(b, 0.0f, 0.0f, 1.0f); },
	     Vector3(0.0f, 0.0f, cTimeStep / cInertiaZ), cZero},
	    {"torque about x, record",
	     [](RigidBody *b) {
		     const Vector3 torque(2.0f, 0.0f, 0.0f);
		     RigidBodyApplyTorque(b, &torque);
	     },
	     Vector3(2.0f * cTimeStep / cInertiaX, 0.0f, 0.0f), cZero},
	    // Force (0, 0, 1) one unit along +x from the centre of mass: torque r × F = (0, −1, 0).
	    {"force off the centre", [](RigidBody *b) { RigidBodyApplyForceXYZ(b, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f); },
	     Vector3(0.0f, -cTimeStep / cInertiaY, 0.0f), Vector3(0.0f, 0.0f, cTimeStep)},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		Scene scene(cNoGravity);
		RigidBody *body = scene.createBox(Vector3(0.5f, 0.5f, 1.0f), cZero, 1.0f);
		c.apply(body);
		scene.step();
		const Vector3 spin = RigidBodyGetAngularVelocity(body);
		const Vector3 velocity = RigidBodyGetLinearVelocity(body);
		EXPECT_NEAR(spin.x, c.expectedSpin.x, cOneStepTolerance);
		EXPECT_NEAR(spin.y, c.expectedSpin.y, cOneStepTolerance);
		EXPECT_NEAR(spin.z, c.expectedSpin.z, cOneStepTolerance);
		EXPECT_NEAR(velocity.x, c.expectedVelocity.x, cOneStepTolerance);
		EXPECT_NEAR(velocity.y, c.expectedVelocity.y, cOneStepTolerance);
		EXPECT_NEAR(velocity.z, c.expectedVelocity.z, cOneStepTolerance);
	}
}

// Mass and inertia are recomputed from the proxy shapes: a 2 kg box of half-extents (0.5, 1, 1.5) at x = 1 and a
// 6 kg sphere of radius 1 at x = -1 put the centre of mass at x = -0.5 and, by the parallel-axis theorem, the
// inertia diagonal at (4.5667, 10.0667, 9.2333).
TEST(RigidBodyMass, MassPropertiesComeFromTheProxyShapes)
{
	constexpr float cInverseInertiaTolerance = 1e-4f;
	Scene scene(cNoGravity);
	RigidBody *body = DynamicsWorldCreateRigidBodyPosRotXYZ(scene.world(), 0, 0, 0, 0, 0, 0);
	RigidBodyAddCollisionShapePosRotXYZ(body, scene.boxShape(Vector3(0.5f, 1.0f, 1.5f)), 1, 0, 0, 0, 0, 0, 2.0f);
	RigidBodyAddCollisionShapePosRotXYZ(body, scene.sphereShape(1.0f), -1, 0, 0, 0, 0, 0, 6.0f);
	const Matrix3x3 &inverse = *RigidBodyGetInverseInertiaTensorLocal(body);
	EXPECT_NEAR(inverse.rows[0].x, 1.0f / 4.5666667f, cInverseInertiaTolerance);
	EXPECT_NEAR(inverse.rows[1].y, 1.0f / 10.0666667f, cInverseInertiaTolerance);
	EXPECT_NEAR(inverse.rows[2].z, 1.0f / 9.2333333f, cInverseInertiaTolerance);
	EXPECT_NEAR(inverse.rows[0].y, 0.0f, cInverseInertiaTolerance);

	// 8 kg in all, and a force through x = -0.5 turns nothing.
	RigidBodyApplyForceXYZ(body, 0.0f, 8.0f, 0.0f, -0.5f, 0.0f, 0.0f);
	scene.step();
	EXPECT_NEAR(RigidBodyGetLinearVelocity(body).y, cTimeStep, cOneStepTolerance);
	EXPECT_NEAR(length(RigidBodyGetAngularVelocity(body)), 0.0f, cOneStepTolerance);
}

TEST(RigidBodyMass, SetMassChangesTheResponseToForces)
{
	struct Case
	{
		float mass;
		float effectiveMass;
	};
	// A mass that is not positive becomes 1.
	for (const Case &c : {Case{4.0f, 4.0f}, Case{0.5f, 0.5f}, Case{0.0f, 1.0f}, Case{-3.0f, 1.0f}})
	{
		SCOPED_TRACE(::testing::Message() << "mass " << c.mass);
		Scene scene(cNoGravity);
		RigidBody *body = scene.createSphere(0.5f, cZero, 2.0f);
		RigidBodySetMass(body, c.mass);
		RigidBodyApplyForceToCenterOfMassXYZ(body, 1.0f, 0.0f, 0.0f);
		scene.step();
		EXPECT_NEAR(RigidBodyGetLinearVelocity(body).x, cTimeStep / c.effectiveMass, cOneStepTolerance);
	}
}

// A dynamic body whose shapes total no mass, or a mass too small to invert (a denormal), is immovable: gravity and
// forces leave it where it is, with no NaN, and a moving neighbour shares the step with it.
TEST(RigidBodyMass, ADynamicBodyOfNoMassStaysWhereItIs)
{
	constexpr float cDenormalMass = 1e-40f;
	struct Case
	{
		const char *name;
		std::function<RigidBody *(Scene &)> create;
	};
	const Case cases[] = {
	    {"shape of mass 0", [](Scene &scene) { return scene.createSphere(0.5f, Vector3(0.0f, 5.0f, 0.0f), 0.0f); }},
	    {"static turned dynamic, no shapes",
	     [](Scene &scene) {
		     RigidBody *body = DynamicsWorldCreateRigidBodyPosRotXYZ(scene.world(), 0, 5, 0, 0, 0, 0);
		     RigidBodySetType(body, KESTRUNE_STATIC_BODY);
		     RigidBodySetType(body, KESTRUNE_DYNAMIC_BODY);
		     return body;
	     }},
	    {"shape of denormal mass",
	     [](Scene &scene) { return scene.createSphere(0.5f, Vector3(0.0f, 5.0f, 0.0f), cDenormalMass); }},
	    {"denormal mass set",
	     [](Scene &scene) {
		     RigidBody *body = scene.createSphere(0.5f, Vector3(0.0f, 5.0f, 0.0f), 1.0f);
		     RigidBodySetMass(body, cDenormalMass);
		     return body;
	     }},
	    {"denormal mass kept through a change of type",
	     [](Scene &scene) {
		     RigidBody *body = scene.createSphere(0.5f, Vector3(0.0f, 5.0f, 0.0f), cDenormalMass);
		     RigidBodySetType(body, KESTRUNE_KINEMATIC_BODY);
		     RigidBodySetType(body, KESTRUNE_DYNAMIC_BODY);
		     return body;
	     }},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		Scene scene;
		RigidBody *body = c.create(scene);
		scene.createSphere(0.5f, Vector3(3.0f, 5.0f, 0.0f));
		RigidBodyApplyForceToCenterOfMassXYZ(body, 10.0f, 0.0f, 0.0f);
		scene.simulate(1.0f);
		EXPECT_TRUE(identicalBits(positionOf(body), Vector3(0.0f, 5.0f, 0.0f)));
		EXPECT_TRUE(identicalBits(RigidBodyGetLinearVelocity(body), cZero));
	}
}

// The user's inertia tensor replaces the shapes' one and is inverted; the inverse one is kept as given.
TEST(RigidBodyMass, UserInertiaTensorsAreKept)
{
	Scene scene(cNoGravity);
	RigidBody *body = scene.createBox(Vector3(0.5f, 0.5f, 0.5f), cZero);
	const Matrix3x3 *live = RigidBodyGetInverseInertiaTensorLocal(body);
	const Matrix3x3 inertia(2, 0, 0, 0, 4, 0, 0, 0, 8);
	RigidBodySetInertiaTensorLocal(body, &inertia);
	EXPECT_TRUE(matrixNear(*live, Matrix3x3(0.5f, 0, 0, 0, 0.25f, 0, 0, 0, 0.125f), 0.0f));
	const Matrix3x3 inverse(1, 0, 0, 0, 3, 0, 0, 0, 9);
	RigidBodySetInverseInertiaTensorLocal(body, &inverse);
	EXPECT_TRUE(matrixNear(*live, inverse, 0.0f));
	RigidBodyApplyTorqueXYZ(body, 0.0f, 0.0f, 1.0f);
	scene.step();
	EXPECT_NEAR(RigidBodyGetAngularVelocity(body).z, 9.0f * cTimeStep, cOneStepTolerance);
}

// An inertia tensor too small or too flat to invert through its determinant is inverted axis by axis: a moment whose
// inverse is not a finite float gets 0, so that the body spins without turning its transform into NaN, and the
// tensor read back is the one the step uses.
TEST(RigidBodyMass, InertiaTooSmallToInvertKeepsTheBodyFinite)
{
	constexpr float cRelativeTolerance = 1e-5f;
	constexpr int cSteps = 30;
	struct Case
	{
		const char *name;
		std::function<RigidBody *(Scene &)> create;
		Vector3 inverseMoments;
	};
	const Case cases[] = {
	    // 2/5·m·r² = 4e-15 and 1.6e-13: their cube underflows, each alone inverts.
	    {"0.1 mm sphere of 1 mg", [](Scene &scene) { return scene.createSphere(1e-4f, cZero, 1e-6f); },
	     Vector3(2.5e14f, 2.5e14f, 2.5e14f)},
	    {"0.4 m sphere of 1e-12 kg", [](Scene &scene) { return scene.createSphere(0.4f, cZero, 1e-12f); },
	     Vector3(1.5625e13f, 1.5625e13f, 1.5625e13f)},
	    {"sphere of radius 0", [](Scene &scene) { return scene.createSphere(0.0f, cZero, 1.0f); }, cZero},
	    {"capsule of size 0", [](Scene &scene) { return scene.createBody(scene.capsuleShape(0.0f, 0.0f), cZero, 1.0f); },
	     cZero},
	    {"flat box", [](Scene &scene) { return scene.createBox(Vector3(1.0f, 0.0f, 0.0f), cZero, 3.0f); },
	     Vector3(0.0f, 1.0f, 1.0f)},
	    {"user tensor with a zero and a denormal moment",
	     [](Scene &scene) {
		     RigidBody *body = scene.createSphere(0.5f, cZero, 1.0f);
		     const Matrix3x3 inertia(2, 0, 0, 0, 0, 0, 0, 0, 1e-40f);
		     RigidBodySetInertiaTensorLocal(body, &inertia);
		     return body;
	     },
	     Vector3(0.5f, 0.0f, 0.0f)},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		Scene scene;
		RigidBody *body = c.create(scene);
		const Matrix3x3 &inverse = *RigidBodyGetInverseInertiaTensorLocal(body);
		const float expected[3] = {c.inverseMoments.x, c.inverseMoments.y, c.inverseMoments.z};
		const Vector3 *rows = inverse.rows;
		for (int axis = 0; axis < 3; ++axis)
		{
			const float diagonal[3] = {rows[0].x, rows[1].y, rows[2].z};
			EXPECT_NEAR(diagonal[axis], expected[axis], expected[axis] * cRelativeTolerance) << "axis " << axis;
		}
		RigidBodySetAngularVelocityXYZ(body, 1.0f, 2.0f, 3.0f);
		RigidBodyApplyTorqueXYZ(body, 1.0f, 1.0f, 1.0f);
		for (int i = 0; i < cSteps; ++i)
			scene.step();
		EXPECT_TRUE(hasFiniteTransform(body));
	}
}

// A rod 20 km long and 1 m thick, turned within a body that also holds a unit cube: its moments differ by nine orders
// of magnitude, and the smallest one is lost in the rounding of the turned tensor. No inverse moment may come out
// negative, or the solver would feed energy into the body until it turned NaN.
TEST(RigidBodyMass, AThinRodTurnedInItsBodyGetsNoNegativeInverseMoment)
{
	constexpr float cRodHalfLength = 1e4f;
	constexpr float cMinimumDiagonal = 0.0f;
	Scene scene;
	scene.createFloor();
	std::vector<RigidBody *> bodies;
	for (int i = 0; i < 20; ++i)
	{
		SCOPED_TRACE(::testing::Message() << "turn " << i);
		RigidBody *body = scene.createBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(3.0f * i, 5.0f, 0.0f));
		bodies.push_back(body);
		const Transform turned(cZero, QuaternionFromEulerAnglesXYZ(0.1f * i, 0.37f * i, 0.23f * i));
		RigidBodyAddCollisionShape(body, scene.boxShape(Vector3(cRodHalfLength, 0.5f, 0.5f)), &turned, 0.18f);
		const Matrix3x3 &inverse = *RigidBodyGetInverseInertiaTensorLocal(body);
		EXPECT_GE(inverse.rows[0].x, cMinimumDiagonal);
		EXPECT_GE(inverse.rows[1].y, cMinimumDiagonal);
		EXPECT_GE(inverse.rows[2].z, cMinimumDiagonal);
	}
	scene.simulate(1.0f);
	for (RigidBody *body : bodies)
		EXPECT_TRUE(hasFiniteTransform(body));
}

// The world inverse tensor turns with the body: a box turned a quarter about z swaps its x and y entries.
TEST(RigidBodyMass, WorldInverseInertiaFollowsTheOrientation)
{
	constexpr float cTensorTolerance = 1e-5f;
	Scene scene(cNoGravity);
	RigidBody *body = scene.createBox(Vector3(0.5f, 1.0f, 1.5f), cZero, 3.0f);
	const Matrix3x3 local = *RigidBodyGetInverseInertiaTensorLocal(body);
	RigidBodySetTransformPosRotXYZ(body, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, cHalfPi);
	const Matrix3x3 world = RigidBodyGetInertiaTensorInverseWorld(body);
	EXPECT_TRUE(identicalBits(RigidBodyGetInertiaTensorInverseWorld(body), world));
	EXPECT_NEAR(world.rows[0].x, local.rows[1].y, cTensorTolerance);
	EXPECT_NEAR(world.rows[1].y, local.rows[0].x, cTensorTolerance);
	EXPECT_NEAR(world.rows[2].z, local.rows[2].z, cTensorTolerance);
	EXPECT_NEAR(world.rows[0].y, 0.0f, cTensorTolerance);
}

// Teleporting a spinning body moves it without flinging it: its velocities stay as they were.
TEST(RigidBodyTransform, TeleportingLeavesTheVelocitiesAsTheyWere)
{
	Scene scene(cNoGravity);
	RigidBody *body = scene.createBox(Vector3(0.5f, 0.5f, 0.5f), cZero);
	const Vector3 velocity(0.5f, 0.0f, 0.0f);
	const Vector3 spin(0.0f, 0.0f, 1.0f);
	RigidBodySetLinearVelocity(body, &velocity);
	RigidBodySetAngularVelocity(body, &spin);
	RigidBodySetTransformPosRotXYZ(body, 10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
	EXPECT_TRUE(identicalBits(RigidBodyGetLinearVelocity(body), velocity));
	EXPECT_TRUE(identicalBits(RigidBodyGetAngularVelocity(body), spin));
	scene.step();
	EXPECT_NEAR(positionOf(body).x, 10.0f + velocity.x * cTimeStep, cOneStepTolerance);
}

// Moving the centre of mass within a spinning body keeps the body's motion consistent: v gains ω × Δc.
TEST(RigidBodyTransform, MovingTheCentreOfMassAddsItsRotationalVelocity)
{
	Scene scene(cNoGravity);
	RigidBody *body = scene.createBox(Vector3(0.5f, 0.5f, 0.5f), cZero);
	RigidBodySetAngularVelocityXYZ(body, 0.0f, 0.0f, 1.0f);
	RigidBodySetCenterOfMassLocalXYZ(body, 1.0f, 0.0f, 0.0f);
	const Vector3 velocity = RigidBodyGetLinearVelocity(body);
	EXPECT_NEAR(velocity.x, 0.0f, cOneStepTolerance);
	EXPECT_NEAR(velocity.y, 1.0f, cOneStepTolerance);
	EXPECT_NEAR(velocity.z, 0.0f, cOneStepTolerance);
	EXPECT_TRUE(identicalBits(positionOf(body), cZero));
}

// The rigid-body change of type with the current type changes nothing; a static body made dynamic falls again.
TEST(RigidBodyType, ChangingTypeToTheCurrentOneDoesNothingAndDynamicFallsAgain)
{
	Scene scene;
	RigidBody *body = scene.createSphere(0.5f, Vector3(0.0f, 10.0f, 0.0f));
	RigidBodySetLinearVelocityXYZ(body, 1.0f, 0.0f, 0.0f);
	BodySetIsSleeping(body, true);
	RigidBodySetType(body, KESTRUNE_DYNAMIC_BODY);
	EXPECT_TRUE(BodyIsSleeping(body));
	RigidBodySetType(body, KESTRUNE_STATIC_BODY);
	EXPECT_FALSE(BodyIsSleeping(body));
	scene.simulate(0.5f);
	EXPECT_EQ(positionOf(body).y, 10.0f);
	RigidBodySetType(body, KESTRUNE_DYNAMIC_BODY);
	scene.step();
	EXPECT_NEAR(RigidBodyGetLinearVelocity(body).y, cGravityY * cTimeStep, cOneStepTolerance);
}

// Friction combines as the square root of the product of the two coefficients: a box sliding at v0 stops after
// v0² / (2·μ·g).
TEST(RigidBodyMaterial, ABoxSlidesToAStopAtTheExpectedDistance)
{
	constexpr float cGravity = 10.0f;
	constexpr float cStartSpeed = 3.0f;
	// The solver approximates friction over a few contact points; the stop comes within a few centimetres.
	constexpr float cStopDistanceTolerance = 0.05f;
	// What is left of the speed of a box at rest on the floor, well below the sleep threshold.
	constexpr float cStoppedSpeed = 1e-3f;
	struct Case
	{
		float boxFriction;
		float floorFriction;
	};
	for (const Case &c : {Case{0.3f, 1.0f}, Case{0.5f, 0.5f}, Case{0.8f, 0.2f}})
	{
		SCOPED_TRACE(::testing::Message() << "friction " << c.boxFriction << " on " << c.floorFriction);
		Scene scene(Vector3(0.0f, -cGravity, 0.0f));
		RigidBody *floor = scene.createFloor();
		RigidBody *box = scene.createBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(0.0f, 0.5f, 0.0f));
		const Material floorMaterial{c.floorFriction, 0.0f, 0.0f};
		const Material boxMaterial{c.boxFriction, 0.0f, 0.0f};
		RigidBodySetMaterial(floor, &floorMaterial);
		RigidBodySetMaterial(box, &boxMaterial);
		scene.simulate(0.25f);
		const float start = positionOf(box).x;
		RigidBodySetLinearVelocityXYZ(box, cStartSpeed, 0.0f, 0.0f);
		scene.simulate(3.0f);
		const float friction = std::sqrt(c.boxFriction * c.floorFriction);
		const float expected = cStartSpeed * cStartSpeed / (2.0f * friction * cGravity);
		EXPECT_NEAR(positionOf(box).x - start, expected, cStopDistanceTolerance);
		EXPECT_NEAR(RigidBodyGetLinearVelocity(box).x, 0.0f, cStoppedSpeed);
	}
}

// Bounciness combines as the larger of the two values and acts only above an approach speed of 1 m/s; a bounce
// never leaves faster than the body arrived.
TEST(RigidBodyMaterial, ABallBouncesOnlyAboveOneMetrePerSecond)
{
	struct Case
	{
		float dropHeight;
		float ballBounciness;
		float floorBounciness;
		bool bounces;
	};
	const Case cases[] = {
	    {0.02f, 1.0f, 0.0f, false}, // arrives at about 0.6 m/s
	    {0.2f, 1.0f, 0.0f, true},   // about 2 m/s
	    {2.0f, 1.0f, 0.0f, true},   // about 6.3 m/s
	    {2.0f, 0.5f, 0.0f, true},   {2.0f, 0.0f, 0.5f, true}, {2.0f, 0.0f, 0.0f, false},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(::testing::Message() << "drop " << c.dropHeight << " m, bounciness " << c.ballBounciness << " on "
		                                  << c.floorBounciness);
		Scene scene;
		RigidBody *floor = scene.createFloor();
		RigidBody *ball = scene.createSphere(0.5f, Vector3(0.0f, 0.5f + c.dropHeight, 0.0f));
		const Material floorMaterial{0.3f, 0.0f, c.floorBounciness};
		const Material ballMaterial{0.3f, 0.0f, c.ballBounciness};
		RigidBodySetMaterial(floor, &floorMaterial);
		RigidBodySetMaterial(ball, &ballMaterial);
		float arrival = 0.0f;
		float departure = 0.0f;
		for (int i = 0; i < 120 && departure <= 0.0f; ++i)
		{
			scene.step();
			const float vy = RigidBodyGetLinearVelocity(ball).y;
			arrival = std::max(arrival, -vy);
			departure = vy;
		}
		const float bounciness = std::max(c.ballBounciness, c.floorBounciness);
		// The impact falls between two steps, so the speed reflected is known to a few per cent.
		constexpr float cBounceTolerance = 0.08f;
		// Without a bounce the ball only settles into contact; anything above this would be a hop.
		constexpr float cNoBounceSpeed = 0.1f;
		// The speed read before impact lacks the impact step's gravity, which the bounce reflects too.
		const float impact = arrival - cGravityY * cTimeStep;
		if (c.bounces)
		{
			EXPECT_NEAR(departure, bounciness * impact, cBounceTolerance * impact);
			EXPECT_LE(departure, impact + cOneStepTolerance);
		}
		else
		{
			EXPECT_LT(departure, cNoBounceSpeed);
		}
	}
}

} // namespace
