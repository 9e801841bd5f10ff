#include "engine/math/quaternion.h"

#include <cmath>

namespace kestrune {

namespace {

// Below this 1 - cos θ the two rotations are too close for sin θ to be divided by: interpolate linearly.
constexpr float cSlerpLinearThreshold = 0.00001f;

// The two factors every branch of the matrix conversion uses: half of r = √(d + 1), and s = 0.5 / r.
struct BranchRoot
{
	float halfRoot;
	float scale;
};

BranchRoot branchRoot(float diagonalTerm)
{
	const float root = std::sqrt(diagonalTerm + 1.0f);
	return {0.5f * root, 0.5f / root};
}

// Each branch divides by the largest of the four components, which the trace or the largest diagonal element picks.
Quaternion fromTraceBranch(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
{
	const BranchRoot r = branchRoot((m00 + m11) + m22);
	return Quaternion((m21 - m12) * r.scale, (m02 - m20) * r.scale, (m10 - m01) * r.scale, r.halfRoot);
}

Quaternion fromXBranch(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
{
	// z from the sum m20 + m02, as in the Z-branch, so that a rotation matrix converts back to its own quaternion.
	const BranchRoot r = branchRoot((m00 - m11) - m22);
	return Quaternion(r.halfRoot, (m01 + m10) * r.scale, (m20 + m02) * r.scale, (m21 - m12) * r.scale);
}

Quaternion fromYBranch(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
{
	const BranchRoot r = branchRoot((m11 - m22) - m00);
	return Quaternion((m01 + m10) * r.scale, r.halfRoot, (m12 + m21) * r.scale, (m02 - m20) * r.scale);
}

Quaternion fromZBranch(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
{
	const BranchRoot r = branchRoot((m22 - m00) - m11);
	return Quaternion((m20 + m02) * r.scale, (m12 + m21) * r.scale, r.halfRoot, (m10 - m01) * r.scale);
}

Quaternion fromMatrix(const Matrix3x3 &matrix)
{
	const Vector3 &r0 = matrix.rows[0];
	const Vector3 &r1 = matrix.rows[1];
	const Vector3 &r2 = matrix.rows[2];
	// Strict comparisons: of two equal diagonal elements neither counts as larger, and a NaN trace takes the trace branch.
	const float trace = (r0.x + r1.y) + r2.z;
	auto branch = fromTraceBranch;
	if (trace < 0.0f)
	{
		if (r1.y > r0.x)
			branch = r2.z > r1.y ? fromZBranch : fromYBranch;
		else
			branch = r2.z > r0.x ? fromZBranch : fromXBranch;
	}
	return branch(r0.x, r0.y, r0.z, r1.x, r1.y, r1.z, r2.x, r2.y, r2.z);
}

} // namespace

Quaternion::Quaternion(const Matrix3x3 &matrix) : Quaternion(fromMatrix(matrix))
{
}

Quaternion Quaternion::fromEulerAngles(float angleX, float angleY, float angleZ)
{
	const float halfX = angleX * 0.5f;
	const float halfY = angleY * 0.5f;
	const float halfZ = angleZ * 0.5f;
	const float sx = std::sin(halfX), cx = std::cos(halfX);
	const float sy = std::sin(halfY), cy = std::cos(halfY);
	const float sz = std::sin(halfZ), cz = std::cos(halfZ);
	const float cc = cy * cz, sc = sy * cz, cs = cy * sz, ss = sy * sz;
	// qz·qy·qx, expanded.
	Quaternion result(sx * cc - cx * ss, cx * sc + sx * cs, cx * cs - sx * sc, cx * cc + sx * ss);
	result.normalize();
	return result;
}

Matrix3x3 Quaternion::getMatrix() const
{
	// 2 / |q|² scales the products, so any length rotates; a zero (or underflowed, or NaN) length gives s = 0.
	const float n = lengthSquare();
	const float s = n > 0.0f ? 2.0f / n : 0.0f;
	const float xs = x * s, ys = y * s, zs = z * s;
	const float wx = w * xs, wy = w * ys, wz = w * zs;
	const float xx = x * xs, xy = x * ys, xz = x * zs;
	const float yy = y * ys, yz = y * zs, zz = z * zs;
	return Matrix3x3((1.0f - yy) - zz, xy - wz, xz + wy, //
	                 xy + wz, (1.0f - xx) - zz, yz - wx, //
	                 xz - wy, yz + wx, (1.0f - xx) - yy);
}

void Quaternion::getRotationAngleAxis(float &outAngle, Vector3 &outAxis) const
{
	const float angle = std::acos(w) * 2.0f;
	const Vector3 axis = getVectorV().getUnit();
	outAngle = angle;
	outAxis = axis;
}

Quaternion Quaternion::slerp(const Quaternion &from, const Quaternion &to, float t)
{
	// q and -q are the same rotation: go the shorter way by flipping the end's weight.
	float cosTheta = from.dot(to);
	float sign = 1.0f;
	if (cosTheta < 0.0f)
	{
		cosTheta = -cosTheta;
		sign = -1.0f;
	}
	if (1.0f - cosTheta < cSlerpLinearThreshold)
		return from * (1.0f - t) + to * (t * sign);
	const float theta = std::acos(cosTheta);
	const float sinTheta = std::sin(theta);
	const float fromWeight = std::sin((1.0f - t) * theta) / sinTheta;
	const float toWeight = (std::sin(t * theta) / sinTheta) * sign;
	return from * fromWeight + to * toWeight;
}

} // namespace kestrune
