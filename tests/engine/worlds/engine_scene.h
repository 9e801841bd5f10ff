#pragma once

// A dynamics world for the engine tests: a static floor whose top is y = 0, boxes and spheres made in one call,
// and stepping by seconds of a 60 Hz frame loop; and what a world's tree holds.

#include "engine/bodies/proxy_shape.h"
#include "engine/bodies/rigid_body.h"
#include "engine/shapes/box_shape.h"
#include "engine/shapes/sphere_shape.h"
#include "engine/worlds/dynamics_world.h"

#include <memory>
#include <set>
#include <vector>

namespace engine_scene {

using namespace kestrune;

constexpr float cTimeStep = 1.0f / 60.0f;
constexpr float cGravityY = -9.81f;

inline Transform at(const Vector3 &position)
{
	return Transform(position, Quaternion::identity());
}

// Every node's proxy shape in the world's tree.
inline std::set<const ProxyShape *> proxyShapesInTree(CollisionWorld &world)
{
	std::set<const ProxyShape *> found;
	const DynamicAABBTree &tree = world.getBroadPhase().getTree();
	const float far = 1e6f;
	tree.reportAllShapesOverlappingWithAABB(AABB(Vector3(-far, -far, -far), Vector3(far, far, far)), [&](int32_t nodeId) {
		found.insert(static_cast<ProxyShape *>(tree.getData(nodeId)));
	});
	return found;
}

struct Scene
{
	// Declared first: the shapes outlive the world whose proxy shapes refer to them.
	std::vector<std::unique_ptr<CollisionShape>> shapes;
	DynamicsWorld world{Vector3(0.0f, cGravityY, 0.0f)};

	template <typename Shape, typename... Sizes> Shape *makeShape(Sizes... sizes)
	{
		shapes.push_back(std::make_unique<Shape>(sizes...));
		return static_cast<Shape *>(shapes.back().get());
	}

	// A static box 20 m wide, 1 m thick, its top at y = 0.
	RigidBody *createFloor()
	{
		RigidBody *floor = world.createRigidBody(at(Vector3(0.0f, -0.5f, 0.0f)));
		floor->addCollisionShape(makeShape<BoxShape>(Vector3(10.0f, 0.5f, 10.0f)), Transform::identity(), 1.0f);
		floor->setType(BodyType::Static);
		return floor;
	}

	RigidBody *createBox(const Vector3 &position, const Vector3 &halfExtents, float mass)
	{
		RigidBody *box = world.createRigidBody(at(position));
		box->addCollisionShape(makeShape<BoxShape>(halfExtents), Transform::identity(), mass);
		return box;
	}

	// The scenes' usual body: a 1 m cube of 1 kg.
	RigidBody *createUnitBox(const Vector3 &position)
	{
		return createBox(position, Vector3(0.5f, 0.5f, 0.5f), 1.0f);
	}

	RigidBody *createSphere(const Vector3 &position, float radius, float mass)
	{
		RigidBody *sphere = world.createRigidBody(at(position));
		sphere->addCollisionShape(makeShape<SphereShape>(radius), Transform::identity(), mass);
		return sphere;
	}

	void simulate(float seconds)
	{
		const int steps = static_cast<int>(seconds / cTimeStep + 0.5f);
		for (int i = 0; i < steps; ++i)
			world.update(cTimeStep);
	}
};

} // namespace engine_scene
