#include "engine/worlds/broad_phase.h"

#include "engine/bodies/proxy_shape.h"

namespace kestrune {

namespace {

int32_t firstNode(uint64_t key)
{
	return static_cast<int32_t>(key >> 32);
}

int32_t secondNode(uint64_t key)
{
	return static_cast<int32_t>(key & 0xFFFFFFFFu);
}

} // namespace

void BroadPhase::addProxyShape(ProxyShape &proxyShape)
{
	const int32_t nodeId = mTree.addObject(proxyShape.computeWorldAABB(), &proxyShape);
	// All or nothing: a proxy shape is either in the tree and marked, or not in it at all.
	try
	{
		mMarkedNodes.insert(nodeId);
	}
	catch (...)
	{
		mTree.removeObject(nodeId);
		throw;
	}
	proxyShape.setBroadPhaseId(nodeId);
}

void BroadPhase::removeProxyShape(ProxyShape &proxyShape)
{
	const int32_t nodeId = proxyShape.getBroadPhaseId();
	// The tree hands the id out again: nothing of this node may stay behind.
	for (auto it = mPairs.begin(); it != mPairs.end();)
		it = firstNode(*it) == nodeId || secondNode(*it) == nodeId ? mPairs.erase(it) : std::next(it);
	mMarkedNodes.erase(nodeId);
	mTree.removeObject(nodeId);
	proxyShape.setBroadPhaseId(-1);
}

void BroadPhase::updateProxyShape(ProxyShape &proxyShape, const Vector3 &displacement)
{
	const int32_t nodeId = proxyShape.getBroadPhaseId();
	if (mTree.updateObject(nodeId, proxyShape.computeWorldAABB(), displacement))
		mMarkedNodes.insert(nodeId);
}

void BroadPhase::askForPairCheck(const ProxyShape &proxyShape)
{
	mMarkedNodes.insert(proxyShape.getBroadPhaseId());
}

void BroadPhase::computeNewPairs(const std::function<void(ProxyShape &, ProxyShape &)> &onNewPair)
{
	// A pair whose boxes have parted is forgotten, so that meeting again counts as new.
	for (auto it = mPairs.begin(); it != mPairs.end();)
	{
		const bool overlap = mTree.getFatAABB(firstNode(*it)).testCollision(mTree.getFatAABB(secondNode(*it)));
		it = overlap ? std::next(it) : mPairs.erase(it);
	}
	for (const int32_t nodeId : mMarkedNodes)
		reportPairsAround(nodeId, onNewPair);
	mMarkedNodes.clear();
}

const AABB &BroadPhase::getFatAABB(const ProxyShape &proxyShape) const
{
	return mTree.getFatAABB(proxyShape.getBroadPhaseId());
}

uint64_t BroadPhase::pairKey(int32_t nodeA, int32_t nodeB)
{
	const auto low = static_cast<uint32_t>(nodeA < nodeB ? nodeA : nodeB);
	const auto high = static_cast<uint32_t>(nodeA < nodeB ? nodeB : nodeA);
	return (static_cast<uint64_t>(low) << 32) | high;
}

void BroadPhase::reportPairsAround(int32_t nodeId, const std::function<void(ProxyShape &, ProxyShape &)> &onNewPair)
{
	auto &proxyShape = *static_cast<ProxyShape *>(mTree.getData(nodeId));
	mTree.reportAllShapesOverlappingWithAABB(mTree.getFatAABB(nodeId), [&](int32_t otherId) {
		auto &other = *static_cast<ProxyShape *>(mTree.getData(otherId));
		// Shapes of one body never pair, and the filter bits decide as a pair is made.
		if (other.getBody() == proxyShape.getBody() || !proxyShape.canCollideWith(other))
			return;
		if (mPairs.insert(pairKey(nodeId, otherId)).second)
			onNewPair(proxyShape, other);
	});
}

} // namespace kestrune
