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

KESTRUNE_API SphereShape *CreateSphereShape(float radius)
{
	return createOrNull([&] { return new SphereShape(radius); });
}

KESTRUNE_API void DestroySphereShape(SphereShape **shape)
{
	destroyShape(shape);
}

KESTRUNE_API CapsuleShape *CreateCapsuleShape(float radius, float height)
{
	return createOrNull([&] { return new CapsuleShape(radius, height); });
}

KESTRUNE_API void DestroyCapsuleShape(CapsuleShape **shape)
{
	destroyShape(shape);
}

KESTRUNE_API BoxShape *CreateBoxShape(const Vector3 *halfExtents)
{
	return createOrNull([&] { return new BoxShape(*halfExtents); });
}

KESTRUNE_API void DestroyBoxShape(BoxShape **shape)
{
	destroyShape(shape);
}
