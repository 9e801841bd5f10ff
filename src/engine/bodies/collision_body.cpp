/*
 * Keeps one body consistent in three places: its own transform and linked list of proxy shapes,
 * its Bullet object with a compound of child shapes, and the broad phase, where each proxy shape
 * of an active body has a node. A move is stored in the body first and then passed on to Bullet
 * and the broad phase. Attaching, detaching and activating change the same three places, in an
 * order that leaves nothing half done if an insertion throws. Cached contacts are reset whenever
 * the carried shape, the frame or the filter bits change.
 */
#include "engine/bodies/collision_body.h"

#include "engine/bodies/bullet_body.h"
#include "engine/bodies/bullet_mark.h"
#include "engine/bodies/bullet_conversions.h"
#include "engine/bodies/proxy_shape.h"
#include "engine/shapes/bullet_child_shape.h"
#include "engine/broadphase/broad_phase.h"
#include "engine/worlds/bullet_world.h"
#include "engine/worlds/collision_world.h"

namespace kestrune {

namespace {

// Makes a plain collision object, not a rigid body, so BulletBody::place sets its world transform
// directly. The constructor gives it its shape.
std::unique_ptr<BulletBody> createCollisionObjectBody()
{
	auto bullet = std::make_unique<BulletBody>();
	bullet->object = std::make_unique<btCollisionObject>();
	// A collision body is found by contacts and queries but pushes nothing and is pushed by nothing.
	bullet->object->setCollisionFlags(bullet->object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
	return bullet;
}

// The user pointer is the only link from a child back to its proxy shape. Child indexes cannot
// serve, because the list puts the newest shape first and the compound orders its children its own
// way.
ProxyShape *proxyShapeOfChild(const btCompoundShape &compound, int index)
{
	return static_cast<ProxyShape *>(compound.getChildShape(index)->getUserPointer());
}

// Takes the proxy shape out of the list that starts at head; it must be in it.
void unlink(ProxyShape *&head, ProxyShape *proxyShape)
{
	if (head == proxyShape)
	{
		head = proxyShape->getNext();
		return;
	}
	// Walks to the predecessor. Taking B out of A, B, C stops at A, whose next becomes C.
	ProxyShape *previous = head;
	while (previous->getNext() != proxyShape)
		previous = previous->getNext();
	previous->setNext(proxyShape->getNext());
}

} // namespace

CollisionBody::CollisionBody(CollisionWorld &world, const Transform &transform, uint32_t id)
    : CollisionBody(world, transform, id, createCollisionObjectBody())
{
	// Done once the delegated constructor has finished, since the object needs its shape and pose
	// before Bullet computes its box.
	addToBulletWorld();
}

// Leaves the object outside the Bullet world; whoever delegates here must add it afterwards.
CollisionBody::CollisionBody(CollisionWorld &world, const Transform &transform, uint32_t id, std::unique_ptr<BulletBody> bullet)
    : Body(id), mWorld(world), mTransform(transform), mType(BodyType::Dynamic), mBullet(std::move(bullet))
{
	mBullet->object->setCollisionShape(&mBullet->compound);
	mBullet->object->setUserPointer(this);
	markAsOurs(*mBullet->object);
	placeInBullet();
}

CollisionBody::~CollisionBody()
{
	// Bullet and the broad phase must let go before the proxy shapes are deleted, as both still
	// refer to them. For an inactive body both calls find nothing to remove.
	removeFromBulletWorld();
	removeFromBroadPhase();
	while (mProxyShapes != nullptr)
	{
		ProxyShape *next = mProxyShapes->getNext();
		delete mProxyShapes;
		mProxyShapes = next;
	}
}

void CollisionBody::setTransform(const Transform &transform)
{
	moveTo(transform, Vector3());
}

void CollisionBody::setType(BodyType type)
{
	// Stored first, because syncActivationState reads the type.
	storeType(type);
	if (type == BodyType::Static)
		updateBroadPhase(Vector3());
	onTypeStored();
}

ProxyShape *CollisionBody::addCollisionShape(CollisionShape *shape, const Transform &localToBody)
{
	return attachProxyShape(shape, localToBody, 1.0f);
}

void CollisionBody::removeCollisionShape(ProxyShape *proxyShape) noexcept
{
	detachProxyShape(proxyShape);
}

void CollisionBody::setIsActive(bool active)
{
	// Without this test a second activation would add the object and its nodes twice.
	if (active == isActive())
		return;
	if (active)
	{
		// The tree's insertions are the step that can throw, and they undo themselves; Bullet allocates through malloc
		// and throws nothing.
		addToBroadPhase();
		addToBulletWorld();
	}
	else
	{
		removeFromBroadPhase();
		removeFromBulletWorld();
	}
	// The flag changes last, so a throw while activating leaves the body inactive and out of both
	// structures.
	Body::setIsActive(active);
}

void CollisionBody::setIsSleeping(bool sleeping)
{
	// The flag must be stored first, as the activation state is derived from it.
	Body::setIsSleeping(sleeping);
	syncActivationState();
}

void CollisionBody::onFilterBitsChanged()
{
	resetContacts();
}

void CollisionBody::onProxyShapeMoved(ProxyShape &proxyShape)
{
	// Moves every child again, but only the proxy shape that moved needs a new box in the broad
	// phase.
	applyBulletFrame();
	if (proxyShape.getBroadPhaseId() >= 0)
		mWorld.getBroadPhase().updateProxyShape(proxyShape, Vector3());
}

AABB CollisionBody::getAABB() const
{
	AABB aabb;
	if (mProxyShapes == nullptr)
		return aabb;
	// Starts from the first shape's box and not from the default one, which would otherwise count
	// as part of the body.
	aabb = mProxyShapes->computeWorldAABB();
	for (const ProxyShape *proxyShape = mProxyShapes->getNext(); proxyShape != nullptr; proxyShape = proxyShape->getNext())
		aabb.mergeWithAABB(proxyShape->computeWorldAABB());
	return aabb;
}

bool CollisionBody::testAABBOverlap(const AABB &box) const
{
	return box.testCollision(getAABB());
}

bool CollisionBody::testPointInside(const Vector3 &worldPoint) const
{
	for (const ProxyShape *proxyShape = mProxyShapes; proxyShape != nullptr; proxyShape = proxyShape->getNext())
		if (proxyShape->testPointInside(worldPoint))
			return true;
	return false;
}

bool CollisionBody::raycast(const Ray &ray, RaycastInfo &outHit) const
{
	if (!isActive())
		return false;
	// A copy that gets shorter with each hit, so later shapes can only win by being nearer. After
	// a hit at 0.8 the ray ends there; a hit at 0.3 then replaces it, and a shape at 0.5 is out of
	// reach.
	Ray clipped = ray;
	bool hit = false;
	for (ProxyShape *proxyShape = mProxyShapes; proxyShape != nullptr; proxyShape = proxyShape->getNext())
		if (proxyShape->raycast(clipped, outHit))
		{
			clipped.maxFraction = outHit.hitFraction;
			hit = true;
		}
	return hit;
}

Vector3 CollisionBody::getWorldPoint(const Vector3 &localPoint) const
{
	return mTransform * localPoint;
}

Vector3 CollisionBody::getWorldVector(const Vector3 &localVector) const
{
	// Rotation only: a direction does not change with the body's position.
	return mTransform.orientation * localVector;
}

Vector3 CollisionBody::getLocalPoint(const Vector3 &worldPoint) const
{
	return mTransform.getInverse() * worldPoint;
}

Vector3 CollisionBody::getLocalVector(const Vector3 &worldVector) const
{
	// For a unit quaternion the conjugate is the inverse rotation.
	return mTransform.orientation.getConjugate() * worldVector;
}

void CollisionBody::moveTo(const Transform &transform, const Vector3 &displacement)
{
	// Everything below reads the stored transform, so it has to be set before the other steps.
	mTransform = transform;
	updateDerivedState();
	placeInBullet();
	updateBroadPhase(displacement);
}

// Nothing to derive for a plain collision body; moveTo calls this between storing the transform
// and placing the object.
void CollisionBody::updateDerivedState()
{
}

void CollisionBody::storeTransformFromBullet()
{
	// Undoes placeInBullet, which multiplies the body's transform by the frame. With an unrotated
	// frame at (1,0,0), an object at (5,0,0) means a body at (4,0,0).
	const btTransform body = mBullet->object->getWorldTransform() * mBullet->frame.inverse();
	Quaternion orientation = fromBullet(body.getRotation());
	orientation.normalize();
	// q and -q are the same rotation; the one nearer the previous orientation keeps the record continuous.
	if (orientation.dot(mTransform.orientation) < 0.0f)
		orientation *= -1.0f;
	mTransform = Transform(fromBullet(body.getOrigin()), orientation);
	// Marks this pose as known, so hasMovedSincePlaced stays false until Bullet moves the object
	// again. The broad phase is not updated here.
	mBullet->placed = mBullet->object->getWorldTransform();
}

ProxyShape *CollisionBody::attachProxyShape(CollisionShape *shape, const Transform &localToBody, float mass)
{
	// What can fail comes first, so that a failed attachment leaves the body as it was.
	auto proxyShape = std::make_unique<ProxyShape>(this, shape, localToBody, mass, mProxyShapes);
	if (isActive())
		mWorld.getBroadPhase().addProxyShape(*proxyShape);
	// Children are placed relative to the Bullet object and not to the body: with the frame at
	// (1,0,0), a shape at (3,0,0) in the body becomes a child at (2,0,0).
	mBullet->compound.addChildShape(mBullet->frame.inverse() * toBullet(localToBody),
	                                proxyShape->getBulletChildShape().shape.get());
	mProxyShapes = proxyShape.release();
	carryShape();
	return mProxyShapes;
}

void CollisionBody::detachProxyShape(ProxyShape *proxyShape) noexcept
{
	unlink(mProxyShapes, proxyShape);
	if (proxyShape->getBroadPhaseId() >= 0)
		mWorld.getBroadPhase().removeProxyShape(*proxyShape);
	btCompoundShape &compound = mBullet->compound;
	for (int i = 0; i < compound.getNumChildShapes(); ++i)
		if (proxyShapeOfChild(compound, i) == proxyShape)
		{
			// By index: removing by pointer would take out every child sharing it. Bullet leaves the box stale.
			compound.removeChildShapeByIndex(i);
			compound.recalculateLocalAabb();
			// Each proxy shape has one child, and the removal has changed the indexes.
			break;
		}
	// Before the proxy shape goes: the Bullet object may carry its shape.
	carryShape();
	delete proxyShape;
}

void CollisionBody::updateBroadPhase(const Vector3 &displacement)
{
	for (ProxyShape *proxyShape = mProxyShapes; proxyShape != nullptr; proxyShape = proxyShape->getNext())
		if (proxyShape->getBroadPhaseId() >= 0)
			mWorld.getBroadPhase().updateProxyShape(*proxyShape, displacement);
}

// Asks for a new pair check without recomputing any box, for changes that leave the shapes where
// they are.
void CollisionBody::askForBroadPhaseCheck()
{
	for (ProxyShape *proxyShape = mProxyShapes; proxyShape != nullptr; proxyShape = proxyShape->getNext())
		if (proxyShape->getBroadPhaseId() >= 0)
			mWorld.getBroadPhase().askForPairCheck(*proxyShape);
}

void CollisionBody::addToBulletWorld()
{
	mWorld.getBulletWorld().addObject(*mBullet->object);
	// A new body gets its first activation state here.
	syncActivationState();
}

void CollisionBody::removeFromBulletWorld() noexcept
{
	if (isInBulletWorld())
		mWorld.getBulletWorld().removeObject(*mBullet->object);
}

bool CollisionBody::isInBulletWorld() const
{
	// Bullet sets this handle when an object is added and clears it on removal, so no separate
	// flag is needed.
	return mBullet->object->getBroadphaseHandle() != nullptr;
}

void CollisionBody::syncActivationState()
{
	const bool resting = isSleeping() || mType == BodyType::Static;
	// An awake body is barred from falling asleep by Bullet's own rules, which leaves sleep to the
	// engine's flag. The forced call is needed because setActivationState refuses to leave
	// DISABLE_DEACTIVATION.
	mBullet->object->forceActivationState(resting ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
}

void CollisionBody::applyBulletFrame()
{
	const btTransform frameInverse = mBullet->frame.inverse();
	btCompoundShape &compound = mBullet->compound;
	// The AABB flag off: recomputing the compound's box after every child would cost the square of their number.
	for (int i = 0; i < compound.getNumChildShapes(); ++i)
		compound.updateChildTransform(i, frameInverse * toBullet(proxyShapeOfChild(compound, i)->getLocalToBodyTransform()),
		                              false);
	compound.recalculateLocalAabb();
	// Has to follow the child updates, since the choice depends on a lone child's transform. The
	// member carryShape is bypassed because contacts are reset below in any case.
	mBullet->carryShape();
	placeInBullet();
	// Cached contact points are in the old frame.
	resetContacts();
}

void CollisionBody::carryShape()
{
	// A first shape at the frame replaces the compound and resets contacts, a second brings the
	// compound back and resets them again, and a third changes nothing.
	if (mBullet->carryShape())
		resetContacts();
}

void CollisionBody::resetContacts()
{
	if (isInBulletWorld())
		mWorld.getBulletWorld().cleanPairsOf(*mBullet->object);
}

void CollisionBody::onTypeStored()
{
	syncActivationState();
}

void CollisionBody::addToBroadPhase()
{
	try
	{
		for (ProxyShape *proxyShape = mProxyShapes; proxyShape != nullptr; proxyShape = proxyShape->getNext())
			mWorld.getBroadPhase().addProxyShape(*proxyShape);
	}
	catch (...)
	{
		// Only the proxy shapes added so far have a node.
		removeFromBroadPhase();
		// Passed on so that setIsActive stops before it touches Bullet or the flag.
		throw;
	}
}

void CollisionBody::removeFromBroadPhase() noexcept
{
	// The id test lets this run on a partly added list as well as on a body with no nodes.
	for (ProxyShape *proxyShape = mProxyShapes; proxyShape != nullptr; proxyShape = proxyShape->getNext())
		if (proxyShape->getBroadPhaseId() >= 0)
			mWorld.getBroadPhase().removeProxyShape(*proxyShape);
}

void CollisionBody::placeInBullet()
{
	mBullet->place(toBullet(mTransform) * mBullet->frame);
	// Bullet would otherwise refresh the box only at its next collision pass, and queries made
	// before that would look in the old place.
	if (isInBulletWorld())
		mWorld.getBulletWorld().getCollisionWorld().updateSingleAabb(mBullet->object.get());
}

} // namespace kestrune
