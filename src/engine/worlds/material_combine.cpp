/*
 * Each function turns two materials into one contact value: inputs 0.25 and 1 give friction 0.5,
 * bounciness 1 and rolling resistance 0.625.
 */
#include "engine/worlds/material_combine.h"

#include <algorithm>
#include <cmath>

namespace kestrune {

float combinedFriction(const Material &a, const Material &b)
{
	return std::sqrt(a.frictionCoefficient * b.frictionCoefficient);
}

float combinedBounciness(const Material &a, const Material &b)
{
	return std::max(a.bounciness, b.bounciness);
}

float combinedRollingResistance(const Material &a, const Material &b)
{
	return (a.rollingResistance + b.rollingResistance) * 0.5f;
}

} // namespace kestrune
