/*
 * Answers inertia and containment queries without reading any geometry.
 */
#include "engine/shapes/concave_shape.h"

namespace kestrune {

void ConcaveShape::computeLocalInertiaTensor(Matrix3x3 &outTensor, float mass) const
{
	// Size and scaling don't count: mass 2 gives diagonal 2, 2, 2.
	outTensor = Matrix3x3(mass, 0.0f, 0.0f, 0.0f, mass, 0.0f, 0.0f, 0.0f, mass);
}

bool ConcaveShape::testPointInside(const Vector3 &) const
{
	return false;
}

} // namespace kestrune
