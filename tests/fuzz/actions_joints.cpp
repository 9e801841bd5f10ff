// Joints of every kind between rigid bodies of a world, from records of any numbers, through the generic creator and
// the typed ones (a typed creator given a record of another kind makes nothing); hinge and slider limits and motors
// set to any float; joints destroyed, alone or with one of their bodies.

#include "fuzz.h"

#include <algorithm>
#include <cmath>

namespace {

using fuzz::BodyRecord;
using fuzz::Fuzzer;
using fuzz::isWild;
using fuzz::WorldRecord;

// The actions make, change, inspect and destroy joints in the library while keeping a parallel
// list of what should exist. After a call they compare returned handles, joint counts, getters or
// joint lists with that list, and report a difference through `fail`. The list lives in the run's
// family state and also reacts to bodies: hooks drop the records of joints whose body is forgotten
// and say which bodies are tied. A joint or body is destroyed in the library first and its records
// go afterwards, so what a check needs is gathered before the call.
constexpr size_t cMaxJoints = 12;
// An axis shorter than this cannot be normalised in single precision; a zero axis is the caller's error.
constexpr float cShortestAxis = 1e-6f;

// Keeps what a joint was created with, so that the getters can be checked against it. The pointers
// own nothing, and bodies are compared by the address of their record. An entry must leave the
// list when its joint or either body goes.
struct JointRecord
{
	Joint *joint;
	// The world of both bodies, needed to destroy the joint and to count those left.
	WorldRecord *world;
	BodyRecord *body1;
	BodyRecord *body2;
	// Decides which typed handle `changeJoint` casts the joint to, so it must be the type the
	// library really made.
	int32_t type;
	bool isCollisionEnabled;
};

// The joints of a run. A joint dies with either of its bodies, and ties them: taint crosses it.
struct Joints
{
	// Both hooks capture `this`, so the object has to stay at its address for as long as the
	// fuzzer can call them.
	explicit Joints(Fuzzer &f)
	{
		// Erasing shifts the later records, so a pointer from `pickJoint` must not be used once a
		// body has been forgotten.
		f.onBodyForgotten.push_back([this](BodyRecord &body) {
			records.erase(std::remove_if(records.begin(), records.end(),
			                             [&](const JointRecord &joint) { return joint.body1 == &body || joint.body2 == &body; }),
			              records.end());
		});
		// The pair matches in either order, as the caller need not know which body was first in
		// the joint.
		f.areTied.push_back([this](const BodyRecord &a, const BodyRecord &b) {
			return std::any_of(records.begin(), records.end(), [&](const JointRecord &joint) {
				return (joint.body1 == &a && joint.body2 == &b) || (joint.body1 == &b && joint.body2 == &a);
			});
		});
	}
	std::vector<JointRecord> records;
};

std::vector<JointRecord> &jointsOf(Fuzzer &f)
{
	return f.familyState<Joints>().records;
}

// The result points into the vector and holds only until the next joint is added or erased. The
// empty list is handled apart, because there is no index to draw from it.
JointRecord *pickJoint(Fuzzer &f)
{
	std::vector<JointRecord> &joints = jointsOf(f);
	return joints.empty() ? nullptr : &joints[f.random().below(joints.size())];
}

// For a joint of a body with itself both calls name the same record.
void taintBoth(Fuzzer &f, const JointRecord &joint, bool wild)
{
	f.taintIf(*joint.body1, wild);
	f.taintIf(*joint.body2, wild);
}

// Two rigid bodies of one world, now and then the same one twice.
bool pickBodies(Fuzzer &f, BodyRecord *&outFirst, BodyRecord *&outSecond)
{
	outFirst = f.pickRigidBody();
	if (outFirst == nullptr)
		return false;
	std::vector<BodyRecord *> rigid;
	// The first body gets back into the candidates with a chance of 2 in 100; every other rigid
	// body of its world enters without a draw.
	for (auto &body : outFirst->world->bodies)
		if (body->rigid != nullptr && (body.get() != outFirst || f.random().chance(0.02)))
			rigid.push_back(body.get());
	// Happens when the first body is the only rigid one of its world and was not let in again.
	// `outFirst` is set by then, so callers must go by the returned flag.
	if (rigid.empty())
		return false;
	outSecond = rigid[f.random().below(rigid.size())];
	return true;
}

// Near the bodies mostly, anywhere sometimes.
Vector3 anyAnchor(Fuzzer &f, const BodyRecord &body)
{
	if (f.random().chance(0.15))
		return f.random().anyVector();
	// The position is the library's current one and may itself be wild, so the anchor has to be
	// judged on the sum and not on the offset alone.
	const Vector3 &p = CollisionBodyGetTransform(body.body)->position;
	const Vector3 d = f.random().ordinaryVector(2.0f);
	return Vector3(p.x + d.x, p.y + d.y, p.z + d.z);
}

// The axis is handed over as drawn, neither normalised nor kept away from zero; `isWildAxis`
// judges it afterwards.
Vector3 anyAxis(Fuzzer &f)
{
	return f.random().chance(0.8) ? f.random().ordinaryVector(1.0f) : f.random().anyVector();
}

bool isWildAxis(const Vector3 &axis)
{
	// Written as a negated `>=` so that a NaN length counts as wild too; a plain `<` would let it
	// through. A zero axis has length 0 and one of length 1e-7 is also too short, so both are
	// wild.
	return isWild(axis) || !(fuzz::lengthOf(axis) >= cShortestAxis);
}

// The numbers of a joint record of any kind; each kind's record takes those it has.
struct DrawnRecord
{
	int32_t technique;
	bool isCollisionEnabled;
	Vector3 anchor;
	Vector3 axis;
	bool isLimitEnabled;
	bool isMotorEnabled;
	float lowerLimit;
	float upperLimit;
	float motorSpeed;
	float maxMotorEffort;
	// Covers only the numbers that the chosen kind of joint takes.
	bool isWild;
};

// `axial` says that the record to be filled has an axis, limits and a motor. Every number is drawn
// either way, but those are judged only when they will be used.
DrawnRecord drawRecord(Fuzzer &f, const BodyRecord &body1, const BodyRecord &body2, bool axial)
{
	fuzz::Random &random = f.random();
	DrawnRecord out{};
	// A technique from the second branch counts as wild whatever number comes out, even 0 or 1.
	const bool knownTechnique = random.chance(0.97);
	out.technique = knownTechnique ? static_cast<int32_t>(random.below(2)) : static_cast<int32_t>(random.next());
	out.isCollisionEnabled = random.chance(0.5);
	out.anchor = anyAnchor(f, random.chance(0.5) ? body1 : body2);
	out.axis = anyAxis(f);
	out.isLimitEnabled = random.chance(0.5);
	out.isMotorEnabled = random.chance(0.5);
	const float limit = random.chance(0.7) ? random.uniform(0.0f, 3.0f) : random.anyFloat();
	// Mostly the mirror of the first limit, giving a range around zero: 2 becomes -2 to 2. A
	// negative first draw is put in order by the min and max below.
	const float otherLimit = random.chance(0.8) ? -limit : random.anyFloat();
	out.lowerLimit = std::min(limit, otherLimit);
	out.upperLimit = std::max(limit, otherLimit);
	out.motorSpeed = random.chance(0.7) ? random.uniform(-10.0f, 10.0f) : random.anyFloat();
	out.maxMotorEffort = random.chance(0.7) ? random.uniform(0.0f, 100.0f) : random.anyFloat();
	// The raw draws are judged, because min and max can hide a NaN. With a limit of 1 and a NaN as
	// the other, both comparisons are false and both results are 1, yet a wild number was drawn.
	out.isWild = !knownTechnique || isWild(out.anchor) ||
	             (axial && (isWildAxis(out.axis) || isWild(limit) || isWild(otherLimit) || isWild(out.motorSpeed) ||
	                        isWild(out.maxMotorEffort)));
	return out;
}

// `creator` is a joint type's code for the typed creators, or any other number for the generic
// one. It is not compared with the record's own type, so the two may disagree on purpose. Callers
// test the result for null to see whether a joint was made.
Joint *createThrough(DynamicsWorld *world, const JointInfo *info, int creator)
{
	switch (creator)
	{
	case KESTRUNE_BALL_AND_SOCKET_JOINT:
		return KESTRUNE_JOINT(DynamicsWorldCreateBallAndSocketJoint(world, info));
	case KESTRUNE_SLIDER_JOINT:
		return KESTRUNE_JOINT(DynamicsWorldCreateSliderJoint(world, info));
	case KESTRUNE_HINGE_JOINT:
		return KESTRUNE_JOINT(DynamicsWorldCreateHingeJoint(world, info));
	case KESTRUNE_FIXED_JOINT:
		return KESTRUNE_JOINT(DynamicsWorldCreateFixedJoint(world, info));
	default:
		return DynamicsWorldCreateJoint(world, info);
	}
}

// The record of the type's kind, filled with the drawn numbers, through the creator given.
Joint *createOfType(DynamicsWorld *world, RigidBody *body1, RigidBody *body2, int32_t type, const DrawnRecord &d, int creator)
{
	switch (type)
	{
	case KESTRUNE_BALL_AND_SOCKET_JOINT:
	{
		// The record lives on the stack and is gone when this function returns; only the joint
		// handle leaves.
		const BallAndSocketJointInfo record{nullptr, body1, body2, type, d.technique, d.isCollisionEnabled, d.anchor};
		return createThrough(world, KESTRUNE_JOINT_INFO(&record), creator);
	}
	case KESTRUNE_FIXED_JOINT:
	{
		const FixedJointInfo record{nullptr, body1, body2, type, d.technique, d.isCollisionEnabled, d.anchor};
		return createThrough(world, KESTRUNE_JOINT_INFO(&record), creator);
	}
	case KESTRUNE_HINGE_JOINT:
	{
		// Filled by position, and the last four floats and the two flags before them share their
		// types. Swapping neighbours would compile and quietly give the joint other settings.
		const HingeJointInfo record{nullptr,          body1,           body2,        type,         d.technique,
		                            d.isCollisionEnabled, d.anchor,     d.axis,       d.isLimitEnabled, d.isMotorEnabled,
		                            d.lowerLimit,     d.upperLimit,    d.motorSpeed, d.maxMotorEffort};
		return createThrough(world, KESTRUNE_JOINT_INFO(&record), creator);
	}
	// Only the slider is left, as `createJoint` draws one of the four kinds. The limits that are
	// angles for a hinge are distances here, drawn from the same numbers.
	default:
	{
		const SliderJointInfo record{nullptr,          body1,           body2,        type,         d.technique,
		                             d.isCollisionEnabled, d.anchor,     d.axis,       d.isLimitEnabled, d.isMotorEnabled,
		                             d.lowerLimit,     d.upperLimit,    d.motorSpeed, d.maxMotorEffort};
		return createThrough(world, KESTRUNE_JOINT_INFO(&record), creator);
	}
	}
}

// Through the generic creator or a typed one, of the record's kind or not.
void createJoint(Fuzzer &f)
{
	BodyRecord *body1 = nullptr;
	BodyRecord *body2 = nullptr;
	// The cap is tested first, so at 12 joints no bodies are picked.
	if (jointsOf(f).size() >= cMaxJoints || !pickBodies(f, body1, body2))
		return;
	const auto type = static_cast<int32_t>(f.random().below(4));
	const DrawnRecord drawn = drawRecord(f, *body1, *body2, type == KESTRUNE_HINGE_JOINT || type == KESTRUNE_SLIDER_JOINT);
	// The typed creator is drawn without regard to the type. A joint is expected in 40 of 100
	// tries through the generic creator and in a quarter of the other 60, so in about 55.
	const int creator = f.random().chance(0.4) ? -1 : static_cast<int>(f.random().below(4));
	DynamicsWorld *world = body1->world->dynamics;
	const uint32_t before = DynamicsWorldGetNbJoints(world);
	Joint *joint = createOfType(world, body1->rigid, body2->rigid, type, drawn, creator);
	// The generic creator takes every kind; a typed one only its own.
	const bool made = creator < 0 || creator == type;
	// The handle and the count must agree with the expectation. With 5 joints before, a hinge
	// record through the hinge creator must return a joint and leave 6, and through the slider
	// creator return null and leave 5.
	if ((joint != nullptr) != made || DynamicsWorldGetNbJoints(world) != before + (made ? 1u : 0u))
	{
		// Nothing is recorded after a failure, since it is unclear what the library holds.
		f.fail("a joint creator made a joint it does not return, or none of the record's kind");
		return;
	}
	// Reached only when the refusal was expected, so it is not a failure.
	if (joint == nullptr)
		return;
	jointsOf(f).push_back(JointRecord{joint, body1->world, body1, body2, type, drawn.isCollisionEnabled});
	// The new entry is looked up after the push, which may have moved the whole vector.
	taintBoth(f, jointsOf(f).back(), drawn.isWild);
}

// A record of no kind makes nothing.
void createJointOfNoKind(Fuzzer &f)
{
	BodyRecord *body1 = nullptr;
	BodyRecord *body2 = nullptr;
	if (!pickBodies(f, body1, body2))
		return;
	// Only the part common to all joint records is given. The type runs from 4 to 1003, past the
	// four real codes, or from -1 down to -1000 when replaced below.
	JointInfo record{nullptr, body1->rigid, body2->rigid, static_cast<int32_t>(4 + f.random().below(1000)), 0, false};
	if (f.random().chance(0.5))
		record.type = -1 - static_cast<int32_t>(f.random().below(1000));
	const uint32_t before = DynamicsWorldGetNbJoints(body1->world->dynamics);
	// Either sign of a joint is a failure: a returned handle, or a count that moved although null
	// came back.
	if (DynamicsWorldCreateJoint(body1->world->dynamics, &record) != nullptr ||
	    DynamicsWorldGetNbJoints(body1->world->dynamics) != before)
		f.fail("a joint record of an unknown type made a joint");
}

// Any float for each setting; the getters read back what the setters leave, the motor effort of any step length.
template <typename Axial> struct AxialCalls
{
	void (*enableLimit)(Axial *, bool);
	void (*enableMotor)(Axial *, bool);
	bool (*isLimitEnabled)(Axial *);
	bool (*isMotorEnabled)(Axial *);
	void (*setMinLimit)(Axial *, float);
	void (*setMaxLimit)(Axial *, float);
	void (*setMotorSpeed)(Axial *, float);
	// Sets the most the motor may apply, while `getMotorEffort` takes a step length and reports
	// for that step, so the two are not a pair to compare.
	void (*setMaxMotorEffort)(Axial *, float);
	float (*getMinLimit)(Axial *);
	float (*getMaxLimit)(Axial *);
	float (*getMotorSpeed)(Axial *);
	float (*getMotorEffort)(Axial *, float);
};

// Filled by position, with many fields of equal signature: the minimum and maximum setters, for
// example, could be swapped without a compile error and would then fail the read-back checks or go
// unnoticed if both pairs were swapped. Entries must follow the order of the fields.
const AxialCalls<HingeJoint> cHingeCalls{HingeJointEnableLimit,      HingeJointEnableMotor,     HingeJointIsLimitEnabled,
                                         HingeJointIsMotorEnabled,   HingeJointSetMinAngleLimit, HingeJointSetMaxAngleLimit,
                                         HingeJointSetMotorSpeed,    HingeJointSetMaxMotorTorque, HingeJointGetMinAngleLimit,
                                         HingeJointGetMaxAngleLimit, HingeJointGetMotorSpeed,    HingeJointGetMotorTorque};
const AxialCalls<SliderJoint> cSliderCalls{SliderJointEnableLimit,           SliderJointEnableMotor,
                                           SliderJointIsLimitEnabled,        SliderJointIsMotorEnabled,
                                           SliderJointSetMinTranslationLimit, SliderJointSetMaxTranslationLimit,
                                           SliderJointSetMotorSpeed,         SliderJointSetMaxMotorForce,
                                           SliderJointGetMinTranslationLimit, SliderJointGetMaxTranslationLimit,
                                           SliderJointGetMotorSpeed,         SliderJointGetMotorForce};

// Changes one setting per call. The flag cases return at once because they pass no float; the
// others go on to the taint at the end.
template <typename Axial> void changeAxial(Fuzzer &f, const JointRecord &joint, Axial *axial, const AxialCalls<Axial> &calls)
{
	fuzz::Random &random = f.random();
	const float value = random.chance(0.6) ? random.uniform(-4.0f, 4.0f) : random.anyFloat();
	const bool flag = random.chance(0.5);
	switch (random.below(6))
	{
	case 0:
		calls.enableLimit(axial, flag);
		if (calls.isLimitEnabled(axial) != flag)
			f.fail("a joint's limit flag does not read back");
		return;
	case 1:
		calls.enableMotor(axial, flag);
		if (calls.isMotorEnabled(axial) != flag)
			f.fail("a joint's motor flag does not read back");
		return;
	case 2:
		calls.setMinLimit(axial, value);
		// NaN is unequal even to itself, so a NaN that was set is exempt. Infinities compare equal
		// and are checked, and a NaN coming back for an ordinary value fails.
		if (!(calls.getMinLimit(axial) == value) && !std::isnan(value))
			f.fail("a joint's lower limit does not read back");
		break;
	case 3:
		calls.setMaxLimit(axial, value);
		if (!(calls.getMaxLimit(axial) == value) && !std::isnan(value))
			f.fail("a joint's upper limit does not read back");
		break;
	case 4:
		calls.setMotorSpeed(axial, value);
		if (!(calls.getMotorSpeed(axial) == value) && !std::isnan(value))
			f.fail("a joint's motor speed does not read back");
		break;
	default:
		// A drawn value of -4 becomes a maximum of 100, or -4 in the one case of ten that tries a
		// limit below zero.
		calls.setMaxMotorEffort(axial, std::fabs(value) * (random.chance(0.9) ? 25.0f : -1.0f));
		(void)calls.getMotorEffort(axial, random.chance(0.8) ? 1.0f / 60.0f : random.anyFloat());
		break;
	}
	// Both bodies are tainted, as the setting acts on the pair.
	taintBoth(f, joint, isWild(value));
}

void changeJoint(Fuzzer &f)
{
	JointRecord *joint = pickJoint(f);
	if (joint == nullptr)
		return;
	// The stored handles and values are compared before anything is changed. Ball-and-socket and
	// fixed joints get only this check, having no limits or motor to set.
	if (JointGetBody1(joint->joint) != joint->body1->rigid || JointGetBody2(joint->joint) != joint->body2->rigid ||
	    JointGetType(joint->joint) != joint->type || JointIsCollisionEnabled(joint->joint) != joint->isCollisionEnabled)
		f.fail("a joint's bodies, type or collision flag do not read back");
	(void)JointIsActive(joint->joint);
	(void)JointGetId(joint->joint);
	if (joint->type == KESTRUNE_HINGE_JOINT)
		changeAxial(f, *joint, static_cast<HingeJoint *>(joint->joint), cHingeCalls);
	else if (joint->type == KESTRUNE_SLIDER_JOINT)
	{
		// The downcast is unchecked and relies on the recorded type, tested just above.
		changeAxial(f, *joint, static_cast<SliderJoint *>(joint->joint), cSliderCalls);
		(void)SliderJointGetTranslation(static_cast<SliderJoint *>(joint->joint));
	}
}

// Each body's joint list holds exactly the joints recorded for it.
void walkJointLists(Fuzzer &f)
{
	BodyRecord *body = f.pickRigidBody();
	if (body == nullptr)
		return;
	size_t listed = 0;
	// Follows the library's own linked list from its head to the null that ends it.
	for (const JointListElement *element = RigidBodyGetJointsListC(body->rigid); element != nullptr; element = element->next)
	{
		++listed;
		// The membership test finds a foreign joint and the count after the loop finds a missing
		// one; neither would do alone.
		if (JointGetBody1(element->joint) != body->rigid && JointGetBody2(element->joint) != body->rigid)
			f.fail("a body's joint list holds a joint not of the body");
	}
	const auto &joints = jointsOf(f);
	// A joint of a body with itself is in its list twice.
	size_t recorded = 0;
	// A joint of the body with itself adds 1 for each side, 2 in all, to match its two list
	// elements.
	for (const JointRecord &joint : joints)
		recorded += (joint.body1 == body ? 1 : 0) + (joint.body2 == body ? 1 : 0);
	if (listed != recorded)
		f.fail("a body's joint list does not hold its joints");
}

void destroyJoint(Fuzzer &f)
{
	JointRecord *joint = pickJoint(f);
	if (joint == nullptr)
		return;
	DynamicsWorld *world = joint->world->dynamics;
	const uint32_t before = DynamicsWorldGetNbJoints(world);
	// The destroyer takes the address of a handle and is expected to clear it, so it gets a local
	// copy, which is then checked for null.
	Joint *handle = joint->joint;
	DynamicsWorldDestroyJoint(world, &handle);
	// Adding 1 to the new count avoids an unsigned subtraction that would wrap at zero.
	if (handle != nullptr || DynamicsWorldGetNbJoints(world) + 1 != before)
		f.fail("a joint's destroyer left the joint or the caller's handle");
	auto &joints = jointsOf(f);
	// Nothing has touched the vector since the pick, so the pointer still gives the index of the
	// record to erase.
	joints.erase(joints.begin() + (joint - joints.data()));
}

// One of a joint's bodies, through either destroyer: its joints go with it.
void destroyJointedBody(Fuzzer &f)
{
	JointRecord *joint = pickJoint(f);
	if (joint == nullptr)
		return;
	// Refers to the body's record and not to the joint's, which vanishes when the body is
	// forgotten.
	BodyRecord &body = f.random().chance(0.5) ? *joint->body1 : *joint->body2;
	DynamicsWorld *world = body.world->dynamics;
	const auto &joints = jointsOf(f);
	// Counted before the body is forgotten, as the hook then erases these records. A joint of the
	// body with itself counts once here, being one joint of the world, unlike in the walk over the
	// body's list.
	const auto itsJoints = static_cast<uint32_t>(std::count_if(
	    joints.begin(), joints.end(), [&](const JointRecord &other) { return other.body1 == &body || other.body2 == &body; }));
	const uint32_t before = DynamicsWorldGetNbJoints(world);
	// A rigid body is also a collision body of its world, so both destroyers must take its joints
	// along.
	if (f.random().chance(0.5))
		DynamicsWorldDestroyRigidBody(world, &body.rigid);
	else
		CollisionWorldDestroyCollisionBody(body.world->world, &body.body);
	// From here on `joint` and `body` may refer to records that are gone; the check below uses
	// only the world and the numbers saved before.
	f.forgetBody(body);
	// With 5 joints before and 2 of them on the body, 3 must be left.
	if (DynamicsWorldGetNbJoints(world) + itsJoints != before)
		f.fail("a destroyed body's joints were not destroyed with it");
}

// Every action in the table copes with a run that has no joints or no rigid bodies yet by
// returning early.
const bool cRegistered = fuzz::registerFamily("joints", {
                                                            {"create joint", 6, createJoint},
                                                            {"create joint of no kind", 1, createJointOfNoKind},
                                                            {"change joint", 6, changeJoint},
                                                            {"walk joint lists", 2, walkJointLists},
                                                            {"destroy joint", 2, destroyJoint},
                                                            {"destroy jointed body", 1, destroyJointedBody},
                                                        });

} // namespace
