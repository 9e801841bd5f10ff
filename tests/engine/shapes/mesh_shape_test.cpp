/*
 * Exercises the three mesh-like shapes, convex mesh, concave mesh and height field, through their
 * bounds, inertia, ray casts, point tests and the Bullet shapes made from them. The tests build
 * caller buffers, wrap them in vertex arrays and meshes, and then make a shape with a scaling or a
 * height range. The buffers and meshes are declared before the shapes that use them and stay alive
 * as long. Convex results are mostly compared exactly, while hits on triangles and height fields
 * get a small tolerance. Invalid input is expected to throw from the constructor, and rays with
 * NaN in them to miss.
 */
#include "engine/shapes/bullet_child_shape.h"
#include "engine/shapes/concave_mesh_shape.h"
#include "engine/shapes/convex_mesh_shape.h"
#include "engine/shapes/height_field_shape.h"
#include "engine/shapes/polygon_vertex_array.h"
#include "engine/shapes/polyhedron_mesh.h"
#include "engine/shapes/triangle_mesh.h"
#include "engine/shapes/triangle_vertex_array.h"

#include "float_compare.h"
#include "polyhedra.h"

#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace kestrune;
using float_compare::bitsEqual;

namespace {

// Hits computed through Bullet's triangle test agree with the exact ones to float rounding of coordinates near 10.
constexpr float cTriangleHitTolerance = 1e-5f;
constexpr float cNaN = std::numeric_limits<float>::quiet_NaN();

// The ray ends at from + maxFraction * (to - from). From x = -5 to 5 with a fraction of 0.3, it
// stops at x = -2.
Ray rayBetween(const Vector3 &from, const Vector3 &to, float maxFraction = 1.0f)
{
	Ray ray;
	ray.point1 = from;
	ray.point2 = to;
	ray.maxFraction = maxFraction;
	return ray;
}

// Also fails on NaN, because no difference with NaN lies within a tolerance.
void expectNear(const Vector3 &actual, const Vector3 &expected, float tolerance)
{
	for (int axis = 0; axis < 3; ++axis)
		EXPECT_NEAR(actual[axis], expected[axis], tolerance) << "axis " << axis;
}

// The ±1 cube as a convex mesh: the caller's buffers, the array, the mesh.
class CubeMesh
{
public:
	const PolyhedronMesh &mesh() const
	{
		return mMesh;
	}

private:
	static std::array<PolygonFace, 6> faces()
	{
		std::array<PolygonFace, 6> faces;
		for (int f = 0; f < 6; ++f)
			faces[f] = {polyhedra::cCubeFaces[f][0], polyhedra::cCubeFaces[f][1]};
		return faces;
	}

	// Declaration order matters: members are built from top to bottom, so the faces exist before
	// the array takes their address, and the array before the mesh reads it. The function faces()
	// is static and touches no member that is not built yet.
	std::array<PolygonFace, 6> mFaces = faces();
	PolygonVertexArray mArray{8, polyhedra::cCubeVertices, 12, polyhedra::cCubeIndices, 4, 6, mFaces.data(), 0, 0};
	PolyhedronMesh mMesh{mArray};
};

// A flat square of two triangles facing +y, 2 m wide, centred on the origin.
class SquareMesh
{
public:
	SquareMesh()
	{
		// The body runs once all members are built, so the array is complete when the mesh is
		// given its address.
		mMesh.addSubpart(&mArray);
	}
	TriangleMesh &mesh()
	{
		return mMesh;
	}

private:
	const float mVertices[12] = {-1, 0, -1, -1, 0, 1, 1, 0, 1, 1, 0, -1};
	// The winding sets the front: for 0, 1, 2 the edges (0, 0, 2) and (2, 0, 2) have the cross
	// product (0, 4, 0), which points to +y.
	const uint32_t mIndices[6] = {0, 1, 2, 0, 2, 3};
	TriangleVertexArray mArray{4, mVertices, 12, 2, mIndices, 12, 0, 0};
	TriangleMesh mMesh;
};

} // namespace

TEST(ConvexMeshShape, BoundsAndInertiaAreThoseOfTheScaledMesh)
{
	const CubeMesh cube;
	const ConvexMeshShape shape(cube.mesh(), Vector3(2, 3, 0.5f));
	AABB aabb;
	shape.computeAABB(aabb, Transform(Vector3(1, 2, 3), Quaternion::fromEulerAngles(0.3f, -1.2f, 2.5f)));
	// The box lies evenly round the position (1, 2, 3); in x it runs from about -1.079 to 3.079.
	EXPECT_TRUE(bitsEqual(aabb, {0xBF8A1AAC, 0xBFAFAAAC, 0x3F243ECA, 0x40450D57, 0x40ABEAAB, 0x40AB7827}));
	Matrix3x3 tensor;
	shape.computeLocalInertiaTensor(tensor, 3.0f);
	// A solid box of mass 3 with half extents 2, 3 and 0.5 has 3/3 * (9 + 0.25) = 9.25 about x, 4
	// + 0.25 = 4.25 about y and 4 + 9 = 13 about z.
	EXPECT_TRUE(float_compare::floatsEqual(tensor, {9.25f, 0, 0, 0, 4.25f, 0, 0, 0, 13}));

	// A negative factor turns that axis's local bounds round; the world box is still the right one.
	const ConvexMeshShape mirrored(cube.mesh(), Vector3(-2, 1, 1));
	Vector3 min, max;
	mirrored.getLocalBounds(min, max);
	// Local bounds are scaled without being sorted: -1 * -2 gives a minimum of 2. Code that reads
	// them must not take min <= max for granted when a factor is negative.
	EXPECT_EQ(min.x, 2.0f);
	EXPECT_EQ(max.x, -2.0f);
	mirrored.computeAABB(aabb, Transform::identity());
	EXPECT_EQ(aabb.minimum, Vector3(-2, -1, -1));
	EXPECT_EQ(aabb.maximum, Vector3(2, 1, 1));
}

TEST(ConvexMeshShape, RayCastsOnTheUnitCube)
{
	const CubeMesh cube;
	const ConvexMeshShape shape(cube.mesh(), Vector3(1, 1, 1));
	RaycastInfo hit;
	ASSERT_TRUE(shape.raycast(rayBetween(Vector3(3, -4, 2), Vector3(-1, 1, -2)), hit));
	// The last plane to be entered decides the hit: z = 1 is crossed at 0.25, x = 1 at 0.5 and y =
	// -1 at 3/5 = 0.6. The point is then (3 - 2.4, -1, 2 - 2.4) = (0.6, -1, -0.4), up to rounding.
	EXPECT_TRUE(bitsEqual(hit.hitFraction, {0x3F19999A}));
	EXPECT_TRUE(bitsEqual(hit.worldPoint, {0x3F199998, 0xBF800000, 0xBECCCCD0}));
	EXPECT_EQ(hit.worldNormal, Vector3(0, -1, 0));

	// A hit exactly at the end counts; a ray starting on the face it would enter misses.
	ASSERT_TRUE(shape.raycast(rayBetween(Vector3(-5, 0, 0), Vector3(-1, 0, 0)), hit));
	EXPECT_EQ(hit.hitFraction, 1.0f);
	EXPECT_EQ(hit.worldNormal, Vector3(-1, 0, 0));
	EXPECT_FALSE(shape.raycast(rayBetween(Vector3(-1, 0, 0), Vector3(5, 0, 0)), hit));
	// Stops at x = -2, one short of the face.
	EXPECT_FALSE(shape.raycast(rayBetween(Vector3(-5, 0, 0), Vector3(5, 0, 0), 0.3f), hit));
	EXPECT_FALSE(shape.raycast(rayBetween(Vector3(-5, 2, 0), Vector3(5, 2, 0)), hit));
}

TEST(ConvexMeshShape, RayCastsAndPointTestsUseTheScaling)
{
	const CubeMesh cube;
	// Both scalings give the same box, so the answers must match. With the negative factor, the
	// normal must still point out of the box.
	const Vector3 scalings[] = {Vector3(2, 1, 1), Vector3(-2, 1, 1)};
	for (const Vector3 &scaling : scalings)
	{
		SCOPED_TRACE(scaling.x);
		const ConvexMeshShape shape(cube.mesh(), scaling);
		RaycastInfo hit;
		ASSERT_TRUE(shape.raycast(rayBetween(Vector3(-5, 0, 0), Vector3(5, 0, 0)), hit));
		EXPECT_EQ(hit.worldPoint, Vector3(-2, 0, 0));
		EXPECT_EQ(hit.worldNormal, Vector3(-1, 0, 0));
		EXPECT_FLOAT_EQ(hit.hitFraction, 0.3f);
		EXPECT_TRUE(shape.testPointInside(Vector3(1.5f, 0, 0)));
		// The surface is inside; the next float out is not.
		EXPECT_TRUE(shape.testPointInside(Vector3(2, 1, 1)));
		EXPECT_FALSE(shape.testPointInside(Vector3(float_compare::nextUp(2.0f), 0, 0)));
		EXPECT_FALSE(shape.testPointInside(Vector3(0, 1.5f, 0)));
	}
}

TEST(ConvexMeshShape, BulletHullHasNoMarginAndTheCallersFaces)
{
	const CubeMesh cube;
	const ConvexMeshShape shape(cube.mesh(), Vector3(2, 3, 0.5f));
	const std::unique_ptr<BulletChildShape> child = shape.createBulletChildShape();
	// The static cast does no check at run time; it relies on the convex mesh shape making a
	// btConvexHullShape.
	const auto &hull = static_cast<const btConvexHullShape &>(*child->shape);
	EXPECT_EQ(hull.getMargin(), 0.0f);
	ASSERT_NE(hull.getConvexPolyhedron(), nullptr);
	// Six means the cube's squares were kept as faces; split into triangles there would be 12.
	EXPECT_EQ(hull.getConvexPolyhedron()->m_faces.size(), 6);
	btVector3 min, max;
	hull.getAabb(btTransform::getIdentity(), min, max);
	for (int axis = 0; axis < 3; ++axis)
	{
		// Equality can be exact because the margin is zero; a margin would widen the box on every
		// side.
		EXPECT_EQ(max[axis], (btVector3(2, 3, 0.5f)[axis])) << "axis " << axis;
		EXPECT_EQ(min[axis], (btVector3(-2, -3, -0.5f)[axis])) << "axis " << axis;
	}
}

TEST(ConcaveMeshShape, BoundsAreThoseOfTheScaledTriangles)
{
	const float vertices[] = {0, 0, 0, 2, 0, 0, 2, 0, 3, 0, 0.5f, 3};
	const uint32_t indices[] = {0, 2, 1, 0, 3, 2};
	TriangleVertexArray array(4, vertices, 12, 2, indices, 12, 0, 0);
	TriangleMesh mesh;
	// The subpart goes in before any shape is made, since a shape keeps the subparts the mesh had
	// at that moment.
	mesh.addSubpart(&array);
	struct Case
	{
		Vector3 scaling, min, max;
	};
	// Under (2, -1, 0.5) the y range 0 to 0.5 becomes -0.5 to 0. Unlike a convex mesh, this shape
	// keeps its minimum below its maximum when a factor is negative.
	const Case cases[] = {{Vector3(1, 1, 1), Vector3(0, 0, 0), Vector3(2, 0.5f, 3)},
	                      {Vector3(2, -1, 0.5f), Vector3(0, -0.5f, 0), Vector3(4, 0, 1.5f)}};
	for (const Case &c : cases)
	{
		const ConcaveMeshShape shape(mesh, c.scaling);
		Vector3 min, max;
		shape.getLocalBounds(min, max);
		EXPECT_EQ(min, c.min);
		EXPECT_EQ(max, c.max);
		const std::unique_ptr<BulletChildShape> child = shape.createBulletChildShape();
		btVector3 bulletMin, bulletMax;
		child->shape->getAabb(btTransform::getIdentity(), bulletMin, bulletMax);
		for (int axis = 0; axis < 3; ++axis)
		{
			EXPECT_FLOAT_EQ(bulletMin[axis], c.min[axis]);
			EXPECT_FLOAT_EQ(bulletMax[axis], c.max[axis]);
		}
	}
	Matrix3x3 tensor;
	ConcaveMeshShape(mesh, Vector3(1, 1, 1)).computeLocalInertiaTensor(tensor, 3.0f);
	// The diagonal holds the mass itself and ignores the extents; a solid box of these bounds
	// would have three different entries.
	EXPECT_TRUE(float_compare::floatsEqual(tensor, {3, 0, 0, 0, 3, 0, 0, 0, 3}));
}

TEST(ConcaveMeshShape, MeshWithNoSubpartsIsEmptyEverywhere)
{
	TriangleMesh mesh;
	const ConcaveMeshShape shape(mesh, Vector3(1, 1, 1));
	// Filled with ones, so that the zeros below must have been written by the call.
	Vector3 min(1, 1, 1), max(1, 1, 1);
	shape.getLocalBounds(min, max);
	EXPECT_EQ(min, Vector3(0, 0, 0));
	EXPECT_EQ(max, Vector3(0, 0, 0));
	RaycastInfo hit;
	EXPECT_FALSE(shape.raycast(rayBetween(Vector3(0, 1, 0), Vector3(0, -1, 0)), hit));
	const std::unique_ptr<BulletChildShape> child = shape.createBulletChildShape();
	btVector3 bulletMin, bulletMax;
	child->shape->getAabb(btTransform::getIdentity(), bulletMin, bulletMax);
	EXPECT_EQ(bulletMin, btVector3(0, 0, 0));
	EXPECT_EQ(bulletMax, btVector3(0, 0, 0));
}

TEST(ConcaveMeshShape, KeepsTheSubpartsItWasMadeWith)
{
	SquareMesh square;
	const ConcaveMeshShape shape(square.mesh(), Vector3(1, 1, 1));
	// The mesh now lists the same array twice, while the shape still counts the one it saw when
	// constructed.
	square.mesh().addSubpart(square.mesh().getSubpart(0));
	EXPECT_EQ(shape.getNbSubparts(), 1u);
}

TEST(ConcaveMeshShape, RejectsSubpartsBulletCannotRead)
{
	const float vertices[9] = {};
	const uint32_t indices[3] = {0, 1, 2};
	TriangleVertexArray unknownVertexCode(3, vertices, 12, vertices, 12, 1, indices, 12, 2, 0, 0);
	TriangleVertexArray unknownIndexCode(3, vertices, 12, vertices, 12, 1, indices, 12, 0, 0, 2);
	// Bullet stores strides as signed ints, and 0x80000000 is one more than the largest of them.
	TriangleVertexArray hugeStride(3, vertices, 0x80000000u, vertices, 12, 1, indices, 12, 0, 0, 0);
	for (TriangleVertexArray *array : {&unknownVertexCode, &unknownIndexCode, &hugeStride})
	{
		TriangleMesh mesh;
		mesh.addSubpart(array);
		EXPECT_THROW(ConcaveMeshShape(mesh, Vector3(1, 1, 1)), std::invalid_argument);
	}
}

TEST(ConcaveMeshShape, RaysHitOnlyTheFrontOfATriangle)
{
	const float vertices[] = {0, 0, 0, 0, 0, 1, 1, 0, 0};
	const uint32_t indices[] = {0, 1, 2};
	TriangleVertexArray array(3, vertices, 12, 1, indices, 12, 0, 0);
	TriangleMesh mesh;
	mesh.addSubpart(&array);
	const ConcaveMeshShape shape(mesh, Vector3(1, 1, 1));
	RaycastInfo hit;
	ASSERT_TRUE(shape.raycast(rayBetween(Vector3(-1, 2, 0.1f), Vector3(1.3f, -1, 0.6f)), hit));
	// The height 2 - 3t reaches 0 at t = 2/3, where x = -1 + 2.3 * 2/3 = 0.533 and z = 0.1 + 0.5 *
	// 2/3 = 0.433. Their sum is below 1, so the point is within the triangle.
	EXPECT_NEAR(hit.hitFraction, 2.0f / 3.0f, cTriangleHitTolerance);
	expectNear(hit.worldPoint, Vector3(0.5333333f, 0, 0.4333333f), cTriangleHitTolerance);
	expectNear(hit.worldNormal, Vector3(0, 1, 0), cTriangleHitTolerance);
	EXPECT_EQ(hit.meshSubpart, 0);
	EXPECT_EQ(hit.triangleIndex, 0);
	// The same segment backwards comes from below and meets the back of the triangle.
	EXPECT_FALSE(shape.raycast(rayBetween(Vector3(1.3f, -1, 0.6f), Vector3(-1, 2, 0.1f)), hit));
	// Moving away from the plane it starts above: no hit behind the start.
	EXPECT_FALSE(shape.raycast(rayBetween(Vector3(0.2f, 0.1f, 0.2f), Vector3(0.2f, 1, 0.2f)), hit));
	// Ends exactly on the triangle: the end counts.
	ASSERT_TRUE(shape.raycast(rayBetween(Vector3(0.2f, 1, 0.2f), Vector3(0.2f, 0, 0.2f)), hit));
	EXPECT_NEAR(hit.hitFraction, 1.0f, cTriangleHitTolerance);
	// Ends at y = 0.01, just above the triangle.
	EXPECT_FALSE(shape.raycast(rayBetween(Vector3(0.2f, 1, 0.2f), Vector3(0.2f, 0, 0.2f), 0.99f), hit));
	EXPECT_FALSE(shape.raycast(rayBetween(Vector3(cNaN, 1, 0.2f), Vector3(0.2f, 0, 0.2f)), hit));
	// A concave mesh has no inside, so even a point on its surface is not in it.
	EXPECT_FALSE(shape.testPointInside(Vector3(0.2f, 0, 0.2f)));
}

TEST(ConcaveMeshShape, RaysHitTheScaledTriangles)
{
	SquareMesh square;
	// Mirrored in x, each triangle winds the other way: the front now faces -y.
	const ConcaveMeshShape shape(square.mesh(), Vector3(-2, 1, 3));
	RaycastInfo hit;
	EXPECT_FALSE(shape.raycast(rayBetween(Vector3(1.5f, 5, 2.5f), Vector3(1.5f, -5, 2.5f)), hit));
	// At x = 1.5 and z = 2.5 the ray would pass outside the unscaled square, so hitting shows that
	// the scaling is applied.
	ASSERT_TRUE(shape.raycast(rayBetween(Vector3(1.5f, -5, 2.5f), Vector3(1.5f, 5, 2.5f)), hit));
	EXPECT_NEAR(hit.hitFraction, 0.5f, cTriangleHitTolerance);
	expectNear(hit.worldNormal, Vector3(0, -1, 0), cTriangleHitTolerance);
	EXPECT_EQ(hit.meshSubpart, 0);
	// Outside the scaled square, though inside it once unscaled.
	EXPECT_FALSE(shape.raycast(rayBetween(Vector3(2.5f, -5, 0), Vector3(2.5f, 5, 0)), hit));
}

TEST(HeightFieldShape, BoundsCentreTheGrid)
{
	const float heights[15] = {};
	const HeightFieldShape shape(3, 5, 0.0f, 10.0f, heights, HeightFieldShape::cFloatHeights);
	Vector3 min, max;
	shape.getLocalBounds(min, max);
	// Three columns span x from -1 to 1 and five rows span z from -2 to 2. The y range comes from
	// the declared heights 0 to 10, moved down by their middle, 5, and not from the samples, which
	// are all 0.
	EXPECT_EQ(min, Vector3(-1, -5, -2));
	EXPECT_EQ(max, Vector3(1, 5, 2));
	const std::unique_ptr<BulletChildShape> child = shape.createBulletChildShape();
	btVector3 bulletMin, bulletMax;
	child->shape->getAabb(btTransform::getIdentity(), bulletMin, bulletMax);
	EXPECT_EQ(bulletMin, btVector3(-1, -5, -2));
	EXPECT_EQ(bulletMax, btVector3(1, 5, 2));
}

TEST(HeightFieldShape, ReadsEveryDataTypeCode)
{
	const float floats[4] = {0, 0, 0, 1.5f};
	const double doubles[4] = {0, 0, 0, 0.1};
	const int32_t integers[4] = {0, 0, 0, 7};
	// Point (1, 1) of a grid two columns wide is element 1 + 1 * 2 = 3. The height comes back as
	// stored, not moved down by the middle of the range.
	EXPECT_EQ(HeightFieldShape(2, 2, 0, 10, floats, 0).getHeightAt(1, 1), 1.5f);
	EXPECT_EQ(HeightFieldShape(2, 2, 0, 10, doubles, 1).getHeightAt(1, 1), 0.1f);
	EXPECT_EQ(HeightFieldShape(2, 2, 0, 10, integers, 2).getHeightAt(1, 1), 7.0f);
	// An unknown code reads as height 0 and does not throw, unlike an unknown code in a concave
	// mesh.
	EXPECT_EQ(HeightFieldShape(2, 2, 0, 10, integers, 3).getHeightAt(1, 1), 0.0f);
	// Row after row: point (column 1, row 0) is element 1.
	EXPECT_EQ(HeightFieldShape(2, 2, 0, 10, integers, 2).getHeightAt(1, 0), 0.0f);
}

TEST(HeightFieldShape, RejectsGridsWithNoSquare)
{
	const float heights[4] = {};
	// Both counts must be at least 2 to enclose a square. The last pair has 2^32 points, a product
	// that wraps to 0 in 32 bits. The buffer holds just four heights, so bad sizes must be refused
	// before any height is read.
	const int32_t sizes[][2] = {{1, 4}, {4, 1}, {0, 0}, {-3, 2}, {65536, 65536}};
	for (const auto &size : sizes)
	{
		SCOPED_TRACE(::testing::Message() << size[0] << " x " << size[1]);
		EXPECT_THROW(HeightFieldShape(size[0], size[1], 0, 1, heights, 0), std::invalid_argument);
	}
}

TEST(HeightFieldShape, RayCastsHitTheTopAndReportNoTriangle)
{
	// 3 x 3 points, the centre one at height 1: a pyramid whose top is at local y 0.5.
	const float heights[9] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
	const HeightFieldShape shape(3, 3, 0.0f, 1.0f, heights, HeightFieldShape::cFloatHeights);
	RaycastInfo hit;
	ASSERT_TRUE(shape.raycast(rayBetween(Vector3(0, 5, 0), Vector3(0, -5, 0)), hit));
	EXPECT_NEAR(hit.hitFraction, 0.45f, cTriangleHitTolerance);
	expectNear(hit.worldPoint, Vector3(0, 0.5f, 0), cTriangleHitTolerance);
	// Several triangles meet at the peak, so just the upward direction of the normal is certain.
	EXPECT_GT(hit.worldNormal.y, 0.0f);
	EXPECT_EQ(hit.meshSubpart, -1);
	EXPECT_EQ(hit.triangleIndex, -1);

	ASSERT_TRUE(shape.raycast(rayBetween(Vector3(-2, 2, -0.2f), Vector3(2, -2, 0.3f)), hit));
	// The slope on this side is y = x + 0.5. With x = -2 + 4t and y = 2 - 4t they meet at t = 3.5
	// / 8 = 0.4375, which gives x = -0.25 and y = 0.25.
	EXPECT_NEAR(hit.hitFraction, 0.4375f, cTriangleHitTolerance);
	expectNear(hit.worldPoint, Vector3(-0.25f, 0.25f, 0.01875f), cTriangleHitTolerance);
	expectNear(hit.worldNormal, Vector3(-0.70710677f, 0.70710677f, 0), cTriangleHitTolerance);

	EXPECT_FALSE(shape.raycast(rayBetween(Vector3(0, -5, 0), Vector3(0, 5, 0)), hit));
	// Stops at y = 1, above the peak at 0.5.
	EXPECT_FALSE(shape.raycast(rayBetween(Vector3(0, 5, 0), Vector3(0, -5, 0), 0.4f), hit));
	// Far longer than the grid, and not finite: each ends (a walk along the ray cell by cell would take long or
	// never end).
	ASSERT_TRUE(shape.raycast(rayBetween(Vector3(-1e5f, 0.1f, 0.1f), Vector3(1e5f, 0.1f, 0.1f)), hit));
	// A fraction of a ray 2e5 m long is good to a few millimetres.
	EXPECT_NEAR(hit.worldPoint.x, -0.4f, 0.01f);
	// The result is not checked, as the point is that the call returns; the squared length of this
	// ray is too large for a float.
	shape.raycast(rayBetween(Vector3(-1e30f, 0.1f, 0.1f), Vector3(1e30f, 0.1f, 0.1f)), hit);
	EXPECT_FALSE(shape.raycast(rayBetween(Vector3(-1, 5, 0), Vector3(cNaN, -5, 0)), hit));
	EXPECT_FALSE(shape.testPointInside(Vector3(0, -0.4f, 0)));
}
