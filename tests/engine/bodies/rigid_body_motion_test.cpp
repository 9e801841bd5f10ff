// A rigid body's motion through the world's step: forces, torques, teleports, the centre-of-mass frame, kinematic
// and immovable bodies, damping, and filter bits and materials read at every step.

#include "../worlds/engine_scene.h"

#include <gtest/gtest.h>

#include <cmath>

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
	RigidBody *body = scene.createBox(Vector3(1.0f, 2.0f, 3.0f), Vector3(0.5f, 0.5f, 0.5f), 1.0f);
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
		RigidBody *body = scene.createBox(Vector3(), Vector3(0.5f, 0.5f, 0.5f), 1.0f);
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
	RigidBody *body = scene.createBox(Vector3(), Vector3(0.5f, 0.5f, 0.5f), 1.0f);
	body->setIsSleeping(true);
	body->applyTorque(Vector3());
	EXPECT_FALSE(body->isSleeping());
}

TEST(RigidBodyMotionTest, PuttingABodyToSleepZeroesItsMotionAndItsForces)
{
	WeightlessScene scene;
	RigidBody *body = scene.createBox(Vector3(), Vector3(0.5f, 0.5f, 0.5f), 1.0f);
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
	RigidBody *body = scene.createBox(Vector3(), Vector3(0.5f, 0.5f, 0.5f), 1.0f);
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
	RigidBody *body = scene.createBox(Vector3(0.0f, 1.0f, 0.0f), Vector3(0.5f, 0.5f, 0.5f), 1.0f);
	body->setType(BodyType::Kinematic);
	const Vector3 velocity(0.5f, -1.0f, 0.0f);
	body->setLinearVelocity(velocity);
	scene.simulate(2.0f);
	EXPECT_TRUE(body->getLinearVelocity() == velocity);
	EXPECT_TRUE(nearVector(body->getTransform().position, Vector3(1.0f, -1.0f, 0.0f), 1e-4f));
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

TEST(RigidBodyMotionTest, FilterBitsChangedAtRestTakeEffectAtTheNextStep)
{
	Scene scene;
	RigidBody *floor = scene.createFloor();
	RigidBody *box = scene.createBox(Vector3(0.0f, 0.5f, 0.0f), Vector3(0.5f, 0.5f, 0.5f), 1.0f);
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
	// starts with the ball already a millimetre into the floor, the overlap that pushes out through the velocity.
	const Case cases[] = {{"slow drop", 0.53f, 0.0f, false}, {"drop", 0.6f, 0.0f, true},  {"drop", 1.0f, 0.0f, true},
	                      {"drop", 2.5f, 0.0f, true},        {"drop", 10.5f, 0.0f, true}, {"overlapping", 0.499f, 3.0f, true}};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(::testing::Message() << c.name << " from " << c.height);
		Scene scene;
		scene.createFloor()->getMaterial().bounciness = 1.0f;
		RigidBody *ball = scene.createSphere(Vector3(0.0f, c.height, 0.0f), 0.5f, 1.0f);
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
