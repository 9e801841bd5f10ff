/*
 * Creates sphere, capsule and box shapes for callers of the interface and destroys them again.
 * Each creator runs its allocation inside createOrNull. Each destroyer takes the address of the
 * caller's variable and hands it to destroyShape, which deletes the shape and nulls the variable,
 * so repeating the call does nothing.
 */
#include "engine/interface_types.h"

#include "api/boundary.h"
#include "engine/shapes/box_shape.h"
#include "engine/shapes/capsule_shape.h"
#include "engine/shapes/sphere_shape.h"

using namespace kestrune;

namespace {

// Through the virtual destructor, so that the shape's own kind releases what it owns.
template <typename Shape> void destroyShape(Shape **shape)
{
	if (*shape == nullptr)
		return;
	delete *shape;
	*shape = nullptr;
}

} // namespace

SphereShape *CreateSphereShape(float radius)
{
	return createOrNull([&] { return new SphereShape(radius); });
}

void DestroySphereShape(SphereShape **shape)
{
	destroyShape(shape);
}

CapsuleShape *CreateCapsuleShape(float radius, float height)
{
	return createOrNull([&] { return new CapsuleShape(radius, height); });
}

void DestroyCapsuleShape(CapsuleShape **shape)
{
	destroyShape(shape);
}

BoxShape *CreateBoxShape(const Vector3 *halfExtents)
{
	return createOrNull([&] { return new BoxShape(*halfExtents); });
}

void DestroyBoxShape(BoxShape **shape)
{
	destroyShape(shape);
}
