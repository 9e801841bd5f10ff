/*
 * Draws weighted actions from a shared table, runs them against the physics library and checks
 * each world step for broken promises. Families fill the table through registerFamily before a
 * run; Fuzzer::run then picks rows with the same Random that supplies the actions' arguments, so
 * one seed fixes both. Actions record live handles in the registry and taint bodies given absurd
 * values. stepWorld adds taint, spreads it to neighbours, updates the world, spreads again and
 * checks the bodies, and the first recorded failure ends the run.
 */
#include "fuzz.h"

#include "physics_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace fuzz {

namespace {

constexpr float cNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float cInfinity = std::numeric_limits<float>::infinity();
// Steps below a millisecond are raised to it by the library.
constexpr float cMinimumTimeStep = 0.001f;
// Contacts start a little before shapes touch (margins, contact-breaking distance): a generous allowance.
constexpr float cContactAllowance = 1.0f;
// The largest contact response (1/m, r²/I) of a body the float solver is trusted with.
constexpr float cSolverRange = 1e30f;
// A body that got this far or this fast by accumulation is absurd from here on.
constexpr float cRunawayMagnitude = 1e12f;

// A static inside the function is built on the first call, so families can register from their own
// files' initialisers whatever order those run in.
std::vector<Action> &actionTable()
{
	static std::vector<Action> table;
	return table;
}

// Bits rather than values: a NaN left untouched counts as unmoved, while a change from 0 to -0
// counts as a move.
bool sameBits(const Transform &a, const Transform &b)
{
	return std::memcmp(&a, &b, sizeof(Transform)) == 0;
}

// The distance the body may travel in a step of this length, turning about a centre of mass within its reach.
float travelOf(const BodyRecord &body, float timeStep)
{
	if (body.rigid == nullptr)
		return 0.0f;
	const float linear = lengthOf(RigidBodyGetLinearVelocity(body.rigid));
	const float angular = lengthOf(RigidBodyGetAngularVelocity(body.rigid));
	// Centre of mass and farthest point both lie within the reach, so they can be twice the reach
	// apart. With speed 3, spin 2, reach 1.5 and a step of 0.5 that gives (3 + 2 * 3) * 0.5 = 4.5.
	// A NaN reach makes the result NaN, which spreadTaint treats as reaching everywhere.
	return (linear + angular * 2.0f * reachOf(body)) * timeStep;
}

// What the library's solver divides by a mass it can invert.
float inverseMassOf(const BodyRecord &body)
{
	// Zero mass gives infinity and a mass such as 1e-39 overflows to it; both end as 0, as do
	// negative and NaN masses.
	const float inverse = 1.0f / body.mass;
	return body.mass > 0.0f && std::isfinite(inverse) ? inverse : 0.0f;
}

float largestInverseMoment(const BodyRecord &body)
{
	const Matrix3x3 &inverse = *RigidBodyGetInverseInertiaTensorLocal(body.rigid);
	float largest = 0.0f;
	for (const Vector3 &row : inverse.rows)
		largest = std::max({largest, std::fabs(row.x), std::fabs(row.y), std::fabs(row.z)});
	return largest;
}

// A force or torque is absurd when the acceleration it gives the body is, whatever its own size.
bool hasAbsurdAcceleration(const BodyRecord &body)
{
	if (body.rigid == nullptr)
		return false;
	// Written as a negated <= so that NaN counts as absurd, for instance an infinite force times
	// an inverse mass of 0. A force of 1e5 passes on a mass of 1, but on a mass of 0.01 it gives
	// 1e7 and is absurd.
	return !(body.pendingForce * inverseMassOf(body) <= cWildMagnitude &&
	         body.pendingTorque * largestInverseMoment(body) <= cWildMagnitude);
}

// Mass and inertia so small beside the body's size that the solver's response to a contact at its edge, 1/m or
// r²/I, leaves single precision: finite numbers, but beyond what the float solver can take.
bool isBeyondSolverRange(const BodyRecord &body)
{
	if (body.rigid == nullptr)
		return false;
	const float reach = reachOf(body);
	// A reach of 1e5 with an inverse moment of 1e21 gives 1e31, which is out of range although
	// both numbers are finite. The negation also catches a NaN reach, so a rigid body holding a
	// shape of no finite size is tainted at its next step.
	return !(inverseMassOf(body) <= cSolverRange && reach * reach * largestInverseMoment(body) <= cSolverRange);
}

bool isStatic(const BodyRecord &body)
{
	return CollisionBodyGetType(body.body) == KESTRUNE_STATIC_BODY;
}

// Where the library's step is a no-op (NaN, infinite) or raised to a millisecond.
float effectiveTimeStep(float timeStep)
{
	// The comparison is false for NaN and for plus infinity. Minus infinity and negative steps
	// pass it and come out as the 0.001 minimum.
	if (!(timeStep < cInfinity))
		return 0.0f;
	return std::max(timeStep, cMinimumTimeStep);
}

std::string describe(const Vector3 &v)
{
	char text[96];
	std::snprintf(text, sizeof text, "(%g, %g, %g)", v.x, v.y, v.z);
	return text;
}

// Each body of the world as the checks see it, for the report of a failed check.
std::string describeWorld(const WorldRecord &world)
{
	std::string text;
	for (const auto &body : world.bodies)
	{
		const Transform &t = *CollisionBodyGetTransform(body->body);
		// Each entry starts with a line break, so the whole text can be appended straight to a
		// failure message.
		text += "\n  body " + std::to_string(BodyGetId(body->body)) + " type " + std::to_string(CollisionBodyGetType(body->body)) +
		        (body->isTainted ? " tainted" : "") + (BodyIsSleeping(body->body) ? " asleep" : "") +
		        (BodyIsActive(body->body) ? "" : " inactive") + " at " + describe(t.position);
		if (body->rigid != nullptr)
		{
			const Matrix3x3 &inverse = *RigidBodyGetInverseInertiaTensorLocal(body->rigid);
			text += " mass " + std::to_string(body->mass) + " v " + describe(RigidBodyGetLinearVelocity(body->rigid)) + " w " +
			        describe(RigidBodyGetAngularVelocity(body->rigid)) + " inverse inertia diagonal " +
			        describe(Vector3(inverse.rows[0].x, inverse.rows[1].y, inverse.rows[2].z));
		}
		for (const ProxyRecord &proxy : body->proxies)
			text += "\n    proxy: shape radius " + std::to_string(proxy.shape->boundingRadius) + " offset " +
			        std::to_string(proxy.offset) + " mass " + std::to_string(proxy.mass);
	}
	return text;
}

} // namespace

uint64_t Random::next()
{
	// The state moves by an odd constant modulo 2^64, so it visits every value before repeating
	// and a seed of 0 works like another.
	uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
	z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
	z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
	return z ^ (z >> 31);
}

size_t Random::below(size_t count)
{
	return static_cast<size_t>(next() % count);
}

bool Random::chance(double probability)
{
	// The top 53 bits fill a double exactly and give a value in [0, 1), so a probability of 0
	// never succeeds and 1 always does.
	return static_cast<double>(next() >> 11) * 0x1.0p-53 < probability;
}

float Random::uniform(float low, float high)
{
	// 24 bits are what a float holds exactly, so the fraction stays below 1 instead of rounding up
	// to it.
	const float fraction = static_cast<float>(next() >> 40) * 0x1.0p-24f;
	return low + (high - low) * fraction;
}

float Random::anyFloat()
{
	const float sign = chance(0.5) ? 1.0f : -1.0f;
	// Cases 0 to 5 take 5% each, which leaves 70% for the ordinary range. The sign is drawn
	// beforehand even where it goes unused.
	switch (below(20))
	{
	case 0:
		return sign * 0.0f;
	case 1:
		return sign * std::pow(10.0f, uniform(-37.0f, -4.0f));
	case 2:
	{
		// A denormal: a mantissa with no exponent.
		const uint32_t bits = static_cast<uint32_t>(1 + below(0x7FFFFF)) | (sign < 0.0f ? 0x80000000u : 0u);
		// The low bits run from 1 to 0x7FFFFF: not 0, which would be a plain zero, and not high
		// enough to touch the exponent.
		float value;
		std::memcpy(&value, &bits, sizeof value);
		return value;
	}
	case 3:
		// Stops short of the largest float, about 3.4e38, so the power itself stays finite.
		// Exponents from 4 to 6 still give values that isWild accepts.
		return sign * std::pow(10.0f, uniform(4.0f, 38.0f));
	case 4:
		return chance(0.5) ? cNaN : sign * cInfinity;
	case 5:
		return sign * std::numeric_limits<float>::max();
	default:
		return uniform(-10.0f, 10.0f);
	}
}

float Random::anySize()
{
	// Of all sizes 75% are ordinary, 7.5% (0.25 * 0.3) are large, up to about 316,000 and so still
	// below cWildMagnitude, and 17.5% come from anyFloat.
	if (chance(0.75))
		return uniform(0.05f, 3.0f);
	// Large but not absurd: long boxes and heavy bodies beside ordinary ones.
	if (chance(0.3))
		return std::pow(10.0f, uniform(1.0f, 5.5f));
	return anyFloat();
}

float Random::anyCoefficient()
{
	return chance(0.8) ? uniform(0.0f, 1.0f) : anyFloat();
}

Vector3 Random::anyVector()
{
	if (chance(0.85))
		return ordinaryVector(10.0f);
	return Vector3(anyFloat(), anyFloat(), anyFloat());
}

Vector3 Random::ordinaryVector(float magnitude)
{
	return Vector3(uniform(-magnitude, magnitude), uniform(-magnitude, magnitude), uniform(-magnitude, magnitude));
}

Quaternion Random::anyQuaternion()
{
	if (chance(0.05))
		return Quaternion(anyFloat(), anyFloat(), anyFloat(), anyFloat());
	const Vector3 angles = ordinaryVector(4.0f);
	return QuaternionFromEulerAnglesXYZ(angles.x, angles.y, angles.z);
}

Transform Random::anyTransform()
{
	// Spread wide enough that not every body touches every other.
	const Vector3 position = chance(0.85) ? ordinaryVector(30.0f) : anyVector();
	return Transform(position, anyQuaternion());
}

Matrix3x3 Random::anyMatrix()
{
	if (chance(0.6))
	{
		const Vector3 d(anySize(), anySize(), anySize());
		return Matrix3x3(d.x, 0, 0, 0, d.y, 0, 0, 0, d.z);
	}
	return Matrix3x3(anyFloat(), anyFloat(), anyFloat(), anyFloat(), anyFloat(), anyFloat(), anyFloat(), anyFloat(), anyFloat());
}

bool isWild(float value)
{
	// The negated <= makes NaN wild, as a plain > would not. Exactly 1e6 is still accepted.
	return !(std::fabs(value) <= cWildMagnitude);
}

bool isWild(const Vector3 &value)
{
	return isWild(value.x) || isWild(value.y) || isWild(value.z);
}

bool isWild(const Quaternion &value)
{
	// Not of unit length: the orientation of no rotation.
	const float lengthSquare = value.x * value.x + value.y * value.y + value.z * value.z + value.w * value.w;
	// Judges the squared length: a w of 1.01 alone gives 1.0201 and is wild. The zero quaternion,
	// NaN and squares that overflow to infinity fail the test as well.
	return !(std::fabs(lengthSquare - 1.0f) <= 1e-3f);
}

bool isWild(const Transform &value)
{
	return isWild(value.position) || isWild(value.orientation);
}

bool isWild(const Matrix3x3 &value)
{
	return isWild(value.rows[0]) || isWild(value.rows[1]) || isWild(value.rows[2]);
}

float lengthOf(const Vector3 &v)
{
	// The squares overflow long before the components do: one of 1e20 already gives infinity, so
	// finite input can have an infinite length.
	return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

float reachOf(const BodyRecord &body)
{
	float reach = 0.0f;
	for (const ProxyRecord &proxy : body.proxies)
	{
		const float proxyReach = proxy.offset + std::fabs(proxy.shape->boundingRadius);
		// Returns at once because std::max(reach, NaN) would keep the old reach and lose the NaN.
		if (!std::isfinite(proxyReach))
			return cNaN;
		reach = std::max(reach, proxyReach);
	}
	// Directions are ignored, so this is an upper bound. Proxies with offset 2 and radius 0.5, and
	// offset 0 and radius 3, give 3; a centre of mass 1 away makes it 4.
	return reach + body.centerOfMassDistance;
}

bool registerFamily(const char *, std::vector<Action> actions)
{
	std::vector<Action> &table = actionTable();
	table.insert(table.end(), actions.begin(), actions.end());
	return true;
}

Fuzzer::Fuzzer(uint64_t seed) : mRandom(seed), mSeed(seed)
{
}

Fuzzer::~Fuzzer()
{
	// Worlds first: their bodies' proxy shapes go with them, then the shapes are free to go.
	while (!mWorlds.empty())
	{
		// Unlike the destroy action, this picks the destroyer that matches the kind of world. The
		// hooks and the families' states are still alive, since members are destroyed after this
		// body ends.
		WorldRecord &world = *mWorlds.back();
		if (world.dynamics != nullptr)
			DestroyDynamicsWorld(&world.dynamics);
		else
			DestroyCollisionWorld(&world.world);
		forgetWorld(world);
	}
	while (!mShapes.empty())
	{
		ShapeRecord &shape = *mShapes.back();
		// Has to come before forgetShape, which frees the record together with the destroyer
		// stored in it.
		shape.destroy(shape.shape);
		forgetShape(shape);
	}
}

std::vector<Failure> Fuzzer::run(size_t actionCount, bool trace)
{
	const std::vector<Action> &table = actionTable();
	int totalWeight = 0;
	for (const Action &action : table)
		totalWeight += action.weight;
	// The counter is a member so that fail can note which action was running. Failures are checked
	// between actions, so the action that failed still finishes.
	for (mActionIndex = 0; mActionIndex < actionCount && mFailures.empty(); ++mActionIndex)
	{
		// Needs at least one action of positive weight, as below cannot take 0.
		int draw = static_cast<int>(mRandom.below(static_cast<size_t>(totalWeight)));
		const Action *chosen = &table.front();
		for (const Action &action : table)
		{
			chosen = &action;
			// Walks the weights until the draw is used up: with weights 2, 4 and 3, a draw of 5
			// becomes 3, then -1, and the second action is chosen.
			draw -= action.weight;
			if (draw < 0)
				break;
		}
		// Printed before the action runs, so that after a crash the last name on stderr is the one
		// that caused it.
		if (trace)
			std::fprintf(stderr, "%zu %s\n", mActionIndex, chosen->name);
		chosen->run(*this);
	}
	return mFailures;
}

WorldRecord *Fuzzer::pickWorld()
{
	return mWorlds.empty() ? nullptr : mWorlds[mRandom.below(mWorlds.size())].get();
}

WorldRecord *Fuzzer::pickDynamicsWorld()
{
	std::vector<WorldRecord *> dynamics;
	for (auto &world : mWorlds)
		if (world->dynamics != nullptr)
			dynamics.push_back(world.get());
	return dynamics.empty() ? nullptr : dynamics[mRandom.below(dynamics.size())];
}

BodyRecord *Fuzzer::pickBody()
{
	// The world is drawn first, so bodies are not equally likely: beside a world of 16, the one
	// body of another world is picked half the time. An empty world gives null even if others have
	// bodies.
	WorldRecord *world = pickWorld();
	if (world == nullptr || world->bodies.empty())
		return nullptr;
	return world->bodies[mRandom.below(world->bodies.size())].get();
}

BodyRecord *Fuzzer::pickRigidBody()
{
	WorldRecord *world = pickDynamicsWorld();
	if (world == nullptr)
		return nullptr;
	std::vector<BodyRecord *> rigid;
	for (auto &body : world->bodies)
		if (body->rigid != nullptr)
			rigid.push_back(body.get());
	return rigid.empty() ? nullptr : rigid[mRandom.below(rigid.size())];
}

ShapeRecord *Fuzzer::pickShape()
{
	return mShapes.empty() ? nullptr : mShapes[mRandom.below(mShapes.size())].get();
}

BodyRecord *Fuzzer::pickBodyWithProxy(size_t &outIndex)
{
	BodyRecord *body = pickBody();
	if (body == nullptr || body->proxies.empty())
		return nullptr;
	outIndex = mRandom.below(body->proxies.size());
	return body;
}

WorldRecord &Fuzzer::addWorld(CollisionWorld *world, DynamicsWorld *dynamics)
{
	// Records live on the heap behind unique_ptr, so the references handed out and the bodies'
	// pointers back to their world stay valid while the vector grows.
	mWorlds.push_back(std::make_unique<WorldRecord>(WorldRecord{world, dynamics, {}}));
	return *mWorlds.back();
}

BodyRecord &Fuzzer::addBody(WorldRecord &world, CollisionBody *body, RigidBody *rigid)
{
	world.bodies.push_back(std::make_unique<BodyRecord>(BodyRecord{body, rigid, &world, {}}));
	return *world.bodies.back();
}

ShapeRecord &Fuzzer::addShape(CollisionShape *shape, std::function<void(CollisionShape *)> destroy, float boundingRadius,
                              bool isWild)
{
	mShapes.push_back(std::make_unique<ShapeRecord>(ShapeRecord{shape, std::move(destroy), boundingRadius, isWild}));
	return *mShapes.back();
}

void Fuzzer::forgetWorld(WorldRecord &world)
{
	// World hooks run while the bodies are still listed. Each body then goes through forgetBody,
	// so that its own hooks run and its shapes' proxy counts drop. The erase at the end frees the
	// record, and the reference passed in is dead afterwards.
	for (auto &hook : onWorldForgotten)
		hook(world);
	while (!world.bodies.empty())
		forgetBody(*world.bodies.back());
	mWorlds.erase(std::find_if(mWorlds.begin(), mWorlds.end(), [&](const auto &record) { return record.get() == &world; }));
}

void Fuzzer::forgetBody(BodyRecord &body)
{
	for (auto &hook : onBodyForgotten)
		hook(body);
	// Without this the shapes would keep counting proxies that died with the body and would not
	// become free to destroy.
	for (ProxyRecord &proxy : body.proxies)
		--proxy.shape->proxyCount;
	auto &bodies = body.world->bodies;
	bodies.erase(std::find_if(bodies.begin(), bodies.end(), [&](const auto &record) { return record.get() == &body; }));
}

void Fuzzer::forgetProxy(BodyRecord &body, size_t index)
{
	// The count must drop while the index still names this proxy. The erase after it moves later
	// proxies down by one, so indices kept from before are stale.
	--body.proxies[index].shape->proxyCount;
	body.proxies.erase(body.proxies.begin() + static_cast<std::ptrdiff_t>(index));
	recomputeMass(body);
}

void Fuzzer::forgetShape(ShapeRecord &shape)
{
	// Proxy records point at shape records, so no proxy made from this shape may be left when it
	// goes.
	mShapes.erase(std::find_if(mShapes.begin(), mShapes.end(), [&](const auto &record) { return record.get() == &shape; }));
}

void Fuzzer::recomputeMass(BodyRecord &body)
{
	// Overwrites a mass set directly. With no proxies the result is 0, which inverseMassOf reads
	// as a body that forces do not accelerate.
	body.mass = 0.0f;
	for (const ProxyRecord &proxy : body.proxies)
		body.mass += proxy.mass;
}

void Fuzzer::stepWorld(WorldRecord &world, float timeStep)
{
	// The first failure ends the run: the steps after it would only repeat it.
	if (!mFailures.empty())
		return;
	const float step = effectiveTimeStep(timeStep);
	const bool wildStep = step > cWildTimeStep;
	for (auto &body : world.bodies)
	{
		// Judged here rather than when a force is applied, because mass, inertia and shapes may
		// change between that call and the step.
		taintIf(*body, wildStep || (world.hasWildGravity && !isStatic(*body)) || hasAbsurdAcceleration(*body) ||
		                   isBeyondSolverRange(*body));
		body->pendingForce = 0.0f;
		body->pendingTorque = 0.0f;
	}
	// This pass sees the positions and speeds the step starts from; the one after the update
	// catches bodies that the step itself brought together or sped up.
	spreadTaint(world, step);
	std::vector<Transform> before;
	std::vector<bool> wasAsleep;
	for (auto &body : world.bodies)
	{
		// Copies, indexed like world.bodies, so no body may be added or removed before
		// checkAfterStep has compared them.
		before.push_back(*CollisionBodyGetTransform(body->body));
		wasAsleep.push_back(BodyIsSleeping(body->body));
	}
	// The library gets the raw step, NaN and negatives included, so that its own handling is
	// exercised; the effective one serves the checks.
	DynamicsWorldUpdate(world.dynamics, timeStep);
	spreadTaint(world, step);
	checkAfterStep(world, step, before, wasAsleep);
}

void Fuzzer::fail(const std::string &message)
{
	mFailures.push_back(Failure{mSeed, mActionIndex, message});
}

void Fuzzer::spreadTaint(WorldRecord &world, float timeStep)
{
	struct Extent
	{
		Vector3 position;
		float radius;
		bool isFinite;
	};
	std::vector<Extent> extents;
	for (auto &body : world.bodies)
	{
		const Vector3 position = CollisionBodyGetTransform(body->body)->position;
		// A position that is no longer finite leaves the last good one in place, so distances from
		// a NaN body can still be measured.
		if (std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z))
			body->lastFinitePosition = position;
		const float radius = reachOf(*body) + travelOf(*body, timeStep) + cContactAllowance;
		extents.push_back(Extent{body->lastFinitePosition, radius, std::isfinite(radius)});
	}
	auto near = [&](size_t a, size_t b) {
		// A body whose radius is not finite counts as near everything, the choice that can hide a
		// failure but not invent one.
		if (!extents[a].isFinite || !extents[b].isFinite)
			return true;
		for (auto &tied : areTied)
			if (tied(*world.bodies[a], *world.bodies[b]))
				return true;
		const Vector3 &p = extents[a].position, &q = extents[b].position;
		const Vector3 d(p.x - q.x, p.y - q.y, p.z - q.z);
		// Two spheres that overlap are near. For two bodies at rest with reach 0.5, each radius is
		// 0.5 + 1, so they are near up to a distance of 3.
		return lengthOf(d) <= extents[a].radius + extents[b].radius;
	};
	// A tainted body taints each moving body near it; a static one is never moved, so it neither takes nor passes it on.
	for (bool changed = true; changed;)
	{
		// Passes repeat until one taints nobody, so taint runs along chains whatever the order of
		// the bodies. This ends because each further pass needs a newly tainted body.
		changed = false;
		for (size_t a = 0; a < world.bodies.size(); ++a)
		{
			if (!world.bodies[a]->isTainted)
				continue;
			for (size_t b = 0; b < world.bodies.size(); ++b)
			{
				BodyRecord &other = *world.bodies[b];
				if (other.isTainted || isStatic(other) || !near(a, b))
					continue;
				other.isTainted = true;
				changed = true;
			}
		}
	}
}

void Fuzzer::checkAfterStep(WorldRecord &world, float timeStep, const std::vector<Transform> &before,
                            const std::vector<bool> &wasAsleep)
{
	// If a body can fall asleep within a single step, being asleep before and after does not show
	// that it slept throughout. A limit of 1 second with a step of 1/60 can be checked; with a
	// step of 2 it cannot.
	const bool sleepIsMeasurable = DynamicsWorldGetTimeBeforeSleep(world.dynamics) > timeStep;
	for (size_t i = 0; i < world.bodies.size(); ++i)
	{
		BodyRecord &body = *world.bodies[i];
		const Transform &now = *CollisionBodyGetTransform(body.body);
		const uint32_t id = BodyGetId(body.body);
		// Comes before the taint test on purpose: a static body must stay put even when it is
		// tainted.
		if (isStatic(body) && !sameBits(now, before[i]))
			fail("static body " + std::to_string(id) + " moved in a step" + describeWorld(world));
		if (body.isTainted)
			continue;
		if (!physics_scene::hasFiniteTransform(body.body))
		{
			fail("body " + std::to_string(id) + " never given an absurd value has a non-finite transform" + describeWorld(world));
			// Skips the sleep check, so that one broken transform is not reported twice.
			continue;
		}
		if (sleepIsMeasurable && wasAsleep[i] && BodyIsSleeping(body.body) && !sameBits(now, before[i]))
			fail("body " + std::to_string(id) + " moved while asleep" + describeWorld(world));
		// Far or fast enough that its own arithmetic may overflow: absurd from now on.
		const float speed = body.rigid != nullptr ? lengthOf(RigidBodyGetLinearVelocity(body.rigid)) +
		                                                lengthOf(RigidBodyGetAngularVelocity(body.rigid))
		                                          : 0.0f;
		// The negated < also catches a speed that is NaN or has overflowed. The mark takes effect
		// from the next step, as this one has already been checked.
		taintIf(body, !(lengthOf(now.position) < cRunawayMagnitude && speed < cRunawayMagnitude));
	}
}

} // namespace fuzz
