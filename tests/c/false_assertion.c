/* Must not compile: a layout assertion that does not hold stops the build in every C standard. */
#include "kestrune.h"

KESTRUNE_STATIC_ASSERT(sizeof(Vector3) == 13, "this assertion is false");
