#pragma once

// Replaces the global operator new of the test program (and so of the library it loads) with one that can be told
// to fail, so that a test can make an allocation inside an export throw std::bad_alloc and check what the export
// does with it. Link failing_allocation.cpp into the one test program that uses it.

namespace failing_allocation {

// The allocation after the given number of successful ones throws std::bad_alloc, once; 0 fails the next one.
void failAfter(int successfulAllocations);
// Cancels a failure not yet reached; returns whether the armed failure was thrown.
bool disarm();

} // namespace failing_allocation
