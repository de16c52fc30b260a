// The orders a person gives on the map screens, played by clicks at the frame's own coordinates on the
// headless back end: a new world at the Normal level started from the start menu, then the armies, fleets,
// civilians, the battle screen, diplomacy and the turn's end, each checked by what the game did and by what
// the screen told the person (the cursor over a tile, the information bar, a message).
//
// Every test of the suite shares this fixture; the helpers of each kind of order stand in its own section.
#pragma once

#include "EndToEndScript.h"
#include "framework/UTextWidgets.h"

#include <cstdint>
#include <string>

class EndToEndOrdersTest : public EndToEndScript {
protected:
    // A world of the seed text at Normal (level 2), the power beside a minor nation taken, the capital
    // placed by a click, the first turn's map waiting for orders: the power played, or -1.
    int16_t StartAtNormal(const std::string& seed = "Harrowgate")
    {
        if (!StartWatched()) return -1;
        int16_t power = -1;
        if (!MakeWorldAndPickPower(seed, power, 2)) return -1;
        if (PlaceCapital(power) < 0 || !PlayOnToMap()) return -1;
        return power;
    }

    // The text the information bar shows now ("" when there is no bar).
    static std::string InfoBarText() { return gInfoBar ? gInfoBar->GetText() : std::string(); }

    // ---- Armies ----

    // ---- Fleets ----

    // ---- Civilians ----

    // ---- The turn's end ----

    // ---- The battle screen ----

    // ---- Diplomacy ----
};
