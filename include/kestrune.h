/* kestrune: a flat C interface to a rigid-body physics engine.
 *
 * One header for C (C99 or later) and C++ callers. Every export is a plain C function; the records below have
 * one layout, fixed for 64-bit and 32-bit pointers and checked by the static assertions after each record.
 * Units are those of the caller's world (metres, kilograms and seconds by convention); angles are radians.
 * Nothing reports a failure: a null handle, where a function tests it, gives a neutral result (null, 0, false,
 * 0.0, a zeroed record) or no action, and where a function does not test it, the handle must be valid.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>
#if !defined(__cplusplus)
#include <stdbool.h>
#endif

/* ---- Export macros ------------------------------------------------------------------------------------------ */

#if defined(_WIN32)
#if defined(KESTRUNE_BUILDING_LIBRARY)
// The DLL's module-definition file alone says what it exports.
#define KESTRUNE_EXPORT
#else
#define KESTRUNE_EXPORT __declspec(dllimport)
#endif
#else
#define KESTRUNE_EXPORT __attribute__((visibility("default")))
#endif

// Every export uses the platform's C calling convention; the 32-bit builds say so, whatever the caller's default.
#if defined(__i386__) && defined(__GNUC__)
#define KESTRUNE_CALLING_CONVENTION __attribute__((cdecl))
#else
#define KESTRUNE_CALLING_CONVENTION
#endif

#if defined(__cplusplus)
#define KESTRUNE_LINKAGE extern "C"
#else
#define KESTRUNE_LINKAGE extern
#endif

/// Declares an export: C linkage, visible outside the library, C calling convention.
#define KESTRUNE_API KESTRUNE_LINKAGE KESTRUNE_EXPORT KESTRUNE_CALLING_CONVENTION

/// Declares exported data (no calling convention applies).
#define KESTRUNE_DATA_API KESTRUNE_LINKAGE KESTRUNE_EXPORT

/// Declares one of the two functions that the Windows builds contain but do not export (the Linux builds do).
#if defined(_WIN32)
#define KESTRUNE_LINUX_ONLY_API KESTRUNE_LINKAGE KESTRUNE_CALLING_CONVENTION
#else
#define KESTRUNE_LINUX_ONLY_API KESTRUNE_API
#endif

#define KESTRUNE_JOIN_EXPANDED(a, b) a##b
#define KESTRUNE_JOIN(a, b) KESTRUNE_JOIN_EXPANDED(a, b)
#define KESTRUNE_UNPARENTHESIZE(...) __VA_ARGS__

/// A compile-time check of a layout: static_assert in C++, _Static_assert in C11, a negative array size in C99.
#if defined(__cplusplus)
#define KESTRUNE_STATIC_ASSERT(condition, message) static_assert(condition, message)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define KESTRUNE_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#else
#define KESTRUNE_STATIC_ASSERT(condition, message)                                                                               \
	typedef char KESTRUNE_JOIN(kestrune_static_assert_, __LINE__)[(condition) ? 1 : -1]
#endif

/// The value for the build: the first with 64-bit pointers, the second with 32-bit pointers.
#define KESTRUNE_BY_POINTER_SIZE(value64, value32) (sizeof(void *) == 8 ? (value64) : (value32))

#if defined(KESTRUNE_BUILDING_LIBRARY) && !defined(KESTRUNE_ENGINE_TYPES_DECLARED)
#error "the library's own sources include engine/interface_types.h, which brings the engine types, not kestrune.h"
#endif

#if defined(__cplusplus) && !defined(KESTRUNE_BUILDING_LIBRARY)
#include <type_traits>
#endif

KESTRUNE_STATIC_ASSERT(sizeof(bool) == 1, "a bool crosses the interface as one byte");
KESTRUNE_STATIC_ASSERT(sizeof(float) == 4, "the scalar is a 32-bit float");

/* ---- Handles ------------------------------------------------------------------------------------------------
 * A handle is the address of an object of the library: a world, body, proxy shape, joint, collision shape,
 * vertex array, mesh, or a contact record. It is opaque: read and change it only through the functions. Null is
 * the only invalid value a function may test for; there is no handle table and no type tag, so a dangling or
 * mistyped handle is not detected.
 *
 * Ownership. Worlds, collision shapes, vertex arrays and meshes are made by a Create function and belong to the
 * caller, who gives each back by passing the address of the variable that holds it to the Destroy function of its
 * kind: it destroys the object when the variable is not null and stores null into that variable only (other
 * copies of the handle dangle). A world owns the bodies and joints made through it: they die with their destroy
 * function or with the world, and destroying a rigid body destroys its joints. A proxy shape belongs to its body.
 * Contact manifolds, points and their list elements belong to the library and live only during the collision
 * callback that receives them. A collision shape must outlive every proxy shape made from it, and the caller's
 * vertex, index, face and height buffers every array, mesh and shape built on them.
 *
 * Derived handles. A DynamicsWorld is a CollisionWorld; a RigidBody is a CollisionBody, which is a Body; each of
 * the four joint kinds is a Joint; each of the six shapes is a CollisionShape. A derived handle is accepted where
 * its base is taken. In C++ the pointer converts implicitly; in C, pass it through the matching cast macro:
 * KESTRUNE_COLLISION_WORLD(world), KESTRUNE_BODY(body), KESTRUNE_COLLISION_BODY(body), KESTRUNE_JOINT(joint),
 * KESTRUNE_COLLISION_SHAPE(shape). The address is the same through every view. A Destroy function takes the
 * address of a variable of its own handle type (a DynamicsWorld variable may be destroyed with either world
 * destroyer through a cast of its address).
 */

#if !defined(KESTRUNE_BUILDING_LIBRARY)
#if defined(__cplusplus)
// Empty classes in the library's inheritance chain: no caller can create, copy or delete one, only point at it.
#define KESTRUNE_ROOT_HANDLE(Name)                                                                                               \
	struct Name                                                                                                                  \
	{                                                                                                                            \
		Name() = delete;                                                                                                         \
		Name(const Name &) = delete;                                                                                             \
		Name &operator=(const Name &) = delete;                                                                                  \
		~Name() = delete;                                                                                                        \
	}
#define KESTRUNE_DERIVED_HANDLE(Name, Base)                                                                                      \
	struct Name : Base                                                                                                           \
	{                                                                                                                            \
	}
#else
#define KESTRUNE_ROOT_HANDLE(Name) typedef struct Name Name
#define KESTRUNE_DERIVED_HANDLE(Name, Base) typedef struct Name Name
#endif

KESTRUNE_ROOT_HANDLE(CollisionWorld);
KESTRUNE_DERIVED_HANDLE(DynamicsWorld, CollisionWorld);
KESTRUNE_ROOT_HANDLE(Body);
KESTRUNE_DERIVED_HANDLE(CollisionBody, Body);
KESTRUNE_DERIVED_HANDLE(RigidBody, CollisionBody);
KESTRUNE_ROOT_HANDLE(ProxyShape);
KESTRUNE_ROOT_HANDLE(Joint);
KESTRUNE_DERIVED_HANDLE(BallAndSocketJoint, Joint);
KESTRUNE_DERIVED_HANDLE(FixedJoint, Joint);
KESTRUNE_DERIVED_HANDLE(HingeJoint, Joint);
KESTRUNE_DERIVED_HANDLE(SliderJoint, Joint);
KESTRUNE_ROOT_HANDLE(CollisionShape);
KESTRUNE_DERIVED_HANDLE(BoxShape, CollisionShape);
KESTRUNE_DERIVED_HANDLE(SphereShape, CollisionShape);
KESTRUNE_DERIVED_HANDLE(CapsuleShape, CollisionShape);
KESTRUNE_DERIVED_HANDLE(ConvexMeshShape, CollisionShape);
KESTRUNE_DERIVED_HANDLE(ConcaveMeshShape, CollisionShape);
KESTRUNE_DERIVED_HANDLE(HeightFieldShape, CollisionShape);
KESTRUNE_ROOT_HANDLE(PolygonVertexArray);
KESTRUNE_ROOT_HANDLE(PolyhedronMesh);
KESTRUNE_ROOT_HANDLE(TriangleVertexArray);
KESTRUNE_ROOT_HANDLE(TriangleMesh);
KESTRUNE_ROOT_HANDLE(ContactManifoldListElement);
KESTRUNE_ROOT_HANDLE(ContactManifold);
KESTRUNE_ROOT_HANDLE(ContactPoint);

#undef KESTRUNE_ROOT_HANDLE
#undef KESTRUNE_DERIVED_HANDLE
#endif

#if defined(__cplusplus)
#define KESTRUNE_COLLISION_WORLD(world) (world)
#define KESTRUNE_BODY(body) (body)
#define KESTRUNE_COLLISION_BODY(body) (body)
#define KESTRUNE_JOINT(joint) (joint)
#define KESTRUNE_COLLISION_SHAPE(shape) (shape)
#else
#define KESTRUNE_COLLISION_WORLD(world) ((CollisionWorld *)(world))
#define KESTRUNE_BODY(body) ((Body *)(body))
#define KESTRUNE_COLLISION_BODY(body) ((CollisionBody *)(body))
#define KESTRUNE_JOINT(joint) ((Joint *)(joint))
#define KESTRUNE_COLLISION_SHAPE(shape) ((CollisionShape *)(shape))
#endif

/* ---- Value types --------------------------------------------------------------------------------------------
 * Records of floats that the caller owns and passes by pointer. The frame and unit of each are those of the
 * function that takes or returns it. In C++ each has a default constructor (all zero; the identity for a
 * Transform), a component constructor and a copy constructor of its own, so that a C++ caller receives results the
 * way the library returns them.
 */

#if !defined(KESTRUNE_BUILDING_LIBRARY)
/// A vector or point.
typedef struct Vector3
{
	/// Components along x, y and z.
	float x, y, z;
#if defined(__cplusplus)
	Vector3() : x(0.0f), y(0.0f), z(0.0f)
	{
	}
	Vector3(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ)
	{
	}
	Vector3(const Vector3 &other) : x(other.x), y(other.y), z(other.z)
	{
	}
	Vector3 &operator=(const Vector3 &other) = default;
#endif
} Vector3;

/// A rotation (unit length) or any quaternion; the identity is (0, 0, 0, 1). Nothing keeps it at unit length.
typedef struct Quaternion
{
	/// The vector part.
	float x, y, z;

	/// The real part.
	float w;
#if defined(__cplusplus)
	Quaternion() : x(0.0f), y(0.0f), z(0.0f), w(0.0f)
	{
	}
	Quaternion(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW)
	{
	}
	Quaternion(const Quaternion &other) : x(other.x), y(other.y), z(other.z), w(other.w)
	{
	}
	Quaternion &operator=(const Quaternion &other) = default;
#endif
} Quaternion;

/// A rigid placement: a point p is carried to orientation*p*conjugate(orientation) + position.
typedef struct Transform
{
	/// Translation, in the parent frame (the world for a body, the body for a proxy shape).
	Vector3 position;

	/// Rotation from the local frame to the parent frame.
	Quaternion orientation;
#if defined(__cplusplus)
	Transform() : position(), orientation(0.0f, 0.0f, 0.0f, 1.0f)
	{
	}
	Transform(const Vector3 &inPosition, const Quaternion &inOrientation) : position(inPosition), orientation(inOrientation)
	{
	}
	Transform(const Transform &other) : position(other.position), orientation(other.orientation)
	{
	}
	Transform &operator=(const Transform &other) = default;
#endif
} Transform;

/// A 3x3 matrix, row after row; a vector multiplies it on the right, as a column.
typedef struct Matrix3x3
{
	/// rows[r].x, .y, .z are the elements of row r in columns 0, 1, 2.
	Vector3 rows[3];
#if defined(__cplusplus)
	Matrix3x3() : rows()
	{
	}
	Matrix3x3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
	    : rows{Vector3(m00, m01, m02), Vector3(m10, m11, m12), Vector3(m20, m21, m22)}
	{
	}
	Matrix3x3(const Matrix3x3 &other) : rows{other.rows[0], other.rows[1], other.rows[2]}
	{
	}
	Matrix3x3 &operator=(const Matrix3x3 &other) = default;
#endif
} Matrix3x3;

/// An axis-aligned box. Nothing keeps the minimum at or below the maximum.
typedef struct AABB
{
	/// The corner of least coordinates.
	Vector3 minimum;

	/// The corner of greatest coordinates.
	Vector3 maximum;
#if defined(__cplusplus)
	AABB() : minimum(), maximum()
	{
	}
	AABB(const Vector3 &inMinimum, const Vector3 &inMaximum) : minimum(inMinimum), maximum(inMaximum)
	{
	}
	AABB(const AABB &other) : minimum(other.minimum), maximum(other.maximum)
	{
	}
	AABB &operator=(const AABB &other) = default;
#endif
} AABB;

#if defined(__cplusplus)
// The library returns these records in memory that the caller provides; a trivially copyable type would come back
// in registers instead.
static_assert(!std::is_trivially_copyable<Vector3>::value, "Vector3 results must travel in caller memory");
static_assert(!std::is_trivially_copyable<Quaternion>::value, "Quaternion results must travel in caller memory");
static_assert(!std::is_trivially_copyable<Transform>::value, "Transform results must travel in caller memory");
static_assert(!std::is_trivially_copyable<Matrix3x3>::value, "Matrix3x3 results must travel in caller memory");
static_assert(!std::is_trivially_copyable<AABB>::value, "AABB results must travel in caller memory");
#endif
#endif

KESTRUNE_STATIC_ASSERT(sizeof(Vector3) == 12, "Vector3 size");
KESTRUNE_STATIC_ASSERT(offsetof(Vector3, x) == 0 && offsetof(Vector3, y) == 4 && offsetof(Vector3, z) == 8, "Vector3 fields");
KESTRUNE_STATIC_ASSERT(sizeof(Quaternion) == 16, "Quaternion size");
KESTRUNE_STATIC_ASSERT(offsetof(Quaternion, x) == 0 && offsetof(Quaternion, y) == 4, "Quaternion fields");
KESTRUNE_STATIC_ASSERT(offsetof(Quaternion, z) == 8 && offsetof(Quaternion, w) == 12, "Quaternion fields");
KESTRUNE_STATIC_ASSERT(sizeof(Transform) == 28, "Transform size");
KESTRUNE_STATIC_ASSERT(offsetof(Transform, position) == 0 && offsetof(Transform, orientation) == 12, "Transform fields");
KESTRUNE_STATIC_ASSERT(sizeof(Matrix3x3) == 36 && offsetof(Matrix3x3, rows) == 0, "Matrix3x3 layout");
KESTRUNE_STATIC_ASSERT(sizeof(AABB) == 24, "AABB size");
KESTRUNE_STATIC_ASSERT(offsetof(AABB, minimum) == 0 && offsetof(AABB, maximum) == 12, "AABB fields");

/* ---- Records ------------------------------------------------------------------------------------------------ */

/// A segment for ray casts: from point1 to point1 + maxFraction*(point2 - point1). Hit fractions are along it.
typedef struct Ray
{
	/// Start point, fraction 0, in world coordinates (or the body's or proxy shape's frame where a function says so).
	Vector3 point1;

	/// End point, fraction 1, in the same frame.
	Vector3 point2;

	/// Fraction of the segment that is cast; 1 casts the whole of it.
	float maxFraction;
} Ray;

KESTRUNE_STATIC_ASSERT(sizeof(Ray) == 28, "Ray size");
KESTRUNE_STATIC_ASSERT(offsetof(Ray, point1) == 0 && offsetof(Ray, point2) == 12, "Ray fields");
KESTRUNE_STATIC_ASSERT(offsetof(Ray, maxFraction) == 24, "Ray fields");

/// The surface properties of a rigid body.
typedef struct Material
{
	/// Coulomb friction coefficient, no unit; two bodies combine theirs as the square root of the product.
	float frictionCoefficient;

	/// Rolling resistance, no unit; two bodies combine theirs as the mean.
	float rollingResistance;

	/// Restitution between 0 and 1; two bodies take the larger of theirs.
	float bounciness;
} Material;

KESTRUNE_STATIC_ASSERT(sizeof(Material) == 12, "Material size");
KESTRUNE_STATIC_ASSERT(offsetof(Material, frictionCoefficient) == 0, "Material fields");
KESTRUNE_STATIC_ASSERT(offsetof(Material, rollingResistance) == 4 && offsetof(Material, bounciness) == 8, "Material fields");

/// One ray hit, as the raycast callback receives it and the body and proxy-shape ray casts fill it.
typedef struct RaycastInfo
{
	/// The hit point, in world coordinates.
	Vector3 worldPoint;

	/// The unit surface normal at the hit, in world coordinates.
	Vector3 worldNormal;

	/// f such that the hit point is point1 + f*(point2 - point1) of the ray cast.
	float hitFraction;

	/// For a concave mesh shape, the hit triangle's sub-part in its mesh, from 0; -1 for other shapes (see the casts).
	int32_t meshSubpart;

	/// For a concave mesh shape, the hit triangle within that sub-part, from 0; -1 for other shapes (see the casts).
	int32_t triangleIndex;

	/// The body hit; a world object that outlives the report.
	CollisionBody *body;

	/// The proxy shape hit; a world object that outlives the report.
	ProxyShape *proxyShape;
} RaycastInfo;

KESTRUNE_STATIC_ASSERT(sizeof(RaycastInfo) == KESTRUNE_BY_POINTER_SIZE(56, 44), "RaycastInfo size");
KESTRUNE_STATIC_ASSERT(offsetof(RaycastInfo, worldPoint) == 0 && offsetof(RaycastInfo, worldNormal) == 12, "RaycastInfo");
KESTRUNE_STATIC_ASSERT(offsetof(RaycastInfo, hitFraction) == 24 && offsetof(RaycastInfo, meshSubpart) == 28, "RaycastInfo");
KESTRUNE_STATIC_ASSERT(offsetof(RaycastInfo, triangleIndex) == 32, "RaycastInfo fields");
KESTRUNE_STATIC_ASSERT(offsetof(RaycastInfo, body) == KESTRUNE_BY_POINTER_SIZE(40, 36), "RaycastInfo fields");
KESTRUNE_STATIC_ASSERT(offsetof(RaycastInfo, proxyShape) == KESTRUNE_BY_POINTER_SIZE(48, 40), "RaycastInfo fields");

/// One pair of proxy shapes in contact, as the collision callback receives it; it lives only during the callback.
typedef struct CollisionPairInfo
{
	/// The first element of the pair's contact-manifold list, valid only during the callback.
	ContactManifoldListElement *contactManifoldElements;

	/// The body of proxy shape 1.
	CollisionBody *body1;

	/// The body of proxy shape 2.
	CollisionBody *body2;

	/// The first proxy shape of the pair; contact normals point from it towards proxy shape 2.
	ProxyShape *proxyShape1;

	/// The second proxy shape of the pair.
	ProxyShape *proxyShape2;
} CollisionPairInfo;

KESTRUNE_STATIC_ASSERT(sizeof(CollisionPairInfo) == 5 * sizeof(void *), "CollisionPairInfo size");
KESTRUNE_STATIC_ASSERT(offsetof(CollisionPairInfo, contactManifoldElements) == 0, "CollisionPairInfo fields");
KESTRUNE_STATIC_ASSERT(offsetof(CollisionPairInfo, body1) == KESTRUNE_BY_POINTER_SIZE(8, 4), "CollisionPairInfo fields");
KESTRUNE_STATIC_ASSERT(offsetof(CollisionPairInfo, body2) == KESTRUNE_BY_POINTER_SIZE(16, 8), "CollisionPairInfo fields");
KESTRUNE_STATIC_ASSERT(offsetof(CollisionPairInfo, proxyShape1) == KESTRUNE_BY_POINTER_SIZE(24, 12), "CollisionPairInfo");
KESTRUNE_STATIC_ASSERT(offsetof(CollisionPairInfo, proxyShape2) == KESTRUNE_BY_POINTER_SIZE(32, 16), "CollisionPairInfo");

/// One element of a rigid body's joint list (newest joint first); it lives as long as its joint.
typedef struct JointListElement
{
	/// A joint in which the body is body 1 or body 2.
	Joint *joint;

	/// The element of the joint created before it; null at the end.
	struct JointListElement *next;
} JointListElement;

KESTRUNE_STATIC_ASSERT(sizeof(JointListElement) == 2 * sizeof(void *), "JointListElement size");
KESTRUNE_STATIC_ASSERT(offsetof(JointListElement, joint) == 0, "JointListElement fields");
KESTRUNE_STATIC_ASSERT(offsetof(JointListElement, next) == sizeof(void *), "JointListElement fields");

/// One face of a convex polyhedron: its vertex indices are index-buffer entries indexBase to indexBase + vertexCount - 1,
/// counter-clockwise seen from outside.
typedef struct PolygonFace
{
	/// Number of vertices (and edges) of the face.
	uint32_t vertexCount;

	/// Number of the index-buffer entry that holds the face's first vertex index.
	uint32_t indexBase;
} PolygonFace;

KESTRUNE_STATIC_ASSERT(sizeof(PolygonFace) == 8, "PolygonFace size");
KESTRUNE_STATIC_ASSERT(offsetof(PolygonFace, vertexCount) == 0 && offsetof(PolygonFace, indexBase) == 4, "PolygonFace fields");

/* ---- Joint records ------------------------------------------------------------------------------------------
 * The caller fills the record of the kind that its type code names and passes its address, as a JointInfo
 * pointer (KESTRUNE_JOINT_INFO(&record)), to a joint creator, which reads it during the call only. Every record
 * begins with the same fields as JointInfo; the kind's own fields follow at the next 4-byte boundary, so the
 * shared fields are repeated rather than nested.
 */

/// Joint type codes (int32_t).
enum
{
	KESTRUNE_BALL_AND_SOCKET_JOINT = 0,
	KESTRUNE_SLIDER_JOINT = 1,
	KESTRUNE_HINGE_JOINT = 2,
	KESTRUNE_FIXED_JOINT = 3
};

/// Position-correction technique codes (int32_t): how a joint removes the drift of its bodies from the constraint.
enum
{
	/// The position error is fed back as a bias into the joint's velocity constraints.
	KESTRUNE_BAUMGARTE_JOINTS = 0,

	/// The joint corrects the positions in a separate pass after the velocities.
	KESTRUNE_NON_LINEAR_GAUSS_SEIDEL = 1
};

/// The fields that every joint record begins with.
typedef struct JointInfo
{
	/// Not read; may be left zero.
	void *reserved;

	/// The first body, a rigid body of the world the joint is created in.
	RigidBody *body1;

	/// The second body, of the same world.
	RigidBody *body2;

	/// Joint type code (KESTRUNE_..._JOINT); it names the record's kind.
	int32_t type;

	/// Position-correction technique code.
	int32_t positionCorrectionTechnique;

	/// Whether the two bodies may still collide with each other.
	bool isCollisionEnabled;
} JointInfo;

/// A ball-and-socket joint: the bodies keep one point in common and rotate freely about it.
typedef struct BallAndSocketJointInfo
{
	/// Not read; may be left zero.
	void *reserved;

	/// The first body.
	RigidBody *body1;

	/// The second body.
	RigidBody *body2;

	/// KESTRUNE_BALL_AND_SOCKET_JOINT.
	int32_t type;

	/// Position-correction technique code.
	int32_t positionCorrectionTechnique;

	/// Whether the two bodies may still collide with each other.
	bool isCollisionEnabled;

	/// The point where the bodies are joined, in world coordinates at creation.
	Vector3 anchorPoint;
} BallAndSocketJointInfo;

/// A fixed joint: the bodies keep their relative position and orientation.
typedef struct FixedJointInfo
{
	/// Not read; may be left zero.
	void *reserved;

	/// The first body.
	RigidBody *body1;

	/// The second body.
	RigidBody *body2;

	/// KESTRUNE_FIXED_JOINT.
	int32_t type;

	/// Position-correction technique code.
	int32_t positionCorrectionTechnique;

	/// Whether the two bodies may still collide with each other.
	bool isCollisionEnabled;

	/// The point where the bodies are joined, in world coordinates at creation.
	Vector3 anchorPoint;
} FixedJointInfo;

/// A hinge joint: the bodies rotate relative to each other about one axis; the angle is 0 in the pose at creation.
typedef struct HingeJointInfo
{
	/// Not read; may be left zero.
	void *reserved;

	/// The first body.
	RigidBody *body1;

	/// The second body.
	RigidBody *body2;

	/// KESTRUNE_HINGE_JOINT.
	int32_t type;

	/// Position-correction technique code.
	int32_t positionCorrectionTechnique;

	/// Whether the two bodies may still collide with each other.
	bool isCollisionEnabled;

	/// A point on the hinge axis, in world coordinates at creation.
	Vector3 anchorPoint;

	/// The hinge axis in world coordinates at creation; not zero, of any length.
	Vector3 rotationAxis;

	/// Whether the angle is held between the two limits.
	bool isLimitEnabled;

	/// Whether the motor drives the rotation.
	bool isMotorEnabled;

	/// Lower limit of the angle, in radians.
	float minAngleLimit;

	/// Upper limit of the angle, in radians.
	float maxAngleLimit;

	/// The angular speed the motor aims for, in radians per second.
	float motorSpeed;

	/// The largest torque the motor may apply.
	float maxMotorTorque;
} HingeJointInfo;

/// A slider joint: the bodies move relative to each other along one axis, without rotating; the translation is 0 at
/// creation.
typedef struct SliderJointInfo
{
	/// Not read; may be left zero.
	void *reserved;

	/// The first body.
	RigidBody *body1;

	/// The second body.
	RigidBody *body2;

	/// KESTRUNE_SLIDER_JOINT.
	int32_t type;

	/// Position-correction technique code.
	int32_t positionCorrectionTechnique;

	/// Whether the two bodies may still collide with each other.
	bool isCollisionEnabled;

	/// A point on the slider axis, in world coordinates at creation.
	Vector3 anchorPoint;

	/// The direction of translation in world coordinates at creation; not zero, of any length.
	Vector3 sliderAxis;

	/// Whether the translation is held between the two limits.
	bool isLimitEnabled;

	/// Whether the motor drives the translation.
	bool isMotorEnabled;

	/// Lower limit of the translation, in length units.
	float minTranslationLimit;

	/// Upper limit of the translation, in length units.
	float maxTranslationLimit;

	/// The linear speed the motor aims for.
	float motorSpeed;

	/// The largest force the motor may apply.
	float maxMotorForce;
} SliderJointInfo;

/// The address of any joint record as the JointInfo pointer that the joint creators take.
#if defined(__cplusplus)
#define KESTRUNE_JOINT_INFO(record) reinterpret_cast<const JointInfo *>(record)
#else
#define KESTRUNE_JOINT_INFO(record) ((const JointInfo *)(record))
#endif

#define KESTRUNE_ASSERT_JOINT_INFO_HEAD(Record)                                                                                  \
	KESTRUNE_STATIC_ASSERT(offsetof(Record, reserved) == 0 && offsetof(Record, body1) == sizeof(void *) &&                       \
	                           offsetof(Record, body2) == 2 * sizeof(void *) &&                                                  \
	                           offsetof(Record, type) == KESTRUNE_BY_POINTER_SIZE(24, 12) &&                                     \
	                           offsetof(Record, positionCorrectionTechnique) == KESTRUNE_BY_POINTER_SIZE(28, 16) &&              \
	                           offsetof(Record, isCollisionEnabled) == KESTRUNE_BY_POINTER_SIZE(32, 20),                         \
	                       #Record " shared fields")

KESTRUNE_ASSERT_JOINT_INFO_HEAD(JointInfo);
KESTRUNE_ASSERT_JOINT_INFO_HEAD(BallAndSocketJointInfo);
KESTRUNE_ASSERT_JOINT_INFO_HEAD(FixedJointInfo);
KESTRUNE_ASSERT_JOINT_INFO_HEAD(HingeJointInfo);
KESTRUNE_ASSERT_JOINT_INFO_HEAD(SliderJointInfo);
KESTRUNE_STATIC_ASSERT(sizeof(JointInfo) == KESTRUNE_BY_POINTER_SIZE(40, 24), "JointInfo size");
KESTRUNE_STATIC_ASSERT(sizeof(BallAndSocketJointInfo) == KESTRUNE_BY_POINTER_SIZE(48, 36), "BallAndSocketJointInfo size");
KESTRUNE_STATIC_ASSERT(offsetof(BallAndSocketJointInfo, anchorPoint) == KESTRUNE_BY_POINTER_SIZE(36, 24), "anchor");
KESTRUNE_STATIC_ASSERT(sizeof(FixedJointInfo) == KESTRUNE_BY_POINTER_SIZE(48, 36), "FixedJointInfo size");
KESTRUNE_STATIC_ASSERT(offsetof(FixedJointInfo, anchorPoint) == KESTRUNE_BY_POINTER_SIZE(36, 24), "anchor");

#define KESTRUNE_ASSERT_AXIAL_JOINT_INFO(Record, axis, minLimit, maxLimit, maxMotorEffort)                                       \
	KESTRUNE_STATIC_ASSERT(sizeof(Record) == KESTRUNE_BY_POINTER_SIZE(80, 68) &&                                                 \
	                           offsetof(Record, anchorPoint) == KESTRUNE_BY_POINTER_SIZE(36, 24) &&                              \
	                           offsetof(Record, axis) == KESTRUNE_BY_POINTER_SIZE(48, 36) &&                                     \
	                           offsetof(Record, isLimitEnabled) == KESTRUNE_BY_POINTER_SIZE(60, 48) &&                           \
	                           offsetof(Record, isMotorEnabled) == KESTRUNE_BY_POINTER_SIZE(61, 49) &&                           \
	                           offsetof(Record, minLimit) == KESTRUNE_BY_POINTER_SIZE(64, 52) &&                                 \
	                           offsetof(Record, maxLimit) == KESTRUNE_BY_POINTER_SIZE(68, 56) &&                                 \
	                           offsetof(Record, motorSpeed) == KESTRUNE_BY_POINTER_SIZE(72, 60) &&                               \
	                           offsetof(Record, maxMotorEffort) == KESTRUNE_BY_POINTER_SIZE(76, 64),                             \
	                       #Record " layout")

KESTRUNE_ASSERT_AXIAL_JOINT_INFO(HingeJointInfo, rotationAxis, minAngleLimit, maxAngleLimit, maxMotorTorque);
KESTRUNE_ASSERT_AXIAL_JOINT_INFO(SliderJointInfo, sliderAxis, minTranslationLimit, maxTranslationLimit, maxMotorForce);

#undef KESTRUNE_ASSERT_JOINT_INFO_HEAD
#undef KESTRUNE_ASSERT_AXIAL_JOINT_INFO

/* ---- Codes -------------------------------------------------------------------------------------------------- */

/// Body types (int32_t).
enum
{
	/// Never moves; infinite mass.
	KESTRUNE_STATIC_BODY = 0,

	/// Moved by its velocity only, not by forces or contacts.
	KESTRUNE_KINEMATIC_BODY = 1,

	/// Moved by gravity, forces, contacts and joints; every new body is dynamic.
	KESTRUNE_DYNAMIC_BODY = 2,

	/// What the two body-type getters return for a null body.
	KESTRUNE_NO_BODY_TYPE = 3
};

/// Data-type codes (int32_t) of the vertices and normals of polygon and triangle vertex arrays.
enum
{
	/// Three 32-bit floats per vertex or normal.
	KESTRUNE_VERTEX_FLOAT = 0,

	/// Three 64-bit doubles per vertex or normal, rounded to float when read.
	KESTRUNE_VERTEX_DOUBLE = 1
};

/// Data-type codes (int32_t) of the indices of polygon and triangle vertex arrays.
enum
{
	/// Unsigned 32-bit indices.
	KESTRUNE_INDEX_UINT32 = 0,

	/// Unsigned 16-bit indices.
	KESTRUNE_INDEX_UINT16 = 1
};

/// Data-type codes (int32_t) of the elements of a height-field grid; any other code reads every height as 0.
enum
{
	/// 32-bit floats.
	KESTRUNE_HEIGHT_FLOAT = 0,

	/// 64-bit doubles, rounded to float.
	KESTRUNE_HEIGHT_DOUBLE = 1,

	/// Signed 32-bit integers, each the height itself.
	KESTRUNE_HEIGHT_INT32 = 2
};

/* ---- Callback types -----------------------------------------------------------------------------------------
 * Called from inside a query, on the caller's thread. What they receive lives only during the call: copy out what
 * is needed. A callback reads through the accessors and may set or clear the callback pointers, but changes
 * nothing in the world.
 */

#if defined(__cplusplus)
extern "C"
{
#endif

	/// Receives one ray hit; returns 0 to end the cast, a positive v to shorten the ray to fraction v at most, a
	/// negative value to ignore the hit.
	typedef float (*RaycastCallbackFunction)(const RaycastInfo *hit);

	/// Receives one body that overlaps the query, once per query.
	typedef void (*OverlapCallbackFunction)(CollisionBody *body);

	/// Receives one pair of proxy shapes in contact.
	typedef void (*CollisionCallbackFunction)(const CollisionPairInfo *pair);

#if defined(__cplusplus)
}
#endif

/* ---- Value-type results -------------------------------------------------------------------------------------
 * Every export whose result is a Vector3, Quaternion, Transform, Matrix3x3 or AABB returns it in memory that the
 * caller provides: its address travels as a hidden first argument and comes back as the return value (on Linux
 * i386 the library removes it from the stack). C++ callers get this from the value types' own copy constructors;
 * C callers get it for Transform, Matrix3x3 and AABB (28, 36, 24 bytes) on every build, and for Vector3 and
 * Quaternion everywhere but Linux x86-64, where a C compiler would expect them in registers. There, in C only,
 * KESTRUNE_VALUE_API declares the real symbol under the name kestrune_result_<Name>, with the result pointer
 * first, and defines <Name> as a static inline wrapper with the by-value signature that calls it with a temporary
 * (so the same record may be argument and result). Its address differs from one translation unit to the next.
 */

#if !defined(__cplusplus) && defined(__x86_64__) && !defined(_WIN32)
#define KESTRUNE_VALUE_API(Type, Name, parameters, arguments)                                                                    \
	KESTRUNE_API Type *kestrune_result_##Name(Type *outResult, KESTRUNE_UNPARENTHESIZE parameters) __asm__(#Name);               \
	static inline Type Name parameters __asm__("kestrune_inline_" #Name);                                                        \
	static inline Type Name parameters                                                                                           \
	{                                                                                                                            \
		Type result;                                                                                                             \
		kestrune_result_##Name(&result, KESTRUNE_UNPARENTHESIZE arguments);                                                      \
		return result;                                                                                                           \
	}                                                                                                                            \
	static inline Type Name parameters
#define KESTRUNE_VALUE_API_NO_ARGUMENTS(Type, Name)                                                                              \
	KESTRUNE_API Type *kestrune_result_##Name(Type *outResult) __asm__(#Name);                                                   \
	static inline Type Name(void) __asm__("kestrune_inline_" #Name);                                                             \
	static inline Type Name(void)                                                                                                \
	{                                                                                                                            \
		Type result;                                                                                                             \
		kestrune_result_##Name(&result);                                                                                         \
		return result;                                                                                                           \
	}                                                                                                                            \
	static inline Type Name(void)
#else
#define KESTRUNE_VALUE_API(Type, Name, parameters, arguments) KESTRUNE_API Type Name parameters
#define KESTRUNE_VALUE_API_NO_ARGUMENTS(Type, Name) KESTRUNE_API Type Name(void)
#endif

// In C++ the value types are classes, returned from C-linkage functions on purpose (see above).
#if defined(__clang__) && defined(__cplusplus)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif

/* ==== Callbacks ============================================================================================== */

/// @defgroup callbacks Callbacks: one process-wide pointer of each kind, shared by every world's queries.
/// @{

/// Stores the raycast callback of every ray cast, replacing the one before; null clears it.
KESTRUNE_API void SetRaycastCallback(RaycastCallbackFunction callback);
/// The stored raycast callback; null when none is set.
KESTRUNE_API RaycastCallbackFunction GetRaycastCallback(void);
/// Stores the overlap callback of every overlap query, replacing the one before; null clears it.
KESTRUNE_API void SetOverlapCallback(OverlapCallbackFunction callback);
/// The stored overlap callback; null when none is set.
KESTRUNE_API OverlapCallbackFunction GetOverlapCallback(void);
/// Stores the collision callback of every collision query, replacing the one before; null clears it.
KESTRUNE_API void SetCollisionCallback(CollisionCallbackFunction callback);
/// The stored collision callback; null when none is set.
KESTRUNE_API CollisionCallbackFunction GetCollisionCallback(void);

#if !defined(_WIN32)
#if defined(__cplusplus)
struct ImpRaycastCallback;
struct ImpOverlapCallback;
struct ImpCollisionCallback;
#else
typedef struct ImpRaycastCallback ImpRaycastCallback;
typedef struct ImpOverlapCallback ImpOverlapCallback;
typedef struct ImpCollisionCallback ImpCollisionCallback;
#endif
/// The adapter that carries ray hits to the raycast callback; opaque, exported as data by the Linux builds only.
KESTRUNE_DATA_API ImpRaycastCallback gRaycastCallback;
/// The adapter that carries overlapping bodies to the overlap callback; opaque, Linux builds only.
KESTRUNE_DATA_API ImpOverlapCallback gOverlapCallback;
/// The adapter that carries contact pairs to the collision callback; opaque, Linux builds only.
KESTRUNE_DATA_API ImpCollisionCallback gCollisionCallback;
#endif

/// @}

/* ==== Worlds ================================================================================================= */

/// @defgroup world Worlds: creation, settings, stepping, bodies and joints made in them, and queries.
/// A world owns its bodies and joints. A null world gives null from every creator and no action from the destroyers
/// of bodies and joints; the dynamics-world accessors test it only where this says so.
/// @{

/// A new collision world (collision detection and queries only) with the default settings; the caller's.
KESTRUNE_API CollisionWorld *CreateCollisionWorld(void);
/// Destroys the world in *world (either kind), with its bodies, proxy shapes and joints, and stores null; none: nothing.
KESTRUNE_API void DestroyCollisionWorld(CollisionWorld **world);
/// A new dynamics world with gravity (x, y, z), in world coordinates (length per second squared); the caller's.
KESTRUNE_API DynamicsWorld *CreateDynamicsWorldXYZ(float gravityX, float gravityY, float gravityZ);
/// A new dynamics world with the caller's gravity vector, in world coordinates; the caller's.
KESTRUNE_API DynamicsWorld *CreateDynamicsWorld(const Vector3 *gravity);
/// Destroys the world in *world, as DestroyCollisionWorld does, and stores null; null in *world: nothing.
KESTRUNE_API void DestroyDynamicsWorld(DynamicsWorld **world);
/// Advances the world by timeStep seconds (a step below 0.001 becomes 0.001f), then zeroes every applied force; a NaN
/// or positive infinite step, or a null world: nothing.
KESTRUNE_API void DynamicsWorldUpdate(DynamicsWorld *world, float timeStep);
/// The number of velocity-solver iterations per step (10 at creation); the world must be valid.
KESTRUNE_API uint32_t DynamicsWorldGetNbIterationsVelocitySolver(DynamicsWorld *world);
/// Stores the number of velocity-solver iterations per step; the world must be valid.
KESTRUNE_API void DynamicsWorldSetNbIterationsVelocitySolver(DynamicsWorld *world, uint32_t iterations);
/// The number of position-solver iterations per step (5 at creation); the world must be valid.
KESTRUNE_API uint32_t DynamicsWorldGetNbIterationsPositionSolver(DynamicsWorld *world);
/// Stores the number of position-solver iterations per step; the world must be valid.
KESTRUNE_API void DynamicsWorldSetNbIterationsPositionSolver(DynamicsWorld *world, uint32_t iterations);
/// A copy of the world's gravity, in world coordinates; the world must be valid.
KESTRUNE_VALUE_API(Vector3, DynamicsWorldGetGravity, (DynamicsWorld * world), (world));
/// Copies the caller's vector into the world's gravity; the world must be valid.
KESTRUNE_API void DynamicsWorldSetGravity(DynamicsWorld *world, const Vector3 *gravity);
/// Whether gravity acts in the world (true at creation); the world must be valid.
KESTRUNE_API bool DynamicsWorldIsGravityEnabled(DynamicsWorld *world);
/// Turns the world's gravity on or off (the name reads Gratity); the world must be valid.
KESTRUNE_API void DynamicsWorldSetIsGratityEnabled(DynamicsWorld *world, bool isEnabled);
/// The number of rigid bodies in the world (collision bodies are not counted); the world must be valid.
KESTRUNE_API size_t DynamicsWorldGetNbRigidBodies(DynamicsWorld *world);
/// Whether bodies may go to sleep (true at creation); the world must be valid.
KESTRUNE_API bool DynamicsWorldIsSleepingEnabled(DynamicsWorld *world);
/// Turns sleeping on or off; turning it off wakes every rigid body. The world must be valid.
KESTRUNE_API void DynamicsWorldEnableSleeping(DynamicsWorld *world, bool isEnabled);
/// The linear speed below which a body may fall asleep (0.02 at creation); the world must be valid.
KESTRUNE_API float DynamicsWorldGetSleepLinearVelocity(DynamicsWorld *world);
/// Stores the linear sleep speed, untested; the world must be valid.
KESTRUNE_API void DynamicsWorldSetSleepLinearVelocity(DynamicsWorld *world, float velocity);
/// The angular speed (radians per second) below which a body may fall asleep (3 degrees at creation); null: 0.
KESTRUNE_API float DynamicsWorldGetSleepAngularVelocity(DynamicsWorld *world);
/// Stores the angular sleep speed, untested; null: nothing.
KESTRUNE_API void DynamicsWorldSetSleepAngularVelocity(DynamicsWorld *world, float velocity);
/// The seconds a body stays slow before it falls asleep (1 at creation); null: 0.
KESTRUNE_API float DynamicsWorldGetTimeBeforeSleep(DynamicsWorld *world);
/// Stores the time before sleep, in seconds, untested; null: nothing.
KESTRUNE_API void DynamicsWorldSetTimeBeforeSleep(DynamicsWorld *world, float time);
/// The number of joints in the world; null: 0.
KESTRUNE_API uint32_t DynamicsWorldGetNbJoints(DynamicsWorld *world);

/// A new collision body at position (x, y, z) with Euler angles (radians about x, y, z), world frame; null world: null.
KESTRUNE_API CollisionBody *CollisionWorldCreateCollisionBodyFromPosRotXYZ(CollisionWorld *world, float positionX,
                                                                           float positionY, float positionZ, float angleX,
                                                                           float angleY, float angleZ);
/// A new collision body at the position with the Euler angles (radians), world frame; null world: null.
KESTRUNE_API CollisionBody *CollisionWorldCreateCollisionBodyFromPosRot(CollisionWorld *world, const Vector3 *position,
                                                                        const Vector3 *eulerAngles);
/// A new collision body with the transform (body to world), owned by the world; null world: null.
KESTRUNE_API CollisionBody *CollisionWorldCreateCollisionBody(CollisionWorld *world, const Transform *transform);
/// Destroys the collision body in *body with its proxy shapes and stores null; null world or null in *body: nothing.
/// Goes with the bodies of CollisionWorldCreateCollisionBody*; a rigid body given here is destroyed as
/// DynamicsWorldDestroyRigidBody would. A body of another world is left alone, and so is *body.
KESTRUNE_API void CollisionWorldDestroyCollisionBody(CollisionWorld *world, CollisionBody **body);
/// A new dynamic rigid body at position (x, y, z) with Euler angles (radians), world frame; null world: null.
KESTRUNE_API RigidBody *DynamicsWorldCreateRigidBodyPosRotXYZ(DynamicsWorld *world, float positionX, float positionY,
                                                              float positionZ, float angleX, float angleY, float angleZ);
/// A new dynamic rigid body at the position with the Euler angles (radians), world frame; null world: null.
KESTRUNE_API RigidBody *DynamicsWorldCreateRigidBodyPosRot(DynamicsWorld *world, const Vector3 *position,
                                                           const Vector3 *eulerAngles);
/// A new dynamic rigid body with the transform (body to world); null world: null. Not exported by the Windows builds.
KESTRUNE_LINUX_ONLY_API RigidBody *DynamicsWorldCreateRigidBodyBody(DynamicsWorld *world, const Transform *transform);
/// Destroys the rigid body in *body with its proxy shapes and joints and stores null; null world or null in *body:
/// nothing. Goes with the bodies of DynamicsWorldCreateRigidBody*; a body of another world is left alone, and so is
/// *body.
KESTRUNE_API void DynamicsWorldDestroyRigidBody(DynamicsWorld *world, RigidBody **body);

/// Casts the ray (world frame) against the proxy shapes whose category bits meet the mask, reporting each hit to the
/// raycast callback; null world or no callback: nothing.
KESTRUNE_API void CollisionWorldRaycast(CollisionWorld *world, const Ray *ray, uint16_t categoryMask);
/// CollisionWorldRaycast of the segment from point1 to point2 (world frame), fractions 0 to 1.
KESTRUNE_API void CollisionWorldLinecast(CollisionWorld *world, const Vector3 *point1, const Vector3 *point2,
                                         uint16_t categoryMask);
/// Reports to the overlap callback, once each, the bodies whose broad-phase boxes (enlarged) of masked proxy shapes
/// overlap the world box; null world or no callback: nothing.
KESTRUNE_API void CollisionWorldTestAABBOverlap(CollisionWorld *world, const AABB *box, uint16_t categoryMask);
/// Whether the world boxes of two active bodies overlap (touching counts); null world or body: false.
KESTRUNE_API bool CollisionWorldTestBodyAABBOverlap(CollisionWorld *world, CollisionBody *body1, CollisionBody *body2);
/// Reports to the overlap callback, once each, the other bodies whose masked shapes overlap the body's; null world,
/// body or callback: nothing.
KESTRUNE_API void CollisionWorldTestOverlap(CollisionWorld *world, CollisionBody *body, uint16_t categoryMask);
/// Whether a shape of body1 overlaps a shape of body2 exactly; null world or body: false.
KESTRUNE_API bool CollisionWorldTestBodyOverlap(CollisionWorld *world, CollisionBody *body1, CollisionBody *body2);
/// Reports each touching pair of a shape of body1 (as proxy shape 1) and a shape of body2 to the collision callback;
/// null world, body or callback: nothing.
KESTRUNE_API void CollisionWorldTestBodyCollision(CollisionWorld *world, CollisionBody *body1, CollisionBody *body2);
/// Reports each touching pair of a shape of the active body (as proxy shape 1) and a masked shape of another body to
/// the collision callback; null world, body or callback: nothing.
KESTRUNE_API void CollisionWorldTestCollision(CollisionWorld *world, CollisionBody *body, uint16_t categoryMask);
/// Reports every touching pair of proxy shapes whose filter bits admit each other to the collision callback; null
/// world or callback: nothing.
KESTRUNE_API void CollisionWorldTestAllCollision(CollisionWorld *world);
/// The proxy shape's enlarged broad-phase box, world frame (all zero when its body is inactive); null world or proxy
/// shape: all zero.
KESTRUNE_API AABB CollisionWorldGetWorldAABB(CollisionWorld *world, ProxyShape *proxyShape);

/// A new joint of the kind that jointInfo's type code names, between its two rigid bodies; null world or an unknown
/// type code: null.
KESTRUNE_API Joint *DynamicsWorldCreateJoint(DynamicsWorld *world, const JointInfo *jointInfo);
/// As DynamicsWorldCreateJoint; null unless the joint is a ball-and-socket joint (a joint of another kind stays).
KESTRUNE_API BallAndSocketJoint *DynamicsWorldCreateBallAndSocketJoint(DynamicsWorld *world, const JointInfo *jointInfo);
/// As DynamicsWorldCreateJoint; null unless the joint is a slider joint (a joint of another kind stays).
KESTRUNE_API SliderJoint *DynamicsWorldCreateSliderJoint(DynamicsWorld *world, const JointInfo *jointInfo);
/// As DynamicsWorldCreateJoint; null unless the joint is a hinge joint (a joint of another kind stays).
KESTRUNE_API HingeJoint *DynamicsWorldCreateHingeJoint(DynamicsWorld *world, const JointInfo *jointInfo);
/// As DynamicsWorldCreateJoint; null unless the joint is a fixed joint (a joint of another kind stays).
KESTRUNE_API FixedJoint *DynamicsWorldCreateFixedJoint(DynamicsWorld *world, const JointInfo *jointInfo);
/// Destroys the joint in *joint, wakes its bodies and stores null; null world or null in *joint: nothing.
KESTRUNE_API void DynamicsWorldDestroyJoint(DynamicsWorld *world, Joint **joint);

/// @}

/* ==== Bodies ================================================================================================= */

/// @defgroup body Bodies: the state common to collision bodies and rigid bodies.
/// @{

/// The body's id, unique among its world's living bodies; null: 0.
KESTRUNE_API uint32_t BodyGetId(Body *body);
/// Whether the body may fall asleep; null: false.
KESTRUNE_API bool BodyIsAllowedToSleep(Body *body);
/// Allows or forbids sleeping; forbidding wakes the body. Null: nothing.
KESTRUNE_API void BodySetIsAllowedToSleep(Body *body, bool isAllowedToSleep);
/// Puts the body to sleep (a rigid body loses its velocities and applied forces) or wakes it; null: nothing.
KESTRUNE_API void BodySetIsSleeping(Body *body, bool isSleeping);
/// Whether the body sleeps; the body must be valid.
KESTRUNE_API bool BodyIsSleeping(Body *body);
/// Whether the body takes part in collision detection and queries; null: false.
KESTRUNE_API bool BodyIsActive(Body *body);
/// Activates or deactivates the body (deactivating drops its contacts); null: nothing.
KESTRUNE_API void BodySetIsActive(Body *body, bool isActive);
/// The caller's pointer stored in the body; null: null.
KESTRUNE_API void *BodyGetUserData(Body *body);
/// Stores the caller's pointer in the body; the library never reads it. Null: nothing.
KESTRUNE_API void BodySetUserData(Body *body, void *userData);

/// @}

/* ==== Collision bodies ======================================================================================= */

/// @defgroup collision_body Collision bodies: transform, type, shapes, frames, bounds, point and ray tests.
/// Every function takes a rigid body too. A null body gives the neutral result (false, null, 3, a zeroed record) and
/// reads no other argument, except where a function says the body must be valid.
/// @{

/// Moves the body to position (x, y, z) with Euler angles (radians), world frame; null: nothing.
KESTRUNE_API void CollisionBodySetPosRotXYZ(CollisionBody *body, float positionX, float positionY, float positionZ, float angleX,
                                            float angleY, float angleZ);
/// Moves the body to the position with the Euler angles (radians), world frame; null: nothing.
KESTRUNE_API void CollisionBodySetPosRot(CollisionBody *body, const Vector3 *position, const Vector3 *eulerAngles);
/// The address of the body's own transform (body to world), live while the body lives; the body must be valid.
KESTRUNE_API const Transform *CollisionBodyGetTransform(CollisionBody *body);
/// Sets the body's transform (body to world); velocities stay as they were and a sleeping body stays asleep; null:
/// nothing.
KESTRUNE_API void CollisionBodySetTransform(CollisionBody *body, const Transform *transform);
/// The body type (KESTRUNE_..._BODY); null: 3.
KESTRUNE_API int32_t CollisionBodyGetType(CollisionBody *body);
/// Stores the body type only, even on a rigid body (velocities and mass stay); null: nothing.
KESTRUNE_API void CollisionBodySetType(CollisionBody *body, int32_t type);
/// As BodySetIsActive.
KESTRUNE_API void CollisionBodySetIsActive(CollisionBody *body, bool isActive);

/// Attaches the shape at position (x, y, z) with Euler angles (radians), body frame, mass 1; the new proxy shape, or
/// null for a null body or shape.
KESTRUNE_API ProxyShape *CollisionBodyAddCollisionShapePosRotXYZ(CollisionBody *body, CollisionShape *shape, float positionX,
                                                                 float positionY, float positionZ, float angleX, float angleY,
                                                                 float angleZ);
/// Attaches the shape at the position with the Euler angles (radians), body frame, mass 1; null body or shape: null.
KESTRUNE_API ProxyShape *CollisionBodyAddCollisionShapePosRot(CollisionBody *body, CollisionShape *shape, const Vector3 *position,
                                                              const Vector3 *eulerAngles);
/// Attaches the shape with the transform (shape to body), mass 1; null body or shape: null.
KESTRUNE_API ProxyShape *CollisionBodyAddCollisionShape(CollisionBody *body, CollisionShape *shape, const Transform *localToBody);
/// Attaches the shape at the body's origin, mass 1, mass properties not recomputed; null body or shape: null.
KESTRUNE_API ProxyShape *CollisionBodyAddCollisionShapeAtCenter(CollisionBody *body, CollisionShape *shape);
/// Detaches and destroys one of the body's proxy shapes (a rigid body's mass is recomputed); null body or proxy shape:
/// nothing.
KESTRUNE_API void CollisionBodyRemoveCollisionShape(CollisionBody *body, ProxyShape *proxyShape);

/// Whether the world point lies inside one of the body's shapes (never inside a concave mesh or height field).
KESTRUNE_API bool CollisionBodyTestPointInside(CollisionBody *body, const Vector3 *worldPoint);
/// Casts the ray (world frame) against the active body's shapes; true and the nearest hit in outHit when one is hit,
/// false and outHit as it was otherwise.
KESTRUNE_API bool CollisionBodyRaycast(CollisionBody *body, const Ray *ray, RaycastInfo *outHit);
/// Whether the body's world box overlaps the box (touching counts).
KESTRUNE_API bool CollisionBodyTestAABBOverlap(CollisionBody *body, const AABB *box);
/// The smallest world box around all the body's shapes; all zero without shapes.
KESTRUNE_API AABB CollisionBodyGetAABB(CollisionBody *body);
/// The body's most recently attached proxy shape, head of its list; null when none.
KESTRUNE_API ProxyShape *CollisionBodyGetProxyShapesList(CollisionBody *body);
/// The same as CollisionBodyGetProxyShapesList.
KESTRUNE_API ProxyShape *CollisionBodyGetProxyShapesListC(CollisionBody *body);
/// The body-frame point in world coordinates.
KESTRUNE_VALUE_API(Vector3, CollisionBodyGetWorldPoint, (CollisionBody * body, const Vector3 *localPoint), (body, localPoint));
/// The body-frame vector rotated into world coordinates.
KESTRUNE_VALUE_API(Vector3, CollisionBodyGetWorldVector, (CollisionBody * body, const Vector3 *localVector), (body, localVector));
/// The world point in the body's frame.
KESTRUNE_VALUE_API(Vector3, CollisionBodyGetLocalPoint, (CollisionBody * body, const Vector3 *worldPoint), (body, worldPoint));
/// The world vector rotated into the body's frame.
KESTRUNE_VALUE_API(Vector3, CollisionBodyGetLocalVector, (CollisionBody * body, const Vector3 *worldVector), (body, worldVector));

/// @}

/* ==== Rigid bodies =========================================================================================== */

/// @defgroup rigid_body Rigid bodies: type, shapes with mass, mass properties, material, motion, forces and joints.
/// The handle must be a rigid body. A null body gives the neutral result and no action, except where a function says
/// the body must be valid. Changes act from the next DynamicsWorldUpdate.
/// @{

/// Changes the body type with the rigid-body work (mass, velocities zeroed when static, woken, forces cleared); null:
/// nothing.
KESTRUNE_API void RigidBodySetType(RigidBody *body, int32_t type);
/// The body type (KESTRUNE_..._BODY); null: 3.
KESTRUNE_API int32_t RigidBodyGetType(RigidBody *body);
/// As CollisionBodySetTransform.
KESTRUNE_API void RigidBodySetTransform(RigidBody *body, const Transform *transform);
/// As CollisionBodySetPosRotXYZ.
KESTRUNE_API void RigidBodySetTransformPosRotXYZ(RigidBody *body, float positionX, float positionY, float positionZ, float angleX,
                                                 float angleY, float angleZ);
/// As CollisionBodySetPosRot.
KESTRUNE_API void RigidBodySetTransformPosRot(RigidBody *body, const Vector3 *position, const Vector3 *eulerAngles);

/// Attaches the shape at position (x, y, z) with Euler angles (radians), body frame, with the mass (kilograms), and
/// recomputes the body's mass properties; null body or shape: null.
KESTRUNE_API ProxyShape *RigidBodyAddCollisionShapePosRotXYZ(RigidBody *body, CollisionShape *shape, float positionX,
                                                             float positionY, float positionZ, float angleX, float angleY,
                                                             float angleZ, float mass);
/// Attaches the shape at the position with the Euler angles, with the mass; null body or shape: null.
KESTRUNE_API ProxyShape *RigidBodyAddCollisionShapePosRot(RigidBody *body, CollisionShape *shape, const Vector3 *position,
                                                          const Vector3 *eulerAngles, float mass);
/// Attaches the shape with the transform (shape to body) and the mass; null body or shape: null.
KESTRUNE_API ProxyShape *RigidBodyAddCollisionShape(RigidBody *body, CollisionShape *shape, const Transform *localToBody,
                                                    float mass);
/// Attaches the shape at the body's origin with the mass; null body or shape: null.
KESTRUNE_API ProxyShape *RigidBodyAddCollisionShapeAtCenter(RigidBody *body, CollisionShape *shape, float mass);
/// As CollisionBodyRemoveCollisionShape.
KESTRUNE_API void RigidBodyRemoveCollisionShape(RigidBody *body, ProxyShape *proxyShape);

/// Sets the body's total mass, in kilograms, on a dynamic body only (0 or less becomes 1); the next attachment or
/// removal of a shape with mass recomputes it from the shapes.
KESTRUNE_API void RigidBodySetMass(RigidBody *body, float mass);
/// Sets the inertia tensor, body frame at the centre of mass.
KESTRUNE_API void RigidBodySetInertiaTensorLocal(RigidBody *body, const Matrix3x3 *inertiaTensor);
/// Sets the inverse inertia tensor, body frame at the centre of mass.
KESTRUNE_API void RigidBodySetInverseInertiaTensorLocal(RigidBody *body, const Matrix3x3 *inverseInertiaTensor);
/// The address of the body's inverse inertia tensor (body frame), live while the body lives; the body must be valid.
KESTRUNE_API const Matrix3x3 *RigidBodyGetInverseInertiaTensorLocal(RigidBody *body);
/// A copy of the inverse inertia tensor in world coordinates, as last computed; the body must be valid.
KESTRUNE_API Matrix3x3 RigidBodyGetInertiaTensorInverseWorld(RigidBody *body);
/// Moves the centre of mass, body frame, on a dynamic body only; the body stays where it is and its points keep their
/// velocities.
KESTRUNE_API void RigidBodySetCenterOfMassLocal(RigidBody *body, const Vector3 *centerOfMass);
/// Sets the centre of mass to (x, y, z), body frame.
KESTRUNE_API void RigidBodySetCenterOfMassLocalXYZ(RigidBody *body, float x, float y, float z);

/// The velocity of the centre of mass, world frame; null: (0, 0, 0).
KESTRUNE_VALUE_API(Vector3, RigidBodyGetLinearVelocity, (RigidBody * body), (body));
/// Writes the linear velocity (world frame) into the three floats; null: they are left as they were.
KESTRUNE_API void RigidBodyGetLinearVelocityXYZ(RigidBody *body, float *outX, float *outY, float *outZ);
/// Sets the linear velocity, world frame.
KESTRUNE_API void RigidBodySetLinearVelocity(RigidBody *body, const Vector3 *velocity);
/// Sets the linear velocity to (x, y, z), world frame.
KESTRUNE_API void RigidBodySetLinearVelocityXYZ(RigidBody *body, float x, float y, float z);
/// The angular velocity, radians per second, world frame; null: (0, 0, 0).
KESTRUNE_VALUE_API(Vector3, RigidBodyGetAngularVelocity, (RigidBody * body), (body));
/// Writes the angular velocity (world frame) into the three floats; null: they are left as they were.
KESTRUNE_API void RigidBodyGetAngularVelocityXYZ(RigidBody *body, float *outX, float *outY, float *outZ);
/// Sets the angular velocity, radians per second, world frame.
KESTRUNE_API void RigidBodySetAngularVelocity(RigidBody *body, const Vector3 *velocity);
/// Sets the angular velocity to (x, y, z), world frame.
KESTRUNE_API void RigidBodySetAngularVelocityXYZ(RigidBody *body, float x, float y, float z);

/// Whether the world's gravity acts on the body; null: false.
KESTRUNE_API bool RigidBodyIsGravityEnabled(RigidBody *body);
/// Lets the world's gravity act on the body, or not.
KESTRUNE_API void RigidBodyEnableGravity(RigidBody *body, bool isEnabled);
/// The address of the body's own material, live while the body lives; the body must be valid.
KESTRUNE_API Material *RigidBodyGetMaterial(RigidBody *body);
/// Copies the caller's material into the body's.
KESTRUNE_API void RigidBodySetMaterial(RigidBody *body, const Material *material);
/// The linear damping, per second; null: 0.
KESTRUNE_API float RigidBodyGetLinearDamping(RigidBody *body);
/// Sets the linear damping, per second.
KESTRUNE_API void RigidBodySetLinearDamping(RigidBody *body, float damping);
/// The angular damping, per second; null: 0.
KESTRUNE_API float RigidBodyGetAngularDamping(RigidBody *body);
/// Sets the angular damping, per second.
KESTRUNE_API void RigidBodySetAngularDamping(RigidBody *body, float damping);

/// The head of the body's joint list (newest joint first), valid until a joint is created or destroyed; none or null
/// body: null.
KESTRUNE_API const JointListElement *RigidBodyGetJointsList(RigidBody *body);
/// The same as RigidBodyGetJointsList.
KESTRUNE_API const JointListElement *RigidBodyGetJointsListC(RigidBody *body);

/// Puts the body to sleep, zeroing its velocities and applied forces, or wakes it.
KESTRUNE_API void RigidBodySetIsSleeping(RigidBody *body, bool isSleeping);
/// Adds the force (world frame) at the centre of mass until the next step; wakes the body; only a dynamic body.
KESTRUNE_API void RigidBodyApplyForceToCenterOfMass(RigidBody *body, const Vector3 *force);
/// As RigidBodyApplyForceToCenterOfMass with the force (x, y, z).
KESTRUNE_API void RigidBodyApplyForceToCenterOfMassXYZ(RigidBody *body, float forceX, float forceY, float forceZ);
/// Adds the torque (world frame) until the next step; wakes the body; only a dynamic body.
KESTRUNE_API void RigidBodyApplyTorque(RigidBody *body, const Vector3 *torque);
/// As RigidBodyApplyTorque with the torque (x, y, z).
KESTRUNE_API void RigidBodyApplyTorqueXYZ(RigidBody *body, float torqueX, float torqueY, float torqueZ);
/// Adds the force at the world point, and its moment about the centre of mass, until the next step; only a dynamic body.
KESTRUNE_API void RigidBodyApplyForce(RigidBody *body, const Vector3 *force, const Vector3 *point);
/// As RigidBodyApplyForce with the force and then the point as six floats.
KESTRUNE_API void RigidBodyApplyForceXYZ(RigidBody *body, float forceX, float forceY, float forceZ, float pointX, float pointY,
                                         float pointZ);

/// @}

/* ==== Proxy shapes =========================================================================================== */

/// @defgroup proxy_shape Proxy shapes: one attachment of a collision shape to a body. Nothing is tested: the proxy
/// shape must be valid (it dies when removed or with its body).
/// @{

/// The body the proxy shape is attached to.
KESTRUNE_API CollisionBody *ProxyShapeGetBody(ProxyShape *proxyShape);
/// The mass the proxy shape adds to its rigid body, in kilograms (1 when attached by a CollisionBody function).
KESTRUNE_API float ProxyShapeGetMass(ProxyShape *proxyShape);
/// The caller's pointer stored in the proxy shape.
KESTRUNE_API void *ProxyShapeGetUserData(ProxyShape *proxyShape);
/// Stores the caller's pointer in the proxy shape.
KESTRUNE_API void ProxyShapeSetUserData(ProxyShape *proxyShape, void *userData);
/// The address of the proxy shape's own transform (shape to body), live while the proxy shape lives.
KESTRUNE_API const Transform *ProxyShapeGetLocalToBodyTransform(ProxyShape *proxyShape);
/// Sets the transform (shape to body) and wakes the body; mass properties are not recomputed.
KESTRUNE_API void ProxyShapeSetLocalToBodyTransform(ProxyShape *proxyShape, const Transform *localToBody);
/// The shape's transform in world space: the body's transform composed with the shape-to-body transform.
KESTRUNE_API Transform ProxyShapeGetLocalToWorldTransform(ProxyShape *proxyShape);
/// The shape's exact world box, computed now.
KESTRUNE_API AABB ProxyShapeGetWorldAABB(ProxyShape *proxyShape);
/// Whether the shape's world box overlaps the box (touching counts).
KESTRUNE_API bool ProxyShapeTestAABBOverlap(ProxyShape *proxyShape, const AABB *box);
/// Whether the world point lies inside the shape (never inside a concave mesh or height field).
KESTRUNE_API bool ProxyShapeTestPointInside(ProxyShape *proxyShape, const Vector3 *worldPoint);
/// Casts the segment from startPoint to endPoint (world frame) against the shape; true and the hit in outHit on a hit,
/// false and outHit as it was on a miss or for an inactive body.
KESTRUNE_API bool ProxyShapeLinecast(ProxyShape *proxyShape, const Vector3 *startPoint, const Vector3 *endPoint,
                                     RaycastInfo *outHit);
/// Casts the ray (world frame) against the shape; true and the hit in outHit on a hit; false and outHit as it was on a
/// miss or for an inactive body.
KESTRUNE_API bool ProxyShapeRaycast(ProxyShape *proxyShape, const Ray *ray, RaycastInfo *outHit);
/// The collide-with mask bits (0xFFFF at attachment).
KESTRUNE_API uint16_t ProxyShapeGetCollideWithMaskBits(ProxyShape *proxyShape);
/// Stores the collide-with mask bits; takes effect at the next step or query.
KESTRUNE_API void ProxyShapeSetCollideWithMaskBits(ProxyShape *proxyShape, uint16_t maskBits);
/// The collision category bits (0x0001 at attachment).
KESTRUNE_API uint16_t ProxyShapeGetCollisionCategoryBits(ProxyShape *proxyShape);
/// Stores the collision category bits; takes effect at the next step or query.
KESTRUNE_API void ProxyShapeSetCollisionCategoryBits(ProxyShape *proxyShape, uint16_t categoryBits);
/// The proxy shape attached to the same body before this one; null after the last.
KESTRUNE_API ProxyShape *ProxyShapeGetNext(ProxyShape *proxyShape);
/// The same as ProxyShapeGetNext.
KESTRUNE_API ProxyShape *ProxyShapeGetNextC(ProxyShape *proxyShape);

/// @}

/* ==== Collision shapes ======================================================================================= */

/// @defgroup shape Collision shapes: the caller's, shared by any number of proxy shapes. Destroy a shape only after
/// removing every proxy shape made from it; destroying it destroys nothing it was built on.
/// @{

/// A new sphere of the radius about the origin of its frame; never null.
KESTRUNE_API SphereShape *CreateSphereShape(float radius);
/// Destroys the sphere in *shape and stores null; null in *shape: nothing.
KESTRUNE_API void DestroySphereShape(SphereShape **shape);
/// A new capsule along y: caps of the radius centred height apart (total length height + 2*radius); never null.
KESTRUNE_API CapsuleShape *CreateCapsuleShape(float radius, float height);
/// Destroys the capsule in *shape and stores null; null in *shape: nothing.
KESTRUNE_API void DestroyCapsuleShape(CapsuleShape **shape);
/// A new box from -halfExtents to +halfExtents in its frame (the record is copied); never null.
KESTRUNE_API BoxShape *CreateBoxShape(const Vector3 *halfExtents);
/// Destroys the box in *shape and stores null; null in *shape: nothing.
KESTRUNE_API void DestroyBoxShape(BoxShape **shape);
/// A new convex shape on the polyhedron mesh, unscaled; the mesh must outlive it. Null mesh: null.
KESTRUNE_API ConvexMeshShape *CreateConvexMeshShape(PolyhedronMesh *mesh);
/// A new convex shape on the mesh, its vertices scaled per axis by the record (copied); null mesh: null.
KESTRUNE_API ConvexMeshShape *CreateScaledConvexMeshShape(PolyhedronMesh *mesh, const Vector3 *scaling);
/// A new convex shape on the mesh, its vertices scaled per axis by (x, y, z); null mesh: null.
KESTRUNE_API ConvexMeshShape *CreateScaledConvexMeshShapeXYZ(PolyhedronMesh *mesh, float scalingX, float scalingY,
                                                             float scalingZ);
/// Destroys the convex shape in *shape and stores null; null in *shape: nothing.
KESTRUNE_API void DestroyConvexMeshShape(ConvexMeshShape **shape);
/// A new concave shape on the triangle mesh's present sub-parts, unscaled; the mesh must outlive it. Null mesh: null.
KESTRUNE_API ConcaveMeshShape *CreateConcaveMeshShape(TriangleMesh *mesh);
/// A new concave shape on the mesh, its vertices scaled per axis by the record (copied); null mesh: null.
KESTRUNE_API ConcaveMeshShape *CreateScaledConcaveMeshShape(TriangleMesh *mesh, const Vector3 *scaling);
/// A new concave shape on the mesh, its vertices scaled per axis by (x, y, z); null mesh: null.
KESTRUNE_API ConcaveMeshShape *CreateScaledConcaveMeshShapeXYZ(TriangleMesh *mesh, float scalingX, float scalingY,
                                                               float scalingZ);
/// Destroys the concave shape in *shape and stores null; null in *shape: nothing.
KESTRUNE_API void DestroyConcaveMeshShape(ConcaveMeshShape **shape);
/// A new height field on the caller's grid (nbColumns x nbRows heights, row after row, of the KESTRUNE_HEIGHT_ code),
/// y up, centred on the origin, one unit between points; null data: null.
KESTRUNE_API HeightFieldShape *CreateHeightFieldShape(int32_t nbColumns, int32_t nbRows, float minHeight, float maxHeight,
                                                      const void *heightData, int32_t heightDataType);
/// Destroys the height field in *shape and stores null; null in *shape: nothing.
KESTRUNE_API void DestroyHeightFieldShape(HeightFieldShape **shape);

/// @}

/* ==== Mesh data ============================================================================================== */

/// @defgroup mesh Mesh data: descriptions of the caller's vertex, index and face buffers, which are not copied and
/// must outlive everything built on them. Getters test nothing; indices must lie within the counts.
/// @{

/// A new array of nbFaces uninitialised face records; never freed by the library.
KESTRUNE_API PolygonFace *CreatePolygonFaces(uint32_t nbFaces);
/// A new description of the caller's polygon data (strides in bytes, KESTRUNE_VERTEX_ and KESTRUNE_INDEX_ codes);
/// null for a null buffer, fewer than 3 vertices or no face.
KESTRUNE_API PolygonVertexArray *CreatePolygonVertexArray(uint32_t nbVertices, const void *verticesStart, int32_t verticesStride,
                                                          const void *indicesStart, int32_t indicesStride, uint32_t nbFaces,
                                                          PolygonFace *faces, int32_t vertexDataType, int32_t indexDataType);
/// Destroys the array in *array (the caller's buffers stay) and stores null; null in *array: nothing.
KESTRUNE_API void DestroyPolygonVertexArray(PolygonVertexArray **array);
/// The vertex data-type code given at creation.
KESTRUNE_API int32_t PolygonVertexArrayGetVertexDataType(PolygonVertexArray *array);
/// The index data-type code given at creation.
KESTRUNE_API int32_t PolygonVertexArrayGetIndexDataType(PolygonVertexArray *array);
/// The number of vertices.
KESTRUNE_API uint32_t PolygonVertexArrayGetNbVertices(PolygonVertexArray *array);
/// The number of faces.
KESTRUNE_API uint32_t PolygonVertexArrayGetNbFaces(PolygonVertexArray *array);
/// The distance from one vertex to the next, in bytes.
KESTRUNE_API int32_t PolygonVertexArrayGetVerticesStride(PolygonVertexArray *array);
/// The distance from one index entry to the next, in bytes.
KESTRUNE_API int32_t PolygonVertexArrayGetIndicesStride(PolygonVertexArray *array);
/// The vertex index at a position of a face (0 for an unknown index code).
KESTRUNE_API uint32_t PolygonVertexArrayGetVertexIndexInFace(PolygonVertexArray *array, uint32_t faceIndex,
                                                             uint32_t positionInFace);
/// The address of a face's record in the caller's face array.
KESTRUNE_API PolygonFace *PolygonVertexArrayGetPolygonFace(PolygonVertexArray *array, uint32_t faceIndex);
/// The start of the caller's vertex buffer.
KESTRUNE_API const void *PolygonVertexArrayGetVerticesStart(PolygonVertexArray *array);
/// The start of the caller's index buffer.
KESTRUNE_API const void *PolygonVertexArrayGetIndicesStart(PolygonVertexArray *array);
/// A new convex polyhedron read now from the array, which must outlive it; null array: null.
KESTRUNE_API PolyhedronMesh *CreatePolyhedronMesh(PolygonVertexArray *array);
/// Destroys the mesh in *mesh (the array stays) and stores null; null in *mesh: nothing.
KESTRUNE_API void DestroyPolyhedronMesh(PolyhedronMesh **mesh);

/// A new description of the caller's triangles (strides in bytes, per triangle for indices), with vertex normals
/// computed now; null for a null buffer, fewer than 3 vertices or no triangle.
KESTRUNE_API TriangleVertexArray *CreateTriangleVertexArray(uint32_t nbVertices, const void *verticesStart,
                                                            uint32_t verticesStride, uint32_t nbTriangles,
                                                            const void *indicesStart, uint32_t indicesStride,
                                                            int32_t vertexDataType, int32_t indexDataType);
/// A new description of the caller's triangles with the caller's vertex normals; null for a null buffer, fewer than 3
/// vertices or no triangle.
KESTRUNE_API TriangleVertexArray *CreateTriangleVertexNormalArray(uint32_t nbVertices, const void *verticesStart,
                                                                  uint32_t verticesStride, const void *normalsStart,
                                                                  uint32_t normalsStride, uint32_t nbTriangles,
                                                                  const void *indicesStart, uint32_t indicesStride,
                                                                  int32_t vertexDataType, int32_t normalDataType,
                                                                  int32_t indexDataType);
/// Destroys the array in *array with the normals it computed (the caller's buffers stay) and stores null; null in
/// *array: nothing.
KESTRUNE_API void DestroyTriangleVertexArray(TriangleVertexArray **array);
/// The vertex data-type code.
KESTRUNE_API int32_t TriangleVertexArrayGetVertexDataType(TriangleVertexArray *array);
/// The normal data-type code (0 for computed normals).
KESTRUNE_API int32_t TriangleVertexArrayGetVertexNormalDataType(TriangleVertexArray *array);
/// The index data-type code.
KESTRUNE_API int32_t TriangleVertexArrayGetIndexDataType(TriangleVertexArray *array);
/// The number of vertices.
KESTRUNE_API uint32_t TriangleVertexArrayGetNbVertices(TriangleVertexArray *array);
/// The number of triangles.
KESTRUNE_API uint32_t TriangleVertexArrayGetNbTriangles(TriangleVertexArray *array);
/// The distance from one vertex to the next, in bytes.
KESTRUNE_API uint32_t TriangleVertexArrayGetVerticesStride(TriangleVertexArray *array);
/// The distance from one normal to the next, in bytes (12 for computed normals).
KESTRUNE_API uint32_t TriangleVertexArrayGetVerticesNormalsStride(TriangleVertexArray *array);
/// The distance from one triangle's indices to the next, in bytes.
KESTRUNE_API uint32_t TriangleVertexArrayGetIndicesStride(TriangleVertexArray *array);
/// The start of the caller's vertex buffer.
KESTRUNE_API const void *TriangleVertexArrayGetVerticesStart(TriangleVertexArray *array);
/// The start of the normals: the caller's, or the array's own computed ones, valid while the array lives.
KESTRUNE_API const void *TriangleVertexArrayGetVerticesNormalsStart(TriangleVertexArray *array);
/// The start of the caller's index buffer.
KESTRUNE_API const void *TriangleVertexArrayGetIndicesStart(TriangleVertexArray *array);
/// Writes the triangle's three vertex positions, in index order, into outVertices[0..2].
KESTRUNE_API void TriangleVertexArrayGetTriangleVertices(TriangleVertexArray *array, uint32_t triangleIndex,
                                                         Vector3 *outVertices);
/// Writes the triangle's three vertex normals, in index order, into outNormals[0..2].
KESTRUNE_API void TriangleVertexArrayGetTriangleVerticesNormals(TriangleVertexArray *array, uint32_t triangleIndex,
                                                                Vector3 *outNormals);
/// Writes the triangle's three vertex indices into outIndices[0..2] (nothing for an unknown index code).
KESTRUNE_API void TriangleVertexArrayGetTriangleVerticesIndices(TriangleVertexArray *array, uint32_t triangleIndex,
                                                                uint32_t *outIndices);
/// Writes a vertex's position into outVertex (nothing for an unknown vertex code).
KESTRUNE_API void TriangleVertexArrayGetVertex(TriangleVertexArray *array, uint32_t vertexIndex, Vector3 *outVertex);
/// Writes a vertex's normal into outNormal (nothing for an unknown normal code).
KESTRUNE_API void TriangleVertexArrayGetNormal(TriangleVertexArray *array, uint32_t vertexIndex, Vector3 *outNormal);
/// A new, empty list of triangle vertex arrays; the caller's.
KESTRUNE_API TriangleMesh *CreateTriangleMesh(void);
/// Destroys the mesh in *mesh (its arrays stay) and stores null; null in *mesh: nothing.
KESTRUNE_API void DestroyTriangleMesh(TriangleMesh **mesh);
/// Appends the array as the mesh's next sub-part; null mesh or array: nothing.
KESTRUNE_API void TriangleMeshAddSubpart(TriangleMesh *mesh, TriangleVertexArray *array);
/// The number of sub-parts; null: 0.
KESTRUNE_API uint32_t TriangleMeshGetNbSubparts(TriangleMesh *mesh);
/// The sub-part of that number, which must exist; null mesh: null.
KESTRUNE_API TriangleVertexArray *TriangleMeshGetSubpart(TriangleMesh *mesh, uint32_t index);

/// @}

/* ==== Joints ================================================================================================= */

/// @defgroup joint Joints: common accessors, then hinge and slider settings. The hinge and slider functions test
/// nothing: the handle must be a valid joint of their kind.
/// @{

/// Body 1 of the joint's record; null: null.
KESTRUNE_API RigidBody *JointGetBody1(Joint *joint);
/// Body 2 of the joint's record; null: null.
KESTRUNE_API RigidBody *JointGetBody2(Joint *joint);
/// Whether both bodies are active (sleeping does not count); null: false.
KESTRUNE_API bool JointIsActive(Joint *joint);
/// The joint type code (KESTRUNE_..._JOINT); the joint must be valid.
KESTRUNE_API int32_t JointGetType(Joint *joint);
/// Whether the joint's two bodies collide with each other; null: false.
KESTRUNE_API bool JointIsCollisionEnabled(Joint *joint);
/// The joint's id in its world (0 for the first; freed ids are reused); null: 0.
KESTRUNE_API uint32_t JointGetId(Joint *joint);

/// Whether the hinge holds its angle between the limits.
KESTRUNE_API bool HingeJointIsLimitEnabled(HingeJoint *hinge);
/// Turns the limits on or off; a change resets the limit impulses and wakes both bodies.
KESTRUNE_API void HingeJointEnableLimit(HingeJoint *hinge, bool isEnabled);
/// Whether the motor drives the hinge.
KESTRUNE_API bool HingeJointIsMotorEnabled(HingeJoint *hinge);
/// Turns the motor on or off, resets its impulse and wakes both bodies, even when nothing changes.
KESTRUNE_API void HingeJointEnableMotor(HingeJoint *hinge, bool isEnabled);
/// The lower angle limit, in radians from the pose at creation.
KESTRUNE_API float HingeJointGetMinAngleLimit(HingeJoint *hinge);
/// Sets the lower angle limit, in radians; a change wakes both bodies.
KESTRUNE_API void HingeJointSetMinAngleLimit(HingeJoint *hinge, float angle);
/// The upper angle limit, in radians from the pose at creation.
KESTRUNE_API float HingeJointGetMaxAngleLimit(HingeJoint *hinge);
/// Sets the upper angle limit, in radians; a change wakes both bodies.
KESTRUNE_API void HingeJointSetMaxAngleLimit(HingeJoint *hinge, float angle);
/// The angular speed the motor aims for, radians per second.
KESTRUNE_API float HingeJointGetMotorSpeed(HingeJoint *hinge);
/// Sets the motor's target angular speed, radians per second; a change wakes both bodies.
KESTRUNE_API void HingeJointSetMotorSpeed(HingeJoint *hinge, float speed);
/// The largest torque the motor may apply. Not exported by the Windows builds.
KESTRUNE_LINUX_ONLY_API float HingeJointGetMaxMotorTorque(HingeJoint *hinge);
/// Sets the largest motor torque; a change wakes both bodies.
KESTRUNE_API void HingeJointSetMaxMotorTorque(HingeJoint *hinge, float torque);
/// The motor's impulse of the last step divided by timeStep, the step that update used.
KESTRUNE_API float HingeJointGetMotorTorque(HingeJoint *hinge, float timeStep);

/// Whether the slider holds its translation between the limits.
KESTRUNE_API bool SliderJointIsLimitEnabled(SliderJoint *slider);
/// Turns the limits on or off; a change resets the limit impulses and wakes both bodies.
KESTRUNE_API void SliderJointEnableLimit(SliderJoint *slider, bool isEnabled);
/// Whether the motor drives the slider.
KESTRUNE_API bool SliderJointIsMotorEnabled(SliderJoint *slider);
/// Turns the motor on or off, resets its impulse and wakes both bodies, even when nothing changes.
KESTRUNE_API void SliderJointEnableMotor(SliderJoint *slider, bool isEnabled);
/// The present translation of body 2's anchor from body 1's along the axis, from the bodies' transforms.
KESTRUNE_API float SliderJointGetTranslation(SliderJoint *slider);
/// The lower translation limit.
KESTRUNE_API float SliderJointGetMinTranslationLimit(SliderJoint *slider);
/// Sets the lower translation limit; a change wakes both bodies.
KESTRUNE_API void SliderJointSetMinTranslationLimit(SliderJoint *slider, float limit);
/// The upper translation limit.
KESTRUNE_API float SliderJointGetMaxTranslationLimit(SliderJoint *slider);
/// Sets the upper translation limit; a change wakes both bodies.
KESTRUNE_API void SliderJointSetMaxTranslationLimit(SliderJoint *slider, float limit);
/// The linear speed the motor aims for.
KESTRUNE_API float SliderJointGetMotorSpeed(SliderJoint *slider);
/// Sets the motor's target linear speed; a change wakes both bodies.
KESTRUNE_API void SliderJointSetMotorSpeed(SliderJoint *slider, float speed);
/// The largest force the motor may apply.
KESTRUNE_API float SliderJointGetMaxMotorForce(SliderJoint *slider);
/// Sets the largest motor force; a change wakes both bodies.
KESTRUNE_API void SliderJointSetMaxMotorForce(SliderJoint *slider, float force);
/// The motor's impulse of the last step divided by timeStep, the step that update used.
KESTRUNE_API float SliderJointGetMotorForce(SliderJoint *slider, float timeStep);

/// @}

/* ==== Contacts =============================================================================================== */

/// @defgroup contact Contacts: the manifolds and points of one collision report, valid only inside the collision
/// callback that received them. A null handle gives null, 0, 0.0, false or (0, 0, 0), except where this says not.
/// @{

/// The next element of the report's manifold list; null after the last.
KESTRUNE_API ContactManifoldListElement *ContactManifoldListElementGetNext(ContactManifoldListElement *element);
/// The element's contact manifold.
KESTRUNE_API ContactManifold *ContactManifoldListElementGetContactManifold(ContactManifoldListElement *element);
/// The manifold's first proxy shape, the report's proxy shape 1.
KESTRUNE_API ProxyShape *ContactManifoldGetShape1(ContactManifold *manifold);
/// The manifold's second proxy shape, the report's proxy shape 2.
KESTRUNE_API ProxyShape *ContactManifoldGetShape2(ContactManifold *manifold);
/// The body of the manifold's first proxy shape.
KESTRUNE_API CollisionBody *ContactManifoldGetBody1(ContactManifold *manifold);
/// The body of the manifold's second proxy shape.
KESTRUNE_API CollisionBody *ContactManifoldGetBody2(ContactManifold *manifold);
/// The number of the manifold's contact points, 1 to 4.
KESTRUNE_API int8_t ContactManifoldGetNbContactPoints(ContactManifold *manifold);
/// The manifold's first contact point.
KESTRUNE_API ContactPoint *ContactManifoldGetContactPoints(ContactManifold *manifold);
/// The previous manifold of the same pair; null for the first.
KESTRUNE_API ContactManifold *ContactManifoldGetPrevious(ContactManifold *manifold);
/// The next manifold of the same pair; null for the last.
KESTRUNE_API ContactManifold *ContactManifoldGetNext(ContactManifold *manifold);
/// The previous point of the same manifold; null for the first.
KESTRUNE_API ContactPoint *ContactPointGetPrevious(ContactPoint *point);
/// The next point of the same manifold; null for the last.
KESTRUNE_API ContactPoint *ContactPointGetNext(ContactPoint *point);
/// The unit contact normal, world frame, from shape 1 towards shape 2.
KESTRUNE_VALUE_API(Vector3, ContactPointGetNormal, (ContactPoint * point), (point));
/// The address of the contact point on shape 1, in proxy shape 1's frame; the point must be valid, and so is this.
KESTRUNE_API const Vector3 *ContactPointGetLocalPointOnShape1(ContactPoint *point);
/// The address of the contact point on shape 2, in proxy shape 2's frame; the point must be valid, and so is this.
KESTRUNE_API const Vector3 *ContactPointGetLocalPointOnShape2(ContactPoint *point);
/// The point's penetration impulse: 0 for a query's points, which no solver step has seen.
KESTRUNE_API float ContactPointGetPenetrationImpulse(ContactPoint *point);
/// Whether the point is a resting contact; always false for a query's points.
KESTRUNE_API bool ContactPointGetIsRestingContact(ContactPoint *point);
/// The penetration depth along the normal.
KESTRUNE_API float ContactPointGetPenetrationDepth(ContactPoint *point);

/// @}

/* ==== Quaternions ============================================================================================ */

/// @defgroup quaternion Quaternions: arithmetic on the caller's records in single precision. Nothing is tested;
/// in-place functions change their first argument.
/// @{

/// (0, 0, 0, 1).
KESTRUNE_VALUE_API_NO_ARGUMENTS(Quaternion, QuaternionIdentity);
/// The unit rotation of the Euler angles (radians about x, y, z).
KESTRUNE_VALUE_API(Quaternion, QuaternionFromEulerAngles, (const Vector3 *angles), (angles));
/// The unit rotation of the Euler angles (radians about x, y, z).
KESTRUNE_VALUE_API(Quaternion, QuaternionFromEulerAnglesXYZ, (float angleX, float angleY, float angleZ),
                   (angleX, angleY, angleZ));
/// The rotation of a rotation matrix.
KESTRUNE_VALUE_API(Quaternion, QuaternionFromMatrix, (const Matrix3x3 *matrix), (matrix));
/// Replaces the quaternion by the rotation of the Euler angles (radians about x, y, z).
KESTRUNE_API void QuaternionInitWithEulerAnglesXYZ(Quaternion *quaternion, float angleX, float angleY, float angleZ);
/// Replaces the quaternion by the rotation of the Euler angles (radians).
KESTRUNE_API void QuaternionInitWithEulerAngles(Quaternion *quaternion, const Vector3 *angles);
/// Writes the rotation angle (radians) and the unit axis of the rotation into the four floats.
KESTRUNE_API void QuaternionGetRotationAngleAxisXYZ(const Quaternion *quaternion, float *outAngle, float *outAxisX,
                                                    float *outAxisY, float *outAxisZ);
/// Writes the rotation angle (radians) and the unit axis of the rotation.
KESTRUNE_API void QuaternionGetRotationAngleAxis(const Quaternion *quaternion, float *outAngle, Vector3 *outAxis);
/// quaternion = quaternion * factor; factor may be quaternion itself.
KESTRUNE_API void QuaternionMulWith(Quaternion *quaternion, const Quaternion *factor);
/// Sets (0, 0, 0, 0).
KESTRUNE_API void QuaternionSetToZero(Quaternion *quaternion);
/// Sets (0, 0, 0, 1).
KESTRUNE_API void QuaternionSetToIdentity(Quaternion *quaternion);
/// The length.
KESTRUNE_API float QuaternionGetLength(const Quaternion *quaternion);
/// The squared length.
KESTRUNE_API float QuaternionGetLengthSquare(const Quaternion *quaternion);
/// Divides each component by the length (the zero quaternion becomes NaN).
KESTRUNE_API void QuaternionNormalize(Quaternion *quaternion);
/// A copy divided by its length (the zero quaternion gives NaN).
KESTRUNE_VALUE_API(Quaternion, QuaternionNormalized, (const Quaternion *quaternion), (quaternion));
/// Negates x, y and z in place: the inverse of a unit quaternion.
KESTRUNE_API void QuaternionInverse(Quaternion *quaternion);
/// A copy divided by its length, as QuaternionNormalized.
KESTRUNE_VALUE_API(Quaternion, QuaternionGetUnit, (const Quaternion *quaternion), (quaternion));
/// (-x, -y, -z, w).
KESTRUNE_VALUE_API(Quaternion, QuaternionGetConjugate, (const Quaternion *quaternion), (quaternion));
/// The conjugate, which is the inverse of a unit quaternion only.
KESTRUNE_VALUE_API(Quaternion, QuaternionGetInverse, (const Quaternion *quaternion), (quaternion));
/// The rotation matrix of the quaternion brought to unit length (the identity for zero).
KESTRUNE_API Matrix3x3 QuaternionGetMatrix(const Quaternion *quaternion);
/// The dot product of a and b.
KESTRUNE_API float QuaternionGetDot(const Quaternion *a, const Quaternion *b);
/// The spherical interpolation from `from` (t = 0) to `to` (t = 1); t is not clamped.
KESTRUNE_VALUE_API(Quaternion, QuaternionSlerp, (const Quaternion *from, const Quaternion *to, float t), (from, to, t));
/// quaternion += other, component by component.
KESTRUNE_API void QuaternionAddToThis(Quaternion *quaternion, const Quaternion *other);
/// quaternion -= other, component by component.
KESTRUNE_API void QuaternionSubFromThis(Quaternion *quaternion, const Quaternion *other);
/// Multiplies each component by the factor.
KESTRUNE_API void QuaternionMulThis(Quaternion *quaternion, float factor);
/// a + b, component by component.
KESTRUNE_VALUE_API(Quaternion, QuaternionAdd, (const Quaternion *a, const Quaternion *b), (a, b));
/// a - b, component by component.
KESTRUNE_VALUE_API(Quaternion, QuaternionSub, (const Quaternion *a, const Quaternion *b), (a, b));
/// The product a * b, a on the left.
KESTRUNE_VALUE_API(Quaternion, QuaternionMul, (const Quaternion *a, const Quaternion *b), (a, b));
/// The vector rotated by the rotation (scaled by its squared length when that is not 1).
KESTRUNE_VALUE_API(Vector3, QuaternionMulVector, (const Quaternion *rotation, const Vector3 *vector), (rotation, vector));

/// @}

/* ==== Transforms ============================================================================================= */

/// @defgroup transform Transforms: arithmetic on the caller's records. Nothing is tested but the matrix pointers.
/// @{

/// The transform of the position and the orientation of a rotation matrix (the name says From twice).
KESTRUNE_API Transform TransformFromFromPosMatrix(const Vector3 *position, const Matrix3x3 *rotation);
/// The transform of the position and the rotation of the Euler angles (radians).
KESTRUNE_API Transform TransformFromPosRot(const Vector3 *position, const Vector3 *eulerAngles);
/// The transform of position (x, y, z) and the rotation of the Euler angles (radians about x, y, z).
KESTRUNE_API Transform TransformFromPosRotXYZ(float positionX, float positionY, float positionZ, float angleX, float angleY,
                                              float angleZ);
/// The address of the transform's position (the transform's own address).
KESTRUNE_API Vector3 *TransformGetPosition(Transform *transform);
/// Writes the position into the three floats.
KESTRUNE_API void TransformGetPositionXYZ(const Transform *transform, float *outX, float *outY, float *outZ);
/// Copies the position into the transform.
KESTRUNE_API void TransformSetPosition(Transform *transform, const Vector3 *position);
/// The address of the transform's orientation (12 bytes past the transform's address).
KESTRUNE_API Quaternion *TransformGetOrientation(Transform *transform);
/// Copies the orientation into the transform.
KESTRUNE_API void TransformSetOrientation(Transform *transform, const Quaternion *orientation);
/// Replaces the orientation by the rotation of the Euler angles (radians); the position stays.
KESTRUNE_API void TransformSetOrientationFromEulerXYZ(Transform *transform, float angleX, float angleY, float angleZ);
/// Sets the transform from a 16-float column-major OpenGL matrix (read only); null matrix: nothing.
KESTRUNE_API void TransformSetOpenGLMatrix(Transform *transform, float *matrix);
/// Writes the transform as a 16-float column-major OpenGL matrix; null matrix: nothing.
KESTRUNE_API void TransformGetOpenGLMatrix(const Transform *transform, float *outMatrix);
/// Sets position (0, 0, 0) and orientation (0, 0, 0, 1).
KESTRUNE_API void TransformSetToIdentity(Transform *transform);
/// The inverse transform.
KESTRUNE_API Transform TransformGetInverse(const Transform *transform);
/// The transform between `from` (factor 0) and `to` (factor 1): positions linearly, orientations by slerp.
KESTRUNE_API Transform TransformInterpolate(const Transform *from, const Transform *to, float factor);
/// Position (0, 0, 0), orientation (0, 0, 0, 1).
KESTRUNE_API Transform TransformGetIdentity(void);
/// The point carried by the transform.
KESTRUNE_VALUE_API(Vector3, TransformMulVector, (const Transform *transform, const Vector3 *point), (transform, point));
/// The composition a * b: b applied first, then a.
KESTRUNE_API Transform TransformMul(const Transform *a, const Transform *b);

/// @}

/* ==== Matrices =============================================================================================== */

/// @defgroup matrix 3x3 matrices: arithmetic on the caller's records. Nothing is tested; indices must be 0 to 2.
/// @{

/// The matrix of the nine elements, row after row.
KESTRUNE_API Matrix3x3 CreateMatrix(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
                                    float m22);
/// The identity matrix.
KESTRUNE_API Matrix3x3 CreateIdentityMatrix(void);
/// Overwrites the matrix with the identity.
KESTRUNE_API void MatrixSetToIdentity(Matrix3x3 *matrix);
/// Overwrites the matrix with zeros.
KESTRUNE_API void MatrixSetToZero(Matrix3x3 *matrix);
/// Column 0, 1 or 2.
KESTRUNE_VALUE_API(Vector3, MatrixGetColumn, (const Matrix3x3 *matrix, int32_t column), (matrix, column));
/// Row 0, 1 or 2.
KESTRUNE_VALUE_API(Vector3, MatrixGetRow, (const Matrix3x3 *matrix, int32_t row), (matrix, row));
/// The transpose.
KESTRUNE_API Matrix3x3 MatrixGetTranspose(const Matrix3x3 *matrix);
/// The determinant.
KESTRUNE_API float MatrixGetDeterminant(const Matrix3x3 *matrix);
/// The sum of the diagonal.
KESTRUNE_API float MatrixGetTrace(const Matrix3x3 *matrix);
/// The inverse; a singular matrix gives non-finite elements.
KESTRUNE_API Matrix3x3 MatrixGetInverse(const Matrix3x3 *matrix);
/// Each element with its sign cleared.
KESTRUNE_API Matrix3x3 MatrixGetAbsoluteMatrix(const Matrix3x3 *matrix);
/// a + b.
KESTRUNE_API Matrix3x3 MatrixAdd(const Matrix3x3 *a, const Matrix3x3 *b);
/// a - b.
KESTRUNE_API Matrix3x3 MatrixSub(const Matrix3x3 *a, const Matrix3x3 *b);
/// Each element with its sign flipped.
KESTRUNE_API Matrix3x3 MatrixNeg(const Matrix3x3 *matrix);
/// Multiplies each element by the factor, in place.
KESTRUNE_API void MatrixMulThis(Matrix3x3 *matrix, float factor);
/// The product a x b, a on the left.
KESTRUNE_API Matrix3x3 MatrixMul(const Matrix3x3 *a, const Matrix3x3 *b);
/// The product matrix x vector, the vector as a column.
KESTRUNE_VALUE_API(Vector3, MatrixMulVector, (const Matrix3x3 *matrix, const Vector3 *vector), (matrix, vector));

/// @}

/* ==== Bounding boxes ========================================================================================= */

/// @defgroup aabb Bounding boxes: arithmetic on the caller's records. Nothing is tested; corners are not reordered.
/// @{

/// The box of the two corners, copied as they are.
KESTRUNE_API AABB CreateAABB(const Vector3 *minimum, const Vector3 *maximum);
/// The smallest box around a triangle (three points in a row).
KESTRUNE_API AABB CreateAABBForTriangle(const Vector3 *trianglePoints);
/// The centre of the box.
KESTRUNE_VALUE_API(Vector3, AABBGetCenter, (const AABB *box), (box));
/// The address of the minimum corner (the box's own address).
KESTRUNE_API Vector3 *AABBGetMin(AABB *box);
/// Copies the corner into the minimum corner.
KESTRUNE_API void AABBSetMin(AABB *box, const Vector3 *minimum);
/// The address of the maximum corner (12 bytes past the box's address).
KESTRUNE_API Vector3 *AABBGetMax(AABB *box);
/// Copies the corner into the maximum corner.
KESTRUNE_API void AABBSetMax(AABB *box, const Vector3 *maximum);
/// The full size, maximum - minimum on each axis.
KESTRUNE_VALUE_API(Vector3, AABBGetExtent, (const AABB *box), (box));
/// Raises the maximum corner by (dx, dy, dz) and lowers the minimum corner by the same.
KESTRUNE_API void AABBInflate(AABB *box, float dx, float dy, float dz);
/// Whether the boxes overlap (touching counts).
KESTRUNE_API bool AABBTestCollision(const AABB *a, const AABB *b);
/// The product of the extents.
KESTRUNE_API float AABBGetVolume(const AABB *box);
/// Grows the box to the union of itself and other.
KESTRUNE_API void AABBMergeWithAABB(AABB *box, const AABB *other);
/// Replaces the box by the union of first and second.
KESTRUNE_API void AABBMergeTwoAABBs(AABB *box, const AABB *first, const AABB *second);
/// Whether other lies inside the box.
KESTRUNE_API bool AABBContains(const AABB *box, const AABB *other);
/// Whether the point lies inside the box widened by the float epsilon.
KESTRUNE_API bool AABBContainsVector(const AABB *box, const Vector3 *point);
/// Whether the bounds of the triangle (three points in a row) overlap the box.
KESTRUNE_API bool AABBTestCollisionTriangleAABB(const AABB *box, const Vector3 *trianglePoints);
/// Whether the ray's segment meets the box.
KESTRUNE_API bool AABBTestRayIntersect(const AABB *box, const Ray *ray);

/// @}

#if defined(__clang__) && defined(__cplusplus)
#pragma clang diagnostic pop
#endif
