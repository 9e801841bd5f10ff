#pragma once

#include "engine/interface_types.h"

#include <cstdint>
#include <memory>

namespace kestrune {

class CollisionCallback;
class NarrowPhase;
class OverlapCallback;
class RaycastCallback;

// A world's queries: ray casts and box queries on its tree of enlarged boxes, and overlap and contact tests of its
// proxy shapes. None changes the world, and the contacts they report are built for the query alone.
class CollisionDetection
{
public:
	explicit CollisionDetection(CollisionWorld &world);
	~CollisionDetection();
	CollisionDetection(const CollisionDetection &) = delete;
	CollisionDetection &operator=(const CollisionDetection &) = delete;

	// Reports each proxy shape whose category bits meet the mask and that the ray hits, once; the callback's
	// answer ends, shortens or goes on with the cast.
	void raycast(const Ray &ray, RaycastCallback &callback, uint16_t categoryMask) const;
	// Reports, once each, the bodies with a proxy shape whose category bits meet the mask and whose enlarged box
	// overlaps the box.
	void testAABBOverlap(const AABB &box, OverlapCallback &callback, uint16_t categoryMask) const;
	// Whether the world boxes of the two bodies overlap; false when either is not active.
	bool testAABBOverlap(const CollisionBody &body1, const CollisionBody &body2) const;
	// Reports, once each, the other bodies with a proxy shape whose category bits meet the mask and that overlaps
	// a shape of the body; the body's shapes out of the tree (those of an inactive body) find nothing.
	void testOverlap(const CollisionBody &body, OverlapCallback &callback, uint16_t categoryMask);
	// Whether a shape of body1 overlaps a shape of body2, whatever their filter bits and active flags.
	bool testOverlap(const CollisionBody &body1, const CollisionBody &body2);
	// Reports each pair of a shape of body1 (as shape 1) and a shape of body2 in contact, whatever their filter bits
	// and active flags.
	void testCollision(const CollisionBody &body1, const CollisionBody &body2, CollisionCallback &callback);
	// Reports each pair of a shape of the body (as shape 1) and a shape of another body whose category bits meet the
	// mask, with overlapping enlarged boxes, in contact; an inactive body has no shape in the tree and reports nothing.
	void testCollision(const CollisionBody &body, CollisionCallback &callback, uint16_t categoryMask);
	// Reports each pair of proxy shapes of two bodies with overlapping enlarged boxes, whose filter bits pair them,
	// in contact; shape 1 is the one that has the lower node in the tree.
	void testCollision(CollisionCallback &callback);
	// The enlarged box the tree keeps for the proxy shape; all zero when it is not in the tree.
	AABB getWorldAABB(const ProxyShape &proxyShape) const;

private:
	// Made at the first contact query, so that a world that asks none pays nothing for it.
	NarrowPhase &getNarrowPhase();
	bool testOverlap(const ProxyShape &shape1, const ProxyShape &shape2);
	// One report for the pair when they are in contact.
	void reportContacts(ProxyShape &shape1, ProxyShape &shape2, CollisionCallback &callback);
	// The other bodies' proxy shapes whose enlarged boxes overlap that of a shape of the body in the tree.
	template <typename Visit> void forEachCandidate(const CollisionBody &body, uint16_t categoryMask, Visit visit) const;

	CollisionWorld &mWorld;
	std::unique_ptr<NarrowPhase> mNarrowPhase;
};

} // namespace kestrune
