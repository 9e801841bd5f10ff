#pragma once

#include "engine/queries/contact_report.h"

#include <memory>
#include <vector>

namespace kestrune {

class ProxyShape;

// The contacts of two proxy shapes as they are placed now, found by Bullet's contact algorithms through a dispatcher
// of the queries' own, so that the manifolds the world keeps for its steps are never touched.
class NarrowPhase
{
public:
	NarrowPhase();
	~NarrowPhase();
	NarrowPhase(const NarrowPhase &) = delete;
	NarrowPhase &operator=(const NarrowPhase &) = delete;

	// Every point where the two shapes penetrate; none when they are apart, touch or cannot collide.
	std::vector<ContactReport::RawPoint> computeContacts(const ProxyShape &shape1, const ProxyShape &shape2);
	// The manifolds a pair may have: one between two convex shapes, three when a concave shape takes part.
	static int getMaxManifolds(const ProxyShape &shape1, const ProxyShape &shape2);

private:
	struct Impl;
	std::unique_ptr<Impl> mImpl;
};

} // namespace kestrune
