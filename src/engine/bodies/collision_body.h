#pragma once

#include "engine/interface_types.h"

#include "engine/bodies/body.h"
#include "engine/bodies/body_type.h"
#include "engine/math/aabb.h"
#include "engine/math/transform.h"

#include <memory>

namespace kestrune {

class CollisionShape;
class CollisionWorld;
class ProxyShape;
// The body's object in the simulation underneath; defined in the private bullet_body.h.
struct BulletBody;

// A body that takes part in collision detection: its transform, its type and its proxy shapes, newest first.
class CollisionBody : public Body
{
public:
	CollisionBody(CollisionWorld &world, const Transform &transform, uint32_t id);
	~CollisionBody() override;

	// The record handed out by address: every setter and every step of the world keep it current.
	const Transform &getTransform() const
	{
		return mTransform;
	}
	// Stores the transform and renews the body's place in collision detection.
	virtual void setTransform(const Transform &transform);

	BodyType getType() const
	{
		return mType;
	}
	// Stores the type; a static body's place in collision detection is renewed.
	void setType(BodyType type);

	// A new proxy shape of mass 1 at the head of the list; mass properties are not recomputed.
	virtual ProxyShape *addCollisionShape(CollisionShape *shape, const Transform &localToBody);
	// Unlinks the proxy shape, takes it out of collision detection and destroys it; allocates nothing, so cannot fail.
	virtual void removeCollisionShape(ProxyShape *proxyShape) noexcept;
	ProxyShape *getProxyShapesList() const
	{
		return mProxyShapes;
	}

	// All or nothing: a failed activation leaves the body inactive, and deactivation cannot fail.
	void setIsActive(bool active) override;
	void setIsSleeping(bool sleeping) override;

	BulletBody &getBulletBody() const
	{
		return *mBullet;
	}

	// Called when a proxy shape's filter bits change: contacts cached for the old bits are dropped.
	void onFilterBitsChanged();
	// Called when a proxy shape's local-to-body transform changes: Bullet's shape follows it and the shape's enlarged
	// box is refitted if the shape has left it.
	void onProxyShapeMoved(ProxyShape &proxyShape);

	// The world box around all the proxy shapes, each placed now; all zero without shapes.
	AABB getAABB() const;
	// Whether the box overlaps the body's world box, the box's corners compared first; touching counts.
	bool testAABBOverlap(const AABB &box) const;
	// Whether the world point lies inside one of the proxy shapes, asked in list order.
	bool testPointInside(const Vector3 &worldPoint) const;
	// The nearest hit of the world ray on the proxy shapes: each is cast in list order with the ray shortened to the
	// nearest hit so far. False, with the record as it was, when nothing is hit or the body is not active.
	bool raycast(const Ray &ray, RaycastInfo &outHit) const;

	// Conversions by the body's transform as stored, its orientation not normalised.
	Vector3 getWorldPoint(const Vector3 &localPoint) const;
	Vector3 getWorldVector(const Vector3 &localVector) const;
	Vector3 getLocalPoint(const Vector3 &worldPoint) const;
	Vector3 getLocalVector(const Vector3 &worldVector) const;

protected:
	CollisionBody(CollisionWorld &world, const Transform &transform, uint32_t id, std::unique_ptr<BulletBody> bullet);

	void storeType(BodyType type)
	{
		mType = type;
	}
	// Stores the transform, brings what derives from it up to date, places the Bullet object and refits the
	// proxy shapes' enlarged boxes with the displacement.
	void moveTo(const Transform &transform, const Vector3 &displacement);
	// What a derived body keeps in world space besides the transform (a rigid body's centre of mass and inertia).
	virtual void updateDerivedState();
	// Writes the transform record from a pose Bullet reached, keeping the sign of the quaternion continuous.
	void storeTransformFromBullet();
	// A new proxy shape at the head of the list, its Bullet shape in the compound and its box in the tree.
	ProxyShape *attachProxyShape(CollisionShape *shape, const Transform &localToBody, float mass);
	// The inverse: unlinks, takes out and destroys.
	void detachProxyShape(ProxyShape *proxyShape) noexcept;
	// Refits every proxy shape's enlarged box to the body's transform.
	void updateBroadPhase(const Vector3 &displacement);
	// Marks every proxy shape for a search of new overlapping pairs.
	void askForBroadPhaseCheck();
	void addToBulletWorld();
	void removeFromBulletWorld() noexcept;
	bool isInBulletWorld() const;
	// Bullet's activation state from the engine's flags: a sleeping or static body is left out of Bullet's step.
	void syncActivationState();
	// Places the Bullet object and its compound children for a new frame of the Bullet object within the body.
	void applyBulletFrame();
	// Gives the Bullet object its compound or its one proxy shape's own shape, whichever fits now.
	void carryShape();
	// Drops the contacts Bullet cached for the body's pairs.
	void resetContacts();
	// Called after the collision-body change of type, so that Bullet's object follows it.
	virtual void onTypeStored();

private:
	// All or nothing: when one box cannot be added, those added before it are taken out again.
	void addToBroadPhase();
	void removeFromBroadPhase() noexcept;
	void placeInBullet();

	CollisionWorld &mWorld;
	Transform mTransform;
	BodyType mType;
	ProxyShape *mProxyShapes = nullptr;
	std::unique_ptr<BulletBody> mBullet;
};

} // namespace kestrune
