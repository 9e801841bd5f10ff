#pragma once

#include "engine/shapes/collision_shape.h"

namespace kestrune {

// A surface of triangles, which has no inside: no point is in it, and its inertia is the mass about every axis.
class ConcaveShape : public CollisionShape
{
public:
	void computeLocalInertiaTensor(Matrix3x3 &outTensor, float mass) const final;
	bool testPointInside(const Vector3 &localPoint) const final;

protected:
	ConcaveShape() = default;
};

} // namespace kestrune
