#pragma once

#include "engine/shapes/collision_shape.h"

namespace kestrune {

// The inertia tensor of a solid box of the half-extents and mass about its centre: (m/3)·(b² + c²) on each axis.
Matrix3x3 boxInertiaTensor(const Vector3 &halfExtents, float mass);

// A box about the local origin, given by its half-extents.
class BoxShape : public CollisionShape
{
public:
	explicit BoxShape(const Vector3 &halfExtents);

	// The half-extents.
	Vector3 getExtent() const
	{
		return mHalfExtents;
	}

	void getLocalBounds(Vector3 &outMin, Vector3 &outMax) const override;
	void computeLocalInertiaTensor(Matrix3x3 &outTensor, float mass) const override;
	std::unique_ptr<BulletChildShape> createBulletChildShape() const override;
	bool raycast(const Ray &localRay, RaycastInfo &outHit) const override;
	bool testPointInside(const Vector3 &localPoint) const override;

private:
	Vector3 mHalfExtents;
};

} // namespace kestrune
