#include "engine/broadphase/dynamic_aabb_tree.h"

#include "engine/interface_types.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <algorithm>
#include <cfloat>
#include <limits>
#include <utility>
#include <vector>

namespace kestrune {

// Bullet's btDbvt keeps the hierarchy balanced; the fat boxes, the ids and the walks of the queries are ours, so that
// the queries test boxes exactly as the engine's own box operations do.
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

	// A node of the copy of the hierarchy that ray casts walk: contiguous, in depth-first order, so that an internal
	// node's first child comes right after it.
	struct FlatNode
	{
		// The minimum corner, then the maximum corner.
		float corners[6];
		// The tree's node id for a leaf, -1 for an internal node.
		int32_t nodeId;
		// For an internal node, the index of its second child.
		int32_t secondChild;
	};

	btDbvt tree;
	std::vector<Node> nodes;
	// Rebuilt at the first ray cast after the hierarchy changed.
	std::vector<FlatNode> flat;
	bool flatIsCurrent = false;
	// The most recently removed node, handed out first. The free list runs through the removed nodes themselves, so
	// that a removal, reached from destructors, never allocates.
	int32_t firstFree = -1;

	int32_t allocateId();
	void place(int32_t nodeId, const AABB &fatAabb);
	const std::vector<FlatNode> &getFlat();
	struct FlatBuilder;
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

// What a depth-first walk has still to visit. Up to a depth that no tree of this kind reaches in practice it lives on
// the walker's own stack, so that a query allocates nothing.
template <typename Entry> class SmallStack
{
public:
	bool empty() const
	{
		return mSize == 0;
	}
	void push(const Entry &entry)
	{
		if (mSize < cFixedSize)
			mFixed[mSize] = entry;
		else
			mOverflow.push_back(entry);
		++mSize;
	}
	// Pushes with no branch on the condition, which the walk cannot predict.
	void pushIf(bool condition, const Entry &entry)
	{
		if (mSize < cFixedSize)
		{
			mFixed[mSize] = entry;
			mSize += condition ? 1 : 0;
		}
		else if (condition)
			push(entry);
	}
	Entry pop()
	{
		--mSize;
		if (mSize < cFixedSize)
			return mFixed[mSize];
		const Entry entry = mOverflow.back();
		mOverflow.pop_back();
		return entry;
	}

private:
	static constexpr int cFixedSize = 128;
	Entry mFixed[cFixedSize];
	std::vector<Entry> mOverflow;
	int mSize = 0;
};

// The segment of a ray prepared for slab tests against many boxes: where, as a fraction, the segment enters a box
// that it meets up to the given fraction (a touch counts). Every fat box holds its shape 0.1 inside its faces, so
// this test can only pass more boxes than the shapes' exact casts need, never fewer.
class RaySlabs
{
public:
	explicit RaySlabs(const Ray &ray)
	{
		for (int axis = 0; axis < 3; ++axis)
		{
			mStart[axis] = ray.point1[axis];
			const float direction = ray.point2[axis] - ray.point1[axis];
			// Parallel to a slab: a huge factor puts the start's side of the slab at a huge fraction of the same sign,
			// and the start on the slab's face at 0.
			mInverse[axis] = direction == 0.0f ? cParallel : 1.0f / direction;
			const bool nearIsMaximum = mInverse[axis] < 0.0f;
			mNear[axis] = nearIsMaximum ? axis + 3 : axis;
			mFar[axis] = nearIsMaximum ? axis : axis + 3;
		}
	}

	// The entry fraction into the box of six corner coordinates, or infinity when the segment misses it.
	float entry(const float *corners, float maxFraction) const
	{
		const float nearX = (corners[mNear[0]] - mStart[0]) * mInverse[0];
		const float nearY = (corners[mNear[1]] - mStart[1]) * mInverse[1];
		const float nearZ = (corners[mNear[2]] - mStart[2]) * mInverse[2];
		const float farX = (corners[mFar[0]] - mStart[0]) * mInverse[0];
		const float farY = (corners[mFar[1]] - mStart[1]) * mInverse[1];
		const float farZ = (corners[mFar[2]] - mStart[2]) * mInverse[2];
		const float entry = std::max(std::max(0.0f, nearX), std::max(nearY, nearZ));
		const float exit = std::min(std::min(maxFraction, farX), std::min(farY, farZ));
		return entry <= exit ? entry : std::numeric_limits<float>::infinity();
	}

private:
	static constexpr float cParallel = 1e30f;
	float mStart[3];
	float mInverse[3];
	int mNear[3];
	int mFar[3];
};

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
	flatIsCurrent = false;
	Node &node = nodes[nodeId];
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

namespace {

constexpr int cSplitBins = 16;

struct Bounds
{
	float corners[6] = {FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};

	void grow(const float *other)
	{
		for (int axis = 0; axis < 3; ++axis)
		{
			corners[axis] = std::min(corners[axis], other[axis]);
			corners[axis + 3] = std::max(corners[axis + 3], other[axis + 3]);
		}
	}
	// Half the surface area, which is what the chance of a ray crossing the box goes with.
	float halfArea() const
	{
		const float x = corners[3] - corners[0];
		const float y = corners[4] - corners[1];
		const float z = corners[5] - corners[2];
		return x * y + y * z + z * x;
	}
};

struct Leaf
{
	float corners[6];
	float centre[3];
	int32_t nodeId;
};

} // namespace

// A hierarchy of its own over the same fat boxes, split where the boxes on the two sides are least likely to be
// crossed together (the surface-area heuristic, over bins), so that a ray tests as few boxes as it can.
struct DynamicAABBTree::Impl::FlatBuilder
{
	std::vector<FlatNode> &flat;
	std::vector<Leaf> &leaves;

	int32_t build(size_t first, size_t last)
	{
		const auto index = static_cast<int32_t>(flat.size());
		flat.emplace_back();
		Bounds bounds;
		Bounds centres;
		for (size_t i = first; i < last; ++i)
		{
			bounds.grow(leaves[i].corners);
			const float centre[6] = {leaves[i].centre[0], leaves[i].centre[1], leaves[i].centre[2],
									 leaves[i].centre[0], leaves[i].centre[1], leaves[i].centre[2]};
			centres.grow(centre);
		}
		std::copy(bounds.corners, bounds.corners + 6, flat[index].corners);
		flat[index].secondChild = -1;
		if (last - first == 1)
		{
			flat[index].nodeId = leaves[first].nodeId;
			return index;
		}
		flat[index].nodeId = -1;
		const size_t middle = split(first, last, centres);
		build(first, middle);
		const int32_t second = build(middle, last);
		flat[index].secondChild = second;
		return index;
	}

	// Reorders the leaves so that the two halves lie on either side of the returned index, neither empty.
	size_t split(size_t first, size_t last, const Bounds &centres)
	{
		int axis = 0;
		for (int other = 1; other < 3; ++other)
			if (centres.corners[other + 3] - centres.corners[other] > centres.corners[axis + 3] - centres.corners[axis])
				axis = other;
		const float low = centres.corners[axis];
		const float extent = centres.corners[axis + 3] - low;
		auto binOf = [&](const Leaf &leaf) {
			const int bin = static_cast<int>((leaf.centre[axis] - low) / extent * cSplitBins);
			return std::min(std::max(bin, 0), cSplitBins - 1);
		};
		size_t middle = first;
		if (extent > 0.0f)
		{
			Bounds binBounds[cSplitBins];
			size_t binCounts[cSplitBins] = {};
			for (size_t i = first; i < last; ++i)
			{
				const int bin = binOf(leaves[i]);
				binBounds[bin].grow(leaves[i].corners);
				++binCounts[bin];
			}
			// The cost of each split after bin b: the boxes below it and above it, each weighted by its count.
			float below[cSplitBins];
			Bounds running;
			size_t count = 0;
			for (int bin = 0; bin < cSplitBins - 1; ++bin)
			{
				running.grow(binBounds[bin].corners);
				count += binCounts[bin];
				below[bin] = count == 0 ? 0.0f : running.halfArea() * static_cast<float>(count);
			}
			running = Bounds();
			count = 0;
			int best = -1;
			float bestCost = FLT_MAX;
			for (int bin = cSplitBins - 1; bin > 0; --bin)
			{
				running.grow(binBounds[bin].corners);
				count += binCounts[bin];
				const float cost = below[bin - 1] + (count == 0 ? 0.0f : running.halfArea() * static_cast<float>(count));
				if (cost < bestCost)
				{
					bestCost = cost;
					best = bin - 1;
				}
			}
			middle = static_cast<size_t>(
				std::partition(leaves.begin() + first, leaves.begin() + last, [&](const Leaf &leaf) { return binOf(leaf) <= best; }) -
				leaves.begin());
		}
		if (middle == first || middle == last)
		{
			// No split separates them: halves by count, along the axis.
			middle = first + (last - first) / 2;
			std::nth_element(leaves.begin() + first, leaves.begin() + middle, leaves.begin() + last,
							 [&](const Leaf &a, const Leaf &b) { return a.centre[axis] < b.centre[axis]; });
		}
		return middle;
	}
};

const std::vector<DynamicAABBTree::Impl::FlatNode> &DynamicAABBTree::Impl::getFlat()
{
	if (flatIsCurrent)
		return flat;
	std::vector<Leaf> leaves;
	for (size_t nodeId = 0; nodeId < nodes.size(); ++nodeId)
	{
		const Node &node = nodes[nodeId];
		if (node.leaf == nullptr)
			continue;
		Leaf leaf;
		for (int axis = 0; axis < 3; ++axis)
		{
			leaf.corners[axis] = node.fatAabb.minimum[axis];
			leaf.corners[axis + 3] = node.fatAabb.maximum[axis];
			leaf.centre[axis] = (leaf.corners[axis] + leaf.corners[axis + 3]) * 0.5f;
		}
		leaf.nodeId = static_cast<int32_t>(nodeId);
		leaves.push_back(leaf);
	}
	flat.clear();
	if (!leaves.empty())
		FlatBuilder{flat, leaves}.build(0, leaves.size());
	flatIsCurrent = true;
	return flat;
}

// Depth first from the root. visit(box, nodeId, descend) sees every node reached, with the node id for a leaf and -1
// for an internal node; it clears descend to skip what lies below, and returns false to end the walk.
template <typename Visit> void DynamicAABBTree::Impl::walk(const Visit &visit) const
{
	SmallStack<const btDbvtNode *> stack;
	if (tree.m_root != nullptr)
		stack.push(tree.m_root);
	while (!stack.empty())
	{
		const btDbvtNode *node = stack.pop();
		const AABB box = aabbOf(node->volume);
		const int32_t nodeId = node->isleaf() ? node->dataAsInt : -1;
		bool descend = true;
		if (!visit(box, nodeId, descend))
			return;
		if (descend && node->isinternal())
		{
			stack.push(node->childs[0]);
			stack.push(node->childs[1]);
		}
	}
}

DynamicAABBTree::DynamicAABBTree() : mImpl(std::make_unique<Impl>())
{
}

DynamicAABBTree::~DynamicAABBTree() = default;

int32_t DynamicAABBTree::addObject(const AABB &exactAabb, void *data)
{
	const int32_t nodeId = mImpl->allocateId();
	mImpl->nodes[nodeId].data = data;
	mImpl->place(nodeId, paddedBox(exactAabb));
	return nodeId;
}

void DynamicAABBTree::removeObject(int32_t nodeId) noexcept
{
	Impl::Node &node = mImpl->nodes[nodeId];
	mImpl->tree.remove(node.leaf);
	mImpl->flatIsCurrent = false;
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

void DynamicAABBTree::raycast(const Ray &ray, const std::function<float(int32_t nodeId, const Ray &ray)> &hit) const
{
	// Nearer boxes first, so that a hit that shortens the ray spares the boxes beyond it: each box is tested against
	// the ray as clipped so far; a hit closer than the clip shortens it, 0 ends the cast, and a negative, NaN or
	// farther value leaves it as it is.
	const std::vector<Impl::FlatNode> &flat = mImpl->getFlat();
	if (flat.empty())
		return;
	const RaySlabs slabs(ray);
	float maxFraction = ray.maxFraction;
	// A box put aside for later, with the fraction at which the ray enters it.
	struct Pending
	{
		int32_t index;
		float entry;
	};
	SmallStack<Pending> later;
	later.pushIf(slabs.entry(flat[0].corners, maxFraction) <= maxFraction, Pending{0, 0.0f});
	while (!later.empty())
	{
		const Pending next = later.pop();
		if (next.entry > maxFraction)
			continue;
		int32_t current = next.index;
		// Down the nearer child each time, the farther one put aside when the ray crosses it too.
		while (flat[current].nodeId < 0)
		{
			const int32_t first = current + 1;
			const int32_t second = flat[current].secondChild;
			const float firstEntry = slabs.entry(flat[first].corners, maxFraction);
			const float secondEntry = slabs.entry(flat[second].corners, maxFraction);
			const bool firstIsNearer = firstEntry <= secondEntry;
			const float nearEntry = firstIsNearer ? firstEntry : secondEntry;
			const float farEntry = firstIsNearer ? secondEntry : firstEntry;
			later.pushIf(farEntry <= maxFraction, Pending{firstIsNearer ? second : first, farEntry});
			if (!(nearEntry <= maxFraction))
				break;
			current = firstIsNearer ? first : second;
		}
		const int32_t nodeId = flat[current].nodeId;
		if (nodeId < 0)
			continue;
		const float fraction = hit(nodeId, Ray{ray.point1, ray.point2, maxFraction});
		if (fraction == 0.0f)
			return;
		if (fraction > 0.0f && fraction < maxFraction)
			maxFraction = fraction;
	}
}

} // namespace kestrune
