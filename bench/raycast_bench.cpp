// Closest-hit ray casts through the C interface, next to Bullet's own btCollisionWorld::rayTest on the same scene:
// 1000 spheres and boxes placed and turned at random in a 100 m cube, and 100,000 segments between random points of
// it. Each run also checks that both find the same nearest body for every ray, within Bullet's tolerance.
#include "kestrune.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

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
// Bullet's convex casts are approximate (GJK and its margins): a fraction off by this much still counts as agreeing.
constexpr float cBulletFractionTolerance = 2e-3f;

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

void BM_RaycastClosestKestrune(benchmark::State &state)
{
	const KestruneScene world;
	int hits = 0;
	for (auto _ : state)
	{
		hits = 0;
		for (const Ray &ray : scene().rays)
			hits += world.cast(ray).body != nullptr;
		benchmark::DoNotOptimize(hits);
	}
	setCastRate(state);
	state.counters["hits"] = hits;
}

void BM_RaycastClosestBullet(benchmark::State &state)
{
	BulletScene world;
	int hits = 0;
	for (auto _ : state)
	{
		hits = 0;
		for (const Ray &ray : scene().rays)
			hits += world.cast(ray).first >= 0;
		benchmark::DoNotOptimize(hits);
	}
	setCastRate(state);
	state.counters["hits"] = hits;
}

// Not timed: how many rays the two engines answer alike (the same nearest body, fractions within Bullet's
// tolerance), and the largest fraction difference among them.
void BM_RaycastAgreement(benchmark::State &state)
{
	const KestruneScene ours;
	BulletScene bullet;
	int agreeing = 0;
	double largestDifference = 0.0;
	for (auto _ : state)
	{
		agreeing = 0;
		largestDifference = 0.0;
		for (const Ray &ray : scene().rays)
		{
			const Nearest mine = ours.cast(ray);
			const std::pair<int, float> theirs = bullet.cast(ray);
			const int mineIndex = mine.body == nullptr ? -1 : ours.indexOf(mine.body);
			if (mineIndex != theirs.first)
				continue;
			const double difference = std::fabs(static_cast<double>(mine.fraction) - theirs.second);
			if (mineIndex >= 0 && difference > cBulletFractionTolerance)
				continue;
			++agreeing;
			if (mineIndex >= 0)
				largestDifference = std::max(largestDifference, difference);
		}
	}
	state.counters["rays"] = cRayCount;
	state.counters["agreeing"] = agreeing;
	state.counters["largest fraction difference"] = largestDifference;
}

} // namespace

BENCHMARK(BM_RaycastClosestKestrune)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaycastClosestBullet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaycastAgreement)->Unit(benchmark::kMillisecond)->Iterations(1);
