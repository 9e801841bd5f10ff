#pragma once

#include <new>

namespace kestrune {

// A C caller cannot catch a C++ exception, so every export that allocates runs its work through this boundary:
// an allocation or engine constructor that throws gives the caller the neutral result instead.
template <typename Result, typename Work> Result catchAtBoundary(Result neutral, Work &&work) noexcept
{
	try
	{
		return work();
	}
	catch (...)
	{
		return neutral;
	}
}

// The form for exports that return nothing: a failure leaves the work undone.
template <typename Work> void catchAtBoundary(Work &&work) noexcept
{
	try
	{
		work();
	}
	catch (...)
	{
	}
}

// The creators' form: a failed creation returns null, and the engine has already released what it had allocated.
template <typename Work> auto createOrNull(Work &&work) noexcept -> decltype(work())
{
	return catchAtBoundary<decltype(work())>(nullptr, work);
}

} // namespace kestrune
