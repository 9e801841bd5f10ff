// A rigid body's mass properties: recomputation from its proxy shapes, the caller's overrides, and what a change
// of type does to them.

#include "../worlds/engine_scene.h"

#include <gtest/gtest.h>

using namespace engine_scene;

namespace {

// Inertia moments of a few kg·m², computed in float.
constexpr float cInertiaTolerance = 1e-4f;

// Leaves the off-diagonal terms out, so a test that needs them to vanish has to check them itself.
Vector3 diagonalOf(const Matrix3x3 &m)
{
	return Vector3(m.rows[0].x, m.rows[1].y, m.rows[2].z);
}

::testing::AssertionResult nearVector(const Vector3 &actual, const Vector3 &expected, float tolerance)
{
	// The tolerance bounds the length of the difference, not each component. A NaN in either
	// vector makes the comparison false and so fails the check.
	if ((actual - expected).length() <= tolerance)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << "), expected ("
	                                     << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Used on inverse tensors, where zero means that no torque can turn the body.
bool isZero(const Matrix3x3 &m)
{
	return m.rows[0] == Vector3() && m.rows[1] == Vector3() && m.rows[2] == Vector3();
}

// A 2 kg box of half-extents (0.5, 1, 1.5) at x = 1 and a 6 kg sphere of radius 1 at x = -1.
struct TwoShapeBody
{
	Scene scene;
	RigidBody *body;

	explicit TwoShapeBody(const Transform &transform = Transform::identity())
	{
		scene.world.setIsGravityEnabled(false);
		body = scene.world.createRigidBody(transform);
		// Together the shapes weigh 8 kg with their centre at x = (2·1 - 6·1) / 8 = -0.5, the
		// numbers the tests below start from.
		body->addCollisionShape(scene.makeShape<BoxShape>(Vector3(0.5f, 1.0f, 1.5f)), at(Vector3(1.0f, 0.0f, 0.0f)), 2.0f);
		body->addCollisionShape(scene.makeShape<SphereShape>(1.0f), at(Vector3(-1.0f, 0.0f, 0.0f)), 6.0f);
	}
};

} // namespace

// Without shapes there is nothing to compute from: the mass is the default of 1, the inverse
// tensor is zero, and the centre of mass lies at the body's origin.
TEST(RigidBodyMassTest, ANewBodyHasUnitMassAndCannotRotate)
{
	Scene scene;
	RigidBody *body = scene.world.createRigidBody(at(Vector3(1.0f, 2.0f, 3.0f)));
	EXPECT_EQ(body->getMass(), 1.0f);
	EXPECT_TRUE(isZero(body->getInverseInertiaTensorLocal()));
	EXPECT_TRUE(body->getCenterOfMassWorld() == Vector3(1.0f, 2.0f, 3.0f));
}

TEST(RigidBodyMassTest, ShapesGiveTheSumOfTheirMassesTheirCentreAndTheInertiaAboutIt)
{
	TwoShapeBody fixture(at(Vector3(0.0f, 2.0f, 0.0f)));
	const RigidBody &body = *fixture.body;
	EXPECT_EQ(body.getMass(), 8.0f);
	EXPECT_TRUE(nearVector(body.getCenterOfMassWorld(), Vector3(-0.5f, 2.0f, 0.0f), 1e-6f));
	const Matrix3x3 inertia = body.getInverseInertiaTensorLocal().getInverse();
	// About their own centres the box has moments 2/3·(3.25, 2.5, 1.25) and the sphere 0.4·6·1² =
	// 2.4 on each axis. The box lies 1.5 and the sphere 0.5 from the common centre along x, which
	// adds 2·1.5² + 6·0.5² = 6 to the y and z moments only. For y that makes 1.6667 + 2.4 + 6 =
	// 10.0667.
	EXPECT_TRUE(nearVector(diagonalOf(inertia), Vector3(4.5666667f, 10.0666667f, 9.2333333f), cInertiaTolerance));
	EXPECT_NEAR(inertia.rows[0].y, 0.0f, cInertiaTolerance);
}

TEST(RigidBodyMassTest, TheWorldInverseTensorFollowsTheBodysOrientation)
{
	TwoShapeBody fixture;
	// The value is π/2 radians, 90 degrees, passed below as the angle about z.
	const float halfTurn = 3.14159265f / 2.0f;
	fixture.body->setTransform(Transform(Vector3(), Vector3(0.0f, 0.0f, halfTurn)));
	// A quarter turn about z exchanges the x and y moments.
	const Vector3 local = diagonalOf(fixture.body->getInverseInertiaTensorLocal());
	const Vector3 world = diagonalOf(fixture.body->getInertiaTensorInverseWorld());
	EXPECT_NEAR(world.x, local.y, 1e-6f);
	EXPECT_NEAR(world.y, local.x, 1e-6f);
	EXPECT_NEAR(world.z, local.z, 1e-6f);
}

TEST(RigidBodyMassTest, AShapeTurnedInTheBodyTurnsItsInertia)
{
	Scene scene;
	RigidBody *body = scene.world.createRigidBody(Transform::identity());
	const float halfTurn = 3.14159265f / 2.0f;
	body->addCollisionShape(scene.makeShape<BoxShape>(Vector3(1.0f, 2.0f, 3.0f)),
	                        Transform(Vector3(), Vector3(0.0f, 0.0f, halfTurn)), 3.0f);
	// Unturned, the moments are m/3·(hy² + hz²), m/3·(hx² + hz²), m/3·(hx² + hy²) = 13, 10, 5.
	const Vector3 moments = diagonalOf(body->getInverseInertiaTensorLocal().getInverse());
	// The 90 degree turn about z swaps the x and y moments. The shape sits at the body's origin,
	// so no offset adds to them.
	EXPECT_TRUE(nearVector(moments, Vector3(10.0f, 13.0f, 5.0f), cInertiaTolerance));
}

TEST(RigidBodyMassTest, AUserMassLastsOnlyUntilTheShapesAreCountedAgain)
{
	TwoShapeBody fixture;
	RigidBody &body = *fixture.body;
	body.setMass(3.0f);
	EXPECT_EQ(body.getMass(), 3.0f);
	// A negative mass is not stored; the body falls back to a mass of 1.
	body.setMass(-2.0f);
	EXPECT_EQ(body.getMass(), 1.0f);
	body.addCollisionShape(fixture.scene.makeShape<SphereShape>(0.5f), Transform::identity(), 1.0f);
	// The sum is taken from the shapes alone, 2 + 6 + 1, and nothing of the masses set by hand
	// remains.
	EXPECT_EQ(body.getMass(), 9.0f);
}

TEST(RigidBodyMassTest, MassCentreAndTensorSettersActOnDynamicBodiesOnly)
{
	for (const BodyType type : {BodyType::Static, BodyType::Kinematic})
	{
		SCOPED_TRACE(static_cast<int>(type));
		TwoShapeBody fixture;
		RigidBody &body = *fixture.body;
		// The switch comes before the setters, so the zeros checked below show that the setters
		// did not undo what the switch did.
		body.setType(type);
		body.setMass(5.0f);
		body.setCenterOfMassLocal(Vector3(1.0f, 1.0f, 1.0f));
		body.setInertiaTensorLocal(Matrix3x3::identity());
		EXPECT_EQ(body.getMass(), 0.0f);
		// A body that is not dynamic has its centre of mass at its origin, here (0, 0, 0), not at
		// the shapes' centre of x = -0.5 nor at the point just set.
		EXPECT_TRUE(body.getCenterOfMassWorld() == Vector3());
		EXPECT_TRUE(isZero(body.getInverseInertiaTensorLocal()));

		// The tensor was kept, and takes effect with the switch to dynamic; the shapes' mass comes back.
		body.setType(BodyType::Dynamic);
		EXPECT_EQ(body.getMass(), 8.0f);
		EXPECT_TRUE(nearVector(diagonalOf(body.getInverseInertiaTensorLocal()), Vector3(1.0f, 1.0f, 1.0f), 1e-6f));
	}
}

TEST(RigidBodyMassTest, AUserTensorAndCentreOfMassSurviveNewShapes)
{
	TwoShapeBody fixture;
	RigidBody &body = *fixture.body;
	// The three entries differ, so exchanged axes would show, and as powers of two they are exact
	// in float.
	const Matrix3x3 inverseTensor(0.5f, 0.0f, 0.0f, 0.0f, 0.25f, 0.0f, 0.0f, 0.0f, 0.125f);
	body.setInverseInertiaTensorLocal(inverseTensor);
	body.setCenterOfMassLocal(Vector3(0.0f, 1.0f, 0.0f));
	// Heavy and far out on purpose: computed from the shapes, the centre would move to x = (2 - 6
	// + 20) / 12 = 1.33.
	body.addCollisionShape(fixture.scene.makeShape<SphereShape>(0.5f), at(Vector3(5.0f, 0.0f, 0.0f)), 4.0f);
	EXPECT_TRUE(diagonalOf(body.getInverseInertiaTensorLocal()) == diagonalOf(inverseTensor));
	EXPECT_TRUE(body.getCenterOfMassWorld() == Vector3(0.0f, 1.0f, 0.0f));
	// Only the tensor and the centre are held by the caller's values; the mass is still summed
	// from the shapes, 2 + 6 + 4.
	EXPECT_EQ(body.getMass(), 12.0f);
}

// The linear velocity is that of the centre of mass. When the centre moves within a spinning body,
// the velocity has to change by the spin crossed with the shift, or every point of the body would
// suddenly move differently.
TEST(RigidBodyMassTest, MovingTheCentreOfMassKeepsTheVelocityOfTheBodysPoints)
{
	TwoShapeBody fixture;
	RigidBody &body = *fixture.body;
	body.setAngularVelocity(Vector3(0.0f, 0.0f, 1.0f));
	const Vector3 before = body.getCenterOfMassWorld();
	// The shapes put the centre at x = -0.5, so this shifts it by 1 along x.
	body.setCenterOfMassLocal(Vector3(0.5f, 0.0f, 0.0f));
	// ω × (new - old centre): (0, 0, 1) × (1, 0, 0).
	EXPECT_TRUE(nearVector(body.getLinearVelocity(), Vector3(0.0f, 1.0f, 0.0f), 1e-6f));
	EXPECT_TRUE(nearVector(body.getCenterOfMassWorld() - before, Vector3(1.0f, 0.0f, 0.0f), 1e-6f));
}

TEST(RigidBodyMassTest, TheRigidBodyChangeOfTypeSetsMassVelocitiesAndForces)
{
	struct Case
	{
		BodyType type;
		float mass;
		bool keepsVelocity;
	};
	const Case cases[] = {{BodyType::Static, 0.0f, false}, {BodyType::Kinematic, 0.0f, true}};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(static_cast<int>(c.type));
		TwoShapeBody fixture;
		RigidBody &body = *fixture.body;
		const Vector3 velocity(1.0f, 2.0f, 3.0f);
		body.setLinearVelocity(velocity);
		body.setAngularVelocity(velocity);
		// Leaves a force pending, so that the switch has something to clear.
		body.applyForceToCenterOfMass(velocity);

		body.setType(c.type);

		EXPECT_EQ(body.getType(), c.type);
		EXPECT_EQ(body.getMass(), c.mass);
		EXPECT_TRUE(isZero(body.getInverseInertiaTensorLocal()));
		// Only a static body loses its velocity; a kinematic one goes on moving by it.
		EXPECT_EQ(body.getLinearVelocity() == velocity, c.keepsVelocity);
		EXPECT_TRUE(body.getExternalForce() == Vector3());

		// Put to sleep first to show that the switch back to dynamic wakes the body, besides
		// counting the shapes' mass again.
		body.setIsSleeping(true);
		body.setType(BodyType::Dynamic);
		EXPECT_FALSE(body.isSleeping());
		EXPECT_EQ(body.getMass(), 8.0f);
	}
}

TEST(RigidBodyMassTest, TheCollisionBodyChangeOfTypeStoresTheTypeAlone)
{
	TwoShapeBody fixture;
	RigidBody &body = *fixture.body;
	const Vector3 velocity(1.0f, 0.0f, 0.0f);
	body.setLinearVelocity(velocity);
	// The change of type is chosen by the static type of the reference, so this cast passes by the
	// rigid body's version, which would have zeroed the velocity and the mass. Removing a shape
	// through the same view does reach the rigid body's own code.
	static_cast<CollisionBody &>(body).setType(BodyType::Static);
	EXPECT_EQ(body.getType(), BodyType::Static);
	EXPECT_TRUE(body.getLinearVelocity() == velocity);
	EXPECT_EQ(body.getMass(), 8.0f);

	// A static body does not move, whatever velocity it still holds.
	const Vector3 position = body.getTransform().position;
	fixture.scene.simulate(0.5f);
	EXPECT_TRUE(body.getTransform().position == position);
}

TEST(RigidBodyMassTest, ADynamicBodyWithoutMassIsImmovableButKeepsItsVelocity)
{
	Scene scene;
	scene.createFloor();
	RigidBody *body = scene.createUnitBox(Vector3(0.0f, 5.0f, 0.0f));
	body->setType(BodyType::Static);
	// Takes away the only shape while the body is static. The switch to dynamic then counts an
	// empty list and gives mass 0, unlike the mass of 1 that a newly created body starts with.
	body->removeCollisionShape(body->getProxyShapesList());
	body->setType(BodyType::Dynamic);
	EXPECT_EQ(body->getMass(), 0.0f);

	scene.simulate(1.0f);
	// Gravity is on in this scene, yet a second of it does not move a body without mass.
	EXPECT_FLOAT_EQ(body->getTransform().position.y, 5.0f);
	body->setLinearVelocity(Vector3(1.0f, 0.0f, 0.0f));
	scene.simulate(1.0f);
	// The velocity is still integrated, 1 m/s for 1 s, which sets this body apart from a static
	// one.
	EXPECT_NEAR(body->getTransform().position.x, 1.0f, 1e-4f);
	EXPECT_FLOAT_EQ(body->getTransform().position.y, 5.0f);
}
