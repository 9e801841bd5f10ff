#include "engine/broadphase/dynamic_aabb_tree.h"

#include "engine/broadphase/raycast_hierarchy.h"
#include "engine/interface_types.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <vector>

namespace kestrune {

// Bullet's btDbvt keeps the hierarchy balanced as boxes come and go; the fat boxes, the ids and the walks of the box
// queries are ours, so that they test boxes exactly as the engine's own box operations do. Ray casts walk a hierarchy
// of their own over the same fat boxes, built for rays.
struct DynamicAABBTree::Impl
{
	struct Node
	{
		btDbvtNode *leaf = nullptr;
		AABB fatAabb;
		void *data = nullptr;
		// On a removed node, the node removed before it (-1 for none).
		int32_t nextFree = -1;
	};

	btDbvt tree;
	std::vector<Node> nodes;
	// Brought up to date at the first ray cast after a change: built anew after an insertion or a removal, or once
	// as many refits as there are boxes have worn its splits; otherwise each box refitted since is refitted there.
	// The list of refits always has room for one per box.
	RaycastHierarchy raycastHierarchy;
	bool raycastHierarchyNeedsBuild = true;
	std::vector<int32_t> refittedSinceBuild;
	size_t leafCount = 0;
	// The most recently removed node, handed out first. The free list runs through the removed nodes themselves, so
	// that a removal, reached from destructors, never allocates.
	int32_t firstFree = -1;

	int32_t allocateId();
	void place(int32_t nodeId, const AABB &fatAabb);
	const RaycastHierarchy &getRaycastHierarchy();
	template <typename Visit> void walk(const Visit &visit) const;
};

namespace {

btDbvtVolume volumeOf(const AABB &aabb)
{
	return btDbvtVolume::FromMM(btVector3(aabb.minimum.x, aabb.minimum.y, aabb.minimum.z),
								btVector3(aabb.maximum.x, aabb.maximum.y, aabb.maximum.z));
}

AABB aabbOf(const btDbvtVolume &volume)
{
	const btVector3 &lower = volume.Mins();
	const btVector3 &upper = volume.Maxs();
	return AABB(Vector3(lower.x(), lower.y(), lower.z()), Vector3(upper.x(), upper.y(), upper.z()));
}

// The exact box padded by the gap on every side.
AABB paddedBox(const AABB &exactAabb)
{
	const Vector3 gap(DynamicAABBTree::cGap, DynamicAABBTree::cGap, DynamicAABBTree::cGap);
	return AABB(exactAabb.minimum - gap, exactAabb.maximum + gap);
}

} // namespace

int32_t DynamicAABBTree::Impl::allocateId()
{
	if (firstFree < 0)
	{
		nodes.emplace_back();
		return static_cast<int32_t>(nodes.size() - 1);
	}
	const int32_t nodeId = firstFree;
	firstFree = nodes[nodeId].nextFree;
	nodes[nodeId].nextFree = -1;
	return nodeId;
}

void DynamicAABBTree::Impl::place(int32_t nodeId, const AABB &fatAabb)
{
	Node &node = nodes[nodeId];
	if (node.leaf == nullptr || refittedSinceBuild.size() >= leafCount)
	{
		raycastHierarchyNeedsBuild = true;
		refittedSinceBuild.clear();
	}
	else if (!raycastHierarchyNeedsBuild)
		refittedSinceBuild.push_back(nodeId);
	node.fatAabb = fatAabb;
	btDbvtVolume volume = volumeOf(fatAabb);
	if (node.leaf == nullptr)
	{
		node.leaf = tree.insert(volume, nullptr);
		node.leaf->dataAsInt = nodeId;
	}
	else
		tree.update(node.leaf, volume);
}

const RaycastHierarchy &DynamicAABBTree::Impl::getRaycastHierarchy()
{
	if (!raycastHierarchyNeedsBuild)
	{
		for (const int32_t nodeId : refittedSinceBuild)
		{
			const AABB &box = nodes[nodeId].fatAabb;
			const float corners[6] = {box.minimum.x, box.minimum.y, box.minimum.z,
									  box.maximum.x, box.maximum.y, box.maximum.z};
			raycastHierarchy.refit(nodeId, corners);
		}
		refittedSinceBuild.clear();
		return raycastHierarchy;
	}
	std::vector<RaycastHierarchy::Box> boxes;
	for (size_t nodeId = 0; nodeId < nodes.size(); ++nodeId)
	{
		const Node &node = nodes[nodeId];
		if (node.leaf == nullptr)
			continue;
		RaycastHierarchy::Box box;
		for (int axis = 0; axis < 3; ++axis)
		{
			box.corners[axis] = node.fatAabb.minimum[axis];
			box.corners[axis + 3] = node.fatAabb.maximum[axis];
		}
		box.id = static_cast<int32_t>(nodeId);
		boxes.push_back(box);
	}
	raycastHierarchy.build(boxes);
	raycastHierarchyNeedsBuild = false;
	refittedSinceBuild.clear();
	return raycastHierarchy;
}

// Depth first from the root. visit(box, nodeId, descend) sees every node reached, with the node id for a leaf and -1
// for an internal node; it clears descend to skip what lies below, and returns false to end the walk.
template <typename Visit> void DynamicAABBTree::Impl::walk(const Visit &visit) const
{
	// The nodes still to visit: on a fixed stack, which holds every walk of a tree of ordinary depth without
	// allocating, then on the heap for the nodes beyond it.
	constexpr int cFixedStackSize = 128;
	const btDbvtNode *fixedStack[cFixedStackSize];
	int fixedSize = 0;
	std::vector<const btDbvtNode *> overflow;
	auto push = [&](const btDbvtNode *node) {
		if (fixedSize < cFixedStackSize)
			fixedStack[fixedSize++] = node;
		else
			overflow.push_back(node);
	};
	if (tree.m_root != nullptr)
		push(tree.m_root);
	while (fixedSize > 0)
	{
		const btDbvtNode *node = nullptr;
		if (overflow.empty())
			node = fixedStack[--fixedSize];
		else
		{
			node = overflow.back();
			overflow.pop_back();
		}
		const AABB box = aabbOf(node->volume);
		const int32_t nodeId = node->isleaf() ? node->dataAsInt : -1;
		bool descend = true;
		if (!visit(box, nodeId, descend))
			return;
		if (descend && node->isinternal())
		{
			push(node->childs[0]);
			push(node->childs[1]);
		}
	}
}

DynamicAABBTree::DynamicAABBTree() : mImpl(std::make_unique<Impl>())
{
}

DynamicAABBTree::~DynamicAABBTree() = default;

int32_t DynamicAABBTree::addObject(const AABB &exactAabb, void *data)
{
	// Room for a refit of every box first, so that moves never allocate, and a failure here changes nothing.
	std::vector<int32_t> &refits = mImpl->refittedSinceBuild;
	if (refits.capacity() < mImpl->leafCount + 1)
		refits.reserve(2 * (mImpl->leafCount + 1));
	const int32_t nodeId = mImpl->allocateId();
	mImpl->nodes[nodeId].data = data;
	mImpl->place(nodeId, paddedBox(exactAabb));
	++mImpl->leafCount;
	return nodeId;
}

void DynamicAABBTree::removeObject(int32_t nodeId) noexcept
{
	Impl::Node &node = mImpl->nodes[nodeId];
	mImpl->tree.remove(node.leaf);
	mImpl->raycastHierarchyNeedsBuild = true;
	--mImpl->leafCount;
	node = Impl::Node();
	node.nextFree = mImpl->firstFree;
	mImpl->firstFree = nodeId;
}

bool DynamicAABBTree::updateObject(int32_t nodeId, const AABB &exactAabb, const Vector3 &displacement)
{
	if (mImpl->nodes[nodeId].fatAabb.contains(exactAabb))
		return false;

	// The padded box stretched on the side of motion, so that a steady motion refits seldom.
	AABB fatAabb = paddedBox(exactAabb);
	for (int axis = 0; axis < 3; ++axis)
	{
		const float stretch = cDisplacementMultiplier * displacement[axis];
		if (displacement[axis] < 0.0f)
			fatAabb.minimum[axis] += stretch;
		else
			fatAabb.maximum[axis] += stretch;
	}
	mImpl->place(nodeId, fatAabb);
	return true;
}

const AABB &DynamicAABBTree::getFatAABB(int32_t nodeId) const
{
	return mImpl->nodes[nodeId].fatAabb;
}

void *DynamicAABBTree::getData(int32_t nodeId) const
{
	return mImpl->nodes[nodeId].data;
}

void DynamicAABBTree::reportAllShapesOverlappingWithAABB(const AABB &aabb,
														 const std::function<void(int32_t nodeId)> &report) const
{
	mImpl->walk([&](const AABB &box, int32_t nodeId, bool &descend) {
		descend = aabb.testCollision(box);
		if (descend && nodeId >= 0)
			report(nodeId);
		return true;
	});
}

// The hierarchy's slab test rounds differently from AABB::testRayIntersect, but every fat box holds its shape 0.1
// inside its faces, so a ray that reaches a shape crosses its fat box in either test.
void DynamicAABBTree::raycast(const Ray &ray, const std::function<float(int32_t nodeId, const Ray &ray)> &hit) const
{
	mImpl->getRaycastHierarchy().raycast(ray, hit);
}

} // namespace kestrune
