/*
 * Checks which bodies a ray, a box or another body finds in a world, how category and mask bits
 * filter them, and what inactive bodies and null handles give. The queries answer through
 * callbacks, which the fixture registers before each test and whose reports end up in the shared
 * lists gHits, gOverlaps and gPairs. A test runs a query and then reads those lists, so it must
 * clear them between queries whose reports it wants to tell apart. The last test works without the
 * fixture and steps a dynamics world, where the same bits decide what a floor holds.
 */
#include "kestrune.h"

#include "physics_scene.h"
#include "query_recorders.h"
#include "query_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using physics_scene::cRestingHeightTolerance;
using physics_scene::positionOf;
using physics_scene::Scene;
using namespace query_recorders;
using query_scene::QueryScene;

namespace {

// Every query reports to the recorders.
class WorldQueryTest : public RecordingTest
{
protected:
	void SetUp() override
	{
		RecordingTest::SetUp();
		SetRaycastCallback(recordHit);
		SetOverlapCallback(recordOverlap);
		SetCollisionCallback(recordPair);
	}

	QueryScene scene;
};

bool contains(const std::vector<CollisionBody *> &bodies, CollisionBody *body)
{
	return std::find(bodies.begin(), bodies.end(), body) != bodies.end();
}

const Vector3 cOrigin(0.0f, 0.0f, 0.0f);

// Every query that takes a category mask, on a scene where the query would find the probe's neighbour; it returns
// how many reports arrived.
struct MaskedQuery
{
	const char *name;
	// The common signature lets one loop drive every query. The ray, line and box queries leave
	// the probe unnamed because they search the whole world and have no body to start from.
	size_t (*run)(CollisionWorld *world, CollisionBody *probe, uint16_t mask);
};

const MaskedQuery cMaskedQueries[] = {
	{"CollisionWorldRaycast",
	 [](CollisionWorld *world, CollisionBody *, uint16_t mask) {
		 // The ray runs along the x axis through the origin, where the tests put their target. A
		 // sphere of radius 1 there is crossed between x = -1 and x = 1.
		 const Ray ray{Vector3(-5.0f, 0.0f, 0.0f), Vector3(5.0f, 0.0f, 0.0f), 1.0f};
		 CollisionWorldRaycast(world, &ray, mask);
		 return gHits.size();
	 }},
	{"CollisionWorldLinecast",
	 [](CollisionWorld *world, CollisionBody *, uint16_t mask) {
		 const Vector3 from(-5.0f, 0.0f, 0.0f), to(5.0f, 0.0f, 0.0f);
		 CollisionWorldLinecast(world, &from, &to, mask);
		 return gHits.size();
	 }},
	{"CollisionWorldTestAABBOverlap",
	 [](CollisionWorld *world, CollisionBody *, uint16_t mask) {
		 const AABB box(Vector3(-1.0f, -1.0f, -1.0f), Vector3(1.0f, 1.0f, 1.0f));
		 CollisionWorldTestAABBOverlap(world, &box, mask);
		 return gOverlaps.size();
	 }},
	{"CollisionWorldTestOverlap",
	 [](CollisionWorld *world, CollisionBody *probe, uint16_t mask) {
		 CollisionWorldTestOverlap(world, probe, mask);
		 return gOverlaps.size();
	 }},
	{"CollisionWorldTestCollision",
	 [](CollisionWorld *world, CollisionBody *probe, uint16_t mask) {
		 CollisionWorldTestCollision(world, probe, mask);
		 return gPairs.size();
	 }},
};

} // namespace

TEST_F(WorldQueryTest, ACategoryMaskSelectsTheShapesItSharesABitWith)
{
	struct Case
	{
		const char *name;
		uint16_t targetCategory;
		uint16_t mask;
		bool found;
	};
	// A shape is found when category & mask is not zero: 0x0006 & 0x0004 leaves 0x0004, while
	// 0x0006 & 0x0009 leaves 0. A zero on either side can therefore never match.
	const Case cases[] = {
		{"the default category and every bit", 0x0001, 0xFFFF, true},
		{"a mask of 0 selects nothing", 0x0001, 0x0000, false},
		{"category 0 is never seen", 0x0000, 0xFFFF, false},
		{"a shared bit", 0x0006, 0x0004, true},
		{"no shared bit", 0x0006, 0x0009, false},
	};
	for (const MaskedQuery &query : cMaskedQueries)
		for (const Case &c : cases)
		{
			SCOPED_TRACE(::testing::Message() << query.name << ": " << c.name);
			// A new scene for each pairing keeps the bits set for one case from reaching the next;
			// the fixture's own scene stays empty here.
			QueryScene local;
			// The probe sits to the side of the ray, so that only the target is cast against.
			CollisionBody *probe = local.sphere(0.5f, Vector3(0.0f, 0.0f, 1.2f));
			// The centres are 1.2 apart and the radii add up to 1.5, so the two body queries have
			// a real contact to report whenever the mask lets it through.
			CollisionBody *target = local.sphere(1.0f, cOrigin);
			ProxyShapeSetCollisionCategoryBits(CollisionBodyGetProxyShapesList(target), c.targetCategory);
			// With category 0 the probe is invisible to every mask. Without this the box query
			// would also report the probe, which reaches in to z = 0.7, and the count would be 2
			// instead of 1.
			ProxyShapeSetCollisionCategoryBits(CollisionBodyGetProxyShapesList(probe), 0);
			clearRecords();
			EXPECT_EQ(query.run(local.world(), probe, c.mask), c.found ? 1u : 0u);
		}
}

TEST_F(WorldQueryTest, ChangedBitsTakeEffectAtTheNextQuery)
{
	CollisionBody *a = scene.sphere(1.0f, cOrigin);
	// Spheres of radius 1 with centres 1.5 apart overlap by 0.5 throughout the test, so only the
	// filter bits can change the result.
	CollisionBody *b = scene.sphere(1.0f, Vector3(1.5f, 0.0f, 0.0f));
	ProxyShape *shapeB = CollisionBodyGetProxyShapesList(b);
	CollisionWorldTestAllCollision(scene.world());
	EXPECT_EQ(gPairs.size(), 1u);

	ProxyShapeSetCollideWithMaskBits(shapeB, 0);
	gPairs.clear();
	CollisionWorldTestAllCollision(scene.world());
	EXPECT_TRUE(gPairs.empty()) << "a collide-with mask of 0 pairs with nothing";

	// The second body now accepts everything but has category 0x0002, which the first body's mask
	// 0x0001 does not contain (0x0001 & 0x0002 is 0). One refusing side is enough to drop the
	// pair.
	ProxyShapeSetCollideWithMaskBits(shapeB, 0xFFFF);
	ProxyShapeSetCollisionCategoryBits(shapeB, 0x0002);
	ProxyShapeSetCollideWithMaskBits(CollisionBodyGetProxyShapesList(a), 0x0001);
	gPairs.clear();
	CollisionWorldTestAllCollision(scene.world());
	EXPECT_TRUE(gPairs.empty()) << "each mask must meet the other's category";

	// 0x0003 & 0x0002 is not zero, so both directions agree again and the pair returns, although
	// neither body has moved.
	ProxyShapeSetCollideWithMaskBits(CollisionBodyGetProxyShapesList(a), 0x0003);
	gPairs.clear();
	CollisionWorldTestAllCollision(scene.world());
	EXPECT_EQ(gPairs.size(), 1u);
}

TEST_F(WorldQueryTest, InactiveBodiesAreNeverHitNorFound)
{
	CollisionBody *target = scene.sphere(1.0f, cOrigin);
	CollisionBody *neighbour = scene.sphere(1.0f, Vector3(0.0f, 0.0f, 1.5f));
	// Out of the masked queries' sight, as the probes above are.
	ProxyShape *neighbourShape = CollisionBodyGetProxyShapesList(neighbour);
	ProxyShapeSetCollisionCategoryBits(neighbourShape, 0);
	BodySetIsActive(target, false);
	// The inactive target is itself passed as the probe, so the last two queries check an inactive
	// starting body while the first three check an inactive candidate.
	for (const MaskedQuery &query : cMaskedQueries)
	{
		SCOPED_TRACE(query.name);
		clearRecords();
		EXPECT_EQ(query.run(scene.world(), target, 0xFFFF), 0u);
	}
	// The neighbour has to be visible again for the checks below to mean anything: it touches the
	// target, so the target's inactivity is the one thing left that can keep the lists empty.
	ProxyShapeSetCollisionCategoryBits(neighbourShape, 0x0001);
	CollisionWorldTestAllCollision(scene.world());
	EXPECT_TRUE(gPairs.empty());
	// The inactive body is also not found from its neighbour.
	CollisionWorldTestOverlap(scene.world(), neighbour, 0xFFFF);
	EXPECT_TRUE(gOverlaps.empty());
}

TEST_F(WorldQueryTest, OverlapQueriesReportEachBodyOnce)
{
	CollisionBody *probe = scene.box(Vector3(2.0f, 0.5f, 0.5f), cOrigin);
	// The body has two spheres of radius 0.5 at height 0.9. Their lowest points lie at y = 0.4,
	// under the probe's top at y = 0.5, so both shapes overlap the probe and could each cause a
	// report.
	CollisionBody *twoShapes = scene.body(Vector3(0.0f, 0.9f, 0.0f));
	scene.attach(twoShapes, scene.sphereShape(0.5f), Vector3(-1.0f, 0.0f, 0.0f));
	scene.attach(twoShapes, scene.sphereShape(0.5f), Vector3(1.0f, 0.0f, 0.0f));
	CollisionBody *apart = scene.sphere(0.5f, Vector3(0.0f, 5.0f, 0.0f));

	CollisionWorldTestOverlap(scene.world(), probe, 0xFFFF);
	EXPECT_EQ(gOverlaps, std::vector<CollisionBody *>{twoShapes}) << "the probe itself is never reported";

	gOverlaps.clear();
	const AABB everything(Vector3(-10.0f, -10.0f, -10.0f), Vector3(10.0f, 10.0f, 10.0f));
	CollisionWorldTestAABBOverlap(scene.world(), &everything, 0xFFFF);
	// The box query starts from no body, so the probe counts as well: three bodies are reported,
	// although they carry four shapes.
	EXPECT_EQ(gOverlaps.size(), 3u);
	EXPECT_TRUE(contains(gOverlaps, probe) && contains(gOverlaps, twoShapes) && contains(gOverlaps, apart));

	// Two touching pairs of shapes, so two reports.
	CollisionWorldTestBodyCollision(scene.world(), twoShapes, probe);
	EXPECT_EQ(gPairs.size(), 2u);
}

TEST_F(WorldQueryTest, TheBoxQueryUsesTheEnlargedBoxes)
{
	CollisionBody *body = scene.box(Vector3(1.0f, 1.0f, 1.0f), cOrigin);
	// The exact box ends at x = 1 and the enlarged one at x = 1.1. A query box starting at x =
	// 1.05 meets only the enlarged one.
	const AABB inTheGap(Vector3(1.05f, -0.5f, -0.5f), Vector3(2.0f, 0.5f, 0.5f));
	CollisionWorldTestAABBOverlap(scene.world(), &inTheGap, 0xFFFF);
	EXPECT_EQ(gOverlaps, std::vector<CollisionBody *>{body});
	EXPECT_FALSE(CollisionBodyTestAABBOverlap(body, &inTheGap)) << "the exact box does not reach it";
}

TEST_F(WorldQueryTest, BodyPairTests)
{
	CollisionBody *a = scene.sphere(1.0f, cOrigin);
	CollisionBody *b = scene.sphere(1.0f, Vector3(1.5f, 0.0f, 0.0f));
	// On each axis the centres are 1.9 apart, less than the 2.0 the boxes need to meet, but the
	// straight distance is about 2.69, more than the two radii together.
	CollisionBody *boxesMeet = scene.sphere(1.0f, Vector3(1.9f, 1.9f, 0.0f));
	// A body without shapes has nothing to overlap with, even at the very centre of the other
	// sphere.
	CollisionBody *empty = scene.body(cOrigin);
	EXPECT_TRUE(CollisionWorldTestBodyOverlap(scene.world(), a, b));
	EXPECT_TRUE(CollisionWorldTestBodyAABBOverlap(scene.world(), a, b));
	EXPECT_FALSE(CollisionWorldTestBodyOverlap(scene.world(), a, boxesMeet)) << "the boxes meet, the spheres do not";
	EXPECT_TRUE(CollisionWorldTestBodyAABBOverlap(scene.world(), a, boxesMeet));
	EXPECT_FALSE(CollisionWorldTestBodyOverlap(scene.world(), a, empty));

	BodySetIsActive(b, false);
	EXPECT_TRUE(CollisionWorldTestBodyOverlap(scene.world(), a, b)) << "the exact test ignores the active flag";
	EXPECT_FALSE(CollisionWorldTestBodyAABBOverlap(scene.world(), a, b));
	// Like the exact overlap test, the contact query for a named pair still reports when one of
	// the bodies is inactive.
	CollisionWorldTestBodyCollision(scene.world(), a, b);
	EXPECT_EQ(gPairs.size(), 1u);
}

// Each call has one null handle among otherwise valid arguments, so a result can be traced to that
// handle. The void queries are judged together by the lists staying empty.
TEST_F(WorldQueryTest, NullHandlesGiveNothing)
{
	CollisionBody *body = scene.sphere(1.0f, cOrigin);
	const Ray ray{Vector3(-5.0f, 0.0f, 0.0f), Vector3(5.0f, 0.0f, 0.0f), 1.0f};
	const AABB box(Vector3(-1.0f, -1.0f, -1.0f), Vector3(1.0f, 1.0f, 1.0f));
	CollisionWorldRaycast(nullptr, &ray, 0xFFFF);
	CollisionWorldLinecast(nullptr, &ray.point1, &ray.point2, 0xFFFF);
	CollisionWorldTestAABBOverlap(nullptr, &box, 0xFFFF);
	CollisionWorldTestOverlap(nullptr, body, 0xFFFF);
	CollisionWorldTestOverlap(scene.world(), nullptr, 0xFFFF);
	CollisionWorldTestBodyCollision(nullptr, body, body);
	CollisionWorldTestBodyCollision(scene.world(), nullptr, body);
	CollisionWorldTestBodyCollision(scene.world(), body, nullptr);
	CollisionWorldTestCollision(nullptr, body, 0xFFFF);
	CollisionWorldTestCollision(scene.world(), nullptr, 0xFFFF);
	CollisionWorldTestAllCollision(nullptr);
	EXPECT_TRUE(gHits.empty() && gOverlaps.empty() && gPairs.empty());
	EXPECT_FALSE(CollisionWorldTestBodyOverlap(nullptr, body, body));
	EXPECT_FALSE(CollisionWorldTestBodyOverlap(scene.world(), nullptr, body));
	EXPECT_FALSE(CollisionWorldTestBodyAABBOverlap(nullptr, body, body));
	EXPECT_FALSE(CollisionWorldTestBodyAABBOverlap(scene.world(), body, nullptr));
	// With no world or no shape to ask about, the result is a box with both corners at the origin,
	// and not an uninitialised one.
	const AABB none = CollisionWorldGetWorldAABB(nullptr, CollisionBodyGetProxyShapesList(body));
	const AABB noShape = CollisionWorldGetWorldAABB(scene.world(), nullptr);
	for (const AABB &zero : {none, noShape})
		EXPECT_TRUE(zero.minimum.x == 0.0f && zero.minimum.y == 0.0f && zero.minimum.z == 0.0f &&
					zero.maximum.x == 0.0f && zero.maximum.y == 0.0f && zero.maximum.z == 0.0f);
}

TEST_F(WorldQueryTest, TheWorldBoxIsTheEnlargedBoxOfAnActiveBody)
{
	CollisionBody *body = scene.box(Vector3(1.0f, 1.0f, 1.0f), cOrigin);
	ProxyShape *shape = CollisionBodyGetProxyShapesList(body);
	const AABB fat = CollisionWorldGetWorldAABB(scene.world(), shape);
	// Half extent 1 plus a margin of 0.1 on each side gives -1.1 and 1.1.
	EXPECT_FLOAT_EQ(fat.minimum.x, -1.1f);
	EXPECT_FLOAT_EQ(fat.maximum.y, 1.1f);
	const AABB exact = ProxyShapeGetWorldAABB(shape);
	EXPECT_TRUE(AABBContains(&fat, &exact));

	// Once inactive, the body no longer has an enlarged box in the world, and the same call gives
	// the zero box that a null handle gives.
	BodySetIsActive(body, false);
	const AABB inactive = CollisionWorldGetWorldAABB(scene.world(), shape);
	EXPECT_TRUE(inactive.minimum.x == 0.0f && inactive.maximum.x == 0.0f && inactive.maximum.z == 0.0f);
}

TEST_F(WorldQueryTest, ACollisionQueryOnAnInactiveBodyReportsNothing)
{
	CollisionBody *body = scene.sphere(1.0f, cOrigin);
	// This sphere overlaps the first by 0.5, so an active body would produce a pair here.
	scene.sphere(1.0f, Vector3(1.5f, 0.0f, 0.0f));
	BodySetIsActive(body, false);
	CollisionWorldTestCollision(scene.world(), body, 0xFFFF);
	EXPECT_TRUE(gPairs.empty());
}

// Filter bits in a stepping world: a shape that collides with nothing falls through the floor, and changing the bits
// of a resting shape lets it fall at the next step.
TEST(WorldQueryFilterBits, DecideWhatTheFloorHolds)
{
	Scene scene;
	scene.createFloor();
	RigidBody *ghost = scene.createSphere(0.5f, Vector3(-2.0f, 1.0f, 0.0f));
	RigidBody *resting = scene.createSphere(0.5f, Vector3(2.0f, 1.0f, 0.0f));
	// The ghost refuses the floor through its own mask; the resting sphere later loses its contact
	// through its category, which the floor's mask then cannot match.
	ProxyShapeSetCollideWithMaskBits(CollisionBodyGetProxyShapesList(ghost), 0);
	scene.simulate(1.0f);
	// The floor's surface is at y = 0, as the resting height of one radius shows. A centre below
	// -0.5 means that the whole sphere has passed through it.
	EXPECT_LT(positionOf(ghost).y, -0.5f);
	EXPECT_NEAR(positionOf(resting).y, 0.5f, cRestingHeightTolerance);

	ProxyShapeSetCollisionCategoryBits(CollisionBodyGetProxyShapesList(resting), 0);
	scene.simulate(0.5f);
	EXPECT_LT(positionOf(resting).y, 0.0f);
}
