#include "engine/shapes/concave_mesh_shape.h"

#include "engine/bodies/bullet_conversions.h"
#include "engine/shapes/bullet_child_shape.h"
#include "engine/shapes/mesh_data.h"
#include "engine/shapes/triangle_mesh.h"
#include "engine/shapes/triangle_raycast.h"
#include "engine/shapes/triangle_vertex_array.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace kestrune {

namespace {

constexpr uint32_t cLargestBulletCount = std::numeric_limits<int>::max();

// Bullet reads any code it does not know as doubles or bytes, and takes counts and strides as int.
bool bulletCanRead(const TriangleVertexArray &array)
{
	return isKnownVertexType(array.getVertexDataType()) && isKnownIndexType(array.getIndexDataType()) &&
	       array.getNbVertices() <= cLargestBulletCount && array.getNbTriangles() <= cLargestBulletCount &&
	       array.getVerticesStride() <= cLargestBulletCount && array.getIndicesStride() <= cLargestBulletCount;
}

btIndexedMesh bulletIndexedMesh(const TriangleVertexArray &array)
{
	btIndexedMesh part;
	part.m_numTriangles = static_cast<int>(array.getNbTriangles());
	part.m_triangleIndexBase = static_cast<const unsigned char *>(array.getIndicesStart());
	part.m_triangleIndexStride = static_cast<int>(array.getIndicesStride());
	part.m_indexType = array.getIndexDataType() == cUint16Indices ? PHY_SHORT : PHY_INTEGER;
	part.m_numVertices = static_cast<int>(array.getNbVertices());
	part.m_vertexBase = static_cast<const unsigned char *>(array.getVerticesStart());
	part.m_vertexStride = static_cast<int>(array.getVerticesStride());
	part.m_vertexType = array.getVertexDataType() == cDoubleData ? PHY_DOUBLE : PHY_FLOAT;
	return part;
}

} // namespace

struct ConcaveMeshShape::BulletMesh
{
	// One indexed part per sub-part, in order, so that Bullet's part numbers are the sub-part numbers.
	btTriangleIndexVertexArray parts;
	// Null when there is no triangle: Bullet cannot build a tree over nothing.
	std::unique_ptr<btBvhTriangleMeshShape> tree;
};

ConcaveMeshShape::ConcaveMeshShape(const TriangleMesh &mesh, const Vector3 &scaling) : mScaling(scaling)
{
	for (uint32_t i = 0; i < mesh.getNbSubparts(); ++i)
	{
		const TriangleVertexArray *array = mesh.getSubpart(i);
		if (!bulletCanRead(*array))
			throw std::invalid_argument("a sub-part's data cannot be read");
		mSubparts.push_back(array);
	}
	computeBounds();
	buildBulletMesh();
}

ConcaveMeshShape::~ConcaveMeshShape() = default;

void ConcaveMeshShape::computeBounds()
{
	bool empty = true;
	for (const TriangleVertexArray *array : mSubparts)
		for (uint32_t t = 0; t < array->getNbTriangles(); ++t)
		{
			Vector3 vertices[3];
			array->getTriangleVertices(t, vertices);
			for (const Vector3 &vertex : vertices)
			{
				const Vector3 scaled = vertex.componentProduct(mScaling);
				if (empty)
				{
					mMinBounds = scaled;
					mMaxBounds = scaled;
					empty = false;
				}
				for (int axis = 0; axis < 3; ++axis)
				{
					mMinBounds[axis] = std::min(mMinBounds[axis], scaled[axis]);
					mMaxBounds[axis] = std::max(mMaxBounds[axis], scaled[axis]);
				}
			}
		}
}

void ConcaveMeshShape::buildBulletMesh()
{
	mBulletMesh = std::make_unique<BulletMesh>();
	for (const TriangleVertexArray *array : mSubparts)
	{
		const btIndexedMesh part = bulletIndexedMesh(*array);
		mBulletMesh->parts.addIndexedMesh(part, part.m_indexType);
	}
	if (mSubparts.empty())
		return;
	// Bullet scales the vertices as it reads them, so its tree is over the scaled triangles; the bounds are known
	// already, which spares Bullet a pass over every triangle.
	mBulletMesh->parts.setScaling(toBullet(mScaling));
	mBulletMesh->parts.setPremadeAabb(toBullet(mMinBounds), toBullet(mMaxBounds));
	mBulletMesh->tree = std::make_unique<btBvhTriangleMeshShape>(&mBulletMesh->parts, true);
}

void ConcaveMeshShape::getLocalBounds(Vector3 &outMin, Vector3 &outMax) const
{
	outMin = mMinBounds;
	outMax = mMaxBounds;
}

std::unique_ptr<BulletChildShape> ConcaveMeshShape::createBulletChildShape() const
{
	auto child = std::make_unique<BulletChildShape>();
	if (mBulletMesh->tree == nullptr)
	{
		// Collides with nothing and takes no room.
		auto empty = std::make_unique<btEmptyShape>();
		empty->setMargin(0.0f);
		child->shape = std::move(empty);
		return child;
	}
	// A wrapper of its own for each proxy shape (it carries the proxy shape's pointer) around the shared tree.
	child->shape = std::make_unique<btScaledBvhTriangleMeshShape>(mBulletMesh->tree.get(), btVector3(1.0f, 1.0f, 1.0f));
	return child;
}

bool ConcaveMeshShape::raycast(const Ray &localRay, RaycastInfo &outHit) const
{
	btBvhTriangleMeshShape *tree = mBulletMesh->tree.get();
	if (tree == nullptr)
		return false;
	return raycastTriangles(localRay, mMinBounds, mMaxBounds, true,
	                        [tree](btTriangleCallback &callback, const btVector3 &from, const btVector3 &to) {
		                        tree->performRaycast(&callback, from, to);
	                        },
	                        outHit);
}

} // namespace kestrune
