// Shapes of every size (0, tiny, huge, negative, NaN, infinite), created and destroyed once no proxy uses them.

#include "fuzz.h"

#include <cmath>

namespace {

using fuzz::Fuzzer;
using fuzz::isWild;
using fuzz::ShapeRecord;

void createSphere(Fuzzer &f)
{
	// At the limit the action does nothing, so the registry stays bounded in a long run.
	if (f.shapes().size() >= Fuzzer::cMaxShapes)
		return;
	const float radius = f.random().anySize();
	// The record keeps its own destroyer, because destroyShape sees only a CollisionShape. The
	// cast must name the type created here. The last two arguments are the shape's reach from its
	// origin and whether its size is absurd.
	f.addShape(
	    CreateSphereShape(radius),
	    [](CollisionShape *shape) {
		    auto *sphere = static_cast<SphereShape *>(shape);
		    DestroySphereShape(&sphere);
	    },
	    std::fabs(radius), isWild(radius));
}

// A negative radius or height is absurd: the capsule's inertia formula then gives negative moments.
void createCapsule(Fuzzer &f)
{
	if (f.shapes().size() >= Fuzzer::cMaxShapes)
		return;
	const float radius = f.random().anySize();
	const float height = f.random().anySize();
	// The reach is the distance to the tip of a cap: radius 1 and height 3 give 1 + 1.5 = 2.5.
	f.addShape(
	    CreateCapsuleShape(radius, height),
	    [](CollisionShape *shape) {
		    auto *capsule = static_cast<CapsuleShape *>(shape);
		    DestroyCapsuleShape(&capsule);
	    },
	    std::fabs(radius) + 0.5f * std::fabs(height), isWild(radius) || isWild(height) || radius < 0.0f || height < 0.0f);
}

void createBox(Fuzzer &f)
{
	if (f.shapes().size() >= Fuzzer::cMaxShapes)
		return;
	const Vector3 halfExtents(f.random().anySize(), f.random().anySize(), f.random().anySize());
	const Vector3 &h = halfExtents;
	// The reach is the distance to a corner: half extents 1, 2 and 2 give 3. Squaring makes the
	// signs irrelevant.
	f.addShape(
	    CreateBoxShape(&halfExtents),
	    [](CollisionShape *shape) {
		    auto *box = static_cast<BoxShape *>(shape);
		    DestroyBoxShape(&box);
	    },
	    std::sqrt(h.x * h.x + h.y * h.y + h.z * h.z), isWild(halfExtents));
}

void destroyShape(Fuzzer &f)
{
	ShapeRecord *shape = f.pickShape();
	// A shape still used by a proxy is left alone, as destroying it would leave that proxy with a
	// dangling pointer.
	if (shape == nullptr || shape->proxyCount > 0)
		return;
	// The destroyer is read from the record, so this must come before the record is forgotten.
	shape->destroy(shape->shape);
	f.forgetShape(*shape);
}

const bool cRegistered = fuzz::registerFamily("shape", {
                                                           {"create sphere", 3, createSphere},
                                                           {"create capsule", 3, createCapsule},
                                                           {"create box", 4, createBox},
                                                           {"destroy shape", 2, destroyShape},
                                                       });

} // namespace
