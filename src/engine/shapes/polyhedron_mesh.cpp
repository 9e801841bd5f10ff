/*
 * Checks the caller's faces and derives edges, face normals and a centroid from them. Edges are
 * built first because that step throws on a face with fewer than three vertices, and the normals
 * then read three without checking. Vertices and indices are not cached: the accessors go back to
 * the array.
 */
#include "engine/shapes/polyhedron_mesh.h"

#include "engine/shapes/polygon_vertex_array.h"

#include <stdexcept>
#include <unordered_set>

namespace kestrune {

namespace {

// A face needs three vertices for its normal; fewer would read past its own index entries.
constexpr uint32_t cMinFaceVertices = 3;

// Direction matters: 2 to 5 and 5 to 2 give different keys. The cast must precede the shift, since
// shifting a 32-bit value by 32 is undefined.
uint64_t directedEdgeKey(uint32_t from, uint32_t to)
{
	return (static_cast<uint64_t>(from) << 32) | to;
}

} // namespace

PolyhedronMesh::PolyhedronMesh(const PolygonVertexArray &array) : mArray(array)
{
	buildEdges();
	computeFaceNormals();
	computeCentroid();
}

uint32_t PolyhedronMesh::getNbVertices() const
{
	return mArray.getNbVertices();
}

uint32_t PolyhedronMesh::getNbFaces() const
{
	return mArray.getNbFaces();
}

Vector3 PolyhedronMesh::getVertex(uint32_t vertexIndex) const
{
	return mArray.getVertex(vertexIndex);
}

uint32_t PolyhedronMesh::getNbFaceVertices(uint32_t faceIndex) const
{
	return mArray.getPolygonFace(faceIndex)->vertexCount;
}

uint32_t PolyhedronMesh::getFaceVertexIndex(uint32_t faceIndex, uint32_t positionInFace) const
{
	return mArray.getVertexIndexInFace(faceIndex, positionInFace);
}

void PolyhedronMesh::buildEdges()
{
	// Every directed edge of a closed, consistently wound surface belongs to exactly one face, and its reverse to
	// the face across it.
	std::unordered_set<uint64_t> directedEdges;
	for (uint32_t f = 0; f < getNbFaces(); ++f)
	{
		const uint32_t count = getNbFaceVertices(f);
		if (count < cMinFaceVertices)
			throw std::runtime_error("a face has fewer than three vertices");
		for (uint32_t j = 0; j < count; ++j)
		{
			const uint32_t from = getFaceVertexIndex(f, j);
			// The remainder closes the loop: in a face of 4, position 3 pairs with position 0.
			const uint32_t to = getFaceVertexIndex(f, (j + 1) % count);
			if (!directedEdges.insert(directedEdgeKey(from, to)).second)
				throw std::runtime_error("two faces use an edge in the same direction");
		}
	}
	for (uint64_t key : directedEdges)
	{
		const auto from = static_cast<uint32_t>(key >> 32);
		const auto to = static_cast<uint32_t>(key);
		if (directedEdges.count(directedEdgeKey(to, from)) == 0)
			throw std::runtime_error("an edge borders only one face");
		// Both directions are in the set by now, so keeping the ascending one stores each edge
		// once: a cube's 24 directed edges leave 12. Their order follows the hash set and is
		// unspecified.
		if (from < to)
			mEdges.emplace_back(from, to);
	}
}

void PolyhedronMesh::computeFaceNormals()
{
	mFaceNormals.reserve(getNbFaces());
	for (uint32_t f = 0; f < getNbFaces(); ++f)
	{
		const Vector3 a = getVertex(getFaceVertexIndex(f, 0));
		const Vector3 b = getVertex(getFaceVertexIndex(f, 1));
		const Vector3 c = getVertex(getFaceVertexIndex(f, 2));
		// Counter-clockwise winding seen from outside gives an outward normal: (0,0,0), (1,0,0),
		// (1,1,0) yields (0,0,1). Later vertices are ignored, so a face is taken to be flat.
		mFaceNormals.push_back((b - a).cross(c - a).normalized());
	}
}

void PolyhedronMesh::computeCentroid()
{
	// Every vertex of the array counts, even one that no face uses.
	for (uint32_t v = 0; v < getNbVertices(); ++v)
		mCentroid += getVertex(v);
	mCentroid = mCentroid / static_cast<float>(getNbVertices());
}

} // namespace kestrune
