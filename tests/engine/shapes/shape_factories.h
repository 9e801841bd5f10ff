#pragma once

#include "engine/shapes/box_shape.h"
#include "engine/shapes/capsule_shape.h"
#include "engine/shapes/sphere_shape.h"

#include <functional>
#include <memory>

// Every shape is used through the base class, as a proxy shape uses it, so that each kind's own override is the one
// that runs.
namespace shape_factories {

using ShapeFactory = std::function<std::unique_ptr<kestrune::CollisionShape>()>;

inline ShapeFactory sphere(float radius)
{
	return [=] { return std::make_unique<kestrune::SphereShape>(radius); };
}
inline ShapeFactory capsule(float radius, float height)
{
	return [=] { return std::make_unique<kestrune::CapsuleShape>(radius, height); };
}
inline ShapeFactory box(float x, float y, float z)
{
	return [=] { return std::make_unique<kestrune::BoxShape>(kestrune::Vector3(x, y, z)); };
}

} // namespace shape_factories
