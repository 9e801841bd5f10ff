#pragma once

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

protected:
	CollisionShape() = default;
	CollisionShape(const CollisionShape &) = delete;
	CollisionShape &operator=(const CollisionShape &) = delete;
};

} // namespace kestrune
