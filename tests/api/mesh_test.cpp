#include <kestrune.h>

#include "polyhedra.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A polyhedron's buffers as a caller keeps them, with the face records in its own memory.
struct PolygonBuffers
{
	template <size_t V, size_t I, size_t F>
	PolygonBuffers(const float (&v)[V][3], const uint32_t (&i)[I], const uint32_t (&f)[F][2]) : indices(i, i + I)
	{
		for (const auto &vertex : v)
			vertices.insert(vertices.end(), vertex, vertex + 3);
		for (const auto &face : f)
			faces.push_back({face[0], face[1]});
	}

	PolygonVertexArray *createArray()
	{
		return CreatePolygonVertexArray(static_cast<uint32_t>(vertices.size() / 3), vertices.data(), 12, indices.data(), 4,
		                                static_cast<uint32_t>(faces.size()), faces.data(), KESTRUNE_VERTEX_FLOAT,
		                                KESTRUNE_INDEX_UINT32);
	}

	std::vector<float> vertices;
	std::vector<uint32_t> indices;
	std::vector<PolygonFace> faces;
};

const float cTriangleVertices[9] = {0, 0, 0, 0, 0, 1, 1, 0, 0};
const uint32_t cTriangleIndices[3] = {0, 1, 2};

} // namespace

TEST(CreatePolygonVertexArray, NeedsThreeVerticesAFaceAndEveryBuffer)
{
	const float vertices[9] = {};
	const uint32_t indices[3] = {0, 1, 2};
	PolygonFace face = {3, 0};
	struct Case
	{
		const char *name;
		uint32_t nbVertices;
		const void *vertices;
		const void *indices;
		uint32_t nbFaces;
		PolygonFace *faces;
		bool accepted;
	};
	const Case cases[] = {
		{"a triangle", 3, vertices, indices, 1, &face, true},
		{"all bits set, as -1 becomes", 4294967295u, vertices, indices, 1, &face, true},
		{"two vertices", 2, vertices, indices, 1, &face, false},
		{"no face", 3, vertices, indices, 0, &face, false},
		{"no vertex buffer", 3, nullptr, indices, 1, &face, false},
		{"no index buffer", 3, vertices, nullptr, 1, &face, false},
		{"no face records", 3, vertices, indices, 1, nullptr, false},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		PolygonVertexArray *array = CreatePolygonVertexArray(c.nbVertices, c.vertices, 12, c.indices, 4, c.nbFaces, c.faces,
		                                                     KESTRUNE_VERTEX_FLOAT, KESTRUNE_INDEX_UINT32);
		EXPECT_EQ(array != nullptr, c.accepted);
		DestroyPolygonVertexArray(&array);
	}
}

TEST(PolygonVertexArray, GettersReturnWhatWasGivenUntested)
{
	const float vertices[9] = {};
	const uint16_t indices[4] = {7, 65535, 3, 0};
	PolygonFace faces[2] = {{3, 0}, {3, 1}};
	PolygonVertexArray *array = CreatePolygonVertexArray(3, vertices, 0, indices, 2, 2, faces, 5, KESTRUNE_INDEX_UINT16);
	ASSERT_NE(array, nullptr);
	EXPECT_EQ(PolygonVertexArrayGetNbVertices(array), 3u);
	EXPECT_EQ(PolygonVertexArrayGetNbFaces(array), 2u);
	EXPECT_EQ(PolygonVertexArrayGetVerticesStride(array), 0);
	EXPECT_EQ(PolygonVertexArrayGetIndicesStride(array), 2);
	EXPECT_EQ(PolygonVertexArrayGetVertexDataType(array), 5);
	EXPECT_EQ(PolygonVertexArrayGetIndexDataType(array), KESTRUNE_INDEX_UINT16);
	EXPECT_EQ(PolygonVertexArrayGetVerticesStart(array), vertices);
	EXPECT_EQ(PolygonVertexArrayGetIndicesStart(array), indices);
	// Sixteen-bit entries widen without sign; a face's positions count from its index base.
	EXPECT_EQ(PolygonVertexArrayGetVertexIndexInFace(array, 0, 1), 65535u);
	EXPECT_EQ(PolygonVertexArrayGetVertexIndexInFace(array, 1, 1), 3u);

	// The face getter points into the caller's records: a write through it is what the array reads.
	PolygonFace *second = PolygonVertexArrayGetPolygonFace(array, 1);
	EXPECT_EQ(second, &faces[1]);
	second->indexBase = 0;
	EXPECT_EQ(PolygonVertexArrayGetVertexIndexInFace(array, 1, 0), 7u);
	DestroyPolygonVertexArray(&array);

	PolygonVertexArray *unknownIndexCode = CreatePolygonVertexArray(3, vertices, 12, indices, 2, 1, faces, 0, 2);
	EXPECT_EQ(PolygonVertexArrayGetVertexIndexInFace(unknownIndexCode, 0, 0), 0u);
	DestroyPolygonVertexArray(&unknownIndexCode);
}

TEST(CreatePolygonFaces, MakesRecordsEvenForNoFace)
{
	for (uint32_t count : {0u, 1u, 6u})
	{
		PolygonFace *faces = CreatePolygonFaces(count);
		EXPECT_NE(faces, nullptr) << count;
		// No export frees them; a C++ caller may, with the array delete that matches their allocation.
		delete[] faces;
	}
}

TEST(CreatePolyhedronMesh, BuildsOnAClosedSurfaceOnly)
{
	PolyhedronMesh *none = CreatePolyhedronMesh(nullptr);
	EXPECT_EQ(none, nullptr);

	PolygonBuffers cube(polyhedra::cCubeVertices, polyhedra::cCubeIndices, polyhedra::cCubeFaces);
	PolygonVertexArray *array = cube.createArray();
	PolyhedronMesh *mesh = CreatePolyhedronMesh(array);
	EXPECT_NE(mesh, nullptr);
	DestroyPolyhedronMesh(&mesh);

	// Without its last face the box is open: no polyhedron, and no exception leaves.
	cube.faces.pop_back();
	PolygonVertexArray *openArray = cube.createArray();
	PolyhedronMesh *open = CreatePolyhedronMesh(openArray);
	EXPECT_EQ(open, nullptr);
	DestroyPolygonVertexArray(&openArray);
	DestroyPolygonVertexArray(&array);
}

TEST(PolygonDestroyers, LeaveTheCallersDataAndIgnoreNull)
{
	PolygonBuffers cube(polyhedra::cCubeVertices, polyhedra::cCubeIndices, polyhedra::cCubeFaces);
	const PolygonBuffers before = cube;
	PolygonVertexArray *array = cube.createArray();
	PolyhedronMesh *mesh = CreatePolyhedronMesh(array);
	ConvexMeshShape *shape = CreateConvexMeshShape(mesh);
	for (int call = 0; call < 2; ++call)
	{
		SCOPED_TRACE(call);
		DestroyConvexMeshShape(&shape);
		DestroyPolyhedronMesh(&mesh);
		DestroyPolygonVertexArray(&array);
		EXPECT_EQ(shape, nullptr);
		EXPECT_EQ(mesh, nullptr);
		EXPECT_EQ(array, nullptr);
	}
	EXPECT_EQ(cube.vertices, before.vertices);
	EXPECT_EQ(cube.indices, before.indices);
	EXPECT_EQ(std::memcmp(cube.faces.data(), before.faces.data(), cube.faces.size() * sizeof(PolygonFace)), 0);
}

TEST(CreateTriangleVertexArray, NeedsThreeVerticesATriangleAndEveryBuffer)
{
	struct Case
	{
		const char *name;
		uint32_t nbVertices;
		const void *vertices;
		const void *normals;
		const void *indices;
		uint32_t nbTriangles;
		bool accepted;
	};
	const Case cases[] = {
		{"a triangle", 3, cTriangleVertices, cTriangleVertices, cTriangleIndices, 1, true},
		{"two vertices", 2, cTriangleVertices, cTriangleVertices, cTriangleIndices, 1, false},
		{"no triangle", 3, cTriangleVertices, cTriangleVertices, cTriangleIndices, 0, false},
		{"no vertex buffer", 3, nullptr, cTriangleVertices, cTriangleIndices, 1, false},
		{"no index buffer", 3, cTriangleVertices, cTriangleVertices, nullptr, 1, false},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		TriangleVertexArray *computed =
		    CreateTriangleVertexArray(c.nbVertices, c.vertices, 12, c.nbTriangles, c.indices, 12, 0, 0);
		TriangleVertexArray *given =
		    CreateTriangleVertexNormalArray(c.nbVertices, c.vertices, 12, c.normals, 12, c.nbTriangles, c.indices, 12, 0, 0, 0);
		EXPECT_EQ(computed != nullptr, c.accepted);
		EXPECT_EQ(given != nullptr, c.accepted);
		DestroyTriangleVertexArray(&computed);
		DestroyTriangleVertexArray(&given);
	}
	TriangleVertexArray *noNormals =
	    CreateTriangleVertexNormalArray(3, cTriangleVertices, 12, nullptr, 12, 1, cTriangleIndices, 12, 0, 0, 0);
	EXPECT_EQ(noNormals, nullptr);
	// With the caller's normals nothing is read at creation, so the unsigned count may be anything above 2.
	TriangleVertexArray *huge =
	    CreateTriangleVertexNormalArray(4294967295u, cTriangleVertices, 12, cTriangleVertices, 12, 1, cTriangleIndices, 12, 0, 0, 0);
	EXPECT_NE(huge, nullptr);
	DestroyTriangleVertexArray(&huge);
}

TEST(TriangleVertexArray, ReportsItsOwnNormalsOrTheCallers)
{
	const float vertices[12] = {0, 0, 0, 0, 0, 1, 1, 0, 0, 5, 5, 5};
	TriangleVertexArray *computed = CreateTriangleVertexArray(4, vertices, 12, 1, cTriangleIndices, 12, 0, 0);
	EXPECT_EQ(TriangleVertexArrayGetVertexNormalDataType(computed), 0);
	EXPECT_EQ(TriangleVertexArrayGetVerticesNormalsStride(computed), 12u);
	const void *own = TriangleVertexArrayGetVerticesNormalsStart(computed);
	EXPECT_NE(own, nullptr);
	EXPECT_NE(own, static_cast<const void *>(vertices));
	Vector3 normals[3];
	TriangleVertexArrayGetTriangleVerticesNormals(computed, 0, normals);
	for (const Vector3 &normal : normals)
		EXPECT_FLOAT_EQ(normal.y, 1.0f);
	// Vertex 3 is in no triangle.
	Vector3 unused(9, 9, 9);
	TriangleVertexArrayGetNormal(computed, 3, &unused);
	EXPECT_EQ(unused.x, 0.0f);
	EXPECT_EQ(unused.y, 0.0f);
	EXPECT_EQ(unused.z, 0.0f);
	DestroyTriangleVertexArray(&computed);

	const double normalsGiven[12] = {};
	TriangleVertexArray *given =
	    CreateTriangleVertexNormalArray(4, vertices, 16, normalsGiven, 40, 1, cTriangleIndices, 20, 0, 1, 0);
	EXPECT_EQ(TriangleVertexArrayGetVertexNormalDataType(given), 1);
	EXPECT_EQ(TriangleVertexArrayGetVerticesNormalsStride(given), 40u);
	EXPECT_EQ(TriangleVertexArrayGetVerticesNormalsStart(given), static_cast<const void *>(normalsGiven));
	EXPECT_EQ(TriangleVertexArrayGetVerticesStride(given), 16u);
	EXPECT_EQ(TriangleVertexArrayGetIndicesStride(given), 20u);
	EXPECT_EQ(TriangleVertexArrayGetNbVertices(given), 4u);
	EXPECT_EQ(TriangleVertexArrayGetNbTriangles(given), 1u);
	EXPECT_EQ(TriangleVertexArrayGetVertexDataType(given), 0);
	EXPECT_EQ(TriangleVertexArrayGetIndexDataType(given), 0);
	EXPECT_EQ(TriangleVertexArrayGetVerticesStart(given), static_cast<const void *>(vertices));
	EXPECT_EQ(TriangleVertexArrayGetIndicesStart(given), static_cast<const void *>(cTriangleIndices));
	DestroyTriangleVertexArray(&given);
}

TEST(TriangleVertexArray, ReadsByCodeAndWritesNothingForAnUnknownOne)
{
	// Doubles with 16-bit indices, each triangle's indices padded to 8 bytes.
	const double vertices[9] = {1, 2, 3, 0.1, 5, 6, 7, 8, 9};
	const uint16_t indices[4] = {2, 65535, 1, 0};
	TriangleVertexArray *array = CreateTriangleVertexNormalArray(3, vertices, 24, vertices, 24, 1, indices, 8,
	                                                             KESTRUNE_VERTEX_DOUBLE, KESTRUNE_VERTEX_DOUBLE,
	                                                             KESTRUNE_INDEX_UINT16);
	uint32_t read[3] = {};
	TriangleVertexArrayGetTriangleVerticesIndices(array, 0, read);
	EXPECT_EQ(read[0], 2u);
	EXPECT_EQ(read[1], 65535u);
	EXPECT_EQ(read[2], 1u);
	Vector3 vertex;
	TriangleVertexArrayGetVertex(array, 1, &vertex);
	EXPECT_EQ(vertex.x, 0.1f);
	DestroyTriangleVertexArray(&array);

	TriangleVertexArray *unknown =
	    CreateTriangleVertexNormalArray(3, vertices, 24, vertices, 24, 1, indices, 8, 4, 4, 4);
	uint32_t untouched[3] = {7, 7, 7};
	TriangleVertexArrayGetTriangleVerticesIndices(unknown, 0, untouched);
	EXPECT_EQ(untouched[0], 7u);
	Vector3 record(9, 9, 9);
	TriangleVertexArrayGetVertex(unknown, 0, &record);
	TriangleVertexArrayGetNormal(unknown, 0, &record);
	EXPECT_EQ(record.x, 9.0f);
	EXPECT_EQ(TriangleVertexArrayGetVertexDataType(unknown), 4);
	DestroyTriangleVertexArray(&unknown);
}

TEST(TriangleMesh, ListsItsSubpartsInTheOrderAdded)
{
	TriangleVertexArray *first = CreateTriangleVertexArray(3, cTriangleVertices, 12, 1, cTriangleIndices, 12, 0, 0);
	TriangleVertexArray *second = CreateTriangleVertexArray(3, cTriangleVertices, 12, 1, cTriangleIndices, 12, 0, 0);
	TriangleMesh *mesh = CreateTriangleMesh();
	EXPECT_EQ(TriangleMeshGetNbSubparts(mesh), 0u);
	TriangleVertexArray *order[] = {first, second, first, second, second};
	for (TriangleVertexArray *array : order)
		TriangleMeshAddSubpart(mesh, array);
	TriangleMeshAddSubpart(mesh, nullptr);
	TriangleMeshAddSubpart(nullptr, first);
	ASSERT_EQ(TriangleMeshGetNbSubparts(mesh), 5u);
	for (uint32_t i = 0; i < 5; ++i)
		EXPECT_EQ(TriangleMeshGetSubpart(mesh, i), order[i]) << i;
	EXPECT_EQ(TriangleMeshGetNbSubparts(nullptr), 0u);
	EXPECT_EQ(TriangleMeshGetSubpart(nullptr, 0), nullptr);

	// The mesh goes first and leaves its arrays usable.
	for (int call = 0; call < 2; ++call)
	{
		DestroyTriangleMesh(&mesh);
		EXPECT_EQ(mesh, nullptr);
	}
	EXPECT_EQ(TriangleVertexArrayGetNbTriangles(first), 1u);
	DestroyTriangleVertexArray(&first);
	DestroyTriangleVertexArray(&second);
	DestroyTriangleVertexArray(&second);
	EXPECT_EQ(second, nullptr);
}

TEST(TriangleVertexArray, DestroyingLeavesTheCallersBuffers)
{
	std::vector<float> vertices(cTriangleVertices, cTriangleVertices + 9);
	std::vector<uint32_t> indices(cTriangleIndices, cTriangleIndices + 3);
	TriangleVertexArray *array = CreateTriangleVertexArray(3, vertices.data(), 12, 1, indices.data(), 12, 0, 0);
	DestroyTriangleVertexArray(&array);
	EXPECT_EQ(vertices, std::vector<float>(cTriangleVertices, cTriangleVertices + 9));
	EXPECT_EQ(indices, std::vector<uint32_t>(cTriangleIndices, cTriangleIndices + 3));
}
