#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace kestrune {

// Room for count elements, the capacity grown geometrically as push_back grows it: making room for one more element
// at a time then costs amortised constant time, where reserve alone would reallocate every time.
template <typename T> void reserveGrowing(std::vector<T> &vector, size_t count)
{
	if (count > vector.capacity())
		vector.reserve(std::max(count, 2 * vector.capacity()));
}

} // namespace kestrune
