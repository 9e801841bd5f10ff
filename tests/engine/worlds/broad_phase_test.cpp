// The world's tree of enlarged boxes kept in step with the bodies: attachment, moves, steps, removal and the
// active flag.

#include "engine_scene.h"

#include "engine/bodies/collision_body.h"
#include "engine/worlds/collision_world.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace engine_scene;

namespace {

// Taken from the tree itself, so the expected boxes follow any change to its padding.
constexpr float cGap = DynamicAABBTree::cGap;
constexpr float cStretch = DynamicAABBTree::cDisplacementMultiplier;
// The padding is added in float to coordinates of a few metres.
constexpr float cPaddingTolerance = 1e-5f;

// Returns a copy, so a box taken before a move or a step can be compared with the one after it.
AABB fatBoxOf(CollisionWorld &world, const ProxyShape &proxyShape)
{
	return world.getBroadPhase().getFatAABB(proxyShape);
}

// The fat box is the exact box with the gap on every side, and with the stretch on the side of the motion.
::testing::AssertionResult isPaddedBox(const AABB &fat, const AABB &exact, const Vector3 &stretch = Vector3())
{
	for (int axis = 0; axis < 3; ++axis)
	{
		// Clamping against zero sends each stretch component to one side only: a stretch of -0.2
		// lowers the minimum by 0.2 and leaves the maximum with just the gap.
		const float expectedMin = exact.minimum[axis] - cGap + std::min(stretch[axis], 0.0f);
		const float expectedMax = exact.maximum[axis] + cGap + std::max(stretch[axis], 0.0f);
		if (std::fabs(fat.minimum[axis] - expectedMin) > cPaddingTolerance ||
		    std::fabs(fat.maximum[axis] - expectedMax) > cPaddingTolerance)
			return ::testing::AssertionFailure() << "axis " << axis << ": fat " << fat.minimum[axis] << ".." << fat.maximum[axis]
			                                     << ", expected " << expectedMin << ".." << expectedMax;
	}
	return ::testing::AssertionSuccess();
}

::testing::AssertionResult contains(const AABB &fat, const AABB &exact)
{
	if (fat.contains(exact))
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "the fat box does not contain the exact box";
}

// Members are destroyed in reverse order, so the world goes first, while the shapes its proxy
// shapes point to still exist. Keep the world last.
struct CollisionScene
{
	BoxShape box{Vector3(1.0f, 2.0f, 3.0f)};
	SphereShape sphere{0.5f};
	CollisionWorld world;
};

using Pair = std::set<const ProxyShape *>;

// The pairs a pair search reports as new.
std::set<Pair> newPairs(CollisionWorld &world)
{
	// A Pair is a set of two pointers, so the order in which the callback receives them does not
	// matter. The search also changes the broad phase: pairs it reports become known, and a second
	// call with nothing moved returns an empty set.
	std::set<Pair> found;
	world.getBroadPhase().computeNewPairs([&](ProxyShape &a, ProxyShape &b) { found.insert(Pair{&a, &b}); });
	return found;
}

} // namespace

TEST(BroadPhaseTest, AttachedProxyShapesEnterPaddedByTheGap)
{
	CollisionScene scene;
	// The body is both moved and turned, and the first shape has an offset of its own, so a box
	// built from only one of the two transforms would not match.
	CollisionBody *body = scene.world.createCollisionBody(Transform(Vector3(1.0f, 2.0f, 3.0f), Vector3(0.3f, -1.2f, 2.5f)));
	ProxyShape *first = body->addCollisionShape(&scene.box, at(Vector3(0.5f, 0.0f, 0.0f)));
	ProxyShape *second = body->addCollisionShape(&scene.sphere, Transform::identity());

	for (const ProxyShape *proxyShape : {first, second})
	{
		// Ids in the tree start at 0; a proxy shape outside it has -1.
		ASSERT_GE(proxyShape->getBroadPhaseId(), 0);
		EXPECT_TRUE(isPaddedBox(fatBoxOf(scene.world, *proxyShape), proxyShape->computeWorldAABB()));
	}
	EXPECT_EQ(proxyShapesInTree(scene.world), (std::set<const ProxyShape *>{first, second}));
}

TEST(BroadPhaseTest, MovesWithinTheGapKeepTheBoxAndLargerOnesRefitIt)
{
	CollisionScene scene;
	CollisionBody *body = scene.world.createCollisionBody(Transform::identity());
	ProxyShape *proxyShape = body->addCollisionShape(&scene.sphere, Transform::identity());
	// A snapshot of the padded box, kept to show that the small move below leaves it alone.
	const AABB inserted = fatBoxOf(scene.world, *proxyShape);

	// The gap is 0.1 m (the 0.5 m ball has a fat box of 0.6 m half-size), so a move of 0.05 m
	// stays inside.
	body->setTransform(at(Vector3(0.05f, 0.0f, 0.0f)));
	const AABB afterSmallMove = fatBoxOf(scene.world, *proxyShape);
	EXPECT_TRUE(contains(afterSmallMove, proxyShape->computeWorldAABB()));
	// Exact equality is meant: a box refitted around the new position would also contain the ball,
	// but would be shifted by 0.05 m.
	EXPECT_TRUE(afterSmallMove.minimum == inserted.minimum && afterSmallMove.maximum == inserted.maximum);

	// A collision body's teleport stretches nothing.
	body->setTransform(at(Vector3(5.0f, 0.0f, 0.0f)));
	EXPECT_TRUE(isPaddedBox(fatBoxOf(scene.world, *proxyShape), proxyShape->computeWorldAABB()));
}

TEST(BroadPhaseTest, ARigidBodysTeleportStretchesItsBoxAlongItsVelocity)
{
	Scene scene;
	RigidBody *body = scene.createSphere(Vector3(), 0.5f, 1.0f);
	ProxyShape *proxyShape = body->getProxyShapesList();
	// One positive, one zero and one negative component: the stretch must show at the maximum of
	// x, nowhere on y, and at the minimum of z.
	const Vector3 velocity(6.0f, 0.0f, -3.0f);
	// Set before the teleport, because the refit during setTransform is what reads the velocity.
	body->setLinearVelocity(velocity);

	body->setTransform(at(Vector3(10.0f, 0.0f, 0.0f)));
	// Before the first step the world's step is the 60 Hz one.
	const Vector3 stretch = velocity * (cStretch * DynamicsWorld::cInitialTimeStep);
	// With a 1/60 s step the velocity covers 0.1 m in x and -0.05 m in z, each then multiplied by
	// cStretch.
	EXPECT_TRUE(isPaddedBox(fatBoxOf(scene.world, *proxyShape), proxyShape->computeWorldAABB(), stretch));
}

TEST(BroadPhaseTest, StepsKeepEveryMovingProxyShapeInsideItsBox)
{
	Scene scene;
	scene.createFloor();
	RigidBody *box = scene.createUnitBox(Vector3(0.0f, 3.0f, 0.0f));
	RigidBody *ball = scene.createSphere(Vector3(0.3f, 5.0f, 0.2f), 0.5f, 1.0f);
	ball->setAngularVelocity(Vector3(1.0f, 2.0f, 3.0f));
	bool refitted = false;
	for (int step = 0; step < 180; ++step)
	{
		// Taken before the step, so that the check at the end of the loop compares the boxes on
		// either side of one update.
		const AABB before = fatBoxOf(scene.world, *box->getProxyShapesList());
		scene.world.update(cTimeStep);
		for (RigidBody *body : {box, ball})
		{
			SCOPED_TRACE(step);
			const ProxyShape &proxyShape = *body->getProxyShapesList();
			EXPECT_TRUE(contains(fatBoxOf(scene.world, proxyShape), proxyShape.computeWorldAABB()));
		}
		// Records that at least one step moved the padded box outside its previous one. Without
		// this, the containment checks could pass on a box that never needed refitting.
		refitted = refitted || !before.contains(fatBoxOf(scene.world, *box->getProxyShapesList()));
	}
	EXPECT_TRUE(refitted);
}

TEST(BroadPhaseTest, RemovedProxyShapesAndDestroyedBodiesLeaveTheTree)
{
	CollisionScene scene;
	CollisionBody *kept = scene.world.createCollisionBody(Transform::identity());
	ProxyShape *first = kept->addCollisionShape(&scene.box, Transform::identity());
	ProxyShape *middle = kept->addCollisionShape(&scene.sphere, at(Vector3(1.0f, 0.0f, 0.0f)));
	ProxyShape *last = kept->addCollisionShape(&scene.sphere, at(Vector3(2.0f, 0.0f, 0.0f)));
	CollisionBody *destroyed = scene.world.createCollisionBody(at(Vector3(0.0f, 1.0f, 0.0f)));
	destroyed->addCollisionShape(&scene.box, Transform::identity());

	// Removes the middle one of three, so the proxy shapes added before and after it both have to
	// survive.
	kept->removeCollisionShape(middle);
	// This body still has its shape attached, so destroying the body must take the proxy shape out
	// of the tree as well.
	scene.world.destroyCollisionBody(destroyed);

	EXPECT_EQ(proxyShapesInTree(scene.world), (std::set<const ProxyShape *>{first, last}));
	for (const ProxyShape *proxyShape : {first, last})
		EXPECT_TRUE(isPaddedBox(fatBoxOf(scene.world, *proxyShape), proxyShape->computeWorldAABB()));
}

TEST(BroadPhaseTest, ARemovedProxyShapeTakesItsPairsWithItAndNoOthers)
{
	CollisionScene scene;
	// Balls 0.8 m apart in a row: each fat box (0.6 m half-size) overlaps its neighbours' and no others.
	std::vector<CollisionBody *> bodies;
	// Centres 0.8 m apart are closer than the 1.2 m sum of two half-sizes, while the next but one,
	// at 1.6 m, is clear.
	std::vector<ProxyShape *> balls;
	for (int i = 0; i < 4; ++i)
	{
		bodies.push_back(scene.world.createCollisionBody(at(Vector3(0.8f * static_cast<float>(i), 0.0f, 0.0f))));
		balls.push_back(bodies.back()->addCollisionShape(&scene.sphere, Transform::identity()));
	}
	EXPECT_EQ(newPairs(scene.world), (std::set<Pair>{{balls[0], balls[1]}, {balls[1], balls[2]}, {balls[2], balls[3]}}));
	// Nothing has moved since the last search, so all three pairs are known and none is reported
	// again.
	EXPECT_TRUE(newPairs(scene.world).empty());

	bodies[1]->removeCollisionShape(balls[1]);
	// The tree hands the freed node to the new ball in the same place: its pairs are new again.
	ProxyShape *again = bodies[1]->addCollisionShape(&scene.sphere, Transform::identity());
	// A search around the third ball finds its pair with the fourth still known.
	scene.world.getBroadPhase().askForPairCheck(*balls[2]);
	// The pair of the third and fourth balls is absent because the removal did not touch it. The
	// expected pairs name the new proxy shape, since the pointer in balls[1] belongs to the
	// removed one.
	EXPECT_EQ(newPairs(scene.world), (std::set<Pair>{{balls[0], again}, {again, balls[2]}}));

	// Boxes that part forget their pair, and meeting again makes it new.
	bodies[3]->setTransform(at(Vector3(10.0f, 0.0f, 0.0f)));
	// This search has to run between the two moves, so that the broad phase sees the boxes apart.
	EXPECT_TRUE(newPairs(scene.world).empty());
	// 2.4 m is the ball's original place, 3 · 0.8, where it overlaps the third ball again.
	bodies[3]->setTransform(at(Vector3(2.4f, 0.0f, 0.0f)));
	EXPECT_EQ(newPairs(scene.world), (std::set<Pair>{{balls[2], balls[3]}}));
}

TEST(BroadPhaseTest, InactiveBodiesHaveNoBoxesAndGetThemBackWhenActivated)
{
	CollisionScene scene;
	CollisionBody *body = scene.world.createCollisionBody(Transform::identity());
	ProxyShape *before = body->addCollisionShape(&scene.box, Transform::identity());

	body->setIsActive(false);
	// Adding a shape and moving the body while it is inactive must both take effect later:
	// activation has to insert both shapes at the position set here, not at the one from before.
	ProxyShape *whileInactive = body->addCollisionShape(&scene.sphere, at(Vector3(0.0f, 3.0f, 0.0f)));
	body->setTransform(at(Vector3(4.0f, 0.0f, 0.0f)));
	EXPECT_EQ(before->getBroadPhaseId(), -1);
	EXPECT_EQ(whileInactive->getBroadPhaseId(), -1);
	EXPECT_TRUE(proxyShapesInTree(scene.world).empty());

	body->setIsActive(true);
	EXPECT_EQ(proxyShapesInTree(scene.world), (std::set<const ProxyShape *>{before, whileInactive}));
	for (const ProxyShape *proxyShape : {before, whileInactive})
		EXPECT_TRUE(isPaddedBox(fatBoxOf(scene.world, *proxyShape), proxyShape->computeWorldAABB()));
}
