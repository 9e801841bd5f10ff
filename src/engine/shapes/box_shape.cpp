#include "engine/shapes/box_shape.h"

#include "engine/shapes/bullet_child_shape.h"

namespace kestrune {

namespace {

constexpr float cOneThird = 1.0f / 3.0f;

} // namespace

Matrix3x3 boxInertiaTensor(const Vector3 &halfExtents, float mass)
{
	const float factor = cOneThird * mass;
	const Vector3 square = halfExtents.componentProduct(halfExtents);
	return Matrix3x3(factor * (square.y + square.z), 0.0f, 0.0f, 0.0f, factor * (square.x + square.z), 0.0f, 0.0f, 0.0f,
	                 factor * (square.x + square.y));
}

BoxShape::BoxShape(const Vector3 &halfExtents) : mHalfExtents(halfExtents)
{
}

void BoxShape::getLocalBounds(Vector3 &outMin, Vector3 &outMax) const
{
	outMax = mHalfExtents;
	outMin = -mHalfExtents;
}

void BoxShape::computeLocalInertiaTensor(Matrix3x3 &outTensor, float mass) const
{
	outTensor = boxInertiaTensor(mHalfExtents, mass);
}

std::unique_ptr<BulletChildShape> BoxShape::createBulletChildShape() const
{
	// btBoxShape keeps its margin inside the half-extents, so its faces and its bounds are the box's own; only GJK
	// pairs see its edges rounded by that margin (0.04, less for a thin box), which keeps them robust.
	auto child = std::make_unique<BulletChildShape>();
	const Vector3 size = mHalfExtents.getAbsoluteVector();
	child->shape = std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z));
	return child;
}

} // namespace kestrune
