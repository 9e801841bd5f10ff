#include "engine/broadphase/broad_phase.h"

#include "engine/bodies/proxy_shape.h"

namespace kestrune {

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
	// A pair whose boxes have parted is forgotten, so that meeting again counts as new. Each pair is tested from its
	// lower node, which also drops it from the higher one's set (never the set being walked).
	for (auto &[nodeId, partners] : mPartners)
	{
		const AABB &box = mTree.getFatAABB(nodeId);
		for (auto it = partners.begin(); it != partners.end();)
		{
			const int32_t partner = *it;
			if (partner < nodeId || box.testCollision(mTree.getFatAABB(partner)))
			{
				++it;
				continue;
			}
			mPartners.at(partner).erase(nodeId);
			it = partners.erase(it);
		}
	}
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

void BroadPhase::reportPairsAround(int32_t nodeId, const std::function<void(ProxyShape &, ProxyShape &)> &onNewPair)
{
	auto &proxyShape = *static_cast<ProxyShape *>(mTree.getData(nodeId));
	mTree.reportAllShapesOverlappingWithAABB(mTree.getFatAABB(nodeId), [&](int32_t otherId) {
		auto &other = *static_cast<ProxyShape *>(mTree.getData(otherId));
		// Shapes of one body never pair, and the filter bits decide as a pair is made.
		if (other.getBody() == proxyShape.getBody() || !proxyShape.canCollideWith(other))
			return;
		if (addPair(nodeId, otherId))
			onNewPair(proxyShape, other);
	});
}

} // namespace kestrune
