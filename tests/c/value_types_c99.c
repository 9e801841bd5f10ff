/* A C99 caller of the value-type functions, built from the public header alone. On Linux x86-64 the functions that
 * return a Vector3 or a Quaternion are reached through the header's result-pointer wrappers, so this checks that the
 * results arrive whole, also when the same record is both input and result; on the 32-bit builds, that the hidden
 * result pointer leaves the stack as the platform's convention says. The body, proxy-shape and contact functions with
 * value results, and the query callbacks, are called as a C program calls them too. */

#include <kestrune.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>

/* Failed checks only add to this count and the run goes on, so one run reports every mismatch;
   main turns the count into the exit status. */
static int gFailures = 0;

static uint32_t bitsOf(float value)
{
	uint32_t bits;
	/* Copying the bytes is the well-defined way to see the bits; reading the float through a
	   uint32_t pointer would break C's aliasing rules. */
	memcpy(&bits, &value, sizeof bits);
	return bits;
}

/* Compares bit patterns, so that -0 and +0 differ. */
static void expectFloats(int line, const char *what, const void *record, size_t size, const float *expected, size_t count)
{
	float actual[16];
	size_t i;
	/* The size test comes before the copy: it keeps the record within the 16-float buffer and
	   catches a record whose size is not exactly that of the listed floats, such as one with
	   padding. */
	if (size != count * sizeof(float) || count > 16)
	{
		printf("line %d: %s: %u bytes, expected %u floats\n", line, what, (unsigned)size, (unsigned)count);
		++gFailures;
		return;
	}
	memcpy(actual, record, size);
	for (i = 0; i < count; ++i)
	{
		if (bitsOf(actual[i]) != bitsOf(expected[i]))
		{
			/* The hexadecimal form shows differences that %g rounds away. */
			printf("line %d: %s[%u] = %g (0x%08lX), expected %g (0x%08lX)\n", line, what, (unsigned)i, actual[i],
			       (unsigned long)bitsOf(actual[i]), expected[i], (unsigned long)bitsOf(expected[i]));
			++gFailures;
		}
	}
}

/* The record must be an lvalue, because its address is taken. The number of listed values sets the
   expected size, and integers in the list become floats, so a negative zero has to be written
   -0.0f: a plain -0 is the integer 0 and becomes +0. */
#define EXPECT_RECORD(record, ...)                                                                                               \
	do                                                                                                                           \
	{                                                                                                                            \
		const float expected_[] = {__VA_ARGS__};                                                                                 \
		expectFloats(__LINE__, #record, &(record), sizeof(record), expected_, sizeof expected_ / sizeof expected_[0]);           \
	} while (0)

#define EXPECT_TRUE(condition)                                                                                                   \
	do                                                                                                                           \
	{                                                                                                                            \
		if (!(condition))                                                                                                        \
		{                                                                                                                        \
			printf("line %d: %s is false\n", __LINE__, #condition);                                                              \
			++gFailures;                                                                                                         \
		}                                                                                                                        \
	} while (0)

static Vector3 vector3(float x, float y, float z)
{
	Vector3 v;
	v.x = x;
	v.y = y;
	v.z = z;
	return v;
}

static Quaternion quaternion(float x, float y, float z, float w)
{
	Quaternion q;
	q.x = x;
	q.y = y;
	q.z = z;
	q.w = w;
	return q;
}

static void quaternionResults(void)
{
	Quaternion i = quaternion(1, 0, 0, 0), j = quaternion(0, 1, 0, 0), k = quaternion(0, 0, 1, 0);
	Quaternion q, doubled = quaternion(0, 0, 0, 2), general = quaternion(1, 2, 3, 4);
	Vector3 v = vector3(1, 0, 0);

	q = QuaternionIdentity();
	EXPECT_RECORD(q, 0, 0, 0, 1);
	/* i·j = k but j·i = -k, so the pair of calls would expose swapped operands. */
	q = QuaternionMul(&i, &j);
	EXPECT_RECORD(q, 0, 0, 1, 0);
	q = QuaternionMul(&j, &i);
	EXPECT_RECORD(q, 0, 0, -1, 0);

	/* The same record as input and result. */
	k = QuaternionMul(&k, &k);
	EXPECT_RECORD(k, 0, 0, 0, -1);
	i = QuaternionMul(&i, &j);
	EXPECT_RECORD(i, 0, 0, 1, 0);
	general = QuaternionGetConjugate(&general);
	EXPECT_RECORD(general, -1, -2, -3, 4);
	/* The input has squared length 30, yet the expected result is not divided by 30: this inverse
	   is expected to be the plain conjugate, which undoes the call above exactly. */
	general = QuaternionGetInverse(&general);
	EXPECT_RECORD(general, 1, 2, 3, 4);
	doubled = QuaternionNormalized(&doubled);
	EXPECT_RECORD(doubled, 0, 0, 0, 1);

	/* The quaternion is deliberately not of unit length: q·v·q* scales by the squared length, so
	   (1, 0, 0) becomes (4, 0, 0). */
	q = quaternion(0, 0, 0, 2);
	v = QuaternionMulVector(&q, &v);
	EXPECT_RECORD(v, 4, 0, 0);
	q = QuaternionAdd(&q, &j);
	EXPECT_RECORD(q, 0, 1, 0, 2);
	q = QuaternionSub(&q, &j);
	EXPECT_RECORD(q, 0, 0, 0, 2);

	q = QuaternionFromEulerAnglesXYZ(0, 0, 0);
	EXPECT_RECORD(q, 0, 0, 0, 1);
	/* With equal ends the angle between them is zero, where a division by its sine would give NaN. */
	q = QuaternionSlerp(&q, &q, 0.5f);
	EXPECT_RECORD(q, 0, 0, 0, 1);
	/* The length is a rounded square root of 30, so its square gets only a lower bound, while the
	   dot product 1 + 4 + 9 + 16 is exact in float. */
	EXPECT_TRUE(QuaternionGetLength(&general) * QuaternionGetLength(&general) > 29.99f);
	EXPECT_TRUE(QuaternionGetDot(&general, &general) == 30.0f);
}

static void transformResults(void)
{
	Transform t, inverse, composed;
	Vector3 point = vector3(1, 0, 0);

	t.position = vector3(1, 0, 0);
	/* A length of 2 scales the point by 4 before the position is added: 4·1 + 1 = 5. */
	t.orientation = quaternion(0, 0, 0, 2);
	point = TransformMulVector(&t, &point);
	EXPECT_RECORD(point, 5, 0, 0);

	t.orientation = QuaternionIdentity();
	t.position = vector3(1, 2, 3);
	inverse = TransformGetInverse(&t);
	/* Position comes first, then orientation. Conjugating the identity negates its zero
	   components, and the bit comparison tells those -0 from +0. */
	EXPECT_RECORD(inverse, -1, -2, -3, -0.0f, -0.0f, -0.0f, 1);
	composed = TransformMul(&t, &inverse);
	EXPECT_RECORD(composed.position, 0, 0, 0);
	t = TransformGetIdentity();
	EXPECT_RECORD(t, 0, 0, 0, 0, 0, 0, 1);
	t = TransformFromPosRotXYZ(4, 5, 6, 0, 0, 0);
	EXPECT_RECORD(t, 4, 5, 6, 0, 0, 0, 1);
	/* The returned pointer must lead into t itself, just past the three floats of its position,
	   not to a copy. */
	EXPECT_TRUE((void *)TransformGetOrientation(&t) == (void *)((char *)&t + 12));
}

static void matrixResults(void)
{
	Matrix3x3 m = CreateMatrix(1, 2, 3, 4, 5, 6, 7, 8, 9), identity = CreateIdentityMatrix(), inverse;
	Vector3 v = vector3(1, 0, 0), row, column;

	/* Indices start at zero and the values are given row by row, so row 1 is 4, 5, 6 and column 1
	   is 2, 5, 8. */
	row = MatrixGetRow(&m, 1);
	EXPECT_RECORD(row, 4, 5, 6);
	column = MatrixGetColumn(&m, 1);
	EXPECT_RECORD(column, 2, 5, 8);
	v = MatrixMulVector(&m, &v);
	EXPECT_RECORD(v, 1, 4, 7);
	/* Input and result are the same matrix: writing entries while others are still to be read
	   would lose half of them. */
	m = MatrixGetTranspose(&m);
	EXPECT_RECORD(m, 1, 4, 7, 2, 5, 8, 3, 6, 9);
	inverse = MatrixGetInverse(&identity);
	/* The zeros at odd places in the list are expected as -0, as a negated zero cofactor gives. */
	EXPECT_RECORD(inverse, 1, -0.0f, 0, -0.0f, 1, -0.0f, 0, -0.0f, 1);
	EXPECT_TRUE(MatrixGetTrace(&m) == 15.0f);
}

static void boxResults(void)
{
	Vector3 minimum = vector3(-1, -1, -1), maximum = vector3(3, 3, 3), centre, extent;
	AABB box = CreateAABB(&minimum, &maximum), touching;
	Ray ray;

	centre = AABBGetCenter(&box);
	EXPECT_RECORD(centre, 1, 1, 1);
	/* The extent is the full width, 3 - (-1) = 4, not half of it. */
	extent = AABBGetExtent(&box);
	EXPECT_RECORD(extent, 4, 4, 4);
	EXPECT_TRUE(AABBGetVolume(&box) == 64.0f);

	/* This box shares only the plane x = 3 with the first, and touching counts as a collision. */
	minimum = vector3(3, 0, 0);
	maximum = vector3(4, 1, 1);
	touching = CreateAABB(&minimum, &maximum);
	EXPECT_TRUE(AABBTestCollision(&box, &touching));
	EXPECT_TRUE(AABBGetMin(&box) == (Vector3 *)&box);

	/* The ray runs 10 units along x and enters the box at x = -1, after 4 of them. A fraction of
	   0.35 ends at x = -1.5, short of the face; 0.4 just reaches it and counts as a hit. */
	ray.point1 = vector3(-5, 0.5f, 0.5f);
	ray.point2 = vector3(5, 0.5f, 0.5f);
	ray.maxFraction = 0.35f;
	EXPECT_TRUE(!AABBTestRayIntersect(&box, &ray));
	ray.maxFraction = 0.4f;
	EXPECT_TRUE(AABBTestRayIntersect(&box, &ray));
}

/* The callbacks receive no user pointer, so they hand their results to queryResults through these
   variables. */
static RaycastInfo gNearestHit;
static int gContactsRead = 0;
static Vector3 gContactNormal;

static float keepNearest(const RaycastInfo *hit)
{
	/* Each call overwrites the stored hit, so the last one reported remains. The linecast below
	   runs while the world holds a single shape. */
	gNearestHit = *hit;
	return hit->hitFraction;
}

static void readContact(const CollisionPairInfo *pair)
{
	/* Only the contact at the head of the pair's list is read, so the pair must have at least one
	   manifold with a contact point. */
	ContactManifold *manifold = ContactManifoldListElementGetContactManifold(pair->contactManifoldElements);
	gContactNormal = ContactPointGetNormal(ContactManifoldGetContactPoints(manifold));
	++gContactsRead;
}

static void queryResults(void)
{
	CollisionWorld *world = CreateCollisionWorld();
	SphereShape *sphere = CreateSphereShape(1.0f);
	Vector3 position = vector3(5, 0, 0), local = vector3(1, 0, 0), point, from = vector3(-5, 0, 0), to = vector3(10, 0, 0);
	Quaternion none = QuaternionIdentity();
	Transform transform, shapeInWorld;
	CollisionBody *body, *other;
	ProxyShape *proxy;
	AABB box;

	transform.position = position;
	transform.orientation = none;
	body = CollisionWorldCreateCollisionBody(world, &transform);
	proxy = CollisionBodyAddCollisionShapeAtCenter(body, (CollisionShape *)sphere);
	point = CollisionBodyGetWorldPoint(body, &local);
	EXPECT_RECORD(point, 6, 0, 0);
	/* The same record is input and result here, and the conversion must undo the previous one: 6 -
	   5 = 1. */
	point = CollisionBodyGetLocalPoint(body, &point);
	EXPECT_RECORD(point, 1, 0, 0);
	shapeInWorld = ProxyShapeGetLocalToWorldTransform(proxy);
	EXPECT_RECORD(shapeInWorld, 5, 0, 0, 0, 0, 0, 1);
	box = ProxyShapeGetWorldAABB(proxy);
	EXPECT_RECORD(box, 4, -1, -1, 6, 1, 1);
	box = CollisionWorldGetWorldAABB(world, proxy);
	/* The world's own box must be strictly wider along x than the tight one from 4 to 6. */
	EXPECT_TRUE(box.minimum.x < 4 && box.maximum.x > 6);

	/* The setter takes no world, so the callback is installed just before the query and cleared
	   right after it. */
	SetRaycastCallback(keepNearest);
	CollisionWorldLinecast(world, &from, &to, 0xFFFF);
	EXPECT_TRUE(gNearestHit.proxyShape == proxy && gNearestHit.body == body);
	EXPECT_RECORD(gNearestHit.worldPoint, 4, 0, 0);
	SetRaycastCallback(NULL);

	/* The centres are 1.5 apart and the radii sum to 2, so the spheres overlap by 0.5. Both bodies
	   share one shape, and the normal must point along +x, from body to other. */
	transform.position = vector3(6.5f, 0, 0);
	other = CollisionWorldCreateCollisionBody(world, &transform);
	CollisionBodyAddCollisionShapeAtCenter(other, (CollisionShape *)sphere);
	SetCollisionCallback(readContact);
	CollisionWorldTestBodyCollision(world, body, other);
	SetCollisionCallback(NULL);
	EXPECT_TRUE(gContactsRead == 1);
	EXPECT_TRUE(gContactNormal.x > 0.999f && gContactNormal.x <= 1.0f);
	point = ContactPointGetNormal(NULL);
	EXPECT_RECORD(point, 0, 0, 0);

	/* The world goes first, while the shape its bodies were given still exists. */
	DestroyCollisionWorld(&world);
	DestroySphereShape(&sphere);
}

/* Who removes the hidden result pointer from the stack depends on the platform: the library on Linux i386, the caller
 * on Windows x86. If the library and this caller disagreed, every call would move the stack pointer by 4 bytes, and a
 * few million calls would corrupt this function's frame or run off the stack. */
static void resultPointerLeavesTheStackAsItWas(void)
{
	/* Three calls per turn at 4 bytes each would drift by 36 MB, more than the usual default
	   stack. */
	const long cCalls = 3000000;
	/* Identities map these values to themselves exactly, so after all the turns the results can
	   still be compared bit for bit. */
	Quaternion q = quaternion(0, 0, 0, 1);
	Transform t = TransformGetIdentity();
	Vector3 v = vector3(1, 2, 3);
	long i;
	for (i = 0; i < cCalls; ++i)
	{
		q = QuaternionMul(&q, &q);
		t = TransformMul(&t, &t);
		v = TransformMulVector(&t, &v);
	}
	EXPECT_RECORD(q, 0, 0, 0, 1);
	EXPECT_RECORD(t, 0, 0, 0, 0, 0, 0, 1);
	EXPECT_RECORD(v, 1, 2, 3);
	/* The counter lives in this frame too, so a damaged frame could show here. */
	EXPECT_TRUE(i == cCalls);
}

int main(void)
{
	quaternionResults();
	transformResults();
	matrixResults();
	boxResults();
	queryResults();
	resultPointerLeavesTheStackAsItWas();
	if (gFailures)
		printf("%d failures\n", gFailures);
	/* The status is 1 rather than the count, because a system that keeps only the low 8 bits would
	   turn 256 failures into success. */
	return gFailures ? 1 : 0;
}
