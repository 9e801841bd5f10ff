/*
 * Checks the dynamic AABB tree through its public calls: boxes are inserted, moved and removed,
 * then box and ray queries show which nodes are reached. The tree keeps a fat box for a node, the
 * exact box widened by cGap, and a move refits it only once the exact box leaves it, so box
 * queries are judged against fat boxes. A raycast is steered by its callback, whose return value
 * ignores the hit, ends the cast or shortens the ray. Small cases with hand-worked positions come
 * first, then a seeded random run compares the tree with a plain map of boxes.
 */
#include "engine/broadphase/dynamic_aabb_tree.h"

#include "engine/interface_types.h"

#include "float_compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <vector>

using namespace kestrune;
using float_compare::floatsEqual;

namespace {

// The helper padded() and the refit test follow a change to these two constants; literals
// elsewhere, such as 1.1 for a half size of 1, assume a gap of 0.1.
constexpr float cGap = DynamicAABBTree::cGap;
constexpr float cStretch = DynamicAABBTree::cDisplacementMultiplier;

// halfSize is half an edge: a cube centred at x = 2 with 0.5 spans 1.5 to 2.5.
AABB cube(const Vector3 &centre, float halfSize)
{
	const Vector3 half(halfSize, halfSize, halfSize);
	return AABB(centre - half, centre + half);
}

// The fat box expected after an insertion, or after a refit with zero displacement.
AABB padded(const AABB &exact)
{
	const Vector3 gap(cGap, cGap, cGap);
	return AABB(exact.minimum - gap, exact.maximum + gap);
}

::testing::AssertionResult sameBox(const AABB &actual, const AABB &expected)
{
	return floatsEqual(actual, {expected.minimum.x, expected.minimum.y, expected.minimum.z, expected.maximum.x,
								expected.maximum.y, expected.maximum.z});
}

// A set would silently swallow a node reported twice, so the result of each insert is checked as
// well: a duplicate fails the test even when the final set is right.
std::set<int32_t> overlapping(const DynamicAABBTree &tree, const AABB &query)
{
	std::set<int32_t> found;
	tree.reportAllShapesOverlappingWithAABB(query, [&](int32_t nodeId) { EXPECT_TRUE(found.insert(nodeId).second); });
	return found;
}

// The cast covers only maxFraction of the way from fromX to toX: from 0 to 10 with 0.5 it ends at
// x = 5.
Ray rayAlongX(float fromX, float toX, float maxFraction)
{
	Ray ray;
	ray.point1 = Vector3(fromX, 0.0f, 0.0f);
	ray.point2 = Vector3(toX, 0.0f, 0.0f);
	ray.maxFraction = maxFraction;
	return ray;
}

// Unit-wide exact boxes centred at x = 2, 4, 6, 8 on the x axis, and one off the axis at y = 5.
class TreeAlongX : public ::testing::Test
{
protected:
	// mOnAxis[i] is centred at x = 2(i + 1). With the gap the fat boxes span 1.4 to 2.6, 3.4 to
	// 4.6, 5.4 to 6.6 and 7.4 to 8.6, which leaves free space between neighbours. The expected
	// hits and fractions below rest on these numbers.
	void SetUp() override
	{
		for (int i = 1; i <= 4; ++i)
			mOnAxis.push_back(mTree.addObject(cube(Vector3(2.0f * i, 0.0f, 0.0f), 0.5f), nullptr));
		mOffAxis = mTree.addObject(cube(Vector3(4.0f, 5.0f, 0.0f), 0.5f), nullptr);
	}

	// The fraction along a ray from 0 to 10 at which it enters a node's fat box.
	float entryFraction(int32_t nodeId) const
	{
		// Holds only for rays that start at x = 0 and are 10 long: the node at 2 gives 1.4 / 10 =
		// 0.14, the one at 8 gives 0.74.
		return mTree.getFatAABB(nodeId).minimum.x / 10.0f;
	}

	DynamicAABBTree mTree;
	std::vector<int32_t> mOnAxis;
	int32_t mOffAxis = -1;
};

} // namespace

TEST(DynamicAABBTree, InsertionPadsTheExactBoxOnEverySide)
{
	DynamicAABBTree tree;
	int payload = 0;
	// The box is flat in z, so its fat box must still gain depth there: 3.4 to 3.6.
	const AABB exact(Vector3(-1.0f, 2.0f, 3.5f), Vector3(1.0f, 4.0f, 3.5f));
	const int32_t nodeId = tree.addObject(exact, &payload);
	EXPECT_TRUE(sameBox(tree.getFatAABB(nodeId), padded(exact)));
	EXPECT_EQ(tree.getData(nodeId), &payload);
}

TEST(DynamicAABBTree, UnitBoxReportsTheGapAsTheWorldQueriesSeeIt)
{
	DynamicAABBTree tree;
	const int32_t nodeId = tree.addObject(cube(Vector3(), 1.0f), nullptr);
	EXPECT_FLOAT_EQ(tree.getFatAABB(nodeId).minimum.x, -1.1f);
	EXPECT_FLOAT_EQ(tree.getFatAABB(nodeId).maximum.z, 1.1f);
}

TEST(DynamicAABBTree, MoveInsideTheFatBoxLeavesItAlone)
{
	struct Case
	{
		const char *name;
		Vector3 offset;
	};
	const Case cases[] = {
		{"no move", {0.0f, 0.0f, 0.0f}},
		{"small move", {0.05f, -0.05f, 0.02f}},
		{"up to the edge of the fat box", {cGap, 0.0f, -cGap}},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		DynamicAABBTree tree;
		const AABB exact = cube(Vector3(3.0f, 0.0f, 0.0f), 0.5f);
		const int32_t nodeId = tree.addObject(exact, nullptr);
		// In the edge case the exact box reaches x = 3.5 + 0.1 = 3.6, just where the fat box ends,
		// so a shared face still counts as inside.
		const AABB moved(exact.minimum + c.offset, exact.maximum + c.offset);
		// The displacement would stretch the box, were it refitted.
		EXPECT_FALSE(tree.updateObject(nodeId, moved, Vector3(5.0f, 5.0f, 5.0f)));
		EXPECT_TRUE(sameBox(tree.getFatAABB(nodeId), padded(exact)));
	}
}

TEST(DynamicAABBTree, MoveOutOfTheFatBoxRefitsStretchedAlongTheMotion)
{
	struct Case
	{
		const char *name;
		Vector3 displacement;
	};
	const Case cases[] = {
		{"positive x", {0.5f, 0.0f, 0.0f}},
		{"negative y", {0.0f, -0.5f, 0.0f}},
		{"mixed signs", {0.3f, -0.2f, 0.4f}},
		// A refit with no displacement (a teleport) only pads.
		{"no displacement", {0.0f, 0.0f, 0.0f}},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		DynamicAABBTree tree;
		const int32_t nodeId = tree.addObject(cube(Vector3(), 0.5f), nullptr);
		// The jump is what forces the refit, as 1.5 lies beyond the old fat edge at 0.6. The
		// displacement is a separate argument and need not equal the jump; it decides only the
		// stretch.
		const AABB moved = cube(Vector3(1.0f, -1.0f, 1.0f), 0.5f);
		ASSERT_TRUE(tree.updateObject(nodeId, moved, c.displacement));

		// Only the side facing the motion grows. For the mixed case, x ends at 1.5 + 0.1 + 1.7 ×
		// 0.3 = 2.11, while y is negative and so lowers the minimum to -1.5 - 0.1 - 0.34 = -1.94.
		AABB expected = padded(moved);
		for (int axis = 0; axis < 3; ++axis)
		{
			const float stretch = cStretch * c.displacement[axis];
			if (c.displacement[axis] < 0.0f)
				expected.minimum[axis] += stretch;
			else
				expected.maximum[axis] += stretch;
		}
		EXPECT_TRUE(sameBox(tree.getFatAABB(nodeId), expected));
		EXPECT_TRUE(tree.getFatAABB(nodeId).contains(moved));
	}
}

TEST(DynamicAABBTree, StretchedBoxAbsorbsTheNextSteadySteps)
{
	// A box moving 0.2 per step refits, then rides in its fat box stretched by 1.7 × 0.2 for the next two steps.
	DynamicAABBTree tree;
	const Vector3 step(0.2f, 0.0f, 0.0f);
	AABB exact = cube(Vector3(), 0.5f);
	const int32_t nodeId = tree.addObject(exact, nullptr);
	// The leading edge starts at 0.5 in a fat box ending at 0.6. Step one takes it to 0.7 and
	// refits to 0.7 + 0.1 + 0.34 = 1.14; 0.9 and 1.1 fit, and 1.3 forces the next refit.
	std::vector<bool> refits;
	for (int i = 0; i < 4; ++i)
	{
		exact = AABB(exact.minimum + step, exact.maximum + step);
		refits.push_back(tree.updateObject(nodeId, exact, step));
	}
	EXPECT_EQ(refits, (std::vector<bool>{true, false, false, true}));
}

TEST(DynamicAABBTree, RefitKeepsTheNodeIdAndItsData)
{
	DynamicAABBTree tree;
	int payload = 0;
	const int32_t nodeId = tree.addObject(cube(Vector3(), 0.5f), &payload);
	// Far enough that the old and new places share nothing, so the two queries below also show
	// that the node left its former position.
	const AABB far = cube(Vector3(50.0f, 0.0f, 0.0f), 0.5f);
	ASSERT_TRUE(tree.updateObject(nodeId, far, Vector3()));
	EXPECT_EQ(tree.getData(nodeId), &payload);
	EXPECT_EQ(overlapping(tree, far), (std::set<int32_t>{nodeId}));
	EXPECT_TRUE(overlapping(tree, cube(Vector3(), 0.5f)).empty());
}

TEST(DynamicAABBTree, RemovedNodeIsNoLongerFound)
{
	DynamicAABBTree tree;
	const int32_t kept = tree.addObject(cube(Vector3(), 0.5f), nullptr);
	// Overlaps the kept box, so the query that follows covers both places and only the removal can
	// explain the missing id.
	const int32_t removed = tree.addObject(cube(Vector3(0.5f, 0.0f, 0.0f), 0.5f), nullptr);
	tree.removeObject(removed);
	EXPECT_EQ(overlapping(tree, cube(Vector3(), 2.0f)), (std::set<int32_t>{kept}));
	tree.removeObject(kept);
	EXPECT_TRUE(overlapping(tree, cube(Vector3(), 2.0f)).empty());
	// The tree is empty by now, and a cast through it must end without calling back.
	int calls = 0;
	tree.raycast(rayAlongX(-5.0f, 5.0f, 1.0f), [&](int32_t, const Ray &) {
		++calls;
		return -1.0f;
	});
	EXPECT_EQ(calls, 0);
}

TEST(DynamicAABBTree, FreedIdIsReusedForANewNode)
{
	DynamicAABBTree tree;
	int payload = 0;
	tree.addObject(cube(Vector3(), 0.5f), nullptr);
	// Added with null data, so a stale pointer left in the reused node would differ from the
	// payload checked below.
	const int32_t removed = tree.addObject(cube(Vector3(5.0f, 0.0f, 0.0f), 0.5f), nullptr);
	tree.removeObject(removed);
	const int32_t added = tree.addObject(cube(Vector3(-5.0f, 0.0f, 0.0f), 0.5f), &payload);
	EXPECT_EQ(added, removed);
	EXPECT_EQ(tree.getData(added), &payload);
	EXPECT_TRUE(sameBox(tree.getFatAABB(added), padded(cube(Vector3(-5.0f, 0.0f, 0.0f), 0.5f))));
}

TEST_F(TreeAlongX, BoxQueryFindsTheNodesWhoseFatBoxesItTouches)
{
	struct Case
	{
		const char *name;
		AABB query;
		std::vector<int> onAxis;
		bool offAxis;
	};
	// The onAxis numbers are indices into mOnAxis, not positions: 1 means the box at x = 4.
	const Case cases[] = {
		{"one node", cube(Vector3(4.0f, 0.0f, 0.0f), 0.1f), {1}, false},
		{"between nodes", cube(Vector3(3.0f, 0.0f, 0.0f), 0.1f), {}, false},
		// The exact boxes end at 4.5; only the gap reaches 4.6.
		{"touching the gap only", AABB(Vector3(4.6f, -0.1f, -0.1f), Vector3(4.7f, 0.1f, 0.1f)), {1}, false},
		{"spanning two", AABB(Vector3(3.5f, -0.1f, -0.1f), Vector3(6.0f, 0.1f, 0.1f)), {1, 2}, false},
		{"everything", cube(Vector3(5.0f, 2.5f, 0.0f), 10.0f), {0, 1, 2, 3}, true},
		{"the node above the axis", cube(Vector3(4.0f, 5.0f, 0.0f), 0.1f), {}, true},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		std::set<int32_t> expected;
		for (int index : c.onAxis)
			expected.insert(mOnAxis[index]);
		if (c.offAxis)
			expected.insert(mOffAxis);
		EXPECT_EQ(overlapping(mTree, c.query), expected);
	}
}

TEST_F(TreeAlongX, RayFindsEveryCrossedNodeWhenHitsAreIgnored)
{
	std::set<int32_t> hits;
	// A negative result ignores the hit, so the ray keeps its full length and maxFraction must
	// still be 1 at the later nodes.
	mTree.raycast(rayAlongX(0.0f, 10.0f, 1.0f), [&](int32_t nodeId, const Ray &ray) {
		EXPECT_EQ(ray.maxFraction, 1.0f);
		hits.insert(nodeId);
		return -1.0f;
	});
	EXPECT_EQ(hits, std::set<int32_t>(mOnAxis.begin(), mOnAxis.end()));
}

TEST_F(TreeAlongX, RayStopsAtTheMaximumFraction)
{
	// From 0 towards 10 but only 0.5 of the way: the nodes at 2 and 4 are reached, the one at 6 starts at 5.4.
	std::set<int32_t> hits;
	mTree.raycast(rayAlongX(0.0f, 10.0f, 0.5f), [&](int32_t nodeId, const Ray &) {
		hits.insert(nodeId);
		// 1 is farther than the 0.5 the cast was given: a callback can't lengthen the ray, or the
		// node at 6 would turn up as well.
		return 1.0f;
	});
	EXPECT_EQ(hits, (std::set<int32_t>{mOnAxis[0], mOnAxis[1]}));
}

TEST_F(TreeAlongX, RayMissingEveryBoxReportsNothing)
{
	int calls = 0;
	Ray ray = rayAlongX(0.0f, 10.0f, 1.0f);
	// Both ends move to z = 3, well past the fat boxes, which end at z = 0.6, while the x range
	// still spans the whole row.
	ray.point1.z = 3.0f;
	ray.point2.z = 3.0f;
	mTree.raycast(ray, [&](int32_t, const Ray &) {
		++calls;
		return -1.0f;
	});
	EXPECT_EQ(calls, 0);
}

TEST_F(TreeAlongX, ZeroFromTheCallbackEndsTheCast)
{
	int calls = 0;
	// Four boxes lie on this ray, so a single call shows that the zero took effect at once,
	// whichever node came first.
	mTree.raycast(rayAlongX(0.0f, 10.0f, 1.0f), [&](int32_t, const Ray &) {
		++calls;
		return 0.0f;
	});
	EXPECT_EQ(calls, 1);
}

TEST_F(TreeAlongX, ShorterFractionClipsTheRestOfTheCast)
{
	// Each callback returns the entry fraction of its node: the cast must then reach only nearer boxes, it must always
	// reach the nearest one, and the ray handed to the callback carries the clip so far.
	std::vector<int32_t> hits;
	// Mirrors the clip the tree should hold. If the node at 6 came first, it would return 0.54,
	// and the node at 8, entered at 0.74, must then not be reported.
	float clip = 1.0f;
	mTree.raycast(rayAlongX(0.0f, 10.0f, 1.0f), [&](int32_t nodeId, const Ray &ray) {
		EXPECT_EQ(ray.maxFraction, clip);
		EXPECT_LE(entryFraction(nodeId), clip);
		hits.push_back(nodeId);
		clip = std::min(clip, entryFraction(nodeId));
		return entryFraction(nodeId);
	});
	// The visiting order is left open, so only the nearest node is required. Its entry at 0.14 is
	// the smallest, which makes it the final clip in any order.
	EXPECT_NE(std::find(hits.begin(), hits.end(), mOnAxis[0]), hits.end());
	EXPECT_EQ(clip, entryFraction(mOnAxis[0]));
}

TEST_F(TreeAlongX, FartherOrNaNFractionsLeaveTheClipAlone)
{
	// One value beyond the ray's end, one that compares false with every number, and one negative:
	// none may shorten the ray, so all four boxes on the axis are reported.
	const float results[] = {2.0f, std::numeric_limits<float>::quiet_NaN(), -0.5f};
	for (float result : results)
	{
		SCOPED_TRACE(result);
		int calls = 0;
		mTree.raycast(rayAlongX(0.0f, 10.0f, 1.0f), [&](int32_t, const Ray &ray) {
			EXPECT_EQ(ray.maxFraction, 1.0f);
			++calls;
			return result;
		});
		EXPECT_EQ(calls, 4);
	}
}

TEST(DynamicAABBTree, RandomEditsKeepTheQueriesExact)
{
	// Against a plain list of the fat boxes: whatever the tree's shape after many inserts, refits and removals, a box
	// query finds exactly the nodes whose fat boxes it touches, and every fat box holds its latest exact box.
	std::mt19937 random(7);
	std::uniform_real_distribution<float> coordinate(-20.0f, 20.0f);
	std::uniform_real_distribution<float> size(0.1f, 2.0f);
	std::uniform_real_distribution<float> move(-0.5f, 0.5f);
	auto randomBox = [&] {
		const Vector3 corner(coordinate(random), coordinate(random), coordinate(random));
		return AABB(corner, corner + Vector3(size(random), size(random), size(random)));
	};

	DynamicAABBTree tree;
	std::map<int32_t, AABB> exactBoxes;
	for (int round = 0; round < 2000; ++round)
	{
		// The first 200 rounds only insert, to build up a sizeable tree. After that, 0 inserts, 1
		// removes, and 2 or 3 moves a box.
		const int action = round < 200 ? 0 : static_cast<int>(random() % 4);
		if (action == 0 || exactBoxes.empty())
		{
			const AABB box = randomBox();
			const int32_t nodeId = tree.addObject(box, nullptr);
			// An id may come back after a removal, but must not be handed out while its node is
			// still in the map.
			ASSERT_EQ(exactBoxes.count(nodeId), 0u);
			exactBoxes[nodeId] = box;
			continue;
		}
		// The map can't be empty here, since that case inserted a box and continued above;
		// otherwise the modulo would divide by zero.
		auto chosen = std::next(exactBoxes.begin(), static_cast<long>(random() % exactBoxes.size()));
		if (action == 1)
		{
			tree.removeObject(chosen->first);
			exactBoxes.erase(chosen);
			continue;
		}
		const Vector3 displacement(move(random), move(random), move(random));
		chosen->second = AABB(chosen->second.minimum + displacement, chosen->second.maximum + displacement);
		// The result is ignored because both outcomes are valid: with moves of at most 0.5 per
		// axis, some stay in the fat box and others refit.
		tree.updateObject(chosen->first, chosen->second, displacement);
		// A ray through the box just moved finds it where it is now, so casts between edits see every change.
		const Vector3 centre = (chosen->second.minimum + chosen->second.maximum) * 0.5f;
		int found = 0;
		tree.raycast(Ray{centre - Vector3(30.0f, 0.0f, 0.0f), centre + Vector3(30.0f, 0.0f, 0.0f), 1.0f},
					 [&](int32_t nodeId, const Ray &) {
						 // Other boxes may lie on the same ray, so only the moved node is counted,
						 // and the negative result keeps them from cutting the cast short before
						 // it.
						 found += nodeId == chosen->first ? 1 : 0;
						 return -1.0f;
					 });
		ASSERT_EQ(found, 1) << "round " << round;
	}

	for (const auto &[nodeId, exact] : exactBoxes)
		ASSERT_TRUE(tree.getFatAABB(nodeId).contains(exact)) << "node " << nodeId;
	for (int query = 0; query < 200; ++query)
	{
		// A ray reaches, once each, every node whose exact box it crosses, and no node whose fat box it misses.
		const Ray ray{randomBox().minimum, randomBox().maximum, query % 2 == 0 ? 1.0f : 0.6f};
		// A multiset keeps repeats, so a node reported twice shows as a count of 2.
		std::multiset<int32_t> reached;
		tree.raycast(ray, [&](int32_t nodeId, const Ray &) {
			reached.insert(nodeId);
			return -1.0f;
		});
		for (const auto &[nodeId, exact] : exactBoxes)
		{
			const AABB &fat = tree.getFatAABB(nodeId);
			const bool crossesExact = exact.testRayIntersect(ray.point1, ray.point2, ray.maxFraction);
			const bool crossesFat = fat.testRayIntersect(ray.point1, ray.point2, ray.maxFraction);
			// A ray that passes through the padding but misses the exact box may be reported or
			// not, so that case only rules out a repeat.
			if (crossesExact)
				ASSERT_EQ(reached.count(nodeId), 1u) << "query " << query << ", node " << nodeId;
			else if (!crossesFat)
				ASSERT_EQ(reached.count(nodeId), 0u) << "query " << query << ", node " << nodeId;
			else
				ASSERT_LE(reached.count(nodeId), 1u) << "query " << query << ", node " << nodeId;
		}
	}
	for (int query = 0; query < 200; ++query)
	{
		const AABB box = randomBox();
		std::set<int32_t> expected;
		for (const auto &entry : exactBoxes)
		{
			// Box queries get no such leeway: the result must equal the set of fat boxes that
			// touch, found here by testing them one by one.
			if (tree.getFatAABB(entry.first).testCollision(box))
				expected.insert(entry.first);
		}
		ASSERT_EQ(overlapping(tree, box), expected) << "query " << query;
	}
}

TEST(DynamicAABBTree, BoxesWithNoPlaceLeaveTheOthersFoundByRays)
{
	// Fat boxes of shapes at NaN or infinite positions, and a long run of boxes each twice as far as the one before,
	// which no split by cost divides evenly: every ray still finds the ordinary boxes it crosses, once each.
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float infinity = std::numeric_limits<float>::infinity();
	DynamicAABBTree tree;
	// The sum and difference of these bounds are NaN or infinite, so they give no usable centre or
	// size. They are only neighbours: their own ids are not checked.
	tree.addObject(AABB(Vector3(nan, 0.0f, 0.0f), Vector3(nan, 1.0f, 1.0f)), nullptr);
	tree.addObject(AABB(Vector3(-infinity, -infinity, -infinity), Vector3(infinity, infinity, infinity)), nullptr);
	tree.addObject(AABB(Vector3(infinity, 0.0f, 0.0f), Vector3(infinity, 1.0f, 1.0f)), nullptr);
	std::vector<int32_t> spread;
	// The last centre is 2 to the power 119, still below the largest float, so the row itself
	// stays finite.
	float x = 1.0f;
	for (int i = 0; i < 120; ++i, x *= 2.0f)
		spread.push_back(tree.addObject(cube(Vector3(x, 0.0f, 0.0f), 0.25f), nullptr));
	// Placed at y = 5, off the row, so that the first ray, which runs along z at x = 0, meets none
	// of the doubling boxes.
	const int32_t atOrigin = tree.addObject(cube(Vector3(0.0f, 5.0f, 0.0f), 0.5f), nullptr);

	std::multiset<int32_t> reached;
	tree.raycast(Ray{Vector3(0.0f, 5.0f, -10.0f), Vector3(0.0f, 5.0f, 10.0f), 1.0f}, [&](int32_t nodeId, const Ray &) {
		reached.insert(nodeId);
		return -1.0f;
	});
	EXPECT_EQ(reached.count(atOrigin), 1u);
	// At index 60 neighbouring floats are tens of billions apart, so the half size and the gap
	// round away: the fat box has no width in x and the ray runs exactly in its plane. Indices 0
	// and 10, at x = 1 and 1024, keep their width.
	for (const int32_t nodeId : {spread[0], spread[10], spread[60]})
	{
		reached.clear();
		const float centreX = (tree.getFatAABB(nodeId).minimum.x + tree.getFatAABB(nodeId).maximum.x) * 0.5f;
		tree.raycast(Ray{Vector3(centreX, 0.0f, -10.0f), Vector3(centreX, 0.0f, 10.0f), 1.0f}, [&](int32_t hit, const Ray &) {
			reached.insert(hit);
			return -1.0f;
		});
		EXPECT_EQ(reached.count(nodeId), 1u) << "node " << nodeId;
	}
}
