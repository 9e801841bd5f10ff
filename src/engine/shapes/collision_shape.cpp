#include "engine/shapes/collision_shape.h"

#include "engine/math/quaternion.h"

namespace kestrune {

CollisionShape::~CollisionShape() = default;

void CollisionShape::computeAABB(AABB &outAabb, const Transform &transform) const
{
	Vector3 localMin;
	Vector3 localMax;
	getLocalBounds(localMin, localMax);
	const Matrix3x3 rotation = transform.orientation.getMatrix();

	// Arvo's method on the local box as it stands (not re-centred): each world axis starts at the position and takes,
	// from every rotated local axis in turn, the smaller and the larger of its two contributions.
	for (int i = 0; i < 3; ++i)
	{
		float lower = transform.position[i];
		float upper = transform.position[i];
		for (int j = 0; j < 3; ++j)
		{
			const float u = rotation.rows[i][j] * localMin[j];
			const float v = rotation.rows[i][j] * localMax[j];
			lower += u < v ? u : v;
			upper += u < v ? v : u;
		}
		outAabb.minimum[i] = lower;
		outAabb.maximum[i] = upper;
	}
}

void CollisionShape::writeHit(RaycastInfo &outHit, const Vector3 &point, const Vector3 &normal, float fraction)
{
	outHit.worldPoint = point;
	outHit.worldNormal = normal;
	outHit.hitFraction = fraction;
}

} // namespace kestrune
