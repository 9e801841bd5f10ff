/*
 * Decodes indices and vertices from the caller's buffers anew on each call, so a change to those
 * buffers shows in the next read.
 */
#include "engine/shapes/polygon_vertex_array.h"

#include "engine/shapes/mesh_data.h"

namespace kestrune {

PolygonVertexArray::PolygonVertexArray(uint32_t nbVertices, const void *verticesStart, int32_t verticesStride,
                                       const void *indicesStart, int32_t indicesStride, uint32_t nbFaces,
                                       PolygonFace *faces, int32_t vertexDataType, int32_t indexDataType)
    : mNbVertices(nbVertices), mVerticesStart(verticesStart), mVerticesStride(verticesStride),
      mIndicesStart(indicesStart), mIndicesStride(indicesStride), mNbFaces(nbFaces), mFaces(faces),
      mVertexDataType(vertexDataType), mIndexDataType(indexDataType)
{
}

uint32_t PolygonVertexArray::getVertexIndexInFace(uint32_t faceIndex, uint32_t positionInFace) const
{
	// One index per entry, so the entry's own offset is its number times the stride.
	const int64_t entry = static_cast<int64_t>(mFaces[faceIndex].indexBase) + positionInFace;
	uint32_t index = 0;
	// Position 0 is passed because the stride is already applied here, while readIndex steps over
	// tightly packed entries. With indexBase 6, position 2 and stride 8, the read begins at byte
	// 64.
	readIndex(elementAt(mIndicesStart, entry * mIndicesStride), 0, mIndexDataType, index);
	return index;
}

Vector3 PolygonVertexArray::getVertex(uint32_t vertexIndex) const
{
	Vector3 vertex;
	// Without the widening, a negative stride would turn unsigned in the product and give a huge
	// forward offset.
	readVector3(elementAt(mVerticesStart, static_cast<int64_t>(vertexIndex) * mVerticesStride), mVertexDataType, vertex);
	return vertex;
}

} // namespace kestrune
