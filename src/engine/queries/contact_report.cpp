#include "engine/queries/contact_report.h"

#include "engine/bodies/proxy_shape.h"

#include <algorithm>
#include <cstddef>

namespace kestrune {

namespace {

// Points whose normals are at least this close (the cosine of the angle between them) share a manifold.
constexpr float cSameNormalCosine = 0.95f;
constexpr std::size_t cMaxPointsPerManifold = 4;

// A raw point carried into shape 1's frame, where the manifold is reduced.
struct LocalPoint
{
	const ContactReport::RawPoint *raw;
	Vector3 onShape1;
};

// Twice the signed area of the triangle (a, b, point), measured along the normal.
float signedArea(const Vector3 &a, const Vector3 &b, const Vector3 &point, const Vector3 &normal)
{
	return (a - point).cross(b - point).dot(normal);
}

// Keeps the four points that best span the group: the one farthest along a fixed direction (so that the choice is
// stable from one query to the next), the one farthest from it, the one making the largest triangle with those
// two, and the one that adds the most area on the other side of that triangle.
std::vector<LocalPoint> reduce(const std::vector<LocalPoint> &group, const Vector3 &normalInShape1)
{
	if (group.size() <= cMaxPointsPerManifold)
		return group;
	std::vector<LocalPoint> kept;
	// The point not kept yet with the highest score; the first such point on a tie.
	auto farthestBy = [&](auto score) {
		const LocalPoint *best = nullptr;
		float bestScore = 0.0f;
		for (const LocalPoint &point : group)
		{
			if (std::any_of(kept.begin(), kept.end(), [&](const LocalPoint &k) { return k.raw == point.raw; }))
				continue;
			const float s = score(point);
			if (best == nullptr || s > bestScore)
			{
				bestScore = s;
				best = &point;
			}
		}
		return *best;
	};
	const Vector3 searchDirection(1.0f, 1.0f, 1.0f);
	kept.push_back(farthestBy([&](const LocalPoint &p) { return searchDirection.dot(p.onShape1); }));
	kept.push_back(farthestBy([&](const LocalPoint &p) { return (p.onShape1 - kept[0].onShape1).lengthSquare(); }));

	const LocalPoint mostPositive = farthestBy([&](const LocalPoint &p) {
		return signedArea(kept[0].onShape1, kept[1].onShape1, p.onShape1, normalInShape1);
	});
	const LocalPoint mostNegative = farthestBy([&](const LocalPoint &p) {
		return -signedArea(kept[0].onShape1, kept[1].onShape1, p.onShape1, normalInShape1);
	});
	const float positiveArea = signedArea(kept[0].onShape1, kept[1].onShape1, mostPositive.onShape1, normalInShape1);
	const float negativeArea = signedArea(kept[0].onShape1, kept[1].onShape1, mostNegative.onShape1, normalInShape1);
	const bool windsPositive = positiveArea > -negativeArea;
	kept.push_back(windsPositive ? mostPositive : mostNegative);

	// On each edge of the triangle, the area of the opposite winding.
	const float sign = windsPositive ? -1.0f : 1.0f;
	kept.push_back(farthestBy([&](const LocalPoint &p) {
		float largest = 0.0f;
		for (std::size_t edge = 0; edge < 3; ++edge)
		{
			const float area = sign * signedArea(kept[edge].onShape1, kept[(edge + 1) % 3].onShape1, p.onShape1,
												 normalInShape1);
			largest = std::max(largest, area);
		}
		return largest;
	}));
	return kept;
}

float deepestOf(const std::vector<LocalPoint> &group)
{
	float deepest = 0.0f;
	for (const LocalPoint &point : group)
		deepest = std::max(deepest, point.raw->depth);
	return deepest;
}

} // namespace

ContactReport::ContactReport(ProxyShape &shape1, ProxyShape &shape2, const std::vector<RawPoint> &points,
							 int maxManifolds)
{
	const Transform worldToShape1 = shape1.getLocalToWorldTransform().getInverse();
	const Transform worldToShape2 = shape2.getLocalToWorldTransform().getInverse();

	std::vector<std::vector<LocalPoint>> groups;
	for (const RawPoint &point : points)
	{
		const LocalPoint local{&point, worldToShape1 * point.worldPointOnShape1};
		auto sameNormal = std::find_if(groups.begin(), groups.end(), [&](const std::vector<LocalPoint> &group) {
			return group.front().raw->normal.dot(point.normal) >= cSameNormalCosine;
		});
		if (sameNormal == groups.end())
			groups.emplace_back(1, local);
		else
			sameNormal->push_back(local);
	}
	// The shallowest groups go first; the survivors keep the order in which they were found.
	while (groups.size() > static_cast<std::size_t>(std::max(maxManifolds, 0)))
		groups.erase(std::min_element(groups.begin(), groups.end(), [](const auto &a, const auto &b) {
			return deepestOf(a) < deepestOf(b);
		}));

	ContactManifold *previousManifold = nullptr;
	for (const std::vector<LocalPoint> &group : groups)
	{
		const Vector3 normalInShape1 = worldToShape1.orientation * group.front().raw->normal;
		ContactPoint *first = nullptr;
		ContactPoint *previousPoint = nullptr;
		const std::vector<LocalPoint> kept = reduce(group, normalInShape1);
		for (const LocalPoint &point : kept)
		{
			ContactPoint &contact = mPoints.emplace_back(point.raw->normal, point.raw->depth, point.onShape1,
														 worldToShape2 * point.raw->worldPointOnShape2);
			if (previousPoint == nullptr)
				first = &contact;
			else
				contact.linkAfter(*previousPoint);
			previousPoint = &contact;
		}
		ContactManifold &manifold =
			mManifolds.emplace_back(&shape1, &shape2, first, static_cast<int8_t>(kept.size()));
		if (previousManifold != nullptr)
			manifold.linkAfter(*previousManifold);
		previousManifold = &manifold;
		// Each new element goes in front, so the list runs from the last manifold to the first.
		mElements.emplace_back(&manifold, mElements.empty() ? nullptr : &mElements.back());
	}
}

} // namespace kestrune
