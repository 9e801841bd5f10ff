/*
 * Tests mesh and height field shapes from creation through ray, point and box queries to
 * simulation and pair callbacks. Helpers build the geometry and hold it for as long as a test
 * needs it, while the shapes themselves are made and destroyed by the tests. Geometric checks use
 * a body alone in a collision world; resting checks run a scene for a fixed time and then look at
 * height and sleep. The world or scene sits in an inner block in the tests that attach shapes, so
 * it is gone before they destroy the shapes, and the geometry helpers, declared earlier, go last.
 */
#include <kestrune.h>

#include "physics_scene.h"
#include "polyhedra.h"
#include "query_recorders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace physics_scene;

namespace {

// Hits on triangles go through Bullet's triangle test, which agrees with the exact point to float rounding.
constexpr float cHitTolerance = 1e-4f;
// Seconds for a dropped body to settle.
constexpr float cSettleTime = 5.0f;

// Setting maxFraction to 1 ends the ray at the second point, so a hit fraction is the share of the
// way from one point to the other: from y = 5 to y = -5, a hit at y = 1 gives 4 / 10 = 0.4.
Ray rayBetween(const Vector3 &from, const Vector3 &to)
{
	Ray ray;
	ray.point1 = from;
	ray.point2 = to;
	ray.maxFraction = 1.0f;
	return ray;
}

// The caller's buffers, array and mesh of a convex polyhedron; torn down in the right order.
class Polyhedron
{
public:
	// The array sizes are deduced from the arguments, so the vertex and face counts passed on
	// cannot disagree with the tables.
	template <size_t V, size_t I, size_t F>
	Polyhedron(const float (&vertices)[V][3], const uint32_t (&indices)[I], const uint32_t (&faces)[F][2])
	{
		for (const auto &face : faces)
			mFaces.push_back({face[0], face[1]});
		// The strides are in bytes: 12 for three packed floats, 4 for one 32-bit index. The face
		// list must be complete before data() is taken, because growing the vector could move its
		// elements.
		mArray = CreatePolygonVertexArray(V, vertices, 12, indices, 4, F, mFaces.data(), KESTRUNE_VERTEX_FLOAT,
		                                  KESTRUNE_INDEX_UINT32);
		mMesh = CreatePolyhedronMesh(mArray);
	}
	~Polyhedron()
	{
		// The mesh was built from the array, so it goes first; the face records outlive both, as
		// members are destroyed after this body has run.
		DestroyPolyhedronMesh(&mMesh);
		DestroyPolygonVertexArray(&mArray);
	}
	PolyhedronMesh *mesh() const
	{
		return mMesh;
	}

private:
	std::vector<PolygonFace> mFaces;
	PolygonVertexArray *mArray;
	PolyhedronMesh *mMesh;
};

// Two squares of two triangles each at y = 0, facing up, side by side along x: sub-part 0 from x = -2 to 0 in
// floats with 32-bit indices, sub-part 1 from 0 to 2 in doubles with 16-bit indices; both with padded records.
// In each square triangle 0 holds the half towards +z at its low-x end, triangle 1 the other half.
class TwoPartMesh
{
public:
	TwoPartMesh()
	{
		const float xs[2][2] = {{-2, 0}, {0, 2}};
		for (int corner = 0; corner < 4; ++corner)
		{
			// Corners 0 to 3 run (-2, -1), (-2, 1), (0, 1), (0, -1) in x and z for the first
			// square. This order makes the normals point to +y; reversing it would turn the faces
			// down and the downward rays in the tests would meet their backs.
			const float x = xs[0][corner >= 2];
			const float z = (corner == 1 || corner == 2) ? 1.0f : -1.0f;
			const FloatVertex fv = {{x, 0, z}, -1};
			mFloats.push_back(fv);
			const DoubleVertex dv = {{xs[1][corner >= 2], 0, z}, -1};
			mDoubles.push_back(dv);
		}
		// Both vectors are full by now, so the pointers taken here stay valid. The strides include
		// the padding: 16 bytes for four 32-bit indices here, 8 for four 16-bit ones below.
		mArrays[0] = CreateTriangleVertexArray(4, mFloats.data(), sizeof(FloatVertex), 2, mIndices32, 16,
		                                       KESTRUNE_VERTEX_FLOAT, KESTRUNE_INDEX_UINT32);
		mArrays[1] = CreateTriangleVertexArray(4, mDoubles.data(), sizeof(DoubleVertex), 2, mIndices16, 8,
		                                       KESTRUNE_VERTEX_DOUBLE, KESTRUNE_INDEX_UINT16);
		mMesh = CreateTriangleMesh();
		// The order of adding sets the sub-part numbers that the ray test expects: floats are 0,
		// doubles are 1.
		TriangleMeshAddSubpart(mMesh, mArrays[0]);
		TriangleMeshAddSubpart(mMesh, mArrays[1]);
	}
	~TwoPartMesh()
	{
		// The mesh refers to both arrays, so it is taken down before them.
		DestroyTriangleMesh(&mMesh);
		DestroyTriangleVertexArray(&mArrays[0]);
		DestroyTriangleVertexArray(&mArrays[1]);
	}
	TriangleMesh *mesh() const
	{
		return mMesh;
	}

private:
	struct FloatVertex
	{
		float xyz[3];
		float padding;
	};
	struct DoubleVertex
	{
		double xyz[3];
		double padding;
	};
	std::vector<FloatVertex> mFloats;
	std::vector<DoubleVertex> mDoubles;
	// Corners A, B, C, D: triangles (A, B, C) and (A, C, D), each padded to the stride.
	const uint32_t mIndices32[8] = {0, 1, 2, 99, 0, 2, 3, 99};
	// The 99 is no valid index among four vertices. A reader that ignored the stride and took
	// three indices at a time would get (99, 0, 2) as its second triangle.
	const uint16_t mIndices16[8] = {0, 1, 2, 99, 0, 2, 3, 99};
	TriangleVertexArray *mArrays[2];
	TriangleMesh *mMesh;
};

// A collision body alone in a collision world of its own, for the geometric queries.
class LoneBody
{
public:
	// The body's initialiser uses mWorld, so mWorld has to stay declared before mBody: members are
	// initialised in the order of declaration.
	explicit LoneBody(const Vector3 &position)
	    : mWorld(CreateCollisionWorld()),
	      mBody(CollisionWorldCreateCollisionBodyFromPosRotXYZ(mWorld, position.x, position.y, position.z, 0, 0, 0))
	{
	}
	~LoneBody()
	{
		DestroyCollisionWorld(&mWorld);
	}
	// A copy would hold the same world pointer, and both destructors would destroy that world.
	LoneBody(const LoneBody &) = delete;
	LoneBody &operator=(const LoneBody &) = delete;

	CollisionWorld *world() const
	{
		return mWorld;
	}
	CollisionBody *body() const
	{
		return mBody;
	}
	// Can be called repeatedly on one body; the proxy returned lets a test ask for the box of that
	// one shape rather than of the whole body.
	ProxyShape *attach(CollisionShape *shape) const
	{
		return CollisionBodyAddCollisionShapeAtCenter(mBody, shape);
	}

private:
	CollisionWorld *mWorld;
	CollisionBody *mBody;
};

RigidBody *createStaticBody(Scene &scene, CollisionShape *shape, const Vector3 &position)
{
	RigidBody *body = scene.createBody(shape, position, 1.0f);
	RigidBodySetType(body, KESTRUNE_STATIC_BODY);
	return body;
}

// A tolerance of 0 demands exactly equal coordinates, which the tests use where the expected
// values come out exactly in floats.
void expectNear(const Vector3 &actual, const Vector3 &expected, float tolerance)
{
	EXPECT_NEAR(actual.x, expected.x, tolerance);
	EXPECT_NEAR(actual.y, expected.y, tolerance);
	EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

TEST(MeshShapeCreators, ReturnNullForNullData)
{
	const Vector3 scaling(1, 2, 3);
	EXPECT_EQ(CreateConvexMeshShape(nullptr), nullptr);
	EXPECT_EQ(CreateScaledConvexMeshShape(nullptr, &scaling), nullptr);
	EXPECT_EQ(CreateScaledConvexMeshShapeXYZ(nullptr, 1, 2, 3), nullptr);
	EXPECT_EQ(CreateConcaveMeshShape(nullptr), nullptr);
	EXPECT_EQ(CreateScaledConcaveMeshShape(nullptr, &scaling), nullptr);
	EXPECT_EQ(CreateScaledConcaveMeshShapeXYZ(nullptr, 1, 2, 3), nullptr);
	// The 3 by 3 grid and the range are valid, so the null result can come only from the missing
	// data.
	EXPECT_EQ(CreateHeightFieldShape(3, 3, 0, 1, nullptr, KESTRUNE_HEIGHT_FLOAT), nullptr);
}

TEST(MeshShapeCreators, ScalingIsCopiedAtTheCall)
{
	const Polyhedron cube(polyhedra::cCubeVertices, polyhedra::cCubeIndices, polyhedra::cCubeFaces);
	Vector3 scaling(2, 1, 1);
	ConvexMeshShape *scaled = CreateScaledConvexMeshShape(cube.mesh(), &scaling);
	// Changed after the creation on purpose: had the shape kept the pointer, its box would reach x
	// = 5 instead of 2.
	scaling = Vector3(5, 5, 5);
	ConvexMeshShape *unscaled = CreateConvexMeshShape(cube.mesh());
	ConvexMeshShape *unit = CreateScaledConvexMeshShapeXYZ(cube.mesh(), 1, 1, 1);

	{
		// With the body at the origin, unrotated, each world box equals the shape's own extents:
		// the cube reaches 1 on each axis, so the scaling (2, 1, 1) gives 2 in x and leaves y at
		// 1.
		const LoneBody lone(Vector3(0, 0, 0));
		const AABB scaledBox = ProxyShapeGetWorldAABB(lone.attach(scaled));
		const AABB unscaledBox = ProxyShapeGetWorldAABB(lone.attach(unscaled));
		const AABB unitBox = ProxyShapeGetWorldAABB(lone.attach(unit));
		EXPECT_EQ(scaledBox.maximum.x, 2.0f);
		EXPECT_EQ(scaledBox.maximum.y, 1.0f);
		EXPECT_EQ(unscaledBox.maximum.x, 1.0f);
		EXPECT_EQ(unitBox.maximum.x, 1.0f);
	}
	DestroyConvexMeshShape(&scaled);
	DestroyConvexMeshShape(&unscaled);
	DestroyConvexMeshShape(&unit);
}

TEST(ConcaveMeshShapeCreators, AcceptAnEmptyMeshAndRejectUnreadableSubparts)
{
	TriangleMesh *mesh = CreateTriangleMesh();
	ConcaveMeshShape *empty = CreateConcaveMeshShape(mesh);
	ASSERT_NE(empty, nullptr);
	{
		// Attached, it has a box of zero size at the body and is hit by nothing.
		const LoneBody lone(Vector3(1, 2, 3));
		const AABB box = ProxyShapeGetWorldAABB(lone.attach(empty));
		EXPECT_EQ(box.minimum.y, 2.0f);
		EXPECT_EQ(box.maximum.y, 2.0f);
		RaycastInfo hit;
		const Ray ray = rayBetween(Vector3(1, 5, 3), Vector3(1, -5, 3));
		EXPECT_FALSE(CollisionBodyRaycast(lone.body(), &ray, &hit));
	}
	// Destroyed before the mesh gains a sub-part below, so no shape is alive while its mesh
	// changes.
	DestroyConcaveMeshShape(&empty);

	// Bullet would read float vertices of an unknown code as doubles, past the caller's buffer.
	const float vertices[9] = {0, 0, 0, 0, 0, 1, 1, 0, 0};
	const uint32_t indices[3] = {0, 1, 2};
	// The same nine floats serve as vertices and as normals, since only the type code matters
	// here.
	TriangleVertexArray *unknown = CreateTriangleVertexNormalArray(3, vertices, 12, vertices, 12, 1, indices, 12, 2, 0, 0);
	TriangleMeshAddSubpart(mesh, unknown);
	// Adding the sub-part reports nothing to this test; the refusal is expected at the creation of
	// the shape.
	EXPECT_EQ(CreateConcaveMeshShape(mesh), nullptr);
	DestroyTriangleMesh(&mesh);
	DestroyTriangleVertexArray(&unknown);
}

TEST(HeightFieldShapeCreator, TestsOnlyTheDataAndThatTheGridHasASquare)
{
	const float heights[4] = {};
	// A minimum above the maximum and a type code of 9 are both let through: with data present and
	// a 2 by 2 grid, a shape is expected.
	HeightFieldShape *shape = CreateHeightFieldShape(2, 2, 5, -5, heights, 9);
	EXPECT_NE(shape, nullptr);
	DestroyHeightFieldShape(&shape);
	// The second call receives the handle left by the first, so destroying twice through one
	// variable must be harmless and leave it null.
	DestroyHeightFieldShape(&shape);
	EXPECT_EQ(shape, nullptr);
	// Fewer than two columns or rows leave Bullet no square to walk.
	EXPECT_EQ(CreateHeightFieldShape(1, 4, 0, 1, heights, KESTRUNE_HEIGHT_FLOAT), nullptr);
	// A 4 by 1 or 1 by 4 grid needs four heights, just what the array holds, so the refusal is due
	// to the grid's form and not to a lack of data.
	EXPECT_EQ(CreateHeightFieldShape(4, 1, 0, 1, heights, KESTRUNE_HEIGHT_FLOAT), nullptr);
}

TEST(ConvexMeshShape, CubeAndTetrahedronComeToRestOnTheGround)
{
	// The tetrahedron about its centroid, where its body's centre of mass will be.
	const float centroid[3] = {0.625f, 0.65f, 0.3625f};
	float tetrahedronVertices[4][3];
	for (int v = 0; v < 4; ++v)
		for (int axis = 0; axis < 3; ++axis)
			tetrahedronVertices[v][axis] = polyhedra::cTetrahedronVertices[v][axis] - centroid[axis];
	const Polyhedron cube(polyhedra::cCubeVertices, polyhedra::cCubeIndices, polyhedra::cCubeFaces);
	const Polyhedron tetrahedron(tetrahedronVertices, polyhedra::cTetrahedronIndices, polyhedra::cTetrahedronFaces);
	ConvexMeshShape *cubeShape = CreateConvexMeshShape(cube.mesh());
	ConvexMeshShape *flatBox = CreateScaledConvexMeshShapeXYZ(cube.mesh(), 1, 0.25f, 1);
	ConvexMeshShape *tetrahedronShape = CreateConvexMeshShape(tetrahedron.mesh());
	{
		Scene scene;
		scene.createFloor();
		RigidBody *cubeBody = scene.createBody(cubeShape, Vector3(-4, 2, 0), 1.0f);
		RigidBody *flatBody = scene.createBody(flatBox, Vector3(0, 1, 0), 1.0f);
		RigidBody *tetrahedronBody = scene.createBody(tetrahedronShape, Vector3(4, 2, 0), 1.0f);
		scene.simulate(cSettleTime);
		// A resting body's centre is half its height above the ground: 1 for the cube, and 1 *
		// 0.25 = 0.25 for the one flattened in y.
		EXPECT_NEAR(positionOf(cubeBody).y, 1.0f, cRestingHeightTolerance);
		EXPECT_NEAR(positionOf(flatBody).y, 0.25f, cRestingHeightTolerance);
		// However it lands, its lowest corner is on the ground.
		float lowest = 1e9f;
		for (const auto &vertex : tetrahedronVertices)
		{
			const Vector3 local(vertex[0], vertex[1], vertex[2]);
			// The corners are relative to the centroid, hence local to the body, and must be
			// turned into world points before their heights can be compared.
			lowest = std::min(lowest, CollisionBodyGetWorldPoint(tetrahedronBody, &local).y);
		}
		EXPECT_NEAR(lowest, 0.0f, cRestingHeightTolerance);
		// Height alone could match while a body is still passing through it; being asleep shows
		// that it has settled.
		for (RigidBody *body : {cubeBody, flatBody, tetrahedronBody})
			EXPECT_TRUE(BodyIsSleeping(body));
	}
	DestroyConvexMeshShape(&cubeShape);
	DestroyConvexMeshShape(&flatBox);
	DestroyConvexMeshShape(&tetrahedronShape);
}

TEST(ConvexMeshShape, RayHitsTheScaledMeshThroughTheBody)
{
	const Polyhedron cube(polyhedra::cCubeVertices, polyhedra::cCubeIndices, polyhedra::cCubeFaces);
	ConvexMeshShape *shape = CreateScaledConvexMeshShapeXYZ(cube.mesh(), 2, 1, 1);
	{
		const LoneBody lone(Vector3(0, 3, 0));
		lone.attach(shape);
		RaycastInfo hit;
		const Ray ray = rayBetween(Vector3(-5, 3, 0), Vector3(5, 3, 0));
		ASSERT_TRUE(CollisionBodyRaycast(lone.body(), &ray, &hit));
		// Scaling by 2 puts the near face at x = -2, so the ray from -5 to 5 travels 3 of 10
		// units, a fraction of 0.3.
		expectNear(hit.worldPoint, Vector3(-2, 3, 0), 0.0f);
		expectNear(hit.worldNormal, Vector3(-1, 0, 0), 0.0f);
		EXPECT_FLOAT_EQ(hit.hitFraction, 0.3f);
		// At x = 1.5 the point lies outside the unscaled cube, which ends at 1, so this passes
		// only if the point test applies the scaling too.
		const Vector3 inside(1.5f, 3, 0);
		EXPECT_TRUE(CollisionBodyTestPointInside(lone.body(), &inside));
	}
	DestroyConvexMeshShape(&shape);
}

TEST(ConcaveMeshShape, RaysReportTheSubpartAndTriangleHit)
{
	const TwoPartMesh twoParts;
	ConcaveMeshShape *shape = CreateConcaveMeshShape(twoParts.mesh());
	{
		const LoneBody lone(Vector3(0, 1, 0));
		CollisionBody *body = lone.body();
		lone.attach(shape);
		const AABB box = CollisionBodyGetAABB(body);
		// The mesh is flat, so its box has no thickness: minimum and maximum share y = 1, the
		// height of the body.
		expectNear(box.minimum, Vector3(-2, 1, -1), 0.0f);
		expectNear(box.maximum, Vector3(2, 1, 1), 0.0f);
		struct Case
		{
			float x, z;
			int32_t subpart, triangle;
		};
		// One point for each triangle, off the shared diagonal. In the first square the diagonal
		// is z = x + 1: at x = -1.5 it is at -0.5, and z = 0.5 lies on its +z side, which is
		// triangle 0. In the second it is z = x - 1, so (1.5, -0.5) falls below 0.5, in triangle
		// 1.
		const Case cases[] = {{-1.5f, 0.5f, 0, 0}, {-0.5f, -0.5f, 0, 1}, {0.5f, 0.5f, 1, 0}, {1.5f, -0.5f, 1, 1}};
		for (const Case &c : cases)
		{
			SCOPED_TRACE(::testing::Message() << "x " << c.x << ", z " << c.z);
			RaycastInfo hit;
			const Ray down = rayBetween(Vector3(c.x, 5, c.z), Vector3(c.x, -5, c.z));
			ASSERT_TRUE(CollisionBodyRaycast(body, &down, &hit));
			EXPECT_EQ(hit.meshSubpart, c.subpart);
			EXPECT_EQ(hit.triangleIndex, c.triangle);
			expectNear(hit.worldPoint, Vector3(c.x, 1, c.z), cHitTolerance);
			expectNear(hit.worldNormal, Vector3(0, 1, 0), cHitTolerance);
			EXPECT_NEAR(hit.hitFraction, 0.4f, cHitTolerance);
			// From below the triangles show their backs.
			const Ray up = rayBetween(Vector3(c.x, -5, c.z), Vector3(c.x, 5, c.z));
			EXPECT_FALSE(CollisionBodyRaycast(body, &up, &hit));
		}
		const Vector3 onTheSurface(0.5f, 1, 0.5f);
		// A surface encloses no volume, so even a point lying on it does not count as inside.
		EXPECT_FALSE(CollisionBodyTestPointInside(body, &onTheSurface));
	}
	DestroyConcaveMeshShape(&shape);
}

TEST(ConcaveMeshShape, BallComesToRestOnItAndAnotherMeshFallsThrough)
{
	const TwoPartMesh twoParts;
	// Scaled by 3, the ground spans x from -6 to 6 and z from -3 to 3. The falling mesh, x from -5
	// to -1 and z from -1 to 1, starts wholly above it, so it cannot simply miss the ground.
	ConcaveMeshShape *ground = CreateScaledConcaveMeshShapeXYZ(twoParts.mesh(), 3, 1, 3);
	ConcaveMeshShape *falling = CreateConcaveMeshShape(twoParts.mesh());
	{
		Scene scene;
		createStaticBody(scene, ground, Vector3(0, 0, 0));
		RigidBody *ball = scene.createSphere(0.5f, Vector3(1, 2, 0.3f));
		RigidBody *mesh = scene.createBody(falling, Vector3(-3, 1, 0), 1.0f);
		scene.simulate(cSettleTime);
		EXPECT_NEAR(positionOf(ball).y, 0.5f, cRestingHeightTolerance);
		EXPECT_TRUE(BodyIsSleeping(ball));
		// Two concave shapes never collide.
		EXPECT_LT(positionOf(mesh).y, -10.0f);
	}
	DestroyConcaveMeshShape(&ground);
	DestroyConcaveMeshShape(&falling);
}

TEST(HeightFieldShape, ARayFromAfarOverAHugeHeightRangeReturns)
{
	// A height range of nearly the largest float (upside down, too) once widened the ray's clipping in every
	// direction, so that a ray from 1e13 away had Bullet walk about that many grid cells.
	constexpr int cColumns = 5, cRows = 4;
	const std::vector<float> heights(cColumns * cRows, -1.0f);
	HeightFieldShape *shape = CreateHeightFieldShape(cColumns, cRows, -2.39f, -3.4e38f, heights.data(), KESTRUNE_HEIGHT_FLOAT);
	ASSERT_NE(shape, nullptr);
	{
		Scene scene;
		RigidBody *ground = createStaticBody(scene, shape, Vector3(0, 0, 0));
		RaycastInfo hit;
		const Ray fromAfar = rayBetween(Vector3(9.98e12f, 6.55f, 0.0f), Vector3(-9.76f, -1.37f, 6.2f));
		// The result is ignored: the test is about the call coming back in reasonable time,
		// whether or not it hits.
		CollisionBodyRaycast(ground, &fromAfar, &hit);
	}
	DestroyHeightFieldShape(&shape);
}

TEST(HeightFieldShape, EveryDataTypeHoldsABallAtTheGridHeight)
{
	// A flat 9 x 9 grid at height 3 between 0 and 4: its surface is at y = 1 about the body.
	constexpr int cSide = 9;
	// The grids are declared outside the loop so that the data outlives each shape made from it.
	const std::vector<float> floats(cSide * cSide, 3.0f);
	const std::vector<double> doubles(cSide * cSide, 3.0);
	const std::vector<int32_t> integers(cSide * cSide, 3);
	struct Case
	{
		const char *name;
		const void *data;
		int32_t code;
	};
	const Case cases[] = {{"float", floats.data(), KESTRUNE_HEIGHT_FLOAT},
	                      {"double", doubles.data(), KESTRUNE_HEIGHT_DOUBLE},
	                      {"int32", integers.data(), KESTRUNE_HEIGHT_INT32}};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		// Nine points a side make eight unit squares, hence x and z from -4 to 4. The body sits at
		// the middle of the height range, (0 + 4) / 2 = 2, so height 3 appears at y = 3 - 2 = 1
		// and the box runs from -2 to 2 whatever heights are used.
		HeightFieldShape *shape = CreateHeightFieldShape(cSide, cSide, 0.0f, 4.0f, c.data, c.code);
		{
			Scene scene;
			RigidBody *ground = createStaticBody(scene, shape, Vector3(0, 0, 0));
			const AABB box = CollisionBodyGetAABB(ground);
			expectNear(box.minimum, Vector3(-4, -2, -4), 0.0f);
			expectNear(box.maximum, Vector3(4, 2, 4), 0.0f);

			RaycastInfo hit;
			const Ray down = rayBetween(Vector3(0.3f, 10, 0.2f), Vector3(0.3f, -10, 0.2f));
			ASSERT_TRUE(CollisionBodyRaycast(ground, &down, &hit));
			expectNear(hit.worldPoint, Vector3(0.3f, 1, 0.2f), cHitTolerance);
			// A height field reports no sub-part or triangle, unlike a triangle mesh, and -1
			// stands for none.
			EXPECT_EQ(hit.meshSubpart, -1);
			EXPECT_EQ(hit.triangleIndex, -1);

			RigidBody *ball = scene.createSphere(0.5f, Vector3(0.3f, 3, 0.2f));
			scene.simulate(cSettleTime);
			// The surface at 1 plus the radius of 0.5.
			EXPECT_NEAR(positionOf(ball).y, 1.5f, cRestingHeightTolerance);
			EXPECT_TRUE(BodyIsSleeping(ball));
		}
		DestroyHeightFieldShape(&shape);
	}
}

// Adds nothing of its own; it gives the recording fixture a suite name for the test below.
class MeshContacts : public query_recorders::RecordingTest
{
};

TEST_F(MeshContacts, ConvexShapesTouchAMeshAndAnotherMeshDoesNot)
{
	const TwoPartMesh twoParts;
	ConcaveMeshShape *mesh = CreateConcaveMeshShape(twoParts.mesh());
	SphereShape *ball = CreateSphereShape(0.5f);
	{
		const LoneBody ground(Vector3(0, 0, 0));
		ground.attach(mesh);
		CollisionWorld *world = ground.world();
		// A ball 0.1 m into the mesh, and a second mesh lying in the first.
		CollisionBody *ballBody = CollisionWorldCreateCollisionBodyFromPosRotXYZ(world, 0.5f, 0.4f, 0.5f, 0, 0, 0);
		CollisionBodyAddCollisionShapeAtCenter(ballBody, ball);
		CollisionBody *otherMesh = CollisionWorldCreateCollisionBodyFromPosRotXYZ(world, 0.5f, 0, 0.2f, 0, 0, 0.3f);
		// Both mesh bodies share one shape. The tilt of 0.3 makes the second surface cut through
		// the first, so a missing pair cannot be put down to distance.
		CollisionBodyAddCollisionShapeAtCenter(otherMesh, mesh);
		SetCollisionCallback(query_recorders::recordPair);
		// The query is for the ground body, so the ball's overlap with the second mesh is not
		// counted, and the one pair expected is ground and ball.
		CollisionWorldTestCollision(world, ground.body(), 0xFFFF);
		// Has to stop the test on failure, since the first element is read next.
		ASSERT_EQ(query_recorders::gPairs.size(), 1u);
		const CollisionPairInfo &pair = query_recorders::gPairs[0];
		// Either body may come first in the pair, so both places are checked.
		EXPECT_TRUE(pair.body1 == ballBody || pair.body2 == ballBody);
		EXPECT_TRUE(pair.body1 == ground.body() || pair.body2 == ground.body());
	}
	DestroySphereShape(&ball);
	DestroyConcaveMeshShape(&mesh);
}
