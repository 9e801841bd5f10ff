#include "engine/shapes/capsule_shape.h"

#include "engine/shapes/bullet_child_shape.h"
#include "engine/shapes/sphere_shape.h"

#include <cmath>

namespace kestrune {

namespace {

constexpr float cTwoFifths = 0.4f;
constexpr float cOneTwelfth = static_cast<float>(1.0 / 12.0);
// Below this value of |D|²·|n|²·sin²(angle), absolute, a ray counts as parallel to the axis and can meet only a cap.
constexpr float cParallelThreshold = 0.01f;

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
	// A capsule of no size is a point, with no moment about any axis; its shares below would be 0/0.
	if (denominator == 0.0f)
	{
		outTensor.setToZero();
		return;
	}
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

bool CapsuleShape::raycastCap(const Vector3 &centre, const Ray &localRay, RaycastInfo &outHit) const
{
	Vector3 point;
	float fraction;
	if (!SphereShape::raycastSphere(centre, mRadius, localRay, point, fraction))
		return false;
	writeHit(outHit, point, point - centre, fraction);
	return true;
}

bool CapsuleShape::raycast(const Ray &localRay, RaycastInfo &outHit) const
{
	// The segment against the infinite cylinder about the axis P-Q; where it meets the cylinder beyond an end, or runs
	// along the axis, the cap sphere at that end decides.
	const Vector3 n = localRay.point2 - localRay.point1;
	const Vector3 p(0.0f, -mHalfHeight, 0.0f);
	const Vector3 q(0.0f, mHalfHeight, 0.0f);
	const Vector3 d = q - p;
	const Vector3 m = localRay.point1 - p;
	const float mD = m.dot(d);
	const float nD = n.dot(d);
	const float dD = d.dot(d);

	// Both ends beyond the same cap's outermost plane: no hit.
	const float startAlongAxis = (localRay.point1 - Vector3(0.0f, (-mHalfHeight) - mRadius, 0.0f)).dot(d);
	if (startAlongAxis < 0.0f && (startAlongAxis + nD) < 0.0f)
		return false;
	const float withCaps = dD + ((2.0f * mRadius) * d.y);
	if (startAlongAxis > withCaps && (startAlongAxis + nD) > withCaps)
		return false;

	const float nN = n.dot(n);
	const float mN = m.dot(n);
	const float a = dD * nN - nD * nD;
	const float k = m.dot(m) - mRadius * mRadius;
	const float c = dD * k - mD * mD;
	if (std::fabs(a) < cParallelThreshold)
	{
		if (c > 0.0f)
			return false;
		if (mD < 0.0f)
			return raycastCap(p, localRay, outHit);
		if (mD > dD)
			return raycastCap(q, localRay, outHit);
		return false;
	}
	const float b = dD * mN - nD * mD;
	const float discriminant = b * b - a * c;
	if (discriminant < 0.0f)
		return false;
	const float t = (-b - std::sqrt(discriminant)) / a;
	const float alongAxis = mD + t * nD;
	if (alongAxis < 0.0f)
		return raycastCap(p, localRay, outHit);
	if (alongAxis > dD)
		return raycastCap(q, localRay, outHit);
	if (t < 0.0f || t > localRay.maxFraction)
		return false;
	const Vector3 point = localRay.point1 + t * n;
	const Vector3 fromP = point - p;
	const Vector3 onAxis = (fromP.dot(d) / d.lengthSquare()) * d;
	writeHit(outHit, point, (point - (p + onAxis)).getUnit(), t);
	return true;
}

bool CapsuleShape::testPointInside(const Vector3 &localPoint) const
{
	const float aboveTop = localPoint.y - mHalfHeight;
	const float aboveBottom = localPoint.y + mHalfHeight;
	const float xzSquare = localPoint.x * localPoint.x + localPoint.z * localPoint.z;
	const float radiusSquare = mRadius * mRadius;
	return (xzSquare < radiusSquare && localPoint.y < mHalfHeight && localPoint.y > -mHalfHeight) ||
		   (xzSquare + aboveTop * aboveTop) < radiusSquare || (xzSquare + aboveBottom * aboveBottom) < radiusSquare;
}

} // namespace kestrune
