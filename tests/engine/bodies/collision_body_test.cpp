// The state every body keeps and a body's list of proxy shapes: attachment, removal, and what the collision-body
// operations leave alone on a rigid body.

#include "../worlds/engine_scene.h"

#include "engine/bodies/collision_body.h"
#include "engine/worlds/collision_world.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine_scene;

namespace {

// Follows the links from the head until the null that ends the chain, so the vector keeps the
// body's own order and a body without shapes gives an empty one. Comparing whole vectors checks
// the order and the links as well as the membership.
std::vector<ProxyShape *> listOf(const CollisionBody &body)
{
	std::vector<ProxyShape *> list;
	for (ProxyShape *proxyShape = body.getProxyShapesList(); proxyShape != nullptr; proxyShape = proxyShape->getNext())
		list.push_back(proxyShape);
	return list;
}

struct CollisionScene
{
	// Members are destroyed in reverse order, so the sphere outlives the world whose proxy shapes
	// point to it. The body's initialiser calls the world, which must therefore be declared before
	// it.
	SphereShape sphere{0.5f};
	CollisionWorld world;
	CollisionBody *body = world.createCollisionBody(at(Vector3(1.0f, 2.0f, 3.0f)));
};

} // namespace

TEST(CollisionBodyTest, ANewBodyIsDynamicActiveAwakeAndAllowedToSleep)
{
	CollisionScene scene;
	const CollisionBody &body = *scene.body;
	EXPECT_EQ(body.getType(), BodyType::Dynamic);
	EXPECT_TRUE(body.isActive());
	EXPECT_FALSE(body.isSleeping());
	EXPECT_TRUE(body.isAllowedToSleep());
	EXPECT_EQ(body.getUserData(), nullptr);
	EXPECT_EQ(body.getProxyShapesList(), nullptr);
}

TEST(CollisionBodyTest, ProxyShapesListNewestFirstAndRemovalRelinksTheRest)
{
	CollisionScene scene;
	CollisionBody &body = *scene.body;
	ProxyShape *first = body.addCollisionShape(&scene.sphere, Transform::identity());
	ProxyShape *second = body.addCollisionShape(&scene.sphere, Transform::identity());
	ProxyShape *third = body.addCollisionShape(&scene.sphere, Transform::identity());
	ProxyShape *fourth = body.addCollisionShape(&scene.sphere, Transform::identity());
	// Each attachment goes in at the head, so the list runs backwards through the order of the
	// calls.
	EXPECT_EQ(listOf(body), (std::vector<ProxyShape *>{fourth, third, second, first}));

	// The three removals take the three places a node can have: second lies between two others,
	// fourth is the head, and first is by then the tail.
	body.removeCollisionShape(second);
	EXPECT_EQ(listOf(body), (std::vector<ProxyShape *>{fourth, third, first}));
	body.removeCollisionShape(fourth);
	EXPECT_EQ(listOf(body), (std::vector<ProxyShape *>{third, first}));
	body.removeCollisionShape(first);
	EXPECT_EQ(listOf(body), (std::vector<ProxyShape *>{third}));
}

TEST(CollisionBodyTest, AProxyShapeStartsWithMassOneTheDefaultBitsAndItsOwnTransform)
{
	CollisionScene scene;
	// A quaternion of length 2, so that any normalising on the way in would show.
	const Transform local(Vector3(0.5f, 0.0f, 0.0f), Quaternion(0.0f, 0.0f, 0.0f, 2.0f));
	const ProxyShape &proxyShape = *scene.body->addCollisionShape(&scene.sphere, local);
	EXPECT_EQ(proxyShape.getBody(), scene.body);
	EXPECT_EQ(proxyShape.getCollisionShape(), &scene.sphere);
	EXPECT_EQ(proxyShape.getMass(), 1.0f);
	EXPECT_EQ(proxyShape.getCollisionCategoryBits(), 0x0001);
	EXPECT_EQ(proxyShape.getCollideWithMaskBits(), 0xFFFF);
	EXPECT_EQ(proxyShape.getUserData(), nullptr);
	// Kept as given: the orientation is not normalised.
	EXPECT_TRUE(proxyShape.getLocalToBodyTransform().orientation == local.orientation);
	// The body stands at (1, 2, 3) and the shape is offset by 0.5 along x, which gives (1.5, 2,
	// 3).
	EXPECT_TRUE(proxyShape.getLocalToWorldTransform().position == Vector3(1.5f, 2.0f, 3.0f));
}

TEST(CollisionBodyTest, SleepingAndItsPermissionOnACollisionBodyAreFlagsOnly)
{
	CollisionScene scene;
	CollisionBody &body = *scene.body;
	body.setIsSleeping(true);
	EXPECT_TRUE(body.isSleeping());
	// Withdrawing the permission also wakes a body that is asleep.
	body.setIsAllowedToSleep(false);
	EXPECT_FALSE(body.isSleeping());
	EXPECT_FALSE(body.isAllowedToSleep());
}

TEST(CollisionBodyTest, ACollisionBodyAttachmentOnARigidBodyCountsOnlyAtTheNextRecomputation)
{
	Scene scene;
	RigidBody *body = scene.createSphere(Vector3(), 0.5f, 2.0f);
	// Calls through this reference reach the attachment that takes no mass: the shape gets the
	// default of 1 and the body's total stays at 2.
	CollisionBody &asCollisionBody = *body;
	ProxyShape *unweighed = asCollisionBody.addCollisionShape(scene.makeShape<SphereShape>(0.5f), at(Vector3(3.0f, 0.0f, 0.0f)));
	EXPECT_EQ(unweighed->getMass(), 1.0f);
	EXPECT_EQ(body->getMass(), 2.0f);

	body->addCollisionShape(scene.makeShape<SphereShape>(0.5f), Transform::identity(), 3.0f);
	// This attachment recomputes from the whole list, so the earlier shape is counted too: 2 + 1 +
	// 3.
	EXPECT_EQ(body->getMass(), 6.0f);

	// Removal through the collision-body view is the rigid body's own: the masses are counted again.
	asCollisionBody.removeCollisionShape(unweighed);
	EXPECT_EQ(body->getMass(), 5.0f);
	// The shape at x = 3 no longer pulls the centre away from the body's origin.
	EXPECT_TRUE(body->getCenterOfMassWorld() == Vector3());
}

TEST(CollisionBodyTest, DestroyingABodyLeavesItsShapesToTheCaller)
{
	CollisionScene scene;
	scene.body->addCollisionShape(&scene.sphere, Transform::identity());
	scene.world.destroyCollisionBody(scene.body);
	CollisionBody *other = scene.world.createCollisionBody(Transform::identity());
	EXPECT_NE(other->addCollisionShape(&scene.sphere, Transform::identity()), nullptr);
	// The second body created has id 0 again, the id given up by the destroyed one.
	EXPECT_EQ(other->getId(), 0u);
}
