#pragma once

// Float comparisons for the value-type tests. Results that depend only on +, -, ·, / and √ are compared bit for bit
// (so that -0 and NaN are checked too); results that pass through sin, cos, acos or asin are allowed one unit in the
// last place, because the C libraries of the other builds round those functions differently.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <vector>

namespace float_compare {

inline std::uint32_t bitsOf(float value)
{
	std::uint32_t bits;
	std::memcpy(&bits, &value, sizeof bits);
	return bits;
}

inline float floatOf(std::uint32_t bits)
{
	float value;
	std::memcpy(&value, &bits, sizeof value);
	return value;
}

// The float one step above value, towards +infinity.
inline float nextUp(float value)
{
	return std::nextafter(value, std::numeric_limits<float>::infinity());
}

// The floats of a value-type record (Vector3, Quaternion, Transform, Matrix3x3, AABB), in memory order.
template <typename Record> std::vector<float> floatsOf(const Record &record)
{
	static_assert(sizeof(Record) % sizeof(float) == 0, "a record of floats");
	std::vector<float> floats(sizeof(Record) / sizeof(float));
	std::memcpy(floats.data(), static_cast<const void *>(&record), sizeof(Record));
	return floats;
}

// How many floats lie between a and b; signed zeros count as one value here, NaN is handled by the callers.
inline std::int64_t ulpDistance(float a, float b)
{
	auto ordered = [](float value) {
		const std::int64_t bits = bitsOf(value);
		return bits & 0x80000000 ? 0x80000000 - bits : bits;
	};
	const std::int64_t difference = ordered(a) - ordered(b);
	return difference < 0 ? -difference : difference;
}

inline bool withinOneUlpOf(float actual, float expected)
{
	if (expected != expected)
		return actual != actual;
	if (actual == 0.0f && expected == 0.0f)
		return bitsOf(actual) == bitsOf(expected);
	return ulpDistance(actual, expected) <= 1;
}

template <typename Match>
::testing::AssertionResult compareEach(const std::vector<float> &actual, const std::vector<std::uint32_t> &expected, Match match)
{
	if (actual.size() != expected.size())
		return ::testing::AssertionFailure() << actual.size() << " floats, expected " << expected.size();
	std::ostringstream mismatches;
	for (std::size_t i = 0; i < actual.size(); ++i)
	{
		if (!match(actual[i], floatOf(expected[i])))
			mismatches << "\n  [" << i << "] " << actual[i] << " (0x" << std::hex << bitsOf(actual[i]) << "), expected "
			           << floatOf(expected[i]) << " (0x" << expected[i] << std::dec << ")";
	}
	if (mismatches.str().empty())
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "mismatch:" << mismatches.str();
}

inline bool sameBits(float actual, float expected)
{
	return bitsOf(actual) == bitsOf(expected);
}

// Every float of the record has exactly the expected bit pattern.
template <typename Record>
::testing::AssertionResult bitsEqual(const Record &actual, std::initializer_list<std::uint32_t> expected)
{
	return compareEach(floatsOf(actual), expected, sameBits);
}

// Every float of the record has exactly the bits of the expected float (so +0 and -0 differ).
template <typename Record>::testing::AssertionResult floatsEqual(const Record &actual, std::initializer_list<float> expected)
{
	std::vector<std::uint32_t> bits;
	for (float value : expected)
		bits.push_back(bitsOf(value));
	return compareEach(floatsOf(actual), bits, sameBits);
}

// Two records of the same type hold the same bit patterns.
template <typename Record>::testing::AssertionResult identicalBits(const Record &actual, const Record &expected)
{
	std::vector<std::uint32_t> bits;
	for (float value : floatsOf(expected))
		bits.push_back(bitsOf(value));
	return compareEach(floatsOf(actual), bits, sameBits);
}

// Every float of the record lies within one unit in the last place of the expected bit pattern.
template <typename Record>
::testing::AssertionResult withinOneUlp(const Record &actual, std::initializer_list<std::uint32_t> expected)
{
	return compareEach(floatsOf(actual), expected, withinOneUlpOf);
}

} // namespace float_compare
