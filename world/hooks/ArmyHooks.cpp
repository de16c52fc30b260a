// The army manager's hooks: empty until the army manager is installed.
#include "world/hooks/ArmyHooks.h"

ArmyHooks gArmyHooks;
