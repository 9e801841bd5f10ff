#pragma once

#include "engine/interface_types.h"

namespace kestrune {

// How the materials of two bodies in contact combine into the contact's own values.

// The geometric mean of the two friction coefficients.
float combinedFriction(const Material &a, const Material &b);
// The larger of the two bouncinesses.
float combinedBounciness(const Material &a, const Material &b);
// The mean of the two rolling resistances.
float combinedRollingResistance(const Material &a, const Material &b);

} // namespace kestrune
