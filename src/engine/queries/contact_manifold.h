#pragma once

#include <cstdint>

namespace kestrune {

class CollisionBody;
class ContactPoint;
class ProxyShape;

// The contact points between two proxy shapes that share one normal direction, 1 to 4 of them, linked to the other
// manifolds of the same pair.
class ContactManifold
{
public:
	// The points are linked already, starting at firstPoint.
	ContactManifold(ProxyShape *shape1, ProxyShape *shape2, ContactPoint *firstPoint, int8_t nbContactPoints);
	ContactManifold(const ContactManifold &) = delete;
	ContactManifold &operator=(const ContactManifold &) = delete;

	ProxyShape *getShape1() const
	{
		return mShape1;
	}
	ProxyShape *getShape2() const
	{
		return mShape2;
	}
	CollisionBody *getBody1() const;
	CollisionBody *getBody2() const;
	int8_t getNbContactPoints() const
	{
		return mNbContactPoints;
	}
	ContactPoint *getContactPoints() const
	{
		return mContactPoints;
	}

	ContactManifold *getPrevious() const
	{
		return mPrevious;
	}
	ContactManifold *getNext() const
	{
		return mNext;
	}
	// Makes this manifold the one after previous.
	void linkAfter(ContactManifold &previous);

private:
	ProxyShape *mShape1;
	ProxyShape *mShape2;
	ContactPoint *mContactPoints;
	int8_t mNbContactPoints;
	ContactManifold *mPrevious = nullptr;
	ContactManifold *mNext = nullptr;
};

} // namespace kestrune
