// The public header as a C++ caller compiles it. Including it runs its layout assertions and the check that the value
// types are not trivially copyable; the rest checks the handle classes and the declarations a C++ caller relies on.
#include "kestrune.h"

#include <type_traits>

namespace {

template <typename Derived, typename Base>
constexpr bool cConvertsOneWay = std::is_convertible<Derived *, Base *>::value && !std::is_convertible<Base *, Derived *>::value;

// A derived handle goes where its base is taken, never the other way.
static_assert(cConvertsOneWay<DynamicsWorld, CollisionWorld>, "a dynamics world is a collision world");
static_assert(cConvertsOneWay<RigidBody, CollisionBody> && cConvertsOneWay<CollisionBody, Body>, "body chain");
static_assert(cConvertsOneWay<BallAndSocketJoint, Joint> && cConvertsOneWay<FixedJoint, Joint>, "joint kinds");
static_assert(cConvertsOneWay<HingeJoint, Joint> && cConvertsOneWay<SliderJoint, Joint>, "joint kinds");
static_assert(cConvertsOneWay<BoxShape, CollisionShape> && cConvertsOneWay<SphereShape, CollisionShape>, "shapes");
static_assert(cConvertsOneWay<CapsuleShape, CollisionShape> && cConvertsOneWay<ConvexMeshShape, CollisionShape>, "shapes");
static_assert(cConvertsOneWay<ConcaveMeshShape, CollisionShape> && cConvertsOneWay<HeightFieldShape, CollisionShape>, "shapes");
static_assert(!std::is_convertible<RigidBody *, CollisionShape *>::value &&
                  !std::is_convertible<HingeJoint *, SliderJoint *>::value,
              "unrelated handles do not convert");

// Empty standard-layout classes: a base sits at offset 0, so a conversion keeps the address the library handed out.
template <typename Handle>
constexpr bool cIsOpaqueHandle =
    std::is_empty<Handle>::value &&std::is_standard_layout<Handle>::value && !std::is_default_constructible<Handle>::value &&
    !std::is_copy_constructible<Handle>::value && !std::is_copy_assignable<Handle>::value && !std::is_destructible<Handle>::value;

static_assert(cIsOpaqueHandle<CollisionWorld> && cIsOpaqueHandle<DynamicsWorld>, "world handles");
static_assert(cIsOpaqueHandle<Body> && cIsOpaqueHandle<CollisionBody> && cIsOpaqueHandle<RigidBody>, "body handles");
static_assert(cIsOpaqueHandle<ProxyShape> && cIsOpaqueHandle<Joint> && cIsOpaqueHandle<HingeJoint>, "handles");
static_assert(cIsOpaqueHandle<CollisionShape> && cIsOpaqueHandle<HeightFieldShape>, "shape handles");
static_assert(cIsOpaqueHandle<PolygonVertexArray> && cIsOpaqueHandle<PolyhedronMesh>, "mesh handles");
static_assert(cIsOpaqueHandle<TriangleVertexArray> && cIsOpaqueHandle<TriangleMesh>, "mesh handles");
static_assert(cIsOpaqueHandle<ContactManifoldListElement> && cIsOpaqueHandle<ContactManifold> && cIsOpaqueHandle<ContactPoint>,
              "contact handles");

// The cast macros a C caller needs are identities here, so code written for both languages compiles as C++.
static_assert(
    std::is_same<std::decay<decltype(KESTRUNE_COLLISION_WORLD(std::declval<DynamicsWorld *>()))>::type, DynamicsWorld *>::value,
    "identity");
static_assert(std::is_same<decltype(KESTRUNE_JOINT_INFO(std::declval<HingeJointInfo *>())), const JointInfo *>::value,
              "joint records pass as JointInfo");

// Value results are declared by value in C++ (the classes' own copy constructors put them in caller memory).
static_assert(std::is_same<decltype(QuaternionIdentity), Quaternion()>::value, "by value");
static_assert(std::is_same<decltype(QuaternionMulVector), Vector3(const Quaternion *, const Vector3 *)>::value, "by value");
static_assert(std::is_same<decltype(RigidBodyGetInertiaTensorInverseWorld), Matrix3x3(RigidBody *)>::value, "by value");
static_assert(std::is_same<decltype(TransformMul), Transform(const Transform *, const Transform *)>::value, "by value");
static_assert(std::is_same<decltype(CollisionWorldGetWorldAABB), AABB(CollisionWorld *, ProxyShape *)>::value, "by value");

// Records are aggregates a C++ caller can zero-initialise and fill field by field, as a C caller does.
static_assert(std::is_standard_layout<HingeJointInfo>::value && std::is_standard_layout<RaycastInfo>::value, "records");
static_assert(std::is_trivially_copyable<CollisionPairInfo>::value && std::is_trivially_copyable<JointListElement>::value &&
                  std::is_trivially_copyable<PolygonFace>::value && std::is_trivially_copyable<Material>::value,
              "records of scalars and pointers stay plain");

} // namespace
