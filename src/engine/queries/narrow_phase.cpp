#include "engine/queries/narrow_phase.h"

#include "engine/bodies/bullet_conversions.h"
#include "engine/bodies/proxy_shape.h"
#include "engine/shapes/bullet_child_shape.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <btBulletCollisionCommon.h>

namespace kestrune {

namespace {

// A query builds few algorithms and manifolds at a time: small pools, which fall back on the heap when full.
constexpr int cPoolSize = 16;
constexpr int cConvexManifolds = 1;
constexpr int cConcaveManifolds = 3;

btDefaultCollisionConstructionInfo smallPools()
{
	btDefaultCollisionConstructionInfo info;
	info.m_defaultMaxPersistentManifoldPoolSize = cPoolSize;
	info.m_defaultMaxCollisionAlgorithmPoolSize = cPoolSize;
	return info;
}

// One proxy shape as Bullet's algorithms see it: its own Bullet shape at its world transform, on an object of the
// query's own, so that nothing of the body's Bullet object is read or changed.
struct PlacedShape
{
	explicit PlacedShape(const ProxyShape &proxyShape)
		: shape(proxyShape.getBulletChildShape().shape.get()), transform(toBullet(proxyShape.getLocalToWorldTransform())),
		  wrapper(nullptr, shape, &object, transform, -1, -1)
	{
		object.setCollisionShape(shape);
		object.setWorldTransform(transform);
	}

	btCollisionShape *shape;
	btTransform transform;
	btCollisionObject object;
	btCollisionObjectWrapper wrapper;
};

// Takes every point the algorithm finds instead of keeping a few in a manifold. Bullet gives the normal on B (from
// B towards A), the point on B and a distance that is negative when the shapes penetrate, with A the first object
// of the algorithm's manifold, whichever order the shapes came in.
class RawPointCollector : public btManifoldResult
{
public:
	RawPointCollector(const PlacedShape &shape1, const PlacedShape &shape2)
		: btManifoldResult(&shape1.wrapper, &shape2.wrapper), mObject1(&shape1.object)
	{
	}

	void addContactPoint(const btVector3 &normalOnBInWorld, const btVector3 &pointInWorld, btScalar depth) override
	{
		if (!(depth < 0.0f))
			return;
		const btVector3 pointOnA = pointInWorld + normalOnBInWorld * depth;
		const bool shape1IsA = m_manifoldPtr == nullptr || m_manifoldPtr->getBody0() == mObject1;
		ContactReport::RawPoint point;
		point.depth = -depth;
		if (shape1IsA)
		{
			point.normal = fromBullet(-normalOnBInWorld);
			point.worldPointOnShape1 = fromBullet(pointOnA);
			point.worldPointOnShape2 = fromBullet(pointInWorld);
		}
		else
		{
			point.normal = fromBullet(normalOnBInWorld);
			point.worldPointOnShape1 = fromBullet(pointInWorld);
			point.worldPointOnShape2 = fromBullet(pointOnA);
		}
		mPoints.push_back(point);
	}

	std::vector<ContactReport::RawPoint> takePoints()
	{
		return std::move(mPoints);
	}

private:
	const btCollisionObject *mObject1;
	std::vector<ContactReport::RawPoint> mPoints;
};

} // namespace

struct NarrowPhase::Impl
{
	Impl() : configuration(smallPools()), dispatcher(&configuration)
	{
	}

	btDefaultCollisionConfiguration configuration;
	btCollisionDispatcher dispatcher;
	btDispatcherInfo dispatchInfo;
};

NarrowPhase::NarrowPhase() : mImpl(std::make_unique<Impl>())
{
}

NarrowPhase::~NarrowPhase() = default;

std::vector<ContactReport::RawPoint> NarrowPhase::computeContacts(const ProxyShape &shape1, const ProxyShape &shape2)
{
	const PlacedShape placed1(shape1);
	const PlacedShape placed2(shape2);
	btCollisionDispatcher &dispatcher = mImpl->dispatcher;
	btCollisionAlgorithm *algorithm =
		dispatcher.findAlgorithm(&placed1.wrapper, &placed2.wrapper, nullptr, BT_CONTACT_POINT_ALGORITHMS);
	if (algorithm == nullptr)
		return {};
	RawPointCollector collector(placed1, placed2);
	// The algorithm and the manifold it made go back to the dispatcher whatever happens.
	struct Release
	{
		btCollisionDispatcher &dispatcher;
		btCollisionAlgorithm *algorithm;
		~Release()
		{
			algorithm->~btCollisionAlgorithm();
			dispatcher.freeCollisionAlgorithm(algorithm);
		}
	} release{dispatcher, algorithm};
	algorithm->processCollision(&placed1.wrapper, &placed2.wrapper, mImpl->dispatchInfo, &collector);
	return collector.takePoints();
}

int NarrowPhase::getMaxManifolds(const ProxyShape &shape1, const ProxyShape &shape2)
{
	const bool concave = shape1.getBulletChildShape().shape->isConcave() || shape2.getBulletChildShape().shape->isConcave();
	return concave ? cConcaveManifolds : cConvexManifolds;
}

} // namespace kestrune
