/*
 * Checks how geometry is read out of raw caller buffers: polygon and triangle arrays described by
 * counts, byte strides and type codes, the closed polyhedron built from a polygon array, and the
 * growing subpart list of a triangle mesh. The polyhedron tests send their buffers through a
 * vertex array into the mesh, whose constructor does the checking. The arrays are given raw
 * pointers, so the tests declare the buffers first and keep them in scope. Results are compared
 * bit for bit where the order of float operations could show.
 */
#include "engine/shapes/polygon_vertex_array.h"
#include "engine/shapes/polyhedron_mesh.h"
#include "engine/shapes/triangle_mesh.h"
#include "engine/shapes/triangle_vertex_array.h"

#include "float_compare.h"
#include "polyhedra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

using namespace kestrune;
using float_compare::withinOneUlp;

namespace {

// The caller's polygon buffers for one polyhedron, as a PolygonVertexArray describes them.
struct PolygonData
{
	template <size_t V, size_t I, size_t F>
	PolygonData(const float (&vertices)[V][3], const uint32_t (&indices)[I], const uint32_t (&faces)[F][2])
	    : indices(indices, indices + I)
	{
		for (const auto &vertex : vertices)
			this->vertices.insert(this->vertices.end(), vertex, vertex + 3);
		for (const auto &face : faces)
			this->faces.push_back({face[0], face[1]});
	}

	PolygonVertexArray array() const
	{
		// Vertices are 12 bytes apart (three floats) and single indices 4. The pointers lead into
		// the vectors' storage, so a vector that reallocates leaves them dangling. The cast is
		// needed because faces is const inside this method.
		return PolygonVertexArray(static_cast<uint32_t>(vertices.size() / 3), vertices.data(), 12, indices.data(), 4,
		                          static_cast<uint32_t>(faces.size()), const_cast<PolygonFace *>(faces.data()), 0, 0);
	}

	std::vector<float> vertices;
	std::vector<uint32_t> indices;
	std::vector<PolygonFace> faces;
};

} // namespace

TEST(PolyhedronMesh, FaceNormalsAndCentroidOfATetrahedron)
{
	const PolygonData data(polyhedra::cTetrahedronVertices, polyhedra::cTetrahedronIndices, polyhedra::cTetrahedronFaces);
	const PolygonVertexArray array = data.array();
	const PolyhedronMesh mesh(array);
	EXPECT_TRUE(float_compare::bitsEqual(mesh.getFaceNormal(0), {0xBE9AA938, 0xBDB0C165, 0xBF7309EB}));
	EXPECT_TRUE(float_compare::bitsEqual(mesh.getFaceNormal(1), {0x3193A9F6, 0xBF7B0755, 0x3E48D2AC}));
	EXPECT_TRUE(float_compare::bitsEqual(mesh.getFaceNormal(2), {0x3F33ADFC, 0x3EDB09BD, 0x3F11CC15}));
	EXPECT_TRUE(float_compare::bitsEqual(mesh.getFaceNormal(3), {0xBF77FEB6, 0x3E466560, 0x3E1EB780}));
	EXPECT_TRUE(float_compare::bitsEqual(mesh.getCentroid(), {0x3F200000, 0x3F266667, 0x3EB99999}));
	// Four triangles have 12 sides, and each edge joins two of them: 12 / 2 = 6.
	EXPECT_EQ(mesh.getEdges().size(), 6u);
}

TEST(PolyhedronMesh, CubeFacesPointOutwards)
{
	const PolygonData data(polyhedra::cCubeVertices, polyhedra::cCubeIndices, polyhedra::cCubeFaces);
	const PolygonVertexArray array = data.array();
	const PolyhedronMesh mesh(array);
	// In the order of the faces in the cube's face list, so reordering that list means reordering
	// these.
	const Vector3 expected[6] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, -1, 0}, {0, 1, 0}};
	for (uint32_t f = 0; f < 6; ++f)
		EXPECT_EQ(mesh.getFaceNormal(f), expected[f]) << "face " << f;
	EXPECT_EQ(mesh.getEdges().size(), 12u);
	EXPECT_EQ(mesh.getCentroid(), Vector3(0, 0, 0));
}

TEST(PolyhedronMesh, RejectsFacesThatDoNotCloseUp)
{
	struct Case
	{
		const char *name;
		std::vector<uint32_t> faceCounts;
		std::vector<uint32_t> indices;
	};
	// A closed mesh needs every edge walked once in each direction. The open box leaves out {3, 7,
	// 6, 2}, so that face's four edges have one side only. In the turned face, 6 to 5 runs the
	// same way as in its neighbour {1, 2, 6, 5}; wound properly it would run 5 to 6.
	const Case cases[] = {
		{"an open box", {4, 4, 4, 4, 4}, {4, 5, 6, 7, 1, 2, 6, 5, 0, 3, 2, 1, 0, 4, 7, 3, 0, 1, 5, 4}},
		{"one face turned over", {4, 4, 4, 4, 4, 4}, {7, 6, 5, 4, 1, 2, 6, 5, 0, 3, 2, 1, 0, 4, 7, 3, 0, 1, 5, 4, 3, 7, 6, 2}},
		{"a single face", {3}, {0, 1, 2}},
		{"a face of two vertices", {2, 2}, {0, 1, 1, 0}},
	};
	const PolygonData cube(polyhedra::cCubeVertices, polyhedra::cCubeIndices, polyhedra::cCubeFaces);
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		std::vector<PolygonFace> faces;
		uint32_t base = 0;
		for (uint32_t count : c.faceCounts)
		{
			// Count first, then the offset of the face's first index: counts 4, 4, 4 give offsets
			// 0, 4, 8.
			faces.push_back({count, base});
			base += count;
		}
		const PolygonVertexArray array(8, cube.vertices.data(), 12, c.indices.data(), 4, static_cast<uint32_t>(faces.size()),
		                               faces.data(), 0, 0);
		// The array is built outside the macro, so the exception has to come from the mesh
		// constructor.
		EXPECT_THROW(PolyhedronMesh mesh(array), std::runtime_error);
	}

	// The same triangle once in each winding is closed, if flat.
	const uint32_t indices[] = {0, 1, 2, 0, 2, 1};
	// Edges 0-1, 1-2 and 2-0 of the first face are met by 1-0, 2-1 and 0-2 of the second.
	PolygonFace faces[] = {{3, 0}, {3, 3}};
	const PolygonVertexArray flat(8, cube.vertices.data(), 12, indices, 4, 2, faces, 0, 0);
	EXPECT_NO_THROW(PolyhedronMesh mesh(flat));
}

TEST(PolygonVertexArray, ReadsDoublesAndSixteenBitIndicesByStride)
{
	// Padded records: a double vertex in 32 bytes, a 16-bit index in 4.
	struct PaddedVertex
	{
		double xyz[3];
		double padding;
	};
	const PaddedVertex vertices[3] = {{{0.1, 2, 3}, 99}, {{4, 5, 6}, 99}, {{7, 8, 9}, 99}};
	// A stride of 4 bytes picks elements 0, 2 and 4, giving 2, 65535 and 1. The value 65535 must
	// widen without a sign; as a signed number it would come out as 4294967295.
	const uint16_t indices[] = {2, 0xFFFF, 65535, 0xFFFF, 1, 0xFFFF};
	PolygonFace face = {3, 0};
	const PolygonVertexArray array(3, vertices, sizeof(PaddedVertex), indices, 4, 1, &face, 1, 1);
	EXPECT_EQ(array.getVertexIndexInFace(0, 0), 2u);
	EXPECT_EQ(array.getVertexIndexInFace(0, 1), 65535u);
	EXPECT_EQ(array.getVertexIndexInFace(0, 2), 1u);
	EXPECT_EQ(array.getVertex(0), Vector3(0.1f, 2, 3));
	EXPECT_EQ(array.getVertex(2), Vector3(7, 8, 9));
}

TEST(TriangleVertexArray, ComputedNormalsOfOneTriangle)
{
	const float vertices[] = {0.1f, 0.2f, 0.3f, 1.7f, 0.1f, -0.2f, 0.4f, 1.9f, 0.05f};
	const uint32_t indices[] = {0, 1, 2};
	// The index stride of a triangle array steps over a whole triangle, 3 indices of 4 bytes,
	// where that of a polygon array steps over one index.
	const TriangleVertexArray array(3, vertices, 12, 1, indices, 12, 0, 0);
	Vector3 normals[3];
	ASSERT_TRUE(array.getTriangleVerticesNormals(0, normals));
	EXPECT_TRUE(withinOneUlp(normals[0], {0x3E9AA937, 0x3DB0C164, 0x3F7309EB}));
	EXPECT_TRUE(withinOneUlp(normals[1], {0x3E9AA939, 0x3DB0C168, 0x3F7309EA}));
	EXPECT_TRUE(withinOneUlp(normals[2], {0x3E9AA938, 0x3DB0C165, 0x3F7309EA}));
}

TEST(TriangleVertexArray, ComputedNormalsAreTheSameForEveryEncoding)
{
	// Two triangles over four points, then the same in doubles with 16-bit indices and padded strides.
	const float floats[] = {0, 0, 0, 2, 0, 0, 2, 0, 3, 0, 0.5f, 3};
	const uint32_t indices32[] = {0, 2, 1, 0, 3, 2};
	const double doubles[] = {0, 0, 0, -1, 2, 0, 0, -1, 2, 0, 3, -1, 0, 0.5, 3, -1};
	const uint16_t indices16[] = {0, 2, 1, 7, 0, 3, 2, 7};
	const TriangleVertexArray single(4, floats, 12, 2, indices32, 12, 0, 0);
	const TriangleVertexArray padded(4, doubles, 32, 2, indices16, 8, 1, 1);
	// Triangle 0 faces +y. Triangle 1 has the cross product (1.5, 6, -1), which is (0.239, 0.958,
	// -0.160) at unit length. Vertices 1 and 3 belong to one triangle each and take its normal.
	// Vertices 0 and 2 share both triangles yet differ, so a triangle's weight depends on the
	// corner.
	const uint32_t expected[4][3] = {{0x3DC26E00, 0x3F7E5401, 0xBD819EAB},
	                                 {0, 0x3F800000, 0},
	                                 {0x3E1E8B31, 0x3F7B8764, 0xBDD36441},
	                                 {0x3E752C1C, 0x3F752C1C, 0xBE2372BD}};
	for (uint32_t v = 0; v < 4; ++v)
	{
		SCOPED_TRACE(v);
		Vector3 fromFloats;
		Vector3 fromDoubles;
		ASSERT_TRUE(single.getNormal(v, fromFloats));
		ASSERT_TRUE(padded.getNormal(v, fromDoubles));
		EXPECT_TRUE(withinOneUlp(fromFloats, {expected[v][0], expected[v][1], expected[v][2]}));
		// The coordinates are exact in both types, so narrowing the doubles loses nothing and even
		// the last bit must agree.
		EXPECT_TRUE(float_compare::identicalBits(fromDoubles, fromFloats));
	}
}

TEST(TriangleVertexArray, DegenerateCornersAddNothing)
{
	// Vertex 3 is unused; triangle 1 has two coincident corners, which must not turn the normals into NaN.
	const float vertices[] = {0, 0, 0, 1, 0, 0, 0, 0, -1, 5, 5, 5};
	const uint32_t indices[] = {0, 1, 2, 0, 0, 1};
	const TriangleVertexArray array(4, vertices, 12, 2, indices, 12, 0, 0);
	for (uint32_t v = 0; v < 3; ++v)
	{
		Vector3 normal;
		array.getNormal(v, normal);
		// A NaN would fail here, since it compares unequal to everything.
		EXPECT_FLOAT_EQ(normal.y, 1.0f) << "vertex " << v;
	}
	Vector3 unused;
	array.getNormal(3, unused);
	EXPECT_EQ(unused, Vector3(0, 0, 0));
}

TEST(TriangleVertexArray, IndicesPastTheVertexCountOrUnreadableAddNoNormal)
{
	// The normals buffer has room for the vertex count only.
	const float vertices[] = {0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0};
	const uint32_t indices[] = {0, 1, 3};
	const TriangleVertexArray outOfRange(3, vertices, 12, 1, indices, 12, 0, 0);
	const TriangleVertexArray unknownCode(3, vertices, 12, 1, indices, 12, 0, 7);
	for (const TriangleVertexArray *array : {&outOfRange, &unknownCode})
	{
		// Starts away from zero, so the zero below shows that getNormal wrote it.
		Vector3 normal(9, 9, 9);
		array->getNormal(0, normal);
		EXPECT_EQ(normal, Vector3(0, 0, 0));
	}
}

TEST(TriangleMesh, CapacityDoublesWhenTheListIsFull)
{
	TriangleMesh mesh;
	EXPECT_EQ(mesh.getCapacity(), 0u);
	// Capacity after each addition: the third finds 2 places full and makes 4, the fifth makes 8,
	// the ninth 16. Adding the same array again counts as another subpart.
	const uint32_t expectedCapacity[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
	const float vertices[9] = {};
	const uint32_t indices[3] = {0, 1, 2};
	const TriangleVertexArray array(3, vertices, 12, 1, indices, 12, 0, 0);
	for (uint32_t added = 0; added < std::size(expectedCapacity); ++added)
	{
		mesh.addSubpart(const_cast<TriangleVertexArray *>(&array));
		EXPECT_EQ(mesh.getNbSubparts(), added + 1);
		EXPECT_EQ(mesh.getCapacity(), expectedCapacity[added]) << "after " << added + 1;
	}
}
