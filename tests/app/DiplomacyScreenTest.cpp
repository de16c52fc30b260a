// The diplomacy screen and the council of nations in the running program, on a game a few turns in whose
// power 1 a person plays: the screen of the diplomacy phase puts proposals to the player in its offers panel
// and returns the answer typed (Enter accepts, Escape rejects) without running a step of the game inside the
// wait; a screen asked for meanwhile comes afterwards; the wait ends when the screen goes away. The council
// screen counts the votes tick by tick, shows the tally, lets a winning person decline the victory and a
// defeated one start a new game.
#include "RunningGame.h"
#include "FixedCountryNames.h"
#include "app/GameApp.h"
#include "app/GameHooks.h"
#include "app/NewGame.h"
#include "framework/DisplayMgr.h"
#include "framework/TextFit.h"
#include "framework/McAppUI.h"
#include "framework/TWindow.h"
#include "framework/UAnimator.h"
#include "framework/UToolBar.h"
#include "framework/UUtilities.h"
#include "framework/UPictureButton.h"
#include "framework/UTextWidgets.h"
#include "framework/UViewMgr.h"
#include "oslayer/Clock.h"
#include "oslayer/GfxTextObserver.h"
#include "oslayer/Headless.h"
#include "oslayer/Window.h"
#include "oslayer/WindowSurface.h"
#include "oslayer/WindowMessages.h"
#include "platform/MainFrm.h"
#include "world/hooks/WorldPromptHooks.h"
#include "platform/QuickDraw.h"
#include "screens/map/UMapEditView.h"
#include "screens/trade/CouncilView.h"
#include "screens/trade/DiplomacyMapView.h"
#include "screens/trade/DiplomacyPanels.h"
#include "tests/support/FramePin.h"
#include "tests/support/SdlDisplayRun.h"
#include "world/countries/UGreatPower.h"
#include "world/countries/UMinor.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/industry/UCity.h"
#include "world/map/UMap.h"
#include "world/text/TextFormat.h"
#include "world/units/TMilitaryUnit.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"

#include <cstdlib>
#include <string>
#include <vector>
#include <functional>
#include <memory>

namespace {

constexpr int16_t kLocalPower = 1;
constexpr os::TargetId kWatcher = 0x7FFF7A38;
constexpr int32_t kEnter = 13;
constexpr int32_t kEscape = 27;

class DiplomacyScreenTest : public RunningGameTest {
protected:
    void TearDown() override
    {
        os::SetMessageHandler(kWatcher, {});
        RunningGameTest::TearDown();
    }
    bool Start()
    {
        if (!StartGame("Diplomacy", kLocalPower)) return false;
        // Every 20 ms: a modal box is answered with the button chosen, and the test's own action runs while
        // the offers panel waits.
        os::SetMessageHandler(kWatcher, [this](const os::Message& m) -> intptr_t {
            if (m.fMessage != os::WM_TIMER) return 0;
            if (!gModalWindows.empty()) {
                ++fBoxes;
                gModalWindows.front()->Dismiss(fBoxAnswer, true);
                return 0;
            }
            if (TScreenHold::IsHeld() && fDuringWait) {
                auto action = std::move(fDuringWait);
                fDuringWait = nullptr;
                action();
            }
            return 0;
        });
        os::SetTimer(kWatcher, 1, 20);
        return true;
    }
    TDiplomacyMapView* ShowDiplomacy(int32_t phase)
    {
        gSimMgr->fRunningPhase = int16_t(phase);
        gViewMgr->ShowScreen(kScreenDiplomacy, kLocalPower);
        Run(50);
        return dynamic_cast<TDiplomacyMapView*>(TViewMgr::FindMainSubview(MakeFourCC("main")));
    }
    // Puts power 5's proposal (the action) to the player on the diplomacy screen in its phase; while the
    // player is asked, `ask` runs (a screen, a step or a command asked for then), and the key answers.
    bool AskDuringTheWait(std::function<void()> ask, int32_t key, int32_t action)
    {
        if (!ShowDiplomacy(kPhEverybodyDoDiplomacy)) {
            ADD_FAILURE() << "no diplomacy screen";
            return false;
        }
        fDuringWait = [ask = std::move(ask), key] {
            ask();
            os::headless::QueueKey(os::NowMs() + 30, key);
        };
        return gViewMgr->ShowDiplomacyFor(kLocalPower, 5, action);
    }
    void KeyDuringWait(int32_t key)
    {
        fDuringWait = [key] { os::headless::QueueKey(os::NowMs() + 1, key); };
    }
    std::string Text(TView* root, const char (&id)[5])
    {
        auto* text = dynamic_cast<TStaticText*>(root ? root->FindSubView(MakeFourCC(id)) : nullptr);
        return text ? text->fText : std::string("<none>");
    }

    std::vector<uint8_t> DrawScreen();

    std::function<void()> fDuringWait;
    FourCC fBoxAnswer = MakeFourCC("okay");
    int32_t fBoxes = 0;
};

TEST_F(DiplomacyScreenTest, ProposalsAreAnsweredByTheKeysTypedIntoTheOffersPanel)
{
    ASSERT_TRUE(Start());
    TDiplomacyMapView* map = ShowDiplomacy(kPhEverybodyDoDiplomacy);
    ASSERT_NE(map, nullptr);
    // The screen of the diplomacy phase: no end button, no help button, no screen switches.
    EXPECT_EQ(map->FindSubView(MakeFourCC("end ")), nullptr);
    EXPECT_EQ(map->FindSubView(MakeFourCC("quer")), nullptr);
    EXPECT_EQ(map->FindSubView(MakeFourCC("topB")), nullptr);
    EXPECT_EQ(map->fPictureId, kDiplomacyPhaseBackground);
    EXPECT_EQ(map->fOwnCountry, kLocalPower);

    const struct {
        int32_t code;
        int32_t key;
        bool answer;
    } kCases[] = {{kActAlliance, kEnter, true}, {kActPeace, kEscape, false}, {kActNonAggression, 3, true}};
    for (const auto& c : kCases) {
        KeyDuringWait(c.key);
        EXPECT_EQ(gViewMgr->ShowDiplomacyFor(kLocalPower, 3, c.code), c.answer) << c.code;
        EXPECT_EQ(map->fCurrentPanel, kPanelOffers);
        EXPECT_EQ(map->fSelected, 3);
        TView* offers = map->fPanels[kPanelOffers];
        EXPECT_EQ(offers->FindSubView(MakeFourCC("shee"))->fLocation, (Point{8, 7}));
        const std::string text = Text(offers, "prop");
        EXPECT_NE(text.find(CountryName(3)), std::string::npos) << text;
        EXPECT_EQ(text.find('['), std::string::npos) << text;
    }
    // A question about a war; other keys typed first are ignored, then Enter answers.
    fDuringWait = [] {
        os::headless::QueueKey(os::NowMs() + 1, 'A');
        os::headless::QueueKey(os::NowMs() + 2, ' ');
        os::headless::QueueKey(os::NowMs() + 40, kEnter);
    };
    // The attacked nation's name takes an article, which running text writes in lower case.
    gSimMgr->SetStoredCountryName(12, "nLow Countries");
    EXPECT_TRUE(gViewMgr->ShowDiplomacyOffer(kLocalPower, 12, 10, 4));
    const std::string question = Text(map->fPanels[kPanelOffers], "prop");
    EXPECT_NE(question.find("has attacked the Low Countries."), std::string::npos) << question;
    if (const char* keep = std::getenv("TV_KEEP_FRAMES")) {
        map->ForceRedraw();
        Run(50);
        os::ComposeAndPresent();
        os::headless::WriteFrameBmp(std::string(keep) + "/diplomacy-question.bmp");
    }
    EXPECT_NE(question.find(CountryName(12)), std::string::npos) << question;
    EXPECT_NE(question.find(CountryName(4)), std::string::npos) << question;
    // The question whether to join a war on a side names both sides; Escape declines.
    KeyDuringWait(kEscape);
    EXPECT_FALSE(gViewMgr->ShowDiplomacyOffer(kLocalPower, 2, 20, 4));
    const std::string join = Text(map->fPanels[kPanelOffers], "prop");
    EXPECT_NE(join, question);
    EXPECT_NE(join.find(CountryName(2)), std::string::npos) << join;
    EXPECT_NE(join.find(CountryName(4)), std::string::npos) << join;
    EXPECT_EQ(join.find('['), std::string::npos) << join;

    // The waiting note of network games does not wait.
    EXPECT_FALSE(gViewMgr->ShowDiplomacyFor(kLocalPower, kLocalPower, 666));
    TView* offers = map->fPanels[kPanelOffers];
    EXPECT_EQ(offers->FindSubView(MakeFourCC("wait"))->fLocation, (Point{8, 7}));
    EXPECT_EQ(offers->FindSubView(MakeFourCC("shee"))->fLocation, kPanelAwayAt);
    EXPECT_FALSE(Text(offers, "text").empty());
    if (const char* keep = std::getenv("TV_KEEP_FRAMES")) {
        map->ForceRedraw();
        Run(50);
        os::ComposeAndPresent();
        os::headless::WriteFrameBmp(std::string(keep) + "/diplomacy-phase.bmp");
    }
}

TEST_F(DiplomacyScreenTest, AScreenOrStepAskedForDuringTheWaitComesAfterTheAnswer)
{
    ASSERT_TRUE(Start());
    // Once the answer is in, the screen asked for comes.
    int32_t screenDuringWait = -1;
    EXPECT_TRUE(AskDuringTheWait(
        [&] {
            gViewMgr->ShowScreen(kScreenCity, kLocalPower);
            screenDuringWait = gViewMgr->fCurrentScreen;
        },
        kEnter, kActAlliance));
    EXPECT_EQ(screenDuringWait, kScreenDiplomacy);
    Run(100);
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenCity);

    // A step of the turn engine asked for during the wait runs only after it.
    const int32_t stepsBefore = fApp->fStepsRun;
    int32_t stepsDuringWait = -1;
    EXPECT_FALSE(AskDuringTheWait(
        [&] {
            GetMainFrameHooks().fStep();
            stepsDuringWait = fApp->fStepsRun;
        },
        kEscape, kActPeace));
    EXPECT_EQ(stepsDuringWait, stepsBefore);
    EXPECT_FALSE(TScreenHold::IsHeld());
    Run(100);
    EXPECT_GT(fApp->fStepsRun, stepsBefore);

    // So does a command of the developer's keys (Ctrl+Alt+Shift+E, the map editor over the world in play).
    EXPECT_FALSE(AskDuringTheWait(
        [&] {
            GetMainFrameHooks().fCommand(kCmdDevMapEditor);
            screenDuringWait = gViewMgr->fCurrentScreen;
        },
        kEscape, kActPeace));
    EXPECT_EQ(screenDuringWait, kScreenDiplomacy);
    Run(100);
    EXPECT_EQ(gViewMgr->fCurrentScreen, kMapEditorTemplate);
    EXPECT_EQ(gMapMgr->fEditor, 1);
}

TEST_F(DiplomacyScreenTest, AScreenBuiltBeforeThePhaseTakesThePhasesLayoutForAProposal)
{
    ASSERT_TRUE(Start());
    // The player ends the turn from the diplomacy screen: the phase shows the same screen, which is not
    // built again.
    TDiplomacyMapView* map = ShowDiplomacy(kPhMap);
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->FindSubView(MakeFourCC("end ")), nullptr);
    gSimMgr->fRunningPhase = kPhEverybodyDoDiplomacy;
    KeyDuringWait(kEnter);
    EXPECT_TRUE(gViewMgr->ShowDiplomacyFor(kLocalPower, 2, kActAlliance));
    EXPECT_EQ(TViewMgr::FindMainSubview(MakeFourCC("main")), map);
    EXPECT_EQ(map->FindSubView(MakeFourCC("end ")), nullptr);
    EXPECT_EQ(map->fPanels[kPanelOffers]->fLocation, kPanelShownAt);
}

// The rules' question to the person, an ally's call to join its war, comes through the game's prompts to the
// offers panel; Enter joins the war.
TEST_F(DiplomacyScreenTest, AnAllysCallToJoinItsWarIsPutInTheOffersPanelAndEnterJoins)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(ShowDiplomacy(kPhEverybodyDoDiplomacy), nullptr);
    constexpr int kAlly = 3, kEnemy = 4;
    gDiplomacyMgr->SetTreatyStateFully(kLocalPower, kAlly, kTreatyAlliance);
    ASSERT_FALSE(gDiplomacyMgr->AreAtWar(kLocalPower, kEnemy));
    InstallWorldPromptHooks(&ScreenPromptHooks());
    KeyDuringWait(kEnter);
    const uint8_t answer = gGreatPowers[kLocalPower]->AskPlayerToJoinWar(kAlly, kEnemy, 0);
    InstallWorldPromptHooks(nullptr);
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(gDiplomacyMgr->AreAtWar(kLocalPower, kEnemy)) << "joined the ally's war";
}

TEST_F(DiplomacyScreenTest, TheWaitEndsWhenThePanelGoesAway)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(ShowDiplomacy(kPhEverybodyDoDiplomacy), nullptr);
    fDuringWait = [] {
        TView* include = gDisplayMgr->GetMainView()->FindSubView(MakeFourCC("Incl"));
        ASSERT_NE(include, nullptr);
        include->Free();
    };
    EXPECT_FALSE(gViewMgr->ShowDiplomacyFor(kLocalPower, 5, kActAlliance));
    EXPECT_FALSE(TScreenHold::IsHeld());
}

// The diplomacy screen outside the phase in its relations colouring, as the running program draws it.
std::vector<uint8_t> DiplomacyScreenTest::DrawScreen()
{
    if (!Start()) return {};
    GiveCountriesFixedNames();
    TDiplomacyMapView* map = ShowDiplomacy(kPhMap);
    if (!map) return {};
    // The relations of the local power, from the information panel's radio button.
    TView* relations = map->FindSubView(MakeFourCC("ovr1"));
    relations->HandleEvent(12, relations, nullptr);
    map->ForceRedraw();
    Run(50);
    // The pointer rests at the frame's corner in both back ends: a real window's pointer rests where the
    // display put it, and the bar tells of the nation under it.
    os::headless::InjectInputNow({os::NowMs(), os::headless::InputKind::kMouseMove, 0, 479});
    Run(50);
    os::ComposeAndPresent();
    std::vector<uint8_t> frame = os::ComposedFrame();
    if (os::CurrentBackend() == os::BackendKind::kSdl) {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        os::ReadWindowPixels(pixels, width, height);
        if (width <= 0 || pixels.empty()) return {};
    }
    if (const char* keep = std::getenv("TV_KEEP_FRAMES"))
        os::headless::WriteFrameBmp(std::string(keep) + "/diplomacy.bmp");
    return frame;
}

TEST_F(DiplomacyScreenTest, TheScreenOutsideThePhaseIsDrawnAndPinned)
{
    ASSERT_TRUE(Start());
    TDiplomacyMapView* map = ShowDiplomacy(kPhMap);
    ASSERT_NE(map, nullptr);
    EXPECT_NE(map->FindSubView(MakeFourCC("end ")), nullptr);
    EXPECT_EQ(map->fPanels[kPanelOffers]->fLocation, kPanelAwayAt);
    TView* relations = map->FindSubView(MakeFourCC("ovr1"));
    relations->HandleEvent(12, relations, nullptr);
    EXPECT_EQ(map->fMode, kColouringRelations);
    // The grants and treaties panels come up from their tabs on the right.
    const struct {
        const char fTab[5];
        int32_t fPanel;
        const char* fName;
    } tabs[] = {{"grat", kPanelGrants, "grants"}, {"trtt", kPanelTreaties, "treaties"}};
    for (const auto& [tab, panel, name] : tabs) {
        TView* zone = map->FindSubView(MakeFourCC(tab));
        ASSERT_NE(zone, nullptr) << tab;
        map->HandleEvent(20, zone, nullptr); // the click zones send event 20
        EXPECT_EQ(map->fCurrentPanel, panel) << tab;
        if (const char* keep = std::getenv("TV_KEEP_FRAMES")) {
            map->ForceRedraw();
            Run(50);
            os::ComposeAndPresent();
            os::headless::WriteFrameBmp(std::string(keep) + "/diplomacy-" + name + ".bmp");
        }
    }
    fApp->ExitInstance(0);
    fApp.reset();

    const std::vector<uint8_t> frame = DrawScreen();
    frametest::ExpectFramePinned(frame, 0x7c6d42738bf1da4eull, "DiplomacyScreen");
    fApp->ExitInstance(0);
    fApp.reset();

    // The same frame in a real window.
    TV_EXPECT_SAME_UNDER_SDL([this, &frame] {
        os::StopBackend();
        os::ResetApp();
        if (os::StartBackend(os::BackendKind::kSdl) != os::BackendKind::kSdl) return std::string("skip");
        const std::vector<uint8_t> sdl = DrawScreen();
        if (sdl.empty()) return std::string("no frame under SDL");
        return sdl == frame ? std::string("same") : std::string("the frame differs under SDL");
    });
}

// A click on a minor nation selects it; the trade key, chosen by its button, then shows the nation's largest
// resources by their icons.
TEST_F(DiplomacyScreenTest, TheTradeKeyShowsTheSelectedNationsLargestResources)
{
    ASSERT_TRUE(Start());
    TDiplomacyMapView* map = ShowDiplomacy(kPhMap);
    ASSERT_NE(map, nullptr);
    TInfoPanelView* info = map->InfoPanel();
    ASSERT_NE(info, nullptr);
    Point at{-1, -1};
    int32_t nation = -1;
    const Rect frame = kDiplomacyMapFrame;
    for (int32_t v = frame.top + 2; v < frame.bottom && nation < 0; v += 4)
        for (int32_t h = frame.left + 2; h < frame.right && nation < 0; h += 4) {
            map->HitTestCountry(Point{h, v});
            const auto* minor = map->fPointed >= kFirstMinor ? dynamic_cast<TMinor*>(gCountries[map->fPointed]) : nullptr;
            if (minor && minor->fResourceSlots[0] > 0 && !IsConqueredStatus(minor->fStatus))
                nation = map->fPointed, at = Point{h, v};
        }
    ASSERT_GE(nation, 0);
    const Rect global = map->GetGlobalFrame();
    Click(map, Point{at.h - global.left, at.v - global.top});
    EXPECT_EQ(map->fSelected, nation);
    const auto* minor = dynamic_cast<TMinor*>(gCountries[nation]);
    const int16_t first = info->fKeyList[0];
    ASSERT_GE(first, 0);
    for (int32_t r = 0; r < 6; ++r)
        EXPECT_LE(minor->fResourceSlots[size_t(r)], minor->fResourceSlots[size_t(first)]) << "the first is the largest";
    TView* trade = info->FindSubView(PaneId("ovr2"));
    ASSERT_NE(trade, nullptr);
    Click(trade, Point{trade->fSize.h / 2, trade->fSize.v / 2});
    EXPECT_EQ(info->fKeyMode, 2);
    EXPECT_EQ(map->fMode, 2);
    // The icons are drawn in the key's row.
    os::ComposeAndPresent();
    const std::vector<uint8_t> before = os::ComposedFrame();
    info->fKeyList.fill(-1);
    info->ForceRedraw();
    Run(50);
    os::ComposeAndPresent();
    EXPECT_NE(os::ComposedFrame(), before) << "the icons went with the key list";
}

// The captions a panel writes, in frame pixels: each line's letters from its top to its baseline.
struct DrawnCaption {
    os::IntRect fInk;
    std::string fText;
};
std::vector<DrawnCaption>* gCaptions = nullptr;
const TView* gCaptionsOf = nullptr; // the panel whose own captions are recorded

void RecordCaption(const os::TextDrawn& text)
{
    if (!gCaptions || !text.fLine || !text.fFont || GetFocusedView() != gCaptionsOf) return;
    const os::IntRect ink{text.fBox.left, text.fBox.top, text.fBox.right, text.fBox.top + text.fFont->Ascent()};
    gCaptions->push_back({ink, std::string(text.fText)});
}

// Two pixels of slack on every side: a line's ascent reaches above its capitals, and neighbours may touch.
constexpr int32_t kSlack = 2;

bool Overlap(const os::IntRect& a, const os::IntRect& b)
{
    return a.left + kSlack < b.right && b.left + kSlack < a.right && a.top + kSlack < b.bottom &&
           b.top + kSlack < a.bottom;
}

void CollectButtons(TView* view, std::vector<os::IntRect>& out)
{
    if (!view->fShown) return;
    if (view->fEnabled && dynamic_cast<TRadioPictureButton*>(view)) {
        const Rect r = view->GetGlobalFrame();
        out.push_back({r.left, r.top, r.right, r.bottom});
    }
    for (TView* sub : view->fSubViews) CollectButtons(sub, out);
}

// Each panel's captions stand inside the panel, clear of its buttons and of one another (a caption's shadow,
// the same text a pixel away, aside).
TEST_F(DiplomacyScreenTest, ThePanelsCaptionsStandClearOfTheirButtonsAndOfOneAnother)
{
    ASSERT_TRUE(Start());
    TDiplomacyMapView* map = ShowDiplomacy(kPhMap);
    ASSERT_NE(map, nullptr);
    for (const char* tab : {"trtt", "grat", "trat"}) {
        TView* zone = map->FindSubView(PaneId(tab));
        ASSERT_NE(zone, nullptr) << tab;
        map->HandleEvent(20, zone, nullptr);
        TView* panel = map->fPanels[size_t(map->fCurrentPanel)];
        ASSERT_NE(panel, nullptr) << tab;
        std::vector<DrawnCaption> captions;
        gCaptions = &captions;
        gCaptionsOf = panel;
        const os::TextDrawObserver before = os::SetTextDrawObserver(&RecordCaption);
        panel->ForceRedraw();
        Run(50);
        os::SetTextDrawObserver(before);
        gCaptions = nullptr;
        ASSERT_FALSE(captions.empty()) << tab;
        const Rect p = panel->GetGlobalFrame();
        std::vector<os::IntRect> buttons;
        CollectButtons(panel, buttons);
        for (size_t i = 0; i < captions.size(); ++i) {
            const auto& [ink, text] = captions[i];
            EXPECT_TRUE(ink.left + kSlack >= p.left && ink.right <= p.right + kSlack && ink.top + kSlack >= p.top &&
                        ink.bottom <= p.bottom + kSlack)
                << tab << ": \"" << text << "\" leaves the panel";
            for (const os::IntRect& button : buttons)
                EXPECT_FALSE(Overlap(ink, button)) << tab << ": \"" << text << "\" lies under a button";
            for (size_t j = 0; j < i; ++j) {
                const bool shadow = captions[j].fText == text && std::abs(captions[j].fInk.left - ink.left) <= 1 &&
                                    std::abs(captions[j].fInk.top - ink.top) <= 1;
                EXPECT_TRUE(shadow || !Overlap(ink, captions[j].fInk))
                    << tab << ": \"" << text << "\" over \"" << captions[j].fText << "\"";
            }
        }
    }
}

// The information panel names a great power's army and industry by their rank among the powers in play: the
// words it shows for the strongest power and for the weakest say which is which. One power's industry far
// above the rest's is foremost; far below, feeble; and an army far above the rest's, foremost.
TEST_F(DiplomacyScreenTest, TheInformationPanelCallsTheStrongestPowerForemostAndTheWeakestFeeble)
{
    ASSERT_TRUE(Start());
    TDiplomacyMapView* map = ShowDiplomacy(kPhMap);
    ASSERT_NE(map, nullptr);
    TInfoPanelView* info = map->InfoPanel();
    ASSERT_NE(info, nullptr);
    constexpr int16_t kStrong = 3, kWeak = 5;
    for (int p = 0; p < kNumGreatPowers; ++p)
        ASSERT_TRUE(gGreatPowers[p] && gGreatPowers[p]->fCity && !IsConqueredStatus(gGreatPowers[p]->fStatus)) << p;
    // The word drawn at the army's or the industry's place (baseline 425 or 442, from x 167) for the power.
    auto word = [&](int16_t power, int32_t baseline) {
        map->fSelected = power;
        std::vector<DrawnCaption> captions;
        gCaptions = &captions;
        gCaptionsOf = info;
        const os::TextDrawObserver before = os::SetTextDrawObserver(&RecordCaption);
        info->ForceRedraw();
        Run(50);
        os::SetTextDrawObserver(before);
        gCaptions = nullptr;
        for (const auto& [ink, text] : captions)
            if (ink.left == 167 && std::abs(ink.bottom - baseline) <= 2) return text;
        return std::string("<none>");
    };
    constexpr int32_t kArmyLine = 425, kIndustryLine = 442;
    auto capacities = [](int16_t power, int16_t capacity) {
        gGreatPowers[power]->fCity->fCapacity.fill(0);
        gGreatPowers[power]->fCity->fCapacity[0] = capacity;
    };
    for (int16_t p = 0; p < kNumGreatPowers; ++p) capacities(p, 20);
    capacities(kStrong, 2000);
    EXPECT_EQ(word(kStrong, kIndustryLine), "Foremost") << "the industry far above the others'";
    EXPECT_EQ(word(kWeak, kIndustryLine), "Middling") << "one of the six alike";
    for (int16_t p = 0; p < kNumGreatPowers; ++p) capacities(p, 200);
    capacities(kWeak, 0);
    EXPECT_EQ(word(kWeak, kIndustryLine), "Feeble") << "the industry far below the others'";
    EXPECT_EQ(word(kStrong, kIndustryLine), "Middling");
    for (int i = 0; i < 2000; ++i) (new TMilitaryUnit)->Init(1, -1, gGreatPowers[kStrong], 0);
    EXPECT_EQ(word(kStrong, kArmyLine), "Foremost") << "the army far above the others'";
}

// A mission's refusal for want of money names the price the order charges: refused a dollar short of it, the
// order is taken with exactly that sum and the treasury pays it all (the embassy's refusal said "costs more
// than $5,000" where $5,000 opens it).
TEST_F(DiplomacyScreenTest, AMissionsRefusalNamesThePriceTheOrderCharges)
{
    ASSERT_TRUE(Start());
    TGreatPower& own = *gGreatPowers[kLocalPower];
    int32_t nation = -1;
    for (int32_t m = kFirstMinor; m < kNumCountries && nation < 0; ++m)
        if (gCountries[size_t(m)] && IsCountryInPlay(m) && !gDiplomacyMgr->AreAtWar(kLocalPower, m) &&
            gDiplomacyMgr->GetEmbassyLevel(kLocalPower, m) == 0 && own.fDiplomaticAction[size_t(m)] == -1)
            nation = m;
    ASSERT_GE(nation, 0);
    const struct {
        const char* fWhat;
        int fCheck;       // the tool's check code
        int16_t fAction;  // the order
        int32_t fCost;
        int fLevelBefore; // the mission there before
    } kOrders[] = {{"consulate", 14, kActConsulate, kConsulateCost, 0}, {"embassy", 15, kActEmbassy, kEmbassyCost, 1}};
    for (const auto& o : kOrders) {
        SCOPED_TRACE(o.fWhat);
        gDiplomacyMgr->SetEmbassyLevel(o.fLevelBefore, kLocalPower, nation);
        own.fDiplomaticAction[size_t(nation)] = -1;
        own.fCreditLimit = 0;
        own.fCommittedGrants = 0;
        own.fTreasury = o.fCost - 1;
        gDiplomacyMgr->fRefusal = 0;
        EXPECT_FALSE(gDiplomacyMgr->CheckAction(kLocalPower, nation, o.fCheck));
        const int reason = gDiplomacyMgr->fRefusal;
        ASSERT_GT(reason, 0);
        std::string price;
        FormatMoney(o.fCost, price);
        const std::string told = ListItemText(10068, reason - 1);
        EXPECT_NE(told.find("costs " + price + ";"), std::string::npos) << told;
        own.fTreasury = o.fCost;
        EXPECT_TRUE(gDiplomacyMgr->CheckAction(kLocalPower, nation, o.fCheck));
        EXPECT_TRUE(own.SetDiplomaticAction(nation, o.fAction));
        EXPECT_EQ(own.fTreasury, 0) << "the order took the price told";
        own.SetDiplomaticAction(nation, -1);
    }
}

// The council's vote on the running game: provinces of the first candidate vote at steps 1-3, of the second
// at steps 2 and 4; one abstains.
class CouncilScreenTest : public DiplomacyScreenTest {
protected:
    TCouncilView* ShowCouncil(int32_t phase, int16_t winner, int16_t turn)
    {
        TDiplomacyMgr& dip = *gDiplomacyMgr;
        dip.fCandidate1 = kLocalPower;
        dip.fCandidate2 = 4;
        dip.fWinner = winner;
        dip.fProvinceVote.fill(kAbstained);
        dip.fProvinceVoteFigure.fill(-1);
        int32_t n = 0;
        for (int32_t p = 0; p < kNumProvinces && n < 6; ++p) {
            const ProvinceRec* province = gMapMgr->GetProvince(p);
            if (province->fOwner < 0 || province->fCapitalTile < 0) continue;
            static constexpr int16_t kSteps[] = {1, 2, 3, 2, 4, -1};
            dip.fProvinceVote[size_t(p)] = n == 5 ? kAbstained : uint8_t(n < 3 ? kLocalPower : 4);
            dip.fProvinceVoteFigure[size_t(p)] = kSteps[n];
            fVoters.push_back(p);
            ++n;
        }
        dip.fVotes1 = 3;
        dip.fVotes2 = 2;
        dip.fAbstentions = 1;
        gSimMgr->fTurn = turn;
        gSimMgr->fRunningPhase = int16_t(phase);
        gViewMgr->ShowScreen(kScreenCouncil, kLocalPower);
        // The test drives the ticks.
        FreeAllAnimations(gAnimator);
        return dynamic_cast<TCouncilView*>(TViewMgr::FindMainSubview(MakeFourCC("main")));
    }
    std::vector<int32_t> fVoters;
};

TEST_F(CouncilScreenTest, TheCountRevealsTheStepsAndEndsWithTheTally)
{
    ASSERT_TRUE(Start());
    TCouncilView* council = ShowCouncil(kPhCouncilVoting, -1, 41);
    ASSERT_NE(council, nullptr);
    EXPECT_EQ(council->fMode, kColouringCouncil);
    EXPECT_EQ(council->fHighestStep, 4);
    EXPECT_EQ(council->fTickCount, 0);
    TView* end = council->FindSubView(MakeFourCC("end "));
    ASSERT_NE(end, nullptr);
    EXPECT_FALSE(end->IsEnabled());
    EXPECT_EQ(Text(council, "can0"), CountryName(kLocalPower));
    // While the votes are counted the pointer over the map keeps the waiting cursor.
    const os::CursorHandle waiting = gViewMgr->GetCursor(kCouncilWaitCursor - kFirstCouncilCursor + kFirstCursorId);
    ASSERT_NE(waiting, 0u);
    os::SetWindowCursor(0);
    const Rect map = council->GetGlobalFrame();
    os::headless::QueueMouseMove(os::NowMs() + 1, (map.left + map.right) / 2, (map.top + map.bottom) / 2);
    Run(50);
    EXPECT_EQ(os::CurrentWindowCursor(), waiting);
    // Ticks 1-4 reveal a step each (one sound a tick however many markers), tick 5 reveals none but the last
    // step's frame turns white, tick 6 ends the count.
    for (int32_t tick = 1; tick <= 5; ++tick) {
        council->AdvanceVoteCount();
        EXPECT_EQ(council->fSoundsPlayed, std::min(tick, 5)) << tick;
        EXPECT_TRUE(council->IsCounting());
    }
    EXPECT_FALSE(end->IsEnabled());
    council->AdvanceVoteCount();
    EXPECT_FALSE(council->IsCounting());
    EXPECT_TRUE(end->IsEnabled());
    // No winner: the tally shows, the game goes on only with the end button.
    for (const char* id : {"ttl0", "num0", "num4", "sco0", "sco1"})
        EXPECT_TRUE(council->FindSubView(PaneId(id))->fShown) << id;
    const CouncilTally tally = CountCouncilTally();
    int32_t first = 0, second = 0;
    for (int32_t row = 0; row < 4; ++row) first += tally[0][size_t(row)], second += tally[1][size_t(row)];
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(Text(council, "sco0"), "3");
    EXPECT_EQ(Text(council, "sco1"), "2");
    EXPECT_EQ(fBoxes, 0);
    if (const char* keep = std::getenv("TV_KEEP_FRAMES")) {
        council->ForceRedraw();
        Run(50);
        os::ComposeAndPresent();
        os::headless::WriteFrameBmp(std::string(keep) + "/council.bmp");
    }
}

// The markers the count reveals reach the window as they are revealed: the count draws them at once over the
// map's upper part and keeps that band from being repainted, so a marker drawn only into the drawing layer's
// image would never be seen there.
TEST_F(CouncilScreenTest, TheCountsMarkersReachTheWindowAsTheyAreRevealed)
{
    ASSERT_TRUE(Start());
    TCouncilView* council = ShowCouncil(kPhCouncilVoting, -1, 41);
    ASSERT_NE(council, nullptr);
    Run(100);
    const Rect origin = council->GetGlobalFrame();
    // Every voter in the validated band, with the frame's pixels under its marker before the count.
    struct Watched {
        int32_t fProvince;
        int16_t fStep;
        Rect fMarker;
        std::vector<uint8_t> fBefore;
    };
    const auto pixels = [](const Rect& r) {
        os::ComposeAndPresent();
        const std::vector<uint8_t>& frame = os::ComposedFrame();
        std::vector<uint8_t> out;
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x) out.push_back(frame[size_t(y) * os::kFrameWidth + size_t(x)]);
        return out;
    };
    std::vector<Watched> watched;
    for (const int32_t p : fVoters) {
        const Rect m = council->fVoteMarkers[size_t(p)];
        const int16_t step = gDiplomacyMgr->fProvinceVoteFigure[size_t(p)];
        if (step < 0 || EmptyRect(m) || m.bottom + 1 >= 300) continue;
        // The marker's picture, inside its frame.
        const Rect global{origin.left + m.left, origin.top + m.top, origin.left + m.right, origin.top + m.bottom};
        watched.push_back({p, step, global, pixels(global)});
    }
    ASSERT_FALSE(watched.empty()) << "no voter's marker lies in the band the count draws itself";
    for (int32_t tick = 1; tick <= council->fHighestStep; ++tick) {
        council->AdvanceVoteCount();
        Run(50);
        for (const Watched& w : watched)
            if (w.fStep == tick)
                EXPECT_NE(pixels(w.fMarker), w.fBefore) << "province " << w.fProvince << " at tick " << tick;
    }
}

// The verdict's title stands whole in its pane, however long the winner's name: no line is cut off below.
TEST_F(CouncilScreenTest, TheVerdictStandsWholeInTheTitle)
{
    ASSERT_TRUE(Start());
    for (const char* name : {"Osk", "Eure-Eacate", "Kwyamchu-Hanio"}) {
        gSimMgr->fCountryNames[size_t(kLocalPower)] = name;
        gCountries[kLocalPower]->fName = name;
        gViewMgr->ShowScreen(kScreenMainMap, kLocalPower);
        TCouncilView* council = ShowCouncil(kPhCouncilVictory, kLocalPower, 41);
        ASSERT_NE(council, nullptr);
        auto* title = dynamic_cast<TStaticText*>(council->FindSubView(MakeFourCC("titl")));
        ASSERT_NE(title, nullptr);
        EXPECT_NE(title->GetText().find(name), std::string::npos) << title->GetText();
        EXPECT_LE(title->GetTextHeight(), title->fSize.v) << name << " at " << title->fTextStyle.fSize << " points";
        EXPECT_GE(title->fTextStyle.fSize, kBodyTextSize) << name;
    }
}

// The candidates' coats of arms stand for the candidates: none before a vote (not the person's own twice),
// each candidate's in a vote; the totals beside them keep clear of them.
TEST_F(CouncilScreenTest, TheCoatsOfArmsAreTheCandidatesAndTheTotalsKeepClearOfThem)
{
    ASSERT_TRUE(Start());
    TCouncilView* council = ShowCouncil(kPhCouncilVoting, -1, 41);
    ASSERT_NE(council, nullptr);
    for (const char* id : {"coa0", "coa1"}) EXPECT_TRUE(council->FindSubView(PaneId(id))->fShown) << id;
    for (int32_t tick = 0; tick < 6; ++tick) council->AdvanceVoteCount();
    for (const auto& [total, coat] : {std::pair{"sco0", "coa0"}, {"sco1", "coa1"}}) {
        const Rect t = council->FindSubView(PaneId(total))->GetGlobalFrame();
        const Rect c = council->FindSubView(PaneId(coat))->GetGlobalFrame();
        EXPECT_TRUE(t.left >= c.right + 2 || t.right + 2 <= c.left) << total << " beside " << coat;
    }
    // Between votes: nobody stands.
    gDiplomacyMgr->fCandidate1 = -1;
    gDiplomacyMgr->fCandidate2 = -1;
    gSimMgr->fRunningPhase = int16_t(kPhStartTurn);
    gViewMgr->ShowScreen(kScreenMainMap, kLocalPower);
    gViewMgr->ShowScreen(kScreenCouncil, kLocalPower);
    council = dynamic_cast<TCouncilView*>(TViewMgr::FindMainSubview(MakeFourCC("main")));
    ASSERT_NE(council, nullptr);
    for (const char* id : {"coa0", "coa1"}) EXPECT_FALSE(council->FindSubView(PaneId(id))->fShown) << id;
}

TEST_F(CouncilScreenTest, AWinningPersonMayDeclineTheVictoryButNotInTheFinalVote)
{
    ASSERT_TRUE(Start());
    TCouncilView* council = ShowCouncil(kPhCouncilVoting, kLocalPower, 41);
    ASSERT_NE(council, nullptr);
    fBoxAnswer = MakeFourCC("cncl");
    for (int32_t tick = 0; tick < 6; ++tick) council->AdvanceVoteCount();
    EXPECT_EQ(fBoxes, 1);
    EXPECT_EQ(gDiplomacyMgr->fWinner, -1);
    EXPECT_EQ(gSimMgr->fPhase, kPhStartTurn);
    EXPECT_TRUE(council->FindSubView(MakeFourCC("sco0"))->fShown);

    // In the final vote (the decade table's 2) the winner is not asked.
    fBoxes = 0;
    council = ShowCouncil(kPhCouncilVoting, kLocalPower, 400);
    ASSERT_NE(council, nullptr);
    for (int32_t tick = 0; tick < 6; ++tick) council->AdvanceVoteCount();
    EXPECT_EQ(fBoxes, 0);
    EXPECT_EQ(gDiplomacyMgr->fWinner, kLocalPower);
}

TEST_F(CouncilScreenTest, TheVoteMovieEndsOnTheCouncilScreen)
{
    ASSERT_TRUE(Start());
    ShowCouncil(kPhCouncilVoting, -1, 41);
    gViewMgr->ShowScreen(kScreenMovie, kLocalPower);
    Run(100);
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenCouncil);
    auto* council = dynamic_cast<TCouncilView*>(TViewMgr::FindMainSubview(MakeFourCC("main")));
    ASSERT_NE(council, nullptr);
    EXPECT_TRUE(council->IsCounting());
}

TEST_F(CouncilScreenTest, TheOutcomePhasesShowEveryMarkerAndTheTallyAtOnce)
{
    ASSERT_TRUE(Start());
    TCouncilView* council = ShowCouncil(kPhCouncilVictory, kLocalPower, 41);
    ASSERT_NE(council, nullptr);
    EXPECT_EQ(council->fTickCount, 10000);
    EXPECT_FALSE(council->IsCounting());
    EXPECT_NE(council->FindSubView(MakeFourCC("Scor")), nullptr);
    EXPECT_TRUE(council->FindSubView(MakeFourCC("sco0"))->fShown);
    EXPECT_NE(Text(council, "titl").find(CountryName(kLocalPower)), std::string::npos);
}

// After a defeat in the council the end control says so and the person's click on it starts a new game.
TEST_F(CouncilScreenTest, AfterADefeatTheEndControlStartsANewGame)
{
    ASSERT_TRUE(Start());
    TCouncilView* council = ShowCouncil(kPhCouncilDefeat, 4, 41);
    ASSERT_NE(council, nullptr);
    TView* restart = council->FindSubView(MakeFourCC("ReSt"));
    ASSERT_NE(restart, nullptr) << "the end control starts again";
    const int32_t starts = StartGameRequests();
    Click(restart, Point{restart->fSize.h / 2, restart->fSize.v / 2});
    Run(100);
    EXPECT_EQ(StartGameRequests(), starts + 1);
}

// After the victory the person's click on the score control shows the final score, and the score's own
// control leads on to the high scores and the start of a new game.
TEST_F(CouncilScreenTest, TheVictorsScoreLeadsToTheHighScores)
{
    ASSERT_TRUE(Start());
    TCouncilView* council = ShowCouncil(kPhCouncilVictory, kLocalPower, 41);
    ASSERT_NE(council, nullptr);
    TView* score = council->FindSubView(MakeFourCC("Scor"));
    ASSERT_NE(score, nullptr);
    Click(score, Point{score->fSize.h / 2, score->fSize.v / 2});
    Run(100);
    ASSERT_EQ(gViewMgr->fCurrentScreen, kScreenGameScore);
    TView* final = TViewMgr::FindMainSubview(MakeFourCC("main"));
    ASSERT_NE(final, nullptr);
    EXPECT_EQ(final->GetRuntimeClass()->fClassName, std::string("TGameScorePicture"));
    const int32_t starts = StartGameRequests();
    TView* done = final->FindSubView(MakeFourCC("done"));
    ASSERT_NE(done, nullptr);
    Click(done, Point{done->fSize.h / 2, done->fSize.v / 2});
    Run(100);
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenHighScores);
    EXPECT_EQ(StartGameRequests(), starts + 1) << "the finished game gives way to a new one";
}

} // namespace
