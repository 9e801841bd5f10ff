#include "kestrune.h"

#include "physics_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using physics_scene::cGravityY;
using physics_scene::cTimeStep;
using physics_scene::length;
using physics_scene::positionOf;
using physics_scene::Scene;

namespace {

const Vector3 cNoGravity(0.0f, 0.0f, 0.0f);
const Vector3 cOrigin(0.0f, 0.0f, 0.0f);
const Vector3 cAxisX(1.0f, 0.0f, 0.0f);
const Vector3 cAxisZ(0.0f, 0.0f, 1.0f);
const Vector3 cSmallBox(0.1f, 0.1f, 0.1f);
constexpr float cPi = 3.14159265f;

Vector3 subtract(const Vector3 &a, const Vector3 &b)
{
	return Vector3(a.x - b.x, a.y - b.y, a.z - b.z);
}

Vector3 cross(const Vector3 &a, const Vector3 &b)
{
	return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// The point given in the body's frame, in the world: q·p·q* + position.
Vector3 worldPoint(RigidBody *body, const Vector3 &local)
{
	const Transform &transform = *CollisionBodyGetTransform(body);
	const Quaternion &q = transform.orientation;
	const Vector3 u(q.x, q.y, q.z);
	const Vector3 t = physics_scene::scaled(cross(u, local), 2.0f);
	return physics_scene::add(physics_scene::add(local, physics_scene::scaled(t, q.w)),
	                          physics_scene::add(cross(u, t), transform.position));
}

// The turn of a body about z from its orientation at creation, for a body that turns about z alone.
float angleAboutZ(RigidBody *body)
{
	const Quaternion &q = CollisionBodyGetTransform(body)->orientation;
	return 2.0f * std::atan2(q.z, q.w);
}

float angularSpeedAboutZ(RigidBody *body)
{
	return RigidBodyGetAngularVelocity(body).z;
}

// The shared fields of every record, filled in place.
template <typename Record> Record record(int32_t type, RigidBody *body1, RigidBody *body2, int32_t technique, bool collides)
{
	Record info{};
	info.body1 = body1;
	info.body2 = body2;
	info.type = type;
	info.positionCorrectionTechnique = technique;
	info.isCollisionEnabled = collides;
	return info;
}

BallAndSocketJointInfo ballRecord(RigidBody *body1, RigidBody *body2, const Vector3 &anchor,
                                  int32_t technique = KESTRUNE_BAUMGARTE_JOINTS, bool collides = false)
{
	auto info = record<BallAndSocketJointInfo>(KESTRUNE_BALL_AND_SOCKET_JOINT, body1, body2, technique, collides);
	info.anchorPoint = anchor;
	return info;
}

FixedJointInfo fixedRecord(RigidBody *body1, RigidBody *body2, const Vector3 &anchor, int32_t technique = KESTRUNE_BAUMGARTE_JOINTS)
{
	auto info = record<FixedJointInfo>(KESTRUNE_FIXED_JOINT, body1, body2, technique, false);
	info.anchorPoint = anchor;
	return info;
}

// Hinges and sliders: an axis, the limits and the motor, all off unless set afterwards.
template <typename Record>
Record axialRecord(int32_t type, RigidBody *body1, RigidBody *body2, const Vector3 &anchor, int32_t technique)
{
	auto info = record<Record>(type, body1, body2, technique, false);
	info.anchorPoint = anchor;
	return info;
}

HingeJointInfo hingeRecord(RigidBody *body1, RigidBody *body2, const Vector3 &anchor, const Vector3 &axis,
                           int32_t technique = KESTRUNE_BAUMGARTE_JOINTS)
{
	auto info = axialRecord<HingeJointInfo>(KESTRUNE_HINGE_JOINT, body1, body2, anchor, technique);
	info.rotationAxis = axis;
	return info;
}

SliderJointInfo sliderRecord(RigidBody *body1, RigidBody *body2, const Vector3 &anchor, const Vector3 &axis)
{
	auto info = axialRecord<SliderJointInfo>(KESTRUNE_SLIDER_JOINT, body1, body2, anchor, KESTRUNE_BAUMGARTE_JOINTS);
	info.sliderAxis = axis;
	return info;
}

// The joints of a body's list, from its head.
std::vector<Joint *> jointsOf(RigidBody *body)
{
	std::vector<Joint *> joints;
	for (const JointListElement *element = RigidBodyGetJointsList(body); element != nullptr; element = element->next)
		joints.push_back(element->joint);
	return joints;
}

// Two boxes side by side, the first static, in a world without gravity unless asked.
class JointTest : public ::testing::Test
{
protected:
	explicit JointTest(const Vector3 &gravity = cNoGravity) : mScene(gravity)
	{
		mBody1 = mScene.createBox(cSmallBox, Vector3(-0.5f, 0.0f, 0.0f));
		mBody2 = mScene.createBox(cSmallBox, Vector3(0.5f, 0.0f, 0.0f));
	}

	Joint *createBall()
	{
		const BallAndSocketJointInfo info = ballRecord(mBody1, mBody2, cOrigin);
		return DynamicsWorldCreateJoint(mScene.world(), KESTRUNE_JOINT_INFO(&info));
	}

	Scene mScene;
	RigidBody *mBody1;
	RigidBody *mBody2;
};

TEST(JointRecords, HingeRecordFieldsSitAtTheirOffsetsInThisBuild)
{
	const bool is64 = sizeof(void *) == 8;
	EXPECT_EQ(offsetof(HingeJointInfo, anchorPoint), is64 ? 36u : 24u);
	EXPECT_EQ(offsetof(HingeJointInfo, minAngleLimit), is64 ? 64u : 52u);
	EXPECT_EQ(offsetof(SliderJointInfo, maxMotorForce), is64 ? 76u : 64u);
	EXPECT_EQ(sizeof(BallAndSocketJointInfo), is64 ? 48u : 36u);
	EXPECT_EQ(sizeof(JointListElement), is64 ? 16u : 8u);
}

TEST(JointCreation, NullWorldGivesNullWithoutReadingTheRecord)
{
	EXPECT_EQ(DynamicsWorldCreateJoint(nullptr, nullptr), nullptr);
	EXPECT_EQ(DynamicsWorldCreateBallAndSocketJoint(nullptr, nullptr), nullptr);
	EXPECT_EQ(DynamicsWorldCreateSliderJoint(nullptr, nullptr), nullptr);
	EXPECT_EQ(DynamicsWorldCreateHingeJoint(nullptr, nullptr), nullptr);
	EXPECT_EQ(DynamicsWorldCreateFixedJoint(nullptr, nullptr), nullptr);
	EXPECT_EQ(JointGetBody1(nullptr), nullptr);
	EXPECT_EQ(JointGetBody2(nullptr), nullptr);
	EXPECT_FALSE(JointIsActive(nullptr));
	EXPECT_FALSE(JointIsCollisionEnabled(nullptr));
	EXPECT_EQ(JointGetId(nullptr), 0u);
}

TEST_F(JointTest, UnknownTypeCodesCreateNothing)
{
	for (const int32_t type : {4, -1})
	{
		SCOPED_TRACE(type);
		BallAndSocketJointInfo info = ballRecord(mBody1, mBody2, cOrigin);
		info.type = type;
		EXPECT_EQ(DynamicsWorldCreateJoint(mScene.world(), KESTRUNE_JOINT_INFO(&info)), nullptr);
		EXPECT_EQ(DynamicsWorldGetNbJoints(mScene.world()), 0u);
		EXPECT_EQ(RigidBodyGetJointsList(mBody1), nullptr);
		EXPECT_EQ(RigidBodyGetJointsList(mBody2), nullptr);
	}
}

TEST_F(JointTest, CreatedJointHoldsItsRecord)
{
	const BallAndSocketJointInfo info = ballRecord(mBody1, mBody2, cOrigin, KESTRUNE_NON_LINEAR_GAUSS_SEIDEL, true);
	Joint *joint = DynamicsWorldCreateJoint(mScene.world(), KESTRUNE_JOINT_INFO(&info));
	ASSERT_NE(joint, nullptr);
	EXPECT_EQ(JointGetBody1(joint), mBody1);
	EXPECT_EQ(JointGetBody2(joint), mBody2);
	EXPECT_EQ(JointGetType(joint), KESTRUNE_BALL_AND_SOCKET_JOINT);
	EXPECT_TRUE(JointIsCollisionEnabled(joint));
	EXPECT_TRUE(JointIsActive(joint));
	EXPECT_EQ(DynamicsWorldGetNbJoints(mScene.world()), 1u);
}

// A typed creator given a record of another kind makes nothing at all (the caller could not see what it made);
// given its own kind it makes the joint.
TEST_F(JointTest, TypedCreatorsCreateOnlyTheirOwnKind)
{
	const HingeJointInfo hinge = hingeRecord(mBody1, mBody2, cOrigin, cAxisZ);
	const SliderJointInfo slider = sliderRecord(mBody1, mBody2, cOrigin, cAxisX);
	const BallAndSocketJointInfo ball = ballRecord(mBody1, mBody2, cOrigin);
	const FixedJointInfo fixed = fixedRecord(mBody1, mBody2, cOrigin);
	const JointInfo *records[] = {KESTRUNE_JOINT_INFO(&ball), KESTRUNE_JOINT_INFO(&slider), KESTRUNE_JOINT_INFO(&hinge),
	                              KESTRUNE_JOINT_INFO(&fixed)};
	DynamicsWorld *world = mScene.world();
	auto createTyped = [world](int32_t kind, const JointInfo *info) -> Joint * {
		switch (kind)
		{
		case KESTRUNE_BALL_AND_SOCKET_JOINT:
			return DynamicsWorldCreateBallAndSocketJoint(world, info);
		case KESTRUNE_SLIDER_JOINT:
			return DynamicsWorldCreateSliderJoint(world, info);
		case KESTRUNE_HINGE_JOINT:
			return DynamicsWorldCreateHingeJoint(world, info);
		default:
			return DynamicsWorldCreateFixedJoint(world, info);
		}
	};
	for (int32_t creator = 0; creator < 4; ++creator)
		for (int32_t kind = 0; kind < 4; ++kind)
		{
			SCOPED_TRACE(::testing::Message() << "creator " << creator << ", record " << kind);
			const uint32_t before = DynamicsWorldGetNbJoints(world);
			Joint *joint = createTyped(creator, records[kind]);
			if (creator != kind)
			{
				EXPECT_EQ(joint, nullptr);
				EXPECT_EQ(DynamicsWorldGetNbJoints(world), before);
				continue;
			}
			ASSERT_NE(joint, nullptr);
			EXPECT_EQ(JointGetType(joint), kind);
			EXPECT_EQ(jointsOf(mBody1).front(), joint);
			EXPECT_EQ(jointsOf(mBody2).front(), joint);
			DynamicsWorldDestroyJoint(world, &joint);
		}
	EXPECT_EQ(DynamicsWorldGetNbJoints(world), 0u);
}

TEST_F(JointTest, LeadingSlotIsNotRead)
{
	BallAndSocketJointInfo info = ballRecord(mBody1, mBody2, cOrigin);
	int anything = 0;
	info.reserved = &anything;
	Joint *joint = DynamicsWorldCreateJoint(mScene.world(), KESTRUNE_JOINT_INFO(&info));
	ASSERT_NE(joint, nullptr);
	EXPECT_EQ(JointGetType(joint), KESTRUNE_BALL_AND_SOCKET_JOINT);
	EXPECT_EQ(JointGetBody1(joint), mBody1);
}

// Ids are unique among living joints: a freed one comes back once, the most recently freed first.
TEST_F(JointTest, IdsStartAtZeroAndFreedIdsComeBackMostRecentFirst)
{
	Joint *joints[3];
	for (uint32_t i = 0; i < 3; ++i)
	{
		joints[i] = createBall();
		EXPECT_EQ(JointGetId(joints[i]), i);
	}
	DynamicsWorldDestroyJoint(mScene.world(), &joints[1]);
	DynamicsWorldDestroyJoint(mScene.world(), &joints[0]);
	std::vector<uint32_t> ids;
	for (int i = 0; i < 3; ++i)
		ids.push_back(JointGetId(createBall()));
	EXPECT_EQ(ids, (std::vector<uint32_t>{0, 1, 3}));
}

TEST_F(JointTest, BothBodiesListTheNewestJointFirst)
{
	RigidBody *third = mScene.createBox(cSmallBox, Vector3(1.5f, 0.0f, 0.0f));
	Joint *first = createBall();
	const BallAndSocketJointInfo info = ballRecord(mBody2, third, Vector3(1.0f, 0.0f, 0.0f));
	Joint *second = DynamicsWorldCreateJoint(mScene.world(), KESTRUNE_JOINT_INFO(&info));
	EXPECT_EQ(RigidBodyGetJointsList(mBody2), RigidBodyGetJointsListC(mBody2));
	EXPECT_EQ(jointsOf(mBody1), (std::vector<Joint *>{first}));
	EXPECT_EQ(jointsOf(mBody2), (std::vector<Joint *>{second, first}));
	EXPECT_EQ(jointsOf(third), (std::vector<Joint *>{second}));
	DynamicsWorldDestroyJoint(mScene.world(), &second);
	EXPECT_EQ(jointsOf(mBody2), (std::vector<Joint *>{first}));
	EXPECT_EQ(RigidBodyGetJointsList(third), nullptr);
}

TEST_F(JointTest, DestroyClearsOnlyWithAWorldAndWakesBothBodies)
{
	Joint *joint = createBall();
	DynamicsWorldDestroyJoint(nullptr, &joint);
	EXPECT_NE(joint, nullptr);
	Joint *none = nullptr;
	DynamicsWorldDestroyJoint(mScene.world(), &none);
	EXPECT_EQ(DynamicsWorldGetNbJoints(mScene.world()), 1u);
	BodySetIsSleeping(mBody1, true);
	BodySetIsSleeping(mBody2, true);
	DynamicsWorldDestroyJoint(mScene.world(), &joint);
	EXPECT_EQ(joint, nullptr);
	EXPECT_EQ(DynamicsWorldGetNbJoints(mScene.world()), 0u);
	EXPECT_FALSE(BodyIsSleeping(mBody1));
	EXPECT_FALSE(BodyIsSleeping(mBody2));
}

TEST_F(JointTest, AJointOfAnotherWorldIsLeftAlone)
{
	Scene other;
	RigidBody *body1 = other.createBox(cSmallBox, cOrigin);
	RigidBody *body2 = other.createBox(cSmallBox, Vector3(1.0f, 0.0f, 0.0f));
	const BallAndSocketJointInfo info = ballRecord(body1, body2, Vector3(0.5f, 0.0f, 0.0f));
	Joint *foreign = DynamicsWorldCreateJoint(other.world(), KESTRUNE_JOINT_INFO(&info));
	DynamicsWorldDestroyJoint(mScene.world(), &foreign);
	EXPECT_NE(foreign, nullptr);
	EXPECT_EQ(DynamicsWorldGetNbJoints(other.world()), 1u);
	EXPECT_EQ(jointsOf(body1), (std::vector<Joint *>{foreign}));
}

TEST_F(JointTest, DestroyingABodyDestroysItsJoints)
{
	RigidBody *third = mScene.createBox(cSmallBox, Vector3(1.5f, 0.0f, 0.0f));
	createBall();
	const BallAndSocketJointInfo info = ballRecord(mBody2, third, Vector3(1.0f, 0.0f, 0.0f));
	DynamicsWorldCreateJoint(mScene.world(), KESTRUNE_JOINT_INFO(&info));
	DynamicsWorldDestroyRigidBody(mScene.world(), &mBody2);
	EXPECT_EQ(DynamicsWorldGetNbJoints(mScene.world()), 0u);
	EXPECT_EQ(RigidBodyGetJointsList(mBody1), nullptr);
	EXPECT_EQ(RigidBodyGetJointsList(third), nullptr);
	// The world still steps, and its teardown finds nothing dangling.
	mScene.simulate(0.1f);
}

TEST_F(JointTest, ActiveWhileBothBodiesAreActiveWhateverTheirSleep)
{
	Joint *joint = createBall();
	BodySetIsSleeping(mBody1, true);
	EXPECT_TRUE(JointIsActive(joint));
	for (RigidBody *body : {mBody1, mBody2})
	{
		BodySetIsActive(body, false);
		EXPECT_FALSE(JointIsActive(joint));
		BodySetIsActive(body, true);
		EXPECT_TRUE(JointIsActive(joint));
	}
}

// An inactive body is out of the simulation, and so are its joints: the other body moves freely until the first is
// active again.
TEST_F(JointTest, InactiveBodyTakesItsJointOutOfTheSimulation)
{
	createBall();
	BodySetIsActive(mBody1, false);
	RigidBodySetLinearVelocityXYZ(mBody2, 1.0f, 0.0f, 0.0f);
	mScene.simulate(1.0f);
	EXPECT_NEAR(positionOf(mBody2).x, 1.5f, 0.01f);
	BodySetIsActive(mBody1, true);
	RigidBodySetLinearVelocityXYZ(mBody2, 0.0f, 0.0f, 0.0f);
	mScene.simulate(1.0f);
	// The joint pulls the bodies back together: their anchors meet again.
	const float gap = length(subtract(worldPoint(mBody2, Vector3(-0.5f, 0.0f, 0.0f)), worldPoint(mBody1, Vector3(0.5f, 0.0f, 0.0f))));
	EXPECT_LT(gap, 0.05f);
}

TEST(JointCollision, DisabledPairPassesThroughAndCollidesAgainOnceTheJointIsGone)
{
	Scene scene;
	scene.createFloor();
	// A box resting on the floor, and a hanging box joined to it that overlaps it.
	RigidBody *base = scene.createBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(0.0f, 0.5f, 0.0f));
	RigidBodySetType(base, KESTRUNE_STATIC_BODY);
	RigidBody *overlapping = scene.createBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(0.3f, 0.5f, 0.0f));
	RigidBodyEnableGravity(overlapping, false);
	const BallAndSocketJointInfo info = ballRecord(base, overlapping, Vector3(0.3f, 0.5f, 0.0f));
	Joint *joint = DynamicsWorldCreateJoint(scene.world(), KESTRUNE_JOINT_INFO(&info));
	EXPECT_FALSE(JointIsCollisionEnabled(joint));
	scene.simulate(0.5f);
	// Nothing pushed the boxes apart.
	EXPECT_NEAR(positionOf(overlapping).x, 0.3f, 0.01f);
	DynamicsWorldDestroyJoint(scene.world(), &joint);
	scene.simulate(0.5f);
	EXPECT_GT(positionOf(overlapping).x, 0.5f);
}

TEST_F(JointTest, HingeAndSliderKeepTheSettingsOfTheirRecords)
{
	HingeJointInfo hingeInfo = hingeRecord(mBody1, mBody2, cOrigin, cAxisZ);
	hingeInfo.isLimitEnabled = true;
	hingeInfo.minAngleLimit = -0.5f;
	hingeInfo.maxAngleLimit = 0.7f;
	hingeInfo.motorSpeed = 2.0f;
	hingeInfo.maxMotorTorque = 3.0f;
	HingeJoint *hinge = DynamicsWorldCreateHingeJoint(mScene.world(), KESTRUNE_JOINT_INFO(&hingeInfo));
	EXPECT_TRUE(HingeJointIsLimitEnabled(hinge));
	EXPECT_FALSE(HingeJointIsMotorEnabled(hinge));
	EXPECT_EQ(HingeJointGetMinAngleLimit(hinge), -0.5f);
	EXPECT_EQ(HingeJointGetMaxAngleLimit(hinge), 0.7f);
	EXPECT_EQ(HingeJointGetMotorSpeed(hinge), 2.0f);
	// The Windows builds do not export the getter of the maximum motor torque.
#if !defined(_WIN32)
	EXPECT_EQ(HingeJointGetMaxMotorTorque(hinge), 3.0f);
#endif

	SliderJointInfo sliderInfo = sliderRecord(mBody1, mBody2, cOrigin, cAxisX);
	sliderInfo.isMotorEnabled = true;
	sliderInfo.minTranslationLimit = -1.0f;
	sliderInfo.maxTranslationLimit = 2.0f;
	sliderInfo.motorSpeed = 4.0f;
	sliderInfo.maxMotorForce = 5.0f;
	SliderJoint *slider = DynamicsWorldCreateSliderJoint(mScene.world(), KESTRUNE_JOINT_INFO(&sliderInfo));
	EXPECT_FALSE(SliderJointIsLimitEnabled(slider));
	EXPECT_TRUE(SliderJointIsMotorEnabled(slider));
	EXPECT_EQ(SliderJointGetMinTranslationLimit(slider), -1.0f);
	EXPECT_EQ(SliderJointGetMaxTranslationLimit(slider), 2.0f);
	SliderJointSetMinTranslationLimit(slider, -3.0f);
	EXPECT_EQ(SliderJointGetMinTranslationLimit(slider), -3.0f);
	EXPECT_EQ(SliderJointGetMaxTranslationLimit(slider), 2.0f);
	EXPECT_EQ(SliderJointGetMotorSpeed(slider), 4.0f);
	EXPECT_EQ(SliderJointGetMaxMotorForce(slider), 5.0f);
}

// Each setter given the value it already holds leaves sleeping bodies asleep (the motor switch excepted, which always
// wakes them); given another value it stores it and wakes both. A NaN limit is a change every time.
TEST_F(JointTest, SettersWakeTheBodiesOnlyWhenTheyChangeSomething)
{
	HingeJointInfo hingeInfo = hingeRecord(mBody1, mBody2, cOrigin, cAxisZ);
	hingeInfo.minAngleLimit = -0.5f;
	hingeInfo.maxAngleLimit = 0.7f;
	hingeInfo.motorSpeed = 1.0f;
	hingeInfo.maxMotorTorque = 2.0f;
	HingeJoint *hinge = DynamicsWorldCreateHingeJoint(mScene.world(), KESTRUNE_JOINT_INFO(&hingeInfo));
	SliderJointInfo sliderInfo = sliderRecord(mBody1, mBody2, cOrigin, cAxisX);
	sliderInfo.minTranslationLimit = -1.0f;
	sliderInfo.maxTranslationLimit = 2.0f;
	sliderInfo.motorSpeed = 1.0f;
	sliderInfo.maxMotorForce = 2.0f;
	SliderJoint *slider = DynamicsWorldCreateSliderJoint(mScene.world(), KESTRUNE_JOINT_INFO(&sliderInfo));
	const float nan = std::numeric_limits<float>::quiet_NaN();
	struct Case
	{
		const char *name;
		std::function<void()> set;
		bool wakes;
	};
	const Case cases[] = {
	    {"hinge limit switch unchanged", [=] { HingeJointEnableLimit(hinge, false); }, false},
	    {"hinge limit switch", [=] { HingeJointEnableLimit(hinge, true); }, true},
	    {"hinge motor switch unchanged", [=] { HingeJointEnableMotor(hinge, false); }, true},
	    {"hinge min angle unchanged", [=] { HingeJointSetMinAngleLimit(hinge, -0.5f); }, false},
	    {"hinge min angle", [=] { HingeJointSetMinAngleLimit(hinge, -0.4f); }, true},
	    {"hinge max angle NaN", [=] { HingeJointSetMaxAngleLimit(hinge, nan); }, true},
	    {"hinge max angle NaN again", [=] { HingeJointSetMaxAngleLimit(hinge, nan); }, true},
	    {"hinge motor speed unchanged", [=] { HingeJointSetMotorSpeed(hinge, 1.0f); }, false},
	    {"hinge motor speed", [=] { HingeJointSetMotorSpeed(hinge, 1.5f); }, true},
	    {"hinge max torque unchanged", [=] { HingeJointSetMaxMotorTorque(hinge, 2.0f); }, false},
	    {"hinge max torque", [=] { HingeJointSetMaxMotorTorque(hinge, 2.5f); }, true},
	    {"slider limit switch unchanged", [=] { SliderJointEnableLimit(slider, false); }, false},
	    {"slider motor switch unchanged", [=] { SliderJointEnableMotor(slider, false); }, true},
	    {"slider max translation unchanged", [=] { SliderJointSetMaxTranslationLimit(slider, 2.0f); }, false},
	    {"slider max translation", [=] { SliderJointSetMaxTranslationLimit(slider, 3.0f); }, true},
	    {"slider motor speed unchanged", [=] { SliderJointSetMotorSpeed(slider, 1.0f); }, false},
	    {"slider max force", [=] { SliderJointSetMaxMotorForce(slider, 3.0f); }, true},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		BodySetIsSleeping(mBody1, true);
		BodySetIsSleeping(mBody2, true);
		c.set();
		EXPECT_EQ(!BodyIsSleeping(mBody1), c.wakes);
		EXPECT_EQ(!BodyIsSleeping(mBody2), c.wakes);
	}
	EXPECT_TRUE(std::isnan(HingeJointGetMaxAngleLimit(hinge)));
	EXPECT_EQ(HingeJointGetMinAngleLimit(hinge), -0.4f);
	EXPECT_EQ(SliderJointGetMaxTranslationLimit(slider), 3.0f);
}

TEST_F(JointTest, MotorTorqueIsTheImpulseOverTheStepAndTheSwitchClearsIt)
{
	HingeJointInfo info = hingeRecord(mBody1, mBody2, cOrigin, cAxisZ);
	info.isMotorEnabled = true;
	info.motorSpeed = 5.0f;
	info.maxMotorTorque = 1.0f;
	HingeJoint *hinge = DynamicsWorldCreateHingeJoint(mScene.world(), KESTRUNE_JOINT_INFO(&info));
	EXPECT_TRUE(std::isnan(HingeJointGetMotorTorque(hinge, 0.0f)));
	mScene.step();
	EXPECT_TRUE(std::isinf(HingeJointGetMotorTorque(hinge, 0.0f)));
	// Far from its speed, the motor pushes with all it may.
	EXPECT_NEAR(HingeJointGetMotorTorque(hinge, cTimeStep), 1.0f, 1e-4f);
	HingeJointEnableMotor(hinge, true);
	EXPECT_EQ(HingeJointGetMotorTorque(hinge, cTimeStep), 0.0f);
}

TEST_F(JointTest, SliderTranslationFollowsTheBodiesTransforms)
{
	const SliderJointInfo info = sliderRecord(mBody1, mBody2, cOrigin, cAxisX);
	SliderJoint *slider = DynamicsWorldCreateSliderJoint(mScene.world(), KESTRUNE_JOINT_INFO(&info));
	EXPECT_EQ(SliderJointGetTranslation(slider), 0.0f);
	for (const float offset : {1.5f, -1.5f})
	{
		SCOPED_TRACE(offset);
		const Transform moved(Vector3(0.5f + offset, 0.0f, 0.0f), Quaternion(0.0f, 0.0f, 0.0f, 1.0f));
		CollisionBodySetTransform(mBody2, &moved);
		EXPECT_NEAR(SliderJointGetTranslation(slider), offset, 1e-6f);
	}
}

// A box hung from a static body by a ball-and-socket joint, let go at a small angle: the anchors stay together and it
// swings with the period of a physical pendulum, 2π·√(I/(m·g·d)) about the pivot.
TEST(BallAndSocketPhysics, PendulumKeepsItsAnchorAndSwingsWithItsPeriod)
{
	Scene scene;
	constexpr float cArm = 1.0f;
	constexpr float cStartAngle = 0.1f;
	RigidBody *pivot = scene.createBox(cSmallBox, cOrigin);
	RigidBodySetType(pivot, KESTRUNE_STATIC_BODY);
	RigidBody *bob = scene.createBox(cSmallBox, Vector3(cArm * std::sin(cStartAngle), -cArm * std::cos(cStartAngle), 0.0f));
	const BallAndSocketJointInfo info = ballRecord(pivot, bob, cOrigin);
	DynamicsWorldCreateJoint(scene.world(), KESTRUNE_JOINT_INFO(&info));
	const Vector3 anchorOnBob = subtract(cOrigin, positionOf(bob));
	// A box of side 0.2 and mass 1: I = m·(0.2² + 0.2²)/12 + m·d².
	const float inertia = 0.08f / 12.0f + cArm * cArm;
	const float period = 2.0f * cPi * std::sqrt(inertia / (-cGravityY * cArm));
	float largestGap = 0.0f;
	std::vector<float> crossings;
	float previousX = positionOf(bob).x;
	for (int step = 1; step * cTimeStep < 3.0f * period; ++step)
	{
		scene.step();
		largestGap = std::max(largestGap, length(worldPoint(bob, anchorOnBob)));
		const float x = positionOf(bob).x;
		// Where x changes sign, interpolated within the step.
		if ((previousX > 0.0f) != (x > 0.0f))
			crossings.push_back((static_cast<float>(step) - x / (x - previousX)) * cTimeStep);
		previousX = x;
	}
	// A millimetre on a one-metre arm.
	EXPECT_LT(largestGap, 0.001f);
	ASSERT_GE(crossings.size(), 5u);
	const float measured = (crossings[4] - crossings[0]) / 2.0f;
	// Two per cent: the small-angle formula itself is off by 0.06 % at this angle, and the integrator adds a little.
	EXPECT_NEAR(measured, period, 0.02f * period);
}

// A joint's anchor is the point given, in the body frame, wherever the centre of mass lies, also when the centre of
// mass is moved after the joint was made.
TEST(BallAndSocketPhysics, AnchorIsThePointGivenNotTheCentreOfMass)
{
	Scene scene;
	RigidBody *pivot = scene.createBox(cSmallBox, cOrigin);
	RigidBodySetType(pivot, KESTRUNE_STATIC_BODY);
	const Vector3 noRotation(0.0f, 0.0f, 0.0f);
	RigidBody *body = DynamicsWorldCreateRigidBodyPosRot(scene.world(), &cOrigin, &noRotation);
	const Transform offset(Vector3(2.0f, 0.0f, 0.0f), Quaternion(0.0f, 0.0f, 0.0f, 1.0f));
	RigidBodyAddCollisionShape(body, scene.boxShape(cSmallBox), &offset, 1.0f);
	const BallAndSocketJointInfo info = ballRecord(pivot, body, cOrigin);
	DynamicsWorldCreateJoint(scene.world(), KESTRUNE_JOINT_INFO(&info));
	// The body's origin swings about the pivot on a two-metre lever of almost no inertia, which the solver holds to a
	// few centimetres; joined at the centre of mass, the origin would be two metres away instead.
	constexpr float cLeverDrift = 0.1f;
	scene.simulate(1.0f);
	EXPECT_LT(length(positionOf(body)), cLeverDrift);
	RigidBodySetCenterOfMassLocalXYZ(body, 1.0f, 0.0f, 0.0f);
	scene.simulate(1.0f);
	EXPECT_LT(length(positionOf(body)), cLeverDrift);
}

// A box held out sideways from a static body by a fixed joint stays where it was made, unturned.
TEST(FixedJointPhysics, HoldsACantileverRigidlyUnderGravity)
{
	for (const int32_t technique : {KESTRUNE_BAUMGARTE_JOINTS, KESTRUNE_NON_LINEAR_GAUSS_SEIDEL})
	{
		SCOPED_TRACE(technique);
		Scene scene;
		RigidBody *wall = scene.createBox(cSmallBox, cOrigin);
		RigidBodySetType(wall, KESTRUNE_STATIC_BODY);
		RigidBody *beam = scene.createBox(Vector3(0.5f, 0.05f, 0.05f), Vector3(0.6f, 0.0f, 0.0f));
		const FixedJointInfo info = fixedRecord(wall, beam, Vector3(0.1f, 0.0f, 0.0f), technique);
		DynamicsWorldCreateJoint(scene.world(), KESTRUNE_JOINT_INFO(&info));
		scene.simulate(2.0f);
		// A sag of a few millimetres at most, and as little turn.
		EXPECT_NEAR(positionOf(beam).x, 0.6f, 0.005f);
		EXPECT_NEAR(positionOf(beam).y, 0.0f, 0.005f);
		EXPECT_LT(std::fabs(angleAboutZ(beam)), 0.01f);
	}
}

// The pass after the step moves bodies that barely turn (a huge inertia) and bodies that cannot turn at all by
// finite amounts.
TEST(FixedJointPhysics, TheSeparatePassKeepsBodiesThatBarelyTurnFinite)
{
	Scene scene;
	RigidBody *heavy = scene.createBox(cSmallBox, cOrigin);
	RigidBody *unturnable = scene.createBox(cSmallBox, Vector3(0.3f, 0.0f, 0.0f));
	const Matrix3x3 barelyTurns(1.2e-13f, 0.0f, 0.0f, 0.0f, 1.2e-13f, 0.0f, 0.0f, 0.0f, 1.2e-13f);
	const Matrix3x3 cannotTurn(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
	RigidBodySetInverseInertiaTensorLocal(heavy, &barelyTurns);
	RigidBodySetInverseInertiaTensorLocal(unturnable, &cannotTurn);
	const FixedJointInfo info = fixedRecord(heavy, unturnable, Vector3(0.15f, 0.0f, 0.0f), KESTRUNE_NON_LINEAR_GAUSS_SEIDEL);
	DynamicsWorldCreateJoint(scene.world(), KESTRUNE_JOINT_INFO(&info));
	scene.simulate(0.5f);
	for (RigidBody *body : {heavy, unturnable})
	{
		const Vector3 position = positionOf(body);
		EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z));
	}
	EXPECT_NEAR(positionOf(unturnable).x - positionOf(heavy).x, 0.3f, 0.001f);
}

// A hinge about z between a static body and a free one, no gravity.
class HingeTest : public JointTest
{
protected:
	HingeJoint *createHinge(bool limited, float motorSpeed, float maxTorque)
	{
		RigidBodySetType(mBody1, KESTRUNE_STATIC_BODY);
		HingeJointInfo info = hingeRecord(mBody1, mBody2, cOrigin, cAxisZ);
		info.isLimitEnabled = limited;
		info.minAngleLimit = -0.5f;
		info.maxAngleLimit = 0.7f;
		info.isMotorEnabled = true;
		info.motorSpeed = motorSpeed;
		info.maxMotorTorque = maxTorque;
		return DynamicsWorldCreateHingeJoint(mScene.world(), KESTRUNE_JOINT_INFO(&info));
	}
};

// Driven either way, the hinge settles at that limit and stays there.
TEST_F(HingeTest, MotorDrivesTheHingeToEachLimitWhereItSettles)
{
	HingeJoint *hinge = createHinge(true, 1.0f, 10.0f);
	mScene.simulate(3.0f);
	EXPECT_NEAR(angleAboutZ(mBody2), 0.7f, 0.01f);
	HingeJointSetMotorSpeed(hinge, -1.0f);
	mScene.simulate(3.0f);
	EXPECT_NEAR(angleAboutZ(mBody2), -0.5f, 0.01f);
	EXPECT_NEAR(angularSpeedAboutZ(mBody2), 0.0f, 0.01f);
}

class HingeMotorTest : public HingeTest, public ::testing::WithParamInterface<float>
{
};

// Against no limit the motor brings body 2 to the motor speed in the sense of the axis, with a torque within its
// maximum.
TEST_P(HingeMotorTest, ReachesItsSpeedWithATorqueWithinItsMaximum)
{
	const float speed = GetParam();
	HingeJoint *hinge = createHinge(false, speed, 0.5f);
	float largestTorque = 0.0f;
	for (int i = 0; i < 120; ++i)
	{
		mScene.step();
		largestTorque = std::max(largestTorque, std::fabs(HingeJointGetMotorTorque(hinge, cTimeStep)));
	}
	EXPECT_NEAR(angularSpeedAboutZ(mBody2), speed, 0.01f);
	// The bound holds to the rounding of one division.
	EXPECT_LE(largestTorque, 0.5f * (1.0f + 1e-5f));
	EXPECT_GT(largestTorque, 0.49f);
}

INSTANTIATE_TEST_SUITE_P(BothSenses, HingeMotorTest, ::testing::Values(2.0f, -2.0f));

// A door hung on a vertical hinge, its motor at full torque against the open limit: it never passes the limit by
// more than the solver's slop and stays put there.
TEST(HingeDoor, FullTorqueAgainstTheLimitDoesNotJitterPastIt)
{
	Scene scene;
	RigidBody *frame = scene.createBox(cSmallBox, cOrigin);
	RigidBodySetType(frame, KESTRUNE_STATIC_BODY);
	RigidBody *door = scene.createBox(Vector3(0.5f, 1.0f, 0.05f), Vector3(0.6f, 0.0f, 0.0f), 20.0f);
	HingeJointInfo info = hingeRecord(frame, door, Vector3(0.1f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
	info.isLimitEnabled = true;
	info.minAngleLimit = 0.0f;
	info.maxAngleLimit = 1.2f;
	info.isMotorEnabled = true;
	info.motorSpeed = 20.0f;
	info.maxMotorTorque = 200.0f;
	DynamicsWorldCreateJoint(scene.world(), KESTRUNE_JOINT_INFO(&info));
	float largestAngle = 0.0f;
	float lowestLateAngle = 2.0f;
	float highestLateAngle = 0.0f;
	for (int step = 0; step < 240; ++step)
	{
		scene.step();
		const Quaternion &q = CollisionBodyGetTransform(door)->orientation;
		const float angle = 2.0f * std::atan2(q.y, q.w);
		largestAngle = std::max(largestAngle, angle);
		if (step < 60)
			continue;
		lowestLateAngle = std::min(lowestLateAngle, angle);
		highestLateAngle = std::max(highestLateAngle, angle);
	}
	// The swing in reaches past the limit by less than one step's motion, and from then on the door holds still.
	EXPECT_LT(largestAngle, 1.2f + 0.1f);
	EXPECT_NEAR(lowestLateAngle, 1.2f, 0.01f);
	EXPECT_NEAR(highestLateAngle, 1.2f, 0.01f);
}

// A slider along x from a static body, under gravity along -y: body 2 moves along the axis only, the limits stop it,
// and the motor brings it to its speed.
TEST(SliderPhysics, FollowsItsAxisOnlyStopsAtItsLimitsAndItsMotorReachesItsSpeed)
{
	Scene scene;
	RigidBody *rail = scene.createBox(cSmallBox, cOrigin);
	RigidBodySetType(rail, KESTRUNE_STATIC_BODY);
	RigidBody *carriage = scene.createBox(cSmallBox, Vector3(0.5f, 0.0f, 0.0f));
	SliderJointInfo info = sliderRecord(rail, carriage, Vector3(0.5f, 0.0f, 0.0f), Vector3(2.0f, 0.0f, 0.0f));
	info.isLimitEnabled = true;
	info.minTranslationLimit = -0.2f;
	info.maxTranslationLimit = 0.4f;
	info.isMotorEnabled = true;
	info.motorSpeed = 0.3f;
	info.maxMotorForce = 50.0f;
	SliderJoint *slider = DynamicsWorldCreateSliderJoint(scene.world(), KESTRUNE_JOINT_INFO(&info));
	RigidBodySetAngularVelocityXYZ(carriage, 0.0f, 0.0f, 3.0f);
	scene.simulate(0.5f);
	Vector3 velocity = RigidBodyGetLinearVelocity(carriage);
	EXPECT_NEAR(velocity.x, 0.3f, 0.01f);
	EXPECT_NEAR(SliderJointGetTranslation(slider), 0.15f, 0.02f);
	scene.simulate(2.0f);
	EXPECT_NEAR(SliderJointGetTranslation(slider), 0.4f, 0.01f);
	SliderJointSetMotorSpeed(slider, -0.3f);
	scene.simulate(3.0f);
	EXPECT_NEAR(SliderJointGetTranslation(slider), -0.2f, 0.01f);
	// Never off the axis, never turned.
	EXPECT_NEAR(positionOf(carriage).y, 0.0f, 0.005f);
	EXPECT_NEAR(positionOf(carriage).z, 0.0f, 0.005f);
	EXPECT_LT(std::fabs(angleAboutZ(carriage)), 0.01f);
	EXPECT_LE(std::fabs(SliderJointGetMotorForce(slider, cTimeStep)), 50.0f * (1.0f + 1e-5f));
}

// A joint's two anchors, each in its own body's frame.
struct JoinedAnchors
{
	RigidBody *body1;
	RigidBody *body2;
	Vector3 anchorOnBody1;
	Vector3 anchorOnBody2;
};

// The largest distance between the two anchors of any of the joints, in the world.
float largestGapOf(const std::vector<JoinedAnchors> &joints)
{
	float gap = 0.0f;
	for (const JoinedAnchors &joint : joints)
		gap = std::max(gap, length(subtract(worldPoint(joint.body2, joint.anchorOnBody2),
		                                    worldPoint(joint.body1, joint.anchorOnBody1))));
	return gap;
}

// A chain of boxes, each link 0.5 m long, hanging from a static body straight but 30 degrees off the vertical and let
// go, so that it swings under gravity; adjacent links do not collide.
class Chain
{
public:
	static constexpr float cLinkLength = 0.5f;
	static constexpr float cTilt = 30.0f * cPi / 180.0f;

	Chain(Scene &scene, int links, int32_t technique, float tilt = cTilt)
	{
		const Vector3 direction(std::sin(tilt), -std::cos(tilt), 0.0f);
		const Vector3 turn(0.0f, 0.0f, tilt - 0.5f * cPi);
		RigidBody *previous = scene.createBox(cSmallBox, cOrigin);
		RigidBodySetType(previous, KESTRUNE_STATIC_BODY);
		BoxShape *linkShape = scene.boxShape(Vector3(0.5f * cLinkLength, 0.05f, 0.05f));
		for (int i = 0; i < links; ++i)
		{
			const float start = cLinkLength * static_cast<float>(i);
			const Vector3 centre = physics_scene::scaled(direction, start + 0.5f * cLinkLength);
			RigidBody *link = DynamicsWorldCreateRigidBodyPosRot(scene.world(), &centre, &turn);
			RigidBodyAddCollisionShapeAtCenter(link, linkShape, 1.0f);
			const BallAndSocketJointInfo info = ballRecord(previous, link, physics_scene::scaled(direction, start), technique);
			DynamicsWorldCreateJoint(scene.world(), KESTRUNE_JOINT_INFO(&info));
			mJoints.push_back({previous, link, i == 0 ? cOrigin : Vector3(0.5f * cLinkLength, 0.0f, 0.0f),
			                   Vector3(-0.5f * cLinkLength, 0.0f, 0.0f)});
			mLinks.push_back(link);
			previous = link;
		}
	}

	float largestGap() const
	{
		return largestGapOf(mJoints);
	}

	bool isAsleep() const
	{
		return std::all_of(mLinks.begin(), mLinks.end(), [](RigidBody *link) { return BodyIsSleeping(link); });
	}

private:
	std::vector<JoinedAnchors> mJoints;
	std::vector<RigidBody *> mLinks;
};

// The largest anchor gap of a chain over ten seconds of swinging.
float largestGapOverTenSeconds(int links, int32_t technique)
{
	Scene scene;
	Chain chain(scene, links, technique);
	float gap = 0.0f;
	for (int step = 0; step < 600; ++step)
	{
		scene.step();
		gap = std::max(gap, chain.largestGap());
	}
	return gap;
}

// A chain of twenty hanging straight down holds its weight without stretching and falls asleep.
TEST(ChainPhysics, HangingChainRestsAndSleeps)
{
	struct Case
	{
		int32_t technique;
		float largestGap;
	};
	for (const Case &c : {Case{KESTRUNE_BAUMGARTE_JOINTS, 0.001f * Chain::cLinkLength},
	                      Case{KESTRUNE_NON_LINEAR_GAUSS_SEIDEL, 0.001f * Chain::cLinkLength}})
	{
		SCOPED_TRACE(c.technique);
		Scene scene;
		Chain chain(scene, 20, c.technique, 0.0f);
		scene.simulate(8.0f);
		std::printf("hanging chain, technique %d: gap %g m\n", c.technique, chain.largestGap());
		EXPECT_TRUE(chain.isAsleep());
		EXPECT_LT(chain.largestGap(), c.largestGap);
	}
}

// Five links swinging for ten seconds stay within 1 % of a link's length of joined, and the pass after the step
// leaves less of a gap than the bias alone.
TEST(ChainPhysics, BothTechniquesKeepFiveLinksTogetherAndTheSeparatePassDriftsLess)
{
	const float baumgarte = largestGapOverTenSeconds(5, KESTRUNE_BAUMGARTE_JOINTS);
	const float separatePass = largestGapOverTenSeconds(5, KESTRUNE_NON_LINEAR_GAUSS_SEIDEL);
	std::printf("five links: largest gap %g m (Baumgarte), %g m (separate pass)\n", baumgarte, separatePass);
	EXPECT_LT(baumgarte, 0.01f * Chain::cLinkLength);
	EXPECT_LT(separatePass, 0.5f * baumgarte);
}

// Twenty links swinging for ten seconds keep every joint within 1 % of a link's length of joined, under either
// technique.
TEST(ChainPhysics, TwentyLinksStayWithinOnePercentOfJoinedWithEitherTechnique)
{
	const float baumgarte = largestGapOverTenSeconds(20, KESTRUNE_BAUMGARTE_JOINTS);
	const float separatePass = largestGapOverTenSeconds(20, KESTRUNE_NON_LINEAR_GAUSS_SEIDEL);
	std::printf("twenty links: largest gap %g m (Baumgarte), %g m (separate pass)\n", baumgarte, separatePass);
	EXPECT_LT(baumgarte, 0.01f * Chain::cLinkLength);
	EXPECT_LT(separatePass, 0.01f * Chain::cLinkLength);
}

// Beads, small boxes, joined at given points: the shapes users build from joints. A joint's gap is the distance
// between its two anchors, each carried by its own bead.
class Beads
{
public:
	explicit Beads(Scene &scene, int32_t technique)
	    : mScene(scene), mTechnique(technique), mShape(scene.boxShape(Vector3(0.1f, 0.1f, 0.1f)))
	{
	}

	RigidBody *bead(const Vector3 &position)
	{
		return mScene.createBody(mShape, position, 1.0f);
	}

	RigidBody *post(const Vector3 &position)
	{
		RigidBody *post = bead(position);
		RigidBodySetType(post, KESTRUNE_STATIC_BODY);
		return post;
	}

	// Joins the beads at the point, turning freely, or about z within ±0.3 rad, or not at all.
	void join(RigidBody *body1, RigidBody *body2, const Vector3 &anchor, int32_t type = KESTRUNE_BALL_AND_SOCKET_JOINT)
	{
		if (type == KESTRUNE_HINGE_JOINT)
		{
			HingeJointInfo info = hingeRecord(body1, body2, anchor, cAxisZ, mTechnique);
			info.isLimitEnabled = true;
			info.minAngleLimit = -0.3f;
			info.maxAngleLimit = 0.3f;
			DynamicsWorldCreateJoint(mScene.world(), KESTRUNE_JOINT_INFO(&info));
		}
		else if (type == KESTRUNE_FIXED_JOINT)
		{
			const FixedJointInfo info = fixedRecord(body1, body2, anchor, mTechnique);
			DynamicsWorldCreateJoint(mScene.world(), KESTRUNE_JOINT_INFO(&info));
		}
		else
		{
			const BallAndSocketJointInfo info = ballRecord(body1, body2, anchor, mTechnique);
			DynamicsWorldCreateJoint(mScene.world(), KESTRUNE_JOINT_INFO(&info));
		}
		// The beads are not turned when they are made.
		mJoints.push_back({body1, body2, subtract(anchor, positionOf(body1)), subtract(anchor, positionOf(body2))});
	}

	// Beads one step apart from the body on, each joined to the one before halfway between them; the last one.
	RigidBody *line(RigidBody *from, const Vector3 &step, int count, int32_t type = KESTRUNE_BALL_AND_SOCKET_JOINT)
	{
		for (int i = 0; i < count; ++i)
		{
			const Vector3 position = physics_scene::add(positionOf(from), step);
			RigidBody *next = bead(position);
			join(from, next, physics_scene::add(positionOf(from), physics_scene::scaled(step, 0.5f)), type);
			from = next;
		}
		return from;
	}

	float largestGap() const
	{
		return largestGapOf(mJoints);
	}

private:
	Scene &mScene;
	int32_t mTechnique;
	BoxShape *mShape;
	std::vector<JoinedAnchors> mJoints;
};

constexpr float cBeadSpacing = 0.5f;

Vector3 direction(float x, float y, float z)
{
	const Vector3 v(x, y, z);
	return physics_scene::scaled(v, cBeadSpacing / length(v));
}

// Three limbs of five beads hang from one hub, itself hanging from a post, and swing into each other.
void buildLimbsFromAHub(Scene &, Beads &beads)
{
	RigidBody *hub = beads.bead(Vector3(0.0f, -cBeadSpacing, 0.0f));
	beads.join(beads.post(cOrigin), hub, Vector3(0.0f, -0.5f * cBeadSpacing, 0.0f));
	for (const Vector3 &step : {direction(1.0f, -1.0f, 0.0f), direction(-1.0f, -1.0f, 0.0f), direction(0.0f, -1.0f, 1.0f)})
		beads.line(hub, step, 5);
}

// Ten beads sag in a V between two posts, and a ball five times a bead's mass, too big to pass between them, lands
// in the V.
void buildABridgeUnderAHeavyBall(Scene &scene, Beads &beads)
{
	const float cos30 = std::cos(cPi / 6.0f);
	const float sin30 = 0.5f;
	Vector3 node = cOrigin;
	RigidBody *previous = beads.post(node);
	for (int i = 0; i < 10; ++i)
	{
		const Vector3 step = physics_scene::scaled(Vector3(cos30, i < 5 ? -sin30 : sin30, 0.0f), cBeadSpacing);
		const Vector3 next = physics_scene::add(node, step);
		RigidBody *bead = beads.bead(physics_scene::scaled(physics_scene::add(node, next), 0.5f));
		beads.join(previous, bead, node);
		previous = bead;
		node = next;
	}
	beads.join(previous, beads.post(node), node);
	const Vector3 bottom = physics_scene::scaled(Vector3(5.0f * cos30, -5.0f * sin30, 0.0f), cBeadSpacing);
	scene.createSphere(0.4f, physics_scene::add(bottom, Vector3(0.0f, 1.0f, 0.0f)), 5.0f);
}

// Eight beads held out level from a post by hinges about z, which fold down until each meets its limit.
void buildAHingedArm(Scene &, Beads &beads)
{
	beads.line(beads.post(cOrigin), direction(1.0f, 0.0f, 0.0f), 8, KESTRUNE_HINGE_JOINT);
}

// Six beads held out level from a post by fixed joints.
void buildAFixedBeam(Scene &, Beads &beads)
{
	beads.line(beads.post(cOrigin), direction(1.0f, 0.0f, 0.0f), 6, KESTRUNE_FIXED_JOINT);
}

// Four beads fixed to each other and to a post at each end: more rows than the beads can move in.
void buildABeamBetweenTwoWalls(Scene &, Beads &beads)
{
	RigidBody *last = beads.line(beads.post(cOrigin), direction(1.0f, 0.0f, 0.0f), 4, KESTRUNE_FIXED_JOINT);
	const Vector3 end = physics_scene::add(positionOf(last), direction(1.0f, 0.0f, 0.0f));
	beads.join(last, beads.post(end), physics_scene::add(positionOf(last), direction(0.5f, 0.0f, 0.0f)), KESTRUNE_FIXED_JOINT);
}

// Ten beads hang from one bead, itself hanging from a post: more joints on one body than are solved together.
void buildAStarOfTen(Scene &, Beads &beads)
{
	RigidBody *hub = beads.bead(Vector3(0.0f, -cBeadSpacing, 0.0f));
	beads.join(beads.post(cOrigin), hub, Vector3(0.0f, -0.5f * cBeadSpacing, 0.0f));
	for (int i = 0; i < 10; ++i)
	{
		const float angle = 2.0f * cPi * static_cast<float>(i) / 10.0f;
		beads.line(hub, direction(std::cos(angle), -0.5f, std::sin(angle)), 1);
	}
}

// Five beads hang from a kinematic body that carries them sideways at 1 m/s, as a crane would.
void buildAChainUnderACrane(Scene &, Beads &beads)
{
	RigidBody *crane = beads.bead(cOrigin);
	RigidBodySetType(crane, KESTRUNE_KINEMATIC_BODY);
	const Vector3 velocity(1.0f, 0.0f, 0.0f);
	RigidBodySetLinearVelocity(crane, &velocity);
	beads.line(crane, direction(0.0f, -1.0f, 0.0f), 5);
}

// Twenty beads fall flat onto the floor and come to rest on it.
void buildAChainDroppedOnTheFloor(Scene &scene, Beads &beads)
{
	scene.createFloor();
	beads.line(beads.bead(Vector3(0.0f, 0.5f, 0.0f)), direction(1.0f, 0.0f, 0.0f), 19);
}

// Eight beads in a closed ring, its top bead hanging from a post, swing sideways.
void buildARing(Scene &, Beads &beads)
{
	const float radius = 0.5f * cBeadSpacing / std::sin(cPi / 8.0f);
	RigidBody *first = nullptr;
	RigidBody *previous = nullptr;
	for (int i = 0; i < 8; ++i)
	{
		// From the top round, tilted out of the vertical plane so that it swings.
		const float angle = 2.0f * cPi * static_cast<float>(i) / 8.0f;
		RigidBody *bead = beads.bead(Vector3(radius * std::sin(angle), -radius * (1.0f - std::cos(angle)), 0.3f * radius * std::sin(angle)));
		if (previous == nullptr)
			first = bead;
		else
			beads.join(previous, bead, physics_scene::scaled(physics_scene::add(positionOf(previous), positionOf(bead)), 0.5f));
		previous = bead;
	}
	beads.join(previous, first, physics_scene::scaled(physics_scene::add(positionOf(previous), positionOf(first)), 0.5f));
	beads.join(beads.post(Vector3(0.0f, cBeadSpacing, 0.0f)), first, Vector3(0.0f, 0.5f * cBeadSpacing, 0.0f));
}

// Over ten seconds each structure keeps its joints together, by the largest gap seen under each technique, as a
// share of the beads' spacing. Beads turn fast on their small inertia, and the bias alone lets their joints open
// most: a few per cent where limits stop them or bodies strike them. A joint the solver leaves to its sweeps (the one
// that closes the ring, the last of a beam held at both ends, the star's joints past eight) lets its structure open
// further; joints that hold every turn (the fixed beam) and a chain lying on the floor do not open.
TEST(JointStructures, StayJoinedWhileTheyMove)
{
	struct Case
	{
		const char *name;
		void (*build)(Scene &, Beads &);
		float largestGapShare[2];
	};
	const Case cases[] = {{"limbs from a hub", buildLimbsFromAHub, {0.05f, 0.025f}},
	                      {"bridge under a heavy ball", buildABridgeUnderAHeavyBall, {0.07f, 0.025f}},
	                      {"hinged arm", buildAHingedArm, {0.12f, 0.02f}},
	                      {"fixed beam", buildAFixedBeam, {0.001f, 0.001f}},
	                      {"beam between two walls", buildABeamBetweenTwoWalls, {0.08f, 0.002f}},
	                      {"star of ten", buildAStarOfTen, {0.06f, 0.03f}},
	                      {"chain dropped on the floor", buildAChainDroppedOnTheFloor, {0.001f, 0.001f}},
	                      {"chain under a crane", buildAChainUnderACrane, {0.01f, 0.01f}},
	                      {"ring", buildARing, {0.1f, 0.06f}}};
	for (const Case &c : cases)
		for (int32_t technique : {KESTRUNE_BAUMGARTE_JOINTS, KESTRUNE_NON_LINEAR_GAUSS_SEIDEL})
		{
			SCOPED_TRACE(std::string(c.name) + ", technique " + std::to_string(technique));
			Scene scene;
			Beads beads(scene, technique);
			c.build(scene, beads);
			float gap = 0.0f;
			for (int step = 0; step < 600; ++step)
			{
				scene.step();
				gap = std::max(gap, beads.largestGap());
			}
			std::printf("%s, technique %d: largest gap %g m\n", c.name, technique, gap);
			EXPECT_LT(gap, c.largestGapShare[technique] * cBeadSpacing);
		}
}

} // namespace
