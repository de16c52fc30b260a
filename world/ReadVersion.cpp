// The version of the saved game being read.
#include "world/ReadVersion.h"

int32_t gReadVersion = -1;
