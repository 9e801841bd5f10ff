#pragma once

#include "engine/shapes/collision_shape.h"

namespace kestrune {

// A capsule along the local y axis: a cylinder of the given height (between the centres of its caps) closed by two
// half spheres of the given radius.
class CapsuleShape : public CollisionShape
{
public:
	CapsuleShape(float radius, float height);

	float getRadius() const
	{
		return mRadius;
	}
	float getHeight() const
	{
		return mHalfHeight + mHalfHeight;
	}

	void getLocalBounds(Vector3 &outMin, Vector3 &outMax) const override;
	void computeLocalInertiaTensor(Matrix3x3 &outTensor, float mass) const override;
	std::unique_ptr<BulletChildShape> createBulletChildShape() const override;
	bool raycast(const Ray &localRay, RaycastInfo &outHit) const override;
	bool testPointInside(const Vector3 &localPoint) const override;

private:
	// The cast against the cap sphere about centre; its normal runs from that centre.
	bool raycastCap(const Vector3 &centre, const Ray &localRay, RaycastInfo &outHit) const;

	float mRadius;
	float mHalfHeight;
};

} // namespace kestrune
