// The value types (quaternions, transforms, matrices, boxes) with any floats, NaN and infinities included: the results
// may be anything, but no call may trip the sanitizers.

#include "fuzz.h"

namespace {

using fuzz::Fuzzer;
using fuzz::Random;

// The four parts are drawn separately, so the result is in general not of unit length and may hold
// NaN or infinities.
Quaternion rawQuaternion(Random &r)
{
	return Quaternion(r.anyFloat(), r.anyFloat(), r.anyFloat(), r.anyFloat());
}

Vector3 rawVector(Random &r)
{
	return Vector3(r.anyFloat(), r.anyFloat(), r.anyFloat());
}

// Calls the functions that return values first, while q still holds what was drawn, and then those
// that change q in place.
void quaternions(Fuzzer &f)
{
	Random &r = f.random();
	// Half of the runs take the generator's own quaternion and half take four raw floats, so both
	// kinds of input reach the functions below.
	Quaternion q = r.chance(0.5) ? r.anyQuaternion() : rawQuaternion(r);
	const Quaternion other = rawQuaternion(r);
	const Vector3 v = rawVector(r);
	const Matrix3x3 m = r.anyMatrix();
	// Left unset on purpose of the calls below, which take the addresses of angle and axis as
	// outputs. The second call writes over the results of the first.
	float angle;
	Vector3 axis;
	QuaternionGetRotationAngleAxis(&q, &angle, &axis);
	QuaternionGetRotationAngleAxisXYZ(&q, &angle, &axis.x, &axis.y, &axis.z);
	// The array only gives the returned values somewhere to go; nothing compares them. v doubles
	// as a set of Euler angles.
	const Quaternion results[] = {QuaternionFromMatrix(&m),        QuaternionSlerp(&q, &other, r.anyFloat()),
	                              QuaternionGetUnit(&q),           QuaternionNormalized(&q),
	                              QuaternionGetConjugate(&q),      QuaternionGetInverse(&q),
	                              QuaternionAdd(&q, &other),       QuaternionSub(&q, &other),
	                              QuaternionMul(&q, &other),       QuaternionFromEulerAngles(&v),
	                              QuaternionFromEulerAnglesXYZ(v.x, v.y, v.z)};
	(void)results;
	(void)QuaternionMulVector(&q, &v);
	(void)QuaternionGetMatrix(&q);
	(void)QuaternionGetDot(&q, &other);
	(void)QuaternionGetLength(&q);
	(void)QuaternionGetLengthSquare(&q);
	// From here each call works on what the one before left in q, so extreme values can build up
	// through the chain before it is normalised and inverted.
	QuaternionMulWith(&q, &other);
	QuaternionAddToThis(&q, &other);
	QuaternionSubFromThis(&q, &other);
	QuaternionMulThis(&q, r.anyFloat());
	QuaternionNormalize(&q);
	QuaternionInverse(&q);
	// These two set q afresh from the angles, so they come last. Placed earlier, they would throw
	// away the drawn values before the other functions had seen them.
	QuaternionInitWithEulerAngles(&q, &v);
	QuaternionInitWithEulerAnglesXYZ(&q, v.x, v.y, v.z);
}

void transforms(Fuzzer &f)
{
	Random &r = f.random();
	Transform t(rawVector(r), r.chance(0.5) ? r.anyQuaternion() : rawQuaternion(r));
	const Transform other = r.anyTransform();
	const Vector3 v = rawVector(r);
	const Matrix3x3 m = r.anyMatrix();
	// The same v serves as position and as rotation angles, and in reverse order for the XYZ form,
	// since any numbers will do.
	const Transform results[] = {TransformFromFromPosMatrix(&v, &m),  TransformFromPosRot(&v, &v),
	                             TransformFromPosRotXYZ(v.x, v.y, v.z, v.z, v.y, v.x),
	                             TransformGetInverse(&t),             TransformInterpolate(&t, &other, r.anyFloat()),
	                             TransformMul(&t, &other),            TransformGetIdentity()};
	(void)results;
	(void)TransformMulVector(&t, &v);
	float matrix[16];
	TransformGetOpenGLMatrix(&t, matrix);
	// Starts from a matrix the library wrote and replaces about one element in five, some 3 of the
	// 16. The setter thus gets input that is mostly well formed with a few arbitrary floats in it.
	for (float &element : matrix)
		element = r.chance(0.8) ? element : r.anyFloat();
	TransformSetOpenGLMatrix(&t, matrix);
	float x, y, z;
	TransformGetPositionXYZ(&t, &x, &y, &z);
	TransformSetPosition(&t, &v);
	const Quaternion q = rawQuaternion(r);
	TransformSetOrientation(&t, &q);
	TransformSetOrientationFromEulerXYZ(&t, v.x, v.y, v.z);
	(void)TransformGetPosition(&t);
	(void)TransformGetOrientation(&t);
	// Comes last because it discards the position and orientation that the getters above read.
	TransformSetToIdentity(&t);
}

void matrices(Fuzzer &f)
{
	Random &r = f.random();
	Matrix3x3 m = r.anyMatrix();
	const Matrix3x3 other = r.anyMatrix();
	const Vector3 v = rawVector(r);
	// Nine elements are made from the three parts of v, so a NaN or infinity in one part lands in
	// several places of the matrix.
	const Matrix3x3 results[] = {CreateMatrix(v.x, v.y, v.z, v.z, v.y, v.x, v.x, v.x, v.y),
	                             CreateIdentityMatrix(),
	                             MatrixGetTranspose(&m),
	                             MatrixGetInverse(&m),
	                             MatrixGetAbsoluteMatrix(&m),
	                             MatrixAdd(&m, &other),
	                             MatrixSub(&m, &other),
	                             MatrixNeg(&m),
	                             MatrixMul(&m, &other)};
	(void)results;
	// Unlike the floats, the index is kept to 0, 1 or 2, because a 3x3 matrix has no other row or
	// column.
	const int32_t index = static_cast<int32_t>(r.below(3));
	(void)MatrixGetRow(&m, index);
	(void)MatrixGetColumn(&m, index);
	(void)MatrixMulVector(&m, &v);
	(void)MatrixGetDeterminant(&m);
	(void)MatrixGetTrace(&m);
	// The scaling must come before the two resets, which overwrite every element and would leave
	// it nothing of the drawn matrix to work on.
	MatrixMulThis(&m, r.anyFloat());
	MatrixSetToIdentity(&m);
	MatrixSetToZero(&m);
}

void boxes(Fuzzer &f)
{
	Random &r = f.random();
	// The names state no order: low may exceed high on any axis.
	const Vector3 low = rawVector(r), high = rawVector(r), point = rawVector(r);
	// The same corners are passed both ways round. With low.x 2 and high.x -1, box is asked to run
	// from 2 to -1 and other from -1 to 2, so the tests below also meet inverted bounds.
	AABB box = CreateAABB(&low, &high);
	const AABB other = CreateAABB(&high, &low);
	const Vector3 triangle[3] = {rawVector(r), rawVector(r), rawVector(r)};
	const AABB aroundTriangle = CreateAABBForTriangle(triangle);
	(void)AABBGetCenter(&box);
	(void)AABBGetExtent(&box);
	(void)AABBGetVolume(&box);
	(void)AABBTestCollision(&box, &other);
	(void)AABBContains(&box, &aroundTriangle);
	(void)AABBContainsVector(&box, &point);
	(void)AABBTestCollisionTriangleAABB(&box, triangle);
	// The ray runs between the two corners that made the box, with any float as its fraction.
	const Ray ray{low, high, r.anyFloat()};
	(void)AABBTestRayIntersect(&box, &ray);
	// The calls that change box start here, after the tests, so those ran on the corners as drawn.
	AABBInflate(&box, r.anyFloat(), r.anyFloat(), r.anyFloat());
	AABBMergeWithAABB(&box, &other);
	AABBMergeTwoAABBs(&box, &other, &aroundTriangle);
	// Both corners are set to the same point, which leaves a box without volume for the two
	// getters that follow.
	AABBSetMin(&box, &point);
	AABBSetMax(&box, &point);
	(void)AABBGetMin(&box);
	(void)AABBGetMax(&box);
}

const bool cRegistered = fuzz::registerFamily("value types", {
                                                                 {"quaternion functions", 1, quaternions},
                                                                 {"transform functions", 1, transforms},
                                                                 {"matrix functions", 1, matrices},
                                                                 {"box functions", 1, boxes},
                                                             });

} // namespace
