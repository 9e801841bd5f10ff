#pragma once

#include "engine/interface_types.h"
#include "engine/shapes/collision_shape.h"

#include <memory>
#include <vector>

namespace kestrune {

class PolyhedronMesh;

// A convex polyhedron mesh scaled per axis. Bounds, inertia, ray casts and point tests are those of the scaled mesh;
// the mesh must outlive the shape.
class ConvexMeshShape : public CollisionShape
{
public:
	ConvexMeshShape(const PolyhedronMesh &mesh, const Vector3 &scaling);
	~ConvexMeshShape() override;

	const Vector3 &getScaling() const
	{
		return mScaling;
	}

	void getLocalBounds(Vector3 &outMin, Vector3 &outMax) const override;
	void computeLocalInertiaTensor(Matrix3x3 &outTensor, float mass) const override;
	std::unique_ptr<BulletChildShape> createBulletChildShape() const override;
	// Clips the ray against every face plane: a ray starting inside, or on a face it enters, misses.
	bool raycast(const Ray &localRay, RaycastInfo &outHit) const override;
	// On the surface counts as inside.
	bool testPointInside(const Vector3 &localPoint) const override;

private:
	// A face of the scaled mesh: its outward unit normal and its first vertex.
	struct FacePlane
	{
		Vector3 normal;
		Vector3 point;
	};
	// The scaled polyhedron as Bullet's contact clipping reads it, shared by the proxy shapes' hulls.
	struct BulletPolyhedron;

	void computeBounds();
	void computeFacePlanes();
	void buildBulletPolyhedron();

	const PolyhedronMesh &mMesh;
	Vector3 mScaling;
	Vector3 mMinBounds;
	Vector3 mMaxBounds;
	std::vector<FacePlane> mFacePlanes;
	std::unique_ptr<BulletPolyhedron> mBulletPolyhedron;
};

} // namespace kestrune
