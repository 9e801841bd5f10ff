#pragma once

// A dynamics world for the physics tests of the C interface, used as a caller would: an optional static floor,
// boxes and spheres made in one call, stepping by seconds of a 60 Hz frame loop, and a prediction that integrates
// as the world does, so that motion is checked against the integrator rather than against closed formulas.

#include "kestrune.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace physics_scene {

// The step of a 60 Hz frame loop.
constexpr float cTimeStep = 1.0f / 60.0f;
constexpr float cGravityY = -9.81f;
constexpr float cHalfPi = 1.57079633f;

// Velocities after one step are g·dt, F/m·dt and the like, rounded a few times on the way.
constexpr float cOneStepTolerance = 1e-5f;
// Free fall agrees with the integrator's prediction to float rounding over a second or two.
constexpr float cFreeFallTolerance = 1e-4f;
// Contact solving leaves a resting body a little inside what it rests on (slop and margins): a centimetre at most.
constexpr float cRestingHeightTolerance = 0.01f;

inline Vector3 add(const Vector3 &a, const Vector3 &b)
{
	return Vector3(a.x + b.x, a.y + b.y, a.z + b.z);
}

inline Vector3 scaled(const Vector3 &v, float factor)
{
	return Vector3(v.x * factor, v.y * factor, v.z * factor);
}

inline float length(const Vector3 &v)
{
	return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

inline Vector3 positionOf(CollisionBody *body)
{
	return CollisionBodyGetTransform(body)->position;
}

// No NaN or infinity in the body's position or orientation.
inline bool hasFiniteTransform(CollisionBody *body)
{
	const Transform &t = *CollisionBodyGetTransform(body);
	const float parts[] = {t.position.x, t.position.y, t.position.z, t.orientation.x, t.orientation.y, t.orientation.z, t.orientation.w};
	for (float part : parts)
		if (!std::isfinite(part))
			return false;
	return true;
}

// Every element within the tolerance of the expected one (0 compares +0 and -0 as equal).
inline ::testing::AssertionResult matrixNear(const Matrix3x3 &actual, const Matrix3x3 &expected, float tolerance)
{
	for (int r = 0; r < 3; ++r)
	{
		const float a[3] = {actual.rows[r].x, actual.rows[r].y, actual.rows[r].z};
		const float e[3] = {expected.rows[r].x, expected.rows[r].y, expected.rows[r].z};
		for (int c = 0; c < 3; ++c)
		{
			if (!(std::fabs(a[c] - e[c]) <= tolerance))
				return ::testing::AssertionFailure() << "element " << r << c << " is " << a[c] << ", expected " << e[c];
		}
	}
	return ::testing::AssertionSuccess();
}

// The transform the PosRot functions make: the position, and the orientation the quaternion functions make of the
// Euler angles.
inline Transform posRotTransform(const Vector3 &position, const Vector3 &angles)
{
	return Transform(position, QuaternionFromEulerAnglesXYZ(angles.x, angles.y, angles.z));
}

inline Transform transformAt(const Vector3 &position)
{
	return Transform(position, Quaternion(0.0f, 0.0f, 0.0f, 1.0f));
}

// Motion under a constant acceleration, integrated as the world integrates a body: symplectic Euler, the velocity
// first, then the position with the new velocity.
struct Prediction
{
	Vector3 position;
	Vector3 velocity;

	void step(const Vector3 &acceleration, float timeStep)
	{
		velocity = add(velocity, scaled(acceleration, timeStep));
		position = add(position, scaled(velocity, timeStep));
	}
};

// Owns its world and the shapes it made; destroying the world removes the bodies and their proxy shapes first.
class Scene
{
public:
	// Half the height of the floor box, whose top face is the plane y = 0.
	static constexpr float cFloorHalfHeight = 0.5f;
	static constexpr float cFloorHalfWidth = 50.0f;

	explicit Scene(const Vector3 &gravity = Vector3(0.0f, cGravityY, 0.0f)) : mWorld(CreateDynamicsWorld(&gravity))
	{
	}
	~Scene()
	{
		DestroyDynamicsWorld(&mWorld);
		for (BoxShape *box : mBoxes)
			DestroyBoxShape(&box);
		for (SphereShape *sphere : mSpheres)
			DestroySphereShape(&sphere);
		for (CapsuleShape *capsule : mCapsules)
			DestroyCapsuleShape(&capsule);
	}
	Scene(const Scene &) = delete;
	Scene &operator=(const Scene &) = delete;

	DynamicsWorld *world() const
	{
		return mWorld;
	}

	// A static box, 100 m wide, whose top face is the plane y = 0.
	RigidBody *createFloor()
	{
		RigidBody *floor =
		    createBox(Vector3(cFloorHalfWidth, cFloorHalfHeight, cFloorHalfWidth), Vector3(0.0f, -cFloorHalfHeight, 0.0f), 1.0f);
		RigidBodySetType(floor, 0);
		return floor;
	}

	BoxShape *boxShape(const Vector3 &halfExtents)
	{
		mBoxes.push_back(CreateBoxShape(&halfExtents));
		return mBoxes.back();
	}

	SphereShape *sphereShape(float radius)
	{
		mSpheres.push_back(CreateSphereShape(radius));
		return mSpheres.back();
	}

	CapsuleShape *capsuleShape(float radius, float height)
	{
		mCapsules.push_back(CreateCapsuleShape(radius, height));
		return mCapsules.back();
	}

	// A dynamic body with one shape at its origin, unrotated.
	RigidBody *createBox(const Vector3 &halfExtents, const Vector3 &position, float mass = 1.0f)
	{
		return createBody(boxShape(halfExtents), position, mass);
	}

	RigidBody *createSphere(float radius, const Vector3 &position, float mass = 1.0f)
	{
		return createBody(sphereShape(radius), position, mass);
	}

	RigidBody *createBody(CollisionShape *shape, const Vector3 &position, float mass)
	{
		const Vector3 noRotation(0.0f, 0.0f, 0.0f);
		RigidBody *body = DynamicsWorldCreateRigidBodyPosRot(mWorld, &position, &noRotation);
		RigidBodyAddCollisionShapeAtCenter(body, shape, mass);
		return body;
	}

	void step(float timeStep = cTimeStep)
	{
		DynamicsWorldUpdate(mWorld, timeStep);
	}

	// Steps the world for the given time, rounded to whole steps; returns the number of steps taken.
	int simulate(float seconds, float timeStep = cTimeStep)
	{
		const int steps = static_cast<int>(std::lround(seconds / timeStep));
		for (int i = 0; i < steps; ++i)
			step(timeStep);
		return steps;
	}

private:
	DynamicsWorld *mWorld;
	std::vector<BoxShape *> mBoxes;
	std::vector<SphereShape *> mSpheres;
	std::vector<CapsuleShape *> mCapsules;
};

} // namespace physics_scene
