#pragma once

#include "engine/math/vector3.h"

#include <cstdint>
#include <memory>

namespace kestrune {

// Where one block of the caller's triangles lies and how it is encoded: vertices and normals by stride, each
// triangle's three indices packed at the triangle's stride. Without the caller's normals it computes one per vertex
// at creation and owns them; it copies nothing else, and the caller's buffers must outlive it.
class TriangleVertexArray
{
public:
	// With normals computed now from the triangles: the caller's buffers must be complete.
	TriangleVertexArray(uint32_t nbVertices, const void *verticesStart, uint32_t verticesStride, uint32_t nbTriangles,
	                    const void *indicesStart, uint32_t indicesStride, int32_t vertexDataType, int32_t indexDataType);
	// With the caller's normals; nothing is read.
	TriangleVertexArray(uint32_t nbVertices, const void *verticesStart, uint32_t verticesStride, const void *normalsStart,
	                    uint32_t normalsStride, uint32_t nbTriangles, const void *indicesStart, uint32_t indicesStride,
	                    int32_t vertexDataType, int32_t normalDataType, int32_t indexDataType);
	TriangleVertexArray(const TriangleVertexArray &) = delete;
	TriangleVertexArray &operator=(const TriangleVertexArray &) = delete;

	int32_t getVertexDataType() const
	{
		return mVertexDataType;
	}
	int32_t getVertexNormalDataType() const
	{
		return mNormalDataType;
	}
	int32_t getIndexDataType() const
	{
		return mIndexDataType;
	}
	uint32_t getNbVertices() const
	{
		return mNbVertices;
	}
	uint32_t getNbTriangles() const
	{
		return mNbTriangles;
	}
	uint32_t getVerticesStride() const
	{
		return mVerticesStride;
	}
	uint32_t getVerticesNormalsStride() const
	{
		return mNormalsStride;
	}
	uint32_t getIndicesStride() const
	{
		return mIndicesStride;
	}
	const void *getVerticesStart() const
	{
		return mVerticesStart;
	}
	const void *getVerticesNormalsStart() const
	{
		return mNormalsStart;
	}
	const void *getIndicesStart() const
	{
		return mIndicesStart;
	}

	// The getters write nothing for what an unknown data-type code leaves unreadable: no index at all for an index
	// code, the vertex (or normal) concerned for a vertex (or normal) code. They return whether all was written.
	bool getTriangleVerticesIndices(uint32_t triangleIndex, uint32_t outIndices[3]) const;
	bool getTriangleVertices(uint32_t triangleIndex, Vector3 outVertices[3]) const;
	bool getTriangleVerticesNormals(uint32_t triangleIndex, Vector3 outNormals[3]) const;
	bool getVertex(uint32_t vertexIndex, Vector3 &outVertex) const;
	bool getNormal(uint32_t vertexIndex, Vector3 &outNormal) const;

private:
	using CornerReader = bool (TriangleVertexArray::*)(uint32_t, Vector3 &) const;

	// The vertex or normal of each of the triangle's three indices.
	bool readTriangleCorners(uint32_t triangleIndex, CornerReader read, Vector3 outCorners[3]) const;
	void computeVerticesNormals();

	uint32_t mNbVertices;
	const void *mVerticesStart;
	uint32_t mVerticesStride;
	const void *mNormalsStart;
	uint32_t mNormalsStride;
	uint32_t mNbTriangles;
	const void *mIndicesStart;
	uint32_t mIndicesStride;
	int32_t mVertexDataType;
	int32_t mNormalDataType;
	int32_t mIndexDataType;
	// One per vertex, when the normals are the array's own; read back as three floats each.
	std::unique_ptr<Vector3[]> mComputedNormals;
};

} // namespace kestrune
