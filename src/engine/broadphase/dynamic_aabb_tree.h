#pragma once

#include "engine/math/aabb.h"
#include "engine/math/vector3.h"

#include <cstdint>
#include <functional>
#include <memory>

// The public header's ray record: start point, end point and maximum fraction.
struct Ray;

namespace kestrune {

// The world's tree of enlarged boxes, one node per proxy shape in collision detection. Each node keeps a fat box:
// the exact box padded on every side, so that small moves leave the tree alone; a move that takes the exact box out
// of its fat box refits the node, stretched along the motion so that a body moving steadily refits seldom.
class DynamicAABBTree
{
public:
	static constexpr float cGap = 0.1f;
	static constexpr float cDisplacementMultiplier = 1.7f;

	DynamicAABBTree();
	~DynamicAABBTree();
	DynamicAABBTree(const DynamicAABBTree &) = delete;
	DynamicAABBTree &operator=(const DynamicAABBTree &) = delete;

	// Returns the node id.
	int32_t addObject(const AABB &exactAabb, void *data);
	// Allocates nothing, so that it can serve destructors.
	void removeObject(int32_t nodeId) noexcept;
	// Returns true when the node was refitted (the exact box had left the fat box).
	bool updateObject(int32_t nodeId, const AABB &exactAabb, const Vector3 &displacement);
	const AABB &getFatAABB(int32_t nodeId) const;
	void *getData(int32_t nodeId) const;
	// Every node whose fat box overlaps the box.
	void reportAllShapesOverlappingWithAABB(const AABB &aabb, const std::function<void(int32_t nodeId)> &report) const;
	// Every node whose fat box the ray crosses up to its maximum fraction, once each, nearer boxes first (through a
	// hierarchy built for rays at the first cast after a change). The callback returns the new maximum fraction: 0
	// stops the search, a smaller positive value shortens the ray, a negative value or NaN ignores the node.
	void raycast(const Ray &ray, const std::function<float(int32_t nodeId, const Ray &ray)> &hit) const;

private:
	struct Impl;
	std::unique_ptr<Impl> mImpl;
};

} // namespace kestrune
