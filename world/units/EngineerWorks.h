// What an engineer may build on the tile it stands on: a fort in a province capital whose forts lag the
// nation's technology, a railway depot and a port where none serves the tile or its neighbours, and for the
// depot and the port the resources the nation would gain there.
#pragma once

#include <array>
#include <cstdint>

#include "world/industry/UCommodity.h"

struct EngineerOptions {
    bool fFort = false;
    int16_t fFortLevel = 0;
    bool fDepot = false;
    bool fPort = false;
    std::array<int16_t, kNumCommodities> fDepotGains{};
    std::array<int16_t, kNumCommodities> fPortGains{};

    bool Any() const { return fFort || fDepot || fPort; }
};

// The options for the power on the tile; nothing for a tile off the map.
EngineerOptions ComputeEngineerOptions(int32_t tile, int32_t power);
