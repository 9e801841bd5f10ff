#pragma once

#include "engine/interface_types.h"

namespace kestrune {

// Receives the bodies an overlap query finds, each once per query.
class OverlapCallback
{
public:
	virtual ~OverlapCallback() = default;

	virtual void notifyOverlap(CollisionBody *body) = 0;
};

} // namespace kestrune
