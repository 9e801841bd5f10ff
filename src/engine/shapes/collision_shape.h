#pragma once

#include "engine/interface_types.h"
#include "engine/math/aabb.h"
#include "engine/math/matrix3x3.h"
#include "engine/math/transform.h"
#include "engine/math/vector3.h"

#include <memory>

namespace kestrune {

// Holds the Bullet shape of one proxy shape; defined in the private bullet_child_shape.h so that this header names
// no Bullet type.
struct BulletChildShape;

// The root of the primitive shapes. A shape is shared by every proxy shape that attaches it; each attachment gets
// a Bullet shape of its own, so that scaling or margins of one never reach another.
class CollisionShape
{
public:
	virtual ~CollisionShape();

	// Exact bounds of the shape in its local frame.
	virtual void getLocalBounds(Vector3 &outMin, Vector3 &outMax) const = 0;
	// World bounds of the shape placed by the transform (local-to-world).
	virtual void computeAABB(AABB &outAabb, const Transform &transform) const;
	// Inertia tensor about the shape's local origin, in the shape's frame, for the given mass.
	virtual void computeLocalInertiaTensor(Matrix3x3 &outTensor, float mass) const = 0;
	// A new Bullet shape standing for this shape inside one proxy shape.
	virtual std::unique_ptr<BulletChildShape> createBulletChildShape() const = 0;

	// The exact cast of the segment localRay.point1 to point1 + maxFraction·(point2 - point1), all in the shape's
	// frame. On a hit it writes worldPoint and worldNormal (in the shape's frame, the normal not necessarily of unit
	// length) and hitFraction, and returns true; a shape made of triangles also writes meshSubpart and triangleIndex
	// (a concave mesh the triangle's, a height field -1), every other shape leaves them as they were. On a miss it
	// writes nothing. The body and proxy shape are the caller's to fill.
	virtual bool raycast(const Ray &localRay, RaycastInfo &outHit) const = 0;
	// Whether the point, in the shape's frame, lies inside the shape.
	virtual bool testPointInside(const Vector3 &localPoint) const = 0;

protected:
	CollisionShape() = default;
	// Writes a hit on a shape that is not made of triangles: point, normal and fraction.
	static void writeHit(RaycastInfo &outHit, const Vector3 &point, const Vector3 &normal, float fraction);
	CollisionShape(const CollisionShape &) = delete;
	CollisionShape &operator=(const CollisionShape &) = delete;
};

} // namespace kestrune
