#pragma once

#include "engine/math/transform.h"

namespace kestrune {

// The transform of the PosRot exports: the position as given, the orientation from Euler angles in radians about
// x, y and z, not normalised further.
inline Transform posRotTransform(const Vector3 &position, const Vector3 &eulerAngles)
{
	return Transform(position, eulerAngles);
}

// The same transform for the PosRotXYZ exports, from six floats: position x, y, z, then the angles about x, y, z.
inline Transform posRotTransform(float x, float y, float z, float angleX, float angleY, float angleZ)
{
	return posRotTransform(Vector3(x, y, z), Vector3(angleX, angleY, angleZ));
}

} // namespace kestrune
