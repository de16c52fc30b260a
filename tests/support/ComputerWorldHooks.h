// The hooks a whole computer-played game needs, as the game installs them: the world generator's map maker
// (repeatable, so a seed text gives the same world), the army manager, the computer players and the navy.
// Held by a test fixture; taking them out frees the running game first.
#pragma once

#include "ai/TAutoGreatPower.h"
#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/GameMapMaker.h"

namespace gametest {

struct ComputerWorldHooks {
    ComputerWorldHooks()
    {
        InstallGameMapMaker(true);
        InstallArmyManager();
        InstallComputerPlayers();
        InstallNavy();
    }
    ~ComputerWorldHooks()
    {
        FreeRunningGame();
        RemoveNavy();
        RemoveArmyManager();
        InstallComputerPlayers(false);
        gTurnEngineHooks.fMakeRandomMap = nullptr;
    }
    ComputerWorldHooks(const ComputerWorldHooks&) = delete;
    ComputerWorldHooks& operator=(const ComputerWorldHooks&) = delete;
};

} // namespace gametest
