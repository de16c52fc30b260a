// The set-up screens in the running program: the opening ends on the start menu; a scripted session picks a
// random world from a typed seed text, picks a power on the preview, names the country and reaches the main
// map; the scenario chooser pages through a folder of scenarios and starts the built-in one. The start menu,
// the random-map set-up and the scenario chooser are pinned as headless frames.
#include "DialogParts.h"
#include "ScreenSession.h"
#include "app/GameApp.h"
#include "framework/DisplayMgr.h"
#include "framework/McAppUI.h"
#include "framework/TWindow.h"
#include "framework/UAnimator.h"
#include "framework/USmallViews.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "oslayer/Clock.h"
#include "oslayer/Headless.h"
#include "oslayer/MessageBox.h"
#include "oslayer/WindowKeys.h"
#include "oslayer/WindowMessages.h"
#include "oslayer/WindowSurface.h"
#include "platform/ResourceMgr.h"
#include "platform/RunTimeRandom.h"
#include "platform/WAssetMgr.h"
#include "screens/shell/MapPreview.h"
#include "screens/shell/NameClassQuestion.h"
#include "screens/shell/RandomMapSetup.h"
#include "screens/shell/ScenarioChooser.h"
#include "tests/support/FramePin.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/map/UMap.h"
#include "world/turn/SeedClock.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/SeedText.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr os::TargetId kDialogWatcher = 0x7FFF7A39;
constexpr uint64_t kStartMenuHash = 0x3c91b34014bcec8dull;
constexpr uint64_t kRandomSetupHash = 0x30cf9c55ea535341ull;
constexpr uint64_t kChooserHash = 0x0b96797b0edbc815ull;
constexpr uint64_t kSeedDialogHash = 0x48f7bb368f36eecaull;

class SetupScreensTest : public ScreenSessionTest {
protected:
    void TearDown() override
    {
        os::SetMessageHandler(kDialogWatcher, {});
        ScreenSessionTest::TearDown();
    }
    // A point of the preview inside the power's colour, away from its borders.
    static Point PointOfPower(TMapPreviewView* preview, int32_t power)
    {
        const uint8_t colour = uint8_t(TViewMgr::GetPaletteIndex(power));
        auto at = [&](int x, int y) { return preview->fPixels[size_t(y) * kPreviewWidth + size_t(x)]; };
        for (int y = 2; y < kPreviewHeight - 2; ++y)
            for (int x = 2; x < kPreviewWidth - 2; ++x)
                if (at(x, y) == colour && at(x - 2, y) == colour && at(x + 2, y) == colour &&
                    at(x, y - 2) == colour && at(x, y + 2) == colour)
                    return Point{preview->fGlobalOrigin.h + x, preview->fGlobalOrigin.v + y};
        return Point{-1, -1};
    }
};

TEST_F(SetupScreensTest, ARandomWorldFromASeedTextWithAPickedPowerAndANamedCountryReachesTheMap)
{
    ASSERT_TRUE(Start());
    EXPECT_NE(dynamic_cast<TPicture*>(Main()), nullptr);
    EXPECT_EQ(Main()->GetRuntimeClass()->fClassName, std::string("TGameSetupPicture"));
    Pin(kStartMenuHash, "startmenu");

    Click("rand");
    ASSERT_TRUE(RunUntil([] { return dynamic_cast<TSetupRandomMapPicture*>(Main()) != nullptr; }));
    auto* setup = dynamic_cast<TSetupRandomMapPicture*>(Main());
    // The first world is built at once from a new seed text.
    ASSERT_TRUE(RunUntil([] { return gMapMgr && gMapMgr->fMapMade; }));
    Run(100);
    EXPECT_EQ(gMapMgr->fMapName, setup->fSeedText);

    // The seed-entry zone asks for a seed text: the one given in the dialog makes its world.
    const std::string seed = "Kestrel Bay";
    static std::string sSeed;
    sSeed = seed;
    os::SetMessageHandler(kDialogWatcher, [](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
        TWindow* dialog = gModalWindows.front();
        if (auto* field = dynamic_cast<TEditText*>(dialog->FindSubView(MakeFourCC("plan")))) {
            field->SetText(sSeed, true);
            dialog->Dismiss(MakeFourCC("okay"), true);
        }
        return 0;
    });
    os::SetTimer(kDialogWatcher, 1, 20);
    Click("key ");
    ASSERT_TRUE(RunUntil([&] { return gMapMgr->fMapName == seed; })) << gMapMgr->fMapName;
    os::SetMessageHandler(kDialogWatcher, {});
    Run(200);
    EXPECT_EQ(setup->fSeedText, seed);
    EXPECT_EQ(gMapMgr->fFlat, 0);

    // A click on a power's colour picks it: its flag and coat of arms show.
    auto* preview = dynamic_cast<TMapPreviewView*>(Find("map "));
    ASSERT_NE(preview, nullptr);
    const int32_t power = 3;
    const Point place = PointOfPower(preview, power);
    ASSERT_GE(place.h, 0);
    ClickAt(place);
    EXPECT_EQ(setup->fChosenPower, power);
    EXPECT_EQ(preview->fSelectedPower, power);
    EXPECT_EQ(dynamic_cast<TPicture*>(Find("coat"))->fPictureId, kSetupCoatBase + power);

    // The country is named, and the game starts.
    auto* name = dynamic_cast<TEditText*>(Find("coun"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->fMaxChars, kCountryNameChars);
    name->SetText("Osterlund", true);
    Pin(kRandomSetupHash, "randomsetup");
    // Return accepts the set-up as its okay button does.
    PressKeyInWindow(os::VK_RETURN);
    ASSERT_TRUE(RunToMap());
    Keep("mainmap");
    EXPECT_EQ(gSimMgr->GetCurrentPower(), power);
    EXPECT_EQ(gLastChosenPower, power);
    EXPECT_EQ(gMapMgr->fMapName, seed);
    std::string shown;
    TCountry::GetDisplayName(gGreatPowers[size_t(power)], shown);
    EXPECT_EQ(shown, "Osterlund");
    EXPECT_EQ(gSimMgr->fStartBlock.fPlayerKind[size_t(power)], kPlayerPerson);
    EXPECT_EQ(gSimMgr->fStartBlock.fPlayerKind[size_t((power + 1) % kNumGreatPowers)], kPlayerComputer);
}

TEST_F(SetupScreensTest, TheScenarioChooserPagesThroughItsFolderAndStartsTheScenario)
{
    // Twelve more scenarios beside the built-in one: descriptions without maps, which can be read but not
    // started.
    std::vector<uint8_t> info;
    ASSERT_TRUE(os::ReadWholeFile(fGame + "/Scenario/s0.inf", info));
    // The first one's description is too long for its pane at any type that can be read.
    std::string longText;
    for (int w = 0; w < 220; ++w) longText += "word" + std::to_string(w) + " ";
    for (int n = 1; n <= 12; ++n) {
        std::ofstream out(fGame + "/Scenario/s" + std::to_string(n + 20) + ".inf", std::ios::binary);
        out << "Fixture " << n << "\n#" << (n == 1 ? longText : "A fixture.")
            << "#one#two#three#four#five#six#seven#\n1 1 1 1 1 1 1 0\n";
    }
    ASSERT_TRUE(Start());
    Click("scen");
    ASSERT_TRUE(RunUntil([] { return dynamic_cast<TScenarioChooser*>(Main()) != nullptr; }));
    auto* chooser = dynamic_cast<TScenarioChooser*>(Main());
    auto* list = dynamic_cast<TTextList*>(Find("list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->fCount, 13);
    EXPECT_TRUE(Find("more")->fShown);
    EXPECT_EQ(list->Title(0), "The Concert of Powers, 1830");
    EXPECT_EQ(list->Title(1), "Fixture 1");
    EXPECT_FALSE(Find("star")->fShown);

    // Paging: six rows a page; past the last it starts again.
    const int32_t expected[] = {6, 12, 0};
    for (int32_t first : expected) {
        Click("more");
        EXPECT_EQ(list->fFirstVisible, first);
    }

    // A fixture without its map is described but cannot be started.
    const Rect rows = list->GetGlobalFrame();
    ClickAt(Point{(rows.left + rows.right) / 2, rows.top + 16 + 8});
    EXPECT_EQ(chooser->fSelectedScenario, 21);
    EXPECT_FALSE(Find("star")->fShown);
    EXPECT_EQ(chooser->fPictureId, kScenarioChosenPicture);

    // Its long description shows a page at a time, each whole in the pane; a click turns the page, and
    // after the last comes the first again.
    auto* general = dynamic_cast<TDeluxeText*>(Find("sdes"));
    ASSERT_NE(general, nullptr);
    std::vector<std::string> pages;
    for (int click = 0; click < 10 && (pages.empty() || general->fText != pages.front()); ++click) {
        pages.push_back(general->fText);
        EXPECT_LE(general->GetTextHeight(), general->fSize.v) << "page " << click;
        EXPECT_GE(general->fTextStyle.fSize, 9) << "page " << click;
        Click("sdes");
    }
    ASSERT_GE(pages.size(), 2u);
    EXPECT_EQ(general->fText, pages.front()) << "back to the first page";
    EXPECT_EQ(pages.front().rfind("word0 word1 ", 0), 0u);
    EXPECT_TRUE(pages.front().ends_with(" ...")) << pages.front();
    EXPECT_NE(pages.back().find("word219"), std::string::npos) << "the last page ends the text";
    EXPECT_FALSE(pages.back().ends_with(" ..."));

    // The built-in scenario: its description, its first power marked, and the start.
    ClickAt(Point{(rows.left + rows.right) / 2, rows.top + 8});
    EXPECT_EQ(chooser->fSelectedScenario, 0);
    EXPECT_TRUE(Find("sdes")->fShown);
    EXPECT_TRUE(Find("star")->fShown);
    auto* preview = dynamic_cast<TMapPreviewView*>(Find("pmap"));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->fSelectedPower, 0);
    const Point place = PointOfPower(preview, 6);
    ASSERT_GE(place.h, 0);
    ClickAt(place);
    EXPECT_EQ(preview->fSelectedPower, 6);
    Pin(kChooserHash, "scenariochooser");
    os::ClearShownMessageBoxes();
    Click("star");
    ASSERT_TRUE(RunToMap());
    EXPECT_EQ(gSimMgr->GetCurrentPower(), 6);
    EXPECT_EQ(gSimMgr->fStartBlock.fScenario, 1);
    EXPECT_EQ(gSimMgr->fDifficulty, 3);
    // The scenario starts without a warning, in the picture set the chooser opened for it.
    for (const os::ShownBox& box : os::ShownMessageBoxes()) ADD_FAILURE() << box.fText;
    ASSERT_NE(gAssetMgr, nullptr);
    EXPECT_EQ(gAssetMgr->fWaveModule, 1);
    EXPECT_EQ(gSimMgr->fWorldPictureSet, 1);
}

TEST_F(SetupScreensTest, WithHistoricalNamesAnotherCountrysNameBecomesTheChosenPowersOwn)
{
    ASSERT_TRUE(Start());
    // The list's names as they show, without their class letters.
    const std::string own = DisplayFormOfName(ListItemText(10005, 2));
    const std::string power = DisplayFormOfName(ListItemText(10005, 4));
    const std::string minor = DisplayFormOfName(ListItemText(10005, 12));
    ASSERT_FALSE(own.empty());
    ASSERT_NE(own, power);
    EXPECT_EQ(CheckCountryName(power, 2, true), own);
    EXPECT_EQ(CheckCountryName(minor, 2, true), own);
    EXPECT_EQ(CheckCountryName(own, 2, true), own);
    EXPECT_EQ(CheckCountryName(power, 2, false), power);
    EXPECT_EQ(CheckCountryName("Osterlund", 2, true), "Osterlund");
}

// A country name of no letter (none typed, or blanks alone) is refused at START with the word that says why,
// in a single game as in a network one: the power would stand nameless on the map, the diplomacy screen and in
// the newspaper. The set-up stays, and a name typed then starts the game under it.
TEST_F(SetupScreensTest, ACountryNameOfNoLetterIsRefusedWithAWordAndTheSetUpStays)
{
    ASSERT_TRUE(Start());
    Click("rand");
    ASSERT_TRUE(RunUntil([] { return gMapMgr && gMapMgr->fMapMade && dynamic_cast<TSetupRandomMapPicture*>(Main()); }));
    Run(100);
    auto* setup = dynamic_cast<TSetupRandomMapPicture*>(Main());
    auto* name = dynamic_cast<TEditText*>(Find("coun"));
    ASSERT_NE(name, nullptr);
    // Each box that opens is read and closed with its OK.
    static std::vector<std::string> sBoxes;
    sBoxes.clear();
    os::SetMessageHandler(kDialogWatcher, [](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
        TWindow* box = gModalWindows.front();
        auto* info = dynamic_cast<TStaticText*>(box->FindSubView(MakeFourCC("info")));
        sBoxes.push_back(info ? info->GetText() : std::string("(a box without a text)"));
        box->Dismiss(MakeFourCC("okay"), true);
        return 0;
    });
    os::SetTimer(kDialogWatcher, 1, 20);
    for (const char* typed : {"", "   "}) {
        SCOPED_TRACE(std::string("typed \"") + typed + "\"");
        sBoxes.clear();
        name->SetText(typed, true);
        PressKeyInWindow(os::VK_RETURN);
        Run(300);
        ASSERT_EQ(sBoxes.size(), 1u);
        EXPECT_EQ(sBoxes[0], "That name cannot be used: a name needs at least one letter, figure or sign.");
        EXPECT_EQ(Main(), setup) << "the set-up stays";
        EXPECT_FALSE(AtMap());
    }
    os::SetMessageHandler(kDialogWatcher, {});

    name->SetText("Osterlund", true);
    PressKeyInWindow(os::VK_RETURN);
    ASSERT_TRUE(RunToMap());
    std::string shown;
    TCountry::GetDisplayName(gGreatPowers[size_t(gSimMgr->GetCurrentPower())], shown);
    EXPECT_EQ(shown, "Osterlund");
}

// The seed dialog as a person meets it: the prompt, the text typed into the field and the two shapes of
// world, each legible on what lies under it (the frame is pinned with a text typed over the offered one).
TEST_F(SetupScreensTest, TheSeedDialogShowsItsPromptTheTypedTextAndTheShapes)
{
    ASSERT_TRUE(Start());
    // The world offered and the power chosen for it, the same at every run.
    gNameSeed.SetState(20240);
    RunTimeSrand(20240);
    Click("rand");
    ASSERT_TRUE(RunUntil([] { return gMapMgr && gMapMgr->fMapMade && dynamic_cast<TSetupRandomMapPicture*>(Main()); }));
    Run(100);
    static std::vector<uint8_t> sFrame;
    static std::string sTyped;
    sFrame.clear();
    sTyped.clear();
    // Types into the dialog once it is up; a second tick keeps the frame and closes it.
    os::SetMessageHandler(kDialogWatcher, [](const os::Message& m) -> intptr_t {
        static int sTicks = 0;
        if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
        TWindow* dialog = gModalWindows.front();
        auto* field = dynamic_cast<TEditText*>(dialog->FindSubView(MakeFourCC("plan")));
        if (!field) return 0;
        if (sFrame.empty() && sTicks++ == 0) {
            os::headless::QueueText(os::NowMs() + 1, "Hollow Reach");
            return 0;
        }
        if (sFrame.empty()) {
            os::ComposeAndPresent();
            sFrame = os::ComposedFrame();
            if (const char* keep = std::getenv("TV_KEEP_FRAMES"))
                os::headless::WriteFrameBmp(std::string(keep) + "/seeddialog.bmp");
            sTyped = field->GetText();
            sTicks = 0;
            dialog->Dismiss(MakeFourCC("okay"), true);
        }
        return 0;
    });
    os::SetTimer(kDialogWatcher, 1, 200);
    Click("key ");
    ASSERT_TRUE(RunUntil([] { return !sFrame.empty() && gModalWindows.empty(); }));
    os::SetMessageHandler(kDialogWatcher, {});
    EXPECT_EQ(sTyped, "Hollow Reach");
    if (!frametest::ArtDataFolder()) frametest::ExpectFramePinned(sFrame, kSeedDialogHash, "seeddialog");
    ASSERT_TRUE(RunUntil([] { return gMapMgr->fMapName == "Hollow Reach"; }));
}

// The pixels of the composed frame inside the view's frame (the screens' windows stand at the frame's
// origin).
std::vector<uint8_t> FramePixelsOf(const TView* view)
{
    os::ComposeAndPresent();
    const std::vector<uint8_t>& frame = os::ComposedFrame();
    const Rect r = view->GetGlobalFrame();
    std::vector<uint8_t> out;
    for (int32_t y = std::max<int32_t>(r.top, 0); y < std::min<int32_t>(r.bottom, os::kFrameHeight); ++y)
        for (int32_t x = std::max<int32_t>(r.left, 0); x < std::min<int32_t>(r.right, os::kFrameWidth); ++x)
            out.push_back(frame[size_t(y) * size_t(os::kFrameWidth) + size_t(x)]);
    return out;
}

// The buttons of the start menu and the random-world set-up are unseen zones over the screen's picture: the
// pointer resting on each shows what a click there does in the screen's information bar, drawn in the
// window's frame.
TEST_F(SetupScreensTest, EachButtonOverTheSetUpPicturesTellsWhatItDoes)
{
    ASSERT_TRUE(Start());
    struct Screen {
        const char* name;
        std::vector<FourCC> zones;
        bool distinct; // each zone does something else (the set-up's two zones back both lead back)
    };
    const Screen screens[] = {
        {"start menu",
         {MakeFourCC("load"), MakeFourCC("rand"), MakeFourCC("mult"), MakeFourCC("high"), MakeFourCC("scen"),
          MakeFourCC("quit"), MakeFourCC("pref")},
         true},
        {"random-world set-up", {MakeFourCC("canc"), MakeFourCC("cncl"), MakeFourCC("key ")}, false},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        if (&screen != screens) {
            Click("rand");
            ASSERT_TRUE(RunUntil([] {
                return gMapMgr && gMapMgr->fMapMade && dynamic_cast<TSetupRandomMapPicture*>(Main());
            }));
            Run(100);
        }
        TInfoBarText* bar = gInfoBar;
        ASSERT_NE(bar, nullptr);
        // The pointer first rests on a corner that tells nothing.
        os::headless::QueueMouseMove(os::NowMs() + 1, 636, 2);
        Run(100);
        const std::vector<uint8_t> empty = FramePixelsOf(bar);
        std::vector<std::string> texts;
        for (const FourCC id : screen.zones) {
            TView* zone = Main()->FindSubView(id);
            ASSERT_NE(zone, nullptr);
            SCOPED_TRACE((std::string{char(id >> 24), char(id >> 16), char(id >> 8), char(id)}));
            EXPECT_FALSE(zone->fShown) << "an unseen zone over the picture";
            const Rect r = zone->GetGlobalFrame();
            os::headless::QueueMouseMove(os::NowMs() + 1, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
            Run(100);
            ASSERT_EQ(gInfoBar, bar);
            EXPECT_FALSE(zone->fHelpText.empty());
            EXPECT_EQ(bar->GetText(), zone->fHelpText);
            EXPECT_TRUE(FramePixelsOf(bar) != empty) << "the help is drawn in the bar";
            texts.push_back(bar->GetText());
        }
        std::sort(texts.begin(), texts.end());
        if (screen.distinct)
            EXPECT_EQ(std::unique(texts.begin(), texts.end()), texts.end()) << "each tells its own";
    }
}

// The dialogs the set-up poses, each part as the pointer rests on it: the seed dialog's field, its two
// shapes of world and its OK, and the name-form question's list and OK say in the set-up's information bar
// what they take or do. Each dialog is then closed by Return.
TEST_F(SetupScreensTest, TheSeedDialogAndTheNameQuestionSayWhatEachPartDoes)
{
    ASSERT_TRUE(Start());
    Click("rand");
    ASSERT_TRUE(RunUntil(
        [] { return gMapMgr && gMapMgr->fMapMade && dynamic_cast<TSetupRandomMapPicture*>(Main()); }));
    Run(100);
    const auto entry = [](int32_t list, int32_t n) {
        std::string text;
        gResourceMgr->GetIndString(text, list, n);
        return text;
    };
    struct PartCase {
        const char* fDialog;
        FourCC fPart;
        std::string fSaid;
    };
    const std::vector<PartCase> seedParts = {
        {"seed dialog", MakeFourCC("plan"), "Type the seed text here: any words will do."},
        {"seed dialog", MakeFourCC("one1"), "A flat world: the map ends at its east and west edges."},
        {"seed dialog", MakeFourCC("two2"),
         "A round world: sail off its east edge and you come back in the west."},
        {"seed dialog", MakeFourCC("okay"), "Make the world of this seed text, in the shape chosen."},
    };
    const std::vector<PartCase> questionParts = {
        {"name question", MakeFourCC("form"),
         "The forms of the name: click the one that reads right in a sentence."},
        {"name question", MakeFourCC("okay"), "Keep the chosen form of the name."},
    };
    // The texts are the data set's own.
    EXPECT_EQ(seedParts[0].fSaid, entry(10072, 57));
    EXPECT_EQ(questionParts[1].fSaid, entry(10039, 81));
    static dialogparts::Walk* sWalk = nullptr;
    static bool sStood = false; // the closing key left the dialog standing
    os::SetMessageHandler(kDialogWatcher, [](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER || gModalWindows.empty() || !sWalk) return 0;
        TWindow* dialog = gModalWindows.front();
        if (sWalk->Tick(dialog) && sWalk->fTicksSinceKey > 5) {
            sStood = true;
            dialog->Dismiss(MakeFourCC("okay"), true);
        }
        return 0;
    });
    os::SetTimer(kDialogWatcher, 1, 20);
    const auto walk = [](const std::vector<PartCase>& cases, const std::function<void()>& pose) {
        std::vector<FourCC> parts;
        for (const PartCase& c : cases) parts.push_back(c.fPart);
        dialogparts::Walk steps(parts, os::VK_RETURN);
        sWalk = &steps;
        sStood = false;
        pose();
        sWalk = nullptr;
        EXPECT_FALSE(sStood) << cases.front().fDialog << ": Return closes it";
        ASSERT_EQ(steps.fSaid.size(), cases.size());
        for (size_t i = 0; i < cases.size(); ++i) {
            const FourCC id = cases[i].fPart;
            EXPECT_EQ(steps.fSaid[i], cases[i].fSaid)
                << cases[i].fDialog << ", "
                << std::string{char(id >> 24), char(id >> 16), char(id >> 8), char(id)};
        }
    };
    walk(seedParts, [this] {
        Click("key ");
        ASSERT_TRUE(RunUntil([] { return gModalWindows.empty(); }));
    });
    walk(questionParts, [] {
        EXPECT_EQ(AskNameClassInDialog("Which form reads right?", {{1, "the Osterlund"}, {3, "Osterlund"}}),
                  1);
    });
    os::SetMessageHandler(kDialogWatcher, {});
}

TEST_F(SetupScreensTest, CancelAndExitGoBackToTheStartMenuAndTheWorldIsKept)
{
    ASSERT_TRUE(Start());
    Click("rand");
    ASSERT_TRUE(RunUntil([] { return gMapMgr && gMapMgr->fMapMade && dynamic_cast<TSetupRandomMapPicture*>(Main()); }));
    Run(100);
    const std::string seed = gMapMgr->fMapName;
    Click("cncl");
    ASSERT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenStartMenu; }));
    // Opened again, the same world is made from the kept seed text.
    Click("rand");
    ASSERT_TRUE(RunUntil([] { return dynamic_cast<TSetupRandomMapPicture*>(Main()) != nullptr; }));
    EXPECT_EQ(dynamic_cast<TSetupRandomMapPicture*>(Main())->fSeedText, seed);
    Click("canc");
    ASSERT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenStartMenu; }));
    Click("scen");
    ASSERT_TRUE(RunUntil([] { return dynamic_cast<TScenarioChooser*>(Main()) != nullptr; }));
    // The data set's one scenario fills no second page: "More Scenarios" is not offered.
    ASSERT_NE(Find("more"), nullptr);
    EXPECT_FALSE(Find("more")->fShown);
    EXPECT_FALSE(Find("more")->fEnabled);
    Click("exit");
    EXPECT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenStartMenu; }));

    // Escape leaves either set-up as its cancel or exit does; Return on the chooser with no scenario chosen
    // starts nothing.
    Click("rand");
    ASSERT_TRUE(RunUntil([] { return dynamic_cast<TSetupRandomMapPicture*>(Main()) != nullptr; }));
    Run(100);
    PressKeyInWindow(os::VK_ESCAPE);
    ASSERT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenStartMenu; }));
    Click("scen");
    ASSERT_TRUE(RunUntil([] { return dynamic_cast<TScenarioChooser*>(Main()) != nullptr; }));
    PressKeyInWindow(os::VK_RETURN);
    Run(200);
    EXPECT_NE(dynamic_cast<TScenarioChooser*>(Main()), nullptr) << "nothing to start";
    EXPECT_FALSE(AtMap());
    PressKeyInWindow(os::VK_ESCAPE);
    EXPECT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenStartMenu; }));
}

// Escape in the seed dialog, which has no Cancel, closes it as an OK that changes nothing: the text typed and
// the other shape clicked are dropped, and the world offered stays with the set-up around it.
TEST_F(SetupScreensTest, EscapeInTheSeedDialogKeepsTheWorldOffered)
{
    ASSERT_TRUE(Start());
    Click("rand");
    ASSERT_TRUE(RunUntil([] { return gMapMgr && gMapMgr->fMapMade && dynamic_cast<TSetupRandomMapPicture*>(Main()); }));
    Run(100);
    auto* setup = dynamic_cast<TSetupRandomMapPicture*>(Main());
    const std::string seed = setup->fSeedText;
    const uint8_t flat = setup->fFlat;
    // Once the dialog is up: the other shape, a text typed, Escape; should Escape leave it standing, OK ends
    // it a second later.
    static int sTicks;
    sTicks = 0;
    os::SetMessageHandler(kDialogWatcher, [](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
        TWindow* dialog = gModalWindows.front();
        auto* shapes = dynamic_cast<TCluster*>(dialog->FindSubView(MakeFourCC("1or2")));
        if (!shapes) return 0;
        if (sTicks++ == 0) {
            shapes->SetSelection(MakeFourCC(shapes->GetSelection() == MakeFourCC("one1") ? "two2" : "one1"));
            os::headless::QueueText(os::NowMs() + 1, "Hollow Reach");
            os::headless::QueueKey(os::NowMs() + 50, os::VK_ESCAPE);
        } else if (sTicks == 10) {
            dialog->Dismiss(MakeFourCC("okay"), true);
        }
        return 0;
    });
    os::SetTimer(kDialogWatcher, 1, 100);
    Click("key ");
    ASSERT_TRUE(RunUntil([] { return sTicks > 0 && gModalWindows.empty(); }));
    os::SetMessageHandler(kDialogWatcher, {});
    Run(300);
    EXPECT_LT(sTicks, 10) << "Escape closed the dialog";
    ASSERT_EQ(Main(), setup) << "the set-up stays";
    EXPECT_EQ(setup->fSeedText, seed);
    EXPECT_EQ(setup->fFlat, flat);
    EXPECT_EQ(gMapMgr->fMapName, seed);
    EXPECT_EQ(gMapMgr->fFlat, flat);
}

} // namespace
