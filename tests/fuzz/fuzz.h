#pragma once

// A seeded random-call driver for the C interface. It plays a caller who never uses a handle after destroying it and
// never passes null, but otherwise passes any value: every run of a seed makes the same calls.
//
// The core (this header, fuzz.cpp) holds the random source, the values it draws, the registry of live handles and
// the checks made after each step. The calls themselves live in one file per family (actions_world.cpp,
// actions_body.cpp, ...). To add a family: write tests/fuzz/actions_<family>.cpp with a table of actions and a
// `const bool cRegistered = fuzz::registerFamily("family", {...});` at file scope, and add the file to
// tests/fuzz/CMakeLists.txt. An action draws its handles from the registry, calls the library, keeps the registry
// in step (records what it created, forgets what it destroyed) and taints each body it gave an absurd number. A family
// that keeps handles of its own (joints) keeps them in its familyState and forgets them through the hooks.
//
// Taint: a body given a NaN, an infinity or a number no simulation would use (see isWild) may turn NaN; so may a body
// that comes near a tainted one. The checks hold only for the others.

#include "kestrune.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace fuzz {

// Beyond this magnitude a position, size, velocity, force or mass is absurd: squares of values a few steps from it
// overflow single precision, which is the caller's affair.
constexpr float cWildMagnitude = 1e6f;
// A step longer than this is absurd too: a few of them carry an ordinary falling body past cWildMagnitude.
constexpr float cWildTimeStep = 100.0f;

// splitmix64: the same sequence on every platform and standard library.
class Random
{
public:
	explicit Random(uint64_t seed) : mState(seed)
	{
	}
	uint64_t next();
	// 0 to count - 1; count must be positive.
	size_t below(size_t count);
	bool chance(double probability);
	float uniform(float low, float high);

	// Any float a caller might pass: mostly ordinary, often 0, tiny, denormal, huge, NaN or infinite.
	float anyFloat();
	// A size or mass: mostly a positive ordinary one, otherwise any float.
	float anySize();
	// A unit-range coefficient (damping, friction, bounciness): mostly in [0, 1], otherwise any float.
	float anyCoefficient();
	Vector3 anyVector();
	Vector3 ordinaryVector(float magnitude);
	// Mostly a unit quaternion, sometimes any four floats.
	Quaternion anyQuaternion();
	Transform anyTransform();
	Matrix3x3 anyMatrix();

private:
	uint64_t mState;
};

// Whether a value given to the library may make a body's state non-finite without any fault of the library.
bool isWild(float value);
bool isWild(const Vector3 &value);
bool isWild(const Quaternion &value);
bool isWild(const Transform &value);
bool isWild(const Matrix3x3 &value);

struct ShapeRecord
{
	CollisionShape *shape;
	// The family's destroyer, called with the shape's own handle type behind the pointer.
	std::function<void(CollisionShape *)> destroy;
	// A sphere about the shape's origin that holds it; not finite when the shape has no finite size.
	float boundingRadius;
	bool isWild;
	// Proxy shapes made from it: a shape is destroyed only when none is left.
	int proxyCount = 0;
	// A ray hit on it names a mesh part and a triangle (a concave mesh; a height field names none).
	bool hasTriangles = false;
};

struct WorldRecord;

struct ProxyRecord
{
	ProxyShape *proxy;
	ShapeRecord *shape;
	// The distance of the proxy's origin from the body's.
	float offset;
	float mass;
};

struct BodyRecord
{
	CollisionBody *body;
	// Null for a collision body.
	RigidBody *rigid;
	WorldRecord *world;
	std::vector<ProxyRecord> proxies;
	// How far from the origin the caller put the centre of mass; the shapes' own lies within their reach.
	float centerOfMassDistance = 0.0f;
	// Where it was when last seen finite: a body that turned NaN keeps the contacts it had there, and makes no new ones.
	Vector3 lastFinitePosition = Vector3(0.0f, 0.0f, 0.0f);
	// The mass the library holds for a dynamic rigid body: 1 when new, then its proxies' masses or the last one set.
	float mass = 1.0f;
	// The sizes of the forces and torques applied since the last step: judged against the mass and inertia the body
	// has when the step uses them.
	float pendingForce = 0.0f;
	float pendingTorque = 0.0f;
	bool isTainted = false;
};

struct WorldRecord
{
	CollisionWorld *world;
	// Null for a collision world.
	DynamicsWorld *dynamics;
	std::vector<std::unique_ptr<BodyRecord>> bodies;
	// Absurd gravity taints every body the world steps.
	bool hasWildGravity = false;
};

float lengthOf(const Vector3 &v);
// How far the body's shapes and centre of mass reach from its origin; NaN when a shape has no finite size.
float reachOf(const BodyRecord &body);

class Fuzzer;

struct Action
{
	const char *name;
	// How often it is drawn against the others.
	int weight;
	void (*run)(Fuzzer &);
};

// Adds a family's actions to the table every Fuzzer draws from; returns true so that a file can register itself.
bool registerFamily(const char *family, std::vector<Action> actions);

// What a run found: empty when every check held.
struct Failure
{
	uint64_t seed;
	size_t actionIndex;
	std::string message;
};

class Fuzzer
{
public:
	static constexpr size_t cMaxWorlds = 4;
	static constexpr size_t cMaxBodiesPerWorld = 16;
	static constexpr size_t cMaxShapes = 24;

	explicit Fuzzer(uint64_t seed);
	~Fuzzer();
	Fuzzer(const Fuzzer &) = delete;
	Fuzzer &operator=(const Fuzzer &) = delete;

	// Draws and runs actions; stops at the first failed check. With trace, each action's name goes to stderr.
	std::vector<Failure> run(size_t actionCount, bool trace);

	Random &random()
	{
		return mRandom;
	}

	// The registry of live handles. The pick functions return null when there is nothing of that kind.
	std::vector<std::unique_ptr<WorldRecord>> &worlds()
	{
		return mWorlds;
	}
	std::vector<std::unique_ptr<ShapeRecord>> &shapes()
	{
		return mShapes;
	}
	WorldRecord *pickWorld();
	WorldRecord *pickDynamicsWorld();
	BodyRecord *pickBody();
	BodyRecord *pickRigidBody();
	ShapeRecord *pickShape();
	// A body with at least one proxy shape, and the index of one of them in outIndex.
	BodyRecord *pickBodyWithProxy(size_t &outIndex);

	WorldRecord &addWorld(CollisionWorld *world, DynamicsWorld *dynamics);
	BodyRecord &addBody(WorldRecord &world, CollisionBody *body, RigidBody *rigid);
	ShapeRecord &addShape(CollisionShape *shape, std::function<void(CollisionShape *)> destroy, float boundingRadius,
	                      bool isWild);
	// Forget a destroyed world (its bodies and proxies with it) or body; the hooks run first.
	void forgetWorld(WorldRecord &world);
	void forgetBody(BodyRecord &body);
	void forgetProxy(BodyRecord &body, size_t index);
	void forgetShape(ShapeRecord &shape);
	// What the library does to the mass when proxies come and go or the type changes.
	static void recomputeMass(BodyRecord &body);
	// Families holding handles that die with a body or a world (joints, say) clear them here.
	std::vector<std::function<void(BodyRecord &)>> onBodyForgotten;
	std::vector<std::function<void(WorldRecord &)>> onWorldForgotten;
	// Families that tie bodies together however far apart they are (joints, say) say so here: taint crosses the tie.
	std::vector<std::function<bool(const BodyRecord &, const BodyRecord &)>> areTied;

	// A family's own records for this run (State(Fuzzer &) may add hooks), made on first use, gone with the Fuzzer.
	template <typename State> State &familyState()
	{
		std::shared_ptr<void> &slot = mFamilyStates[std::type_index(typeid(State))];
		if (slot == nullptr)
			slot = std::make_shared<State>(*this);
		return *static_cast<State *>(slot.get());
	}

	// Marks a body that was given an absurd value.
	void taintIf(BodyRecord &body, bool wild)
	{
		body.isTainted = body.isTainted || wild;
	}

	// A step of the world with the checks around it: taint spread to bodies near tainted ones before and after,
	// untainted bodies finite, static bodies and sleeping bodies that stay asleep unmoved.
	void stepWorld(WorldRecord &world, float timeStep);
	// A check that failed outside a step (an action's own).
	void fail(const std::string &message);

private:
	void spreadTaint(WorldRecord &world, float timeStep);
	void checkAfterStep(WorldRecord &world, float timeStep, const std::vector<Transform> &before,
	                    const std::vector<bool> &wasAsleep);

	Random mRandom;
	std::vector<std::unique_ptr<WorldRecord>> mWorlds;
	std::vector<std::unique_ptr<ShapeRecord>> mShapes;
	std::vector<Failure> mFailures;
	std::map<std::type_index, std::shared_ptr<void>> mFamilyStates;
	uint64_t mSeed;
	size_t mActionIndex = 0;
};

} // namespace fuzz
