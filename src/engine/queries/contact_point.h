#pragma once

#include "engine/math/vector3.h"

namespace kestrune {

// One point of contact between the two proxy shapes of a manifold, as a query finds it.
class ContactPoint
{
public:
	// normal: world frame, unit, from shape 1 towards shape 2; depth: positive, along the normal; each local point in
	// its own proxy shape's frame.
	ContactPoint(const Vector3 &normal, float penetrationDepth, const Vector3 &localPointOnShape1,
				 const Vector3 &localPointOnShape2);
	ContactPoint(const ContactPoint &) = delete;
	ContactPoint &operator=(const ContactPoint &) = delete;

	const Vector3 &getNormal() const
	{
		return mNormal;
	}
	float getPenetrationDepth() const
	{
		return mPenetrationDepth;
	}
	// Handed out by address: the records live as long as the point.
	const Vector3 &getLocalPointOnShape1() const
	{
		return mLocalPointOnShape1;
	}
	const Vector3 &getLocalPointOnShape2() const
	{
		return mLocalPointOnShape2;
	}
	// No solver step has seen a query's point: it has stored no impulse, and it is never a resting contact.
	float getPenetrationImpulse() const
	{
		return mPenetrationImpulse;
	}
	bool getIsRestingContact() const
	{
		return mIsRestingContact;
	}

	ContactPoint *getPrevious() const
	{
		return mPrevious;
	}
	ContactPoint *getNext() const
	{
		return mNext;
	}
	// Makes this point the one after previous.
	void linkAfter(ContactPoint &previous);

private:
	Vector3 mNormal;
	float mPenetrationDepth;
	Vector3 mLocalPointOnShape1;
	Vector3 mLocalPointOnShape2;
	float mPenetrationImpulse = 0.0f;
	bool mIsRestingContact = false;
	ContactPoint *mPrevious = nullptr;
	ContactPoint *mNext = nullptr;
};

} // namespace kestrune
