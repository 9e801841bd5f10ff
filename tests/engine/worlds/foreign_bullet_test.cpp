// The library's Bullet hooks are process-wide: a program that also runs Bullet worlds of its own, beside a world of
// this library, gets Bullet's behaviour there.

#include "engine_scene.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>

using namespace engine_scene;

namespace {

// A plain Bullet world, whose objects carry user pointers of their own program (or none).
class PlainBulletWorld
{
public:
	PlainBulletWorld()
	    : mDispatcher(&mConfiguration), mWorld(&mDispatcher, &mBroadphase, &mSolver, &mConfiguration)
	{
		mWorld.setGravity(btVector3(0.0f, cGravityY, 0.0f));
	}
	~PlainBulletWorld()
	{
		for (btRigidBody *body : mBodies)
			mWorld.removeRigidBody(body);
		for (btRigidBody *body : mBodies)
			delete body;
	}
	PlainBulletWorld(const PlainBulletWorld &) = delete;
	PlainBulletWorld &operator=(const PlainBulletWorld &) = delete;

	btRigidBody *add(btCollisionShape &shape, const btVector3 &position, btScalar mass, void *userPointer)
	{
		btVector3 inertia(0.0f, 0.0f, 0.0f);
		if (mass > 0.0f)
			shape.calculateLocalInertia(mass, inertia);
		auto *body = new btRigidBody(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, &shape, inertia));
		body->setWorldTransform(btTransform(btQuaternion::getIdentity(), position));
		body->setUserPointer(userPointer);
		mWorld.addRigidBody(body);
		mBodies.push_back(body);
		return body;
	}

	void simulate(float seconds)
	{
		for (int step = 0; step < static_cast<int>(seconds / cTimeStep); ++step)
			mWorld.stepSimulation(cTimeStep, 0);
	}

private:
	btDefaultCollisionConfiguration mConfiguration;
	btCollisionDispatcher mDispatcher;
	btDbvtBroadphase mBroadphase;
	btSequentialImpulseConstraintSolver mSolver;
	btDiscreteDynamicsWorld mWorld;
	std::vector<btRigidBody *> mBodies;
};

TEST(ForeignBulletWorld, RunsItsContactsBesideAWorldOfTheLibrary)
{
	Scene scene;
	scene.createFloor();
	RigidBody *box = scene.createUnitBox(Vector3(0.0f, 2.0f, 0.0f));

	// Its objects' user pointers and shapes' user pointers are the program's own data.
	int programData[4] = {1, 2, 3, 4};
	btBoxShape ground(btVector3(10.0f, 0.5f, 10.0f));
	btSphereShape ball(0.5f);
	btSphereShape part(0.5f);
	part.setUserPointer(programData);
	btCompoundShape compound;
	compound.addChildShape(btTransform::getIdentity(), &part);
	PlainBulletWorld plain;
	plain.add(ground, btVector3(0.0f, -0.5f, 0.0f), 0.0f, nullptr);
	btRigidBody *sphere = plain.add(ball, btVector3(0.0f, 2.0f, 0.0f), 1.0f, programData);
	btRigidBody *compoundBody = plain.add(compound, btVector3(3.0f, 2.0f, 0.0f), 1.0f, nullptr);

	plain.simulate(3.0f);
	for (int step = 0; step < 180; ++step)
		scene.world.update(cTimeStep);

	EXPECT_NEAR(sphere->getWorldTransform().getOrigin().y(), 0.5f, 0.05f);
	EXPECT_NEAR(compoundBody->getWorldTransform().getOrigin().y(), 0.5f, 0.05f);
	// Bullet's own combination of its default materials.
	EXPECT_FLOAT_EQ(btManifoldResult::calculateCombinedFriction(sphere, compoundBody), 0.25f);
	EXPECT_NEAR(box->getTransform().position.y, 0.5f, 0.01f);
	EXPECT_EQ(programData[0], 1);
}

} // namespace
