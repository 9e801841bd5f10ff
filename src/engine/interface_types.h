#pragma once

// The library's own view of the public header. Its handles are the engine's classes and its value types the engine's
// math types, so the exports are defined directly on engine types with no casts; the other records (Ray, Material,
// RaycastInfo, CollisionPairInfo, the joint records, JointListElement, PolygonFace) come from the header and are the
// layouts the engine keeps for what it hands out by pointer.

#include "engine/math/aabb.h"
#include "engine/math/matrix3x3.h"
#include "engine/math/quaternion.h"
#include "engine/math/transform.h"
#include "engine/math/vector3.h"

namespace kestrune {

class CollisionWorld;
class DynamicsWorld;
class Body;
class CollisionBody;
class RigidBody;
class ProxyShape;
class Joint;
class BallAndSocketJoint;
class FixedJoint;
class HingeJoint;
class SliderJoint;
class CollisionShape;
class BoxShape;
class SphereShape;
class CapsuleShape;
class ConvexMeshShape;
class ConcaveMeshShape;
class HeightFieldShape;
class PolygonVertexArray;
class PolyhedronMesh;
class TriangleVertexArray;
class TriangleMesh;
class ContactManifoldListElement;
class ContactManifold;
class ContactPoint;

} // namespace kestrune

using kestrune::AABB;
using kestrune::Matrix3x3;
using kestrune::Quaternion;
using kestrune::Transform;
using kestrune::Vector3;

using kestrune::BallAndSocketJoint;
using kestrune::Body;
using kestrune::BoxShape;
using kestrune::CapsuleShape;
using kestrune::CollisionBody;
using kestrune::CollisionShape;
using kestrune::CollisionWorld;
using kestrune::ConcaveMeshShape;
using kestrune::ContactManifold;
using kestrune::ContactManifoldListElement;
using kestrune::ContactPoint;
using kestrune::ConvexMeshShape;
using kestrune::DynamicsWorld;
using kestrune::FixedJoint;
using kestrune::HeightFieldShape;
using kestrune::HingeJoint;
using kestrune::Joint;
using kestrune::PolygonVertexArray;
using kestrune::PolyhedronMesh;
using kestrune::ProxyShape;
using kestrune::RigidBody;
using kestrune::SliderJoint;
using kestrune::SphereShape;
using kestrune::TriangleMesh;
using kestrune::TriangleVertexArray;

// Tells the header that the handle and value types above stand in for its own.
#define KESTRUNE_ENGINE_TYPES_DECLARED

#include "kestrune.h"
