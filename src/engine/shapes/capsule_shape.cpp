#include "engine/shapes/capsule_shape.h"

#include "engine/shapes/bullet_child_shape.h"

#include <cmath>

namespace kestrune {

namespace {

constexpr float cTwoFifths = 0.4f;
constexpr float cOneTwelfth = static_cast<float>(1.0 / 12.0);

} // namespace

CapsuleShape::CapsuleShape(float radius, float height) : mRadius(radius), mHalfHeight(height * 0.5f)
{
}

void CapsuleShape::getLocalBounds(Vector3 &outMin, Vector3 &outMax) const
{
	outMax = Vector3(mRadius, mHalfHeight + mRadius, mRadius);
	outMin = -outMax;
}

void CapsuleShape::computeLocalInertiaTensor(Matrix3x3 &outTensor, float mass) const
{
	// The cylinder and the two caps, each weighted by its share of the volume-like term (2r for the caps, 3H for the
	// cylinder), about the capsule's centre.
	const float height = mHalfHeight + mHalfHeight;
	const float radiusSquare = mRadius * mRadius;
	const float heightSquare = height * height;
	const float radiusSquareDoubled = radiusSquare + radiusSquare;
	const float denominator = (4.0f * mRadius) + (3.0f * height);
	const float capsMass = ((2.0f * mRadius) / denominator) * mass;
	const float cylinderMass = ((3.0f * height) / denominator) * mass;

	const float capsTerm = cTwoFifths * radiusSquareDoubled;
	const float capsOffsetTerm = ((0.75f * height) * mRadius) + (0.5f * heightSquare);
	const float cylinderTerm = (0.25f * radiusSquare) + (cOneTwelfth * heightSquare);
	const float across = (capsMass * (capsTerm + capsOffsetTerm)) + (cylinderMass * cylinderTerm);
	const float along = (capsMass * capsTerm) + ((cylinderMass * 0.25f) * radiusSquareDoubled);
	outTensor = Matrix3x3(across, 0.0f, 0.0f, 0.0f, along, 0.0f, 0.0f, 0.0f, across);
}

std::unique_ptr<BulletChildShape> CapsuleShape::createBulletChildShape() const
{
	// Bullet's capsule is the y segment of the given height with the radius as its margin: the same geometry.
	auto child = std::make_unique<BulletChildShape>();
	child->shape = std::make_unique<btCapsuleShape>(std::fabs(mRadius), std::fabs(mHalfHeight + mHalfHeight));
	return child;
}

} // namespace kestrune
