#pragma once

#include "engine/shapes/collision_shape.h"

namespace kestrune {

// A sphere about the local origin.
class SphereShape : public CollisionShape
{
public:
	explicit SphereShape(float radius);

	float getRadius() const
	{
		return mRadius;
	}

	void getLocalBounds(Vector3 &outMin, Vector3 &outMax) const override;
	// The sphere's bounds do not depend on its orientation: the position widened by the radius.
	void computeAABB(AABB &outAabb, const Transform &transform) const override;
	void computeLocalInertiaTensor(Matrix3x3 &outTensor, float mass) const override;
	std::unique_ptr<BulletChildShape> createBulletChildShape() const override;
	bool raycast(const Ray &localRay, RaycastInfo &outHit) const override;
	bool testPointInside(const Vector3 &localPoint) const override;

	// The cast against a sphere of the given radius about centre, which the capsule's caps share: a start strictly
	// inside, a ray pointing away, a segment shorter than cMachineEpsilon squared and a hit at or beyond the maximum
	// fraction all miss. On a hit it gives the point and the fraction.
	static bool raycastSphere(const Vector3 &centre, float radius, const Ray &ray, Vector3 &outPoint,
							  float &outFraction);

private:
	float mRadius;
};

} // namespace kestrune
