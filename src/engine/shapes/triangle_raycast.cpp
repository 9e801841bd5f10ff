#include "engine/shapes/triangle_raycast.h"

#include "engine/bodies/bullet_conversions.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

namespace kestrune {

namespace {

// The segment handed to Bullet starts this far (relative to the bounds' size along each axis) outside the bounds:
// Bullet misses a triangle that the segment starts on, and a surface may lie on the bounds. Per axis, so that a huge
// height range does not widen the grid and leave Bullet's walk trillions of cells.
constexpr float cBoundsSlack = 1e-4f;
// Bullet misses a triangle that the segment ends on, so the segment goes this far (as a fraction) past the ray's
// maximum fraction, and hits beyond it are dropped afterwards.
constexpr float cEndSlack = 1e-5f;

class ClosestFrontHit : public btTriangleRaycastCallback
{
public:
	ClosestFrontHit(const btVector3 &from, const btVector3 &to) : btTriangleRaycastCallback(from, to, kF_FilterBackfaces)
	{
	}

	btScalar reportHit(const btVector3 &normal, btScalar fraction, int partId, int triangleIndex) override
	{
		mHit = true;
		mNormal = normal;
		mPart = partId;
		mTriangle = triangleIndex;
		// Later triangles must be closer.
		return fraction;
	}

	bool mHit = false;
	btVector3 mNormal;
	int mPart = -1;
	int mTriangle = -1;
};

// The bounds widened on each axis by the slack, relative to that axis's extent from the origin.
void widenBounds(const Vector3 &boundsMin, const Vector3 &boundsMax, Vector3 &outMin, Vector3 &outMax)
{
	for (int axis = 0; axis < 3; ++axis)
	{
		const float slack = cBoundsSlack * (1.0f + std::max(std::fabs(boundsMin[axis]), std::fabs(boundsMax[axis])));
		outMin[axis] = boundsMin[axis] - slack;
		outMax[axis] = boundsMax[axis] + slack;
	}
}

bool isFinite(const Vector3 &v)
{
	return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Narrows [ioEnter, ioExit] (fractions of the ray) to where the ray is inside the box; false when it never is.
bool clipToBox(const Vector3 &start, const Vector3 &direction, const Vector3 &boxMin, const Vector3 &boxMax,
               float &ioEnter, float &ioExit)
{
	for (int axis = 0; axis < 3; ++axis)
	{
		if (direction[axis] == 0.0f)
		{
			if (start[axis] < boxMin[axis] || start[axis] > boxMax[axis])
				return false;
			continue;
		}
		const float toMin = (boxMin[axis] - start[axis]) / direction[axis];
		const float toMax = (boxMax[axis] - start[axis]) / direction[axis];
		ioEnter = std::max(ioEnter, std::min(toMin, toMax));
		ioExit = std::min(ioExit, std::max(toMin, toMax));
	}
	return ioEnter <= ioExit;
}

} // namespace

bool raycastTriangles(const Ray &localRay, const Vector3 &boundsMin, const Vector3 &boundsMax, bool reportsTriangle,
                      const TriangleRaycaster &caster, RaycastInfo &outHit)
{
	// A ray that is not finite hits nothing; Bullet's grid walk would never end on it.
	if (!isFinite(localRay.point1) || !isFinite(localRay.point2) || !std::isfinite(localRay.maxFraction))
		return false;
	const Vector3 direction = localRay.point2 - localRay.point1;
	Vector3 clipMin, clipMax;
	widenBounds(boundsMin, boundsMax, clipMin, clipMax);
	float enter = 0.0f;
	float exit = localRay.maxFraction + cEndSlack;
	if (!clipToBox(localRay.point1, direction, clipMin, clipMax, enter, exit))
		return false;

	const Vector3 from = localRay.point1 + enter * direction;
	const Vector3 to = localRay.point1 + exit * direction;
	ClosestFrontHit callback(toBullet(from), toBullet(to));
	caster(callback, callback.m_from, callback.m_to);
	if (!callback.mHit)
		return false;
	const float fraction = enter + callback.m_hitFraction * (exit - enter);
	if (fraction > localRay.maxFraction)
		return false;
	outHit.hitFraction = fraction;
	outHit.worldPoint = localRay.point1 + fraction * direction;
	outHit.worldNormal = fromBullet(callback.mNormal);
	outHit.meshSubpart = reportsTriangle ? callback.mPart : -1;
	outHit.triangleIndex = reportsTriangle ? callback.mTriangle : -1;
	return true;
}

} // namespace kestrune
