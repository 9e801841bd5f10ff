#pragma once

#include "engine/interface_types.h"
#include "engine/shapes/concave_shape.h"

#include <memory>
#include <vector>

namespace kestrune {

class TriangleMesh;
class TriangleVertexArray;

// The triangles of a triangle mesh's sub-parts, as the mesh holds them at creation, scaled per axis. Rays hit only
// the front of a triangle, the side its counter-clockwise winding faces; the mesh and its arrays must outlive the
// shape, which builds a tree of the triangles' boxes at creation and shares it with every proxy shape.
class ConcaveMeshShape : public ConcaveShape
{
public:
	// Throws std::invalid_argument for a sub-part whose codes, strides or counts Bullet cannot read as given.
	ConcaveMeshShape(const TriangleMesh &mesh, const Vector3 &scaling);
	~ConcaveMeshShape() override;

	const Vector3 &getScaling() const
	{
		return mScaling;
	}
	uint32_t getNbSubparts() const
	{
		return static_cast<uint32_t>(mSubparts.size());
	}

	// The box of the scaled triangles; all zero for a mesh with none.
	void getLocalBounds(Vector3 &outMin, Vector3 &outMax) const override;
	std::unique_ptr<BulletChildShape> createBulletChildShape() const override;
	// The closest front-face hit, with its sub-part and triangle.
	bool raycast(const Ray &localRay, RaycastInfo &outHit) const override;

private:
	// Bullet's view of the caller's triangles and the tree over them.
	struct BulletMesh;

	void computeBounds();
	void buildBulletMesh();

	std::vector<const TriangleVertexArray *> mSubparts;
	Vector3 mScaling;
	Vector3 mMinBounds;
	Vector3 mMaxBounds;
	std::unique_ptr<BulletMesh> mBulletMesh;
};

} // namespace kestrune
