/*
 * Answers ray, box, overlap and contact queries by narrowing down proxy shapes by box before any
 * exact test. Queries over the world or around one body take candidates from the broad phase's
 * tree of enlarged boxes, while the shape queries that name two bodies walk both shape lists and
 * compare exact world boxes, so they need no tree node. Surviving pairs go to the narrow phase: an
 * overlap query asks whether it yields a point, and a contact query turns the points into a
 * ContactReport for the callback.
 */
#include "engine/queries/collision_detection.h"

#include "engine/bodies/collision_body.h"
#include "engine/bodies/proxy_shape.h"
#include "engine/queries/collision_callback.h"
#include "engine/queries/contact_report.h"
#include "engine/queries/narrow_phase.h"
#include "engine/queries/overlap_callback.h"
#include "engine/queries/raycast_callback.h"
#include "engine/worlds/collision_world.h"

#include <algorithm>
#include <cfloat>
#include <functional>
#include <vector>

namespace kestrune {

namespace {

ProxyShape &proxyShapeOf(const DynamicAABBTree &tree, int32_t nodeId)
{
	return *static_cast<ProxyShape *>(tree.getData(nodeId));
}

// Gathers the ids first, so that callbacks and nested tree searches run after this traversal has
// ended.
std::vector<int32_t> nodesOverlapping(const DynamicAABBTree &tree, const AABB &box)
{
	std::vector<int32_t> nodes;
	tree.reportAllShapesOverlappingWithAABB(box, [&](int32_t nodeId) { nodes.push_back(nodeId); });
	return nodes;
}

// One shared bit is enough: bits 0x0006 meet mask 0x0004, while a mask of 0 rejects every shape.
bool meetsMask(const ProxyShape &proxyShape, uint16_t categoryMask)
{
	return (proxyShape.getCollisionCategoryBits() & categoryMask) != 0;
}

// The bodies a query has reported so far, so that each is reported once.
bool wasReported(const std::vector<CollisionBody *> &reported, const CollisionBody *body)
{
	return std::find(reported.begin(), reported.end(), body) != reported.end();
}

void reportOverlap(std::vector<CollisionBody *> &reported, CollisionBody *body, OverlapCallback &callback)
{
	reported.push_back(body);
	callback.notifyOverlap(body);
}

// Every pair of a shape of body1 and a shape of body2 whose exact world boxes overlap.
template <typename Visit> void forEachPairWithOverlappingBoxes(const CollisionBody &body1, const CollisionBody &body2, Visit visit)
{
	// A false answer from visit ends both loops, not just the inner one.
	for (ProxyShape *shape1 = body1.getProxyShapesList(); shape1 != nullptr; shape1 = shape1->getNext())
	{
		const AABB box1 = shape1->computeWorldAABB();
		for (ProxyShape *shape2 = body2.getProxyShapesList(); shape2 != nullptr; shape2 = shape2->getNext())
			if (box1.testCollision(shape2->computeWorldAABB()) && !visit(*shape1, *shape2))
				return;
	}
}

} // namespace

CollisionDetection::CollisionDetection(CollisionWorld &world) : mWorld(world)
{
}

// Defined here because destroying the unique_ptr needs NarrowPhase complete, and the header only
// declares it.
CollisionDetection::~CollisionDetection() = default;

void CollisionDetection::raycast(const Ray &ray, RaycastCallback &callback, uint16_t categoryMask) const
{
	const DynamicAABBTree &tree = mWorld.getBroadPhase().getTree();
	// Runs during the tree's traversal, on the clipped ray the tree hands over. A shape that is
	// filtered out or missed answers -1 without reaching the callback.
	const auto castAgainst = [&](int32_t nodeId, const Ray &clipped) {
		ProxyShape &proxyShape = proxyShapeOf(tree, nodeId);
		if (!meetsMask(proxyShape, categoryMask))
			return -1.0f;
		// Zeroing alone would leave 0 in both indices, which reads as a first subpart or triangle,
		// so they start at -1.
		RaycastInfo hit{};
		hit.meshSubpart = -1;
		hit.triangleIndex = -1;
		if (!proxyShape.raycast(clipped, hit))
			return -1.0f;
		return callback.notifyRaycastHit(hit);
	};
	// By reference, which the function wrapper holds without allocating.
	tree.raycast(ray, std::cref(castAgainst));
}

void CollisionDetection::testAABBOverlap(const AABB &box, OverlapCallback &callback, uint16_t categoryMask) const
{
	const DynamicAABBTree &tree = mWorld.getBroadPhase().getTree();
	std::vector<CollisionBody *> reported;
	for (const int32_t nodeId : nodesOverlapping(tree, box))
	{
		const ProxyShape &proxyShape = proxyShapeOf(tree, nodeId);
		// A body with three shapes in the box is reported at the first one that meets the mask.
		if (meetsMask(proxyShape, categoryMask) && !wasReported(reported, proxyShape.getBody()))
			reportOverlap(reported, proxyShape.getBody(), callback);
	}
}

bool CollisionDetection::testAABBOverlap(const CollisionBody &body1, const CollisionBody &body2) const
{
	if (!body1.isActive() || !body2.isActive())
		return false;
	return body1.getAABB().testCollision(body2.getAABB());
}

template <typename Visit>
void CollisionDetection::forEachCandidate(const CollisionBody &body, uint16_t categoryMask, Visit visit) const
{
	const BroadPhase &broadPhase = mWorld.getBroadPhase();
	for (ProxyShape *shape = body.getProxyShapesList(); shape != nullptr; shape = shape->getNext())
	{
		// A negative id marks a shape without a tree node, so there is no enlarged box to search
		// with.
		if (shape->getBroadPhaseId() < 0)
			continue;
		for (const int32_t nodeId : nodesOverlapping(broadPhase.getTree(), broadPhase.getFatAABB(*shape)))
		{
			ProxyShape &other = proxyShapeOf(broadPhase.getTree(), nodeId);
			// The search box is the shape's own, so the tree also finds that shape and its
			// siblings; comparing bodies drops them.
			if (other.getBody() != &body && meetsMask(other, categoryMask))
				visit(*shape, other);
		}
	}
}

void CollisionDetection::testOverlap(const CollisionBody &body, OverlapCallback &callback, uint16_t categoryMask)
{
	std::vector<CollisionBody *> reported;
	forEachCandidate(body, categoryMask, [&](const ProxyShape &shape, const ProxyShape &other) {
		// The lookup comes first to spare the narrow phase further pairs with a body already
		// reported.
		if (!wasReported(reported, other.getBody()) && testOverlap(shape, other))
			reportOverlap(reported, other.getBody(), callback);
	});
}

bool CollisionDetection::testOverlap(const CollisionBody &body1, const CollisionBody &body2)
{
	bool overlap = false;
	forEachPairWithOverlappingBoxes(body1, body2, [&](const ProxyShape &shape1, const ProxyShape &shape2) {
		overlap = testOverlap(shape1, shape2);
		// Stops at the first hit; going on would let a later miss overwrite the true result.
		return !overlap;
	});
	return overlap;
}

void CollisionDetection::testCollision(const CollisionBody &body1, const CollisionBody &body2, CollisionCallback &callback)
{
	forEachPairWithOverlappingBoxes(body1, body2, [&](ProxyShape &shape1, ProxyShape &shape2) {
		reportContacts(shape1, shape2, callback);
		return true;
	});
}

void CollisionDetection::testCollision(const CollisionBody &body, CollisionCallback &callback, uint16_t categoryMask)
{
	forEachCandidate(body, categoryMask,
					 [&](ProxyShape &shape, ProxyShape &other) { reportContacts(shape, other, callback); });
}

void CollisionDetection::testCollision(CollisionCallback &callback)
{
	const BroadPhase &broadPhase = mWorld.getBroadPhase();
	const DynamicAABBTree &tree = broadPhase.getTree();
	// Spans the finite float range, so the overlap search serves to list the tree's nodes.
	const AABB everywhere(Vector3(-FLT_MAX, -FLT_MAX, -FLT_MAX), Vector3(FLT_MAX, FLT_MAX, FLT_MAX));
	std::vector<int32_t> nodes = nodesOverlapping(tree, everywhere);
	// Makes the outer loop follow node ids rather than the order of the traversal.
	std::sort(nodes.begin(), nodes.end());
	for (const int32_t nodeId : nodes)
	{
		ProxyShape &shape1 = proxyShapeOf(tree, nodeId);
		for (const int32_t otherId : nodesOverlapping(tree, tree.getFatAABB(nodeId)))
		{
			ProxyShape &shape2 = proxyShapeOf(tree, otherId);
			// Overlapping nodes 3 and 7 find each other; only the visit from 3 passes, so the pair
			// is tested once. The strict comparison also drops a node's match with itself.
			if (otherId > nodeId && shape2.getBody() != shape1.getBody() && shape1.canCollideWith(shape2))
				reportContacts(shape1, shape2, callback);
		}
	}
}

AABB CollisionDetection::getWorldAABB(const ProxyShape &proxyShape) const
{
	if (proxyShape.getBroadPhaseId() < 0)
		return AABB();
	return mWorld.getBroadPhase().getFatAABB(proxyShape);
}

NarrowPhase &CollisionDetection::getNarrowPhase()
{
	// Creation writes the member, which is why the queries that reach the narrow phase are not
	// const. Later queries reuse the same instance.
	if (mNarrowPhase == nullptr)
		mNarrowPhase = std::make_unique<NarrowPhase>();
	return *mNarrowPhase;
}

bool CollisionDetection::testOverlap(const ProxyShape &shape1, const ProxyShape &shape2)
{
	return !getNarrowPhase().computeContacts(shape1, shape2).empty();
}

void CollisionDetection::reportContacts(ProxyShape &shape1, ProxyShape &shape2, CollisionCallback &callback)
{
	const std::vector<ContactReport::RawPoint> points = getNarrowPhase().computeContacts(shape1, shape2);
	// Without points there is no contact, so the callback is not called for a pair whose boxes
	// merely overlap.
	if (points.empty())
		return;
	// The report is a local that owns the points, manifolds and list elements, so the list in info
	// dangles once this function returns.
	ContactReport report(shape1, shape2, points, NarrowPhase::getMaxManifolds(shape1, shape2));
	const CollisionCallback::CollisionCallbackInfo info{report.getManifoldList(), shape1.getBody(), shape2.getBody(),
														&shape1, &shape2};
	callback.notifyContact(info);
}

} // namespace kestrune
