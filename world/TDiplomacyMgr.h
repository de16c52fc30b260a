// The diplomacy manager as the countries call it: treaty states, relations and embassies between
// nations. The diplomacy work replaces this with the full manager (standings, actions, council).
#pragma once

#include <array>
#include <cstdint>

class TDiplomacyMgr {
public:
    std::array<std::array<int16_t, 23>, 23> fTreatyState{};   // 2 alliance .. 6 war; 4 normal
    std::array<std::array<int16_t, 23>, 23> fRelation{};      // 0-255, 256 a power with itself
    std::array<std::array<int8_t, 23>, 23> fEmbassy{};        // 0 none, 1 consulate, 2 embassy

    TDiplomacyMgr();
    // Sets the treaty state of a toward b, with its consequences.
    void SetTreatyStateFully(int a, int b, int state);
    void SetRelation(int a, int b, int value);
    // Every embassy of the country and toward it closes.
    void ResetEmbassiesOf(int country);
};

extern TDiplomacyMgr* gDiplomacyMgr;
