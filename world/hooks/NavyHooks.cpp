/*
 * Holds the one navy hook table, with every entry null at start.
 */
#include "world/hooks/NavyHooks.h"

NavyHooks gNavyHooks;
