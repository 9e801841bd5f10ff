#pragma once

// Replaces the global operator new of the test program (and so of the library it loads) with one that can be told
// to fail, so that a test can make an allocation inside an export throw std::bad_alloc and check what the export
// does with it. Link failing_allocation.cpp into the one test program that uses it.

#include <gtest/gtest.h>

// A Windows DLL carries its own C++ runtime, so this program's operator new never sees the DLL's allocations; the
// engine tests, which link the library's objects in (KESTRUNE_BUILDING_LIBRARY), see them on every build.
#if defined(_WIN32) && !defined(KESTRUNE_BUILDING_LIBRARY)
#define FAILING_ALLOCATION_REACHES_LIBRARY false
#else
#define FAILING_ALLOCATION_REACHES_LIBRARY true
#endif

// The first statement of a test that makes the library's allocations fail: skips it where they cannot be reached.
#define SKIP_UNLESS_LIBRARY_ALLOCATIONS_CAN_FAIL()                                                                               \
	do                                                                                                                           \
	{                                                                                                                            \
		if (!FAILING_ALLOCATION_REACHES_LIBRARY)                                                                                 \
			GTEST_SKIP() << "the DLL allocates through its own C++ runtime, which the test program cannot replace";              \
	} while (0)

namespace failing_allocation {

// The allocation after the given number of successful ones throws std::bad_alloc, once; 0 fails the next one.
// A test that would pass without testing, because it did not skip where the library cannot be reached, fails.
void failAfter(int successfulAllocations);
// Cancels a failure not yet reached; returns whether the armed failure was thrown.
bool disarm();

} // namespace failing_allocation
