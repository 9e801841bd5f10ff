// Per-call cost of the value-type exports: each is a call into the shared library on the caller's records.
#include "kestrune.h"

#include <benchmark/benchmark.h>

namespace {

void BM_QuaternionMul(benchmark::State &state)
{
	const Quaternion a = QuaternionFromEulerAnglesXYZ(0.1f, 0.2f, 0.3f);
	Quaternion b = QuaternionFromEulerAnglesXYZ(-0.3f, 0.4f, 0.05f);
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(b);
		Quaternion product = QuaternionMul(&a, &b);
		benchmark::DoNotOptimize(product);
	}
}
BENCHMARK(BM_QuaternionMul);

void BM_QuaternionMulVector(benchmark::State &state)
{
	const Quaternion rotation = QuaternionFromEulerAnglesXYZ(0.1f, 0.2f, 0.3f);
	Vector3 vector(1.0f, 2.0f, 3.0f);
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(vector);
		Vector3 rotated = QuaternionMulVector(&rotation, &vector);
		benchmark::DoNotOptimize(rotated);
	}
}
BENCHMARK(BM_QuaternionMulVector);

void BM_TransformMul(benchmark::State &state)
{
	const Transform a = TransformFromPosRotXYZ(1.0f, 2.0f, 3.0f, 0.1f, 0.2f, 0.3f);
	Transform b = TransformFromPosRotXYZ(-1.0f, 0.5f, 2.0f, -0.3f, 0.4f, 0.05f);
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(b);
		Transform composed = TransformMul(&a, &b);
		benchmark::DoNotOptimize(composed);
	}
}
BENCHMARK(BM_TransformMul);

void BM_TransformMulVector(benchmark::State &state)
{
	const Transform transform = TransformFromPosRotXYZ(1.0f, 2.0f, 3.0f, 0.1f, 0.2f, 0.3f);
	Vector3 point(1.0f, 2.0f, 3.0f);
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(point);
		Vector3 carried = TransformMulVector(&transform, &point);
		benchmark::DoNotOptimize(carried);
	}
}
BENCHMARK(BM_TransformMulVector);

void BM_MatrixMulVector(benchmark::State &state)
{
	const Quaternion rotation = QuaternionFromEulerAnglesXYZ(0.1f, 0.2f, 0.3f);
	const Matrix3x3 matrix = QuaternionGetMatrix(&rotation);
	Vector3 vector(1.0f, 2.0f, 3.0f);
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(vector);
		Vector3 product = MatrixMulVector(&matrix, &vector);
		benchmark::DoNotOptimize(product);
	}
}
BENCHMARK(BM_MatrixMulVector);

} // namespace
