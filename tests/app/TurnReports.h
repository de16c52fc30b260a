// The person's part in a game started from the screens: the newspaper and the deal book come up in the
// turn and wait until they are closed.
#pragma once

#include <cstdint>

#include "framework/ScreenNumbers.h"
#include "framework/UViewMgr.h"
#include "world/turn/TSimMgr.h"

// Closes the newspaper or the deal book when one is up, once for each turn and phase it came up in.
class TurnReportReader {
public:
    void CloseWhenShown()
    {
        if (!gViewMgr || !gSimMgr) return;
        const int32_t screen = gViewMgr->fCurrentScreen;
        if (screen != kScreenNewspaper && screen != kScreenDealBook) return;
        const int32_t at = gSimMgr->GetTurn() * 1000 + gSimMgr->fPhase;
        if (at == fClosedAt) return;
        fClosedAt = at;
        TSimMgr::PostStep();
    }

private:
    int32_t fClosedAt = -1; // the turn and phase whose newspaper or deal book was closed
};
