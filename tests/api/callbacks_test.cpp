/*
 * Checks the three global callback pointers and how a callback controls the query that calls it,
 * by its return value or by clearing its own pointer. A test sets a pointer, runs a query on a
 * QueryScene and reads what the callback appended to gHits, gOverlaps or gPairs. Those lists and
 * the pointers outlive a single query, so a test that queries more than once has to clear or reset
 * them where it matters.
 */
#include "kestrune.h"

#include "query_recorders.h"
#include "query_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace query_recorders;
using query_scene::QueryScene;

namespace {

float stopAtFirst(const RaycastInfo *hit)
{
	gHits.push_back(*hit);
	return 0.0f;
}
float stopAtNegativeZero(const RaycastInfo *hit)
{
	gHits.push_back(*hit);
	// Negative zero equals zero but carries a sign bit, so an engine that read the sign bit to
	// detect an ignored hit would carry on casting.
	return -0.0f;
}
float ignoreWithNaN(const RaycastInfo *hit)
{
	gHits.push_back(*hit);
	// NaN fails every ordered comparison and is not equal to zero, so it can neither end the ray
	// nor shorten it.
	return std::numeric_limits<float>::quiet_NaN();
}
float keepClosest(const RaycastInfo *hit)
{
	gHits.push_back(*hit);
	// Shortens the ray to this hit, so that whatever is reported afterwards is no farther away.
	return hit->hitFraction;
}
float beyondTheRay(const RaycastInfo *hit)
{
	gHits.push_back(*hit);
	return 5.0f;
}
float clearAndIgnore(const RaycastInfo *hit)
{
	gHits.push_back(*hit);
	// The pointer is cleared during the call made through it. The -1 returned next would let the
	// cast go on, so a single recorded hit shows that the null pointer ended it.
	SetRaycastCallback(nullptr);
	return -1.0f;
}
void clearAndRecordOverlap(CollisionBody *body)
{
	gOverlaps.push_back(body);
	// An overlap callback returns nothing, so clearing the pointer is how it stops the query from
	// inside.
	SetOverlapCallback(nullptr);
}
void clearAndRecordPair(const CollisionPairInfo *pair)
{
	gPairs.push_back(*pair);
	SetCollisionCallback(nullptr);
}

using CallbackTest = RecordingTest;

// Five unit-diameter spheres on the x axis at 2, 4, 6, 8 and 10, and the ray from the origin to x = 12: the sphere at
// x meets it at the fraction (x - 0.5) / 12.
struct SpheresInARow
{
	static constexpr int cCount = 5;
	static constexpr float cLength = 12.0f;

	explicit SpheresInARow(QueryScene &scene) : world(scene.world())
	{
		for (int i = 0; i < cCount; ++i)
			bodies.push_back(scene.sphere(0.5f, Vector3(2.0f * static_cast<float>(i + 1), 0.0f, 0.0f)));
	}
	static float fractionOf(int index)
	{
		// The near side of the sphere lies half a unit before its centre: index 0 gives 1.5 / 12 =
		// 0.125, index 4 gives 9.5 / 12, about 0.79.
		return (2.0f * static_cast<float>(index + 1) - 0.5f) / cLength;
	}
	Ray ray() const
	{
		return Ray{Vector3(0.0f, 0.0f, 0.0f), Vector3(cLength, 0.0f, 0.0f), 1.0f};
	}
	// Casts the ray through the world with the callback, every category selected.
	void castWith(RaycastCallbackFunction callback) const
	{
		// The pointer stays set after the cast. Tests that query again without setting it, such as
		// the line cast and the two-world test, depend on this.
		SetRaycastCallback(callback);
		const Ray cast = ray();
		CollisionWorldRaycast(world, &cast, 0xFFFF);
	}

	CollisionWorld *world;
	std::vector<CollisionBody *> bodies;
};

constexpr float cFractionTolerance = 1e-6f;

bool eachProxyShapeOnce(const std::vector<RaycastInfo> &hits)
{
	// Compares each pair once; an empty list or a single hit passes.
	for (size_t i = 0; i < hits.size(); ++i)
		for (size_t j = i + 1; j < hits.size(); ++j)
			if (hits[i].proxyShape == hits[j].proxyShape)
				return false;
	return true;
}

} // namespace

// Declared first, and each test runs in a process of its own: nothing has set a pointer yet.
TEST(CallbackPointers, AreNullBeforeAnySet)
{
	EXPECT_EQ(GetRaycastCallback(), nullptr);
	EXPECT_EQ(GetOverlapCallback(), nullptr);
	EXPECT_EQ(GetCollisionCallback(), nullptr);
}

TEST_F(CallbackTest, GetReturnsWhatWasSetAndNullClears)
{
	SetRaycastCallback(recordHit);
	SetOverlapCallback(recordOverlap);
	SetCollisionCallback(recordPair);
	EXPECT_EQ(GetRaycastCallback(), recordHit);
	EXPECT_EQ(GetOverlapCallback(), recordOverlap);
	EXPECT_EQ(GetCollisionCallback(), recordPair);
	SetRaycastCallback(keepClosest);
	EXPECT_EQ(GetRaycastCallback(), keepClosest);
	SetRaycastCallback(nullptr);
	SetOverlapCallback(nullptr);
	SetCollisionCallback(nullptr);
	EXPECT_EQ(GetRaycastCallback(), nullptr);
	EXPECT_EQ(GetOverlapCallback(), nullptr);
	EXPECT_EQ(GetCollisionCallback(), nullptr);
}

TEST_F(CallbackTest, TheRaycastAnswerSteersTheCast)
{
	struct Case
	{
		const char *name;
		RaycastCallbackFunction callback;
		// How many hits the callback receives.
		size_t expectedHits;
	};
	const Case cases[] = {
		{"0 ends the cast at the first hit", stopAtFirst, 1},
		{"-0 ends it too", stopAtNegativeZero, 1},
		{"a negative value ignores each hit", recordHit, SpheresInARow::cCount},
		{"NaN ignores each hit", ignoreWithNaN, SpheresInARow::cCount},
		{"a value beyond the current maximum changes nothing", beyondTheRay, SpheresInARow::cCount},
		{"clearing the pointer ends the cast at the next hit", clearAndIgnore, 1},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		QueryScene scene;
		const SpheresInARow row(scene);
		// The scene is new for each case but gHits is not, so hits of the previous case would be
		// counted here.
		gHits.clear();
		row.castWith(c.callback);
		EXPECT_EQ(gHits.size(), c.expectedHits);
		EXPECT_TRUE(eachProxyShapeOnce(gHits));
		for (const RaycastInfo &hit : gHits)
		{
			// Every hit is of the full ray, whatever the order in which the tree yields them.
			const auto index = static_cast<int>(std::find(row.bodies.begin(), row.bodies.end(), hit.body) - row.bodies.begin());
			// A body that is not in the row makes std::find return end, which gives index 5;
			// stopping here keeps fractionOf from being asked about a sixth sphere.
			ASSERT_LT(index, SpheresInARow::cCount);
			EXPECT_NEAR(hit.hitFraction, SpheresInARow::fractionOf(index), cFractionTolerance);
			// Each body in the row carries one shape, so the head of its list must be the shape
			// that was hit.
			EXPECT_EQ(hit.proxyShape, CollisionBodyGetProxyShapesList(hit.body));
			EXPECT_EQ(hit.meshSubpart, -1);
			EXPECT_EQ(hit.triangleIndex, -1);
		}
	}
	// Depends on clearAndIgnore staying the last row, since castWith sets the pointer anew for
	// each case.
	EXPECT_EQ(GetRaycastCallback(), nullptr) << "the clearing callback ran last";
}

TEST_F(CallbackTest, ReturningEachFractionLeavesTheNearestHitLast)
{
	QueryScene scene;
	const SpheresInARow row(scene);
	row.castWith(keepClosest);
	ASSERT_FALSE(gHits.empty());
	float closest = 1.0f;
	for (const RaycastInfo &hit : gHits)
	{
		EXPECT_LE(hit.hitFraction, closest) << "no hit lies beyond a fraction returned before it";
		closest = hit.hitFraction;
	}
	// A hit on a farther sphere cannot clip away the nearest one, and once the nearest has
	// answered 0.125 the others lie beyond the ray. It therefore comes last in any visiting order.
	EXPECT_EQ(gHits.back().body, row.bodies.front());
	EXPECT_NEAR(gHits.back().hitFraction, SpheresInARow::fractionOf(0), cFractionTolerance);
}

TEST_F(CallbackTest, ALineCastReportsWhatTheRayOfItsPointsReports)
{
	QueryScene scene;
	const SpheresInARow row(scene);
	row.castWith(recordHit);
	// Copied, because the list itself is emptied for the second cast.
	const std::vector<RaycastInfo> rayHits = gHits;
	gHits.clear();
	const Ray ray = row.ray();
	CollisionWorldLinecast(scene.world(), &ray.point1, &ray.point2, 0xFFFF);
	ASSERT_EQ(gHits.size(), rayHits.size());
	for (size_t i = 0; i < gHits.size(); ++i)
	{
		EXPECT_EQ(gHits[i].proxyShape, rayHits[i].proxyShape);
		// Compared exactly, without a tolerance: the same two end points must lead to the same
		// arithmetic.
		EXPECT_EQ(gHits[i].hitFraction, rayHits[i].hitFraction);
	}
}

TEST_F(CallbackTest, OneCallbackServesTwoWorlds)
{
	QueryScene first;
	QueryScene second;
	const SpheresInARow firstRow(first);
	CollisionBody *other = second.sphere(1.0f, Vector3(6.0f, 0.0f, 0.0f));
	firstRow.castWith(recordHit);
	const Ray ray = firstRow.ray();
	CollisionWorldRaycast(second.world(), &ray, 0xFFFF);
	// Five hits from the first world plus one from the second, whose sphere spans x = 5 to 7 on
	// the ray.
	ASSERT_EQ(gHits.size(), SpheresInARow::cCount + 1u);
	EXPECT_EQ(gHits.back().body, other);
}

TEST_F(CallbackTest, WithoutACallbackNoQueryReadsItsArguments)
{
	// The records are null: a query that reached the engine would read them.
	QueryScene scene;
	CollisionBody *body = scene.sphere(1.0f, Vector3(0.0f, 0.0f, 0.0f));
	CollisionWorldRaycast(scene.world(), nullptr, 0xFFFF);
	CollisionWorldLinecast(scene.world(), nullptr, nullptr, 0xFFFF);
	CollisionWorldTestAABBOverlap(scene.world(), nullptr, 0xFFFF);
	CollisionWorldTestOverlap(scene.world(), body, 0xFFFF);
	CollisionWorldTestBodyCollision(scene.world(), body, body);
	CollisionWorldTestCollision(scene.world(), body, 0xFFFF);
	CollisionWorldTestAllCollision(scene.world());
	EXPECT_TRUE(gHits.empty());
	EXPECT_TRUE(gOverlaps.empty());
	EXPECT_TRUE(gPairs.empty());
}

TEST_F(CallbackTest, OverlapAndCollisionCallbacksThatClearThemselvesGetNothingMore)
{
	QueryScene scene;
	CollisionBody *centre = scene.sphere(1.0f, Vector3(0.0f, 0.0f, 0.0f));
	// The neighbours' centres are 1.5 from the middle one, less than the radii's sum of 2, so both
	// overlap it; they are 3 from each other and do not touch.
	scene.sphere(1.0f, Vector3(1.5f, 0.0f, 0.0f));
	scene.sphere(1.0f, Vector3(-1.5f, 0.0f, 0.0f));
	SetOverlapCallback(clearAndRecordOverlap);
	CollisionWorldTestOverlap(scene.world(), centre, 0xFFFF);
	EXPECT_EQ(gOverlaps.size(), 1u);
	SetCollisionCallback(clearAndRecordPair);
	CollisionWorldTestCollision(scene.world(), centre, 0xFFFF);
	EXPECT_EQ(gPairs.size(), 1u);

	// With the callbacks kept, both neighbours are found.
	gOverlaps.clear();
	gPairs.clear();
	// The self-clearing callbacks left both pointers null, so without setting them again these
	// queries would report nothing.
	SetOverlapCallback(recordOverlap);
	SetCollisionCallback(recordPair);
	CollisionWorldTestOverlap(scene.world(), centre, 0xFFFF);
	CollisionWorldTestCollision(scene.world(), centre, 0xFFFF);
	EXPECT_EQ(gOverlaps.size(), 2u);
	EXPECT_EQ(gPairs.size(), 2u);
}
