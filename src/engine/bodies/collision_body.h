#pragma once

#include "engine/interface_types.h"

#include "engine/bodies/body.h"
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
	// Unlinks the proxy shape, takes it out of collision detection and destroys it.
	virtual void removeCollisionShape(ProxyShape *proxyShape);
	ProxyShape *getProxyShapesList() const
	{
		return mProxyShapes;
	}

	void setIsActive(bool active) override;
	void setIsSleeping(bool sleeping) override;

	CollisionWorld &getWorld() const
	{
		return mWorld;
	}
	BulletBody &getBulletBody() const
	{
		return *mBullet;
	}

	// Called when a proxy shape's filter bits change: contacts cached for the old bits are dropped.
	void onFilterBitsChanged();

protected:
	CollisionBody(CollisionWorld &world, const Transform &transform, uint32_t id, std::unique_ptr<BulletBody> bullet);

	void storeTransform(const Transform &transform)
	{
		mTransform = transform;
	}
	void storeType(BodyType type)
	{
		mType = type;
	}
	// Links a new proxy shape at the head of the list, puts its Bullet shape into the body and its box into the tree.
	ProxyShape *attachProxyShape(CollisionShape *shape, const Transform &localToBody, float mass);
	// The inverse: unlinks, takes out and destroys.
	void detachProxyShape(ProxyShape *proxyShape);
	// Brings every proxy shape's enlarged box up to date with the body's transform.
	void updateBroadPhase(const Vector3 &displacement);
	// Marks every proxy shape for a search of new overlapping pairs.
	void askForBroadPhaseCheck();
	// The transform of the Bullet object: the body transform composed with the frame the object uses in Bullet.
	virtual void updateBulletTransform();
	// Puts the Bullet object into, or takes it out of, the Bullet world.
	virtual void addToBulletWorld();
	void removeFromBulletWorld();
	void syncActivationState();
	// Rewrites every child transform of the compound shape for the frame the Bullet object uses.
	void updateChildTransforms(const Transform &bulletFrameInverse);

private:
	void addToBroadPhase();
	void removeFromBroadPhase();
	void destroyProxyShapes();

	CollisionWorld &mWorld;
	Transform mTransform;
	BodyType mType;
	ProxyShape *mProxyShapes = nullptr;
	std::unique_ptr<BulletBody> mBullet;
};

} // namespace kestrune
