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

private:
	float mRadius;
};

} // namespace kestrune
