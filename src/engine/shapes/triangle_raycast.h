#pragma once

#include "engine/interface_types.h"

#include <btBulletCollisionCommon.h>

#include <functional>

namespace kestrune {

// Hands a Bullet triangle callback the triangles near the segment from one local point to another.
using TriangleRaycaster = std::function<void(btTriangleCallback &callback, const btVector3 &from, const btVector3 &to)>;

// The closest front-face hit of the local ray among the triangles the caster hands over, within the shape's local
// bounds; a hit exactly at the ray's maximum fraction counts. Fills the point, the unit normal (facing the ray's
// start), the fraction and, when reportsTriangle, the sub-part and triangle (else -1 for both).
bool raycastTriangles(const Ray &localRay, const Vector3 &boundsMin, const Vector3 &boundsMax, bool reportsTriangle,
                      const TriangleRaycaster &caster, RaycastInfo &outHit);

} // namespace kestrune
