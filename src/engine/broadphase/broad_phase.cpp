#include "engine/broadphase/broad_phase.h"

#include "engine/bodies/proxy_shape.h"

#include <algorithm>

namespace kestrune {

void BroadPhase::addProxyShape(ProxyShape &proxyShape)
{
	const int32_t nodeId = mTree.addObject(proxyShape.computeWorldAABB(), &proxyShape);
	// All or nothing: a proxy shape is either in the tree and marked, or not in it at all.
	try
	{
		mMarkedNodes.push_back(nodeId);
	}
	catch (...)
	{
		mTree.removeObject(nodeId);
		throw;
	}
	proxyShape.setBroadPhaseId(nodeId);
}

void BroadPhase::removeProxyShape(ProxyShape &proxyShape) noexcept
{
	const int32_t nodeId = proxyShape.getBroadPhaseId();
	// The tree hands the id out again: nothing of this node may stay behind.
	const auto partners = mPartners.find(nodeId);
	if (partners != mPartners.end())
	{
		for (const int32_t partner : partners->second)
			mPartners.at(partner).erase(nodeId);
		mPartners.erase(partners);
	}
	mMarkedNodes.erase(std::remove(mMarkedNodes.begin(), mMarkedNodes.end(), nodeId), mMarkedNodes.end());
	mTree.removeObject(nodeId);
	proxyShape.setBroadPhaseId(-1);
}

void BroadPhase::updateProxyShape(ProxyShape &proxyShape, const Vector3 &displacement)
{
	const int32_t nodeId = proxyShape.getBroadPhaseId();
	if (mTree.updateObject(nodeId, proxyShape.computeWorldAABB(), displacement))
		mMarkedNodes.push_back(nodeId);
}

void BroadPhase::askForPairCheck(const ProxyShape &proxyShape)
{
	mMarkedNodes.push_back(proxyShape.getBroadPhaseId());
}

void BroadPhase::computeNewPairs(const std::function<void(ProxyShape &, ProxyShape &)> &onNewPair)
{
	// A node marked twice is searched once.
	std::sort(mMarkedNodes.begin(), mMarkedNodes.end());
	mMarkedNodes.erase(std::unique(mMarkedNodes.begin(), mMarkedNodes.end()), mMarkedNodes.end());
	// A pair whose boxes have parted is forgotten, so that meeting again counts as new. Only a refitted box changes,
	// so only the pairs of marked nodes can have parted.
	for (const int32_t nodeId : mMarkedNodes)
		dropPartedPairs(nodeId);
	for (const int32_t nodeId : mMarkedNodes)
		reportPairsAround(nodeId, onNewPair);
	mMarkedNodes.clear();
}

const AABB &BroadPhase::getFatAABB(const ProxyShape &proxyShape) const
{
	return mTree.getFatAABB(proxyShape.getBroadPhaseId());
}

bool BroadPhase::addPair(int32_t nodeA, int32_t nodeB)
{
	if (!mPartners[nodeA].insert(nodeB).second)
		return false;
	// All or nothing, so that the two sets never disagree.
	try
	{
		mPartners[nodeB].insert(nodeA);
	}
	catch (...)
	{
		mPartners[nodeA].erase(nodeB);
		throw;
	}
	return true;
}

void BroadPhase::dropPartedPairs(int32_t nodeId) noexcept
{
	const auto partners = mPartners.find(nodeId);
	if (partners == mPartners.end())
		return;
	const AABB &box = mTree.getFatAABB(nodeId);
	for (auto it = partners->second.begin(); it != partners->second.end();)
	{
		const int32_t partner = *it;
		if (box.testCollision(mTree.getFatAABB(partner)))
		{
			++it;
			continue;
		}
		mPartners.at(partner).erase(nodeId);
		it = partners->second.erase(it);
	}
}

void BroadPhase::reportPairsAround(int32_t nodeId, const std::function<void(ProxyShape &, ProxyShape &)> &onNewPair)
{
	// The search's state in one record, so that the callback holds a single reference and needs no allocation.
	struct Search
	{
		BroadPhase &broadPhase;
		int32_t nodeId;
		ProxyShape &proxyShape;
		const std::function<void(ProxyShape &, ProxyShape &)> &onNewPair;
	} search{*this, nodeId, *static_cast<ProxyShape *>(mTree.getData(nodeId)), onNewPair};
	mTree.reportAllShapesOverlappingWithAABB(mTree.getFatAABB(nodeId), [&search](int32_t otherId) {
		auto &other = *static_cast<ProxyShape *>(search.broadPhase.mTree.getData(otherId));
		// Shapes of one body never pair, and the filter bits decide as a pair is made.
		if (other.getBody() == search.proxyShape.getBody() || !search.proxyShape.canCollideWith(other))
			return;
		if (search.broadPhase.addPair(search.nodeId, otherId))
			search.onNewPair(search.proxyShape, other);
	});
}

} // namespace kestrune
