// A new game started the way a person starts one on the start menu's random-map set-up: the seed text's
// world, the power picked, the country under the name it would have anyway, a difficulty and historical
// names. For the tests of the running program's screens.
#pragma once

#include <cstdint>
#include <functional>

#include "framework/DisplayMgr.h"
#include "framework/USmallViews.h"
#include "framework/UViewMgr.h"
#include "platform/MainFrm.h"
#include "screens/shell/MapPreview.h"
#include "screens/shell/RandomMapSetup.h"
#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"

namespace gamestart {

// `run` lets the program run for that many milliseconds; `difficulty` is the level's radio id ("dif0" to
// "dif4"). False when the set-up screen did not come up or lacks its panes.
inline bool StartFromSetupScreen(const std::function<void(uint32_t ms)>& run, const char* seed, int16_t power,
                                 const char (&difficulty)[5])
{
    TSetupRandomMapPicture* setup = nullptr;
    bool asked = false;
    for (int i = 0; i < 200 && !setup; ++i) {
        if (!asked && gViewMgr->fCurrentScreen == kScreenStartMenu) {
            PostShowScreen(kScreenNewGameSetup);
            asked = true;
        }
        run(50);
        TView* main = gDisplayMgr->GetMainView()->FindSubView(MakeFourCC("main"));
        setup = dynamic_cast<TSetupRandomMapPicture*>(main);
    }
    if (!setup) return false;
    for (int i = 0; i < 200 && !(gMapMgr && gMapMgr->fMapMade); ++i) run(50);
    setup->fSeedText = seed;
    setup->fFlat = 0;
    setup->BuildWorld(true);
    setup->fChosenPower = power;
    auto* name = dynamic_cast<TEditText*>(setup->FindSubView(MakeFourCC("coun")));
    auto* levels = dynamic_cast<TRadioTextCluster*>(setup->FindSubView(MakeFourCC("diff")));
    auto* names = dynamic_cast<TRadioTextCluster*>(setup->FindSubView(MakeFourCC("name")));
    if (!name || !levels || !names) return false;
    name->SetText(DisplayFormOfName(gSimMgr->fCountryNames[size_t(power)]), false);
    levels->SelectItem(MakeFourCC(difficulty), false);
    names->SelectItem(MakeFourCC("hist"), false);
    setup->Accept();
    return true;
}

} // namespace gamestart
