// The technology store and the great-power status screen in the running program, on a game a few turns in
// whose power 1 a person plays: the toolbar's request brings up the store for that power, its frame is
// pinned, a click on a line's picture runs the history window, a purchase the power cannot afford shows the
// message and buys nothing, a purchase and its cancellation leave the treasury as it was; the status screen
// comes up for its phase with its frame pinned, and its tabs change the measure with one sound each.
#include "RunningGame.h"
#include "app/GameApp.h"
#include "framework/McAppUI.h"
#include "framework/TWindow.h"
#include "framework/UPictureButton.h"
#include "framework/UScrollView.h"
#include "framework/UTextWidgets.h"
#include "framework/UToolBar.h"
#include "framework/UViewMgr.h"
#include "oslayer/Clock.h"
#include "oslayer/Headless.h"
#include "oslayer/WindowKeys.h"
#include "oslayer/WindowMessages.h"
#include "screens/domestic/UStatusPicture.h"
#include "screens/domestic/UTechStore.h"
#include "screens/shell/HelpMgr.h"
#include "tests/support/FramePin.h"
#include "world/countries/UGreatPower.h"
#include "world/managers/TTechMgr.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int16_t kLocalPower = 1;
constexpr uint64_t kStoreFrameHash = 0x0252b5dcd0363a45ull;
constexpr uint64_t kStatusFrameHash = 0x3f997d68f660c343ull;
constexpr os::TargetId kDialogWatcher = 0x7FFF7A38;

class TechScreensTest : public RunningGameTest {
protected:
    void TearDown() override
    {
        os::SetMessageHandler(kDialogWatcher, {});
        RunningGameTest::TearDown();
    }
    bool Start()
    {
        if (!StartGame("Industry", kLocalPower)) return false;
        fPower = gGreatPowers[kLocalPower];
        // The sounds the screens play are kept as well as played.
        ViewMgrGameHooks hooks = GetViewMgrGameHooks();
        auto play = hooks.fPlaySound;
        hooks.fPlaySound = [this, play](int32_t sound) {
            fSounds.push_back(sound);
            if (play) play(sound);
        };
        InstallViewMgrGameHooks(hooks);
        // A modal window that comes up is looked at and closed with 'okay'.
        os::SetMessageHandler(kDialogWatcher, [this](const os::Message& m) -> intptr_t {
            if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
            TWindow* dialog = gModalWindows.front();
            Seen seen;
            if (auto* history = dynamic_cast<TTechHistoryView*>(dialog->FindSubView(MakeFourCC("DLOG")))) {
                seen.fHistory = true;
                if (auto* title = dynamic_cast<TStaticText*>(history->FindSubView(MakeFourCC("titl"))))
                    seen.fText = title->fText;
                if (auto* picture = dynamic_cast<TPicture*>(history->FindSubView(MakeFourCC("pict"))))
                    seen.fPicture = picture->fPictureId;
                if (auto* scroll = dynamic_cast<TScrollView*>(history->FindSubView(MakeFourCC("scvw"))))
                    if (auto* body = dynamic_cast<TStaticText*>(scroll->fContent)) seen.fBody = body->fText;
                seen.fDefault = dialog->fDialogBehavior.fDefaultButton;
                // TV_KEEP_FRAMES names a folder where a person finds the window as it was drawn.
                if (const char* keep = std::getenv("TV_KEEP_FRAMES")) {
                    dialog->Update();
                    os::ComposeAndPresent();
                    os::headless::WriteFrameBmp(std::string(keep) + "/tech-history.bmp");
                }
            } else if (auto* info = dynamic_cast<TStaticText*>(dialog->FindSubView(MakeFourCC("info")))) {
                seen.fText = info->fText;
            }
            fSeen.push_back(seen);
            dialog->Dismiss(MakeFourCC("okay"), true);
            return 0;
        });
        os::SetTimer(kDialogWatcher, 1, 20);
        return fPower != nullptr;
    }
    static TView* Main(const char (&id)[5]) { return TViewMgr::FindMainSubview(MakeFourCC(id)); }
    TTechStorePage* ShowStore()
    {
        gSimMgr->RequestScreen(kOptPhTechStore);
        Run(100);
        return dynamic_cast<TTechStorePage*>(Main("page"));
    }
    TStatusPicture* ShowStatus()
    {
        // The powers' names are drawn at random for each new game: the pinned frame shows names of its own.
        const char* const kNames[kNumGreatPowers] = {"Aldora",  "Brenmark", "Calvessa", "Dunmor",
                                                     "Estrava", "Felgard",  "Gorvania"};
        for (int32_t p = 0; p < kNumGreatPowers; ++p) gSimMgr->SetStoredCountryName(p, kNames[p]);
        gSimMgr->RequestScreen(kOptPhGameStatus);
        Run(100);
        return dynamic_cast<TStatusPicture*>(Main("main"));
    }
    std::vector<uint8_t> Frame()
    {
        Run(50);
        os::ComposeAndPresent();
        return os::ComposedFrame();
    }
    TTechItemView* Item(TTechStorePage* page, int32_t technology)
    {
        for (TView* view : page->fSubViews)
            if (auto* item = dynamic_cast<TTechItemView*>(view); item && item->fTechnology == technology)
                return item;
        return nullptr;
    }

    struct Seen {
        bool fHistory = false;
        std::string fText; // the history's title or the message's text
        std::string fBody;
        int16_t fPicture = -1;
        FourCC fDefault = 0;
    };
    TGreatPower* fPower = nullptr;
    std::vector<int32_t> fSounds;
    std::vector<Seen> fSeen;
};

TEST_F(TechScreensTest, TheToolbarsRequestShowsTheStoreOfThePowerAtTheControls)
{
    ASSERT_TRUE(Start());
    TTechStorePage* page = ShowStore();
    ASSERT_NE(page, nullptr) << "the store's page is up";
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenTechnology);
    // Every invented technology but 0, newest first, for the power at the controls.
    std::vector<int32_t> listed, invented;
    for (const TLineData* line : page->fLines) {
        auto* item = dynamic_cast<const TTechItemLine*>(line);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->fPower, kLocalPower);
        listed.push_back(item->fTechnology);
    }
    for (int32_t t = kNumTechnologies - 1; t >= 1; --t)
        if (gTechMgr->ExistsInWorld(t)) invented.push_back(t);
    EXPECT_EQ(listed, invented);
    EXPECT_FALSE(listed.empty());
    // The column titles and the readouts are the data set's and the power's.
    auto* title = dynamic_cast<TStaticText*>(Main("ttl1"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->fText, "Technology");
    auto* treasury = dynamic_cast<TStaticText*>(Main("trea"));
    ASSERT_NE(treasury, nullptr);
    EXPECT_NE(treasury->fText, "$55,555");
    frametest::ExpectFramePinned(Frame(), kStoreFrameHash, "TechStoreScreen");
}

TEST_F(TechScreensTest, KeyFiveOnTheIndustryScreenOpensTheStore)
{
    ASSERT_TRUE(Start());
    gSimMgr->RequestScreen(kOptPhCity);
    Run(100);
    ASSERT_EQ(gViewMgr->fCurrentScreen, kScreenCity);
    os::headless::QueueKey(os::NowMs() + 1, '5');
    Run(150);
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenTechnology);
    EXPECT_NE(dynamic_cast<TTechStorePage*>(Main("page")), nullptr);
}

TEST_F(TechScreensTest, TheMiddleColumnNamesTheYearThePriceOrTheMissingPrerequisites)
{
    ASSERT_TRUE(Start());
    // Technology 23 needs 5 and 12, technology 8 needs 7 and 3.
    for (int32_t t : {5, 8, 23}) gTechMgr->fWorldHasTech[size_t(t)] = 1;
    auto& status = gTechMgr->fStatus[kLocalPower];
    status[3] = status[5] = status[12] = kTechNotOwned;
    status[7] = kTechOwned;
    status[8] = kTechNotOwned;
    status[2] = kTechOwned;
    gTechMgr->fYearAcquired[kLocalPower][2] = 2;
    TTechStorePage* page = ShowStore();
    ASSERT_NE(page, nullptr);
    struct ColumnCase {
        int32_t fTechnology;
        const char* fText;
    };
    const ColumnCase cases[] = {
        {23, "Needs Steam Pumps and Mechanised Logging"},
        {8, "Needs Cotton Gin"},
        {2, "Acquired\n1817"},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.fTechnology);
        TTechItemView* item = Item(page, c.fTechnology);
        ASSERT_NE(item, nullptr);
        std::string middle;
        for (TView* view : item->fSubViews)
            if (auto* text = dynamic_cast<TDeluxeText*>(view);
                text && view->fLocation.h >= 186 && view->fLocation.h <= 189)
                middle = text->fText;
        EXPECT_EQ(middle, c.fText);
        EXPECT_EQ(item->FindSubView(MakeFourCC("purc")), nullptr);
    }
    // Once its second prerequisite is owned too, technology 8 is for sale at its price.
    status[3] = kTechOwned;
    page = ShowStore();
    ASSERT_NE(page, nullptr);
    auto* buy = dynamic_cast<TTextPictureButton*>(Item(page, 8)->FindSubView(MakeFourCC("purc")));
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->fCaption, "$3,000");
}

TEST_F(TechScreensTest, APictureClickRunsTheHistoryWindow)
{
    ASSERT_TRUE(Start());
    TTechStorePage* page = ShowStore();
    ASSERT_NE(page, nullptr);
    TTechItemView* item = Item(page, 2);
    ASSERT_NE(item, nullptr);
    Click(item->FindSubView(MakeFourCC("desc")), Point{30, 30});
    ASSERT_EQ(fSeen.size(), 1u);
    EXPECT_TRUE(fSeen[0].fHistory);
    EXPECT_EQ(fSeen[0].fText, "Seed Drill");
    EXPECT_EQ(fSeen[0].fPicture, kTechHistoryPictureBase + 2);
    EXPECT_NE(fSeen[0].fBody.find("seed drill"), std::string::npos) << fSeen[0].fBody;
    EXPECT_EQ(fSeen[0].fDefault, MakeFourCC("okay"));
    EXPECT_TRUE(gModalWindows.empty());
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenTechnology);
}

TEST_F(TechScreensTest, APurchaseBeyondTheFundsShowsTheMessageAndBuysNothing)
{
    ASSERT_TRUE(Start());
    // Technology 2 (price 1000) offered to the power: it owns technology 0 and lacks technology 2.
    gTechMgr->fStatus[kLocalPower][2] = kTechNotOwned;
    fPower->fCreditLimit = 0;
    fPower->fTreasury = 999;
    TTechStorePage* page = ShowStore();
    ASSERT_NE(page, nullptr);
    TTechItemView* item = Item(page, 2);
    ASSERT_NE(item, nullptr);
    TView* button = item->FindSubView(MakeFourCC("purc"));
    ASSERT_NE(button, nullptr);
    Click(button, Point{40, 12});
    ASSERT_EQ(fSeen.size(), 1u);
    EXPECT_FALSE(fSeen[0].fHistory);
    EXPECT_NE(fSeen[0].fText.find("$1,000"), std::string::npos) << fSeen[0].fText;
    EXPECT_EQ(gTechMgr->GetStatus(kLocalPower, 2), kTechNotOwned);
    EXPECT_EQ(fPower->fTreasury, 999);

    // With the price in hand it is bought; cancelled, the money comes back and the readout with it.
    fPower->fTreasury = 1000;
    Click(button, Point{40, 12});
    EXPECT_EQ(fSeen.size(), 1u);
    EXPECT_EQ(gTechMgr->GetStatus(kLocalPower, 2), kTechBought);
    EXPECT_EQ(fPower->fTreasury, 0);
    EXPECT_EQ(dynamic_cast<TStaticText*>(Main("trea"))->fText, "$0");
    Click(button, Point{40, 12});
    EXPECT_EQ(gTechMgr->GetStatus(kLocalPower, 2), kTechNotOwned);
    EXPECT_EQ(fPower->fTreasury, 1000);
    EXPECT_EQ(dynamic_cast<TStaticText*>(Main("trea"))->fText, "$1,000");
    EXPECT_EQ(dynamic_cast<TTextPictureButton*>(button)->fCaption, "$1,000");
}

TEST_F(TechScreensTest, TheStatusScreenComesUpForItsPhaseAndItsTabsChangeTheMeasure)
{
    ASSERT_TRUE(Start());
    TStatusPicture* status = ShowStatus();
    ASSERT_NE(status, nullptr) << "the status picture is up";
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenGameStatus);
    EXPECT_EQ(status->fMode, 0);
    EXPECT_EQ(gInfoBar, dynamic_cast<TInfoBarText*>(Main("curs")));
    int32_t rows = 0;
    for (int16_t country : status->fRankCountries) rows += country != -1 ? 1 : 0;
    EXPECT_EQ(rows, 7);
    frametest::ExpectFramePinned(Frame(), kStatusFrameHash, "StatusScreen");

    // The tabs are hidden but take clicks; the tab shown again plays nothing.
    TView* tab9 = Main("tab9");
    ASSERT_NE(tab9, nullptr);
    fSounds.clear();
    Click(tab9, Point{30, 28});
    EXPECT_EQ(status->fMode, 9);
    EXPECT_EQ(fSounds, std::vector<int32_t>{kStatusTabSound});
    Click(tab9, Point{30, 28});
    EXPECT_EQ(status->fMode, 9);
    EXPECT_EQ(fSounds.size(), 1u);
    // Transport capacity: twice each power's, largest first.
    for (int32_t j = 0; j + 1 < kStatusRanks; ++j)
        EXPECT_GE(status->fBarValues[size_t(j)], status->fBarValues[size_t(j + 1)]);
    const int16_t top = status->fRankCountries[0];
    ASSERT_GE(top, 0);
    EXPECT_EQ(status->fBarValues[0], std::min(400, 2 * gGreatPowers[top]->fTransportCapacity));
}

TEST_F(TechScreensTest, AShiftClickOnTheFirstThreeMeasuresTabsExplainsThem)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(gHelpMgr, nullptr);
    TStatusPicture* status = ShowStatus();
    ASSERT_NE(status, nullptr);
    auto topicShown = [] { return gHelpMgr->fHelpWindow != nullptr; };
    gHelpMgr->CloseWindows();
    os::headless::QueueKeyDown(os::NowMs() + 1, os::VK_SHIFT);
    Run(30);
    // Materials output: a new measure and its explanation.
    Click(Main("tab1"), Point{30, 28});
    EXPECT_EQ(status->fMode, 1);
    EXPECT_TRUE(topicShown());
    // The same tab again: no sound, but the explanation once more.
    gHelpMgr->CloseWindows();
    fSounds.clear();
    Click(Main("tab1"), Point{30, 28});
    EXPECT_TRUE(fSounds.empty());
    EXPECT_TRUE(topicShown());
    // Merchant fleet has no explanation; without Shift none comes either.
    gHelpMgr->CloseWindows();
    Click(Main("tab4"), Point{30, 28});
    EXPECT_EQ(status->fMode, 4);
    EXPECT_FALSE(topicShown());
    os::headless::QueueKeyUp(os::NowMs() + 1, os::VK_SHIFT);
    Run(30);
    Click(Main("tab2"), Point{30, 28});
    EXPECT_EQ(status->fMode, 2);
    EXPECT_FALSE(topicShown());
}

} // namespace
