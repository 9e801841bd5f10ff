#pragma once

#include "engine/broadphase/dynamic_aabb_tree.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kestrune {

class ProxyShape;

// The world's tree of enlarged boxes, one node per proxy shape of an active body, and the overlapping pairs found
// in it. A pair is searched for only around nodes that were inserted or refitted since the last search, and a pair
// found for the first time is reported as new.
class BroadPhase
{
public:
	void addProxyShape(ProxyShape &proxyShape);
	// Allocates nothing, so that it can serve destructors.
	void removeProxyShape(ProxyShape &proxyShape) noexcept;
	// Refits the node when the proxy shape's exact box has left its enlarged one.
	void updateProxyShape(ProxyShape &proxyShape, const Vector3 &displacement);
	// Searches around the node at the next pair search although it did not move.
	void askForPairCheck(const ProxyShape &proxyShape);

	// Drops the pairs whose enlarged boxes no longer overlap, then finds the pairs around the marked nodes, and
	// reports each one not known before.
	void computeNewPairs(const std::function<void(ProxyShape &, ProxyShape &)> &onNewPair);

	const AABB &getFatAABB(const ProxyShape &proxyShape) const;
	const DynamicAABBTree &getTree() const
	{
		return mTree;
	}

private:
	// Records the pair; false when it was known already.
	bool addPair(int32_t nodeA, int32_t nodeB);
	// Forgets the node's pairs whose enlarged boxes no longer overlap.
	void dropPartedPairs(int32_t nodeId) noexcept;
	void reportPairsAround(int32_t nodeId, const std::function<void(ProxyShape &, ProxyShape &)> &onNewPair);

	DynamicAABBTree mTree;
	// Nodes to search around at the next pair search; one may appear twice.
	std::vector<int32_t> mMarkedNodes;
	// Each known pair under both of its nodes, so that a node's pairs are found without looking at the others.
	std::unordered_map<int32_t, std::unordered_set<int32_t>> mPartners;
};

} // namespace kestrune
