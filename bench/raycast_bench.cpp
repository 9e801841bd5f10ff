// Closest-hit ray casts through the C interface, next to Bullet's own btCollisionWorld::rayTest on the same scene:
// 1000 spheres and boxes placed and turned at random in a 100 m cube, and 100,000 segments between random points of
// it. A last, untimed run counts the rays that each engine answers as an exact cast in double precision does.
#include "kestrune.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int cBodyCount = 1000;
constexpr int cRayCount = 100000;
constexpr float cHalfSide = 50.0f;
constexpr float cMinSize = 0.2f;
constexpr float cMaxSize = 1.0f;
constexpr unsigned cSeed = 20261231;

struct Placed
{
	bool isBox;
	Vector3 size;
	Vector3 position;
	Quaternion orientation;
};

// The scene and the rays, the same for both engines in every run.
struct Scene
{
	Scene()
	{
		std::mt19937 random(cSeed);
		std::uniform_real_distribution<float> coordinate(-cHalfSide, cHalfSide);
		std::uniform_real_distribution<float> size(cMinSize, cMaxSize);
		std::uniform_real_distribution<float> angle(-3.14159265f, 3.14159265f);
		auto point = [&] { return Vector3(coordinate(random), coordinate(random), coordinate(random)); };
		for (int i = 0; i < cBodyCount; ++i)
		{
			Placed body;
			body.isBox = i % 2 == 0;
			body.size = body.isBox ? Vector3(size(random), size(random), size(random)) : Vector3(size(random), 0.0f, 0.0f);
			body.position = point();
			body.orientation = QuaternionFromEulerAnglesXYZ(angle(random), angle(random), angle(random));
			bodies.push_back(body);
		}
		for (int i = 0; i < cRayCount; ++i)
			rays.push_back(Ray{point(), point(), 1.0f});
	}

	std::vector<Placed> bodies;
	std::vector<Ray> rays;
};

const Scene &scene()
{
	static const Scene instance;
	return instance;
}

// The nearest hit of one cast: the body, or null, and its fraction.
struct Nearest
{
	const void *body = nullptr;
	float fraction = 1.0f;
};

Nearest gNearest;

float keepNearest(const RaycastInfo *hit)
{
	gNearest.body = hit->body;
	gNearest.fraction = hit->hitFraction;
	return hit->hitFraction;
}

class KestruneScene
{
public:
	KestruneScene() : mWorld(CreateCollisionWorld())
	{
		for (const Placed &placed : scene().bodies)
		{
			const Transform transform(placed.position, placed.orientation);
			CollisionBody *body = CollisionWorldCreateCollisionBody(mWorld, &transform);
			CollisionShape *shape = nullptr;
			if (placed.isBox)
			{
				BoxShape *box = CreateBoxShape(&placed.size);
				mBoxes.push_back(box);
				shape = box;
			}
			else
			{
				SphereShape *sphere = CreateSphereShape(placed.size.x);
				mSpheres.push_back(sphere);
				shape = sphere;
			}
			CollisionBodyAddCollisionShapeAtCenter(body, shape);
			mBodies.push_back(body);
		}
		SetRaycastCallback(keepNearest);
	}
	~KestruneScene()
	{
		SetRaycastCallback(nullptr);
		DestroyCollisionWorld(&mWorld);
		for (BoxShape *box : mBoxes)
			DestroyBoxShape(&box);
		for (SphereShape *sphere : mSpheres)
			DestroySphereShape(&sphere);
	}

	// Moves one body by a step along x, far enough to leave its fat box, as a moving scene does between casts.
	void nudge(size_t index, float step)
	{
		Transform transform = *CollisionBodyGetTransform(mBodies[index]);
		transform.position.x += step;
		CollisionBodySetTransform(mBodies[index], &transform);
	}

	Nearest cast(const Ray &ray) const
	{
		gNearest = Nearest();
		CollisionWorldRaycast(mWorld, &ray, 0xFFFF);
		return gNearest;
	}
	// The index of a body in the scene's list.
	int indexOf(const void *body) const
	{
		for (size_t i = 0; i < mBodies.size(); ++i)
			if (mBodies[i] == body)
				return static_cast<int>(i);
		return -1;
	}

private:
	CollisionWorld *mWorld;
	std::vector<CollisionBody *> mBodies;
	std::vector<BoxShape *> mBoxes;
	std::vector<SphereShape *> mSpheres;
};

class BulletScene
{
public:
	BulletScene()
		: mDispatcher(&mConfiguration), mWorld(&mDispatcher, &mBroadphase, &mConfiguration)
	{
		int index = 0;
		for (const Placed &placed : scene().bodies)
		{
			if (placed.isBox)
				mShapes.push_back(std::make_unique<btBoxShape>(btVector3(placed.size.x, placed.size.y, placed.size.z)));
			else
				mShapes.push_back(std::make_unique<btSphereShape>(placed.size.x));
			auto object = std::make_unique<btCollisionObject>();
			object->setCollisionShape(mShapes.back().get());
			const Quaternion &q = placed.orientation;
			object->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w),
												  btVector3(placed.position.x, placed.position.y, placed.position.z)));
			object->setUserIndex(index++);
			mWorld.addCollisionObject(object.get());
			mObjects.push_back(std::move(object));
		}
		mWorld.updateAabbs();
	}
	~BulletScene()
	{
		for (auto &object : mObjects)
			mWorld.removeCollisionObject(object.get());
	}

	// The nearest hit as the index of the body in the scene's list, -1 for none.
	std::pair<int, float> cast(const Ray &ray)
	{
		const btVector3 from(ray.point1.x, ray.point1.y, ray.point1.z);
		const btVector3 to(ray.point2.x, ray.point2.y, ray.point2.z);
		btCollisionWorld::ClosestRayResultCallback result(from, to);
		mWorld.rayTest(from, to, result);
		if (!result.hasHit())
			return {-1, 1.0f};
		return {result.m_collisionObject->getUserIndex(), result.m_closestHitFraction};
	}

private:
	btDefaultCollisionConfiguration mConfiguration;
	btCollisionDispatcher mDispatcher;
	btDbvtBroadphase mBroadphase;
	btCollisionWorld mWorld;
	std::vector<std::unique_ptr<btCollisionShape>> mShapes;
	std::vector<std::unique_ptr<btCollisionObject>> mObjects;
};

void setCastRate(benchmark::State &state)
{
	state.counters["casts/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * cRayCount,
												   benchmark::Counter::kIsRate);
}

// Casts every ray of the scene on each iteration; isHit tells from a cast's result whether it hit.
template <typename World, typename IsHit> void castEveryRay(benchmark::State &state, World &world, IsHit isHit)
{
	int hits = 0;
	for (auto _ : state)
	{
		hits = 0;
		for (const Ray &ray : scene().rays)
			hits += isHit(world.cast(ray)) ? 1 : 0;
		benchmark::DoNotOptimize(hits);
	}
	setCastRate(state);
	state.counters["hits"] = hits;
}

void BM_RaycastClosestKestrune(benchmark::State &state)
{
	const KestruneScene world;
	castEveryRay(state, world, [](const Nearest &nearest) { return nearest.body != nullptr; });
}

void BM_RaycastClosestBullet(benchmark::State &state)
{
	BulletScene world;
	castEveryRay(state, world, [](const std::pair<int, float> &nearest) { return nearest.first >= 0; });
}

// One body moved between two casts, so that each cast first renews what the casts walk: the cost for a scene that
// changes every frame and is cast through a few times per frame.
void BM_RaycastAfterAMove(benchmark::State &state)
{
	KestruneScene world;
	size_t index = 0;
	float step = 0.5f;
	size_t ray = 0;
	for (auto _ : state)
	{
		world.nudge(index, step);
		index = (index + 1) % cBodyCount;
		if (index == 0)
			step = -step;
		benchmark::DoNotOptimize(world.cast(scene().rays[ray]));
		ray = (ray + 1) % cRayCount;
	}
}

// The nearest hit of a ray on the scene by brute force in double precision: the index of the body, or -1, and the
// fraction.
std::pair<int, double> exactNearest(const Ray &ray)
{
	int nearest = -1;
	double nearestFraction = ray.maxFraction;
	const std::vector<Placed> &bodies = scene().bodies;
	for (size_t i = 0; i < bodies.size(); ++i)
	{
		const Placed &body = bodies[i];
		// The ray in the body's frame: the conjugate rotation of its offsets from the body's position.
		const double qx = -body.orientation.x, qy = -body.orientation.y, qz = -body.orientation.z,
					 qw = body.orientation.w;
		auto toLocal = [&](const Vector3 &p) {
			const double v[3] = {double(p.x) - body.position.x, double(p.y) - body.position.y, double(p.z) - body.position.z};
			const double t[3] = {2 * (qy * v[2] - qz * v[1]), 2 * (qz * v[0] - qx * v[2]), 2 * (qx * v[1] - qy * v[0])};
			return std::array<double, 3>{v[0] + qw * t[0] + (qy * t[2] - qz * t[1]), v[1] + qw * t[1] + (qz * t[0] - qx * t[2]),
										 v[2] + qw * t[2] + (qx * t[1] - qy * t[0])};
		};
		const std::array<double, 3> from = toLocal(ray.point1);
		const std::array<double, 3> to = toLocal(ray.point2);
		const double d[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
		double fraction = -1.0;
		if (body.isBox)
		{
			// A ray that starts inside the box does not hit it.
			double entry = -HUGE_VAL, exit = HUGE_VAL;
			const double extent[3] = {body.size.x, body.size.y, body.size.z};
			for (int axis = 0; axis < 3; ++axis)
			{
				const double a = (-extent[axis] - from[axis]) / d[axis];
				const double b = (extent[axis] - from[axis]) / d[axis];
				entry = std::max(entry, std::min(a, b));
				exit = std::min(exit, std::max(a, b));
			}
			if (entry <= exit && entry >= 0.0)
				fraction = entry;
		}
		else
		{
			const double r = body.size.x;
			const double a = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
			const double b = from[0] * d[0] + from[1] * d[1] + from[2] * d[2];
			const double c = from[0] * from[0] + from[1] * from[1] + from[2] * from[2] - r * r;
			const double discriminant = b * b - a * c;
			if (c >= 0.0 && discriminant >= 0.0)
				fraction = (-b - std::sqrt(discriminant)) / a;
		}
		if (fraction >= 0.0 && fraction < nearestFraction)
		{
			nearest = static_cast<int>(i);
			nearestFraction = fraction;
		}
	}
	return {nearest, nearestFraction};
}

// Not timed: how many rays each engine answers as the exact nearest hit in double precision does (the same body, or
// none), and the largest fraction difference of each on those. The library's casts are the exact formulas in single
// precision, whose rounding grows with the distance of the start from a small shape, and decides the few rays that
// graze a sphere within it.
void BM_RaycastExactness(benchmark::State &state)
{
	const KestruneScene ours;
	BulletScene bullet;
	for (auto _ : state)
	{
		int oursExact = 0, bulletExact = 0;
		double oursLargest = 0.0, bulletLargest = 0.0;
		for (const Ray &ray : scene().rays)
		{
			const std::pair<int, double> exact = exactNearest(ray);
			const Nearest mine = ours.cast(ray);
			const std::pair<int, float> theirs = bullet.cast(ray);
			const int mineIndex = mine.body == nullptr ? -1 : ours.indexOf(mine.body);
			auto agrees = [&](int index, double fraction, double &largest) {
				if (index != exact.first)
					return 0;
				if (index < 0)
					return 1;
				largest = std::max(largest, std::fabs(fraction - exact.second));
				return 1;
			};
			oursExact += agrees(mineIndex, mine.fraction, oursLargest);
			bulletExact += agrees(theirs.first, theirs.second, bulletLargest);
		}
		state.counters["rays"] = cRayCount;
		state.counters["kestrune exact"] = oursExact;
		state.counters["kestrune largest difference"] = oursLargest;
		state.counters["bullet exact"] = bulletExact;
		state.counters["bullet largest difference"] = bulletLargest;
	}
}

} // namespace

BENCHMARK(BM_RaycastClosestKestrune)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaycastClosestBullet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaycastAfterAMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaycastExactness)->Unit(benchmark::kMillisecond)->Iterations(1);
