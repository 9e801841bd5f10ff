#pragma once

#include "engine/queries/contact_manifold.h"
#include "engine/queries/contact_manifold_list_element.h"
#include "engine/queries/contact_point.h"

#include <deque>
#include <vector>

namespace kestrune {

class ProxyShape;

// The manifolds of one pair of proxy shapes in contact, built for one report from the raw points of the narrow
// phase, and released with the report.
class ContactReport
{
public:
	// A point where the two shapes penetrate: the unit normal from shape 1 towards shape 2 and each shape's deepest
	// point, all in world space, and the depth, positive.
	struct RawPoint
	{
		Vector3 normal;
		float depth;
		Vector3 worldPointOnShape1;
		Vector3 worldPointOnShape2;
	};

	// Groups the points by normal, keeps at most four of each group (those that span the largest area) and at most
	// maxManifolds groups (the deepest).
	ContactReport(ProxyShape &shape1, ProxyShape &shape2, const std::vector<RawPoint> &points, int maxManifolds);
	ContactReport(const ContactReport &) = delete;
	ContactReport &operator=(const ContactReport &) = delete;

	// The head of the list of manifolds, which runs against their own links; null when the shapes do not touch.
	ContactManifoldListElement *getManifoldList()
	{
		return mElements.empty() ? nullptr : &mElements.back();
	}

private:
	// Deques, so that the records stay where they are while more are added.
	std::deque<ContactPoint> mPoints;
	std::deque<ContactManifold> mManifolds;
	std::deque<ContactManifoldListElement> mElements;
};

} // namespace kestrune
