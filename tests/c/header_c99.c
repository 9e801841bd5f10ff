/* The public header as a strict C caller compiles it. Including it runs its layout assertions for this build's
 * pointer size; the rest checks what a C caller writes against it. Nothing is called. */
#include "kestrune.h"

#define CHECK(name, condition) typedef char check_##name[(condition) ? 1 : -1]

/* A caller stores these codes in records and compares results with them. */
CHECK(body_types,
      KESTRUNE_STATIC_BODY == 0 && KESTRUNE_KINEMATIC_BODY == 1 && KESTRUNE_DYNAMIC_BODY == 2 && KESTRUNE_NO_BODY_TYPE == 3);
CHECK(joint_types, KESTRUNE_BALL_AND_SOCKET_JOINT == 0 && KESTRUNE_SLIDER_JOINT == 1 && KESTRUNE_HINGE_JOINT == 2 &&
                       KESTRUNE_FIXED_JOINT == 3);
CHECK(techniques, KESTRUNE_BAUMGARTE_JOINTS == 0 && KESTRUNE_NON_LINEAR_GAUSS_SEIDEL == 1);
CHECK(data_types,
      KESTRUNE_VERTEX_FLOAT == 0 && KESTRUNE_VERTEX_DOUBLE == 1 && KESTRUNE_INDEX_UINT32 == 0 && KESTRUNE_INDEX_UINT16 == 1);
CHECK(height_types, KESTRUNE_HEIGHT_FLOAT == 0 && KESTRUNE_HEIGHT_DOUBLE == 1 && KESTRUNE_HEIGHT_INT32 == 2);

/* Value results have their by-value signatures in C, whichever way this build declares them. */
static Quaternion (*const identity)(void) = QuaternionIdentity;
static Vector3 (*const rotate)(const Quaternion *, const Vector3 *) = QuaternionMulVector;
static Vector3 (*const gravity)(DynamicsWorld *) = DynamicsWorldGetGravity;
static Transform (*const compose)(const Transform *, const Transform *) = TransformMul;
static Matrix3x3 (*const inverse)(const Matrix3x3 *) = MatrixGetInverse;
static AABB (*const bounds)(CollisionBody *) = CollisionBodyGetAABB;

/* Derived handles and joint records reach the functions that take their bases only through the cast macros. */
void kestrune_header_c_uses(DynamicsWorld *world, RigidBody *body, HingeJoint *hinge, BoxShape *box);
void kestrune_header_c_uses(DynamicsWorld *world, RigidBody *body, HingeJoint *hinge, BoxShape *box)
{
	HingeJointInfo hingeInfo = {0};
	Quaternion orientation = identity();
	Vector3 axis = {0.0f, 1.0f, 0.0f};

	axis = rotate(&orientation, &axis);
	hingeInfo.rotationAxis = axis;
	hingeInfo.body1 = body;
	hingeInfo.type = KESTRUNE_HINGE_JOINT;
	(void)DynamicsWorldCreateJoint(world, KESTRUNE_JOINT_INFO(&hingeInfo));
	(void)CollisionWorldTestBodyOverlap(KESTRUNE_COLLISION_WORLD(world), KESTRUNE_COLLISION_BODY(body), NULL);
	(void)BodyGetId(KESTRUNE_BODY(body));
	(void)JointGetId(KESTRUNE_JOINT(hinge));
	(void)CollisionBodyAddCollisionShapeAtCenter(KESTRUNE_COLLISION_BODY(body), KESTRUNE_COLLISION_SHAPE(box));
	(void)gravity;
	(void)compose;
	(void)inverse;
	(void)bounds;
}
