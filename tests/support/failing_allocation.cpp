/*
 * Counts allocations down in the replaced operator new and throws std::bad_alloc once when the
 * armed count runs out; memory comes from malloc, so both deletes pass it to free.
 */
#include "failing_allocation.h"

#include <cstdlib>
#include <new>

namespace {

// -1 while disarmed; otherwise the number of allocations still allowed to succeed.
int gAllocationsBeforeFailure = -1;
bool gFailureThrown = false;

} // namespace

namespace failing_allocation {

void failAfter(int successfulAllocations)
{
	if (!FAILING_ALLOCATION_REACHES_LIBRARY && !::testing::Test::IsSkipped())
		ADD_FAILURE() << "the library's allocations cannot fail here: start the test with SKIP_UNLESS_LIBRARY_ALLOCATIONS_CAN_FAIL()";
	gFailureThrown = false;
	gAllocationsBeforeFailure = successfulAllocations;
}

bool disarm()
{
	gAllocationsBeforeFailure = -1;
	// Stays readable after the throw, until the next failAfter clears it.
	return gFailureThrown;
}

} // namespace failing_allocation

void *operator new(std::size_t size)
{
	if (gAllocationsBeforeFailure == 0)
	{
		// Disarmed before throwing, so allocations made while the exception is handled succeed.
		// After failAfter(2) the count goes 2, 1, 0 and the third allocation throws.
		gAllocationsBeforeFailure = -1;
		gFailureThrown = true;
		throw std::bad_alloc();
	}
	if (gAllocationsBeforeFailure > 0)
		--gAllocationsBeforeFailure;
	// malloc(0) may return null, which would be mistaken here for exhausted memory.
	if (void *memory = std::malloc(size == 0 ? 1 : size))
		return memory;
	throw std::bad_alloc();
}

void operator delete(void *memory) noexcept
{
	std::free(memory);
}

void operator delete(void *memory, std::size_t) noexcept
{
	std::free(memory);
}
