// The civilian manager's screens in the running game: its engineer dialog and unit reports are the view
// manager's, so the player's choice reaches the civilian manager.
#include "app/CivScreenHooks.h"

#include <gtest/gtest.h>

#include "framework/UViewMgr.h"
#include "world/units/TCivMgr.h"

namespace {

class TAnsweringViewMgr : public TViewMgr {
public:
    FourCC RunEngineerDialog(int32_t tile) override
    {
        fTiles.push_back(tile);
        return MakeFourCC("fort");
    }
    bool ShowCivReport(const std::any& unit) override
    {
        fReported = std::any_cast<TCivUnit*>(unit);
        return false;
    }
    std::vector<int32_t> fTiles;
    TCivUnit* fReported = nullptr;
};

TEST(CivScreenHooksTest, TheEngineerDialogAndTheReportAreTheViewManagers)
{
    TAnsweringViewMgr views;
    TViewMgr* saved = gViewMgr;
    gViewMgr = &views;
    TCivScreenHooks& screens = ViewMgrCivScreenHooks();
    EXPECT_EQ(screens.RunEngineerDialog(812), MakeFourCC("fort"));
    EXPECT_EQ(views.fTiles, std::vector<int32_t>{812});
    auto* unit = reinterpret_cast<TCivUnit*>(&views); // only passed through, never read
    EXPECT_FALSE(screens.ShowCivReport(unit));        // the player cancelled the job
    EXPECT_EQ(views.fReported, unit);
    gViewMgr = saved;

    // Without a view manager the civilian manager hears the absent player's answers.
    gViewMgr = nullptr;
    EXPECT_EQ(screens.RunEngineerDialog(812), 0u);
    EXPECT_TRUE(screens.ShowCivReport(nullptr));
    gViewMgr = saved;
}

} // namespace
