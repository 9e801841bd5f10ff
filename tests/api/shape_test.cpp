#include <kestrune.h>

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr float cNaN = std::numeric_limits<float>::quiet_NaN();

} // namespace

TEST(ShapeCreators, AcceptAnySizeWithoutTestingIt)
{
	// Sizes are the caller's business: zero, negative and even NaN sizes make a shape all the same.
	const float sizes[] = {1.5f, 0.0f, -2.0f, cNaN};
	for (float size : sizes)
	{
		SCOPED_TRACE(size);
		SphereShape *sphere = CreateSphereShape(size);
		CapsuleShape *capsule = CreateCapsuleShape(size, size);
		const Vector3 halfExtents(size, 1.0f, size);
		BoxShape *box = CreateBoxShape(&halfExtents);
		EXPECT_NE(sphere, nullptr);
		EXPECT_NE(capsule, nullptr);
		EXPECT_NE(box, nullptr);
		DestroySphereShape(&sphere);
		DestroyCapsuleShape(&capsule);
		DestroyBoxShape(&box);
	}
}

TEST(ShapeDestroyers, ClearTheVariableAndIgnoreASecondCall)
{
	SphereShape *sphere = CreateSphereShape(1.0f);
	CapsuleShape *capsule = CreateCapsuleShape(0.5f, 2.0f);
	const Vector3 halfExtents(1.0f, 2.0f, 3.0f);
	BoxShape *box = CreateBoxShape(&halfExtents);

	// Under the address sanitizer a second destruction of the same shape would fail the test.
	for (int call = 0; call < 2; ++call)
	{
		SCOPED_TRACE(call);
		DestroySphereShape(&sphere);
		DestroyCapsuleShape(&capsule);
		DestroyBoxShape(&box);
		EXPECT_EQ(sphere, nullptr);
		EXPECT_EQ(capsule, nullptr);
		EXPECT_EQ(box, nullptr);
	}
}
