/*
 * Answers a sphere's bounds, inertia, ray and point queries in closed form from its radius; Bullet
 * is used only for the child shape. The ray test is a static function taking any centre, and
 * raycast calls it with the origin.
 */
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
	// Two fifths of mass times radius squared, the same about every axis: mass 5 and radius 2 give
	// 8.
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

bool SphereShape::raycastSphere(const Vector3 &centre, float radius, const Ray &ray, Vector3 &outPoint,
								float &outFraction)
{
	const Vector3 start = ray.point1 - centre;
	const float c = start.dot(start) - radius * radius;
	// A start exactly on the surface has c = 0 and goes on: heading inward, it can hit at fraction
	// 0.
	if (c < 0.0f)
		return false;
	const Vector3 direction = ray.point2 - ray.point1;
	const float b = start.dot(direction);
	if (b > 0.0f)
		return false;
	const float lengthSquare = direction.dot(direction);
	const float discriminant = b * b - lengthSquare * c;
	if (discriminant < 0.0f || lengthSquare < cMachineEpsilon)
		return false;
	// The nearer root, still multiplied by lengthSquare. From (-3,0,0) to (1,0,0) against a unit
	// sphere at the origin, c = 8, b = -12, lengthSquare = 16 and t = 12 - 4 = 8, so the fraction
	// is 0.5 and the point (-1,0,0).
	const float t = -b - std::sqrt(discriminant);
	// Written as a negation so that a NaN also misses.
	if (!(t < ray.maxFraction * lengthSquare))
		return false;
	outFraction = t / lengthSquare;
	outPoint = ray.point1 + outFraction * direction;
	return true;
}

bool SphereShape::raycast(const Ray &localRay, RaycastInfo &outHit) const
{
	Vector3 point;
	float fraction;
	if (!raycastSphere(Vector3(), mRadius, localRay, point, fraction))
		return false;
	// With the centre at the origin, the hit point is also the outward direction there, though its
	// length is the radius rather than 1.
	writeHit(outHit, point, point, fraction);
	return true;
}

bool SphereShape::testPointInside(const Vector3 &localPoint) const
{
	// Strict, so a point on the surface is outside.
	return localPoint.lengthSquare() < mRadius * mRadius;
}

} // namespace kestrune
