#pragma once

namespace kestrune {

// The destroyers' form: nothing for a variable holding null, otherwise the object goes (through its virtual
// destructor, for a shape) and the variable is cleared.
template <typename Object> void destroyHandle(Object **handle)
{
	if (*handle == nullptr)
		return;
	delete *handle;
	*handle = nullptr;
}

} // namespace kestrune
