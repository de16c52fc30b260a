// The technology manager's global.
#include "world/TTechMgr.h"

TTechMgr* gTechMgr = nullptr;
