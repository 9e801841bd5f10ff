#pragma once

#include "engine/interface_types.h"

namespace kestrune {

// Receives the hits of a world ray cast, one call per proxy shape hit, in the order the tree yields them.
class RaycastCallback
{
public:
	virtual ~RaycastCallback() = default;

	// What the cast does next: 0 ends it, a positive value shortens the ray to at most that fraction, a negative
	// value or NaN ignores the hit. The record lives only during the call.
	virtual float notifyRaycastHit(const RaycastInfo &hit) = 0;
};

} // namespace kestrune
