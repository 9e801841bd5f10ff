#pragma once

#include "engine/math/vector3.h"

#include <cstdint>
#include <cstring>

namespace kestrune {

// The data-type codes of the caller's mesh buffers. Codes are stored as the caller gives them; an element of any
// other code is not read.
constexpr int32_t cFloatData = 0;
constexpr int32_t cDoubleData = 1;
constexpr int32_t cUint32Indices = 0;
constexpr int32_t cUint16Indices = 1;

// The element that begins offset bytes from start; the offset is signed, as a polygon array's strides are.
inline const unsigned char *elementAt(const void *start, int64_t offset)
{
	return static_cast<const unsigned char *>(start) + offset;
}

// Three floats copied, or three doubles rounded to float. Returns false, writing nothing, for any other code.
// Read by copying, so that the caller's buffer needs no alignment.
inline bool readVector3(const unsigned char *element, int32_t dataType, Vector3 &outVector)
{
	if (dataType == cFloatData)
	{
		float xyz[3];
		std::memcpy(xyz, element, sizeof xyz);
		outVector = Vector3(xyz[0], xyz[1], xyz[2]);
		return true;
	}
	if (dataType == cDoubleData)
	{
		double xyz[3];
		std::memcpy(xyz, element, sizeof xyz);
		outVector = Vector3(static_cast<float>(xyz[0]), static_cast<float>(xyz[1]), static_cast<float>(xyz[2]));
		return true;
	}
	return false;
}

// Entry number position of consecutive unsigned 32-bit or 16-bit indices (16-bit ones widened without sign).
// Returns false, writing nothing, for any other code.
inline bool readIndex(const unsigned char *entries, uint32_t position, int32_t indexType, uint32_t &outIndex)
{
	if (indexType == cUint32Indices)
	{
		std::memcpy(&outIndex, entries + position * sizeof(uint32_t), sizeof(uint32_t));
		return true;
	}
	if (indexType == cUint16Indices)
	{
		uint16_t index;
		std::memcpy(&index, entries + position * sizeof(uint16_t), sizeof index);
		outIndex = index;
		return true;
	}
	return false;
}

// Whether the codes are ones the engine can read.
inline bool isKnownVertexType(int32_t dataType)
{
	return dataType == cFloatData || dataType == cDoubleData;
}
inline bool isKnownIndexType(int32_t indexType)
{
	return indexType == cUint32Indices || indexType == cUint16Indices;
}

} // namespace kestrune
