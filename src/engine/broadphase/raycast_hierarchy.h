#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// The public header's ray record: start point, end point and maximum fraction.
struct Ray;

namespace kestrune {

// A hierarchy of four-way nodes over a set of boxes, built at once for ray casts: each node's children are split
// where the boxes on either side are least likely to be crossed together (the surface-area heuristic), and a ray
// tests the four boxes of a node side by side.
class RaycastHierarchy
{
public:
	// A box of the set, the minimum corner then the maximum corner, and the id that a ray cast reports for it.
	struct Box
	{
		float corners[6];
		int32_t id;
	};

	RaycastHierarchy();
	~RaycastHierarchy();
	RaycastHierarchy(const RaycastHierarchy &) = delete;
	RaycastHierarchy &operator=(const RaycastHierarchy &) = delete;

	// Replaces the set; the boxes are reordered.
	void build(std::vector<Box> &boxes);
	// Gives the box of the set with the id new corners, and the nodes above it boxes that hold them. The split stays
	// as it was built, so the casts slow down as boxes move far; a new build makes it fit again.
	void refit(int32_t id, const float *corners);
	// Every box that the segment meets up to its maximum fraction (a touch counts), nearer boxes first. The callback
	// returns the new maximum fraction: 0 stops the cast, a smaller positive value shortens the ray, a negative, NaN
	// or larger value leaves it as it is.
	void raycast(const Ray &ray, const std::function<float(int32_t id, const Ray &ray)> &hit) const;

private:
	struct Node;
	struct Builder;

	// Where a box or node sits: its parent node (-1 for the root) and its lane there.
	struct Slot
	{
		int32_t node;
		int32_t lane;
	};

	std::vector<Node> mNodes;
	// Per node, its slot in its parent.
	std::vector<Slot> mNodeSlots;
	// The ids of the boxes, in the order the build left them, and the slot of each.
	std::vector<int32_t> mIds;
	std::vector<Slot> mBoxSlots;
	// The position of the box of each id, -1 for ids not in the set.
	std::vector<int32_t> mPositionOfId;
};

} // namespace kestrune
