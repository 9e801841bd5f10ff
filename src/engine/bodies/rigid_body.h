#pragma once

#include "engine/bodies/collision_body.h"
#include "engine/math/matrix3x3.h"

namespace kestrune {

class DynamicsWorld;

// A body moved by the dynamics world: mass properties, velocities, forces, gravity flag, material and damping.
// Velocities and forces are in world space, the inertia tensors about the centre of mass.
class RigidBody : public CollisionBody
{
public:
	RigidBody(DynamicsWorld &world, const Transform &transform, uint32_t id);
	~RigidBody() override;

	// The rigid-body change of type: mass properties for the new type, velocities zeroed for static, forces zeroed,
	// contacts renewed, the body woken. The current type does nothing.
	void setType(BodyType type);

	// Teleports without touching the velocities: the centre of mass does not move within the body.
	void setTransform(const Transform &transform) override;

	using CollisionBody::addCollisionShape;
	// A new proxy shape with its mass; the mass properties are recomputed.
	ProxyShape *addCollisionShape(CollisionShape *shape, const Transform &localToBody, float mass);
	// Removes the proxy shape and recomputes the mass properties from the ones left.
	void removeCollisionShape(ProxyShape *proxyShape) noexcept override;

	void setIsSleeping(bool sleeping) override;
	// The body's joints follow it into the simulation and out of it.
	void setIsActive(bool active) override;

	float getMass() const
	{
		return mMass;
	}
	// Dynamic bodies only; a mass that is not positive becomes 1.
	void setMass(float mass);
	void setInertiaTensorLocal(const Matrix3x3 &inertiaTensor);
	void setInverseInertiaTensorLocal(const Matrix3x3 &inverseInertiaTensor);
	const Matrix3x3 &getInverseInertiaTensorLocal() const
	{
		return mInverseInertiaTensorLocal;
	}
	Matrix3x3 getInertiaTensorInverseWorld() const
	{
		return mInverseInertiaTensorWorld;
	}
	// Dynamic bodies only; the body stays where it is and its centre of mass moves.
	void setCenterOfMassLocal(const Vector3 &centerOfMass);
	const Vector3 &getCenterOfMassWorld() const
	{
		return mCenterOfMassWorld;
	}

	Vector3 getLinearVelocity() const
	{
		return mLinearVelocity;
	}
	// Ignored for a static body; a non-zero velocity wakes the body.
	void setLinearVelocity(const Vector3 &velocity);
	Vector3 getAngularVelocity() const
	{
		return mAngularVelocity;
	}
	void setAngularVelocity(const Vector3 &velocity);

	bool isGravityEnabled() const
	{
		return mIsGravityEnabled;
	}
	void enableGravity(bool enabled)
	{
		mIsGravityEnabled = enabled;
	}

	Material &getMaterial()
	{
		return mMaterial;
	}
	const Material &getMaterial() const
	{
		return mMaterial;
	}
	void setMaterial(const Material &material);

	float getLinearDamping() const
	{
		return mLinearDamping;
	}
	void setLinearDamping(float damping)
	{
		mLinearDamping = damping;
	}
	float getAngularDamping() const
	{
		return mAngularDamping;
	}
	void setAngularDamping(float damping)
	{
		mAngularDamping = damping;
	}

	// The head of the list of joints that involve the body; null while there are none.
	JointListElement *getJointsList() const
	{
		return mJointsList;
	}
	// A new joint's element goes at the head of the list; a destroyed joint's is unlinked.
	void addJointListElement(JointListElement &element);
	void removeJointListElement(JointListElement &element) noexcept;

	// Dynamic bodies only: a sleeping body is woken, the force added to the external force.
	void applyForceToCenterOfMass(const Vector3 &force);
	void applyTorque(const Vector3 &torque);
	// The force at a world point also adds its moment about the world centre of mass to the external torque.
	void applyForce(const Vector3 &force, const Vector3 &point);
	const Vector3 &getExternalForce() const
	{
		return mExternalForce;
	}
	const Vector3 &getExternalTorque() const
	{
		return mExternalTorque;
	}

	// The world's step.
	// Damps the velocities and hands them to Bullet's solver with the external force and torque, and gravity when
	// the world's flag and the body's are both set; the solver integrates them into the velocities.
	void prepareForSolver(float timeStep, const Vector3 &gravity, bool isWorldGravityEnabled);
	// The state Bullet reached, read back; the transform record is written only if Bullet moved the body.
	void readSimulatedState(float timeStep);
	// Adds the step to the sleep time, or resets it when the body is too fast or not allowed to sleep.
	float updateSleepTime(float timeStep, float sleepLinearVelocity, float sleepAngularVelocity);
	void resetForces();

protected:
	void updateDerivedState() override;
	void onTypeStored() override;

private:
	void recomputeMassInformation();
	// Bullet's mass, inertia, factors and principal frame from the engine's mass properties and type.
	void updateBulletMassProperties();
	void updateInertiaTensorInverseWorld();
	// What both velocity setters do with the linear or the angular velocity member.
	void setVelocity(Vector3 &member, const Vector3 &velocity);
	// The wake-up and the type test that every force and torque application starts with.
	bool prepareForceApplication();

	DynamicsWorld &mDynamicsWorld;
	float mMass = 1.0f;
	float mInverseMass = 1.0f;
	Vector3 mCenterOfMassLocal;
	Vector3 mCenterOfMassWorld;
	Matrix3x3 mInverseInertiaTensorLocal;
	Matrix3x3 mInverseInertiaTensorWorld;
	Matrix3x3 mUserInverseInertiaTensorLocal;
	bool mIsInertiaTensorSetByUser = false;
	bool mIsCenterOfMassSetByUser = false;
	Vector3 mLinearVelocity;
	Vector3 mAngularVelocity;
	Vector3 mExternalForce;
	Vector3 mExternalTorque;
	bool mIsGravityEnabled = true;
	Material mMaterial;
	float mLinearDamping = 0.0f;
	float mAngularDamping = 0.0f;
	JointListElement *mJointsList = nullptr;
};

} // namespace kestrune
