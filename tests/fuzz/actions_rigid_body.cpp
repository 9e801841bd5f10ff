// Rigid bodies: mass, inertia and centre of mass, velocities, forces and torques, damping, material, gravity flag,
// type changes mid-simulation, sleeping (teleports are with the body family's).

#include "fuzz.h"

#include <algorithm>
#include <cmath>

namespace {

using fuzz::BodyRecord;
using fuzz::cWildMagnitude;
using fuzz::Fuzzer;
using fuzz::isWild;
using fuzz::lengthOf;

// A tensor no body has: not symmetric with non-negative moments, or beyond the absurd magnitude.
bool isWildTensor(const Matrix3x3 &m)
{
	const Vector3 *r = m.rows;
	const bool symmetric = r[0].y == r[1].x && r[0].z == r[2].x && r[1].z == r[2].y;
	return isWild(m) || !symmetric || r[0].x < 0.0f || r[1].y < 0.0f || r[2].z < 0.0f;
}

bool isWildCoefficient(float value, float largest)
{
	return !(value >= 0.0f && value <= largest);
}

void setMass(Fuzzer &f)
{
	BodyRecord *body = f.pickRigidBody();
	if (body == nullptr)
		return;
	const float mass = f.random().anySize();
	RigidBodySetMass(body->rigid, mass);
	if (RigidBodyGetType(body->rigid) == KESTRUNE_DYNAMIC_BODY)
		body->mass = mass > 0.0f ? mass : 1.0f;
	f.taintIf(*body, isWild(mass));
}

void setInertia(Fuzzer &f)
{
	BodyRecord *body = f.pickRigidBody();
	if (body == nullptr)
		return;
	const Matrix3x3 tensor = f.random().anyMatrix();
	if (f.random().chance(0.5))
	{
		RigidBodySetInverseInertiaTensorLocal(body->rigid, &tensor);
		f.taintIf(*body, isWildTensor(tensor));
		return;
	}
	RigidBodySetInertiaTensorLocal(body->rigid, &tensor);
	// A moment whose inverse is an absurd but finite number is absurd too (an inverse that is not finite becomes 0).
	const float moments[3] = {tensor.rows[0].x, tensor.rows[1].y, tensor.rows[2].z};
	const bool absurdInverse = std::any_of(std::begin(moments), std::end(moments), [](float moment) {
		const float inverse = 1.0f / moment;
		return std::isfinite(inverse) && isWild(inverse);
	});
	f.taintIf(*body, isWildTensor(tensor) || absurdInverse);
}

void setCenterOfMass(Fuzzer &f)
{
	BodyRecord *body = f.pickRigidBody();
	if (body == nullptr)
		return;
	const Vector3 center = f.random().anyVector();
	if (f.random().chance(0.5))
		RigidBodySetCenterOfMassLocal(body->rigid, &center);
	else
		RigidBodySetCenterOfMassLocalXYZ(body->rigid, center.x, center.y, center.z);
	body->centerOfMassDistance = std::max(body->centerOfMassDistance, lengthOf(center));
	f.taintIf(*body, isWild(center));
}

void setVelocity(Fuzzer &f)
{
	BodyRecord *body = f.pickRigidBody();
	if (body == nullptr)
		return;
	const Vector3 velocity = f.random().anyVector();
	switch (f.random().below(4))
	{
	case 0:
		RigidBodySetLinearVelocity(body->rigid, &velocity);
		break;
	case 1:
		RigidBodySetLinearVelocityXYZ(body->rigid, velocity.x, velocity.y, velocity.z);
		break;
	case 2:
		RigidBodySetAngularVelocity(body->rigid, &velocity);
		break;
	default:
		RigidBodySetAngularVelocityXYZ(body->rigid, velocity.x, velocity.y, velocity.z);
		break;
	}
	f.taintIf(*body, isWild(velocity));
}

// Absurd in itself, or by the acceleration it gives when the step comes (see Fuzzer::stepWorld).
void applyForce(Fuzzer &f)
{
	BodyRecord *body = f.pickRigidBody();
	if (body == nullptr)
		return;
	const Vector3 force = f.random().anyVector();
	const Vector3 position = CollisionBodyGetTransform(body->body)->position;
	const Vector3 point = f.random().chance(0.5) ? position : f.random().anyVector();
	const Vector3 arm(point.x - position.x, point.y - position.y, point.z - position.z);
	// The lever arm about the centre of mass, which lies within the body's reach.
	const float lever = lengthOf(arm) + fuzz::reachOf(*body);
	bool isTorque = false;
	bool atPoint = false;
	switch (f.random().below(6))
	{
	case 0:
		RigidBodyApplyForceToCenterOfMass(body->rigid, &force);
		break;
	case 1:
		RigidBodyApplyForceToCenterOfMassXYZ(body->rigid, force.x, force.y, force.z);
		break;
	case 2:
		RigidBodyApplyTorque(body->rigid, &force);
		isTorque = true;
		break;
	case 3:
		RigidBodyApplyTorqueXYZ(body->rigid, force.x, force.y, force.z);
		isTorque = true;
		break;
	case 4:
		RigidBodyApplyForce(body->rigid, &force, &point);
		atPoint = true;
		break;
	default:
		RigidBodyApplyForceXYZ(body->rigid, force.x, force.y, force.z, point.x, point.y, point.z);
		atPoint = true;
		break;
	}
	(isTorque ? body->pendingTorque : body->pendingForce) += lengthOf(force);
	if (atPoint)
		body->pendingTorque += lengthOf(force) * lever;
	f.taintIf(*body, isWild(force) || (atPoint && isWild(point)));
}

// Damping outside [0, 1] and materials no surface has (negative friction, bounciness above 1) are absurd.
void setDampingOrMaterial(Fuzzer &f)
{
	BodyRecord *body = f.pickRigidBody();
	if (body == nullptr)
		return;
	const float value = f.random().anyCoefficient();
	switch (f.random().below(4))
	{
	case 0:
		RigidBodySetLinearDamping(body->rigid, value);
		f.taintIf(*body, isWildCoefficient(value, 1.0f));
		break;
	case 1:
		RigidBodySetAngularDamping(body->rigid, value);
		f.taintIf(*body, isWildCoefficient(value, 1.0f));
		break;
	case 2:
	{
		const Material material{value, f.random().anyCoefficient(), f.random().anyCoefficient()};
		RigidBodySetMaterial(body->rigid, &material);
		f.taintIf(*body, isWildCoefficient(material.frictionCoefficient, cWildMagnitude) ||
		                     isWildCoefficient(material.rollingResistance, cWildMagnitude) ||
		                     isWildCoefficient(material.bounciness, 1.0f));
		break;
	}
	default:
		// Through the live record the body hands out.
		RigidBodyGetMaterial(body->rigid)->frictionCoefficient = value;
		f.taintIf(*body, isWildCoefficient(value, cWildMagnitude));
		break;
	}
}

void changeType(Fuzzer &f)
{
	BodyRecord *body = f.pickRigidBody();
	if (body == nullptr)
		return;
	const int32_t type = f.random().chance(0.95) ? static_cast<int32_t>(f.random().below(3))
	                                              : static_cast<int32_t>(f.random().next());
	// Only a change of type recomputes the mass (and drops the applied forces); the current type does nothing.
	const bool changes = RigidBodyGetType(body->rigid) != type;
	RigidBodySetType(body->rigid, type);
	if (changes)
		Fuzzer::recomputeMass(*body);
	f.taintIf(*body, type < KESTRUNE_STATIC_BODY || type > KESTRUNE_DYNAMIC_BODY);
}

void changeSleepOrGravity(Fuzzer &f)
{
	BodyRecord *body = f.pickRigidBody();
	if (body == nullptr)
		return;
	if (f.random().chance(0.5))
		RigidBodySetIsSleeping(body->rigid, f.random().chance(0.5));
	else
		RigidBodyEnableGravity(body->rigid, f.random().chance(0.7));
}

// The getters that compute something: they must not trip the sanitizers on any state.
void readState(Fuzzer &f)
{
	BodyRecord *body = f.pickRigidBody();
	if (body == nullptr)
		return;
	float x, y, z;
	RigidBodyGetLinearVelocityXYZ(body->rigid, &x, &y, &z);
	RigidBodyGetAngularVelocityXYZ(body->rigid, &x, &y, &z);
	const Matrix3x3 world = RigidBodyGetInertiaTensorInverseWorld(body->rigid);
	(void)world;
	(void)RigidBodyGetJointsList(body->rigid);
}

const bool cRegistered = fuzz::registerFamily("rigid body", {
                                                                {"set mass", 3, setMass},
                                                                {"set inertia", 2, setInertia},
                                                                {"set centre of mass", 2, setCenterOfMass},
                                                                {"set velocity", 5, setVelocity},
                                                                {"apply force", 6, applyForce},
                                                                {"set damping or material", 3, setDampingOrMaterial},
                                                                {"change rigid-body type", 3, changeType},
                                                                {"sleep or gravity flag", 3, changeSleepOrGravity},
                                                                {"read rigid-body state", 2, readState},
                                                            });

} // namespace
