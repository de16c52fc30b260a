// Stand-in roster pages for the navy, army and civilian roster windows until the map screens bring theirs.
#pragma once

#include <cstdint>

#include "framework/TView.h"

// A roster page that lists nothing: the player can choose nothing, so the window closes with no choice.
// The map screens replace it with their own pages (TSuperNavyRoster, TSuperArmyRoster, TSuperCivRoster).
class TRosterPageStandIn : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t fChoice = -1;     // navy: ship entry; army: province; civilians: tile; -1 nothing chosen
    bool fChoiceFlag = false; // navy: the chosen ship's flag
    int32_t fSeaZone = -1;    // navy: a sea zone chosen with no ship; -1 none
};

// Lets the view manager make these pages and read their choice.
void InstallRosterPageStandIns();
