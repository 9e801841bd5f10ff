// A rigid body's motion through the world's step: forces, torques, teleports, the centre-of-mass frame, kinematic
// and immovable bodies, damping, and filter bits and materials read at every step.

#include "../worlds/engine_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine_scene;

namespace {

// Velocities of a few m/s after a handful of float operations.
constexpr float cVelocityTolerance = 1e-5f;
// A contact too slow to bounce pushes out of its overlap through its velocity, at a few centimetres per second.
constexpr float cPushOutSpeed = 0.03f;

::testing::AssertionResult nearVector(const Vector3 &actual, const Vector3 &expected, float tolerance)
{
	if ((actual - expected).length() <= tolerance)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << "), expected ("
	                                     << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

struct WeightlessScene : Scene
{
	WeightlessScene()
	{
		world.setIsGravityEnabled(false);
	}
};

// A ball of radius 0.4 m and 1 kg, set rolling at 1 m/s along x on the floor, the floor's rolling resistance and
// the ball's as given.
constexpr float cBallRadius = 0.4f;
RigidBody *rollBall(Scene &scene, float ballRollingResistance, float floorRollingResistance)
{
	scene.createFloor()->getMaterial().rollingResistance = floorRollingResistance;
	RigidBody *ball = scene.createSphere(Vector3(0.0f, cBallRadius, 0.0f), cBallRadius, 1.0f);
	ball->getMaterial().rollingResistance = ballRollingResistance;
	ball->setLinearVelocity(Vector3(1.0f, 0.0f, 0.0f));
	return ball;
}

// Once friction has stopped the slip, a ball set sliding at v rolls at 5/7·v (I = 0.4·m·r², ω·r = v).
constexpr float cRollingSpeed = 5.0f / 7.0f;
// Friction stops the slip of the rolling ball within 0.1 s; the contact's push-out and the solver's iterations
// leave the rolling speed within a few mm/s.
constexpr float cRollingSpeedTolerance = 0.005f;

} // namespace

TEST(RigidBodyMotionTest, AForceActsForOneStepAsFOverMTimesTheStep)
{
	WeightlessScene scene;
	RigidBody *body = scene.createBox(Vector3(), Vector3(0.5f, 0.5f, 0.5f), 2.0f);
	body->applyForceToCenterOfMass(Vector3(1.0f, 0.0f, 0.0f));
	body->applyForceToCenterOfMass(Vector3(0.0f, 2.0f, 0.0f));
	EXPECT_TRUE(body->getExternalForce() == Vector3(1.0f, 2.0f, 0.0f));

	scene.world.update(cTimeStep);
	EXPECT_TRUE(nearVector(body->getLinearVelocity(), Vector3(0.5f, 1.0f, 0.0f) * cTimeStep, cVelocityTolerance));
	EXPECT_TRUE(body->getExternalForce() == Vector3());
	scene.world.update(cTimeStep);
	EXPECT_TRUE(nearVector(body->getLinearVelocity(), Vector3(0.5f, 1.0f, 0.0f) * cTimeStep, cVelocityTolerance));
}

TEST(RigidBodyMotionTest, ATorqueSpinsTheBodyThroughItsInverseInertia)
{
	WeightlessScene scene;
	// A 3 kg box of half-extents (1, 2, 3): moments 13, 10, 5.
	RigidBody *body = scene.createBox(Vector3(), Vector3(1.0f, 2.0f, 3.0f), 3.0f);
	body->applyTorque(Vector3(13.0f, 20.0f, 5.0f));
	scene.world.update(cTimeStep);
	EXPECT_TRUE(nearVector(body->getAngularVelocity(), Vector3(1.0f, 2.0f, 1.0f) * cTimeStep, cVelocityTolerance));
	EXPECT_TRUE(body->getExternalTorque() == Vector3());
}

TEST(RigidBodyMotionTest, AForceAtAPointAddsItsMomentAboutTheCentreOfMass)
{
	WeightlessScene scene;
	RigidBody *body = scene.createUnitBox(Vector3(1.0f, 2.0f, 3.0f));
	const Vector3 centre = body->getCenterOfMassWorld();
	body->applyForce(Vector3(0.0f, 0.0f, 1.0f), centre);
	EXPECT_TRUE(body->getExternalTorque() == Vector3());
	body->applyForce(Vector3(0.0f, 0.0f, 1.0f), centre + Vector3(1.0f, 0.0f, 0.0f));
	EXPECT_TRUE(body->getExternalTorque() == Vector3(0.0f, -1.0f, 0.0f));
	EXPECT_TRUE(body->getExternalForce() == Vector3(0.0f, 0.0f, 2.0f));
}

TEST(RigidBodyMotionTest, ForcesOnlyReachDynamicBodiesAndWakeThem)
{
	for (const BodyType type : {BodyType::Static, BodyType::Kinematic})
	{
		SCOPED_TRACE(static_cast<int>(type));
		WeightlessScene scene;
		RigidBody *body = scene.createUnitBox(Vector3());
		body->setType(type);
		body->setIsSleeping(true);
		body->applyForceToCenterOfMass(Vector3(1.0f, 0.0f, 0.0f));
		body->applyForce(Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
		body->applyTorque(Vector3(1.0f, 0.0f, 0.0f));
		EXPECT_TRUE(body->getExternalForce() == Vector3());
		EXPECT_TRUE(body->getExternalTorque() == Vector3());
		EXPECT_TRUE(body->isSleeping());
	}

	WeightlessScene scene;
	RigidBody *body = scene.createUnitBox(Vector3());
	body->setIsSleeping(true);
	body->applyTorque(Vector3());
	EXPECT_FALSE(body->isSleeping());
}

TEST(RigidBodyMotionTest, PuttingABodyToSleepZeroesItsMotionAndItsForces)
{
	WeightlessScene scene;
	RigidBody *body = scene.createUnitBox(Vector3());
	body->setLinearVelocity(Vector3(1.0f, 2.0f, 3.0f));
	body->setAngularVelocity(Vector3(1.0f, 2.0f, 3.0f));
	body->applyForce(Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
	body->setIsSleeping(true);
	EXPECT_TRUE(body->getLinearVelocity() == Vector3());
	EXPECT_TRUE(body->getAngularVelocity() == Vector3());
	EXPECT_TRUE(body->getExternalForce() == Vector3());
	EXPECT_TRUE(body->getExternalTorque() == Vector3());
}

TEST(RigidBodyMotionTest, ATeleportKeepsTheVelocitiesOfASpinningBody)
{
	WeightlessScene scene;
	RigidBody *body = scene.createUnitBox(Vector3());
	body->setAngularVelocity(Vector3(0.0f, 0.0f, 1.0f));
	body->setTransform(at(Vector3(10.0f, 0.0f, 0.0f)));
	EXPECT_TRUE(body->getLinearVelocity() == Vector3());
	EXPECT_TRUE(body->getAngularVelocity() == Vector3(0.0f, 0.0f, 1.0f));
	EXPECT_TRUE(body->getCenterOfMassWorld() == Vector3(10.0f, 0.0f, 0.0f));
}

TEST(RigidBodyMotionTest, ABodySpinsAboutItsCentreOfMassNotItsOrigin)
{
	WeightlessScene scene;
	RigidBody *body = scene.world.createRigidBody(Transform::identity());
	body->addCollisionShape(scene.makeShape<BoxShape>(Vector3(0.5f, 1.0f, 1.5f)), at(Vector3(2.0f, 0.0f, 0.0f)), 1.0f);
	const float quarterTurn = 3.14159265f / 4.0f;
	body->addCollisionShape(scene.makeShape<SphereShape>(0.5f),
	                        Transform(Vector3(3.0f, 1.0f, 0.0f), Vector3(0.0f, quarterTurn, 0.0f)), 1.0f);
	const Vector3 centre = body->getCenterOfMassWorld();
	const Vector3 spin(0.3f, 1.0f, 0.2f);
	body->setAngularVelocity(spin);

	scene.simulate(2.0f);
	// No gyroscopic term: the spin stays as it was.
	EXPECT_TRUE(nearVector(body->getAngularVelocity(), spin, cVelocityTolerance));
	EXPECT_TRUE(nearVector(body->getCenterOfMassWorld(), centre, 1e-4f));
	EXPECT_TRUE(nearVector(body->getTransform() * Vector3(2.5f, 0.5f, 0.0f), centre, 1e-4f));
	EXPECT_GT((body->getTransform().position - Vector3()).length(), 1.0f);
}

TEST(RigidBodyMotionTest, AKinematicBodyMovesByItsVelocityThroughEverything)
{
	Scene scene;
	scene.createFloor();
	RigidBody *body = scene.createUnitBox(Vector3(0.0f, 1.0f, 0.0f));
	body->setType(BodyType::Kinematic);
	const Vector3 velocity(0.5f, -1.0f, 0.0f);
	body->setLinearVelocity(velocity);
	scene.simulate(2.0f);
	EXPECT_TRUE(body->getLinearVelocity() == velocity);
	EXPECT_TRUE(nearVector(body->getTransform().position, Vector3(1.0f, -1.0f, 0.0f), 1e-4f));
}

// Two bodies that nothing can push (kinematic, or dynamic with no mass) get contacts while they overlap, and the
// solver must apply nothing between them: each keeps its velocities to the bit, moves by them, and nothing turns NaN.
TEST(RigidBodyMotionTest, BodiesThatCannotBePushedPassThroughEachOtherWithTheirVelocities)
{
	struct Case
	{
		const char *name;
		BodyType moverType;
		float moverMass;
		BodyType obstacleType;
	};
	const Case cases[] = {{"kinematic through static", BodyType::Kinematic, 1.0f, BodyType::Static},
	                      {"kinematic through kinematic", BodyType::Kinematic, 1.0f, BodyType::Kinematic},
	                      {"massless dynamic through static", BodyType::Dynamic, 0.0f, BodyType::Static},
	                      {"massless dynamic through kinematic", BodyType::Dynamic, 0.0f, BodyType::Kinematic}};
	// The mover crosses the obstacle's whole width within the 2 s; a kinematic obstacle rises and turns meanwhile.
	const Vector3 moverVelocity(2.0f, 0.0f, 0.0f);
	const Vector3 moverSpin(0.0f, 1.0f, 0.0f);
	const Vector3 obstacleVelocity(0.0f, 0.25f, 0.0f);
	const Vector3 obstacleSpin(1.0f, 0.0f, 0.0f);
	constexpr float cSeconds = 2.0f;
	// Sums of 120 exact steps: the positions move by the velocity times the time, to a few float roundings.
	constexpr float cPositionTolerance = 1e-4f;
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		Scene scene;
		RigidBody *obstacle = scene.createUnitBox(Vector3());
		obstacle->setType(c.obstacleType);
		const bool obstacleMoves = c.obstacleType != BodyType::Static;
		if (obstacleMoves)
		{
			obstacle->setLinearVelocity(obstacleVelocity);
			obstacle->setAngularVelocity(obstacleSpin);
		}
		RigidBody *mover = scene.createBox(Vector3(-2.0f, 0.0f, 0.0f), Vector3(0.5f, 0.5f, 0.5f), c.moverMass);
		mover->setType(c.moverType);
		mover->setLinearVelocity(moverVelocity);
		mover->setAngularVelocity(moverSpin);

		scene.simulate(cSeconds);

		EXPECT_TRUE(mover->getLinearVelocity() == moverVelocity);
		EXPECT_TRUE(mover->getAngularVelocity() == moverSpin);
		EXPECT_TRUE(nearVector(mover->getTransform().position, Vector3(2.0f, 0.0f, 0.0f), cPositionTolerance));
		EXPECT_NEAR(mover->getTransform().orientation.length(), 1.0f, cPositionTolerance);
		const Vector3 obstacleEnd = obstacleMoves ? obstacleVelocity * cSeconds : Vector3();
		EXPECT_TRUE(nearVector(obstacle->getTransform().position, obstacleEnd, cPositionTolerance));
		EXPECT_NEAR(obstacle->getTransform().orientation.length(), 1.0f, cPositionTolerance);
		EXPECT_TRUE(obstacle->getLinearVelocity() == (obstacleMoves ? obstacleVelocity : Vector3()));
		EXPECT_TRUE(obstacle->getAngularVelocity() == (obstacleMoves ? obstacleSpin : Vector3()));
	}
}

TEST(RigidBodyMotionTest, DampingScalesTheVelocityByOneMinusTheDampingToThePowerOfTheStep)
{
	struct Case
	{
		float damping;
		float factorPerSecond;
	};
	// Values outside [0, 1] act by the same power law, unclamped.
	const Case cases[] = {{0.5f, 0.5f}, {0.0f, 1.0f}, {-1.0f, 2.0f}};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.damping);
		WeightlessScene scene;
		RigidBody *body = scene.createSphere(Vector3(), 0.5f, 1.0f);
		body->setLinearDamping(c.damping);
		body->setAngularDamping(c.damping);
		body->setLinearVelocity(Vector3(1.0f, 0.0f, 0.0f));
		body->setAngularVelocity(Vector3(0.0f, 1.0f, 0.0f));
		scene.simulate(1.0f);
		EXPECT_NEAR(body->getLinearVelocity().x, c.factorPerSecond, 1e-4f);
		EXPECT_NEAR(body->getAngularVelocity().y, c.factorPerSecond, 1e-4f);
	}
}

TEST(RigidBodyMotionTest, DampingActsOnTheVelocityTheStepsForcesReached)
{
	WeightlessScene scene;
	RigidBody *body = scene.createSphere(Vector3(), 0.5f, 2.0f);
	body->setLinearDamping(0.5f);
	body->setLinearVelocity(Vector3(1.0f, 0.0f, 0.0f));
	body->applyForceToCenterOfMass(Vector3(120.0f, 0.0f, 0.0f));
	scene.world.update(cTimeStep);
	// (v + dt/m·F)·(1 - d)^dt = (1 + 1)·0.5^(1/60).
	EXPECT_NEAR(body->getLinearVelocity().x, 2.0f * 0.988514f, cVelocityTolerance);
}

TEST(RigidBodyMotionTest, ASphereSpinningOnTheFloorIsSlowedByATorqueOfFrictionTimesWeight)
{
	Scene scene;
	scene.createFloor();
	RigidBody *ball = scene.createSphere(Vector3(0.0f, 0.5f, 0.0f), 0.5f, 1.0f);
	ball->setAngularVelocity(Vector3(0.0f, 10.0f, 0.0f));
	// μ·m·g / (0.4·m·r²) with μ = 0.3: 29.43 rad/s².
	const float deceleration = 0.3f * 9.81f / (0.4f * 0.25f);
	scene.simulate(0.2f);
	EXPECT_NEAR(ball->getAngularVelocity().y, 10.0f - deceleration * 0.2f, 0.3f);
	scene.simulate(0.5f);
	EXPECT_NEAR(ball->getAngularVelocity().y, 0.0f, 0.01f);
}

TEST(RigidBodyMotionTest, ABodyThatCannotTurnRestsOnTheFloor)
{
	Scene scene;
	scene.createFloor()->getMaterial().rollingResistance = 0.5f;
	RigidBody *body = scene.world.createRigidBody(at(Vector3(0.0f, 1.0f, 0.0f)));
	// Attached as to a collision body: the mass properties, with no inertia, are not recomputed.
	static_cast<CollisionBody *>(body)->addCollisionShape(scene.makeShape<SphereShape>(0.5f), Transform::identity());
	body->getMaterial().rollingResistance = 0.5f;
	body->setAngularVelocity(Vector3(0.0f, 3.0f, 0.0f));
	scene.simulate(1.0f);
	EXPECT_NEAR(body->getTransform().position.y, 0.5f, 0.002f);
	EXPECT_TRUE(body->getAngularVelocity() == Vector3(0.0f, 3.0f, 0.0f));
}

TEST(RigidBodyMotionTest, WithoutRollingResistanceABallKeepsRolling)
{
	Scene scene;
	RigidBody *ball = rollBall(scene, 0.0f, 0.0f);
	scene.simulate(1.0f);
	const float speedAfterASecond = ball->getLinearVelocity().x;
	scene.simulate(3.0f);
	EXPECT_NEAR(speedAfterASecond, cRollingSpeed, cRollingSpeedTolerance);
	// No energy lost once it rolls: friction does no work on a ball that does not slip.
	EXPECT_NEAR(ball->getLinearVelocity().x, speedAfterASecond, cRollingSpeedTolerance);
	EXPECT_NEAR(-ball->getAngularVelocity().z * cBallRadius, ball->getLinearVelocity().x, cRollingSpeedTolerance);
	EXPECT_FALSE(ball->isSleeping());
}

TEST(RigidBodyMotionTest, RollingResistanceSlowsARollingBallByTheMeanResistanceTimesItsWeight)
{
	struct Case
	{
		float ball;
		float floor;
	};
	// Both with a mean of 0.02, too little to stop the ball from rolling (that takes the mean above μ·r = 0.12).
	const Case cases[] = {{0.02f, 0.02f}, {0.04f, 0.0f}};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(::testing::Message() << c.ball << " on " << c.floor);
		Scene scene;
		RigidBody *ball = rollBall(scene, c.ball, c.floor);
		// A torque of R·m·g against rolling, whose inertia is I + m·r² = 1.4·m·r²: a = R·g / (1.4·r).
		const float deceleration = 0.5f * (c.ball + c.floor) * -cGravityY / (1.4f * cBallRadius);
		scene.simulate(0.5f);
		const float before = ball->getLinearVelocity().x;
		scene.simulate(1.0f);
		// Within 10 %: the solver's iterations and the contact's push-out.
		EXPECT_NEAR(before - ball->getLinearVelocity().x, deceleration, 0.1f * deceleration);
	}
}

TEST(RigidBodyMotionTest, RollingResistanceBringsARollingBallToRestAndToSleep)
{
	struct Case
	{
		float ball;
		float floor;
	};
	// A mean of 0.02 rolls the ball to a stop in about 2 s; a mean above μ·r = 0.12 keeps it from rolling at all.
	const Case cases[] = {{0.02f, 0.02f}, {0.2f, 0.0f}, {0.2f, 0.2f}};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(::testing::Message() << c.ball << " on " << c.floor);
		Scene scene;
		RigidBody *ball = rollBall(scene, c.ball, c.floor);
		// Stopped, then a second at rest before it sleeps.
		scene.simulate(3.5f);
		ASSERT_TRUE(ball->isSleeping());
		const Transform rest = ball->getTransform();
		scene.simulate(2.0f);
		EXPECT_TRUE(ball->isSleeping());
		EXPECT_TRUE(ball->getTransform().position == rest.position);
		EXPECT_GT(rest.position.x, 0.1f);
	}
}

TEST(RigidBodyMotionTest, APyramidOfBallsWithRollingResistanceStandsAndSleeps)
{
	for (const float rollingResistance : {0.02f, 0.2f})
	{
		SCOPED_TRACE(rollingResistance);
		Scene scene;
		scene.createFloor();
		const Vector3 places[] = {{0.0f, 0.4f, 0.0f}, {0.8f, 0.4f, 0.0f}, {0.4f, 1.2f, 0.0f}};
		std::vector<RigidBody *> balls;
		for (const Vector3 &place : places)
		{
			balls.push_back(scene.createSphere(place, cBallRadius, 1.0f));
			balls.back()->getMaterial().rollingResistance = rollingResistance;
		}
		scene.simulate(3.0f);
		for (const RigidBody *ball : balls)
			EXPECT_TRUE(ball->isSleeping());
		// Still a pyramid: the top ball rests on the two below (1.09 m up while they touch), not on the floor.
		EXPECT_GT(balls[2]->getTransform().position.y, 1.0f);
	}
}

TEST(RigidBodyMotionTest, FilterBitsChangedAtRestTakeEffectAtTheNextStep)
{
	Scene scene;
	RigidBody *floor = scene.createFloor();
	RigidBody *box = scene.createUnitBox(Vector3(0.0f, 0.5f, 0.0f));
	box->setIsAllowedToSleep(false);
	scene.simulate(1.0f);
	ASSERT_NEAR(box->getTransform().position.y, 0.5f, 0.002f);

	floor->getProxyShapesList()->setCollisionCategoryBits(0x0002);
	box->getProxyShapesList()->setCollideWithMaskBits(0x0001);
	scene.simulate(0.5f);
	EXPECT_LT(box->getTransform().position.y, -0.5f);
}

TEST(RigidBodyMotionTest, FilterBitsPairProxyShapesNotBodies)
{
	Scene scene;
	scene.createFloor();
	RigidBody *body = scene.world.createRigidBody(at(Vector3(0.0f, 2.0f, 0.0f)));
	body->addCollisionShape(scene.makeShape<BoxShape>(Vector3(0.5f, 0.5f, 0.5f)), Transform::identity(), 1.0f);
	ProxyShape *passing = body->addCollisionShape(scene.makeShape<SphereShape>(0.5f), at(Vector3(0.0f, -1.0f, 0.0f)), 1.0f);
	passing->setCollideWithMaskBits(0x0000);
	scene.simulate(3.0f);
	// The box rests on the floor; the sphere below it sits inside the floor.
	EXPECT_NEAR(body->getTransform().position.y, 0.5f, 0.002f);
	EXPECT_NEAR(passing->getLocalToWorldTransform().position.y, -0.5f, 0.002f);
}

TEST(RigidBodyMotionTest, AMaterialWrittenThroughItsReferenceActsAtTheNextContact)
{
	struct Case
	{
		float bounciness;
		bool bounces;
	};
	const Case cases[] = {{0.0f, false}, {1.0f, true}};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.bounciness);
		Scene scene;
		scene.createFloor()->getMaterial().bounciness = 0.0f;
		RigidBody *ball = scene.createSphere(Vector3(0.0f, 2.5f, 0.0f), 0.5f, 1.0f);
		ball->getMaterial().bounciness = c.bounciness;
		float highestAfterImpact = 0.0f;
		bool hit = false;
		for (int step = 0; step < 120; ++step)
		{
			scene.world.update(cTimeStep);
			hit = hit || ball->getLinearVelocity().y > 0.0f;
			if (hit)
				highestAfterImpact = std::max(highestAfterImpact, ball->getTransform().position.y);
		}
		EXPECT_EQ(highestAfterImpact > 1.0f, c.bounces);
	}
}

TEST(RigidBodyMotionTest, ABounceNeverLeavesFasterThanItArrived)
{
	struct Case
	{
		const char *name;
		float height;
		float speed;
		bool bounces;
	};
	// Drops with approach speeds from about 0.8 m/s (below the 1 m/s bounce threshold) to 14 m/s, and an impact that
	// starts with the body already a millimetre into the floor, the overlap that pushes out through the velocity. A
	// ball meets the floor at one point, a box at four and at its face's centre.
	const Case cases[] = {{"slow drop", 0.53f, 0.0f, false}, {"drop", 0.6f, 0.0f, true},  {"drop", 1.0f, 0.0f, true},
	                      {"drop", 2.5f, 0.0f, true},        {"drop", 10.5f, 0.0f, true}, {"overlapping", 0.499f, 3.0f, true}};
	for (const bool isBox : {false, true})
		for (const Case &c : cases)
		{
			SCOPED_TRACE(::testing::Message() << (isBox ? "box, " : "ball, ") << c.name << " from " << c.height);
			Scene scene;
			scene.createFloor()->getMaterial().bounciness = 1.0f;
			const Vector3 start(0.0f, c.height, 0.0f);
			RigidBody *ball =
			    isBox ? scene.createBox(start, Vector3(0.5f, 0.5f, 0.5f), 1.0f) : scene.createSphere(start, 0.5f, 1.0f);
			ball->getMaterial().bounciness = 1.0f;
			ball->setLinearVelocity(Vector3(0.0f, -c.speed, 0.0f));
			float arrival = 0.0f;
			float departure = 0.0f;
			for (int step = 0; step < 600 && departure <= 0.0f; ++step)
			{
				arrival = -ball->getLinearVelocity().y;
				scene.world.update(cTimeStep);
				departure = ball->getLinearVelocity().y;
			}
			if (c.bounces)
			{
				EXPECT_LE(departure, arrival + cVelocityTolerance);
				EXPECT_GE(departure, 0.99f * arrival);
			}
			else
				// No bounce: at most the push-out of the last millimetres of overlap.
				EXPECT_LT(departure, cPushOutSpeed);
		}
}
