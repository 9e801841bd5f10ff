// Queries: the callbacks set and read back, world ray casts, overlap and collision queries with callbacks that walk
// what they receive, body and proxy-shape geometry, filter bits and local transforms, with any numbers.

#include "fuzz.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

using fuzz::BodyRecord;
using fuzz::Fuzzer;
using fuzz::isWild;
using fuzz::WorldRecord;

// What the running query's callbacks check against; the C callbacks can capture nothing.
struct Query
{
	// Both pointers are null until begin sets them, and the three callbacks use them unchecked, so
	// begin must run before the library can call one back.
	Fuzzer *fuzzer = nullptr;
	WorldRecord *world = nullptr;
	// The category bits the query was asked to keep. onHit alone checks it; the overlap and
	// collision callbacks leave it unread.
	uint16_t mask = 0xFFFF;
	// The ray's maximum fraction as the callback's answers left it.
	float maxFraction = 1.0f;
	// What onHit returns for each hit of this cast. A value of 0 or below, or NaN, leaves
	// maxFraction as it is.
	float answer = -1.0f;
	// The body the query is about, which an overlap never reports and a collision report holds as body 1.
	CollisionBody *probe = nullptr;
	// The bodies onOverlap has been given so far in this query, kept to catch duplicates. The new
	// Query in begin empties it.
	std::vector<CollisionBody *> reported;
};

// The one query in progress. There is a single instance, so queries cannot be nested or run from
// two threads.
Query gQuery;

// The world's record of the body; null when the body is not of the world.
const BodyRecord *bodyOf(const WorldRecord &world, const CollisionBody *body)
{
	// Only addresses are compared and nothing is read through body, so even a pointer the world
	// does not know gets an answer: null.
	for (const auto &record : world.bodies)
		if (record->body == body)
			return record.get();
	return nullptr;
}

bool inWorld(const WorldRecord &world, const CollisionBody *body)
{
	return bodyOf(world, body) != nullptr;
}

// The shape behind a proxy shape of the world's; null when the world holds no such proxy shape.
const fuzz::ShapeRecord *shapeOf(const WorldRecord &world, const ProxyShape *proxy)
{
	// Like bodyOf, this compares addresses only, so a callback can look up a proxy shape here
	// before it passes it to a getter.
	for (const auto &body : world.bodies)
		for (const fuzz::ProxyRecord &record : body->proxies)
			if (record.proxy == proxy)
				return record.shape;
	return nullptr;
}

// Checks one hit, then gives the library the answer drawn for this cast. The tests form one chain
// whose order matters: the lookup in the registry comes first, so the getters and
// shape->hasTriangles are reached only for a proxy shape the world holds. At most one failure is
// raised per hit.
float onHit(const RaycastInfo *hit)
{
	Fuzzer &f = *gQuery.fuzzer;
	const fuzz::ShapeRecord *shape = shapeOf(*gQuery.world, hit->proxyShape);
	if (shape == nullptr || !inWorld(*gQuery.world, hit->body) || ProxyShapeGetBody(hit->proxyShape) != hit->body)
		f.fail("a ray hit names a body or proxy shape not of the world");
	else if ((ProxyShapeGetCollisionCategoryBits(hit->proxyShape) & gQuery.mask) == 0)
		f.fail("a ray hit a proxy shape the mask leaves out");
	else if (!shape->hasTriangles && (hit->meshSubpart != -1 || hit->triangleIndex != -1))
		f.fail("a ray hit on a primitive shape has triangle fields");
	else if (shape->hasTriangles && (hit->meshSubpart < 0 || hit->triangleIndex < 0))
		f.fail("a ray hit on a triangle mesh names no triangle");
	else if (hit->hitFraction > gQuery.maxFraction)
		f.fail("a ray hit lies beyond the maximum fraction");
	// Mirrors how the answer shortens the ray for later hits. With maxFraction 1 and answer 0.5
	// the limit becomes 0.5, so a later hit at 0.7 fails while one at 0.3 passes. An answer of 2
	// would lengthen the ray and is ignored here. The update follows the check, so a hit is
	// measured against the limit left by the hits before it.
	const float answer = gQuery.answer;
	if (answer > 0.0f && answer < gQuery.maxFraction)
		gQuery.maxFraction = answer;
	return answer;
}

// Serves both the body query and the box query. In a box query the probe is null, so the
// comparison with it can match no real body.
void onOverlap(CollisionBody *body)
{
	Fuzzer &f = *gQuery.fuzzer;
	if (!inWorld(*gQuery.world, body))
		f.fail("an overlap reports a body not of the world");
	if (body == gQuery.probe)
		f.fail("an overlap reports the body it was asked about");
	if (std::find(gQuery.reported.begin(), gQuery.reported.end(), body) != gQuery.reported.end())
		f.fail("an overlap reports a body twice");
	gQuery.reported.push_back(body);
}

// Checks one reported pair, then walks its manifolds and their contact points, following each link
// the library hands out so that a broken list shows up here.
void onContact(const CollisionPairInfo *pair)
{
	Fuzzer &f = *gQuery.fuzzer;
	if (ProxyShapeGetBody(pair->proxyShape1) != pair->body1 || ProxyShapeGetBody(pair->proxyShape2) != pair->body2 ||
	    !inWorld(*gQuery.world, pair->body1) || !inWorld(*gQuery.world, pair->body2))
		f.fail("a collision report names bodies that are not its proxy shapes' or not of the world");
	// Without a probe, as in the test of the whole world, either body may come first.
	if (gQuery.probe != nullptr && pair->body1 != gQuery.probe)
		f.fail("a collision report does not hold the queried body as body 1");
	// Shapes of no finite size (and bodies placed absurdly) may meet along no direction.
	const fuzz::ShapeRecord *shape1 = shapeOf(*gQuery.world, pair->proxyShape1);
	const fuzz::ShapeRecord *shape2 = shapeOf(*gQuery.world, pair->proxyShape2);
	const BodyRecord *body1 = bodyOf(*gQuery.world, pair->body1);
	const BodyRecord *body2 = bodyOf(*gQuery.world, pair->body2);
	// The null tests come first because the flags after them are read through the same four
	// pointers. When this is false, only the checks on normal length and penetration depth are
	// dropped; the links, counts, flags and impulses are still checked.
	const bool sensibleShapes = shape1 != nullptr && shape2 != nullptr && body1 != nullptr && body2 != nullptr &&
	                            !shape1->isWild && !shape2->isWild && !body1->isTainted && !body2->isTainted;
	// With a null list the loop below runs zero times, so this is the only place an empty report
	// is noticed.
	if (pair->contactManifoldElements == nullptr)
		f.fail("a collision report has no manifold");
	for (ContactManifoldListElement *element = pair->contactManifoldElements; element != nullptr;
	     element = ContactManifoldListElementGetNext(element))
	{
		ContactManifold *manifold = ContactManifoldListElementGetContactManifold(element);
		if (ContactManifoldGetShape1(manifold) != pair->proxyShape1 || ContactManifoldGetBody2(manifold) != pair->body2)
			f.fail("a manifold's shapes or bodies are not its report's");
		// previous starts as null, so the first point must have no predecessor, and each later one
		// must link back to the point just visited.
		int count = 0;
		ContactPoint *previous = nullptr;
		for (ContactPoint *point = ContactManifoldGetContactPoints(manifold); point != nullptr; point = ContactPointGetNext(point))
		{
			++count;
			if (ContactPointGetPrevious(point) != previous)
				f.fail("a contact point's links disagree");
			const Vector3 normal = ContactPointGetNormal(point);
			const float length = fuzz::lengthOf(normal);
			// The tolerance is 0.001 either way: a length of 1.0005 passes and 1.002 fails.
			if (sensibleShapes && std::fabs(length - 1.0f) > 1e-3f)
				f.fail("a contact normal between shapes of sensible sizes is not of unit length: " + std::to_string(length));
			// Written as a negated comparison so that a NaN depth fails too, along with zero and
			// negative ones.
			if (sensibleShapes && !(ContactPointGetPenetrationDepth(point) > 0.0f))
				f.fail("a contact point does not penetrate");
			// This holds for wild shapes and tainted bodies as well. The two reads after it go
			// through the returned pointers, so the sanitizers can catch one that points nowhere
			// valid.
			if (ContactPointGetIsRestingContact(point) || ContactPointGetPenetrationImpulse(point) != 0.0f)
				f.fail("a query's contact point has a resting flag or an impulse");
			(void)*ContactPointGetLocalPointOnShape1(point);
			(void)*ContactPointGetLocalPointOnShape2(point);
			previous = point;
		}
		// The number of points walked must match the manifold's own count. An empty manifold fails
		// as well, since count is then 0.
		if (count < 1 || count > 4 || count != ContactManifoldGetNbContactPoints(manifold))
			f.fail("a manifold's walk does not visit its count of points, 1 to 4");
	}
}

// Starts a query of the world's: the callbacks check against what is set here.
void begin(Fuzzer &f, WorldRecord &world, uint16_t mask, CollisionBody *probe)
{
	// A fresh Query drops the answer, limit and reported bodies of the last one. Callers must
	// therefore set maxFraction and answer after begin, as raycast does.
	gQuery = Query();
	gQuery.fuzzer = &f;
	gQuery.world = &world;
	gQuery.mask = mask;
	gQuery.probe = probe;
	// The setters take no world, so the callbacks are set anew for each query instead of being
	// tied to the world drawn.
	SetRaycastCallback(onHit);
	SetOverlapCallback(onOverlap);
	SetCollisionCallback(onContact);
	if (GetRaycastCallback() != onHit || GetOverlapCallback() != onOverlap || GetCollisionCallback() != onContact)
		f.fail("a callback getter does not return what was set");
}

// Seven rays in ten have ordinary end points, and of these four in five keep the full fraction of
// 1 so that hits are likely. The rest take any numbers at all, NaN included.
Ray anyRay(Fuzzer &f)
{
	fuzz::Random &random = f.random();
	if (random.chance(0.7))
		return Ray{random.ordinaryVector(20.0f), random.ordinaryVector(20.0f), random.chance(0.8) ? 1.0f : random.uniform(0.0f, 1.0f)};
	return Ray{random.anyVector(), random.anyVector(), random.anyFloat()};
}

AABB anyBox(Fuzzer &f)
{
	// These two corners are unordered, so the minimum may lie above the maximum on some axis, or
	// be NaN.
	if (f.random().chance(0.3))
		return AABB(f.random().anyVector(), f.random().anyVector());
	// The absolute sizes keep the maximum at or above the minimum: corner x 3 with size x -2 gives
	// a box from 3 to 5.
	const Vector3 corner = f.random().ordinaryVector(20.0f);
	const Vector3 size = f.random().ordinaryVector(5.0f);
	return AABB(corner, Vector3(corner.x + std::fabs(size.x), corner.y + std::fabs(size.y), corner.z + std::fabs(size.z)));
}

// Six masks in ten let every category through, so that queries often find something. The others
// are the low 16 bits of a random number, and may be 0.
uint16_t anyMask(Fuzzer &f)
{
	return f.random().chance(0.6) ? 0xFFFF : static_cast<uint16_t>(f.random().next());
}

void raycast(Fuzzer &f)
{
	WorldRecord *world = f.pickWorld();
	if (world == nullptr)
		return;
	const Ray ray = anyRay(f);
	begin(f, *world, anyMask(f), nullptr);
	// Must follow begin, which puts the limit back to 1. onHit then measures hits against the
	// ray's own fraction.
	gQuery.maxFraction = ray.maxFraction;
	// Covers a negative answer, zero, a shortening one, one above 1 and any float. The last is
	// drawn whichever answer is picked, so the number of random draws does not depend on the
	// choice.
	const float answers[] = {-1.0f, 0.0f, 0.5f, 2.0f, f.random().anyFloat()};
	gQuery.answer = answers[f.random().below(5)];
	if (f.random().chance(0.5))
		CollisionWorldRaycast(world->world, &ray, gQuery.mask);
	else
	{
		// A line cast is given two end points and no fraction, so its limit is the whole segment.
		// If the ray's fraction of 0.3 were kept, a proper hit at 0.6 would be called a failure.
		gQuery.maxFraction = 1.0f;
		CollisionWorldLinecast(world->world, &ray.point1, &ray.point2, gQuery.mask);
	}
}

void overlap(Fuzzer &f)
{
	WorldRecord *world = f.pickWorld();
	if (world == nullptr)
		return;
	const uint16_t mask = anyMask(f);
	// The empty test comes first so that no index is drawn from an empty list.
	BodyRecord *body = world->bodies.empty() ? nullptr : world->bodies[f.random().below(world->bodies.size())].get();
	// A world with bodies gets a body query half of the time. A null probe selects the box query
	// below.
	begin(f, *world, mask, body != nullptr && f.random().chance(0.5) ? body->body : nullptr);
	if (gQuery.probe != nullptr)
		CollisionWorldTestOverlap(world->world, gQuery.probe, mask);
	else
	{
		const AABB box = anyBox(f);
		CollisionWorldTestAABBOverlap(world->world, &box, mask);
	}
}

void collide(Fuzzer &f)
{
	WorldRecord *world = f.pickWorld();
	if (world == nullptr)
		return;
	const uint16_t mask = anyMask(f);
	// A world without bodies also comes here, since the other tests need bodies to draw.
	if (world->bodies.empty() || f.random().chance(0.3))
	{
		begin(f, *world, mask, nullptr);
		CollisionWorldTestAllCollision(world->world);
		return;
	}
	// The two draws are independent, so first and second may be the same body, and a body is then
	// tested against itself.
	CollisionBody *first = world->bodies[f.random().below(world->bodies.size())]->body;
	CollisionBody *second = world->bodies[f.random().below(world->bodies.size())]->body;
	// first is the probe for all three cases, so a report from any of them must hold it as body 1.
	begin(f, *world, mask, first);
	switch (f.random().below(3))
	{
	case 0:
		CollisionWorldTestCollision(world->world, first, mask);
		break;
	case 1:
		CollisionWorldTestBodyCollision(world->world, first, second);
		break;
	// The results of these two tests are dropped; the calls are made for what the sanitizers may
	// find.
	default:
		CollisionWorldTestBodyOverlap(world->world, first, second);
		CollisionWorldTestBodyAABBOverlap(world->world, first, second);
		break;
	}
}

// A proxy shape of some body, its body in outBody; null when the body drawn has none.
fuzz::ProxyRecord *pickProxy(Fuzzer &f, BodyRecord *&outBody)
{
	// pickBodyWithProxy fills in the index. The pointer returned leads into the body's own
	// proxies, so it must be used before that list changes.
	size_t index = 0;
	outBody = f.pickBodyWithProxy(index);
	return outBody == nullptr ? nullptr : &outBody->proxies[index];
}

// A cast or test against one body or one proxy shape: a miss leaves the caller's record byte for byte.
void bodyGeometry(Fuzzer &f)
{
	BodyRecord *body = nullptr;
	fuzz::ProxyRecord *picked = pickProxy(f, body);
	if (picked == nullptr)
		return;
	ProxyShape *proxy = picked->proxy;
	const Ray ray = anyRay(f);
	RaycastInfo record;
	// The known pattern makes a write to the record visible, even a write of zeros. The copy is
	// taken bytewise, padding included, so the later memcmp compares like with like.
	std::memset(static_cast<void *>(&record), 0x5A, sizeof record);
	unsigned char before[sizeof record];
	std::memcpy(before, static_cast<const void *>(&record), sizeof record);
	bool hit = false;
	switch (f.random().below(3))
	{
	case 0:
		hit = CollisionBodyRaycast(body->body, &ray, &record);
		break;
	case 1:
		hit = ProxyShapeRaycast(proxy, &ray, &record);
		break;
	default:
		hit = ProxyShapeLinecast(proxy, &ray.point1, &ray.point2, &record);
		break;
	}
	if (!hit && std::memcmp(before, static_cast<const void *>(&record), sizeof record) != 0)
		f.fail("a missed ray cast changed the caller's record");
	// Only the body is compared, because a cast against the whole body may hit a proxy shape other
	// than the one picked.
	if (hit && (record.body != body->body || ProxyShapeGetBody(record.proxyShape) != body->body))
		f.fail("a body's ray cast hit names another body");
	// From here the point and box may hold any numbers, and the results are not judged.
	const Vector3 point = f.random().anyVector();
	const AABB box = anyBox(f);
	CollisionBodyTestPointInside(body->body, &point);
	ProxyShapeTestPointInside(proxy, &point);
	CollisionBodyTestAABBOverlap(body->body, &box);
	ProxyShapeTestAABBOverlap(proxy, &box);
	(void)CollisionBodyGetAABB(body->body);
	(void)ProxyShapeGetWorldAABB(proxy);
	(void)ProxyShapeGetLocalToWorldTransform(proxy);
	(void)CollisionWorldGetWorldAABB(body->world->world, proxy);
	(void)CollisionBodyGetWorldPoint(body->body, &point);
	(void)CollisionBodyGetWorldVector(body->body, &point);
	(void)CollisionBodyGetLocalPoint(body->body, &point);
	(void)CollisionBodyGetLocalVector(body->body, &point);
	// The body owns at least the picked proxy shape, so its list cannot be empty. The two ways of
	// asking for the next one must agree.
	if (CollisionBodyGetProxyShapesList(body->body) == nullptr || ProxyShapeGetNextC(proxy) != ProxyShapeGetNext(proxy))
		f.fail("a body's proxy-shape list does not hold its proxy shapes");
}

void changeProxyShape(Fuzzer &f)
{
	BodyRecord *body = nullptr;
	fuzz::ProxyRecord *picked = pickProxy(f, body);
	if (picked == nullptr)
		return;
	ProxyShape *proxy = picked->proxy;
	switch (f.random().below(3))
	{
	case 0:
	{
		// Any bits will do, 0 included. onHit reads the category from the proxy shape itself, so
		// no record has to be updated here.
		const uint16_t category = static_cast<uint16_t>(f.random().next());
		const uint16_t mask = static_cast<uint16_t>(f.random().next());
		ProxyShapeSetCollisionCategoryBits(proxy, category);
		ProxyShapeSetCollideWithMaskBits(proxy, mask);
		if (ProxyShapeGetCollisionCategoryBits(proxy) != category || ProxyShapeGetCollideWithMaskBits(proxy) != mask)
			f.fail("a proxy shape's filter bits do not read back");
		break;
	}
	case 1:
	{
		const Transform local = f.random().anyTransform();
		ProxyShapeSetLocalToBodyTransform(proxy, &local);
		// The registry's reach follows the shape, as an attachment at that transform records it.
		picked->offset = isWild(local) ? std::nanf("") : fuzz::lengthOf(local.position);
		// For a tainted body onContact stops expecting unit normals and positive depths.
		f.taintIf(*body, isWild(local));
		// Compares bytes, not floats, because a NaN in the transform would never equal itself.
		if (std::memcmp(ProxyShapeGetLocalToBodyTransform(proxy), &local, sizeof local) != 0)
			f.fail("a proxy shape's local transform does not read back");
		break;
	}
	default:
		// The record's address serves as a value that is easy to recognise on reading back.
		ProxyShapeSetUserData(proxy, body);
		if (ProxyShapeGetUserData(proxy) != body || ProxyShapeGetBody(proxy) != body->body)
			f.fail("a proxy shape's user data or body does not read back");
		break;
	}
}

// The call runs as part of static initialisation, so the actions are registered without other code
// naming them. The unnamed namespace lets the other action files use the same constant name.
const bool cRegistered = fuzz::registerFamily("queries", {
                                                             {"ray cast", 4, raycast},
                                                             {"overlap query", 3, overlap},
                                                             {"collision query", 3, collide},
                                                             {"body and proxy-shape geometry", 4, bodyGeometry},
                                                             {"change a proxy shape", 3, changeProxyShape},
                                                         });

} // namespace
