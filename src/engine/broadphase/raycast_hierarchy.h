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
	// Every box that the segment meets up to its maximum fraction (a touch counts), nearer boxes first. The callback
	// returns the new maximum fraction: 0 stops the cast, a smaller positive value shortens the ray, a negative, NaN
	// or larger value leaves it as it is.
	void raycast(const Ray &ray, const std::function<float(int32_t id, const Ray &ray)> &hit) const;

private:
	struct Node;
	struct Builder;

	std::vector<Node> mNodes;
	// The ids of the boxes, in the order the build left them.
	std::vector<int32_t> mIds;
};

} // namespace kestrune
