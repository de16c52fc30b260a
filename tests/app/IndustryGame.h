// The running game's industry screen for the tests that click on it: the screen shown for a power, and a
// point of it where a building answers.
#pragma once

#include "RunningGame.h"
#include "framework/ScreenNumbers.h"
#include "framework/UViewMgr.h"
#include "screens/domestic/UCityProductionView.h"

#include <cstdint>

class IndustryGameTest : public RunningGameTest {
protected:
    TCityProductionView* ShowIndustry(int16_t power)
    {
        gViewMgr->ShowScreen(kScreenCity, power);
        Run(50);
        return CurrentCityView();
    }
    // A point of the view where building b, and only the buildings behind it, answer.
    static Point PointOf(const TCityProductionView& view, int16_t b)
    {
        for (int32_t y = 36; y < 480; ++y)
            for (int32_t x = 51; x < 590; ++x)
                if (view.HitBuilding(Point{x, y}) == b) return Point{x, y};
        return Point{-1, -1};
    }
};
