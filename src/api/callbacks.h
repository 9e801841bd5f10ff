#pragma once

// The adapters that carry the engine's query reports to the caller's C functions. Each holds one pointer, read
// afresh at every report, so that a callback that replaces or clears it takes effect at the next report.

#include "engine/interface_types.h"

#include "engine/queries/collision_callback.h"
#include "engine/queries/overlap_callback.h"
#include "engine/queries/raycast_callback.h"

struct ImpRaycastCallback : kestrune::RaycastCallback
{
	constexpr ImpRaycastCallback() = default;

	// No function set: 0, which ends the cast.
	float notifyRaycastHit(const RaycastInfo &hit) override;

	RaycastCallbackFunction mCallback = nullptr;
};

struct ImpOverlapCallback : kestrune::OverlapCallback
{
	constexpr ImpOverlapCallback() = default;

	void notifyOverlap(CollisionBody *body) override;

	OverlapCallbackFunction mCallback = nullptr;
};

struct ImpCollisionCallback : kestrune::CollisionCallback
{
	constexpr ImpCollisionCallback() = default;

	// The report travels as the header's record, on this function's stack.
	void notifyContact(const CollisionCallbackInfo &info) override;

	CollisionCallbackFunction mCallback = nullptr;
};

// The Linux builds export the three adapters, and the public header declares them; the Windows builds do not, so the
// library's own files declare them here.
#if defined(_WIN32)
extern ImpRaycastCallback gRaycastCallback;
extern ImpOverlapCallback gOverlapCallback;
extern ImpCollisionCallback gCollisionCallback;
#endif
