// The version of the saved game being read.
#include "world/savedgame/ReadVersion.h"

int32_t gReadVersion = -1;
