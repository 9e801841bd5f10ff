// The manifolds a collision report is built from: points grouped by normal, at most four of each group kept, at
// most as many groups as the pair may have, the deepest first, and the links of the records.

#include "../worlds/engine_scene.h"

#include "engine/bodies/collision_body.h"
#include "engine/queries/contact_report.h"
#include "engine/worlds/collision_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace engine_scene;

namespace {

struct Pair
{
	SphereShape sphere{1.0f};
	CollisionWorld world;
	// Shape 1 placed away from the origin, so that its local points differ from the world ones.
	ProxyShape *shape1 = world.createCollisionBody(at(Vector3(0.0f, 5.0f, 0.0f)))->addCollisionShape(&sphere, at(Vector3()));
	ProxyShape *shape2 = world.createCollisionBody(at(Vector3()))->addCollisionShape(&sphere, at(Vector3()));
};

ContactReport::RawPoint rawPoint(const Vector3 &normal, float depth, const Vector3 &onShape1)
{
	return ContactReport::RawPoint{normal, depth, onShape1, onShape1 - normal * depth};
}

std::vector<ContactManifold *> listed(ContactReport &report)
{
	std::vector<ContactManifold *> manifolds;
	for (ContactManifoldListElement *element = report.getManifoldList(); element != nullptr; element = element->getNext())
		manifolds.push_back(element->getContactManifold());
	return manifolds;
}

std::vector<ContactPoint *> pointsOf(const ContactManifold &manifold)
{
	std::vector<ContactPoint *> points;
	for (ContactPoint *point = manifold.getContactPoints(); point != nullptr; point = point->getNext())
		points.push_back(point);
	return points;
}

const Vector3 cUp(0.0f, 1.0f, 0.0f);
const Vector3 cSide(1.0f, 0.0f, 0.0f);

} // namespace

TEST(ContactReport, KeepsTheFourPointsThatSpanAGroup)
{
	// A 3 by 3 grid on the plane y = 5: the corners span it, whatever the order the points came in.
	Pair pair;
	std::vector<ContactReport::RawPoint> points;
	for (const float x : {0.0f, -1.0f, 1.0f})
		for (const float z : {1.0f, 0.0f, -1.0f})
			points.push_back(rawPoint(cUp, 0.01f, Vector3(x, 5.0f, z)));
	ContactReport report(*pair.shape1, *pair.shape2, points, 1);
	const std::vector<ContactManifold *> manifolds = listed(report);
	ASSERT_EQ(manifolds.size(), 1u);
	ASSERT_EQ(manifolds[0]->getNbContactPoints(), 4);
	const std::vector<ContactPoint *> kept = pointsOf(*manifolds[0]);
	ASSERT_EQ(kept.size(), 4u);
	for (const ContactPoint *point : kept)
	{
		const Vector3 &local = point->getLocalPointOnShape1();
		EXPECT_EQ(std::fabs(local.x), 1.0f);
		EXPECT_EQ(local.y, 0.0f) << "in shape 1's frame";
		EXPECT_EQ(std::fabs(local.z), 1.0f);
		EXPECT_EQ(point->getLocalPointOnShape2().y, 4.99f);
	}
	for (size_t i = 0; i < kept.size(); ++i)
		for (size_t j = i + 1; j < kept.size(); ++j)
			EXPECT_NE(kept[i], kept[j]);
}

TEST(ContactReport, KeepsTheDeepestGroupsUpToTheLimit)
{
	Pair pair;
	const std::vector<ContactReport::RawPoint> points = {
		rawPoint(cUp, 0.1f, Vector3(0.0f, 5.0f, 0.0f)),
		rawPoint(cSide, 0.3f, Vector3(1.0f, 5.0f, 0.0f)),
		rawPoint(Vector3(0.0f, 0.0f, 1.0f), 0.2f, Vector3(0.0f, 5.0f, 1.0f)),
		// Close enough to the first normal to join its group.
		rawPoint(Vector3(0.0f, 0.96f, 0.28f), 0.05f, Vector3(0.5f, 5.0f, 0.0f)),
	};
	ContactReport convex(*pair.shape1, *pair.shape2, points, 1);
	const std::vector<ContactManifold *> one = listed(convex);
	ASSERT_EQ(one.size(), 1u);
	EXPECT_EQ(one[0]->getContactPoints()->getPenetrationDepth(), 0.3f);

	ContactReport concave(*pair.shape1, *pair.shape2, points, 3);
	const std::vector<ContactManifold *> three = listed(concave);
	ASSERT_EQ(three.size(), 3u);
	// The list runs from the last manifold to the first, against their own links.
	EXPECT_EQ(three[0]->getNext(), nullptr);
	EXPECT_EQ(three[2]->getPrevious(), nullptr);
	for (size_t i = 0; i + 1 < three.size(); ++i)
	{
		EXPECT_EQ(three[i]->getPrevious(), three[i + 1]);
		EXPECT_EQ(three[i + 1]->getNext(), three[i]);
	}
	EXPECT_EQ(three[2]->getNbContactPoints(), 2) << "the up group, found first, holds two points";
	for (ContactManifold *manifold : three)
	{
		EXPECT_EQ(manifold->getShape1(), pair.shape1);
		EXPECT_EQ(manifold->getShape2(), pair.shape2);
		EXPECT_EQ(manifold->getBody1(), pair.shape1->getBody());
		const std::vector<ContactPoint *> inManifold = pointsOf(*manifold);
		EXPECT_EQ(static_cast<size_t>(manifold->getNbContactPoints()), inManifold.size());
		EXPECT_EQ(inManifold.front()->getPrevious(), nullptr);
	}
}

TEST(ContactReport, NoPointsMakeNoManifold)
{
	Pair pair;
	ContactReport report(*pair.shape1, *pair.shape2, {}, 3);
	EXPECT_EQ(report.getManifoldList(), nullptr);
}
