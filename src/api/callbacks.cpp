/*
 * Routes engine notifications to C function pointers, one global slot for each of raycast, overlap
 * and collision. The setters replace what a slot holds, so a second registration displaces the
 * first, and null switches that notification off.
 */
#include "api/callbacks.h"

// Constant-initialised: the pointers are null before any code of the library runs.
ImpRaycastCallback gRaycastCallback;
ImpOverlapCallback gOverlapCallback;
ImpCollisionCallback gCollisionCallback;

float ImpRaycastCallback::notifyRaycastHit(const RaycastInfo &hit)
{
	// Read once into a local, so the pointer tested is the pointer called even if the callback
	// replaces itself while running.
	const RaycastCallbackFunction function = mCallback;
	if (function == nullptr)
		return 0.0f;
	return function(&hit);
}

void ImpOverlapCallback::notifyOverlap(CollisionBody *body)
{
	const OverlapCallbackFunction function = mCallback;
	if (function != nullptr)
		function(body);
}

void ImpCollisionCallback::notifyContact(const CollisionCallbackInfo &info)
{
	const CollisionCallbackFunction function = mCallback;
	if (function == nullptr)
		return;
	// The pair lives on this stack frame: the callback must copy what it wants to keep after
	// returning.
	const CollisionPairInfo pair{info.contactManifoldElements, info.body1, info.body2, info.proxyShape1,
								 info.proxyShape2};
	function(&pair);
}

KESTRUNE_API void SetRaycastCallback(RaycastCallbackFunction callback)
{
	gRaycastCallback.mCallback = callback;
}

KESTRUNE_API RaycastCallbackFunction GetRaycastCallback(void)
{
	return gRaycastCallback.mCallback;
}

KESTRUNE_API void SetOverlapCallback(OverlapCallbackFunction callback)
{
	gOverlapCallback.mCallback = callback;
}

KESTRUNE_API OverlapCallbackFunction GetOverlapCallback(void)
{
	return gOverlapCallback.mCallback;
}

KESTRUNE_API void SetCollisionCallback(CollisionCallbackFunction callback)
{
	gCollisionCallback.mCallback = callback;
}

KESTRUNE_API CollisionCallbackFunction GetCollisionCallback(void)
{
	return gCollisionCallback.mCallback;
}
