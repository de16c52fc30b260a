// The network hooks, empty until the multiplayer work installs them.
#include "world/NetworkHooks.h"

void (*gSendCountryEvent)(int country, int to, int mode) = nullptr;
