/*
 * Builds a contact point from its geometry alone, unlinked at first; linkAfter then chains the
 * points of one manifold in both directions.
 */
#include "engine/queries/contact_point.h"

namespace kestrune {

ContactPoint::ContactPoint(const Vector3 &normal, float penetrationDepth, const Vector3 &localPointOnShape1,
						   const Vector3 &localPointOnShape2)
	: mNormal(normal), mPenetrationDepth(penetrationDepth), mLocalPointOnShape1(localPointOnShape1),
	  mLocalPointOnShape2(localPointOnShape2)
{
}

void ContactPoint::linkAfter(ContactPoint &previous)
{
	previous.mNext = this;
	mPrevious = &previous;
}

} // namespace kestrune
