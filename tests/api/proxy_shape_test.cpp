#include "kestrune.h"

#include "float_compare.h"
#include "physics_scene.h"
#include "query_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

using float_compare::identicalBits;
using float_compare::nextUp;
using float_compare::withinOneUlp;
using physics_scene::cHalfPi;
using physics_scene::Scene;
using query_scene::at;
using query_scene::QueryScene;

namespace {

const Vector3 cOrigin(0.0f, 0.0f, 0.0f);
// Fractions, points and normals of casts through rotations agree with the exact answer to float rounding.
constexpr float cCastTolerance = 2e-6f;

// A record whose every byte is known, so that a call that must leave it alone can be caught touching it.
RaycastInfo filledRecord()
{
	RaycastInfo record;
	std::memset(static_cast<void *>(&record), 0x5A, sizeof record);
	return record;
}

// Every byte of the record, padding included, which a copy of the record would not carry.
struct Bytes
{
	explicit Bytes(const RaycastInfo &record)
	{
		std::memcpy(bytes, static_cast<const void *>(&record), sizeof record);
	}
	bool operator==(const Bytes &other) const
	{
		return std::memcmp(bytes, other.bytes, sizeof bytes) == 0;
	}
	unsigned char bytes[sizeof(RaycastInfo)];
};

bool sameBytes(const RaycastInfo &a, const Bytes &b)
{
	return Bytes(a) == b;
}

void expectNear(const Vector3 &actual, const Vector3 &expected)
{
	EXPECT_NEAR(actual.x, expected.x, cCastTolerance);
	EXPECT_NEAR(actual.y, expected.y, cCastTolerance);
	EXPECT_NEAR(actual.z, expected.z, cCastTolerance);
}

} // namespace

TEST(ProxyShapeState, ANewAttachmentHasTheDefaults)
{
	QueryScene scene;
	CollisionBody *body = scene.body(Vector3(1.0f, 2.0f, 3.0f));
	ProxyShape *proxy = CollisionBodyAddCollisionShapeAtCenter(body, scene.sphereShape(1.0f));
	EXPECT_EQ(ProxyShapeGetBody(proxy), body);
	EXPECT_EQ(ProxyShapeGetMass(proxy), 1.0f);
	EXPECT_EQ(ProxyShapeGetUserData(proxy), nullptr);
	EXPECT_EQ(ProxyShapeGetCollisionCategoryBits(proxy), 0x0001);
	EXPECT_EQ(ProxyShapeGetCollideWithMaskBits(proxy), 0xFFFF);
	EXPECT_TRUE(identicalBits(*ProxyShapeGetLocalToBodyTransform(proxy), at(cOrigin)));
	EXPECT_EQ(ProxyShapeGetNext(proxy), nullptr);

	int userData = 0;
	ProxyShapeSetUserData(proxy, &userData);
	EXPECT_EQ(ProxyShapeGetUserData(proxy), &userData);
	for (const uint16_t bits : {0xFFFF, 0x8000, 0x0000})
	{
		ProxyShapeSetCollisionCategoryBits(proxy, bits);
		ProxyShapeSetCollideWithMaskBits(proxy, bits);
		EXPECT_EQ(ProxyShapeGetCollisionCategoryBits(proxy), bits);
		EXPECT_EQ(ProxyShapeGetCollideWithMaskBits(proxy), bits);
	}
}

TEST(ProxyShapeState, TheListRunsFromTheNewestAttachment)
{
	QueryScene scene;
	CollisionBody *body = scene.body(cOrigin);
	SphereShape *shape = scene.sphereShape(1.0f);
	ProxyShape *a = scene.attach(body, shape);
	ProxyShape *b = scene.attach(body, shape);
	ProxyShape *c = scene.attach(body, scene.boxShape(Vector3(1.0f, 1.0f, 1.0f)));
	EXPECT_EQ(CollisionBodyGetProxyShapesList(body), c);
	EXPECT_EQ(CollisionBodyGetProxyShapesListC(body), c);
	EXPECT_EQ(ProxyShapeGetNext(c), b);
	EXPECT_EQ(ProxyShapeGetNextC(c), b);
	EXPECT_EQ(ProxyShapeGetNext(b), a);
	EXPECT_EQ(ProxyShapeGetNextC(b), a);
	EXPECT_EQ(ProxyShapeGetNext(a), nullptr);
	EXPECT_EQ(ProxyShapeGetNextC(a), nullptr);
}

// The world transform is the body's composed with the local one, the product the bounds use.
TEST(ProxyShapeGeometry, TheWorldTransformAndBoxIncludeTheBodys)
{
	QueryScene scene;
	CollisionBody *body = scene.body(Vector3(5.0f, 0.0f, 0.0f));
	ProxyShape *sphere = scene.attach(body, scene.sphereShape(1.0f));
	EXPECT_TRUE(identicalBits(ProxyShapeGetLocalToWorldTransform(sphere), at(Vector3(5.0f, 0.0f, 0.0f))));
	const AABB box = ProxyShapeGetWorldAABB(sphere);
	EXPECT_TRUE(identicalBits(box, AABB(Vector3(4.0f, -1.0f, -1.0f), Vector3(6.0f, 1.0f, 1.0f))));

	const Transform turned(Vector3(1.0f, 2.0f, 3.0f), QuaternionFromEulerAnglesXYZ(0.3f, -1.2f, 2.5f));
	CollisionBodySetTransform(body, &turned);
	const Transform local(Vector3(0.5f, -0.25f, 2.0f), QuaternionFromEulerAnglesXYZ(1.0f, 0.5f, -0.5f));
	ProxyShape *boxShape = CollisionBodyAddCollisionShape(body, scene.boxShape(Vector3(1.0f, 2.0f, 3.0f)), &local);
	EXPECT_TRUE(identicalBits(ProxyShapeGetLocalToWorldTransform(boxShape), TransformMul(&turned, &local)));
	EXPECT_TRUE(AABBContains(&box, &box));
}

TEST(ProxyShapeGeometry, TheBoxTestCountsTouching)
{
	QueryScene scene;
	ProxyShape *sphere = CollisionBodyGetProxyShapesList(scene.sphere(1.0f, Vector3(5.0f, 0.0f, 0.0f)));
	const AABB touching(Vector3(6.0f, 0.0f, 0.0f), Vector3(7.0f, 1.0f, 1.0f));
	const AABB justBeyond(Vector3(nextUp(6.0f), 0.0f, 0.0f), Vector3(7.0f, 1.0f, 1.0f));
	const AABB beyond(Vector3(6.5f, 0.0f, 0.0f), Vector3(7.0f, 1.0f, 1.0f));
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const AABB withNaN(Vector3(nan, 0.0f, 0.0f), Vector3(7.0f, 1.0f, 1.0f));
	EXPECT_TRUE(ProxyShapeTestAABBOverlap(sphere, &touching));
	EXPECT_FALSE(ProxyShapeTestAABBOverlap(sphere, &justBeyond));
	EXPECT_FALSE(ProxyShapeTestAABBOverlap(sphere, &beyond));
	EXPECT_TRUE(ProxyShapeTestAABBOverlap(sphere, &withNaN)) << "a comparison with NaN never separates";
}

TEST(ProxyShapeGeometry, PointTestsWorkInTheShapesFrameWhateverTheActiveFlag)
{
	QueryScene scene;
	CollisionBody *body = scene.body(Vector3(0.0f, 0.0f, 5.0f));
	const Transform local(Vector3(1.0f, 0.0f, 0.0f), QuaternionFromEulerAnglesXYZ(0.0f, 0.0f, cHalfPi));
	// A box long along its local x, which the quarter turn stands along the world y.
	ProxyShape *box = CollisionBodyAddCollisionShape(body, scene.boxShape(Vector3(2.0f, 0.5f, 0.5f)), &local);
	const Vector3 high(1.0f, 1.8f, 5.0f);
	const Vector3 aside(2.8f, 0.0f, 5.0f);
	EXPECT_TRUE(ProxyShapeTestPointInside(box, &high));
	EXPECT_FALSE(ProxyShapeTestPointInside(box, &aside));
	BodySetIsActive(body, false);
	EXPECT_TRUE(ProxyShapeTestPointInside(box, &high));
	EXPECT_TRUE(CollisionBodyTestPointInside(body, &high));
}

TEST(ProxyShapeRaycast, ALineCastIsTheRayOfItsPoints)
{
	QueryScene scene;
	ProxyShape *sphere = CollisionBodyGetProxyShapesList(scene.sphere(1.0f, cOrigin));
	const Vector3 from(-5.0f, 0.0f, 0.0f), to(5.0f, 0.0f, 0.0f), short_(-2.0f, 0.0f, 0.0f);
	RaycastInfo hit = filledRecord();
	ASSERT_TRUE(ProxyShapeLinecast(sphere, &from, &to, &hit));
	EXPECT_FLOAT_EQ(hit.hitFraction, 0.4f);
	EXPECT_TRUE(identicalBits(hit.worldPoint, Vector3(-1.0f, 0.0f, 0.0f)));
	EXPECT_TRUE(identicalBits(hit.worldNormal, Vector3(-1.0f, 0.0f, 0.0f)));
	EXPECT_EQ(hit.proxyShape, sphere);
	EXPECT_EQ(hit.body, ProxyShapeGetBody(sphere));

	const Bytes before(hit);
	EXPECT_FALSE(ProxyShapeLinecast(sphere, &from, &short_, &hit));
	EXPECT_TRUE(sameBytes(hit, before)) << "a miss leaves the record exactly as it was";
	const Ray ray{from, to, 1.0f};
	RaycastInfo viaRay = filledRecord();
	ASSERT_TRUE(ProxyShapeRaycast(sphere, &ray, &viaRay));
	EXPECT_TRUE(sameBytes(viaRay, Bytes(hit)));
}

TEST(ProxyShapeRaycast, AnInactiveBodyIsNeverHitAndTheRecordStays)
{
	QueryScene scene;
	CollisionBody *body = scene.sphere(1.0f, cOrigin);
	BodySetIsActive(body, false);
	const Ray ray{Vector3(-5.0f, 0.0f, 0.0f), Vector3(5.0f, 0.0f, 0.0f), 1.0f};
	RaycastInfo hit = filledRecord();
	const Bytes before(hit);
	EXPECT_FALSE(ProxyShapeRaycast(CollisionBodyGetProxyShapesList(body), &ray, &hit));
	EXPECT_FALSE(CollisionBodyRaycast(body, &ray, &hit));
	EXPECT_TRUE(sameBytes(hit, before));
}

// The reference cast of the engine: the box (1, 2, 3) at (0.5, 0, 0) on a body at (1, 2, 3) turned a quarter about z.
TEST(ProxyShapeRaycast, ATurnedAndMovedBoxMatchesTheReferenceCast)
{
	QueryScene scene;
	const Transform bodyTransform(Vector3(1.0f, 2.0f, 3.0f), QuaternionFromEulerAnglesXYZ(0.0f, 0.0f, cHalfPi));
	CollisionBody *body = CollisionWorldCreateCollisionBody(scene.world(), &bodyTransform);
	ProxyShape *box = scene.attach(body, scene.boxShape(Vector3(1.0f, 2.0f, 3.0f)), Vector3(0.5f, 0.0f, 0.0f));
	const Ray ray{Vector3(-5.0f, 2.5f, 3.0f), Vector3(5.0f, 2.5f, 3.0f), 1.0f};
	RaycastInfo hit = filledRecord();
	ASSERT_TRUE(ProxyShapeRaycast(box, &ray, &hit));
	EXPECT_TRUE(withinOneUlp(hit.hitFraction, {0x3ECCCCCF}));
	EXPECT_TRUE(withinOneUlp(hit.worldPoint, {0xBF800002, 0x40200000, 0x40400000}));
	expectNear(hit.worldNormal, Vector3(-1.0f, 0.0f, 0.0f));
	EXPECT_EQ(hit.meshSubpart, 0x5A5A5A5A) << "a primitive shape leaves the triangle fields as they were";
	EXPECT_EQ(hit.triangleIndex, 0x5A5A5A5A);
}

TEST(ProxyShapeRaycast, EachPrimitiveIsHitWhereItLiesInTheWorld)
{
	struct Case
	{
		const char *name;
		std::function<CollisionShape *(QueryScene &)> shape;
		Transform bodyTransform;
		Transform localToBody;
		Ray ray;
		bool hits;
		float fraction;
		Vector3 point;
		Vector3 normal;
	};
	const Quaternion none(0.0f, 0.0f, 0.0f, 1.0f);
	const Quaternion halfTurnZ(0.0f, 0.0f, 1.0f, 0.0f);
	const Quaternion quarterTurnZ = QuaternionFromEulerAnglesXYZ(0.0f, 0.0f, cHalfPi);
	auto sphere = [](QueryScene &s) -> CollisionShape * { return s.sphereShape(1.0f); };
	auto box = [](QueryScene &s) -> CollisionShape * { return s.boxShape(Vector3(1.0f, 2.0f, 3.0f)); };
	auto capsule = [](QueryScene &s) -> CollisionShape * { return s.capsuleShape(0.5f, 2.0f); };
	const Case cases[] = {
		{"sphere moved by body and local transform", sphere, Transform(Vector3(10, 0, 0), none), Transform(Vector3(0, 2, 0), none),
		 Ray{Vector3(0, 2, 0), Vector3(20, 2, 0), 1.0f}, true, 0.45f, Vector3(9, 2, 0), Vector3(-1, 0, 0)},
		{"sphere grazed", sphere, Transform(Vector3(0, 0, 4), none), Transform(Vector3(0, 0, 0), none),
		 Ray{Vector3(-5, 0, 5), Vector3(5, 0, 5), 1.0f}, true, 0.5f, Vector3(0, 0, 5), Vector3(0, 0, 1)},
		{"sphere from inside", sphere, Transform(Vector3(3, 0, 0), none), Transform(Vector3(0, 0, 0), none),
		 Ray{Vector3(3, 0, 0), Vector3(9, 0, 0), 1.0f}, false, 0, Vector3(), Vector3()},
		{"sphere ending on its surface", sphere, Transform(Vector3(3, 0, 0), none), Transform(Vector3(0, 0, 0), none),
		 Ray{Vector3(-3, 0, 0), Vector3(2, 0, 0), 1.0f}, false, 0, Vector3(), Vector3()},
		{"box on a body turned half about z", box, Transform(Vector3(0, 0, 5), halfTurnZ), Transform(Vector3(0, 0, 0), none),
		 Ray{Vector3(0, -10, 5), Vector3(0, 10, 5), 1.0f}, true, 0.4f, Vector3(0, -2, 5), Vector3(0, -1, 0)},
		{"box ending on its face", box, Transform(Vector3(0, 0, 0), none), Transform(Vector3(2, 0, 0), halfTurnZ),
		 Ray{Vector3(-4, 0, 0), Vector3(1, 0, 0), 1.0f}, true, 1.0f, Vector3(1, 0, 0), Vector3(-1, 0, 0)},
		{"box along a face, outside", box, Transform(Vector3(0, 0, 0), none), Transform(Vector3(0, 0, 0), none),
		 Ray{Vector3(-5, 0, 3.5f), Vector3(5, 0, 3.5f), 1.0f}, false, 0, Vector3(), Vector3()},
		{"box from inside", box, Transform(Vector3(0, 0, 0), none), Transform(Vector3(0, 0, 0), none),
		 Ray{Vector3(0.5f, 0, 0), Vector3(5, 0, 0), 1.0f}, false, 0, Vector3(), Vector3()},
		{"capsule laid along x: its cap", capsule, Transform(Vector3(0, 0, 0), none), Transform(Vector3(0, 0, 0), quarterTurnZ),
		 Ray{Vector3(-5, 0, 0), Vector3(5, 0, 0), 1.0f}, true, 0.35f, Vector3(-1.5f, 0, 0), Vector3(-1, 0, 0)},
		{"capsule laid along x: its side", capsule, Transform(Vector3(0, 0, 0), quarterTurnZ), Transform(Vector3(0, 0, 0), none),
		 Ray{Vector3(0.2f, -5, 0), Vector3(0.2f, 5, 0), 1.0f}, true, 0.45f, Vector3(0.2f, -0.5f, 0), Vector3(0, -1, 0)},
		{"capsule from inside", capsule, Transform(Vector3(0, 0, 0), none), Transform(Vector3(0, 0, 0), none),
		 Ray{Vector3(0, 1.2f, 0), Vector3(5, 1.2f, 0), 1.0f}, false, 0, Vector3(), Vector3()},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		QueryScene scene;
		CollisionBody *body = CollisionWorldCreateCollisionBody(scene.world(), &c.bodyTransform);
		ProxyShape *proxy = CollisionBodyAddCollisionShape(body, c.shape(scene), &c.localToBody);
		RaycastInfo hit = filledRecord();
		const Bytes before(hit);
		ASSERT_EQ(ProxyShapeRaycast(proxy, &c.ray, &hit), c.hits);
		if (!c.hits)
		{
			EXPECT_TRUE(sameBytes(hit, before));
			continue;
		}
		EXPECT_NEAR(hit.hitFraction, c.fraction, cCastTolerance);
		expectNear(hit.worldPoint, c.point);
		expectNear(hit.worldNormal, c.normal);
	}
}

TEST(ProxyShapeLocalTransform, SettingItMovesTheShapeAndWakesTheBody)
{
	Scene scene(Vector3(0.0f, 0.0f, 0.0f));
	RigidBody *body = scene.createSphere(1.0f, Vector3(0.0f, 0.0f, 0.0f));
	ProxyShape *proxy = CollisionBodyGetProxyShapesList(body);
	const Transform *live = ProxyShapeGetLocalToBodyTransform(proxy);

	BodySetIsSleeping(body, true);
	const Transform moved = at(Vector3(10.0f, 0.0f, 0.0f));
	ProxyShapeSetLocalToBodyTransform(proxy, &moved);
	EXPECT_FALSE(BodyIsSleeping(body));
	EXPECT_TRUE(identicalBits(*live, moved)) << "the pointer shows the new transform";
	const AABB fat = CollisionWorldGetWorldAABB(scene.world(), proxy);
	EXPECT_GT(fat.minimum.x, 8.0f) << "the broad phase follows the shape";
	const Vector3 inside(10.0f, 0.5f, 0.0f);
	EXPECT_TRUE(ProxyShapeTestPointInside(proxy, &inside));

	BodySetIsSleeping(body, true);
	ProxyShapeSetLocalToBodyTransform(proxy, live);
	EXPECT_FALSE(BodyIsSleeping(body)) << "its own record still wakes the body";
	EXPECT_TRUE(identicalBits(*live, moved));
}

// The shape moved by its local transform is where the world's steps find it.
TEST(ProxyShapeLocalTransform, TheMovedShapeIsWhatTheFloorHolds)
{
	Scene scene;
	scene.createFloor();
	RigidBody *body = scene.createSphere(0.5f, Vector3(0.0f, 2.0f, 0.0f));
	const Transform lowered = at(Vector3(0.0f, -1.0f, 0.0f));
	ProxyShapeSetLocalToBodyTransform(CollisionBodyGetProxyShapesList(body), &lowered);
	scene.simulate(2.0f);
	EXPECT_NEAR(physics_scene::positionOf(body).y, 1.5f, physics_scene::cRestingHeightTolerance);
}
