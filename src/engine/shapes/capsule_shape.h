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

private:
	float mRadius;
	float mHalfHeight;
};

} // namespace kestrune
