/*
 * Reads triangles out of the caller's raw buffers by turning an index and a byte stride into an
 * address, then decoding what lies there by its data-type code. Corner lookups go in two steps:
 * the triangle's three indices first, then the vertex or normal each one names. When the caller
 * gives no normals, the constructor builds them through these same readers, so the buffer fields
 * must be set before that work starts.
 */
#include "engine/shapes/triangle_vertex_array.h"

#include "engine/shapes/mesh_data.h"

#include <algorithm>
#include <cmath>

namespace kestrune {

namespace {

// The step is the whole record, so any padding in Vector3 is stepped over too.
constexpr uint32_t cComputedNormalsStride = sizeof(Vector3);

} // namespace

TriangleVertexArray::TriangleVertexArray(uint32_t nbVertices, const void *verticesStart, uint32_t verticesStride,
                                         uint32_t nbTriangles, const void *indicesStart, uint32_t indicesStride,
                                         int32_t vertexDataType, int32_t indexDataType)
    : TriangleVertexArray(nbVertices, verticesStart, verticesStride, nullptr, cComputedNormalsStride, nbTriangles,
                          indicesStart, indicesStride, vertexDataType, cFloatData, indexDataType)
{
	// An array of records, not of 3n floats: its length cannot wrap round where size_t has 32 bits.
	mComputedNormals = std::make_unique<Vector3[]>(nbVertices);
	// From here getNormal reads the computed normals exactly as it would read a caller's, by
	// start, stride and float code.
	mNormalsStart = mComputedNormals.get();
	computeVerticesNormals();
}

TriangleVertexArray::TriangleVertexArray(uint32_t nbVertices, const void *verticesStart, uint32_t verticesStride,
                                         const void *normalsStart, uint32_t normalsStride, uint32_t nbTriangles,
                                         const void *indicesStart, uint32_t indicesStride, int32_t vertexDataType,
                                         int32_t normalDataType, int32_t indexDataType)
    : mNbVertices(nbVertices), mVerticesStart(verticesStart), mVerticesStride(verticesStride),
      mNormalsStart(normalsStart), mNormalsStride(normalsStride), mNbTriangles(nbTriangles), mIndicesStart(indicesStart),
      mIndicesStride(indicesStride), mVertexDataType(vertexDataType), mNormalDataType(normalDataType),
      mIndexDataType(indexDataType)
{
}

// The caller keeps triangleIndex below mNbTriangles; it is not checked here.
bool TriangleVertexArray::getTriangleVerticesIndices(uint32_t triangleIndex, uint32_t outIndices[3]) const
{
	if (!isKnownIndexType(mIndexDataType))
		return false;
	// Widened before multiplying: triangle 400,000,000 at a stride of 12 lies at byte
	// 4,800,000,000, which would wrap in 32 bits.
	const unsigned char *entries = elementAt(mIndicesStart, static_cast<int64_t>(triangleIndex) * mIndicesStride);
	for (uint32_t k = 0; k < 3; ++k)
		readIndex(entries, k, mIndexDataType, outIndices[k]);
	return true;
}

bool TriangleVertexArray::getTriangleVertices(uint32_t triangleIndex, Vector3 outVertices[3]) const
{
	return readTriangleCorners(triangleIndex, &TriangleVertexArray::getVertex, outVertices);
}

bool TriangleVertexArray::getTriangleVerticesNormals(uint32_t triangleIndex, Vector3 outNormals[3]) const
{
	return readTriangleCorners(triangleIndex, &TriangleVertexArray::getNormal, outNormals);
}

bool TriangleVertexArray::readTriangleCorners(uint32_t triangleIndex, CornerReader read, Vector3 outCorners[3]) const
{
	uint32_t indices[3];
	if (!getTriangleVerticesIndices(triangleIndex, indices))
		return false;
	bool all = true;
	// The read stands left of the && so that a failed corner does not stop the later ones from
	// being read.
	for (int k = 0; k < 3; ++k)
		all = (this->*read)(indices[k], outCorners[k]) && all;
	return all;
}

bool TriangleVertexArray::getVertex(uint32_t vertexIndex, Vector3 &outVertex) const
{
	return readVector3(elementAt(mVerticesStart, static_cast<int64_t>(vertexIndex) * mVerticesStride), mVertexDataType,
	                   outVertex);
}

bool TriangleVertexArray::getNormal(uint32_t vertexIndex, Vector3 &outNormal) const
{
	return readVector3(elementAt(mNormalsStart, static_cast<int64_t>(vertexIndex) * mNormalsStride), mNormalDataType,
	                   outNormal);
}

// Needs mComputedNormals to hold mNbVertices records already, which only the constructor without
// normals provides.
void TriangleVertexArray::computeVerticesNormals()
{
	for (uint32_t t = 0; t < mNbTriangles; ++t)
	{
		uint32_t indices[3];
		// Unreadable indices, or ones past the vertex count, would reach outside the normals.
		if (!getTriangleVerticesIndices(t, indices) ||
		    std::any_of(indices, indices + 3, [this](uint32_t index) { return index >= mNbVertices; }))
			continue;
		Vector3 vertices[3];
		getTriangleVertices(t, vertices);
		// Edge k runs from corner k to the next, so the edges meeting at corner k are k and the
		// previous one: 0 and 2 for corner 0.
		const float edgeLengths[3] = {(vertices[1] - vertices[0]).length(), (vertices[2] - vertices[1]).length(),
		                              (vertices[0] - vertices[2]).length()};
		for (int k = 0; k < 3; ++k)
		{
			const int previous = (k + 2) % 3;
			const int next = (k + 1) % 3;
			// A corner between a zero-length edge and another has no angle: it adds nothing rather than 0/0.
			const float lengths = edgeLengths[previous] * edgeLengths[k];
			if (lengths == 0.0f)
				continue;
			// The face normal, twice the area long, weighted by asin of the corner's sine: the corner's angle when
			// it is acute, pi less the angle when it is obtuse.
			const Vector3 normal = (vertices[next] - vertices[k]).cross(vertices[previous] - vertices[k]);
			// Rounding can lift the ratio just above 1, where asin gives NaN. At a right angle
			// between edges of 3 and 4 the cross product is 12 long, so the sine is 12 / 12 = 1
			// and the weight about 1.57.
			const float sine = std::min(std::max(normal.length() / lengths, 0.0f), 1.0f);
			const float weight = std::asin(sine);
			mComputedNormals[indices[k]] += weight * normal;
		}
	}
	// Scaled only after all triangles have added their share, since scaling earlier would lose the
	// weights between faces.
	for (uint32_t v = 0; v < mNbVertices; ++v)
		mComputedNormals[v].normalize();
}

} // namespace kestrune
