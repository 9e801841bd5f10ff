/*
 * Checks the contact data that collision queries hand to the world's callback. Each query runs
 * copyReport, which walks the reported list and stores plain copies in the global gReports; the
 * tests then compare those copies with geometry worked out by hand. Broken links found during the
 * walk are kept as strings and surface later through expectWellFormed. The fixture installs the
 * callback before a test body and removes it afterwards, so a test only has to build shapes in its
 * scene, run a query and read gReports. A last test covers the accessors on null handles.
 */
#include "kestrune.h"

#include "query_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using query_scene::QueryScene;

namespace {

// A copy of one point, read inside the callback.
struct PointCopy
{
	Vector3 normal;
	float depth;
	Vector3 onShape1;
	Vector3 onShape2;
	bool resting;
	float impulse;
};

struct ManifoldCopy
{
	ProxyShape *shape1;
	ProxyShape *shape2;
	CollisionBody *body1;
	CollisionBody *body2;
	// The count the manifold itself states, kept apart from points.size() so that the two can be
	// compared later.
	int count;
	std::vector<PointCopy> points;
};

struct ReportCopy
{
	// Later checks read just the bodies and shapes from this copy; the manifold list it points to
	// is walked inside the callback.
	CollisionPairInfo pair;
	std::vector<ManifoldCopy> manifolds;
	// Links that disagree with the list or with each other.
	std::vector<std::string> faults;
};

// Global because the callback receives nothing but the pair, so it has no other way to reach the
// running test.
std::vector<ReportCopy> gReports;

// Copies by walking the next links until null rather than by trusting the stated count. Faults are
// appended to the caller's list, so all manifolds of a report share one.
ManifoldCopy copyManifold(ContactManifold *manifold, std::vector<std::string> &faults)
{
	ManifoldCopy copy{ContactManifoldGetShape1(manifold), ContactManifoldGetShape2(manifold),
					  ContactManifoldGetBody1(manifold),  ContactManifoldGetBody2(manifold),
					  ContactManifoldGetNbContactPoints(manifold), {}};
	// Starts as null, so the first point must have no previous one; after that each point must
	// link back to the one just visited.
	ContactPoint *previous = nullptr;
	for (ContactPoint *point = ContactManifoldGetContactPoints(manifold); point != nullptr; point = ContactPointGetNext(point))
	{
		if (ContactPointGetPrevious(point) != previous)
			faults.push_back("a point's previous link");
		copy.points.push_back({ContactPointGetNormal(point), ContactPointGetPenetrationDepth(point),
							   *ContactPointGetLocalPointOnShape1(point), *ContactPointGetLocalPointOnShape2(point),
							   ContactPointGetIsRestingContact(point), ContactPointGetPenetrationImpulse(point)});
		previous = point;
	}
	return copy;
}

// Walks the list as a caller does, and checks that the manifolds' own links reach the same manifolds backwards.
void copyReport(const CollisionPairInfo *pair)
{
	ReportCopy report{*pair, {}, {}};
	std::vector<ContactManifold *> listed;
	for (ContactManifoldListElement *element = pair->contactManifoldElements; element != nullptr;
		 element = ContactManifoldListElementGetNext(element))
	{
		ContactManifold *manifold = ContactManifoldListElementGetContactManifold(element);
		listed.push_back(manifold);
		report.manifolds.push_back(copyManifold(manifold, report.faults));
	}
	if (!listed.empty())
	{
		// The list has to start at the end of the manifold chain: nothing follows its first entry,
		// and the others are reached through the previous links.
		if (ContactManifoldGetNext(listed.front()) != nullptr)
			report.faults.push_back("the first listed manifold has a next one");
		std::vector<ContactManifold *> linked;
		for (ContactManifold *manifold = listed.front(); manifold != nullptr; manifold = ContactManifoldGetPrevious(manifold))
			linked.push_back(manifold);
		// Compares order and length as well as members, so a missing, extra or swapped manifold
		// counts as a fault.
		if (linked != listed)
			report.faults.push_back("the manifold links do not reach the listed manifolds");
	}
	gReports.push_back(report);
}

class ContactTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Installed for each test, with reports of an earlier test dropped before the body runs.
		SetCollisionCallback(copyReport);
		gReports.clear();
	}
	void TearDown() override
	{
		SetCollisionCallback(nullptr);
	}

	// Destroyed after TearDown, so the callback is already cleared when the scene goes away.
	QueryScene scene;
};

float length(const Vector3 &v)
{
	return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

constexpr float cDepthTolerance = 1e-4f;
constexpr float cUnitTolerance = 1e-5f;

// What every report must hold, whatever the shapes.
void expectWellFormed(const ReportCopy &report)
{
	// The streamed front() is evaluated only when the expectation fails, which means the list has
	// an entry by then.
	EXPECT_TRUE(report.faults.empty()) << report.faults.front();
	// A failed assertion here leaves only this helper, so callers check sizes again before they
	// index.
	ASSERT_FALSE(report.manifolds.empty()) << "a pair is reported only with a manifold";
	for (const ManifoldCopy &manifold : report.manifolds)
	{
		EXPECT_EQ(manifold.shape1, report.pair.proxyShape1);
		EXPECT_EQ(manifold.shape2, report.pair.proxyShape2);
		EXPECT_EQ(manifold.body1, report.pair.body1);
		EXPECT_EQ(manifold.body2, report.pair.body2);
		EXPECT_GE(manifold.count, 1);
		EXPECT_LE(manifold.count, 4);
		EXPECT_EQ(manifold.count, static_cast<int>(manifold.points.size())) << "the walk visits exactly the count";
		for (const PointCopy &point : manifold.points)
		{
			EXPECT_NEAR(length(point.normal), 1.0f, cUnitTolerance);
			EXPECT_GT(point.depth, 0.0f);
			EXPECT_FALSE(point.resting);
			EXPECT_EQ(point.impulse, 0.0f);
		}
	}
	EXPECT_EQ(report.pair.body1, ProxyShapeGetBody(report.pair.proxyShape1));
	EXPECT_EQ(report.pair.body2, ProxyShapeGetBody(report.pair.proxyShape2));
}

} // namespace

// The centres are 1.5 apart and the radii add up to 2, so the depth is 0.5. Swapping the arguments
// must swap the bodies and flip the normal.
TEST_F(ContactTest, TwoSpheresTouchAlongTheLineOfTheirCentres)
{
	CollisionBody *left = scene.sphere(1.0f, Vector3(0.0f, 0.0f, 0.0f));
	CollisionBody *right = scene.sphere(1.0f, Vector3(1.5f, 0.0f, 0.0f));
	CollisionWorldTestBodyCollision(scene.world(), left, right);
	CollisionWorldTestBodyCollision(scene.world(), right, left);
	ASSERT_EQ(gReports.size(), 2u);
	for (size_t i = 0; i < gReports.size(); ++i)
	{
		SCOPED_TRACE(i == 0 ? "left first" : "right first");
		const ReportCopy &report = gReports[i];
		expectWellFormed(report);
		EXPECT_EQ(report.pair.body1, i == 0 ? left : right) << "body 1 is the first argument";
		ASSERT_EQ(report.manifolds.size(), 1u);
		ASSERT_EQ(report.manifolds[0].points.size(), 1u);
		const PointCopy &point = report.manifolds[0].points[0];
		// The normal points from shape 1 to shape 2: +x with the left sphere first, -x with the
		// right one first. With radius 1 the same value is also the local x of the point on shape
		// 1, and its negative that on shape 2.
		const float towardsShape2 = i == 0 ? 1.0f : -1.0f;
		EXPECT_NEAR(point.normal.x, towardsShape2, cUnitTolerance);
		EXPECT_NEAR(point.depth, 0.5f, cDepthTolerance);
		// Each shape's deepest point, in its own frame.
		EXPECT_NEAR(point.onShape1.x, towardsShape2, cDepthTolerance);
		EXPECT_NEAR(point.onShape2.x, -towardsShape2, cDepthTolerance);
	}
}

// The sizes are half extents: the ground's top is at -0.5 + 0.5 = 0 and the box's bottom at 0.49 -
// 0.5 = -0.01, which gives a depth of 0.01, a hundred times the tolerance.
TEST_F(ContactTest, ABoxRestingOnABoxTouchesAtFourCorners)
{
	CollisionBody *ground = scene.box(Vector3(2.0f, 0.5f, 2.0f), Vector3(0.0f, -0.5f, 0.0f));
	CollisionBody *box = scene.box(Vector3(0.5f, 0.5f, 0.5f), Vector3(0.0f, 0.49f, 0.0f));
	CollisionWorldTestBodyCollision(scene.world(), box, ground);
	ASSERT_EQ(gReports.size(), 1u);
	const ReportCopy &report = gReports[0];
	expectWellFormed(report);
	ASSERT_EQ(report.manifolds.size(), 1u);
	ASSERT_EQ(report.manifolds[0].points.size(), 4u);
	for (const PointCopy &point : report.manifolds[0].points)
	{
		EXPECT_NEAR(point.normal.y, -1.0f, cUnitTolerance) << "from the box down into the ground";
		EXPECT_NEAR(point.depth, 0.01f, cDepthTolerance);
		// The sign is dropped because the corners lie at plus and minus 0.5 and the test does not
		// rely on their order.
		EXPECT_NEAR(std::fabs(point.onShape1.x), 0.5f, cDepthTolerance) << "a corner of the box";
		EXPECT_NEAR(std::fabs(point.onShape1.z), 0.5f, cDepthTolerance);
	}
}

TEST_F(ContactTest, EveryQueryReportsEachTouchingPairOfShapes)
{
	// A body with two spheres resting across a box: two pairs, each its own report with the body as body 1 in the
	// queries about it.
	CollisionBody *box = scene.box(Vector3(2.0f, 0.5f, 0.5f), Vector3(0.0f, 0.0f, 0.0f));
	// The spheres' lowest points are at 0.9 - 0.5 = 0.4, below the box's top at 0.5, and their x
	// of -1 and 1 lies within its half width of 2.
	CollisionBody *pair = scene.body(Vector3(0.0f, 0.9f, 0.0f));
	ProxyShape *left = scene.attach(pair, scene.sphereShape(0.5f), Vector3(-1.0f, 0.0f, 0.0f));
	ProxyShape *right = scene.attach(pair, scene.sphereShape(0.5f), Vector3(1.0f, 0.0f, 0.0f));
	// Far above the others, so it touches nothing and must not add a report to the query over the
	// whole world.
	scene.sphere(0.5f, Vector3(0.0f, 5.0f, 0.0f));

	struct Query
	{
		const char *name;
		void (*run)(CollisionWorld *, CollisionBody *box, CollisionBody *pair);
		// True where the pair must be body 1; false accepts either order.
		bool pairFirst;
	};
	const Query queries[] = {
		{"CollisionWorldTestBodyCollision", [](CollisionWorld *w, CollisionBody *b, CollisionBody *p) {
			 CollisionWorldTestBodyCollision(w, p, b);
		 }, true},
		{"CollisionWorldTestCollision", [](CollisionWorld *w, CollisionBody *, CollisionBody *p) {
			 CollisionWorldTestCollision(w, p, 0xFFFF);
		 }, true},
		{"CollisionWorldTestAllCollision", [](CollisionWorld *w, CollisionBody *, CollisionBody *) {
			 CollisionWorldTestAllCollision(w);
		 }, false},
	};
	for (const Query &query : queries)
	{
		SCOPED_TRACE(query.name);
		// SetUp clears once per test, but this loop runs three queries, and each must yield two
		// reports by itself.
		gReports.clear();
		query.run(scene.world(), box, pair);
		ASSERT_EQ(gReports.size(), 2u);
		std::vector<ProxyShape *> touching;
		for (const ReportCopy &report : gReports)
		{
			expectWellFormed(report);
			const bool pairIsFirst = report.pair.body1 == pair;
			if (query.pairFirst)
			{
				EXPECT_TRUE(pairIsFirst);
			}
			// Picks the shape on the pair's side, whichever side that is.
			touching.push_back(pairIsFirst ? report.pair.proxyShape1 : report.pair.proxyShape2);
			EXPECT_EQ(pairIsFirst ? report.pair.body2 : report.pair.body1, box);
		}
		// Either order of the reports passes, but the same sphere twice does not.
		EXPECT_TRUE((touching == std::vector<ProxyShape *>{left, right}) ||
					(touching == std::vector<ProxyShape *>{right, left}));
	}
}

// The radii add up to 2 and the centres are 2.01 apart, leaving a gap of 0.01. Both queries write
// to the same reports, which must stay empty throughout.
TEST_F(ContactTest, ShapesThatDoNotPenetrateAreNotReported)
{
	CollisionBody *a = scene.sphere(1.0f, Vector3(0.0f, 0.0f, 0.0f));
	CollisionBody *apart = scene.sphere(1.0f, Vector3(2.01f, 0.0f, 0.0f));
	CollisionWorldTestBodyCollision(scene.world(), a, apart);
	CollisionWorldTestAllCollision(scene.world());
	EXPECT_TRUE(gReports.empty());
}

// Needs neither a scene nor a callback, so it does without the fixture.
TEST(ContactNullHandles, GiveNeutralResults)
{
	EXPECT_EQ(ContactManifoldListElementGetNext(nullptr), nullptr);
	EXPECT_EQ(ContactManifoldListElementGetContactManifold(nullptr), nullptr);
	EXPECT_EQ(ContactManifoldGetShape1(nullptr), nullptr);
	EXPECT_EQ(ContactManifoldGetShape2(nullptr), nullptr);
	EXPECT_EQ(ContactManifoldGetBody1(nullptr), nullptr);
	EXPECT_EQ(ContactManifoldGetBody2(nullptr), nullptr);
	EXPECT_EQ(ContactManifoldGetNbContactPoints(nullptr), 0);
	EXPECT_EQ(ContactManifoldGetContactPoints(nullptr), nullptr);
	EXPECT_EQ(ContactManifoldGetPrevious(nullptr), nullptr);
	EXPECT_EQ(ContactManifoldGetNext(nullptr), nullptr);
	EXPECT_EQ(ContactPointGetPrevious(nullptr), nullptr);
	EXPECT_EQ(ContactPointGetNext(nullptr), nullptr);
	const Vector3 normal = ContactPointGetNormal(nullptr);
	// Negative zero compares equal to 0.0f, so signbit is needed to reject it in x.
	EXPECT_TRUE(normal.x == 0.0f && normal.y == 0.0f && normal.z == 0.0f && !std::signbit(normal.x));
	EXPECT_EQ(ContactPointGetPenetrationImpulse(nullptr), 0.0f);
	EXPECT_FALSE(ContactPointGetIsRestingContact(nullptr));
	EXPECT_EQ(ContactPointGetPenetrationDepth(nullptr), 0.0f);
}
