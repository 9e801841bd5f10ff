/*
 * Passes identity, sleep, activity and user data requests from C callers on to the engine's Body.
 * Where a function tests body for null, a getter answers with 0, false or null and a setter does
 * nothing. The collision and rigid body exports reuse some of these.
 */
#include "engine/interface_types.h"

#include "api/boundary.h"
#include "engine/bodies/body.h"

using kestrune::catchAtBoundary;

KESTRUNE_API uint32_t BodyGetId(Body *body)
{
	if (body == nullptr)
		return 0;
	return body->getId();
}

KESTRUNE_API bool BodyIsAllowedToSleep(Body *body)
{
	if (body == nullptr)
		return false;
	return body->isAllowedToSleep();
}

KESTRUNE_API void BodySetIsAllowedToSleep(Body *body, bool allowed)
{
	if (body == nullptr)
		return;
	body->setIsAllowedToSleep(allowed);
}

KESTRUNE_API void BodySetIsSleeping(Body *body, bool sleeping)
{
	if (body == nullptr)
		return;
	body->setIsSleeping(sleeping);
}

KESTRUNE_API bool BodyIsSleeping(Body *body)
{
	return body->isSleeping();
}

KESTRUNE_API bool BodyIsActive(Body *body)
{
	if (body == nullptr)
		return false;
	return body->isActive();
}

KESTRUNE_API void BodySetIsActive(Body *body, bool active)
{
	if (body == nullptr)
		return;
	// Of the setters here, only this one goes through the exception boundary; a throw ends here
	// and the caller gets no sign of it.
	catchAtBoundary([body, active] { body->setIsActive(active); });
}

KESTRUNE_API void *BodyGetUserData(Body *body)
{
	if (body == nullptr)
		return nullptr;
	return body->getUserData();
}

KESTRUNE_API void BodySetUserData(Body *body, void *userData)
{
	if (body == nullptr)
		return;
	body->setUserData(userData);
}
