#include "engine/shapes/box_shape.h"

#include "engine/shapes/bullet_child_shape.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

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

bool BoxShape::raycast(const Ray &localRay, RaycastInfo &outHit) const
{
	// Slabs in axis order, so that an edge or corner hit reports the lowest entry axis; the normal has the length of
	// the half-extent on that axis.
	const Vector3 direction = localRay.point2 - localRay.point1;
	float entry = -FLT_MAX;
	float exit = FLT_MAX;
	Vector3 normal;
	for (int axis = 0; axis < 3; ++axis)
	{
		const float start = localRay.point1[axis];
		const float extent = mHalfExtents[axis];
		if (std::fabs(direction[axis]) < cMachineEpsilon)
		{
			if (start > extent || start < -extent)
				return false;
			continue;
		}
		const float inverse = 1.0f / direction[axis];
		float near = (-extent - start) * inverse;
		float far = (extent - start) * inverse;
		Vector3 candidate;
		candidate[axis] = -extent;
		if (near > far)
		{
			std::swap(near, far);
			candidate = -candidate;
		}
		if (near > entry)
		{
			entry = near;
			normal = candidate;
		}
		exit = std::min(exit, far);
		if (entry > localRay.maxFraction || entry > exit)
			return false;
	}
	if (entry < 0.0f || entry > localRay.maxFraction)
		return false;
	writeHit(outHit, localRay.point1 + entry * direction, normal, entry);
	return true;
}

bool BoxShape::testPointInside(const Vector3 &localPoint) const
{
	const Vector3 &p = localPoint;
	const Vector3 &e = mHalfExtents;
	return p.x < e.x && p.x > -e.x && p.y < e.y && p.y > -e.y && p.z < e.z && p.z > -e.z;
}

} // namespace kestrune
