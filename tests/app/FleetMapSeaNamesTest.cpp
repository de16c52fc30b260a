// The seas' names on the fleets' map, on worlds of several seeds: centred on each sea's name in turn, the map
// names nearly every sea where it lies, each name on its plate, its letters read against the ground round
// them (a name across a coast, a navy's line or a zone's boundary is read on each ground) as the screen audit
// reads a map's labels.
#include "RunningGame.h"
#include "framework/ScreenNumbers.h"
#include "framework/UViewMgr.h"
#include "oslayer/Headless.h"
#include "screens/map/UMapUberPicture.h"
#include "screens/map/UOceanDialog.h"
#include "tools/ScreenAudit.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/turn/SeedClock.h"

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kSeaNamesClockSeconds = 1700000000;

class FleetMapSeaNamesTest : public RunningGameTest, public ::testing::WithParamInterface<const char*> {
protected:
    void TearDown() override
    {
        SetSeedClock(nullptr);
        RunningGameTest::TearDown();
    }
};

TEST_P(FleetMapSeaNamesTest, EverySeasNameReadsOnItsPlate)
{
    const char* seed = GetParam();
    FixSeedClock(kSeaNamesClockSeconds); // the names the world draws follow the seed text, not the calendar
    ASSERT_TRUE(StartGame(seed, 0, 0));
    gViewMgr->ShowScreen(kScreenMainMap, 0);
    Run(200);
    auto* frame = dynamic_cast<TMapUberPicture*>(gViewMgr->fMapPicture);
    ASSERT_NE(frame, nullptr);
    frame->ZoomOut(nullptr);
    frame->SetMode(kMapModeNone);
    TOceanDialog* ocean = frame->fOceanView;
    ASSERT_NE(ocean, nullptr);
    ASSERT_EQ(frame->fCurrentView, ocean);
    std::set<std::string> seas;
    for (const TZone* zone = gZoneList; zone; zone = zone->fNext) {
        std::string name;
        zone->GetName(name);
        if (IsValidTile(zone->GetLabelTile())) seas.insert(name);
    }
    ASSERT_GT(seas.size(), 10u) << "the world has seas";
    tools::ScreenAudit audit;
    audit.KeepLabelFigures();
    // The map is centred on each sea's name that no view before showed.
    std::set<std::string> read;
    int32_t views = 0;
    std::vector<std::string> left;
    for (const TZone* zone = gZoneList; zone; zone = zone->fNext) {
        std::string sea;
        zone->GetName(sea);
        if (!IsValidTile(zone->GetLabelTile()) || read.contains(sea)) continue;
        ocean->CenterOnTile(zone->GetLabelTile());
        Run(30);
        audit.AuditTextsNow(kScreenMainMap, [this](uint32_t ms) { Run(ms); });
        for (const tools::LabelFigures& figures : audit.KeptLabelFigures()) read.insert(figures.fText);
        if (const char* keep = std::getenv("TV_KEEP_FRAMES"))
            os::headless::WriteFrameBmp(std::string(keep) + "/fleetmap-seas-" + seed + "-" + std::to_string(++views) +
                                        ".bmp");
        if (read.contains(sea)) continue;
        // A sea whose name's place the map cannot bring into view (the world's last rows), or where every
        // place near it is taken by the badges and names around, is left unnamed.
        if (ocean->CellOf(zone->GetLabelTile()).v + 8 < ocean->fSize.v) left.push_back(sea);
    }
    // Nearly every sea is named (and so read) where it lies.
    EXPECT_GT(read.size(), 0u);
    EXPECT_LE(left.size() * 10, seas.size()) << "seas left unnamed in their own view: " << left.size() << " of "
                                             << seas.size() << ", " << (left.empty() ? "" : left.front()) << " first";
    for (const tools::AuditFinding& finding : audit.Findings()) {
        bool aSea = false;
        for (const std::string& sea : seas) aSea |= finding.fWhat.find('"' + sea + '"') != std::string::npos;
        if (aSea) ADD_FAILURE() << tools::FormatFinding(finding);
    }
}

// The screen audit's own seed and two others.
INSTANTIATE_TEST_SUITE_P(Seeds, FleetMapSeaNamesTest, ::testing::Values("Audit", "Edirne", "Kestrel"));

} // namespace
