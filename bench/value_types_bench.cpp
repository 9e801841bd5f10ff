// Per-call cost of the value-type exports: each is a call into the shared library on the caller's records.
#include "kestrune.h"

#include <benchmark/benchmark.h>

namespace {

// Times one call on an input prepared outside the loop; DoNotOptimize keeps the input and the result live.
template <typename Input, typename Call> void measureCall(benchmark::State &state, Input input, Call call)
{
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(input);
		auto result = call(input);
		benchmark::DoNotOptimize(result);
	}
}

void BM_QuaternionMul(benchmark::State &state)
{
	const Quaternion a = QuaternionFromEulerAnglesXYZ(0.1f, 0.2f, 0.3f);
	measureCall(state, QuaternionFromEulerAnglesXYZ(-0.3f, 0.4f, 0.05f),
	            [&a](const Quaternion &b) { return QuaternionMul(&a, &b); });
}
BENCHMARK(BM_QuaternionMul);

void BM_QuaternionMulVector(benchmark::State &state)
{
	const Quaternion rotation = QuaternionFromEulerAnglesXYZ(0.1f, 0.2f, 0.3f);
	measureCall(state, Vector3(1.0f, 2.0f, 3.0f), [&rotation](const Vector3 &v) { return QuaternionMulVector(&rotation, &v); });
}
BENCHMARK(BM_QuaternionMulVector);

void BM_TransformMul(benchmark::State &state)
{
	const Transform a = TransformFromPosRotXYZ(1.0f, 2.0f, 3.0f, 0.1f, 0.2f, 0.3f);
	measureCall(state, TransformFromPosRotXYZ(-1.0f, 0.5f, 2.0f, -0.3f, 0.4f, 0.05f),
	            [&a](const Transform &b) { return TransformMul(&a, &b); });
}
BENCHMARK(BM_TransformMul);

void BM_TransformMulVector(benchmark::State &state)
{
	const Transform transform = TransformFromPosRotXYZ(1.0f, 2.0f, 3.0f, 0.1f, 0.2f, 0.3f);
	measureCall(state, Vector3(1.0f, 2.0f, 3.0f), [&transform](const Vector3 &p) { return TransformMulVector(&transform, &p); });
}
BENCHMARK(BM_TransformMulVector);

void BM_MatrixMulVector(benchmark::State &state)
{
	const Quaternion rotation = QuaternionFromEulerAnglesXYZ(0.1f, 0.2f, 0.3f);
	const Matrix3x3 matrix = QuaternionGetMatrix(&rotation);
	measureCall(state, Vector3(1.0f, 2.0f, 3.0f), [&matrix](const Vector3 &v) { return MatrixMulVector(&matrix, &v); });
}
BENCHMARK(BM_MatrixMulVector);

} // namespace
