// The game menu opened by a person over a step that waits (the capital's site, by Escape; the map, by the
// toolbar's flag), one of its screens taken (save, load and back, preferences, credits) and left: the step's
// screen comes back, the game is the one it was (saved, it says the same but its title), and it goes on: the
// capital is founded where the person chooses, with the power's civilians and army. (The newspaper, the deal
// book and the council have no way to the menu on their screens; the turn engine's own tests open it over
// them.)
#include "EndToEndScript.h"
#include "screens/shell/AdviserWarnings.h"
#include "world/savedgame/USavedGame.h"

#include <string>
#include <vector>

namespace {

constexpr const char* kSeed = "Harrowgate";

enum class Entry { kSave, kLoadThenBack, kPreferences, kCredits };

class EndToEndMenuReturnTest : public EndToEndScript {
protected:
    // The game as it saves now, under the title it had before the menu.
    std::vector<uint8_t> SavedNow(const std::array<char, kSaveTitleSize>& title)
    {
        const std::array<char, kSaveTitleSize> kept = gSaveTitle;
        gSaveTitle = title;
        std::vector<uint8_t> bytes = MakeSavedGameBytes();
        gSaveTitle = kept;
        return bytes;
    }
    // The game menu opened as the person opens it (Escape on the capital's site, the toolbar's flag on the
    // map), the entry taken and its screen left; true when the screen came and went.
    bool OpenAndLeave(Entry entry, bool byEscape)
    {
        const char* button = entry == Entry::kSave           ? "save"
                             : entry == Entry::kLoadThenBack ? "load"
                             : entry == Entry::kPreferences  ? "pref"
                                                             : "cred";
        fAnswers.push_back(Press(button));
        if (byEscape)
            PressKey(os::VK_ESCAPE, 300);
        else if (!ClickPane("Flag"))
            return Fail("the screen has no flag");
        const int32_t wanted = entry == Entry::kSave || entry == Entry::kLoadThenBack ? kScreenLoadSave
                               : entry == Entry::kPreferences                         ? kScreenGameOptions
                                                                                      : kScreenCredits;
        if (!RunUntil([wanted] { return gViewMgr->fCurrentScreen == wanted && gModalWindows.empty(); }))
            return Fail("the menu's screen did not come");
        Run(200);
        switch (entry) {
        case Entry::kSave:
            if (!ClickPane("slt3")) return Fail("no slot on the save screen");
            os::headless::QueueText(os::NowMs() + 1, "Over a step");
            Run(200);
            if (!ClickPane("okay")) return Fail("no OK on the save screen");
            break;
        case Entry::kLoadThenBack:
            if (!ClickPane("cncl")) return Fail("no back on the load screen");
            break;
        case Entry::kPreferences:
            if (!ClickPane("okay")) return Fail("no OK on the preferences");
            break;
        case Entry::kCredits:
            // Two pages, each read on by a click.
            for (int page = 0; page < 2 && gViewMgr->fCurrentScreen == kScreenCredits; ++page) {
                ClickPoint(Point{320, 240});
                Run(300);
            }
            break;
        }
        return RunUntil([wanted] { return gViewMgr->fCurrentScreen != wanted; });
    }
    // The game menu over the step waiting on its screen: the screen comes back, the step's phases as they
    // were, and the game saves as it did before.
    void ExpectTheStepBack(Entry entry, int32_t step, int32_t screen, bool byEscape)
    {
        const int32_t next = gSimMgr->fPhase;
        ASSERT_EQ(gSimMgr->fRunningPhase, step);
        const std::array<char, kSaveTitleSize> title = gSaveTitle;
        const std::vector<uint8_t> before = SavedNow(title);
        ASSERT_TRUE(OpenAndLeave(entry, byEscape));
        ASSERT_TRUE(RunUntil([screen] {
            return gViewMgr->fCurrentScreen == screen && gModalWindows.empty();
        })) << "the step's screen came back";
        Run(300);
        EXPECT_EQ(gSimMgr->fRunningPhase, step);
        EXPECT_EQ(gSimMgr->fPhase, next);
        EXPECT_TRUE(SavedNow(title) == before) << "the game saved after the menu is the game saved before it";
    }
};

class MenuOverTheCapitalSite : public EndToEndMenuReturnTest, public ::testing::WithParamInterface<Entry> {};

// The issue's own case: a random world at the normal level, its capital's site, Escape and an entry of the
// menu.
TEST_P(MenuOverTheCapitalSite, TheSiteComesBackAndTheCapitalIsFounded)
{
    ASSERT_TRUE(StartWatched());
    int16_t power = -1;
    ASSERT_TRUE(MakeWorldAndPickPower(kSeed, power));
    ASSERT_TRUE(RunUntil([] { return SiteView() && gModalWindows.empty(); })) << "no site choice";
    Run(200);
    ExpectTheStepBack(GetParam(), kPhCitySiteSelection, kScreenCitySite, true);
    ASSERT_NE(SiteView(), nullptr);
    EXPECT_TRUE(gGreatPowers[size_t(power)]->IsCapitalUnplaced());
    const int32_t site = PlaceCapital(power);
    ASSERT_GE(site, 0);
    ASSERT_TRUE(PlayOnToMap());
    TGreatPower& person = *gGreatPowers[size_t(power)];
    EXPECT_EQ(gSimMgr->GetTurn(), 1);
    EXPECT_EQ(person.fCapitalTile, site) << "the capital stands where the person chose";
    EXPECT_FALSE(person.fCivilians.empty()) << "the power has its civilians";
    int32_t army = 0;
    for (int32_t p : person.fProvinces) army += Marching(power, p);
    EXPECT_GT(army, 0) << "the power has its army";
}

INSTANTIATE_TEST_SUITE_P(Entries, MenuOverTheCapitalSite,
                         ::testing::Values(Entry::kSave, Entry::kLoadThenBack, Entry::kPreferences,
                                           Entry::kCredits),
                         [](const ::testing::TestParamInfo<Entry>& info) {
                             switch (info.param) {
                             case Entry::kSave:
                                 return std::string("Save");
                             case Entry::kLoadThenBack:
                                 return std::string("LoadThenBack");
                             case Entry::kPreferences:
                                 return std::string("Preferences");
                             case Entry::kCredits:
                                 return std::string("Credits");
                             }
                             return std::string("Unknown");
                         });

// The game saved over the capital's site and loaded back (the game menu's load, there as well): the site's
// choice comes back, and the capital chosen is founded with the power's civilians and army, as in the game
// that was saved.
TEST_F(EndToEndMenuReturnTest, AGameSavedAtTheCapitalsSiteLoadsBackToTheSitesChoice)
{
    ASSERT_TRUE(StartWatched());
    int16_t power = -1;
    ASSERT_TRUE(MakeWorldAndPickPower(kSeed, power));
    ASSERT_TRUE(RunUntil([] { return SiteView() && gModalWindows.empty(); })) << "no site choice";
    Run(200);
    ASSERT_TRUE(OpenAndLeave(Entry::kSave, true));
    ASSERT_TRUE(RunUntil([] { return SiteView() && gModalWindows.empty(); }));
    Run(200);
    // The game menu's load, the slot, OK, and OK to leaving the game shown.
    fAnswers.push_back(Press("load"));
    PressKey(os::VK_ESCAPE, 300);
    ASSERT_TRUE(RunUntil([] { return dynamic_cast<TLoadSavePicture*>(Main()) != nullptr; }))
        << "no load screen";
    Run(200);
    ASSERT_TRUE(ClickPane("slt3"));
    ASSERT_TRUE(ClickPane("okay"));
    ASSERT_TRUE(RunUntil([] { return SiteView() && gModalWindows.empty(); }))
        << "the site's choice came back";
    Run(200);
    EXPECT_EQ(gSimMgr->fRunningPhase, kPhCitySiteSelection);
    EXPECT_EQ(gSimMgr->GetTurn(), 0);
    const int32_t site = PlaceCapital(power);
    ASSERT_GE(site, 0);
    ASSERT_TRUE(PlayOnToMap());
    TGreatPower& person = *gGreatPowers[size_t(power)];
    EXPECT_EQ(gSimMgr->GetTurn(), 1);
    EXPECT_EQ(person.fCapitalTile, site);
    EXPECT_FALSE(person.fCivilians.empty()) << "the power has its civilians";
    int32_t army = 0;
    for (int32_t p : person.fProvinces) army += Marching(power, p);
    EXPECT_GT(army, 0) << "the power has its army";
    for (int16_t p = 0; p < kNumGreatPowers; ++p)
        if (gGreatPowers[size_t(p)]) EXPECT_FALSE(gGreatPowers[size_t(p)]->IsCapitalUnplaced()) << p;
}

// The map of the first turn, the menu opened by the toolbar's flag: saved, and loaded then left; the map
// comes back waiting for the person's orders, and the turn ends and plays on to the next map.
TEST_F(EndToEndMenuReturnTest, TheMapComesBackAndItsTurnPlaysOn)
{
    ASSERT_TRUE(StartWatched());
    int16_t power = -1;
    ASSERT_TRUE(MakeWorldAndPickPower(kSeed, power));
    ASSERT_GE(PlaceCapital(power), 0);
    ASSERT_TRUE(PlayOnToMap());
    ASSERT_EQ(gSimMgr->fRunningPhase, kPhStartMap);
    ExpectTheStepBack(Entry::kSave, kPhStartMap, kScreenMainMap, false);
    ExpectTheStepBack(Entry::kLoadThenBack, kPhStartMap, kScreenMainMap, false);
    EXPECT_TRUE(AtMap());
    const int32_t turn = gSimMgr->GetTurn();
    ASSERT_TRUE(EndTurn());
    EXPECT_EQ(gSimMgr->GetTurn(), turn + 1);
}

// The newspaper of a turn in which a power declared war on the person's: the advisers tell it over the
// newspaper. The save screen asked for over the newspaper (as the game menu asks for it; the newspaper's
// screen has no way to the menu) and left: the newspaper comes back and the war is not told again; the map's
// start follows.
TEST_F(EndToEndMenuReturnTest, TheNewspaperComesBackWithoutItsNoticesToldAgain)
{
    ASSERT_TRUE(StartWatched());
    int16_t power = -1;
    ASSERT_TRUE(MakeWorldAndPickPower(kSeed, power));
    ASSERT_GE(PlaceCapital(power), 0);
    ASSERT_TRUE(PlayOnToMap());
    gSimMgr->fOptions[kOptionHints] = 1;
    const int16_t enemy = int16_t((power + 1) % kNumGreatPowers);
    gGreatPowers[size_t(power)]->ReceiveDiplomaticNotice(enemy, kActWar);
    const int32_t turn = gSimMgr->GetTurn();
    ASSERT_TRUE(ClickPane("DONE"));
    // On to the next turn's newspaper, the trade round's offers answered on the way.
    for (int32_t i = 0; i < 1200 && !(gSimMgr->fRunningPhase == kPhNewspaper && gModalWindows.empty() &&
                                      gViewMgr->fCurrentScreen == kScreenNewspaper);
         ++i) {
        Run(50);
        if (!gModalWindows.empty() || TScreenHold::IsHeld()) continue;
        if (gViewMgr->fCurrentScreen == kScreenTradeRound) AnswerOffer();
        TView* end = gDisplayMgr->GetMainView()->FindSubView(MakeFourCC("end "));
        if (gSimMgr->fRunningPhase != kPhNewspaper && gViewMgr->fCurrentScreen != kScreenMainMap && end &&
            end->IsEnabled() && Shown(end))
            ClickPoint(Centre(end));
    }
    ASSERT_EQ(gSimMgr->GetTurn(), turn + 1);
    ASSERT_EQ(gSimMgr->fRunningPhase, kPhNewspaper);
    Run(500);
    const size_t told = fSeen.fDialogs.size();
    EXPECT_GT(told, 0u) << "the war was told over the newspaper";
    gSimMgr->RequestScreen(kOptPhSaveGame);
    ASSERT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenLoadSave; }));
    Run(200);
    ASSERT_TRUE(ClickPane("cncl"));
    ASSERT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenNewspaper; }));
    Run(500);
    EXPECT_EQ(gSimMgr->fRunningPhase, kPhNewspaper);
    EXPECT_EQ(gSimMgr->fPhase, kPhStartMap);
    EXPECT_EQ(fSeen.fDialogs.size(), told) << "nothing was told again";
    ASSERT_TRUE(PlayOnToMap());
    EXPECT_EQ(gSimMgr->fRunningPhase, kPhStartMap);
    EXPECT_TRUE(gGreatPowers[size_t(power)]->fNotices.empty());
}

} // namespace
