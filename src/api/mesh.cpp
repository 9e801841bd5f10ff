/*
 * C functions that describe mesh geometry held in the caller's buffers, build meshes from it, read
 * it back and destroy the results. A polyhedron goes from polygon faces to a polygon vertex array
 * to the mesh; a triangle mesh is created without geometry and receives triangle vertex arrays as
 * subparts. Creators return null for input that cannot form a surface, and destroyers take the
 * address of the caller's variable so that they can clear it. The array getters expect a real
 * array, so a creator's null must be caught first.
 */
#include "engine/interface_types.h"

#include "api/boundary.h"
#include "api/destroy_handle.h"
#include "engine/shapes/polygon_vertex_array.h"
#include "engine/shapes/polyhedron_mesh.h"
#include "engine/shapes/triangle_mesh.h"
#include "engine/shapes/triangle_vertex_array.h"

using namespace kestrune;

namespace {

// Fewer vertices than a triangle's make no surface.
constexpr uint32_t cMinVertices = 3;

} // namespace

KESTRUNE_API PolygonFace *CreatePolygonFaces(uint32_t nbFaces)
{
	// An array allocation, which pairs with delete[] and must not go through destroyHandle, whose
	// delete is for single objects. A count of 0 still allocates an empty block, but
	// CreatePolygonVertexArray then refuses that count.
	return createOrNull([&] { return new PolygonFace[nbFaces]; });
}

KESTRUNE_API PolygonVertexArray *CreatePolygonVertexArray(uint32_t nbVertices, const void *verticesStart, int32_t verticesStride,
                                             const void *indicesStart, int32_t indicesStride, uint32_t nbFaces,
                                             PolygonFace *faces, int32_t vertexDataType, int32_t indexDataType)
{
	// With 2 vertices the test 2 < 3 holds and null is returned before anything is allocated; 3
	// vertices and one face pass. Strides and data type codes are not tested here but go on to the
	// constructor as given.
	if (verticesStart == nullptr || indicesStart == nullptr || faces == nullptr || nbVertices < cMinVertices || nbFaces == 0)
		return nullptr;
	return createOrNull([&] {
		// The index buffer comes before the face count here, whereas TriangleVertexArray takes the
		// triangle count before its index buffer; keep this in mind when copying one call to the
		// other.
		return new PolygonVertexArray(nbVertices, verticesStart, verticesStride, indicesStart, indicesStride, nbFaces, faces,
		                              vertexDataType, indexDataType);
	});
}

KESTRUNE_API void DestroyPolygonVertexArray(PolygonVertexArray **array)
{
	// After this the variable holds null, so a repeated call does nothing. The address itself must
	// be valid, and other copies of the pointer are left dangling.
	destroyHandle(array);
}

KESTRUNE_API int32_t PolygonVertexArrayGetVertexDataType(PolygonVertexArray *array)
{
	return array->getVertexDataType();
}

KESTRUNE_API int32_t PolygonVertexArrayGetIndexDataType(PolygonVertexArray *array)
{
	return array->getIndexDataType();
}

KESTRUNE_API uint32_t PolygonVertexArrayGetNbVertices(PolygonVertexArray *array)
{
	return array->getNbVertices();
}

KESTRUNE_API uint32_t PolygonVertexArrayGetNbFaces(PolygonVertexArray *array)
{
	return array->getNbFaces();
}

KESTRUNE_API int32_t PolygonVertexArrayGetVerticesStride(PolygonVertexArray *array)
{
	return array->getVerticesStride();
}

KESTRUNE_API int32_t PolygonVertexArrayGetIndicesStride(PolygonVertexArray *array)
{
	return array->getIndicesStride();
}

KESTRUNE_API uint32_t PolygonVertexArrayGetVertexIndexInFace(PolygonVertexArray *array, uint32_t faceIndex, uint32_t positionInFace)
{
	// positionInFace counts corners within the chosen face, not places in the whole index buffer.
	// Neither number is tested here, so the caller keeps faceIndex below the face count.
	return array->getVertexIndexInFace(faceIndex, positionInFace);
}

KESTRUNE_API PolygonFace *PolygonVertexArrayGetPolygonFace(PolygonVertexArray *array, uint32_t faceIndex)
{
	return array->getPolygonFace(faceIndex);
}

KESTRUNE_API const void *PolygonVertexArrayGetVerticesStart(PolygonVertexArray *array)
{
	// The pointer carries no element type; read it by the vertex data type and the stride that the
	// other getters report.
	return array->getVerticesStart();
}

KESTRUNE_API const void *PolygonVertexArrayGetIndicesStart(PolygonVertexArray *array)
{
	return array->getIndicesStart();
}

KESTRUNE_API PolyhedronMesh *CreatePolyhedronMesh(PolygonVertexArray *array)
{
	if (array == nullptr)
		return nullptr;
	// The null test above lets a failed CreatePolygonVertexArray be passed straight in: the
	// array's null becomes the mesh's null.
	return createOrNull([&] { return new PolyhedronMesh(*array); });
}

KESTRUNE_API void DestroyPolyhedronMesh(PolyhedronMesh **mesh)
{
	destroyHandle(mesh);
}

KESTRUNE_API TriangleVertexArray *CreateTriangleVertexArray(uint32_t nbVertices, const void *verticesStart, uint32_t verticesStride,
                                               uint32_t nbTriangles, const void *indicesStart, uint32_t indicesStride,
                                               int32_t vertexDataType, int32_t indexDataType)
{
	// The minimum applies to vertices, not triangles, since triangles may share them: a square of
	// 4 vertices and 2 triangles passes.
	if (verticesStart == nullptr || indicesStart == nullptr || nbVertices < cMinVertices || nbTriangles == 0)
		return nullptr;
	return createOrNull([&] {
		return new TriangleVertexArray(nbVertices, verticesStart, verticesStride, nbTriangles, indicesStart, indicesStride,
		                               vertexDataType, indexDataType);
	});
}

KESTRUNE_API TriangleVertexArray *CreateTriangleVertexNormalArray(uint32_t nbVertices, const void *verticesStart,
                                                     uint32_t verticesStride, const void *normalsStart,
                                                     uint32_t normalsStride, uint32_t nbTriangles,
                                                     const void *indicesStart, uint32_t indicesStride,
                                                     int32_t vertexDataType, int32_t normalDataType, int32_t indexDataType)
{
	// Missing normals give null, not an array without normals; a caller who has none uses
	// CreateTriangleVertexArray.
	if (verticesStart == nullptr || normalsStart == nullptr || indicesStart == nullptr || nbVertices < cMinVertices ||
	    nbTriangles == 0)
		return nullptr;
	return createOrNull([&] {
		// The longer argument list selects the constructor with normals: eleven arguments against
		// eight in the plain form. Several neighbours are of the same integer type, so a swapped
		// pair would still compile.
		return new TriangleVertexArray(nbVertices, verticesStart, verticesStride, normalsStart, normalsStride, nbTriangles,
		                               indicesStart, indicesStride, vertexDataType, normalDataType, indexDataType);
	});
}

KESTRUNE_API void DestroyTriangleVertexArray(TriangleVertexArray **array)
{
	destroyHandle(array);
}

KESTRUNE_API int32_t TriangleVertexArrayGetVertexDataType(TriangleVertexArray *array)
{
	return array->getVertexDataType();
}

KESTRUNE_API int32_t TriangleVertexArrayGetVertexNormalDataType(TriangleVertexArray *array)
{
	return array->getVertexNormalDataType();
}

KESTRUNE_API int32_t TriangleVertexArrayGetIndexDataType(TriangleVertexArray *array)
{
	return array->getIndexDataType();
}

KESTRUNE_API uint32_t TriangleVertexArrayGetNbVertices(TriangleVertexArray *array)
{
	return array->getNbVertices();
}

KESTRUNE_API uint32_t TriangleVertexArrayGetNbTriangles(TriangleVertexArray *array)
{
	return array->getNbTriangles();
}

KESTRUNE_API uint32_t TriangleVertexArrayGetVerticesStride(TriangleVertexArray *array)
{
	return array->getVerticesStride();
}

KESTRUNE_API uint32_t TriangleVertexArrayGetVerticesNormalsStride(TriangleVertexArray *array)
{
	return array->getVerticesNormalsStride();
}

KESTRUNE_API uint32_t TriangleVertexArrayGetIndicesStride(TriangleVertexArray *array)
{
	return array->getIndicesStride();
}

KESTRUNE_API const void *TriangleVertexArrayGetVerticesStart(TriangleVertexArray *array)
{
	return array->getVerticesStart();
}

KESTRUNE_API const void *TriangleVertexArrayGetVerticesNormalsStart(TriangleVertexArray *array)
{
	return array->getVerticesNormalsStart();
}

KESTRUNE_API const void *TriangleVertexArrayGetIndicesStart(TriangleVertexArray *array)
{
	return array->getIndicesStart();
}

KESTRUNE_API void TriangleVertexArrayGetTriangleVertices(TriangleVertexArray *array, uint32_t triangleIndex, Vector3 *outVertices)
{
	// outVertices must have room for three vectors, one for each corner of the triangle.
	array->getTriangleVertices(triangleIndex, outVertices);
}

KESTRUNE_API void TriangleVertexArrayGetTriangleVerticesNormals(TriangleVertexArray *array, uint32_t triangleIndex, Vector3 *outNormals)
{
	// Room for three vectors is needed here too, one normal for each corner.
	array->getTriangleVerticesNormals(triangleIndex, outNormals);
}

KESTRUNE_API void TriangleVertexArrayGetTriangleVerticesIndices(TriangleVertexArray *array, uint32_t triangleIndex, uint32_t *outIndices)
{
	// Writes to room for three indices. Each one names a vertex, and is the kind of number that
	// TriangleVertexArrayGetVertex and TriangleVertexArrayGetNormal take.
	array->getTriangleVerticesIndices(triangleIndex, outIndices);
}

KESTRUNE_API void TriangleVertexArrayGetVertex(TriangleVertexArray *array, uint32_t vertexIndex, Vector3 *outVertex)
{
	// Indexed by vertex, not by triangle, and filling a single vector; the output pointer is
	// followed at once and must not be null.
	array->getVertex(vertexIndex, *outVertex);
}

KESTRUNE_API void TriangleVertexArrayGetNormal(TriangleVertexArray *array, uint32_t vertexIndex, Vector3 *outNormal)
{
	array->getNormal(vertexIndex, *outNormal);
}

KESTRUNE_API TriangleMesh *CreateTriangleMesh(void)
{
	// Takes no geometry; the triangles are supplied afterwards through TriangleMeshAddSubpart.
	return createOrNull([] { return new TriangleMesh(); });
}

KESTRUNE_API void DestroyTriangleMesh(TriangleMesh **mesh)
{
	destroyHandle(mesh);
}

KESTRUNE_API void TriangleMeshAddSubpart(TriangleMesh *mesh, TriangleVertexArray *array)
{
	if (mesh == nullptr || array == nullptr)
		return;
	// Nothing is reported to the caller, and a null on either side is passed over silently, so a
	// failed array creation shows up only as a subpart that was not added.
	mesh->addSubpart(array);
}

KESTRUNE_API uint32_t TriangleMeshGetNbSubparts(TriangleMesh *mesh)
{
	if (mesh == nullptr)
		return 0;
	return mesh->getNbSubparts();
}

KESTRUNE_API TriangleVertexArray *TriangleMeshGetSubpart(TriangleMesh *mesh, uint32_t index)
{
	if (mesh == nullptr)
		return nullptr;
	// Only the mesh is tested; the caller keeps the index below TriangleMeshGetNbSubparts.
	return mesh->getSubpart(index);
}
