// Piles a user would build, at the world's default settings: each stands (its top moves less than a tolerance in ten
// seconds) and falls asleep.
#include "physics_scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace physics_scene;

namespace {

// A pile stands while its top body moves less than this from where it was placed, in m; the contacts' rest depth
// and compression take a few millimetres of it.
constexpr float cStandingTolerance = 0.05f;
constexpr float cStandingTime = 10.0f;

// Builds the pile on the scene's floor and returns its bodies, the top one last.
using BuildPile = std::function<std::vector<RigidBody *>(Scene &)>;

struct Pile
{
	const char *name;
	BuildPile build;
};

// One row of a pile: count boxes along x, the first centred at x = first, one pitch apart, at height y.
struct Row
{
	int count;
	float first;
	float pitch;
	float y;
};

std::vector<RigidBody *> rowsOfBoxes(Scene &scene, const Vector3 &halfExtents, int rows, const std::function<Row(int)> &rowAt)
{
	std::vector<RigidBody *> boxes;
	for (int r = 0; r < rows; ++r)
	{
		const Row row = rowAt(r);
		for (int i = 0; i < row.count; ++i)
			boxes.push_back(scene.createBox(halfExtents, Vector3(row.first + row.pitch * static_cast<float>(i), row.y, 0.0f)));
	}
	return boxes;
}

std::vector<RigidBody *> tower(Scene &scene)
{
	return rowsOfBoxes(scene, Vector3(0.5f, 0.5f, 0.5f), 10, [](int level) {
		return Row{1, 0.0f, 0.0f, 0.5f + static_cast<float>(level)};
	});
}

// Bricks 1 m long, half a metre high and deep, every other course shifted by half a brick and one brick shorter, so
// that no brick overhangs the course below.
std::vector<RigidBody *> wall(Scene &scene)
{
	return rowsOfBoxes(scene, Vector3(0.5f, 0.25f, 0.25f), 8, [](int course) {
		const bool shifted = course % 2 != 0;
		return Row{shifted ? 7 : 8, shifted ? 0.5f : 0.0f, 1.0f, 0.25f + 0.5f * static_cast<float>(course)};
	});
}

// Rows of unit boxes one pitch apart, one box fewer in each row, each row centred on the one below at x = centre.
BuildPile pyramid(int rows, float pitch, float centre)
{
	return [rows, pitch, centre](Scene &scene) {
		return rowsOfBoxes(scene, Vector3(0.5f, 0.5f, 0.5f), rows, [rows, pitch, centre](int row) {
			const int count = rows - row;
			return Row{count, centre - 0.5f * static_cast<float>(count - 1) * pitch, pitch, 0.5f + static_cast<float>(row)};
		});
	};
}

// A 100 kg slab resting on four boxes of 1 kg near its corners.
std::vector<RigidBody *> slabOnFourBoxes(Scene &scene)
{
	std::vector<RigidBody *> bodies;
	for (const float x : {-1.5f, 1.5f})
		for (const float z : {-1.5f, 1.5f})
			bodies.push_back(scene.createBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(x, 0.5f, z)));
	bodies.push_back(scene.createBox(Vector3(2.5f, 0.25f, 2.5f), Vector3(0.0f, 1.25f, 0.0f), 100.0f));
	return bodies;
}

} // namespace

TEST(Stacking, PilesStandAndFallAsleep)
{
	const Pile piles[] = {
	    {"tower of 10 boxes", tower},
	    {"wall of 8 courses", wall},
	    {"20-row pyramid, boxes 5 cm apart", pyramid(20, 1.05f, 0.0f)},
	    {"20-row pyramid, boxes 2 cm apart, off the origin", pyramid(20, 1.02f, 3.1f)},
	    {"25-row pyramid", pyramid(25, 1.05f, 0.0f)},
	    {"heavy slab on four light boxes", slabOnFourBoxes},
	};
	for (const Pile &pile : piles)
	{
		SCOPED_TRACE(pile.name);
		Scene scene;
		scene.createFloor();
		const std::vector<RigidBody *> bodies = pile.build(scene);
		const Vector3 placed = positionOf(bodies.back());
		scene.simulate(cStandingTime);
		const Vector3 top = positionOf(bodies.back());
		EXPECT_LT(length(add(top, scaled(placed, -1.0f))), cStandingTolerance);
		int awake = 0;
		for (RigidBody *body : bodies)
			awake += BodyIsSleeping(body) ? 0 : 1;
		EXPECT_EQ(awake, 0);
	}
}
