/*
 * C functions that make, destroy and inspect joints. The typed creators check the record's kind
 * and then go through the general creator, so joints are made by the world along one path;
 * destruction goes back through the world as well, and the caller's variable is cleared only if
 * the world reports success. The general getters mostly answer null with a neutral value, whereas
 * the hinge and slider functions forward at once and expect a live joint of their kind.
 */
#include "engine/interface_types.h"

#include "api/boundary.h"
#include "engine/joints/ball_and_socket_joint.h"
#include "engine/joints/fixed_joint.h"
#include "engine/joints/hinge_joint.h"
#include "engine/joints/slider_joint.h"
#include "engine/worlds/dynamics_world.h"

using kestrune::createOrNull;
using kestrune::JointType;

namespace {

// The typed creators test the record's type code before anything is made, so that a record of another kind makes
// no joint the caller cannot see.
template <typename Kind> Kind *createJointOfKind(DynamicsWorld *world, const JointInfo *jointInfo, JointType type)
{
	// Tested first, so with a null world the record is not read. With a real world, jointInfo must
	// be valid, since its type is read next.
	if (world == nullptr)
		return nullptr;
	// For example, DynamicsWorldCreateSliderJoint given a record with the hinge code stops here
	// and returns null, with the world unchanged.
	if (jointInfo->type != static_cast<int32_t>(type))
		return nullptr;
	// The cast does no check at run time; it relies on the type test above. A null from the
	// general creator stays null through the cast.
	return static_cast<Kind *>(DynamicsWorldCreateJoint(world, jointInfo));
}

} // namespace

KESTRUNE_API Joint *DynamicsWorldCreateJoint(DynamicsWorld *world, const JointInfo *jointInfo)
{
	if (world == nullptr)
		return nullptr;
	// The general creator accepts whatever kind the record names. The lambda holds copies of the
	// pointers and follows jointInfo inside createOrNull.
	return createOrNull([=] { return world->createJoint(*jointInfo); });
}

KESTRUNE_API BallAndSocketJoint *DynamicsWorldCreateBallAndSocketJoint(DynamicsWorld *world, const JointInfo *jointInfo)
{
	// The template argument and the JointType value must name the same kind, because the cast in
	// createJointOfKind rests on that pair. This holds for all four typed creators.
	return createJointOfKind<BallAndSocketJoint>(world, jointInfo, JointType::BallAndSocket);
}

KESTRUNE_API SliderJoint *DynamicsWorldCreateSliderJoint(DynamicsWorld *world, const JointInfo *jointInfo)
{
	return createJointOfKind<SliderJoint>(world, jointInfo, JointType::Slider);
}

KESTRUNE_API HingeJoint *DynamicsWorldCreateHingeJoint(DynamicsWorld *world, const JointInfo *jointInfo)
{
	return createJointOfKind<HingeJoint>(world, jointInfo, JointType::Hinge);
}

KESTRUNE_API FixedJoint *DynamicsWorldCreateFixedJoint(DynamicsWorld *world, const JointInfo *jointInfo)
{
	return createJointOfKind<FixedJoint>(world, jointInfo, JointType::Fixed);
}

KESTRUNE_API void DynamicsWorldDestroyJoint(DynamicsWorld *world, Joint **joint)
{
	// The address of the variable must be valid, but the variable may hold null, so a second call
	// after a successful one does nothing. It takes a Joint **, to which a HingeJoint ** does not
	// convert; keep the joint in a Joint * variable for this call.
	if (world == nullptr || *joint == nullptr)
		return;
	// When the world answers false, the variable keeps its pointer, so the caller can see that the
	// joint was not destroyed. Other copies of the pointer are not cleared in either case.
	if (world->destroyJoint(*joint))
		*joint = nullptr;
}

KESTRUNE_API RigidBody *JointGetBody1(Joint *joint)
{
	if (joint == nullptr)
		return nullptr;
	return joint->getBody1();
}

KESTRUNE_API RigidBody *JointGetBody2(Joint *joint)
{
	if (joint == nullptr)
		return nullptr;
	return joint->getBody2();
}

KESTRUNE_API bool JointIsActive(Joint *joint)
{
	if (joint == nullptr)
		return false;
	return joint->isActive();
}

KESTRUNE_API int32_t JointGetType(Joint *joint)
{
	// No number is set aside here for a null joint, so the pointer must be valid.
	return static_cast<int32_t>(joint->getType());
}

KESTRUNE_API bool JointIsCollisionEnabled(Joint *joint)
{
	if (joint == nullptr)
		return false;
	return joint->isCollisionEnabled();
}

KESTRUNE_API uint32_t JointGetId(Joint *joint)
{
	if (joint == nullptr)
		return 0;
	// Null answers 0, an ordinary value of the return type; test the pointer itself where the
	// difference matters.
	return joint->getId();
}

KESTRUNE_API bool HingeJointIsLimitEnabled(HingeJoint *hinge)
{
	// The hinge is used straight away, so a null from DynamicsWorldCreateHingeJoint must be caught
	// by the caller before any of the hinge functions is called. The slider functions ask the same
	// of their joint.
	return hinge->isLimitEnabled();
}

KESTRUNE_API void HingeJointEnableLimit(HingeJoint *hinge, bool isEnabled)
{
	hinge->enableLimit(isEnabled);
}

KESTRUNE_API bool HingeJointIsMotorEnabled(HingeJoint *hinge)
{
	return hinge->isMotorEnabled();
}

KESTRUNE_API void HingeJointEnableMotor(HingeJoint *hinge, bool isEnabled)
{
	hinge->enableMotor(isEnabled);
}

KESTRUNE_API float HingeJointGetMinAngleLimit(HingeJoint *hinge)
{
	return hinge->getMinAngleLimit();
}

KESTRUNE_API void HingeJointSetMinAngleLimit(HingeJoint *hinge, float angle)
{
	// The two limits are set by separate calls, so between them the joint is given one new and one
	// old bound; see SliderJointSetMinTranslationLimit for an example.
	hinge->setMinAngleLimit(angle);
}

KESTRUNE_API float HingeJointGetMaxAngleLimit(HingeJoint *hinge)
{
	return hinge->getMaxAngleLimit();
}

KESTRUNE_API void HingeJointSetMaxAngleLimit(HingeJoint *hinge, float angle)
{
	hinge->setMaxAngleLimit(angle);
}

KESTRUNE_API float HingeJointGetMotorSpeed(HingeJoint *hinge)
{
	return hinge->getMotorSpeed();
}

KESTRUNE_API void HingeJointSetMotorSpeed(HingeJoint *hinge, float speed)
{
	hinge->setMotorSpeed(speed);
}

// This getter carries the Linux-only export macro while its setter carries the general one, so
// code for several platforms should not count on reading the value back.
KESTRUNE_LINUX_ONLY_API float HingeJointGetMaxMotorTorque(HingeJoint *hinge)
{
	return hinge->getMaxMotorTorque();
}

KESTRUNE_API void HingeJointSetMaxMotorTorque(HingeJoint *hinge, float torque)
{
	hinge->setMaxMotorTorque(torque);
}

KESTRUNE_API float HingeJointGetMotorTorque(HingeJoint *hinge, float timeStep)
{
	// The time step is the caller's; nothing here looks up the one the world last used.
	return hinge->getMotorTorque(timeStep);
}

KESTRUNE_API bool SliderJointIsLimitEnabled(SliderJoint *slider)
{
	return slider->isLimitEnabled();
}

KESTRUNE_API void SliderJointEnableLimit(SliderJoint *slider, bool isEnabled)
{
	slider->enableLimit(isEnabled);
}

KESTRUNE_API bool SliderJointIsMotorEnabled(SliderJoint *slider)
{
	return slider->isMotorEnabled();
}

KESTRUNE_API void SliderJointEnableMotor(SliderJoint *slider, bool isEnabled)
{
	slider->enableMotor(isEnabled);
}

KESTRUNE_API float SliderJointGetTranslation(SliderJoint *slider)
{
	return slider->getTranslation();
}

KESTRUNE_API float SliderJointGetMinTranslationLimit(SliderJoint *slider)
{
	return slider->getMinTranslationLimit();
}

KESTRUNE_API void SliderJointSetMinTranslationLimit(SliderJoint *slider, float limit)
{
	// To move a range from 0..1 to 2..3, setting the minimum first gives the joint a minimum of 2
	// against the old maximum of 1. Setting the maximum first passes through 0..3 and keeps the
	// bounds in order.
	slider->setMinTranslationLimit(limit);
}

KESTRUNE_API float SliderJointGetMaxTranslationLimit(SliderJoint *slider)
{
	return slider->getMaxTranslationLimit();
}

KESTRUNE_API void SliderJointSetMaxTranslationLimit(SliderJoint *slider, float limit)
{
	slider->setMaxTranslationLimit(limit);
}

KESTRUNE_API float SliderJointGetMotorSpeed(SliderJoint *slider)
{
	return slider->getMotorSpeed();
}

KESTRUNE_API void SliderJointSetMotorSpeed(SliderJoint *slider, float speed)
{
	slider->setMotorSpeed(speed);
}

KESTRUNE_API float SliderJointGetMaxMotorForce(SliderJoint *slider)
{
	return slider->getMaxMotorForce();
}

KESTRUNE_API void SliderJointSetMaxMotorForce(SliderJoint *slider, float force)
{
	slider->setMaxMotorForce(force);
}

KESTRUNE_API float SliderJointGetMotorForce(SliderJoint *slider, float timeStep)
{
	return slider->getMotorForce(timeStep);
}
