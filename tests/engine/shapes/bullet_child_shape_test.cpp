/*
 * Compares the Bullet shape that an engine shape creates with the engine's own geometry. Bounds
 * are computed on both sides under the same transform and must agree within a small tolerance, the
 * support point of a box must be its sharp corner, and negative sizes must reach Bullet as
 * positive ones.
 */
#include "engine/shapes/box_shape.h"
#include "engine/shapes/bullet_child_shape.h"
#include "engine/shapes/capsule_shape.h"
#include "engine/shapes/sphere_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <memory>

using namespace kestrune;

namespace {

// Bullet turns a box with |R|·e about its centre while the engine accumulates corner terms, so the two agree only to
// rounding: a few ulps of coordinates up to about 10.
constexpr float cBoundsTolerance = 1e-5f;

// Both quaternion types take x, y, z, w in that order, with the scalar part last.
btTransform bulletTransformOf(const Transform &transform)
{
	const Quaternion &q = transform.orientation;
	const Vector3 &p = transform.position;
	return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
}

// The engine's bounds serve as the reference. The same transform goes to both sides, so a
// difference comes from the shape or from rounding; the trace set by the caller tells which pair
// failed.
void expectBulletBoundsMatch(const CollisionShape &shape, const Transform &transform)
{
	AABB exact;
	shape.computeAABB(exact, transform);
	const std::unique_ptr<BulletChildShape> child = shape.createBulletChildShape();
	btVector3 min, max;
	child->shape->getAabb(bulletTransformOf(transform), min, max);
	for (int axis = 0; axis < 3; ++axis)
	{
		EXPECT_NEAR(min[axis], exact.minimum[axis], cBoundsTolerance) << "axis " << axis;
		EXPECT_NEAR(max[axis], exact.maximum[axis], cBoundsTolerance) << "axis " << axis;
	}
}

} // namespace

TEST(BulletChildShape, BoundsAgreeWithTheExactBounds)
{
	const SphereShape sphere(1.5f);
	const CapsuleShape capsule(0.5f, 2.0f);
	const CapsuleShape thinCapsule(0.05f, 3.0f);
	const BoxShape box(Vector3(1.0f, 2.0f, 3.0f));
	// Thinner than Bullet's default margin: the margin must not grow the box.
	const BoxShape thinBox(Vector3(0.01f, 0.5f, 2.0f));
	// The loops below pair each of these five shapes with each of the four transforms, 20
	// comparisons in all.
	const CollisionShape *shapes[] = {&sphere, &capsule, &thinCapsule, &box, &thinBox};
	const Transform transforms[] = {
		Transform::identity(),
		Transform(Vector3(1.0f, 2.0f, 3.0f), Quaternion::fromEulerAngles(0.3f, -1.2f, 2.5f)),
		Transform(Vector3(-4.0f, 0.5f, 7.0f), Quaternion::fromEulerAngles(1.5707964f, 0.0f, 0.0f)),
		Transform(Vector3(0.0f, -3.0f, 0.0f), Quaternion::fromEulerAngles(0.0f, 0.7f, 0.0f)),
	};
	for (size_t s = 0; s < std::size(shapes); ++s)
	{
		for (size_t t = 0; t < std::size(transforms); ++t)
		{
			SCOPED_TRACE(::testing::Message() << "shape " << s << ", transform " << t);
			expectBulletBoundsMatch(*shapes[s], transforms[t]);
		}
	}
}

TEST(BulletChildShape, SupportPointOfTheBoxIsItsCorner)
{
	// The margin lies inside the box: the farthest point along a diagonal is the sharp corner.
	const std::unique_ptr<BulletChildShape> box = BoxShape(Vector3(1.0f, 2.0f, 3.0f)).createBulletChildShape();
	// The cast is not checked at run time: it is valid only as long as a box is turned into a
	// Bullet shape derived from btConvexShape.
	const btConvexShape &convex = static_cast<const btConvexShape &>(*box->shape);
	// The sign of each component picks the side: (1, -1, 1) on half sizes (1, 2, 3) gives (1, -2,
	// 3). A margin added outside the box would push each coordinate farther out.
	const btVector3 corner = convex.localGetSupportingVertex(btVector3(1.0f, -1.0f, 1.0f));
	EXPECT_FLOAT_EQ(corner.x(), 1.0f);
	EXPECT_FLOAT_EQ(corner.y(), -2.0f);
	EXPECT_FLOAT_EQ(corner.z(), 3.0f);
}

TEST(BulletChildShape, NegativeSizesGiveBulletThePositiveShape)
{
	struct Case
	{
		const char *name;
		std::function<std::unique_ptr<CollisionShape>()> make;
		// The minimum is its mirror image, as the shapes are centred on the origin. For the
		// capsule, y is half the height plus the radius: 2 / 2 + 0.5 = 1.5.
		btVector3 expectedMax;
	};
	const Case cases[] = {
		{"sphere", [] { return std::make_unique<SphereShape>(-1.5f); }, btVector3(1.5f, 1.5f, 1.5f)},
		{"capsule", [] { return std::make_unique<CapsuleShape>(-0.5f, -2.0f); }, btVector3(0.5f, 1.5f, 0.5f)},
		{"box", [] { return std::make_unique<BoxShape>(Vector3(-1.0f, 2.0f, -3.0f)); }, btVector3(1.0f, 2.0f, 3.0f)},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		// The engine shape is a temporary that is gone after this statement, so the child must be
		// able to answer getAabb without it.
		const std::unique_ptr<BulletChildShape> child = c.make()->createBulletChildShape();
		btVector3 min, max;
		child->shape->getAabb(btTransform::getIdentity(), min, max);
		for (int axis = 0; axis < 3; ++axis)
		{
			EXPECT_NEAR(max[axis], c.expectedMax[axis], cBoundsTolerance);
			EXPECT_NEAR(min[axis], -c.expectedMax[axis], cBoundsTolerance);
		}
	}
}
