/*
 * C functions over a collision body, each forwarding to a method of the body it is given. Placing
 * the body and attaching shapes both accept a transform as six floats, two vectors or a ready
 * record; the exports wrap that form in a small callable and hand it to one of two templates,
 * which test the pointers and build the transform only when it is needed. The calls that change
 * the body directly here run inside a boundary wrapper, while the queries call the body straight.
 * The proxies handed out here are the objects that the ProxyShape functions work on.
 */
#include "engine/interface_types.h"

#include "api/boundary.h"
#include "api/pos_rot.h"
#include "engine/bodies/collision_body.h"

using kestrune::catchAtBoundary;
using kestrune::createOrNull;
using kestrune::posRotTransform;

namespace {

// Every transform setter of a body, whatever form the transform came in; virtual, so a rigid body's own runs. The
// caller's records are read only once the body has passed its test.
template <typename MakeTransform> void setTransform(CollisionBody *body, MakeTransform makeTransform)
{
	if (body == nullptr)
		return;
	// The transform is built inside the wrapped lambda, so building it and applying it are covered
	// by the same boundary.
	catchAtBoundary([&] { body->setTransform(makeTransform()); });
}

// The attachments with mass 1, whatever form the local-to-body transform came in; on a rigid body too they leave its
// mass properties as they were.
template <typename MakeTransform>
ProxyShape *addCollisionShape(CollisionBody *body, CollisionShape *shape, MakeTransform makeTransform)
{
	// Both tests come before makeTransform is called, so with a null body or a null shape the
	// transform pointers are not followed and may be null themselves.
	if (body == nullptr)
		return nullptr;
	if (shape == nullptr)
		return nullptr;
	return createOrNull([&] { return body->addCollisionShape(shape, makeTransform()); });
}

} // namespace

KESTRUNE_API void CollisionBodySetPosRotXYZ(CollisionBody *body, float x, float y, float z, float angleX, float angleY,
                                            float angleZ)
{
	setTransform(body, [=] { return posRotTransform(x, y, z, angleX, angleY, angleZ); });
}

KESTRUNE_API void CollisionBodySetPosRot(CollisionBody *body, const Vector3 *position, const Vector3 *eulerAngles)
{
	// The capture copies the two pointers, not the vectors. They are followed when setTransform
	// calls the lambda, so both must be valid whenever the body is not null.
	setTransform(body, [=] { return posRotTransform(*position, *eulerAngles); });
}

KESTRUNE_API const Transform *CollisionBodyGetTransform(CollisionBody *body)
{
	// Hands out the address of the body's own transform rather than a copy, so there is no neutral
	// answer to give for a null body: the caller must pass a real one.
	return &body->getTransform();
}

KESTRUNE_API void CollisionBodySetTransform(CollisionBody *body, const Transform *transform)
{
	setTransform(body, [=] { return *transform; });
}

KESTRUNE_API int32_t CollisionBodyGetType(CollisionBody *body)
{
	if (body == nullptr)
		return KESTRUNE_NO_BODY_TYPE;
	return static_cast<int32_t>(body->getType());
}

KESTRUNE_API void CollisionBodySetType(CollisionBody *body, int32_t type)
{
	if (body == nullptr)
		return;
	// The number is converted without a range test here, so the caller has to pass one of
	// BodyType's values.
	catchAtBoundary([body, type] { body->setType(static_cast<BodyType>(type)); });
}

KESTRUNE_API void CollisionBodySetIsActive(CollisionBody *body, bool active)
{
	// A null body is not caught here but passed on to BodySetIsActive as it is.
	BodySetIsActive(body, active);
}

KESTRUNE_API ProxyShape *CollisionBodyAddCollisionShapePosRotXYZ(CollisionBody *body, CollisionShape *shape, float x, float y,
                                                                 float z, float angleX, float angleY, float angleZ)
{
	return addCollisionShape(body, shape, [=] { return posRotTransform(x, y, z, angleX, angleY, angleZ); });
}

KESTRUNE_API ProxyShape *CollisionBodyAddCollisionShapePosRot(CollisionBody *body, CollisionShape *shape, const Vector3 *position,
                                                              const Vector3 *eulerAngles)
{
	return addCollisionShape(body, shape, [=] { return posRotTransform(*position, *eulerAngles); });
}

KESTRUNE_API ProxyShape *CollisionBodyAddCollisionShape(CollisionBody *body, CollisionShape *shape, const Transform *transform)
{
	return addCollisionShape(body, shape, [=] { return *transform; });
}

KESTRUNE_API ProxyShape *CollisionBodyAddCollisionShapeAtCenter(CollisionBody *body, CollisionShape *shape)
{
	// The function itself is passed as the callable and is called only after both pointers have
	// passed. With the identity transform, the shape's frame coincides with the body's own.
	return addCollisionShape(body, shape, Transform::identity);
}

KESTRUNE_API void CollisionBodyRemoveCollisionShape(CollisionBody *body, ProxyShape *proxyShape)
{
	if (body == nullptr)
		return;
	if (proxyShape == nullptr)
		return;
	// The proxy comes by value, so the caller's variable still holds the old pointer afterwards
	// and must not be used as a live proxy.
	catchAtBoundary([body, proxyShape] { body->removeCollisionShape(proxyShape); });
}

KESTRUNE_API bool CollisionBodyTestPointInside(CollisionBody *body, const Vector3 *worldPoint)
{
	if (body == nullptr)
		return false;
	return body->testPointInside(*worldPoint);
}

KESTRUNE_API bool CollisionBodyRaycast(CollisionBody *body, const Ray *ray, RaycastInfo *outHit)
{
	if (body == nullptr)
		return false;
	// A null body returns before outHit is touched, so the record is worth reading only after a
	// true result.
	return body->raycast(*ray, *outHit);
}

KESTRUNE_API bool CollisionBodyTestAABBOverlap(CollisionBody *body, const AABB *box)
{
	if (body == nullptr)
		return false;
	return body->testAABBOverlap(*box);
}

KESTRUNE_API AABB CollisionBodyGetAABB(CollisionBody *body)
{
	if (body == nullptr)
		return AABB();
	return body->getAABB();
}

KESTRUNE_API ProxyShape *CollisionBodyGetProxyShapesList(CollisionBody *body)
{
	if (body == nullptr)
		return nullptr;
	// One proxy is returned; the following ones are reached from it through ProxyShapeGetNext.
	return body->getProxyShapesList();
}

KESTRUNE_API ProxyShape *CollisionBodyGetProxyShapesListC(CollisionBody *body)
{
	// A second exported name for the same list. It goes through the first function, so the null
	// case is the same in both.
	return CollisionBodyGetProxyShapesList(body);
}

KESTRUNE_API Vector3 CollisionBodyGetWorldPoint(CollisionBody *body, const Vector3 *localPoint)
{
	// The fallback is an ordinary Vector3, so a caller who must tell a null body from a real
	// answer has to test the pointer beforehand. The three conversions below follow the same rule.
	if (body == nullptr)
		return Vector3();
	return body->getWorldPoint(*localPoint);
}

KESTRUNE_API Vector3 CollisionBodyGetWorldVector(CollisionBody *body, const Vector3 *localVector)
{
	if (body == nullptr)
		return Vector3();
	return body->getWorldVector(*localVector);
}

KESTRUNE_API Vector3 CollisionBodyGetLocalPoint(CollisionBody *body, const Vector3 *worldPoint)
{
	if (body == nullptr)
		return Vector3();
	return body->getLocalPoint(*worldPoint);
}

KESTRUNE_API Vector3 CollisionBodyGetLocalVector(CollisionBody *body, const Vector3 *worldVector)
{
	if (body == nullptr)
		return Vector3();
	return body->getLocalVector(*worldVector);
}
