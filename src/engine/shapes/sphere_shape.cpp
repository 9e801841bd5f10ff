#include "engine/shapes/sphere_shape.h"

#include "engine/shapes/bullet_child_shape.h"

#include <cmath>

namespace kestrune {

namespace {

constexpr float cTwoFifths = 0.4f;

} // namespace

SphereShape::SphereShape(float radius) : mRadius(radius)
{
}

void SphereShape::getLocalBounds(Vector3 &outMin, Vector3 &outMax) const
{
	outMax = Vector3(mRadius, mRadius, mRadius);
	outMin = -outMax;
}

void SphereShape::computeAABB(AABB &outAabb, const Transform &transform) const
{
	const Vector3 extent(mRadius, mRadius, mRadius);
	outAabb.minimum = transform.position - extent;
	outAabb.maximum = transform.position + extent;
}

void SphereShape::computeLocalInertiaTensor(Matrix3x3 &outTensor, float mass) const
{
	const float diagonal = ((cTwoFifths * mass) * mRadius) * mRadius;
	outTensor = Matrix3x3(diagonal, 0.0f, 0.0f, 0.0f, diagonal, 0.0f, 0.0f, 0.0f, diagonal);
}

std::unique_ptr<BulletChildShape> SphereShape::createBulletChildShape() const
{
	// Bullet's sphere is a point with the radius as its margin, so the margin is the geometry itself. Bullet is never
	// handed a negative size, which the shape itself keeps as given.
	auto child = std::make_unique<BulletChildShape>();
	child->shape = std::make_unique<btSphereShape>(std::fabs(mRadius));
	return child;
}

} // namespace kestrune
