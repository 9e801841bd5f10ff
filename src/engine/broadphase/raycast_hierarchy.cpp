#include "engine/broadphase/raycast_hierarchy.h"

#include "engine/interface_types.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace kestrune {

namespace {

// Four floats, and four comparison results, that the compiler keeps and computes side by side where the machine can.
typedef float Float4 __attribute__((vector_size(16)));
typedef int32_t Int4 __attribute__((vector_size(16)));

constexpr int cWidth = 4;
constexpr int cSplitBins = 16;
// Below this depth the splits halve the boxes by count, so that no arrangement of boxes makes the hierarchy deeper
// than this plus the logarithm of their number.
constexpr int cCostSplitDepth = 48;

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
	void growToPoint(const float *point)
	{
		const float twice[6] = {point[0], point[1], point[2], point[0], point[1], point[2]};
		grow(twice);
	}
	// Half the surface area, which the chance that a ray crosses the box goes with.
	float halfArea() const
	{
		const float x = corners[3] - corners[0];
		const float y = corners[4] - corners[1];
		const float z = corners[5] - corners[2];
		return x * y + y * z + z * x;
	}
};

// The centre of the box on the axis; a box with no centre there (a NaN corner, or infinite corners of both signs)
// sorts after every other, so that the orders built on it stay strict.
float centreOf(const RaycastHierarchy::Box &box, int axis)
{
	const float centre = (box.corners[axis] + box.corners[axis + 3]) * 0.5f;
	return std::isnan(centre) ? std::numeric_limits<float>::infinity() : centre;
}

} // namespace

// Up to four children, each a node (its index, 0 or more) or a box of the set (-1 - its position in the set), with
// their boxes one coordinate at a time.
struct RaycastHierarchy::Node
{
	Float4 minimum[3];
	Float4 maximum[3];
	int32_t children[cWidth];
	int32_t count;
};

struct RaycastHierarchy::Builder
{
	std::vector<Node> &nodes;
	std::vector<Slot> &nodeSlots;
	std::vector<Slot> &boxSlots;
	std::vector<Box> &boxes;

	// Makes the node for the boxes first to last (at least two), depth nodes below the root, and returns its index.
	int32_t build(size_t first, size_t last, int depth)
	{
		const auto index = static_cast<int32_t>(nodes.size());
		nodes.emplace_back();
		nodeSlots.push_back(Slot{-1, 0});
		// Two splits make up to four groups; a group of one box is a child box, a larger one a child node.
		size_t ends[cWidth + 1] = {first, 0, 0, 0, 0};
		int groups = 0;
		const bool byCost = depth < cCostSplitDepth;
		const size_t middle = split(first, last, byCost);
		for (const auto &[from, to] : {std::make_pair(first, middle), std::make_pair(middle, last)})
		{
			const size_t quarter = to - from > 1 ? split(from, to, byCost) : to;
			ends[++groups] = quarter;
			if (quarter != to)
				ends[++groups] = to;
		}
		int32_t children[cWidth];
		for (int group = 0; group < groups; ++group)
		{
			const size_t from = ends[group];
			const size_t to = ends[group + 1];
			const Slot slot{index, group};
			if (to - from == 1)
			{
				children[group] = -1 - static_cast<int32_t>(from);
				boxSlots[from] = slot;
			}
			else
			{
				children[group] = build(from, to, depth + 1);
				nodeSlots[static_cast<size_t>(children[group])] = slot;
			}
		}
		Node &node = nodes[index];
		node.count = groups;
		for (int lane = 0; lane < cWidth; ++lane)
		{
			Bounds bounds;
			if (lane < groups)
				for (size_t i = ends[lane]; i < ends[lane + 1]; ++i)
					bounds.grow(boxes[i].corners);
			node.children[lane] = lane < groups ? children[lane] : 0;
			for (int axis = 0; axis < 3; ++axis)
			{
				node.minimum[axis][lane] = bounds.corners[axis];
				node.maximum[axis][lane] = bounds.corners[axis + 3];
			}
		}
		return index;
	}

	// Reorders the boxes first to last (at least two) so that the two halves lie on either side of the returned
	// position, neither empty: across the longest axis of their centres, at the cheapest of the bins' borders when
	// byCost is set, else at the median.
	size_t split(size_t first, size_t last, bool byCost)
	{
		Bounds centres;
		for (size_t i = first; i < last; ++i)
		{
			const float centre[3] = {centreOf(boxes[i], 0), centreOf(boxes[i], 1), centreOf(boxes[i], 2)};
			centres.growToPoint(centre);
		}
		int axis = 0;
		for (int other = 1; other < 3; ++other)
			if (centres.corners[other + 3] - centres.corners[other] > centres.corners[axis + 3] - centres.corners[axis])
				axis = other;
		const float low = centres.corners[axis];
		const float extent = centres.corners[axis + 3] - low;
		auto binOf = [&](const Box &box) {
			// Clamped before the conversion, which a NaN or an out-of-range value would leave undefined.
			const float scaled = (centreOf(box, axis) - low) / extent * static_cast<float>(cSplitBins);
			if (!(scaled > 0.0f))
				return 0;
			if (!(scaled < static_cast<float>(cSplitBins - 1)))
				return cSplitBins - 1;
			return static_cast<int>(scaled);
		};
		size_t middle = first;
		if (byCost && extent > 0.0f)
		{
			const int border = cheapestBorder(first, last, binOf);
			middle = static_cast<size_t>(std::partition(boxes.begin() + first, boxes.begin() + last,
														[&](const Box &box) { return binOf(box) <= border; }) -
										 boxes.begin());
		}
		if (middle == first || middle == last)
		{
			// No border separates them: halves by count, along the axis.
			middle = first + (last - first) / 2;
			std::nth_element(boxes.begin() + first, boxes.begin() + middle, boxes.begin() + last,
							 [&](const Box &a, const Box &b) { return centreOf(a, axis) < centreOf(b, axis); });
		}
		return middle;
	}

	// The bin after which a split costs least: the area of each side's box times its count of boxes.
	template <typename BinOf> int cheapestBorder(size_t first, size_t last, const BinOf &binOf)
	{
		Bounds bins[cSplitBins];
		size_t counts[cSplitBins] = {};
		for (size_t i = first; i < last; ++i)
		{
			const int bin = binOf(boxes[i]);
			bins[bin].grow(boxes[i].corners);
			++counts[bin];
		}
		float below[cSplitBins];
		Bounds running;
		size_t count = 0;
		for (int bin = 0; bin < cSplitBins - 1; ++bin)
		{
			running.grow(bins[bin].corners);
			count += counts[bin];
			below[bin] = count == 0 ? 0.0f : running.halfArea() * static_cast<float>(count);
		}
		running = Bounds();
		count = 0;
		int best = 0;
		float bestCost = FLT_MAX;
		for (int bin = cSplitBins - 1; bin > 0; --bin)
		{
			running.grow(bins[bin].corners);
			count += counts[bin];
			const float cost = below[bin - 1] + (count == 0 ? 0.0f : running.halfArea() * static_cast<float>(count));
			if (cost < bestCost)
			{
				bestCost = cost;
				best = bin - 1;
			}
		}
		return best;
	}
};

RaycastHierarchy::RaycastHierarchy() = default;

RaycastHierarchy::~RaycastHierarchy() = default;

void RaycastHierarchy::build(std::vector<Box> &boxes)
{
	mNodes.clear();
	mNodeSlots.clear();
	mIds.clear();
	mBoxSlots.assign(boxes.size(), Slot{0, 0});
	if (boxes.size() < 2)
	{
		// A root of its own, so that the walk always starts at a node.
		Node &root = mNodes.emplace_back();
		mNodeSlots.push_back(Slot{-1, 0});
		root.count = static_cast<int32_t>(boxes.size());
		for (int lane = 0; lane < cWidth; ++lane)
			root.children[lane] = -1;
	}
	else
		Builder{mNodes, mNodeSlots, mBoxSlots, boxes}.build(0, boxes.size(), 0);
	int32_t largestId = -1;
	for (const Box &box : boxes)
	{
		mIds.push_back(box.id);
		largestId = std::max(largestId, box.id);
	}
	mPositionOfId.assign(static_cast<size_t>(largestId + 1), -1);
	for (size_t position = 0; position < boxes.size(); ++position)
		mPositionOfId[static_cast<size_t>(boxes[position].id)] = static_cast<int32_t>(position);
	// A single box sits in the first lane of the root.
	if (boxes.size() == 1)
		refit(boxes[0].id, boxes[0].corners);
}

void RaycastHierarchy::refit(int32_t id, const float *corners)
{
	Slot slot = mBoxSlots[static_cast<size_t>(mPositionOfId[static_cast<size_t>(id)])];
	const float *box = corners;
	Bounds bounds;
	while (slot.node >= 0)
	{
		Node &node = mNodes[static_cast<size_t>(slot.node)];
		for (int axis = 0; axis < 3; ++axis)
		{
			node.minimum[axis][slot.lane] = box[axis];
			node.maximum[axis][slot.lane] = box[axis + 3];
		}
		// The node's own box, for its lane in its parent.
		bounds = Bounds();
		for (int lane = 0; lane < node.count; ++lane)
		{
			const float laneCorners[6] = {node.minimum[0][lane], node.minimum[1][lane], node.minimum[2][lane],
										  node.maximum[0][lane], node.maximum[1][lane], node.maximum[2][lane]};
			bounds.grow(laneCorners);
		}
		box = bounds.corners;
		slot = mNodeSlots[static_cast<size_t>(slot.node)];
	}
}

void RaycastHierarchy::raycast(const Ray &ray, const std::function<float(int32_t id, const Ray &ray)> &hit) const
{
	Float4 start[3];
	Float4 inverse[3];
	// On an axis the ray does not move along, a box is crossed only if the ray lies within its slab.
	bool parallel[3];
	for (int axis = 0; axis < 3; ++axis)
	{
		const float direction = ray.point2[axis] - ray.point1[axis];
		parallel[axis] = direction == 0.0f;
		const float factor = parallel[axis] ? 0.0f : 1.0f / direction;
		start[axis] = Float4{ray.point1[axis], ray.point1[axis], ray.point1[axis], ray.point1[axis]};
		inverse[axis] = Float4{factor, factor, factor, factor};
	}
	float maxFraction = ray.maxFraction;

	// What is still to visit, each child with the fraction at which the ray enters its box. Up to a depth that no
	// hierarchy of this kind reaches in practice it lives on this function's stack, so a cast allocates nothing.
	struct Pending
	{
		int32_t child;
		float entry;
	};
	constexpr int cFixedSize = 256;
	Pending fixed[cFixedSize];
	std::vector<Pending> overflow;
	int size = 0;
	auto push = [&](const Pending &pending) {
		if (size < cFixedSize)
			fixed[size] = pending;
		else
			overflow.push_back(pending);
		++size;
	};
	auto pop = [&] {
		--size;
		if (size < cFixedSize)
			return fixed[size];
		const Pending pending = overflow.back();
		overflow.pop_back();
		return pending;
	};

	push(Pending{0, 0.0f});
	while (size > 0)
	{
		const Pending next = pop();
		if (!(next.entry <= maxFraction))
			continue;
		if (next.child < 0)
		{
			const float fraction = hit(mIds[static_cast<size_t>(-1 - next.child)], Ray{ray.point1, ray.point2, maxFraction});
			if (fraction == 0.0f)
				return;
			if (fraction > 0.0f && fraction < maxFraction)
				maxFraction = fraction;
			continue;
		}
		const Node &node = mNodes[static_cast<size_t>(next.child)];
		// The slabs of the four boxes at once: where the ray enters and leaves each.
		Float4 entry = Float4{0.0f, 0.0f, 0.0f, 0.0f};
		Float4 exit = Float4{maxFraction, maxFraction, maxFraction, maxFraction};
		Int4 outside = Int4{0, 0, 0, 0};
		for (int axis = 0; axis < 3; ++axis)
		{
			if (parallel[axis])
			{
				outside |= (start[axis] < node.minimum[axis]) | (node.maximum[axis] < start[axis]);
				continue;
			}
			const Float4 toMinimum = (node.minimum[axis] - start[axis]) * inverse[axis];
			const Float4 toMaximum = (node.maximum[axis] - start[axis]) * inverse[axis];
			const Float4 near = toMinimum < toMaximum ? toMinimum : toMaximum;
			const Float4 far = toMinimum < toMaximum ? toMaximum : toMinimum;
			entry = entry < near ? near : entry;
			exit = far < exit ? far : exit;
		}
		// The crossed children, pushed farthest first so that the nearest comes out next.
		Pending crossed[cWidth];
		int crossedCount = 0;
		for (int lane = 0; lane < node.count; ++lane)
		{
			if (outside[lane] != 0 || !(entry[lane] <= exit[lane]))
				continue;
			int position = crossedCount++;
			while (position > 0 && crossed[position - 1].entry < entry[lane])
			{
				crossed[position] = crossed[position - 1];
				--position;
			}
			crossed[position] = Pending{node.children[lane], entry[lane]};
		}
		for (int i = 0; i < crossedCount; ++i)
			push(crossed[i]);
	}
}

} // namespace kestrune
