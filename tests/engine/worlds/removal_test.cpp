// Taking bodies, proxy shapes and worlds apart when memory has run out: a removal allocates nothing, so it can
// neither stop half-way nor throw out of a destructor; an activation, which must allocate, is all or nothing. And a
// step of a world that has warmed up allocates nothing either.

#include "engine_scene.h"

#include "failing_allocation.h"

#include "engine/bodies/collision_body.h"
#include "engine/worlds/collision_world.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <set>
#include <vector>

using namespace engine_scene;

namespace {

// Runs the work with every allocation failing; true when it asked for none.
template <typename Work> bool allocatesNothing(Work &&work)
{
	failing_allocation::failAfter(0);
	work();
	return !failing_allocation::disarm();
}

std::set<const ProxyShape *> activeProxyShapesOf(const std::vector<CollisionBody *> &bodies)
{
	std::set<const ProxyShape *> found;
	for (const CollisionBody *body : bodies)
		for (const ProxyShape *proxyShape = body->getProxyShapesList(); proxyShape != nullptr && body->isActive();
		     proxyShape = proxyShape->getNext())
			found.insert(proxyShape);
	return found;
}

// A dynamics world stepped until its bodies touch, with body ids and tree nodes freed and handed out again, an
// inactive body and two sensors; and a collision world beside it. Every body but the floor has two proxy shapes.
struct Worlds
{
	std::unique_ptr<Scene> scene = std::make_unique<Scene>();
	RigidBody *floor = scene->createFloor();
	std::vector<RigidBody *> rigidBodies;
	std::vector<CollisionBody *> sensors;
	std::unique_ptr<CollisionWorld> collisionWorld = std::make_unique<CollisionWorld>();
	std::vector<CollisionBody *> collisionBodies;

	Worlds()
	{
		for (int i = 0; i < 6; ++i)
			addRigidBody(static_cast<float>(i));
		for (int i = 0; i < 2; ++i)
		{
			scene->world.destroyRigidBody(rigidBodies.back());
			rigidBodies.pop_back();
		}
		for (int i = 4; i < 6; ++i)
			addRigidBody(static_cast<float>(i));
		rigidBodies[1]->setIsActive(false);
		for (const float x : {0.0f, 3.0f})
		{
			sensors.push_back(scene->world.createCollisionBody(at(Vector3(x, 0.5f, 0.0f))));
			addShapes(*sensors.back());
			collisionBodies.push_back(collisionWorld->createCollisionBody(at(Vector3(x, 0.0f, 0.0f))));
			addShapes(*collisionBodies.back());
		}
		scene->simulate(0.5f);
	}

	void addRigidBody(float x)
	{
		rigidBodies.push_back(scene->createBox(Vector3(x, 0.5f, 0.0f), Vector3(0.4f, 0.4f, 0.4f), 1.0f));
		rigidBodies.back()->addCollisionShape(scene->makeShape<SphereShape>(0.3f), at(Vector3(0.0f, 0.4f, 0.0f)), 1.0f);
	}

	void addShapes(CollisionBody &body)
	{
		body.addCollisionShape(scene->makeShape<BoxShape>(Vector3(0.4f, 0.4f, 0.4f)), Transform::identity());
		body.addCollisionShape(scene->makeShape<SphereShape>(0.3f), at(Vector3(0.0f, 0.4f, 0.0f)));
	}

	std::vector<CollisionBody *> dynamicsWorldBodies() const
	{
		std::vector<CollisionBody *> bodies(rigidBodies.begin(), rigidBodies.end());
		bodies.push_back(floor);
		bodies.insert(bodies.end(), sensors.begin(), sensors.end());
		return bodies;
	}

	std::vector<CollisionBody *> everyBody() const
	{
		std::vector<CollisionBody *> bodies = dynamicsWorldBodies();
		bodies.insert(bodies.end(), collisionBodies.begin(), collisionBodies.end());
		return bodies;
	}
};

void joinByBall(Scene &scene, RigidBody *body1, RigidBody *body2, const Vector3 &anchor, int32_t technique)
{
	BallAndSocketJointInfo info{};
	info.body1 = body1;
	info.body2 = body2;
	info.type = KESTRUNE_BALL_AND_SOCKET_JOINT;
	info.positionCorrectionTechnique = technique;
	info.anchorPoint = anchor;
	const JointInfo *record = KESTRUNE_JOINT_INFO(&info);
	scene.world.createJoint(*record);
}

} // namespace

TEST(RemovalTest, TakingBodiesProxyShapesAndWorldsApartAllocatesNothing)
{
	struct Case
	{
		const char *name;
		// Each takes apart everything of its kind, one at a time, so that no room left by earlier growth hides an
		// allocation; the list of every body is made before memory runs out.
		void (*remove)(Worlds &worlds, const std::vector<CollisionBody *> &everyBody);
	};
	const Case cases[] = {
	    {"destroying every rigid body",
	     [](Worlds &worlds, const std::vector<CollisionBody *> &) {
		     for (RigidBody *body : worlds.rigidBodies)
			     worlds.scene->world.destroyRigidBody(body);
		     worlds.rigidBodies.clear();
	     }},
	    {"destroying every collision body",
	     [](Worlds &worlds, const std::vector<CollisionBody *> &) {
		     for (CollisionBody *body : worlds.sensors)
			     worlds.scene->world.destroyCollisionBody(body);
		     for (CollisionBody *body : worlds.collisionBodies)
			     worlds.collisionWorld->destroyCollisionBody(body);
		     worlds.sensors.clear();
		     worlds.collisionBodies.clear();
	     }},
	    {"removing every proxy shape",
	     [](Worlds &, const std::vector<CollisionBody *> &everyBody) {
		     for (CollisionBody *body : everyBody)
			     while (body->getProxyShapesList() != nullptr)
				     body->removeCollisionShape(body->getProxyShapesList());
	     }},
	    {"deactivating every body",
	     [](Worlds &, const std::vector<CollisionBody *> &everyBody) {
		     for (CollisionBody *body : everyBody)
			     body->setIsActive(false);
	     }},
	    {"destroying the worlds",
	     [](Worlds &worlds, const std::vector<CollisionBody *> &) {
		     worlds.collisionWorld.reset();
		     worlds.scene.reset();
	     }},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		Worlds worlds;
		const std::vector<CollisionBody *> everyBody = worlds.everyBody();
		EXPECT_TRUE(allocatesNothing([&] { c.remove(worlds, everyBody); }));
		if (worlds.scene == nullptr)
			continue;
		// Nothing of what was taken out stays in the trees, and what is left still steps.
		EXPECT_EQ(proxyShapesInTree(worlds.scene->world), activeProxyShapesOf(worlds.dynamicsWorldBodies()));
		EXPECT_EQ(proxyShapesInTree(*worlds.collisionWorld), activeProxyShapesOf(worlds.collisionBodies));
		worlds.scene->simulate(0.5f);
	}
}

TEST(RemovalTest, AnActivationThatRunsOutOfMemoryLeavesTheBodyInactiveWithNoBoxes)
{
	constexpr int cMostAllocations = 1000;
	Worlds worlds;
	RigidBody *body = worlds.rigidBodies[1];
	ASSERT_FALSE(body->isActive());
	const std::set<const ProxyShape *> before = proxyShapesInTree(worlds.scene->world);
	for (int allowed = 0; allowed < cMostAllocations; ++allowed)
	{
		failing_allocation::failAfter(allowed);
		bool thrown = false;
		try
		{
			body->setIsActive(true);
		}
		catch (const std::bad_alloc &)
		{
			thrown = true;
		}
		failing_allocation::disarm();
		if (!thrown)
		{
			ASSERT_TRUE(body->isActive());
			EXPECT_EQ(proxyShapesInTree(worlds.scene->world), activeProxyShapesOf(worlds.dynamicsWorldBodies()));
			worlds.scene->simulate(0.5f);
			return;
		}
		ASSERT_FALSE(body->isActive()) << "allocation " << allowed << " failed";
		ASSERT_EQ(proxyShapesInTree(worlds.scene->world), before) << "allocation " << allowed << " failed";
	}
	ADD_FAILURE() << "the activation never completed";
}

// Once a scene has run, its steps reuse what the earlier ones made room for: piles resting, bodies moving in
// islands of their own and joints (a chain solved whole, a pair joined twice), awake throughout.
TEST(RemovalTest, AStepOfAWarmedUpWorldAllocatesNothing)
{
	Scene scene;
	RigidBody *floor = scene.createFloor();
	std::vector<RigidBody *> bodies;
	for (int level = 0; level < 3; ++level)
		bodies.push_back(scene.createUnitBox(Vector3(0.0f, 0.5f + static_cast<float>(level), 0.0f)));
	bodies.push_back(scene.createUnitBox(Vector3(4.0f, 0.5f, 0.0f)));
	bodies.push_back(scene.createSphere(Vector3(-4.0f, 0.5f, 0.0f), 0.5f, 1.0f));
	// A chain hanging from the floor's body, and a pair resting on the floor: no new pairs of bodies come up.
	RigidBody *previous = floor;
	for (int link = 0; link < 3; ++link)
	{
		const float height = 6.0f - 1.5f * static_cast<float>(link);
		RigidBody *next = scene.createUnitBox(Vector3(8.0f, height, 0.0f));
		joinByBall(scene, previous, next, Vector3(8.0f, height + 0.75f, 0.0f), KESTRUNE_NON_LINEAR_GAUSS_SEIDEL);
		bodies.push_back(next);
		previous = next;
	}
	RigidBody *pairFirst = scene.createUnitBox(Vector3(-8.0f, 0.5f, 0.0f));
	RigidBody *pairSecond = scene.createUnitBox(Vector3(-6.5f, 0.5f, 0.0f));
	joinByBall(scene, pairFirst, pairSecond, Vector3(-7.25f, 0.5f, 0.5f), KESTRUNE_BAUMGARTE_JOINTS);
	joinByBall(scene, pairFirst, pairSecond, Vector3(-7.25f, 0.5f, -0.5f), KESTRUNE_BAUMGARTE_JOINTS);
	bodies.push_back(pairFirst);
	bodies.push_back(pairSecond);
	for (RigidBody *body : bodies)
		body->setIsAllowedToSleep(false);
	bodies[3]->setLinearVelocity(Vector3(0.0f, 0.0f, 1.0f));
	bodies[4]->setLinearVelocity(Vector3(0.0f, 0.0f, -1.0f));
	scene.simulate(0.5f);
	EXPECT_TRUE(allocatesNothing([&] { scene.simulate(0.5f); }));
}
