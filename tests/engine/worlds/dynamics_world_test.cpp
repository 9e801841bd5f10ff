// The dynamics world's step: resting and sleeping, what wakes a body, the transform record, body ids, and the
// teardown of full worlds.

#include "engine_scene.h"

#include "engine/bodies/collision_body.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace engine_scene;

namespace {

// Resting contacts settle to within a millimetre of the geometric height.
constexpr float cRestingTolerance = 0.002f;
// The time before sleep is counted in whole steps, and the sum of 1/60 steps reaches 1 s on step 60 or 61.
constexpr int cStepsBeforeSleep = 60;
// Leaves room for the rounding of the summed time and for where the slow count begins relative to
// the world's own timer.
constexpr int cSleepStepSlack = 2;

// Compares bytes, so it tells -0 from +0 and accepts identical NaNs, unlike ==. This needs a
// Transform without padding bytes, whose contents would be arbitrary.
bool sameBits(const Transform &a, const Transform &b)
{
	return std::memcmp(&a, &b, sizeof(Transform)) == 0;
}

// Uses the world's own thresholds, so the count of slow steps follows its settings. Both speeds
// have to be within their limit.
bool isSlow(const RigidBody &body, const DynamicsWorld &world)
{
	return body.getLinearVelocity().length() <= world.getSleepLinearVelocity() &&
	       body.getAngularVelocity().length() <= world.getSleepAngularVelocity();
}

// Steps until the body sleeps (at most ten seconds); returns how many steps it had been slow by then.
int stepsSlowBeforeSleeping(Scene &scene, const RigidBody &body)
{
	// Holds the length of the current unbroken run of slow steps, not a total.
	int slowSteps = 0;
	for (int step = 0; step < 600 && !body.isSleeping(); ++step)
	{
		scene.world.update(cTimeStep);
		// One fast step sets the run back to 0. The step on which the body falls asleep counts
		// too. If the body never sleeps, the loop ends after 600 steps with whatever run it has,
		// so callers must check isSleeping() first.
		slowSteps = isSlow(body, scene.world) || body.isSleeping() ? slowSteps + 1 : 0;
	}
	return slowSteps;
}

} // namespace

TEST(DynamicsWorldTest, BodiesComeToRestOnTheFloorAndSleepAfterASecondAtRest)
{
	struct Case
	{
		const char *name;
		bool sphere;
		// The radius for the sphere. The floor's top is at y = 0, so this is also the height at
		// which the centre comes to rest.
		float halfHeight;
	};
	const Case cases[] = {{"box", false, 0.5f}, {"sphere", true, 0.4f}};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		Scene scene;
		RigidBody *floor = scene.createFloor();
		const Vector3 start(0.0f, 2.0f, 0.0f);
		RigidBody *body = c.sphere ? scene.createSphere(start, c.halfHeight, 2.0f)
		                           : scene.createBox(start, Vector3(0.7f, c.halfHeight, 0.3f), 2.0f);

		const int slowSteps = stepsSlowBeforeSleeping(scene, *body);

		// Has to hold before the step count below means anything.
		ASSERT_TRUE(body->isSleeping());
		EXPECT_NEAR(slowSteps, cStepsBeforeSleep, cSleepStepSlack);
		EXPECT_NEAR(body->getTransform().position.y, c.halfHeight, cRestingTolerance);
		// An exact comparison: a sleeping body must not keep the small leftover velocity it had
		// while settling.
		EXPECT_TRUE(body->getLinearVelocity() == Vector3());
		// A static body sleeps along with the island that touches it.
		EXPECT_TRUE(floor->isSleeping());
	}
}

TEST(DynamicsWorldTest, ABallRestingOnTheFloorKeepsItsContactWhereverItLies)
{
	// Where the ball lies changes how its box and the floor's round against each other.
	for (const float x : {0.0f, 2.5f, 5.1f})
	{
		SCOPED_TRACE(x);
		Scene scene;
		scene.createFloor();
		// A sleeping ball would have no velocity, and the speed check below would pass without
		// testing the contact.
		scene.world.enableSleeping(false);
		RigidBody *ball = scene.createSphere(Vector3(x, 0.4f, 0.0f), 0.4f, 1.0f);
		// The first steps settle it into the contact.
		scene.simulate(0.5f);
		float fastest = 0.0f;
		for (int step = 0; step < 600; ++step)
		{
			scene.world.update(cTimeStep);
			// Keeps the highest speed over all 600 steps, because a contact lost for a single step
			// could be recovered by the end and leave the final position unchanged.
			fastest = std::max(fastest, ball->getLinearVelocity().length());
		}
		// A contact lost for one step would let the ball fall at g·dt = 0.16 m/s.
		EXPECT_LT(fastest, 0.01f);
		EXPECT_NEAR(ball->getTransform().position.y, 0.4f, cRestingTolerance);
	}
}

TEST(DynamicsWorldTest, ABoxKeepsRestingOnTheFloorAsShapesAreAttachedToItAndTakenOff)
{
	// One shape at the centre of mass and two shapes reach Bullet in different forms; the contacts survive each
	// change between them, whether or not it moves the centre of mass.
	Scene scene;
	scene.createFloor();
	scene.world.enableSleeping(false);
	RigidBody *box = scene.createUnitBox(Vector3(0.0f, 0.5f, 0.0f));
	CollisionShape *beside = scene.makeShape<BoxShape>(Vector3(0.5f, 0.5f, 0.5f));
	CollisionShape *inside = scene.makeShape<SphereShape>(0.25f);
	scene.simulate(0.5f);
	for (int change = 0; change < 4; ++change)
	{
		SCOPED_TRACE(change);
		const bool isBeside = change % 2 == 0;
		ProxyShape *attached = box->addCollisionShape(isBeside ? beside : inside,
		                                              at(Vector3(isBeside ? 1.0f : 0.0f, 0.0f, 0.0f)), 1.0f);
		scene.simulate(0.5f);
		EXPECT_NEAR(box->getTransform().position.y, 0.5f, cRestingTolerance);
		box->removeCollisionShape(attached);
		scene.simulate(0.5f);
		EXPECT_NEAR(box->getTransform().position.y, 0.5f, cRestingTolerance);
		EXPECT_LT(box->getLinearVelocity().length(), 0.01f);
	}
}

TEST(DynamicsWorldTest, AStaticBodyThatTouchesNoSleepingIslandDoesNotSleep)
{
	Scene scene;
	scene.createFloor();
	RigidBody *box = scene.createUnitBox(Vector3(0.0f, 0.5f, 0.0f));
	// At x = 50 m the body is far from the box, so no contact links it to the island that falls
	// asleep.
	RigidBody *apart = scene.world.createRigidBody(at(Vector3(50.0f, 0.0f, 0.0f)));
	apart->addCollisionShape(scene.makeShape<BoxShape>(Vector3(1.0f, 1.0f, 1.0f)), Transform::identity(), 1.0f);
	apart->setType(BodyType::Static);
	scene.simulate(3.0f);
	// Shows that the simulation ran long enough for sleep to happen; otherwise the check on the
	// other body would prove nothing.
	ASSERT_TRUE(box->isSleeping());
	EXPECT_FALSE(apart->isSleeping());
}

// Bodies that nothing can push (kinematic, or dynamic with no mass) still touch what they rest on: the island
// passes through them and takes in the static floor, which then sleeps and wakes with it.
TEST(DynamicsWorldTest, TheFloorSleepsWithTheIslandThatReachesItThroughBodiesThatCannotBePushed)
{
	struct Case
	{
		const char *name;
		// Builds the bodies on the floor; returns the one that touches it.
		RigidBody *(*build)(Scene &scene);
		// The expected state of both the returned body and the floor, since the two must agree.
		bool asleep;
	};
	const Case cases[] = {
	    {"kinematic box",
	     [](Scene &scene) {
		     RigidBody *box = scene.createUnitBox(Vector3(0.0f, 0.5f, 0.0f));
		     box->setType(BodyType::Kinematic);
		     return box;
	     },
	     true},
	    {"dynamic box with no mass",
	     [](Scene &scene) { return scene.createBox(Vector3(0.0f, 0.5f, 0.0f), Vector3(0.5f, 0.5f, 0.5f), 0.0f); }, true},
	    {"dynamic box on a kinematic slab",
	     [](Scene &scene) {
		     // The slab fills y from 0 to 0.5, and the unit box centred at y = 1 stands on top of
		     // it, so the island reaches the floor only through the slab.
		     RigidBody *slab = scene.createBox(Vector3(0.0f, 0.25f, 0.0f), Vector3(2.0f, 0.25f, 2.0f), 1.0f);
		     slab->setType(BodyType::Kinematic);
		     scene.createUnitBox(Vector3(0.0f, 1.0f, 0.0f));
		     return slab;
	     },
	     true},
	    // The sliding box, clear of the floor, keeps awake the resting one it brushes, and the floor under that.
	    {"kinematic box brushed by a kinematic box sliding past",
	     [](Scene &scene) {
		     // The post fills y from 0 to 2 and touches the floor.
		     RigidBody *post = scene.createBox(Vector3(0.0f, 1.0f, 0.0f), Vector3(0.5f, 1.0f, 0.5f), 1.0f);
		     post->setType(BodyType::Kinematic);
		     // Spans x from 0.49 to 1.49, overlapping the post by 0.01 m, and y from 1 to 2, well
		     // above the floor.
		     RigidBody *slider = scene.createUnitBox(Vector3(0.99f, 1.5f, 0.0f));
		     slider->setType(BodyType::Kinematic);
		     // In the two seconds simulated, the slider travels 0.2 m along z. Both boxes are 1 m
		     // deep, so they still overlap at the end.
		     slider->setLinearVelocity(Vector3(0.0f, 0.0f, 0.1f));
		     return post;
	     },
	     false},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		Scene scene;
		RigidBody *floor = scene.createFloor();
		RigidBody *onFloor = c.build(scene);
		// Twice the one second of rest that sleep needs, so a body still awake here is being kept
		// awake.
		scene.simulate(2.0f);
		EXPECT_EQ(onFloor->isSleeping(), c.asleep);
		EXPECT_EQ(floor->isSleeping(), c.asleep);
	}
}

TEST(DynamicsWorldTest, ABodyThatMayNotSleepKeepsItsWholeIslandAwake)
{
	Scene scene;
	scene.createFloor();
	RigidBody *bottom = scene.createUnitBox(Vector3(0.0f, 0.5f, 0.0f));
	RigidBody *top = scene.createUnitBox(Vector3(0.0f, 1.5f, 0.0f));
	// Only the upper box is barred from sleeping; the lower one stays awake purely because it
	// shares the island.
	top->setIsAllowedToSleep(false);

	scene.simulate(3.0f);
	EXPECT_FALSE(bottom->isSleeping());
	EXPECT_FALSE(top->isSleeping());

	top->setIsAllowedToSleep(true);
	// Long enough for a full second of rest counted from the moment permission is given back.
	scene.simulate(1.5f);
	EXPECT_TRUE(bottom->isSleeping());
	EXPECT_TRUE(top->isSleeping());
}

TEST(DynamicsWorldTest, DisablingSleepingWakesEveryBodyAndKeepsThemAwake)
{
	Scene scene;
	scene.createFloor();
	RigidBody *box = scene.createUnitBox(Vector3(0.0f, 0.5f, 0.0f));
	scene.simulate(2.0f);
	ASSERT_TRUE(box->isSleeping());

	scene.world.enableSleeping(false);
	// Checked before any step, so the waking has to come from enableSleeping itself.
	EXPECT_FALSE(box->isSleeping());
	scene.simulate(3.0f);
	EXPECT_FALSE(box->isSleeping());
	EXPECT_NEAR(box->getTransform().position.y, 0.5f, cRestingTolerance);
}

TEST(DynamicsWorldTest, ATimeBeforeSleepOfZeroPutsSlowBodiesToSleepAtOnceButNotMovingOnes)
{
	Scene scene;
	// Set before the first step, because a slow body may now sleep as soon as it has been stepped.
	scene.world.setTimeBeforeSleep(0.0f);
	scene.createFloor();
	RigidBody *resting = scene.createUnitBox(Vector3(0.0f, 0.5f, 0.0f));
	RigidBody *falling = scene.createUnitBox(Vector3(5.0f, 10.0f, 0.0f));
	// Gives the falling box speed from the start. From rest it would gain only about 0.16 m/s in
	// the first step and might pass for slow.
	falling->setLinearVelocity(Vector3(0.0f, -1.0f, 0.0f));

	scene.simulate(0.1f);
	EXPECT_TRUE(resting->isSleeping());
	EXPECT_FALSE(falling->isSleeping());
	// At 1 m/s for 0.1 s the box falls 0.1 m, and gravity takes it a little further, so it ends
	// below 9.9 m.
	EXPECT_LT(falling->getTransform().position.y, 10.0f - 0.1f);
}

TEST(DynamicsWorldTest, ABodyLandingOnASleepingStackWakesIt)
{
	Scene scene;
	scene.createFloor();
	RigidBody *resting = scene.createUnitBox(Vector3(0.0f, 0.5f, 0.0f));
	scene.simulate(2.0f);
	ASSERT_TRUE(resting->isSleeping());

	// The new box's underside is at y = 2 and the sleeping box's top at y = 1. Falling that metre
	// takes about 0.45 s, or 27 steps, well within the 120 allowed below.
	RigidBody *dropped = scene.createUnitBox(Vector3(0.0f, 2.5f, 0.0f));
	bool woken = false;
	for (int step = 0; step < 120 && !woken; ++step)
	{
		scene.world.update(cTimeStep);
		woken = !resting->isSleeping();
	}
	EXPECT_TRUE(woken);
	scene.simulate(3.0f);
	// The dropped box ends on top of the other one, with its centre one box height above: 0.5 + 1
	// = 1.5.
	EXPECT_NEAR(dropped->getTransform().position.y, 1.5f, cRestingTolerance);
	EXPECT_NEAR(resting->getTransform().position.y, 0.5f, cRestingTolerance);
	EXPECT_TRUE(dropped->isSleeping() && resting->isSleeping());
}

TEST(DynamicsWorldTest, ANewOverlapBetweenSleepingBodiesWakesBoth)
{
	Scene scene;
	scene.createFloor();
	RigidBody *left = scene.createUnitBox(Vector3(-3.0f, 0.5f, 0.0f));
	RigidBody *right = scene.createUnitBox(Vector3(3.0f, 0.5f, 0.0f));
	scene.simulate(2.0f);
	ASSERT_TRUE(left->isSleeping() && right->isSleeping());

	// A teleport does not wake, but the pair it makes does, and the two are pushed apart.
	right->setTransform(at(Vector3(-2.5f, 0.5f, 0.0f)));
	// Checked before the step: the move alone must leave the body asleep, so the waking seen
	// afterwards comes from the new pair.
	EXPECT_TRUE(right->isSleeping());
	scene.world.update(cTimeStep);
	EXPECT_FALSE(left->isSleeping());
	EXPECT_FALSE(right->isSleeping());
	scene.simulate(2.0f);
	// Two unit boxes side by side stop overlapping when their centres are 1 m apart; the teleport
	// left them at 0.5 m.
	EXPECT_GE(right->getTransform().position.x - left->getTransform().position.x, 1.0f - cRestingTolerance);
}

TEST(DynamicsWorldTest, AWokenBodyFallsUnderTheGravitySetWhileItSlept)
{
	Scene scene;
	scene.createFloor();
	RigidBody *box = scene.createUnitBox(Vector3(0.0f, 0.5f, 0.0f));
	scene.simulate(2.0f);
	ASSERT_TRUE(box->isSleeping());

	// The new gravity points upwards, so the floor cannot hold the box once it is awake.
	scene.world.setGravity(Vector3(0.0f, 9.81f, 0.0f));
	// The box is woken by hand, after the change of gravity.
	box->setIsSleeping(false);
	scene.simulate(1.0f);
	// One second at 9.81 m/s² from rest. A lower speed would mean that the box still felt the old
	// gravity for part of the time or was held by its old contact.
	EXPECT_NEAR(box->getLinearVelocity().y, 9.81f, 0.01f);
}

TEST(DynamicsWorldTest, ANaNOrInfiniteStepLeavesTheWorldAsItWas)
{
	const float steps[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
	for (const float step : steps)
	{
		SCOPED_TRACE(step);
		Scene scene;
		RigidBody *body = scene.createSphere(Vector3(0.0f, 5.0f, 0.0f), 0.5f, 1.0f);
		body->setAngularVelocity(Vector3(0.0f, 1.0f, 0.0f));
		// Gives the ball a velocity and makes cTimeStep the last valid step, which the checks
		// below rely on.
		scene.simulate(0.5f);
		const Transform transform = body->getTransform();
		const Vector3 velocity = body->getLinearVelocity();
		// Still pending when the bad step arrives; the rejected update must neither apply nor
		// clear it.
		body->applyForceToCenterOfMass(Vector3(1.0f, 0.0f, 0.0f));

		scene.world.update(step);

		EXPECT_TRUE(sameBits(body->getTransform(), transform));
		EXPECT_TRUE(body->getLinearVelocity() == velocity);
		EXPECT_TRUE(body->getExternalForce() == Vector3(1.0f, 0.0f, 0.0f));
		// The stored step must remain the last valid one. A NaN kept here could reach later
		// calculations that use it, such as the stretch of a teleported body's box.
		EXPECT_EQ(scene.world.getTimeStep(), cTimeStep);
	}
}

TEST(DynamicsWorldTest, TheTransformRecordStaysAtOneAddressAndFollowsEveryStep)
{
	Scene scene;
	RigidBody *body = scene.createUnitBox(Vector3(0.0f, 10.0f, 0.0f));
	// Callers may hold this address across steps, so the body must update the record in place.
	const Transform *record = &body->getTransform();
	for (int step = 1; step <= 30; ++step)
	{
		// Copies the value, because the record itself changes during the update.
		const float before = record->position.y;
		scene.world.update(cTimeStep);
		// Asserted, since the old pointer must not be read any further if the record has moved.
		ASSERT_EQ(&body->getTransform(), record);
		EXPECT_LT(record->position.y, before);
	}
}

TEST(DynamicsWorldTest, StepsThatDoNotMoveABodyLeaveItsRecordToTheBit)
{
	Scene scene;
	RigidBody *floor = scene.createFloor();
	// An orientation whose matrix does not convert back to exactly the same quaternion.
	const Transform tilted(Vector3(0.1f, 0.2f, 0.3f), Vector3(0.3f, -1.2f, 2.5f));
	floor->setTransform(tilted);
	RigidBody *sleeper = scene.createUnitBox(Vector3(0.0f, 20.0f, 0.0f));
	// The pose is set first and the body put to sleep after it, so the snapshot below is taken
	// from the state the steps start with.
	sleeper->setTransform(Transform(Vector3(0.0f, 20.0f, 0.0f), Vector3(1.0f, 2.0f, 3.0f)));
	sleeper->setIsSleeping(true);
	// A copy, not a reference: a reference would follow any change and the comparison could not
	// fail.
	const Transform sleeping = sleeper->getTransform();

	scene.simulate(1.0f);

	EXPECT_TRUE(sameBits(floor->getTransform(), tilted));
	EXPECT_TRUE(sameBits(sleeper->getTransform(), sleeping));
}

TEST(DynamicsWorldTest, AFastSpinTurnsByTheFirstOrderStepWithNoCapAndNoSignFlip)
{
	Scene scene;
	// Without gravity, and with no shape attached, the spin is the only thing that acts on the
	// body.
	scene.world.setIsGravityEnabled(false);
	RigidBody *body = scene.world.createRigidBody(Transform::identity());
	const float pi = 3.14159265f;
	body->setAngularVelocity(Vector3(0.0f, 0.0f, pi));

	// q + ½·dt·(ω, 0)·q, normalised: half a second at π rad/s gives (0, 0, 0.6177, 0.7864), not a quarter turn.
	scene.world.update(0.5f);
	// From the identity, z becomes ½ · 0.5 · π = 0.7854 and w stays 1. Dividing by the length
	// 1.2716 gives 0.6177 and 0.7864, where an exact quarter turn would give 0.7071 for both.
	const Quaternion &q = body->getTransform().orientation;
	EXPECT_NEAR(q.z, 0.6177f, 1e-4f);
	EXPECT_NEAR(q.w, 0.7864f, 1e-4f);

	// Many turns later, each step's quaternion is still on the same side as the one before.
	for (int step = 0; step < 600; ++step)
	{
		// Has to be a copy; a reference would compare the new orientation with itself.
		const Quaternion before = body->getTransform().orientation;
		scene.world.update(cTimeStep);
		// q and -q describe the same rotation, so only the sign of the dot product reveals a flip.
		ASSERT_GT(before.dot(body->getTransform().orientation), 0.0f) << "step " << step;
	}
}

TEST(DynamicsWorldTest, BodyIdsAreSharedAndFreedIdsComeBackLastFreedFirst)
{
	Scene scene;
	RigidBody *body0 = scene.world.createRigidBody(Transform::identity());
	CollisionBody *body1 = scene.world.createCollisionBody(Transform::identity());
	scene.world.createRigidBody(Transform::identity());
	scene.world.createCollisionBody(Transform::identity());
	EXPECT_EQ(body0->getId(), 0u);
	EXPECT_EQ(body1->getId(), 1u);

	// Frees id 1 first and id 0 second, so 0 is the next one handed out.
	scene.world.destroyCollisionBody(body1);
	scene.world.destroyRigidBody(body0);
	// The id of the destroyed rigid body goes to a collision body and the other way round, which
	// shows that both kinds draw from one pool.
	EXPECT_EQ(scene.world.createCollisionBody(Transform::identity())->getId(), 0u);
	EXPECT_EQ(scene.world.createRigidBody(Transform::identity())->getId(), 1u);
	// Both freed ids are in use again, so the count continues after the four ids given out first,
	// 0 to 3.
	EXPECT_EQ(scene.world.createRigidBody(Transform::identity())->getId(), 4u);
}

TEST(DynamicsWorldTest, OnlyRigidBodiesAreCounted)
{
	Scene scene;
	RigidBody *rigid = scene.world.createRigidBody(Transform::identity());
	scene.world.createCollisionBody(Transform::identity());
	EXPECT_EQ(scene.world.getNbRigidBodies(), 1u);
	scene.world.destroyRigidBody(rigid);
	EXPECT_EQ(scene.world.getNbRigidBodies(), 0u);
}

TEST(DynamicsWorldTest, WorldsFullOfBodiesAreTornDownWhateverStateTheBodiesAreIn)
{
	for (int round = 0; round < 3; ++round)
	{
		Scene scene;
		scene.createFloor();
		std::vector<RigidBody *> bodies;
		for (int i = 0; i < 40; ++i)
		{
			// Five columns in eight rows, 1 m apart: body 7 goes to x = 2, y = 2. With a half-size
			// of 0.4 m the neighbours start 0.2 m apart.
			const Vector3 position(static_cast<float>(i % 5), 1.0f + static_cast<float>(i / 5), 0.0f);
			bodies.push_back(i % 2 == 0 ? scene.createBox(position, Vector3(0.4f, 0.4f, 0.4f), 1.0f)
			                            : scene.createSphere(position, 0.4f, 1.0f));
		}
		// Its 2 m sphere reaches into the grid, so the world also holds overlaps with a body that
		// is not rigid.
		CollisionBody *sensor = scene.world.createCollisionBody(at(Vector3(0.0f, 1.0f, 0.0f)));
		sensor->addCollisionShape(scene.makeShape<SphereShape>(2.0f), Transform::identity());
		scene.simulate(0.5f);
		// The changes below come after half a second of steps, so bodies can be in contact when
		// they are switched off, change type, lose their shape or are destroyed.
		bodies[3]->setIsActive(false);
		bodies[4]->setType(BodyType::Kinematic);
		// Removes the body's only shape and leaves the body itself in the world.
		bodies[5]->removeCollisionShape(bodies[5]->getProxyShapesList());
		// The pointer in bodies[6] must not be used after this.
		scene.world.destroyRigidBody(bodies[6]);
		// Steps the world in its mixed state before the scene is destroyed at the end of the
		// round. There are no expectations: the test passes if the steps and the teardown
		// complete.
		scene.simulate(0.5f);
	}
}
