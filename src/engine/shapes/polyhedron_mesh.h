#pragma once

#include "engine/math/vector3.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace kestrune {

class PolygonVertexArray;

// A convex polyhedron on the caller's polygon data. Creation reads every face and checks that the faces close up into
// one consistently wound surface (each edge used once in each direction); the mesh keeps its face normals, centroid
// and edges, and reads vertices through the array, which must outlive it.
class PolyhedronMesh
{
public:
	// Throws std::runtime_error when the faces do not form a closed, consistently wound surface.
	explicit PolyhedronMesh(const PolygonVertexArray &array);
	PolyhedronMesh(const PolyhedronMesh &) = delete;
	PolyhedronMesh &operator=(const PolyhedronMesh &) = delete;

	const PolygonVertexArray &getPolygonVertexArray() const
	{
		return mArray;
	}
	uint32_t getNbVertices() const;
	uint32_t getNbFaces() const;
	Vector3 getVertex(uint32_t vertexIndex) const;
	uint32_t getNbFaceVertices(uint32_t faceIndex) const;
	uint32_t getFaceVertexIndex(uint32_t faceIndex, uint32_t positionInFace) const;
	// normalize((b - a) × (c - a)) of the face's first three vertices.
	const Vector3 &getFaceNormal(uint32_t faceIndex) const
	{
		return mFaceNormals[faceIndex];
	}
	// The plain mean of the vertices.
	const Vector3 &getCentroid() const
	{
		return mCentroid;
	}
	// Each edge once, as its two vertex indices.
	const std::vector<std::pair<uint32_t, uint32_t>> &getEdges() const
	{
		return mEdges;
	}

private:
	void buildEdges();
	void computeFaceNormals();
	void computeCentroid();

	const PolygonVertexArray &mArray;
	std::vector<std::pair<uint32_t, uint32_t>> mEdges;
	std::vector<Vector3> mFaceNormals;
	Vector3 mCentroid;
};

} // namespace kestrune
