/*
 * Checks the functions that place, type, shape and query bodies, mostly by what a caller can
 * observe: a body is dropped, and the height at which it rests tells whether a shape is attached
 * and where. Tables of lambdas bring functions with different parameters to one signature, so that
 * a single test body runs over the whole family. Bodies that share a world are set apart so that
 * they do not disturb each other, except where contact is the point. The frame conversions are
 * compared bit for bit with a calculation written out here.
 */
#include "kestrune.h"

#include "failing_allocation.h"
#include "float_compare.h"
#include "physics_scene.h"
#include "query_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdint>
#include <functional>

using float_compare::identicalBits;
using float_compare::nextUp;
using physics_scene::cFreeFallTolerance;
using physics_scene::cGravityY;
using physics_scene::cHalfPi;
using physics_scene::cRestingHeightTolerance;
using physics_scene::cTimeStep;
using physics_scene::matrixNear;
using physics_scene::positionOf;
using physics_scene::posRotTransform;
using physics_scene::Prediction;
using physics_scene::Scene;
using physics_scene::transformAt;
using query_scene::QueryScene;

namespace {

// One signature for setters that take a Transform, two vectors or six floats. The body is a
// RigidBody so that the collision-body and rigid-body families can both be called on it.
struct TransformSetter
{
	const char *name;
	std::function<void(RigidBody *, const Vector3 &position, const Vector3 &angles)> set;
};

const TransformSetter cTransformSetters[] = {
    {"CollisionBodySetTransform",
     [](RigidBody *body, const Vector3 &p, const Vector3 &a) {
	     const Transform transform = posRotTransform(p, a);
	     CollisionBodySetTransform(body, &transform);
     }},
    {"CollisionBodySetPosRot", [](RigidBody *body, const Vector3 &p, const Vector3 &a) { CollisionBodySetPosRot(body, &p, &a); }},
    {"CollisionBodySetPosRotXYZ",
     [](RigidBody *body, const Vector3 &p, const Vector3 &a) { CollisionBodySetPosRotXYZ(body, p.x, p.y, p.z, a.x, a.y, a.z); }},
    {"RigidBodySetTransform",
     [](RigidBody *body, const Vector3 &p, const Vector3 &a) {
	     const Transform transform = posRotTransform(p, a);
	     RigidBodySetTransform(body, &transform);
     }},
    {"RigidBodySetTransformPosRot",
     [](RigidBody *body, const Vector3 &p, const Vector3 &a) { RigidBodySetTransformPosRot(body, &p, &a); }},
    {"RigidBodySetTransformPosRotXYZ",
     [](RigidBody *body, const Vector3 &p, const Vector3 &a) {
	     RigidBodySetTransformPosRotXYZ(body, p.x, p.y, p.z, a.x, a.y, a.z);
     }},
};

// Every setter gives the same transform, seen through the pointer taken before the call; a null body is ignored.
TEST(CollisionBodyTransform, EverySetterStoresTheTransformWhereThePointerShowsIt)
{
	// All six numbers differ, so a setter that swapped two of its arguments would store a visibly
	// different transform.
	const Vector3 position(-4.0f, 0.5f, 7.25f);
	const Vector3 angles(0.25f, 1.0f, -2.0f);
	for (const TransformSetter &setter : cTransformSetters)
	{
		SCOPED_TRACE(setter.name);
		Scene scene;
		RigidBody *body = scene.createSphere(0.5f, Vector3(0.0f, 0.0f, 0.0f));
		// Taken before the setter runs: the setter has to write into the same storage, since a
		// transform stored elsewhere would leave this pointer showing the old one.
		const Transform *live = CollisionBodyGetTransform(body);
		setter.set(body, position, angles);
		// Bit equality requires every setter to turn the Euler angles into the very quaternion
		// that posRotTransform yields, not just a close one.
		EXPECT_TRUE(identicalBits(*live, posRotTransform(position, angles)));
		setter.set(nullptr, position, angles);
	}
}

TEST(CollisionBodyTransform, ThePointerFollowsEveryStep)
{
	Scene scene;
	RigidBody *body = scene.createSphere(0.5f, Vector3(0.0f, 10.0f, 0.0f));
	const Transform *live = CollisionBodyGetTransform(body);
	scene.step();
	// Gravity acts within the first step, so one step is enough to show movement through the old
	// pointer.
	EXPECT_LT(live->position.y, 10.0f);
	EXPECT_TRUE(identicalBits(*live, *CollisionBodyGetTransform(body)));
}

// A moved body is found where it now is: a static box teleported under a falling sphere catches it.
TEST(CollisionBodyTransform, AMovedBodyCollidesWhereItNowIs)
{
	Scene scene;
	RigidBody *shelf = scene.createBox(Vector3(1.0f, 0.5f, 1.0f), Vector3(20.0f, 0.0f, 0.0f));
	RigidBodySetType(shelf, 0);
	RigidBody *ball = scene.createSphere(0.5f, Vector3(0.0f, 3.0f, 0.0f));
	// Steps once with the shelf still at x = 20, so that the world has already run collision
	// detection with the old place before the shelf moves.
	scene.step();
	CollisionBodySetPosRotXYZ(shelf, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
	scene.simulate(2.0f);
	// The shelf's top is at 0.5 and the ball's radius is 0.5, so the ball's centre stops at 1.
	// There is no floor: a missed shelf would let it fall on.
	EXPECT_NEAR(positionOf(ball).y, 1.0f, cRestingHeightTolerance);
}

TEST(CollisionBodyType, BothSettersStoreEveryTypeAndBothGettersReadIt)
{
	using Setter = void (*)(RigidBody *, int32_t);
	// The lambda adapts the collision-body function to the Setter signature; the rigid-body one
	// already has it.
	const Setter setters[] = {[](RigidBody *body, int32_t type) { CollisionBodySetType(body, type); }, RigidBodySetType};
	for (Setter set : setters)
	{
		Scene scene;
		RigidBody *body = scene.createSphere(0.5f, Vector3(0.0f, 0.0f, 0.0f));
		// Static stands at both ends, so it is also reached from dynamic after the other types
		// have been stored.
		for (int32_t type : {KESTRUNE_STATIC_BODY, KESTRUNE_KINEMATIC_BODY, KESTRUNE_DYNAMIC_BODY, KESTRUNE_STATIC_BODY})
		{
			SCOPED_TRACE(::testing::Message() << "type " << type);
			set(body, type);
			EXPECT_EQ(CollisionBodyGetType(body), type);
			EXPECT_EQ(RigidBodyGetType(body), type);
		}
		set(nullptr, KESTRUNE_STATIC_BODY);
	}
	EXPECT_EQ(CollisionBodyGetType(nullptr), KESTRUNE_NO_BODY_TYPE);
	EXPECT_EQ(RigidBodyGetType(nullptr), KESTRUNE_NO_BODY_TYPE);
}

// The collision-body operation stores the type and nothing else, also on a rigid body; the rigid-body one stops a
// body made static.
TEST(CollisionBodyType, OnlyTheRigidBodySetterStopsABodyMadeStatic)
{
	Scene scene(Vector3(0.0f, 0.0f, 0.0f));
	RigidBody *viaCollisionBody = scene.createSphere(0.5f, Vector3(0.0f, 0.0f, 0.0f));
	RigidBody *viaRigidBody = scene.createSphere(0.5f, Vector3(5.0f, 0.0f, 0.0f));
	const Vector3 velocity(1.0f, 2.0f, 3.0f);
	const Vector3 spin(0.0f, 0.5f, 0.0f);
	for (RigidBody *body : {viaCollisionBody, viaRigidBody})
	{
		RigidBodySetLinearVelocity(body, &velocity);
		RigidBodySetAngularVelocity(body, &spin);
	}
	CollisionBodySetType(viaCollisionBody, KESTRUNE_STATIC_BODY);
	RigidBodySetType(viaRigidBody, KESTRUNE_STATIC_BODY);
	// No step runs between setting and reading, so the velocities must match to the bit, untouched
	// by integration or damping.
	EXPECT_TRUE(identicalBits(RigidBodyGetLinearVelocity(viaCollisionBody), velocity));
	EXPECT_TRUE(identicalBits(RigidBodyGetAngularVelocity(viaCollisionBody), spin));
	EXPECT_TRUE(identicalBits(RigidBodyGetLinearVelocity(viaRigidBody), Vector3(0.0f, 0.0f, 0.0f)));
	EXPECT_TRUE(identicalBits(RigidBodyGetAngularVelocity(viaRigidBody), Vector3(0.0f, 0.0f, 0.0f)));
}

// One signature for the eight ways to attach a shape. The rigid-body forms are given mass 1, the
// mass the collision-body forms assign, so that one set of expectations fits them all.
struct Attacher
{
	const char *name;
	// Attaches the shape at the position with the Euler angles, or at the body's origin for the AtCenter forms.
	std::function<ProxyShape *(RigidBody *, CollisionShape *, const Vector3 &position, const Vector3 &angles)> attach;
	// When true, the position and angles passed to attach are ignored, and a test has to expect
	// the identity local transform.
	bool atCenter;
};

const Attacher cAttachers[] = {
    {"CollisionBodyAddCollisionShapePosRotXYZ",
     [](RigidBody *body, CollisionShape *shape, const Vector3 &p, const Vector3 &a) {
	     return CollisionBodyAddCollisionShapePosRotXYZ(body, shape, p.x, p.y, p.z, a.x, a.y, a.z);
     },
     false},
    {"CollisionBodyAddCollisionShapePosRot",
     [](RigidBody *body, CollisionShape *shape, const Vector3 &p, const Vector3 &a) {
	     return CollisionBodyAddCollisionShapePosRot(body, shape, &p, &a);
     },
     false},
    {"CollisionBodyAddCollisionShape",
     [](RigidBody *body, CollisionShape *shape, const Vector3 &p, const Vector3 &a) {
	     const Transform transform = posRotTransform(p, a);
	     return CollisionBodyAddCollisionShape(body, shape, &transform);
     },
     false},
    {"CollisionBodyAddCollisionShapeAtCenter",
     [](RigidBody *body, CollisionShape *shape, const Vector3 &, const Vector3 &) {
	     return CollisionBodyAddCollisionShapeAtCenter(body, shape);
     },
     true},
    {"RigidBodyAddCollisionShapePosRotXYZ",
     [](RigidBody *body, CollisionShape *shape, const Vector3 &p, const Vector3 &a) {
	     return RigidBodyAddCollisionShapePosRotXYZ(body, shape, p.x, p.y, p.z, a.x, a.y, a.z, 1.0f);
     },
     false},
    {"RigidBodyAddCollisionShapePosRot",
     [](RigidBody *body, CollisionShape *shape, const Vector3 &p, const Vector3 &a) {
	     return RigidBodyAddCollisionShapePosRot(body, shape, &p, &a, 1.0f);
     },
     false},
    {"RigidBodyAddCollisionShape",
     [](RigidBody *body, CollisionShape *shape, const Vector3 &p, const Vector3 &a) {
	     const Transform transform = posRotTransform(p, a);
	     return RigidBodyAddCollisionShape(body, shape, &transform, 1.0f);
     },
     false},
    {"RigidBodyAddCollisionShapeAtCenter",
     [](RigidBody *body, CollisionShape *shape, const Vector3 &, const Vector3 &) {
	     return RigidBodyAddCollisionShapeAtCenter(body, shape, 1.0f);
     },
     true},
};

// Nothing is attached either: the body still falls through the floor.
TEST(CollisionBodyShapes, AttachingGivesNullForANullBodyOrShape)
{
	Scene scene;
	scene.createFloor();
	// Created without a shape, so nothing holds it up unless one of the attach calls below wrongly
	// succeeds.
	RigidBody *body = DynamicsWorldCreateRigidBodyPosRotXYZ(scene.world(), 0, 2, 0, 0, 0, 0);
	CollisionShape *shape = scene.sphereShape(0.5f);
	const Vector3 zero(0.0f, 0.0f, 0.0f);
	for (const Attacher &attacher : cAttachers)
	{
		SCOPED_TRACE(attacher.name);
		EXPECT_EQ(attacher.attach(nullptr, shape, zero, zero), nullptr);
		EXPECT_EQ(attacher.attach(body, nullptr, zero, zero), nullptr);
	}
	scene.simulate(1.5f);
	// A sphere attached by mistake would hold the body at 0.5.
	EXPECT_LT(positionOf(body).y, -1.0f);
}

// A bar 2 long lying along its local x axis, attached 2 above the body's origin and turned a quarter about z, stands
// upright: the body's origin comes to rest 1 below the floor. At the centre the bar lies flat on the floor.
TEST(CollisionBodyShapes, TheShapeRestsWhereItsLocalTransformPutsIt)
{
	// Dropped from just above the floor, so that the upright bar lands square and stays standing.
	constexpr float cDropGap = 0.05f;
	const Vector3 offset(0.0f, 2.0f, 0.0f);
	const Vector3 quarterTurn(0.0f, 0.0f, cHalfPi);
	for (const Attacher &attacher : cAttachers)
	{
		SCOPED_TRACE(attacher.name);
		Scene scene;
		scene.createFloor();
		// Upright, the bar's centre is its half length, 1, above the floor and the origin is 2
		// below that: 1 - 2 = -1. Flat, the centre is its half thickness, 0.25, above the floor.
		const float expected = attacher.atCenter ? 0.25f : 1.0f - offset.y;
		// The upright case starts with the body's origin at -0.95, under the floor. That is
		// harmless because the shape collides, not the origin: the bar's lower end is at -0.95 + 2
		// - 1 = 0.05.
		RigidBody *body = DynamicsWorldCreateRigidBodyPosRotXYZ(scene.world(), 0.0f, expected + cDropGap, 0.0f, 0.0f, 0.0f, 0.0f);
		ProxyShape *proxy = attacher.attach(body, scene.boxShape(Vector3(1.0f, 0.25f, 0.25f)), offset, quarterTurn);
		ASSERT_NE(proxy, nullptr);
		// The local transform is the one the export's suffix names, and every attacher here gives mass 1.
		const Transform expectedLocal = attacher.atCenter ? transformAt(Vector3(0.0f, 0.0f, 0.0f)) : posRotTransform(offset, quarterTurn);
		EXPECT_TRUE(identicalBits(*ProxyShapeGetLocalToBodyTransform(proxy), expectedLocal));
		EXPECT_EQ(ProxyShapeGetMass(proxy), 1.0f);
		EXPECT_EQ(ProxyShapeGetBody(proxy), body);
		// This is the body's first shape, so it must be the head of the list.
		EXPECT_EQ(CollisionBodyGetProxyShapesList(body), proxy);
		scene.simulate(2.0f);
		EXPECT_NEAR(positionOf(body).y, expected, cRestingHeightTolerance);
		// A bar that toppled or slid would carry the body's origin sideways.
		EXPECT_NEAR(positionOf(body).x, 0.0f, cRestingHeightTolerance);
	}
}

// Every attachment is a proxy shape of its own, also when one shape is attached twice, and one shape serves several
// bodies: removing one attachment leaves the other in place.
TEST(CollisionBodyShapes, EachAttachmentIsItsOwnProxyShape)
{
	Scene scene;
	scene.createFloor();
	SphereShape *shape = scene.sphereShape(0.5f);
	RigidBody *twice = DynamicsWorldCreateRigidBodyPosRotXYZ(scene.world(), 0, 2, 0, 0, 0, 0);
	RigidBody *other = DynamicsWorldCreateRigidBodyPosRotXYZ(scene.world(), 3, 2, 0, 0, 0, 0);
	// The two spheres sit at -0.5 and 0.5 with radius 0.5, so they touch at the body's origin
	// without overlapping.
	ProxyShape *first = RigidBodyAddCollisionShapePosRotXYZ(twice, shape, -0.5f, 0, 0, 0, 0, 0, 1.0f);
	ProxyShape *second = RigidBodyAddCollisionShapePosRotXYZ(twice, shape, 0.5f, 0, 0, 0, 0, 0, 1.0f);
	ProxyShape *onOther = RigidBodyAddCollisionShapeAtCenter(other, shape, 1.0f);
	ASSERT_NE(first, nullptr);
	ASSERT_NE(second, nullptr);
	ASSERT_NE(onOther, nullptr);
	EXPECT_NE(first, second);
	EXPECT_NE(onOther, first);
	EXPECT_NE(onOther, second);
	// The newest attachment is at the head and links to the older one, so the list runs second,
	// first, null.
	EXPECT_EQ(CollisionBodyGetProxyShapesList(twice), second);
	EXPECT_EQ(ProxyShapeGetNext(second), first);
	EXPECT_EQ(ProxyShapeGetNext(first), nullptr);
	EXPECT_EQ(CollisionBodyGetProxyShapesList(other), onOther);
	EXPECT_EQ(ProxyShapeGetBody(onOther), other);
	// Removes the older attachment, the tail of the list. The body can then rest at 0.5 only if
	// the second sphere, which uses the same shape object, still collides.
	RigidBodyRemoveCollisionShape(twice, first);
	scene.simulate(2.0f);
	EXPECT_NEAR(positionOf(twice).y, 0.5f, cRestingHeightTolerance);
	EXPECT_NEAR(positionOf(other).y, 0.5f, cRestingHeightTolerance);
}

// The CollisionBody attachments give mass 1 and leave a rigid body's mass properties alone (a new body's inverse
// inertia is zero); the RigidBody ones recompute them from the shape's mass.
TEST(CollisionBodyShapes, OnlyTheRigidBodyAttachmentsRecomputeMassProperties)
{
	Scene scene;
	// Three different half extents give three different moments of inertia, so a mix-up of axes
	// would show.
	BoxShape *box = scene.boxShape(Vector3(0.5f, 1.0f, 1.5f));
	RigidBody *unchanged = DynamicsWorldCreateRigidBodyPosRotXYZ(scene.world(), 0, 0, 0, 0, 0, 0);
	RigidBody *recomputed = DynamicsWorldCreateRigidBodyPosRotXYZ(scene.world(), 5, 0, 0, 0, 0, 0);
	ProxyShape *massOne = CollisionBodyAddCollisionShapeAtCenter(unchanged, box);
	ProxyShape *massGiven = RigidBodyAddCollisionShapeAtCenter(recomputed, box, 2.5f);
	ASSERT_NE(massOne, nullptr);
	ASSERT_NE(massGiven, nullptr);
	EXPECT_EQ(ProxyShapeGetMass(massOne), 1.0f);
	EXPECT_EQ(ProxyShapeGetMass(massGiven), 2.5f);
	// The tolerance of 0 asks for the exact zero matrix: attaching through the collision body must
	// not write to the tensor at all.
	EXPECT_TRUE(matrixNear(*RigidBodyGetInverseInertiaTensorLocal(unchanged), Matrix3x3(), 0.0f));
	// A box's inertia about x is m/3·(hy² + hz²), and so on.
	const Matrix3x3 &inverse = *RigidBodyGetInverseInertiaTensorLocal(recomputed);
	// The squared half extents are 0.25, 1 and 2.25. With mass 2.5 the diagonal comes to 3 / 8.125
	// = 0.369, 3 / 6.25 = 0.48 and 3 / 3.125 = 0.96.
	EXPECT_NEAR(inverse.rows[0].x, 3.0f / (2.5f * (1.0f + 2.25f)), 1e-6f);
	EXPECT_NEAR(inverse.rows[1].y, 3.0f / (2.5f * (0.25f + 2.25f)), 1e-6f);
	EXPECT_NEAR(inverse.rows[2].z, 3.0f / (2.5f * (0.25f + 1.0f)), 1e-6f);
}

TEST(CollisionBodyShapes, RemovingWithANullBodyOrProxyShapeChangesNothing)
{
	Scene scene;
	scene.createFloor();
	RigidBody *body = DynamicsWorldCreateRigidBodyPosRotXYZ(scene.world(), 0, 2, 0, 0, 0, 0);
	ProxyShape *proxy = RigidBodyAddCollisionShapeAtCenter(body, scene.sphereShape(0.5f), 1.0f);
	// Each remover is tried with either argument null while the other is valid, so both checks are
	// needed in both functions.
	CollisionBodyRemoveCollisionShape(nullptr, proxy);
	CollisionBodyRemoveCollisionShape(body, nullptr);
	RigidBodyRemoveCollisionShape(nullptr, proxy);
	RigidBodyRemoveCollisionShape(body, nullptr);
	scene.simulate(2.0f);
	// Resting at the sphere's radius shows that the shape is still attached and still collides.
	EXPECT_NEAR(positionOf(body).y, 0.5f, cRestingHeightTolerance);
}

// Either remover takes the shape out of collision detection and recomputes a rigid body's mass properties from
// what is left, with the same result.
TEST(CollisionBodyShapes, BothRemoversRecomputeMassPropertiesAlike)
{
	using Remover = void (*)(RigidBody *, ProxyShape *);
	const Remover removers[] = {[](RigidBody *body, ProxyShape *proxy) { CollisionBodyRemoveCollisionShape(body, proxy); },
	                            RigidBodyRemoveCollisionShape};
	Scene scene;
	scene.createFloor();
	BoxShape *box = scene.boxShape(Vector3(0.5f, 1.0f, 1.5f));
	SphereShape *sphere = scene.sphereShape(1.0f);
	RigidBody *bodies[2];
	// The index picks both the body and the remover, so each body is treated by one of them. They
	// stand 10 apart and cannot touch.
	for (int i = 0; i < 2; ++i)
	{
		bodies[i] = DynamicsWorldCreateRigidBodyPosRotXYZ(scene.world(), 10.0f * i, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f);
		RigidBodyAddCollisionShapePosRotXYZ(bodies[i], box, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f);
		// The heavier ball pulls the common centre of mass to (2·1 - 6·1) / 8 = -0.5, so its
		// influence on the mass properties is large and would be noticed if it remained after the
		// removal.
		ProxyShape *ball = RigidBodyAddCollisionShapePosRotXYZ(bodies[i], sphere, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 6.0f);
		removers[i](bodies[i], ball);
	}
	// With a tolerance of 0, both removers must arrive at identical numbers, as the two bodies
	// differ only in where they stand.
	EXPECT_TRUE(
	    matrixNear(*RigidBodyGetInverseInertiaTensorLocal(bodies[0]), *RigidBodyGetInverseInertiaTensorLocal(bodies[1]), 0.0f));
	// The inertia is about the box's own centre, although the box hangs 1 from the origin: 3 /
	// (2·2.5) = 0.6. Taken about the origin instead, the extra 2·1² would bring it down to about
	// 0.27.
	EXPECT_NEAR(RigidBodyGetInverseInertiaTensorLocal(bodies[0])->rows[1].y, 3.0f / (2.0f * (0.25f + 2.25f)), 1e-6f);
	// The remaining box, 2 tall, rests with its centre 1 above the floor, the body's origin 1 to the side of it.
	scene.simulate(3.0f);
	EXPECT_NEAR(positionOf(bodies[0]).y, 1.0f, cRestingHeightTolerance);
	EXPECT_NEAR(positionOf(bodies[1]).y, 1.0f, cRestingHeightTolerance);
}

// A body without its last shape is out of collision detection: a ball dropped onto it lands on the floor. The shape
// can then be destroyed and the world goes on.
TEST(CollisionBodyShapes, AfterItsLastRemovalAShapeCanBeDestroyed)
{
	Scene scene;
	scene.createFloor();
	// Created directly rather than through the scene, because this test destroys the shape itself.
	SphereShape *shape = CreateSphereShape(0.5f);
	RigidBody *body = DynamicsWorldCreateRigidBodyPosRotXYZ(scene.world(), 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f);
	ProxyShape *proxy = RigidBodyAddCollisionShapeAtCenter(body, shape, 1.0f);
	// The sphere starts exactly at its resting height, so these steps bring it into contact with
	// the floor before the shape is taken away.
	scene.simulate(0.5f);
	RigidBodyRemoveCollisionShape(body, proxy);
	// The removal has to come first, since an attached proxy shape still refers to the shape. The
	// handle is passed by address so that it can be set to null.
	DestroySphereShape(&shape);
	EXPECT_EQ(shape, nullptr);
	// At 1.2 the ball's underside is at 0.7, inside the space the removed sphere filled up to
	// height 1. A leftover shape would push it away from its straight fall.
	RigidBody *ball = scene.createSphere(0.5f, Vector3(0.0f, 1.2f, 0.0f));
	scene.simulate(2.0f);
	EXPECT_NEAR(positionOf(ball).y, 0.5f, cRestingHeightTolerance);
}

// A collision body in a dynamics world is detected but pushes nothing: a ball falls through it as through air.
TEST(CollisionBodyInDynamicsWorld, PushesNothing)
{
	Scene scene;
	CollisionBody *slab = CollisionWorldCreateCollisionBodyFromPosRotXYZ(scene.world(), 0, 0, 0, 0, 0, 0);
	// The slab's top is at 0.5, so a slab that pushed back would stop the ball at height 1.
	CollisionBodyAddCollisionShapeAtCenter(slab, scene.boxShape(Vector3(5.0f, 0.5f, 5.0f)));
	RigidBody *ball = scene.createSphere(0.5f, Vector3(0.0f, 2.0f, 0.0f));
	// Starts from the ball's position, at rest, and is advanced once for each step of the scene,
	// so the comparison is with stepwise integration rather than with the continuous formula for
	// free fall.
	Prediction prediction{Vector3(0.0f, 2.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f)};
	for (int i = 0; i < 60; ++i)
	{
		scene.step();
		prediction.step(Vector3(0.0f, cGravityY, 0.0f), cTimeStep);
	}
	EXPECT_NEAR(positionOf(ball).y, prediction.position.y, cFreeFallTolerance);
	// The slab itself gets neither gravity nor a push from the ball passing through it.
	EXPECT_TRUE(identicalBits(*CollisionBodyGetTransform(slab), transformAt(Vector3(0.0f, 0.0f, 0.0f))));
}

TEST(CollisionBodyActivity, CollisionBodySetIsActiveIsBodySetIsActive)
{
	Scene scene;
	scene.createFloor();
	RigidBody *ball = scene.createSphere(0.5f, Vector3(0.0f, 1.0f, 0.0f));
	CollisionBodySetIsActive(ball, false);
	EXPECT_FALSE(BodyIsActive(ball));
	scene.simulate(0.5f);
	// Exact equality: an inactive ball must not be integrated at all, not even by a tiny amount.
	EXPECT_EQ(positionOf(ball).y, 1.0f);
	CollisionBodySetIsActive(ball, true);
	EXPECT_TRUE(BodyIsActive(ball));
	CollisionBodySetIsActive(nullptr, false);
	scene.simulate(2.0f);
	EXPECT_NEAR(positionOf(ball).y, 0.5f, cRestingHeightTolerance);
}

// A failed attachment gives null and leaves the body as it was, so that the attachment that finally succeeds is its
// only shape: the body's inertia is that of the one sphere, and it rests on the floor at the sphere's radius.
TEST(AttachmentFailure, AFailedAllocationGivesNullAndLeavesTheBodyAsItWas)
{
	SKIP_UNLESS_LIBRARY_ALLOCATIONS_CAN_FAIL();
	// Only a bound that ends the loop with a failure if the attachment never gets through.
	constexpr int cMostAllocations = 100000;
	Scene scene;
	scene.createFloor();
	SphereShape *shape = scene.sphereShape(0.5f);
	RigidBody *body = DynamicsWorldCreateRigidBodyPosRotXYZ(scene.world(), 0, 2, 0, 0, 0, 0);
	// Each pass lets one more allocation succeed, so every allocation made while attaching gets
	// its turn to fail: with allowed = 2 the first two succeed and the third fails. The same body
	// and world are used throughout, so damage left by one failure carries over into the later
	// passes.
	for (int allowed = 0; allowed < cMostAllocations; ++allowed)
	{
		// Armed immediately before the call and disarmed right after it, so that neither the scene
		// nor the test framework runs into the failure.
		failing_allocation::failAfter(allowed);
		ProxyShape *proxy = RigidBodyAddCollisionShapeAtCenter(body, shape, 1.0f);
		// False means the limit was not reached: the attachment completed with the allocations it
		// was allowed, and this is the pass on which to check the final state.
		if (!failing_allocation::disarm())
		{
			// With mass 1 and radius 0.5 the inverse inertia below is 1 / (0.4·0.25) = 10; a
			// second sphere left behind by a failed pass would halve it to 5.
			ASSERT_NE(proxy, nullptr);
			// 1 / (0.4·m·r²) for the sphere alone.
			EXPECT_NEAR(RigidBodyGetInverseInertiaTensorLocal(body)->rows[0].x, 10.0f, 1e-4f);
			scene.simulate(2.0f);
			EXPECT_NEAR(positionOf(body).y, 0.5f, cRestingHeightTolerance);
			return;
		}
		EXPECT_EQ(proxy, nullptr) << "allocation " << allowed << " failed";
	}
	ADD_FAILURE() << "the attachment never completed";
}

} // namespace

// A null handle is tested before any record is read, so the record pointers may be anything then, null included.
TEST(NullHandles, AreTestedBeforeTheRecordsAreRead)
{
	Scene scene;
	RigidBody *body = DynamicsWorldCreateRigidBodyPosRotXYZ(scene.world(), 0, 0, 0, 0, 0, 0);
	const Vector3 *noVector = nullptr;
	const Transform *noTransform = nullptr;
	EXPECT_EQ(CollisionWorldCreateCollisionBodyFromPosRot(nullptr, noVector, noVector), nullptr);
	EXPECT_EQ(CollisionWorldCreateCollisionBody(nullptr, noTransform), nullptr);
	EXPECT_EQ(DynamicsWorldCreateRigidBodyPosRot(nullptr, noVector, noVector), nullptr);
#if !defined(_WIN32)
	EXPECT_EQ(DynamicsWorldCreateRigidBodyBody(nullptr, noTransform), nullptr);
#endif
	CollisionBodySetPosRot(nullptr, noVector, noVector);
	CollisionBodySetTransform(nullptr, noTransform);
	RigidBodySetTransformPosRot(nullptr, noVector, noVector);
	RigidBodySetTransform(nullptr, noTransform);
	// From here on the body is valid and the shape is null, which must be noticed just as early,
	// before the position, angles or transform are read.
	EXPECT_EQ(CollisionBodyAddCollisionShapePosRot(body, nullptr, noVector, noVector), nullptr);
	EXPECT_EQ(CollisionBodyAddCollisionShape(body, nullptr, noTransform), nullptr);
	EXPECT_EQ(RigidBodyAddCollisionShapePosRot(body, nullptr, noVector, noVector, 1.0f), nullptr);
	EXPECT_EQ(RigidBodyAddCollisionShape(body, nullptr, noTransform, 1.0f), nullptr);
	EXPECT_EQ(DynamicsWorldGetNbRigidBodies(scene.world()), 1u);
}

namespace {

// The rotation of a vector by a quaternion (a, b, c, d), d the real part, in the order of evaluation the conversions
// are specified with, written out here so that the library's own order is checked against it.
Vector3 rotated(const Quaternion &q, const Vector3 &v)
{
	const float a = q.x, b = q.y, c = q.z, d = q.w;
	// The first product, q times v, with v taken as a quaternion whose real part is 0; mw is the
	// real part of the result.
	const float mx = d * v.x + b * v.z - c * v.y;
	const float my = d * v.y + c * v.x - a * v.z;
	const float mz = d * v.z + a * v.y - b * v.x;
	const float mw = -a * v.x - b * v.y - c * v.z;
	// The second product, by the conjugate of q, keeping the vector part. Float addition is not
	// associative, so reordering these terms could change the last bits and break the exact
	// comparisons. Nothing is normalised: the result is scaled by the squared length of q.
	return Vector3(d * mx - c * my + b * mz - a * mw, d * my - a * mz + c * mx - b * mw, d * mz - b * mx + a * my - c * mw);
}

Quaternion conjugate(const Quaternion &q)
{
	// This is the inverse rotation for a unit quaternion; for another length it still turns the
	// opposite way, but the result is scaled as well.
	return Quaternion(-q.x, -q.y, -q.z, q.w);
}

Vector3 plus(const Vector3 &a, const Vector3 &b)
{
	return Vector3(a.x + b.x, a.y + b.y, a.z + b.z);
}

} // namespace

TEST(CollisionBodyFrames, ConversionsFollowTheBodysTransformToTheBit)
{
	struct Case
	{
		const char *name;
		Transform transform;
	};
	// The third orientation has squared length 0.09 + 0.25 + 0.49 + 1.69 = 2.52. It shows that the
	// conversions use the quaternion as stored: normalising it first would give vectors 2.52 times
	// shorter.
	const Case cases[] = {
		{"a half turn about z", Transform(Vector3(1.0f, 2.0f, 3.0f), Quaternion(0.0f, 0.0f, 1.0f, 0.0f))},
		{"a turn from Euler angles", Transform(Vector3(-4.5f, 0.25f, 7.0f), QuaternionFromEulerAnglesXYZ(0.3f, -1.2f, 2.5f))},
		{"an orientation not of unit length", Transform(Vector3(0.1f, -0.2f, 0.3f), Quaternion(0.3f, -0.5f, 0.7f, 1.3f))},
	};
	// The components range from a thousandth to fifty thousand, so that a different order of
	// evaluation is likely to show in the rounding.
	const Vector3 vectors[] = {Vector3(1.0f, 0.0f, 0.0f), Vector3(0.1f, -7.3f, 2.9f), Vector3(-1e-3f, 5e4f, 0.5f)};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		QueryScene scene;
		CollisionBody *body = CollisionWorldCreateCollisionBody(scene.world(), &c.transform);
		const Quaternion &q = c.transform.orientation;
		const Vector3 &p = c.transform.position;
		for (const Vector3 &v : vectors)
		{
			EXPECT_TRUE(identicalBits(CollisionBodyGetWorldPoint(body, &v), plus(rotated(q, v), p)));
			// Vectors are directions: they are turned but, unlike points, not shifted by the
			// body's position.
			EXPECT_TRUE(identicalBits(CollisionBodyGetWorldVector(body, &v), rotated(q, v)));
			// The local point is the turned point plus the turned negative position. Subtracting
			// the position first and turning afterwards is the same in exact arithmetic but rounds
			// differently, and could fail the bit comparison.
			const Vector3 inverseTranslation = rotated(conjugate(q), Vector3(-p.x, -p.y, -p.z));
			EXPECT_TRUE(identicalBits(CollisionBodyGetLocalPoint(body, &v), plus(rotated(conjugate(q), v), inverseTranslation)));
			EXPECT_TRUE(identicalBits(CollisionBodyGetLocalVector(body, &v), rotated(conjugate(q), v)));
		}
	}
}

TEST(CollisionBodyFrames, TheReferenceConversions)
{
	QueryScene scene;
	const Transform halfTurn(Vector3(1.0f, 2.0f, 3.0f), Quaternion(0.0f, 0.0f, 1.0f, 0.0f));
	CollisionBody *body = CollisionWorldCreateCollisionBody(scene.world(), &halfTurn);
	const Vector3 x(1.0f, 0.0f, 0.0f), minusX(-1.0f, 0.0f, 0.0f), world(0.0f, 2.0f, 3.0f);
	// The half turn takes (1, 0, 0) to (-1, 0, 0), and adding the position (1, 2, 3) gives (0, 2,
	// 3). The next line goes back the same way.
	EXPECT_TRUE(float_compare::floatsEqual(CollisionBodyGetWorldPoint(body, &x), {0.0f, 2.0f, 3.0f}));
	EXPECT_TRUE(float_compare::floatsEqual(CollisionBodyGetLocalPoint(body, &world), {1.0f, 0.0f, 0.0f}));
	EXPECT_TRUE(float_compare::floatsEqual(CollisionBodyGetWorldVector(body, &x), {-1.0f, 0.0f, 0.0f}));
	EXPECT_TRUE(float_compare::floatsEqual(CollisionBodyGetLocalVector(body, &minusX), {1.0f, 0.0f, 0.0f}));

	const Transform doubled(Vector3(0.0f, 0.0f, 0.0f), Quaternion(0.0f, 0.0f, 0.0f, 2.0f));
	CollisionBodySetTransform(body, &doubled);
	// A real part of 2 gives a squared length of 4, so the vector keeps its direction and becomes
	// four times as long.
	EXPECT_TRUE(float_compare::floatsEqual(CollisionBodyGetWorldVector(body, &x), {4.0f, 0.0f, 0.0f}));
}

TEST(CollisionBodyGeometry, ABodyWithoutShapes)
{
	QueryScene scene;
	CollisionBody *body = scene.body(Vector3(0.0f, 0.0f, 0.0f));
	EXPECT_TRUE(identicalBits(CollisionBodyGetAABB(body), AABB()));
	const AABB around(Vector3(-1.0f, -1.0f, -1.0f), Vector3(1.0f, 1.0f, 1.0f));
	const AABB touching(Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 1.0f, 1.0f));
	const AABB apart(Vector3(0.5f, 0.5f, 0.5f), Vector3(1.0f, 1.0f, 1.0f));
	// Without shapes the body behaves as a single point at the origin: a box that has its corner
	// there overlaps it, and one that starts at 0.5 does not.
	EXPECT_TRUE(CollisionBodyTestAABBOverlap(body, &around));
	EXPECT_TRUE(CollisionBodyTestAABBOverlap(body, &touching));
	EXPECT_FALSE(CollisionBodyTestAABBOverlap(body, &apart));
	const Vector3 origin(0.0f, 0.0f, 0.0f);
	// The origin lies in that degenerate box, yet the answer is false, because points are tested
	// against shapes and there are none.
	EXPECT_FALSE(CollisionBodyTestPointInside(body, &origin));
	const Ray ray{Vector3(-5.0f, 0.0f, 0.0f), Vector3(5.0f, 0.0f, 0.0f), 1.0f};
	RaycastInfo hit{};
	EXPECT_FALSE(CollisionBodyRaycast(body, &ray, &hit));
	EXPECT_EQ(CollisionBodyGetProxyShapesList(body), nullptr);
	EXPECT_EQ(CollisionBodyGetProxyShapesListC(body), nullptr);
}

TEST(CollisionBodyGeometry, TheBoxEnclosesEveryShape)
{
	QueryScene scene;
	CollisionBody *body = scene.sphere(1.0f, Vector3(0.0f, 0.0f, 0.0f));
	const AABB touching(Vector3(1.0f, 0.0f, 0.0f), Vector3(2.0f, 1.0f, 1.0f));
	// nextUp gives the smallest float above 1, so the two boxes differ by one rounding step:
	// touching counts as overlap and the least possible gap does not.
	const AABB justBeyond(Vector3(nextUp(1.0f), 0.0f, 0.0f), Vector3(2.0f, 1.0f, 1.0f));
	EXPECT_TRUE(CollisionBodyTestAABBOverlap(body, &touching));
	EXPECT_FALSE(CollisionBodyTestAABBOverlap(body, &justBeyond));

	scene.attach(body, scene.boxShape(Vector3(0.5f, 0.5f, 0.5f)), Vector3(3.0f, -2.0f, 0.0f));
	// The sphere spans -1 to 1 on each axis. The box adds 2.5 to 3.5 in x and -2.5 to -1.5 in y,
	// and its half depth of 0.5 stays within the sphere's extent in z.
	EXPECT_TRUE(identicalBits(CollisionBodyGetAABB(body), AABB(Vector3(-1.0f, -2.5f, -1.0f), Vector3(3.5f, 1.0f, 1.0f))));
	// The second point is inside the enclosing box but in neither shape: it is more than 2 from
	// the sphere's centre, and the small box begins at x = 2.5.
	const Vector3 inBox(3.2f, -2.2f, 0.1f), between(2.0f, -1.0f, 0.0f);
	EXPECT_TRUE(CollisionBodyTestPointInside(body, &inBox));
	EXPECT_FALSE(CollisionBodyTestPointInside(body, &between));
}

// Every field of the record is that of the nearest hit, whichever shape comes first in the list, and the farther
// shapes cast after it leave it alone, hit or not.
TEST(CollisionBodyGeometry, ARayCastKeepsTheNearestHitOverAllShapes)
{
	QueryScene scene;
	CollisionBody *body = scene.body(Vector3(0.0f, 0.0f, 0.0f));
	ProxyShape *nearBox = scene.attach(body, scene.boxShape(Vector3(0.5f, 0.5f, 0.5f)), Vector3(-2.0f, 0.0f, 0.0f));
	// The two spheres at y = 10 and y = -10 are missed by the ray along the x axis, so the record
	// must also survive shapes that report no hit.
	scene.attach(body, scene.sphereShape(1.0f), Vector3(0.0f, 10.0f, 0.0f));
	scene.attach(body, scene.sphereShape(0.5f), Vector3(2.0f, 0.0f, 0.0f));
	scene.attach(body, scene.sphereShape(1.0f), Vector3(0.0f, -10.0f, 0.0f));
	const Ray ray{Vector3(-5.0f, 0.0f, 0.0f), Vector3(5.0f, 0.0f, 0.0f), 1.0f};
	const Ray before = ray;
	RaycastInfo hit{};
	// Filled in beforehand to show that a hit on a box or a sphere leaves the two mesh fields as
	// the caller set them.
	hit.meshSubpart = 3;
	hit.triangleIndex = 4;
	ASSERT_TRUE(CollisionBodyRaycast(body, &ray, &hit));
	EXPECT_EQ(hit.proxyShape, nearBox);
	EXPECT_EQ(hit.body, body);
	// The near face of the box is at -2.5, which is 2.5 along a ray of length 10. The sphere
	// behind it would be met at x = 1.5, a fraction of 0.65.
	EXPECT_FLOAT_EQ(hit.hitFraction, 0.25f);
	EXPECT_TRUE(float_compare::floatsEqual(hit.worldPoint, {-2.5f, 0.0f, 0.0f}));
	EXPECT_TRUE(float_compare::floatsEqual(hit.worldNormal, {-1.0f, 0.0f, 0.0f}));
	EXPECT_EQ(hit.meshSubpart, 3);
	EXPECT_EQ(hit.triangleIndex, 4);
	EXPECT_TRUE(std::memcmp(&ray, &before, sizeof ray) == 0) << "the caller's ray is not changed";

	// An inactive body reports no hit, and the record of the earlier cast must stay as it was.
	BodySetIsActive(body, false);
	const RaycastInfo kept = hit;
	EXPECT_FALSE(CollisionBodyRaycast(body, &ray, &hit));
	EXPECT_TRUE(identicalBits(hit.worldPoint, kept.worldPoint));
	EXPECT_EQ(hit.hitFraction, kept.hitFraction);
}

TEST(CollisionBodyGeometry, NullBodiesGiveNeutralResults)
{
	const Vector3 v(1.0f, 2.0f, 3.0f);
	// The other arguments are null as well, so these calls would read through a null pointer if
	// the body were not checked first.
	EXPECT_FALSE(CollisionBodyTestPointInside(nullptr, nullptr));
	EXPECT_FALSE(CollisionBodyRaycast(nullptr, nullptr, nullptr));
	EXPECT_FALSE(CollisionBodyTestAABBOverlap(nullptr, nullptr));
	EXPECT_TRUE(identicalBits(CollisionBodyGetAABB(nullptr), AABB()));
	EXPECT_EQ(CollisionBodyGetProxyShapesList(nullptr), nullptr);
	EXPECT_EQ(CollisionBodyGetProxyShapesListC(nullptr), nullptr);
	for (const Vector3 &zero : {CollisionBodyGetWorldPoint(nullptr, &v), CollisionBodyGetWorldVector(nullptr, &v),
								CollisionBodyGetLocalPoint(nullptr, &v), CollisionBodyGetLocalVector(nullptr, &v)})
		EXPECT_TRUE(float_compare::floatsEqual(zero, {0.0f, 0.0f, 0.0f}));
}
