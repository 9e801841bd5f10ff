#include "engine/bodies/rigid_body.h"

#include "engine/bodies/bullet_body.h"
#include "engine/bodies/bullet_conversions.h"
#include "engine/bodies/proxy_shape.h"
#include "engine/joints/joint.h"
#include "engine/shapes/collision_shape.h"
#include "engine/worlds/dynamics_world.h"

#include <cmath>

namespace kestrune {

namespace {

// Bullet's mass for a body with no inverse mass: Bullet would make a body of mass 0 static, so it gets a mass
// large enough to vanish beside any other in the solver, and a linear factor of 0 that keeps it unpushed. The
// solver's inverse mass, inverse mass times linear factor, is then exactly 0, and the solver skips a contact
// between two such bodies (or one and a static body) instead of dividing by their sum.
constexpr float cImmovableMass = 1.2676506e30f; // 2^100

// The Jacobi sweep of the principal axes: Bullet's own tolerance and step limit.
constexpr float cPrincipalAxesThreshold = 0.00001f;
constexpr int cPrincipalAxesMaxSteps = 20;

std::unique_ptr<BulletBody> createRigidBulletBody()
{
	auto bullet = std::make_unique<BulletBody>();
	btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &bullet->compound, btVector3(0.0f, 0.0f, 0.0f));
	auto body = std::make_unique<btRigidBody>(info);
	// The engine applies gravity itself, and has no gyroscopic term.
	body->setFlags(BT_DISABLE_WORLD_GRAVITY);
	bullet->object = std::move(body);
	return bullet;
}

// The principal axes of a symmetric tensor (columns of outAxes) and its moments about them.
btVector3 principalAxes(const Matrix3x3 &symmetricTensor, btMatrix3x3 &outAxes)
{
	btMatrix3x3 tensor = toBullet(symmetricTensor);
	tensor.diagonalize(outAxes, cPrincipalAxesThreshold, cPrincipalAxesMaxSteps);
	return btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);
}

// 1/x for a positive x whose inverse is a finite float, otherwise 0: a mass or moment that is not positive, or too
// small to invert (a denormal), leaves the body unmoved along it instead of handing the solver an infinity.
float positiveInverse(float value)
{
	const float inverse = 1.0f / value;
	return value > 0.0f && std::isfinite(inverse) ? inverse : 0.0f;
}

// The inverse of an inertia tensor, axis by axis in its principal frame: a determinant of small moments underflows in
// single precision, while each moment alone still has a finite inverse or none. Beside moments a million times larger,
// the smallest one is lost in the rounding of the tensor turned into the body frame and may come out at or below 0.
// Where the matrix inverse of the moments is a positive finite float it is kept, so that a tensor that was already
// diagonal inverts to the bit as before.
Matrix3x3 inverseInertiaTensor(const Matrix3x3 &inertiaTensor)
{
	btMatrix3x3 axes;
	const btVector3 moments = principalAxes(inertiaTensor, axes);
	const Matrix3x3 inverse = Matrix3x3(moments.x(), 0.0f, 0.0f, 0.0f, moments.y(), 0.0f, 0.0f, 0.0f, moments.z()).getInverse();
	btVector3 inverseMoments;
	for (int axis = 0; axis < 3; ++axis)
	{
		const float matrixInverse = inverse.rows[axis][axis];
		const bool usable = matrixInverse > 0.0f && std::isfinite(matrixInverse);
		inverseMoments[axis] = usable ? matrixInverse : positiveInverse(moments[axis]);
	}
	const btMatrix3x3 diagonal(inverseMoments.x(), 0.0f, 0.0f, 0.0f, inverseMoments.y(), 0.0f, 0.0f, 0.0f, inverseMoments.z());
	return fromBullet(axes * diagonal * axes.transpose());
}

// A proxy shape's inertia tensor about the centre of mass, in the body frame: the shape's own tensor turned by the
// local orientation (R·I·Rᵀ), plus the parallel-axis term of its offset from the centre of mass.
Matrix3x3 inertiaAboutCenterOfMass(const ProxyShape &proxyShape, const Vector3 &centerOfMass)
{
	const Transform &local = proxyShape.getLocalToBodyTransform();
	const float mass = proxyShape.getMass();
	Matrix3x3 shapeTensor;
	proxyShape.getCollisionShape()->computeLocalInertiaTensor(shapeTensor, mass);
	const Matrix3x3 rotation = local.orientation.getMatrix();
	shapeTensor = (rotation * shapeTensor) * rotation.getTranspose();
	const Vector3 offset = local.position - centerOfMass;
	const float offsetSquare = offset.lengthSquare();
	Matrix3x3 offsetTensor(offsetSquare, 0.0f, 0.0f, 0.0f, offsetSquare, 0.0f, 0.0f, 0.0f, offsetSquare);
	for (int r = 0; r < 3; ++r)
		offsetTensor.rows[r] += offset * (-offset[r]);
	return shapeTensor + offsetTensor * mass;
}

// (1 - d)^dt, which is exactly 1 for no damping; most bodies have none, and the power is a good part of their
// preparation.
float dampingFactor(float damping, float timeStep)
{
	return damping == 0.0f ? 1.0f : std::pow(1.0f - damping, timeStep);
}

} // namespace

RigidBody::RigidBody(DynamicsWorld &world, const Transform &transform, uint32_t id)
    : CollisionBody(world, transform, id, createRigidBulletBody()), mDynamicsWorld(world), mCenterOfMassWorld(transform.position)
{
	mMaterial.frictionCoefficient = DynamicsWorld::cDefaultFrictionCoefficient;
	mMaterial.rollingResistance = DynamicsWorld::cDefaultRollingResistance;
	mMaterial.bounciness = DynamicsWorld::cDefaultBounciness;
	updateBulletMassProperties();
	addToBulletWorld();
}

RigidBody::~RigidBody() = default;

void RigidBody::setType(BodyType type)
{
	if (type == getType())
		return;
	storeType(type);
	recomputeMassInformation();
	if (type == BodyType::Static)
	{
		mLinearVelocity = Vector3();
		mAngularVelocity = Vector3();
	}
	if (type == BodyType::Dynamic)
	{
		mInverseMass = positiveInverse(mMass);
		if (mIsInertiaTensorSetByUser)
			mInverseInertiaTensorLocal = mUserInverseInertiaTensorLocal;
	}
	else
	{
		mInverseMass = 0.0f;
		mInverseInertiaTensorLocal.setToZero();
	}
	updateInertiaTensorInverseWorld();
	updateBulletMassProperties();
	setIsSleeping(false);
	resetContacts();
	askForBroadPhaseCheck();
	resetForces();
}

void RigidBody::setTransform(const Transform &transform)
{
	moveTo(transform, mDynamicsWorld.getTimeStep() * mLinearVelocity);
}

ProxyShape *RigidBody::addCollisionShape(CollisionShape *shape, const Transform &localToBody, float mass)
{
	ProxyShape *proxyShape = attachProxyShape(shape, localToBody, mass);
	recomputeMassInformation();
	updateBulletMassProperties();
	return proxyShape;
}

void RigidBody::removeCollisionShape(ProxyShape *proxyShape) noexcept
{
	detachProxyShape(proxyShape);
	recomputeMassInformation();
	updateBulletMassProperties();
}

void RigidBody::setIsSleeping(bool sleeping)
{
	if (sleeping)
	{
		mLinearVelocity = Vector3();
		mAngularVelocity = Vector3();
		resetForces();
	}
	CollisionBody::setIsSleeping(sleeping);
}

void RigidBody::setIsActive(bool active)
{
	CollisionBody::setIsActive(active);
	for (JointListElement *element = mJointsList; element != nullptr; element = element->next)
		element->joint->updateSimulationMembership();
}

void RigidBody::addJointListElement(JointListElement &element)
{
	element.next = mJointsList;
	mJointsList = &element;
}

void RigidBody::removeJointListElement(JointListElement &element) noexcept
{
	JointListElement **link = &mJointsList;
	while (*link != &element)
		link = &(*link)->next;
	*link = element.next;
}

void RigidBody::setMass(float mass)
{
	if (getType() != BodyType::Dynamic)
		return;
	mMass = mass > 0.0f ? mass : 1.0f;
	mInverseMass = positiveInverse(mMass);
	updateBulletMassProperties();
}

void RigidBody::setInertiaTensorLocal(const Matrix3x3 &inertiaTensor)
{
	setInverseInertiaTensorLocal(inverseInertiaTensor(inertiaTensor));
}

void RigidBody::setInverseInertiaTensorLocal(const Matrix3x3 &inverseInertiaTensor)
{
	// Kept for a later switch to dynamic; recomputations from the shapes never override it.
	mUserInverseInertiaTensorLocal = inverseInertiaTensor;
	mIsInertiaTensorSetByUser = true;
	if (getType() != BodyType::Dynamic)
		return;
	mInverseInertiaTensorLocal = inverseInertiaTensor;
	updateInertiaTensorInverseWorld();
	updateBulletMassProperties();
}

void RigidBody::setCenterOfMassLocal(const Vector3 &centerOfMass)
{
	if (getType() != BodyType::Dynamic)
		return;
	mIsCenterOfMassSetByUser = true;
	const Vector3 oldCenterOfMass = mCenterOfMassWorld;
	mCenterOfMassLocal = centerOfMass;
	mCenterOfMassWorld = getTransform() * mCenterOfMassLocal;
	// The velocity of the body's points stays as it was: the new centre of mass moves as that point did.
	mLinearVelocity += mAngularVelocity.cross(mCenterOfMassWorld - oldCenterOfMass);
	updateBulletMassProperties();
}

void RigidBody::setLinearVelocity(const Vector3 &velocity)
{
	setVelocity(mLinearVelocity, velocity);
}

void RigidBody::setAngularVelocity(const Vector3 &velocity)
{
	setVelocity(mAngularVelocity, velocity);
}

void RigidBody::setMaterial(const Material &material)
{
	mMaterial = material;
}

void RigidBody::applyForceToCenterOfMass(const Vector3 &force)
{
	if (!prepareForceApplication())
		return;
	mExternalForce += force;
}

void RigidBody::applyTorque(const Vector3 &torque)
{
	if (!prepareForceApplication())
		return;
	mExternalTorque += torque;
}

void RigidBody::applyForce(const Vector3 &force, const Vector3 &point)
{
	if (!prepareForceApplication())
		return;
	mExternalForce += force;
	mExternalTorque += (point - mCenterOfMassWorld).cross(force);
}

void RigidBody::prepareForSolver(float timeStep, const Vector3 &gravity, bool isWorldGravityEnabled)
{
	// Damping as (1 - d)^dt with no clamp of d to [0, 1]; Bullet's own damping, which clamps, stays 0.
	const float linearDamping = dampingFactor(mLinearDamping, timeStep);
	const float angularDamping = dampingFactor(mAngularDamping, timeStep);
	Vector3 force = mExternalForce;
	if (mIsGravityEnabled && isWorldGravityEnabled)
		force += mMass * gravity;
	// The solver adds dt/m·F and dt·I⁻¹·τ to the velocities it is given; damping both parts gives the damped sum of
	// velocity and impulse, while a bounce is still measured by the speed before this step's forces.
	btRigidBody *body = getBulletBody().getRigidBody();
	body->setLinearVelocity(toBullet(mLinearVelocity * linearDamping));
	body->setAngularVelocity(toBullet(mAngularVelocity * angularDamping));
	body->applyCentralForce(toBullet(force * linearDamping));
	body->applyTorque(toBullet(mExternalTorque * angularDamping));
}

void RigidBody::readSimulatedState(float timeStep)
{
	const BulletBody &bullet = getBulletBody();
	const btRigidBody *body = bullet.getRigidBody();
	mLinearVelocity = fromBullet(body->getLinearVelocity());
	mAngularVelocity = fromBullet(body->getAngularVelocity());
	if (!bullet.hasMovedSincePlaced())
		return;
	storeTransformFromBullet();
	// Bullet's origin is the centre of mass it integrated.
	mCenterOfMassWorld = fromBullet(body->getWorldTransform().getOrigin());
	updateInertiaTensorInverseWorld();
	updateBroadPhase(timeStep * mLinearVelocity);
}

float RigidBody::updateSleepTime(float timeStep, float sleepLinearVelocity, float sleepAngularVelocity)
{
	const bool tooFast = mLinearVelocity.lengthSquare() > sleepLinearVelocity * sleepLinearVelocity ||
	                     mAngularVelocity.lengthSquare() > sleepAngularVelocity * sleepAngularVelocity;
	setSleepTime(tooFast || !isAllowedToSleep() ? 0.0f : getSleepTime() + timeStep);
	return getSleepTime();
}

void RigidBody::resetForces()
{
	mExternalForce = Vector3();
	mExternalTorque = Vector3();
}

void RigidBody::updateDerivedState()
{
	mCenterOfMassWorld = getTransform() * mCenterOfMassLocal;
	updateInertiaTensorInverseWorld();
}

void RigidBody::onTypeStored()
{
	updateBulletMassProperties();
}

void RigidBody::recomputeMassInformation()
{
	mMass = 0.0f;
	mInverseMass = 0.0f;
	if (!mIsInertiaTensorSetByUser)
		mInverseInertiaTensorLocal.setToZero();
	if (!mIsCenterOfMassSetByUser)
		mCenterOfMassLocal = Vector3();
	const Vector3 oldCenterOfMass = mCenterOfMassWorld;
	mCenterOfMassWorld = getTransform().position;
	if (getType() == BodyType::Dynamic)
	{
		Vector3 weightedPositions;
		for (const ProxyShape *proxyShape = getProxyShapesList(); proxyShape != nullptr; proxyShape = proxyShape->getNext())
		{
			mMass += proxyShape->getMass();
			weightedPositions += proxyShape->getLocalToBodyTransform().position * proxyShape->getMass();
		}
		mInverseMass = positiveInverse(mMass);
		if (mInverseMass > 0.0f)
		{
			if (!mIsCenterOfMassSetByUser)
				mCenterOfMassLocal = weightedPositions * mInverseMass;
			mCenterOfMassWorld = getTransform() * mCenterOfMassLocal;
			if (!mIsInertiaTensorSetByUser)
			{
				Matrix3x3 inertiaTensor;
				for (const ProxyShape *proxyShape = getProxyShapesList(); proxyShape != nullptr;
				     proxyShape = proxyShape->getNext())
					inertiaTensor = inertiaTensor + inertiaAboutCenterOfMass(*proxyShape, mCenterOfMassLocal);
				mInverseInertiaTensorLocal = inverseInertiaTensor(inertiaTensor);
			}
			mLinearVelocity += mAngularVelocity.cross(mCenterOfMassWorld - oldCenterOfMass);
		}
	}
	updateInertiaTensorInverseWorld();
}

void RigidBody::updateBulletMassProperties()
{
	BulletBody &bullet = getBulletBody();
	btRigidBody *body = bullet.getRigidBody();
	const bool isStatic = getType() == BodyType::Static;
	// Bullet keeps static and moving bodies apart: crossing between them needs the body taken out and put back.
	const bool reinsert = isInBulletWorld() && body->isStaticObject() != isStatic;
	if (reinsert)
		removeFromBulletWorld();
	btMatrix3x3 axes;
	const btVector3 inverseMoments = principalAxes(mInverseInertiaTensorLocal, axes);
	const btVector3 none(0.0f, 0.0f, 0.0f);
	const bool hasInverseMass = mInverseMass != 0.0f;
	body->setMassProps(isStatic ? 0.0f : (hasInverseMass ? 1.0f / mInverseMass : cImmovableMass), none);
	body->setLinearFactor(hasInverseMass ? btVector3(1.0f, 1.0f, 1.0f) : none);
	body->setInvInertiaDiagLocal(isStatic ? none : inverseMoments);
	body->updateInertiaTensor();
	const btTransform frame(axes, toBullet(mCenterOfMassLocal));
	if (!(frame == bullet.frame))
	{
		bullet.frame = frame;
		applyBulletFrame();
		for (JointListElement *element = mJointsList; element != nullptr; element = element->next)
			element->joint->followBulletFrames();
	}
	if (reinsert)
		addToBulletWorld();
}

void RigidBody::updateInertiaTensorInverseWorld()
{
	const Matrix3x3 rotation = getTransform().orientation.getMatrix();
	mInverseInertiaTensorWorld = (rotation * mInverseInertiaTensorLocal) * rotation.getTranspose();
}

void RigidBody::setVelocity(Vector3 &member, const Vector3 &velocity)
{
	if (getType() == BodyType::Static)
		return;
	member = velocity;
	if (velocity.lengthSquare() > 0.0f)
		setIsSleeping(false);
}

bool RigidBody::prepareForceApplication()
{
	if (getType() != BodyType::Dynamic)
		return false;
	if (isSleeping())
		setIsSleeping(false);
	return true;
}

} // namespace kestrune
