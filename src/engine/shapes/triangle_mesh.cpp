/*
 * Keeps the sub-part pointers in one malloc'd block that is replaced by a larger one when full;
 * the destructor frees the block alone.
 */
#include "engine/shapes/triangle_mesh.h"

#include <cstdlib>
#include <cstring>

namespace kestrune {

TriangleMesh::~TriangleMesh()
{
	std::free(mSubparts);
}

void TriangleMesh::addSubpart(TriangleVertexArray *array)
{
	if (mNbSubparts == mCapacity)
	{
		// The capacity runs 1, 2, 4, 8, ...: a full list doubles.
		const uint32_t capacity = mCapacity == 0 ? 1 : 2 * mNbSubparts;
		auto *subparts = static_cast<TriangleVertexArray **>(std::malloc(capacity * sizeof(TriangleVertexArray *)));
		if (subparts == nullptr)
			return;
		// On the first growth mSubparts is null, which memcpy must not receive even for zero
		// bytes.
		if (mNbSubparts > 0)
			std::memcpy(subparts, mSubparts, mNbSubparts * sizeof(TriangleVertexArray *));
		std::free(mSubparts);
		mSubparts = subparts;
		mCapacity = capacity;
	}
	mSubparts[mNbSubparts++] = array;
}

} // namespace kestrune
