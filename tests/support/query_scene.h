#pragma once

// A collision world for the query tests of the C interface: bodies made at a position with one call, shapes attached
// at a local position, and the shapes destroyed after the world (which removes the proxy shapes first).

#include "kestrune.h"

#include <vector>

namespace query_scene {

inline Transform at(const Vector3 &position)
{
	return Transform(position, Quaternion(0.0f, 0.0f, 0.0f, 1.0f));
}

class QueryScene
{
public:
	QueryScene() : mWorld(CreateCollisionWorld())
	{
	}
	~QueryScene()
	{
		DestroyCollisionWorld(&mWorld);
		for (SphereShape *sphere : mSpheres)
			DestroySphereShape(&sphere);
		for (BoxShape *box : mBoxes)
			DestroyBoxShape(&box);
		for (CapsuleShape *capsule : mCapsules)
			DestroyCapsuleShape(&capsule);
	}
	QueryScene(const QueryScene &) = delete;
	QueryScene &operator=(const QueryScene &) = delete;

	CollisionWorld *world() const
	{
		return mWorld;
	}

	CollisionBody *body(const Vector3 &position)
	{
		const Transform transform = at(position);
		return CollisionWorldCreateCollisionBody(mWorld, &transform);
	}

	SphereShape *sphereShape(float radius)
	{
		mSpheres.push_back(CreateSphereShape(radius));
		return mSpheres.back();
	}
	BoxShape *boxShape(const Vector3 &halfExtents)
	{
		mBoxes.push_back(CreateBoxShape(&halfExtents));
		return mBoxes.back();
	}
	CapsuleShape *capsuleShape(float radius, float height)
	{
		mCapsules.push_back(CreateCapsuleShape(radius, height));
		return mCapsules.back();
	}

	ProxyShape *attach(CollisionBody *body, CollisionShape *shape, const Vector3 &localPosition = Vector3(0.0f, 0.0f, 0.0f))
	{
		const Transform transform = at(localPosition);
		return CollisionBodyAddCollisionShape(body, shape, &transform);
	}

	// A body with one sphere at its origin.
	CollisionBody *sphere(float radius, const Vector3 &position)
	{
		CollisionBody *made = body(position);
		attach(made, sphereShape(radius));
		return made;
	}
	// A body with one box at its origin.
	CollisionBody *box(const Vector3 &halfExtents, const Vector3 &position)
	{
		CollisionBody *made = body(position);
		attach(made, boxShape(halfExtents));
		return made;
	}

private:
	CollisionWorld *mWorld;
	std::vector<SphereShape *> mSpheres;
	std::vector<BoxShape *> mBoxes;
	std::vector<CapsuleShape *> mCapsules;
};

} // namespace query_scene
