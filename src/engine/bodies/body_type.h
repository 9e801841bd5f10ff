#pragma once

#include "engine/interface_types.h"

#include <cstdint>

namespace kestrune {

// A body's type, with the header's codes; it crosses the interface as a 32-bit integer.
enum class BodyType : int32_t
{
	Static = KESTRUNE_STATIC_BODY,
	Kinematic = KESTRUNE_KINEMATIC_BODY,
	Dynamic = KESTRUNE_DYNAMIC_BODY
};

} // namespace kestrune

// Beside the other engine names that the interface files use unqualified.
using kestrune::BodyType;
