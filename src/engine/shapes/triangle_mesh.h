#pragma once

#include <cstdint>

namespace kestrune {

class TriangleVertexArray;

// An ordered list of triangle vertex arrays, its sub-parts, numbered from 0 in the order added. The mesh owns the
// list's storage, not the arrays.
class TriangleMesh
{
public:
	TriangleMesh() = default;
	~TriangleMesh();
	TriangleMesh(const TriangleMesh &) = delete;
	TriangleMesh &operator=(const TriangleMesh &) = delete;

	// Appends the array; when no storage can be had for a longer list, the list stays as it was.
	void addSubpart(TriangleVertexArray *array);
	uint32_t getNbSubparts() const
	{
		return mNbSubparts;
	}
	TriangleVertexArray *getSubpart(uint32_t index) const
	{
		return mSubparts[index];
	}
	// Places in the storage, for the growth rule.
	uint32_t getCapacity() const
	{
		return mCapacity;
	}

private:
	TriangleVertexArray **mSubparts = nullptr;
	uint32_t mNbSubparts = 0;
	uint32_t mCapacity = 0;
};

} // namespace kestrune
