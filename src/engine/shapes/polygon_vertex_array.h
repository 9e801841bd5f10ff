#pragma once

#include "engine/interface_types.h"

#include <cstdint>

namespace kestrune {

// Where the caller's polygon data lies and how it is encoded: vertices by stride, one index per index-buffer entry,
// faces as PolygonFace records. It copies and owns nothing; the caller's buffers must outlive it.
class PolygonVertexArray
{
public:
	PolygonVertexArray(uint32_t nbVertices, const void *verticesStart, int32_t verticesStride, const void *indicesStart,
	                   int32_t indicesStride, uint32_t nbFaces, PolygonFace *faces, int32_t vertexDataType,
	                   int32_t indexDataType);
	PolygonVertexArray(const PolygonVertexArray &) = delete;
	PolygonVertexArray &operator=(const PolygonVertexArray &) = delete;

	int32_t getVertexDataType() const
	{
		return mVertexDataType;
	}
	int32_t getIndexDataType() const
	{
		return mIndexDataType;
	}
	uint32_t getNbVertices() const
	{
		return mNbVertices;
	}
	uint32_t getNbFaces() const
	{
		return mNbFaces;
	}
	int32_t getVerticesStride() const
	{
		return mVerticesStride;
	}
	int32_t getIndicesStride() const
	{
		return mIndicesStride;
	}
	const void *getVerticesStart() const
	{
		return mVerticesStart;
	}
	const void *getIndicesStart() const
	{
		return mIndicesStart;
	}
	// The caller's record of that face; writing through it changes the caller's data.
	PolygonFace *getPolygonFace(uint32_t faceIndex) const
	{
		return mFaces + faceIndex;
	}

	// The vertex index at that position of the face; 0 for an index code the engine cannot read.
	uint32_t getVertexIndexInFace(uint32_t faceIndex, uint32_t positionInFace) const;
	// The vertex's position, (0, 0, 0) for a vertex code the engine cannot read.
	Vector3 getVertex(uint32_t vertexIndex) const;

private:
	uint32_t mNbVertices;
	const void *mVerticesStart;
	int32_t mVerticesStride;
	const void *mIndicesStart;
	int32_t mIndicesStride;
	uint32_t mNbFaces;
	PolygonFace *mFaces;
	int32_t mVertexDataType;
	int32_t mIndexDataType;
};

} // namespace kestrune
