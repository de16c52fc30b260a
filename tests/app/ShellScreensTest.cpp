// The shell's own screens in the running program: a game saved into a slot under a typed title and untitled,
// named by its power and date; the load screen showing only the slots that exist, a damaged one as unusable,
// with the autosave preselected, and loading a slot; the preferences storing their controls and sliders;
// the game menu and the query window; the credits' two pages, each saying what a click does; the high scores
// from a cut file, and an empty table that says so; an adviser's box over the Gazette. The save, load,
// preferences, high-score and credits screens and the box are pinned as headless frames.
#include "ScreenSession.h"
#include "app/GameApp.h"
#include "app/KelvoDocument.h"
#include "framework/DisplayMgr.h"
#include "framework/TextFit.h"
#include "framework/McAppUI.h"
#include "framework/TWindow.h"
#include "framework/UPictureButton.h"
#include "framework/USmallViews.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "oslayer/Bytes.h"
#include "oslayer/Clock.h"
#include "oslayer/Fs.h"
#include "oslayer/GfxTextObserver.h"
#include "oslayer/Headless.h"
#include "oslayer/WindowKeys.h"
#include "oslayer/WindowMessages.h"
#include "oslayer/WindowSurface.h"
#include "platform/QuickDraw.h"
#include "platform/WAssetMgr.h"
#include "screens/shell/CreditsPicture.h"
#include "screens/shell/GameMenu.h"
#include "screens/shell/HighScoresPicture.h"
#include "screens/shell/LoadSavePicture.h"
#include "screens/shell/MapPreview.h"
#include "screens/shell/PreferencesPicture.h"
#include "screens/shell/QueryFloater.h"
#include "screens/shell/RandomMapSetup.h"
#include "screens/shell/TwoPicSlider.h"
#include "platform/RunTimeRandom.h"
#include "tests/support/FramePin.h"
#include "tests/support/TemplateTree.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/map/UMap.h"
#include "tools/ScreenAudit.h"
#include "world/savedgame/ReadVersion.h"
#include "world/turn/SeedClock.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/SeedText.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <tuple>
#include <unistd.h>

namespace {

constexpr os::TargetId kDialogWatcher = 0x7FFF7A3B;
constexpr uint64_t kSaveScreenHash = 0x7cd1b292d9a7feccull;
constexpr uint64_t kLoadScreenHash = 0x973a519a7f234141ull;
constexpr uint64_t kPreferencesHash = 0xe8efa49f73f7b807ull;
constexpr uint64_t kHighScoresHash = 0x18b9927198bda76cull;
constexpr uint64_t kEmptyHighScoresHash = 0xe8d2ce5d8c566573ull;
constexpr uint64_t kUnreadHighScoresHash = 0x7054dd27f57a3c50ull;
constexpr uint64_t kCreditsHash = 0x81dca580c42468adull;
constexpr uint64_t kNoticeOverGazetteHash = 0x8a0eaf24f441c899ull;

// What the watcher does with the modal window on top, one step a tick; a step returns true when done.
using ModalStep = std::function<bool(TWindow* window)>;
std::deque<ModalStep> gModalSteps;

TView* DialogView(TWindow* window, const char (&id)[5])
{
    return window ? window->FindSubView(MakeFourCC(id)) : nullptr;
}

// Clicks a button of the modal window's picture.
ModalStep Press(const char (&id)[5])
{
    const FourCC button = MakeFourCC(id);
    return [button](TWindow* window) {
        TView* dialog = window->FindSubView(MakeFourCC("DLOG"));
        TView* view = window->FindSubView(button);
        if (!dialog || !view) return false;
        dialog->DoEvent(kEvtPictureDefault, view, nullptr);
        return true;
    };
}

// Answers the message box on top with OK and remembers its text.
std::string gLastMessage;
ModalStep AnswerOkay()
{
    return [](TWindow* window) {
        auto* info = dynamic_cast<TStaticText*>(DialogView(window, "info"));
        if (!info || !DialogView(window, "titl")) return false;
        gLastMessage = info->GetText();
        window->Dismiss(MakeFourCC("okay"), true);
        return true;
    };
}

class ShellScreensTest : public ScreenSessionTest {
protected:
    void TearDown() override
    {
        os::SetMessageHandler(kDialogWatcher, {});
        gModalSteps.clear();
        ScreenSessionTest::TearDown();
    }
    // The start menu, with the watcher that answers the modal windows by the steps queued.
    bool StartWithWatcher()
    {
        if (!Start()) return false;
        os::SetMessageHandler(kDialogWatcher, [](const os::Message& m) -> intptr_t {
            if (m.fMessage != os::WM_TIMER || gModalWindows.empty() || gModalSteps.empty()) return 0;
            // The step leaves the queue while it runs: a window it opens runs the next step from its own
            // loop.
            ModalStep step = std::move(gModalSteps.front());
            gModalSteps.pop_front();
            if (!step(gModalWindows.front())) gModalSteps.push_front(std::move(step));
            return 0;
        });
        os::SetTimer(kDialogWatcher, 1, 20);
        return true;
    }
    static TView* FindId(const char* id)
    {
        TView* main = Main();
        return main ? main->FindSubView(templatetest::panes::PaneId(id)) : nullptr;
    }
    bool StartRandomGame()
    {
        if (!StartWithWatcher()) return false;
        Click("rand");
        if (!RunUntil(
                [] { return gMapMgr && gMapMgr->fMapMade && dynamic_cast<TSetupRandomMapPicture*>(Main()); }))
            return false;
        Run(100);
        // The set-up offers a power drawn at random; the frames are pinned with the first power chosen.
        auto* setup = dynamic_cast<TSetupRandomMapPicture*>(Main());
        auto* preview = dynamic_cast<TMapPreviewView*>(FindId("map "));
        if (!setup || !preview) return false;
        preview->fPickedPower = 0;
        setup->DoEvent(int32_t(MakeFourCC("pick")), preview, nullptr);
        if (setup->fChosenPower != 0) return false;
        if (auto* name = dynamic_cast<TEditText*>(Find("coun"))) name->SetText("Osterlund", true);
        Click("okay");
        return RunToMap();
    }
    TLoadSavePicture* OpenLoadSave(int32_t phase)
    {
        gSimMgr->RequestScreen(phase);
        if (!RunUntil([] { return dynamic_cast<TLoadSavePicture*>(Main()) != nullptr; })) return nullptr;
        Run(100);
        return dynamic_cast<TLoadSavePicture*>(Main());
    }
    void PressKey(int32_t code)
    {
        KeyEventRec key;
        key.fCode = code;
        Main()->DoKeyEvent(key);
        Run(100);
    }
};

TEST_F(ShellScreensTest, SavingIntoSlotsAndLoadingThemBack)
{
    // The world and its pinned screens the same whichever tests ran before.
    gNameSeed.SetState(4522);
    RunTimeSrand(4522);
    ASSERT_TRUE(StartRandomGame());
    const int16_t power = gSimMgr->GetCurrentPower();
    // The turn's autosave has been made on the way to the map.
    EXPECT_TRUE(os::FileExists("Save/slotA.tlv"));

    // The save screen: every slot empty, the live world in the preview.
    TLoadSavePicture* screen = OpenLoadSave(kOptPhSaveGame);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->fLoadMode, 0);
    for (const char* id : {"slt0", "slt3", "slt7"}) {
        auto* label = dynamic_cast<TStaticText*>(FindId(id));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->fShown);
        EXPECT_EQ(label->fText, "Empty Slot");
    }
    EXPECT_TRUE(Find("plat")->fShown);
    Pin(kSaveScreenHash, "savescreen");

    // OK before a slot is chosen: a message, nothing saved.
    gModalSteps.push_back(AnswerOkay());
    Click("okay");
    EXPECT_EQ(gLastMessage, "Choose a slot to save the game into first.");
    EXPECT_EQ(screen, Main());

    // A typed title.
    Click("slt3");
    auto* editor = dynamic_cast<TEditText*>(Find("slot"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->fMaxChars, kSaveTitleChars);
    EXPECT_FALSE(Find("slt3")->fShown);
    EXPECT_EQ(editor->GetText(), "Empty Slot");
    // A click on another slot opens no second editor.
    Click("slt5");
    EXPECT_EQ(screen->fSelectedSlot, 3);
    editor->SetText("Harvest Home", true);
    Click("okay");
    ASSERT_TRUE(RunToMap());
    const SlotHead head = ReadSlotHead("Save/slot3.tlv");
    ASSERT_EQ(head.fState, SlotState::kUsable);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(os::ReadWholeFile("Save/slot3.tlv", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "OVLK");
    EXPECT_EQ(os::LoadU32LE(bytes.data() + 4), uint32_t(kSavedGameVersion));
    EXPECT_EQ(head.Title(), "Harvest Home");
    EXPECT_EQ(head.fHeader.fYearIndex, gSimMgr->GetTurn() / 4);
    EXPECT_EQ(head.fHeader.fDifficulty, gSimMgr->fDifficulty);
    EXPECT_EQ(head.fHeader.fCurrentPower, power);
    std::string country;
    TCountry::GetDisplayName(gGreatPowers[size_t(power)], country);
    EXPECT_EQ(head.CountryName(), country);

    // A save left untitled is named by its power and date: a cleared title, and an empty slot's placeholder
    // left as it was (the editor opens on it, all selected).
    std::string season;
    gSimMgr->GetListString(10000, gSimMgr->GetTurn() % 4, season);
    const std::string dated = country + ", " + season + " " + std::to_string(gSimMgr->GetTurn() / 4 + 1815);
    for (const auto& [slot, typed] : {std::pair{"slt5", ""}, {"slt1", "Empty Slot"}}) {
        screen = OpenLoadSave(kOptPhSaveGame);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(dynamic_cast<TStaticText*>(Find("slt3"))->fText, "Harvest Home");
        ClickView(FindId(slot));
        editor = dynamic_cast<TEditText*>(Find("slot"));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->GetText(), "Empty Slot");
        editor->SetText(typed, true);
        Click("okay");
        ASSERT_TRUE(RunToMap());
        const std::string path = std::string("Save/slot") + slot[3] + ".tlv";
        EXPECT_EQ(ReadSlotHead(path).Title(), dated) << slot;
        EXPECT_EQ(std::string(gSaveTitle.data()), dated);
    }

    // A folder in a slot file's place: Save names it and says why where the pointer rests, and a save into it is
    // refused for that reason (its message's words are the save's: GameHooksTest), the game going on.
    const std::string folder = os::ResolvePath("Save/slot2.tlv");
    ASSERT_TRUE(os::MakeDirectories(folder));
    screen = OpenLoadSave(kOptPhSaveGame);
    ASSERT_NE(screen, nullptr);
    auto* folderLabel = dynamic_cast<TStaticText*>(FindId("slt2"));
    ASSERT_NE(folderLabel, nullptr);
    EXPECT_EQ(folderLabel->fText, "A folder, not a saved game");
    EXPECT_EQ(folderLabel->fHelpText,
              "A folder stands in this slot's place: no game can be loaded or saved here.");
    ClickView(folderLabel);
    ASSERT_NE(Find("slot"), nullptr);
    Click("okay");
    ASSERT_TRUE(RunToMap());
    ASSERT_NE(gKelvoDocument, nullptr);
    EXPECT_EQ(gKelvoDocument->fLastSaveFailure, os::WriteFailure::kIsFolder);
    EXPECT_TRUE(os::DirectoryExists(folder));
    ASSERT_EQ(::rmdir(folder.c_str()), 0);

    // A damaged slot file beside them.
    ASSERT_TRUE(os::WriteWholeFile("Save/slot6.tlv", std::vector<uint8_t>{'O', 'V', 'L', 'K', 1, 2}));

    // The load screen: the empty slots read as Save reads them but cannot be chosen, and tell the bar they
    // hold nothing; the damaged one unusable, the autosave preselected.
    screen = OpenLoadSave(kOptPhLoadGame);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->fLoadMode, 1);
    for (const char* id : {"slt0", "slt2", "slt4", "slt7"}) {
        auto* empty = dynamic_cast<TStaticText*>(FindId(id));
        ASSERT_NE(empty, nullptr);
        EXPECT_TRUE(empty->fShown) << id;
        EXPECT_FALSE(empty->fEnabled) << id;
        EXPECT_EQ(empty->fText, "Empty Slot") << id;
        EXPECT_EQ(empty->fHelpText, "No game is saved in this slot.") << id;
    }
    EXPECT_TRUE(Find("otto")->fEnabled);
    EXPECT_EQ(Find("otto")->fHelpText, "The game saved by itself at the start of the last turn.");
    EXPECT_TRUE(Find("slt3")->fShown);
    auto* damaged = dynamic_cast<TStaticText*>(Find("slt6"));
    ASSERT_NE(damaged, nullptr);
    EXPECT_TRUE(damaged->fShown);
    EXPECT_FALSE(damaged->fEnabled);
    EXPECT_EQ(damaged->fText, "Unusable saved game");
    EXPECT_EQ(screen->fSelectedSlot, kAutosaveSlot);
    EXPECT_TRUE(Find("plat")->fShown);
    EXPECT_EQ(dynamic_cast<TPicture*>(Find("okay"))->fPictureId, kLoadSaveLoadButton);
    Click("slt3");
    EXPECT_EQ(screen->fSelectedSlot, 3);
    EXPECT_EQ(dynamic_cast<TStaticText*>(Find("info"))->fText.substr(0, 12), "Harvest Home");
    Pin(kLoadScreenHash, "loadscreen");
    // The damaged slot cannot be chosen.
    Click("slt6");
    EXPECT_EQ(screen->fSelectedSlot, 3);

    // Back (and Escape) goes back to the game, as its help says.
    EXPECT_EQ(Find("cncl")->fHelpText, "Go back to the game without loading a saved game.");
    PressKey(27);
    ASSERT_TRUE(RunToMap());

    // Without an autosave, Load's Autosave is no choice, and its help says why.
    ASSERT_TRUE(DeleteFileAt("Save/slotA.tlv"));
    screen = OpenLoadSave(kOptPhLoadGame);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(Find("otto")->fEnabled);
    EXPECT_EQ(Find("otto")->fHelpText,
              "No game has saved itself yet: the game saves itself at the start of every turn.");
    EXPECT_EQ(screen->fSelectedSlot, kNoSlot);
    PressKey(27);
    ASSERT_TRUE(RunToMap());

    // Loading slot 3 asks first, then the saved game takes over.
    const int16_t turn = gSimMgr->GetTurn();
    screen = OpenLoadSave(kOptPhLoadGame);
    ASSERT_NE(screen, nullptr);
    Click("slt3");
    gModalSteps.push_back(AnswerOkay());
    Click("okay");
    ASSERT_TRUE(RunToMap());
    EXPECT_EQ(gSimMgr->GetTurn(), turn);
    EXPECT_EQ(std::string(gSaveTitle.data()), "Harvest Home");
}

// A title of the most letters the editor takes stands whole on its slot's one line, in Save and in Load and
// chosen there (it was set in the screen's 12-point type, wider than the label: its last word wrapped onto a
// second line the label cuts off); the type is never smaller than the screens' body type.
TEST_F(ShellScreensTest, ATitleOfTheMostLettersStandsWholeOnItsSlotsLine)
{
    ASSERT_TRUE(StartRandomGame());
    const std::string title = "Playcheck T21 Wooy Normal with.";
    ASSERT_EQ(title.size(), size_t(kSaveTitleChars));
    const auto standsWhole = [](TStaticText& label) {
        const int32_t room = label.fSize.h - label.fInset.left - label.fInset.right;
        return GetFontForStyle(label.fTextStyle).MeasureWidth(label.GetText()) <= room &&
               label.fTextStyle.fSize >= kBodyTextSize;
    };

    TLoadSavePicture* screen = OpenLoadSave(kOptPhSaveGame);
    ASSERT_NE(screen, nullptr);
    Click("slt0");
    auto* editor = dynamic_cast<TEditText*>(Find("slot"));
    ASSERT_NE(editor, nullptr);
    editor->SetText(title, true);
    Click("okay");
    ASSERT_TRUE(RunToMap());
    ASSERT_EQ(ReadSlotHead("Save/slot0.tlv").Title(), title);

    screen = OpenLoadSave(kOptPhSaveGame);
    ASSERT_NE(screen, nullptr);
    auto* label = dynamic_cast<TStaticText*>(FindId("slt0"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), title);
    EXPECT_TRUE(standsWhole(*label)) << "in Save, at " << label->fTextStyle.fSize << " points";
    PressKey(27);
    ASSERT_TRUE(RunToMap());

    screen = OpenLoadSave(kOptPhLoadGame);
    ASSERT_NE(screen, nullptr);
    label = dynamic_cast<TStaticText*>(FindId("slt0"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(standsWhole(*label)) << "in Load, at " << label->fTextStyle.fSize << " points";
    Click("slt0");
    EXPECT_EQ(screen->fSelectedSlot, 0);
    EXPECT_TRUE(standsWhole(*label)) << "chosen, at " << label->fTextStyle.fSize << " points";
    // Another slot chosen: the first goes back to its plain colour, still whole.
    ClickView(Find("otto"));
    EXPECT_TRUE(standsWhole(*label)) << "no longer chosen, at " << label->fTextStyle.fSize << " points";
    PressKey(27);
    ASSERT_TRUE(RunToMap());
}

// The start menu's Load tells why a saved game cannot be loaded: one made by a newer version of the game (the
// autosave of today's version with its version raised by one) says so on its slot and, as the pointer rests
// on it, in the information bar; so do the Autosave made by a newer version, one made by a version too old, a
// file that is no saved game, a slot cut short and a folder in a slot file's place: the slot's label and the
// information bar tell the same fault.
TEST_F(ShellScreensTest, TheLoadScreenTellsWhyASavedGameCannotBeLoaded)
{
    ASSERT_TRUE(StartRandomGame());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(os::ReadWholeFile("Save/slotA.tlv", bytes));
    ASSERT_GT(bytes.size(), size_t(kSavedGameHeaderSize));
    os::StoreU32LE(bytes.data() + 4, uint32_t(kSavedGameVersion + 1));
    ASSERT_TRUE(os::WriteWholeFile("Save/slot2.tlv", bytes));
    ASSERT_TRUE(os::WriteWholeFile("Save/slotA.tlv", bytes));
    ASSERT_TRUE(os::WriteWholeFile("Save/slot4.tlv", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 100)));
    ASSERT_TRUE(os::MakeDirectories(os::ResolvePath("Save/slot5.tlv")));
    std::vector<uint8_t> old = bytes;
    os::StoreU32LE(old.data() + 4, uint32_t(kOldestReadableVersion - 1));
    ASSERT_TRUE(os::WriteWholeFile("Save/slot6.tlv", old));
    const std::string notOurs = "a letter, not a saved game";
    ASSERT_TRUE(os::WriteWholeFile("Save/slot7.tlv", std::vector<uint8_t>(notOurs.begin(), notOurs.end())));
    // The program started anew, on its start menu.
    fApp->ExitInstance(0);
    fApp.reset();
    os::ResetApp();
    os::StartBackend(os::BackendKind::kHeadless);
    ASSERT_TRUE(StartWithWatcher());
    Click("load");
    ASSERT_TRUE(RunUntil([] { return dynamic_cast<TLoadSavePicture*>(Main()) != nullptr; }));
    Run(100);
    auto* screen = dynamic_cast<TLoadSavePicture*>(Main());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->fLoadMode, 1);
    const std::string newer = "This saved game was made by a newer version of the game, which this one cannot load.";
    struct SlotCase {
        const char* id;
        const char* label;
        std::string help;
    };
    const SlotCase kCases[] = {
        {"slt2", "Made by a newer version", newer},
        {"slt6", "Made by a version too old", "This saved game was made by a version too old to load."},
        {"slt7", "Not a saved game", "This file is not a saved game of this game, and cannot be loaded."},
        {"slt4", "Unusable saved game", "This saved game is cut short and cannot be loaded."},
        // A folder where the slot's file would be is no empty slot.
        {"slt5", "A folder, not a saved game",
         "A folder stands in this slot's place: no game can be loaded or saved here."},
        {"slt0", "Empty Slot", "No game is saved in this slot."},
    };
    for (const SlotCase& c : kCases) {
        SCOPED_TRACE(c.id);
        auto* label = dynamic_cast<TStaticText*>(FindId(c.id));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->fShown);
        EXPECT_FALSE(label->fEnabled); // none of them can be chosen
        EXPECT_EQ(label->fText, c.label);
        EXPECT_EQ(label->fHelpText, c.help);
        // The information bar says it where the pointer rests.
        const Rect frame = label->GetGlobalFrame();
        os::headless::QueueMouseMove(os::NowMs() + 1, (frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
        Run(200);
        ASSERT_NE(gInfoBar, nullptr);
        EXPECT_EQ(gInfoBar->fText, c.help);
    }
    // The Autosave cannot be chosen either: it says why where the pointer rests, and a click on it says so in a
    // message.
    TView* autosave = Find("otto");
    EXPECT_EQ(autosave->fHelpText, newer);
    const Rect frame = autosave->GetGlobalFrame();
    os::headless::QueueMouseMove(os::NowMs() + 1, (frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
    Run(200);
    EXPECT_EQ(gInfoBar->fText, newer);
    EXPECT_EQ(screen->fSelectedSlot, kNoSlot);
    gLastMessage.clear();
    gModalSteps.push_back(AnswerOkay());
    Click("otto");
    EXPECT_EQ(gLastMessage, newer);
    EXPECT_EQ(screen->fSelectedSlot, kNoSlot);
    Click("slt2");
    EXPECT_EQ(screen->fSelectedSlot, kNoSlot);
    EXPECT_EQ(Main(), screen);
    Keep("loadscreen-newer");
}

TEST_F(ShellScreensTest, ThePreferencesStoreTheirBoxesAndSlidersAndReturnToTheStartMenu)
{
    ASSERT_TRUE(StartWithWatcher());
    gSimMgr->fOptions[2] = 50;
    gSimMgr->fOptions[3] = 255;
    gSimMgr->fOptions[8] = 257;
    gSimMgr->fOptions[10] = 0;
    Click("pref");
    ASSERT_TRUE(RunUntil([] { return dynamic_cast<TGamePreferencesPicture*>(Main()) != nullptr; }));
    Run(100);
    auto* sound = dynamic_cast<TTwoPicSlider*>(Find("soun"));
    auto* music = dynamic_cast<TTwoPicSlider*>(Find("musi"));
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(sound->fLevel, 51);
    EXPECT_EQ(music->fLevel, 91);
    auto* hints = dynamic_cast<TCzechBox*>(Find("optc"));
    auto* briefings = dynamic_cast<TCzechBox*>(Find("optd"));
    ASSERT_NE(hints, nullptr);
    ASSERT_NE(briefings, nullptr);
    EXPECT_TRUE(hints->IsChecked());
    EXPECT_FALSE(briefings->IsChecked());
    EXPECT_EQ(dynamic_cast<TStaticText*>(Find("txtc"))->fText, "Adviser Hints: On");
    EXPECT_EQ(dynamic_cast<TStaticText*>(Find("txta"))->fText, "Sound Effects");
    EXPECT_TRUE(Find("tpca")->fShown);
    Pin(kPreferencesHash, "preferences");

    // A click on the briefings box turns it on and relabels it; the option changes only on OK.
    Click("optd");
    EXPECT_TRUE(briefings->IsChecked());
    EXPECT_EQ(dynamic_cast<TStaticText*>(Find("txtd"))->fText, "Screen Briefings: On");
    EXPECT_EQ(gSimMgr->fOptions[10], 0);
    // The music slider dragged to its bottom: silent at once.
    TMouseTracker tracker;
    music->TrackMouse(1, tracker, Point{}, Point{10, 95}, true);
    EXPECT_EQ(gSimMgr->fOptions[3], 0);

    Click("okay");
    ASSERT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenStartMenu; }));
    EXPECT_EQ(gSimMgr->fOptions[2], 49); // 50 shown and stored again
    EXPECT_EQ(gSimMgr->fOptions[8], 1);  // 257 stored back as on
    EXPECT_EQ(gSimMgr->fOptions[10], 1);
    EXPECT_EQ(gSimMgr->fOptions[0], 0);
    EXPECT_EQ(gSimMgr->fOptions[3], 0);
    int32_t stored = -1;
    gAssetMgr->GetSettingIntAt(stored, "Pref8", -1);
    EXPECT_EQ(stored, 1);
    gAssetMgr->GetSettingIntAt(stored, "Pref2", -1);
    EXPECT_EQ(stored, 49);
}

// Escape leaves the preferences as their OK does, keeping what was set (the screen has no cancel): from the
// start menu back to it, and from the game menu back to the map. Two Escapes pressed before the next screen
// comes (a key held down) leave it once: the turn goes back to its map and is not ended.
TEST_F(ShellScreensTest, EscapeLeavesThePreferencesAsOkDoesFromTheStartMenuAndFromTheGame)
{
    ASSERT_TRUE(StartWithWatcher());
    gSimMgr->fOptions[10] = 0;
    Click("pref");
    ASSERT_TRUE(RunUntil([] { return dynamic_cast<TGamePreferencesPicture*>(Main()) != nullptr; }));
    Run(100);
    Click("optd");
    ASSERT_TRUE(dynamic_cast<TCzechBox*>(Find("optd"))->IsChecked());
    PressKeyInWindow(os::VK_ESCAPE);
    ASSERT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenStartMenu; }))
        << "Escape goes back to the start menu";
    EXPECT_EQ(gSimMgr->fOptions[10], 1) << "what was set is kept, as OK keeps it";

    gSimMgr->fOptions[10] = 0; // the game without the screens' briefings
    Click("rand");
    ASSERT_TRUE(RunUntil(
        [] { return gMapMgr && gMapMgr->fMapMade && dynamic_cast<TSetupRandomMapPicture*>(Main()); }));
    Run(100);
    Click("okay");
    ASSERT_TRUE(RunToMap());
    const int16_t turn = gSimMgr->GetTurn();
    gModalSteps = {Press("pref")};
    gViewMgr->ShowGameMenu();
    ASSERT_TRUE(RunUntil([] { return dynamic_cast<TGamePreferencesPicture*>(Main()) != nullptr; }));
    Run(100);
    // A floating window left standing in front (the map's terrain window or briefing) takes the first
    // Escape itself: it is closed first, so the keys below are the preferences' own.
    while (TWindow* front = FrontWindowClosingOnEscape()) front->CloseAndFree();
    // Escape as the window's keyboard gives it, twice before the loop runs on (a key held down).
    for (int press = 0; press < 2; ++press) {
        KeyEventRec key;
        key.fCode = os::VK_ESCAPE;
        gDisplayMgr->GetMainView()->DoKeyEvent(key);
    }
    ASSERT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenMainMap; })) << "back to the game";
    Run(300);
    EXPECT_TRUE(AtMap()) << "the map waits for orders";
    EXPECT_EQ(gSimMgr->GetTurn(), turn) << "the turn was not ended";
}

TEST_F(ShellScreensTest, TheHighScoresReadACutFileRecordByRecord)
{
    std::vector<uint8_t> bytes;
    for (const auto& [score, name] : {std::pair{1520, "Osterlund"}, {990, "Kaldoria"}, {410, "Varnholm"}}) {
        std::vector<uint8_t> record(36, 0);
        os::StoreU32LE(record.data(), uint32_t(score));
        std::memcpy(record.data() + 4, name, std::strlen(name));
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    bytes.insert(bytes.end(), {0x90, 1, 0, 0, 'X'}); // 400, below the third
    ASSERT_TRUE(os::WriteWholeFile("Data/scores.dat", bytes));
    ASSERT_TRUE(StartWithWatcher());
    Click("high");
    ASSERT_TRUE(RunUntil([] { return dynamic_cast<THighScoresPicture*>(Main()) != nullptr; }));
    auto* scores = dynamic_cast<THighScoresPicture*>(Main());
    EXPECT_EQ(ShownHighScores(scores->fTable), 4);
    EXPECT_EQ(scores->fTable[3].fName, "X");
    Pin(kHighScoresHash, "highscores");
    Click("main");
    EXPECT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenStartMenu; }));
}

// A table of the right size is read as it stands, in whatever order: its list ends at the first score not
// above 0, and the screen says nothing of a file it could not read. A name of all 32 bytes, without its zero,
// is shown whole and ends before the score.
TEST_F(ShellScreensTest, TheHighScoresReadATableOutOfOrder)
{
    const std::string longest = "Grand Duchy of Upper Kaldoriania"; // 32 letters, no zero after them
    ASSERT_EQ(longest.size(), 32u);
    std::vector<uint8_t> bytes(360, 0);
    for (const auto& [place, score, name] : {std::tuple{0, 500, longest.c_str()}, std::tuple{1, 0, "Kaldoria"},
                                             std::tuple{2, 900, "Varnholm"}}) {
        os::StoreU32LE(bytes.data() + 36 * place, uint32_t(score));
        std::memcpy(bytes.data() + 36 * place + 4, name, std::strlen(name));
    }
    ASSERT_TRUE(os::WriteWholeFile("Data/scores.dat", bytes));
    ASSERT_TRUE(StartWithWatcher());
    Click("high");
    ASSERT_TRUE(RunUntil([] { return dynamic_cast<THighScoresPicture*>(Main()) != nullptr; }));
    auto* scores = dynamic_cast<THighScoresPicture*>(Main());
    EXPECT_EQ(scores->fFileState, HighScoreFileState::kRead);
    EXPECT_EQ(ShownHighScores(scores->fTable), 1);
    EXPECT_EQ(scores->fTable[0].fName, longest);
    EXPECT_EQ(scores->fTable[2].fScore, 900);
    // What fits where, not the colours: the test folder's pictures are placeholders, which the screen's
    // colours are not made for (the screen audit on the real art measures those).
    tools::ScreenAudit audit;
    audit.AuditNow(kScreenHighScores, [this](uint32_t ms) { Run(ms); });
    for (const tools::AuditFinding& finding : audit.Findings())
        if (finding.fWhat.find("contrast") == std::string::npos) ADD_FAILURE() << tools::FormatFinding(finding);
    Click("main");
    EXPECT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenStartMenu; }));
}

// A name of 32 letters, of the widest letters too, ends before its score on its row: set smaller, and where
// even the smallest type is too wide on one line, on two lines of the row. The name is shown whole.
TEST_F(ShellScreensTest, TheHighScoresSetEveryLongNameBeforeItsScore)
{
    const std::vector<std::string> names = {std::string(32, 'W'), std::string(32, 'M'),
                                            "Wilhelmina Greatheart-Oakes WWMM", "Grand Duchy of Upper Kaldoriania"};
    std::vector<uint8_t> bytes(360, 0);
    for (size_t place = 0; place < names.size(); ++place) {
        ASSERT_EQ(names[place].size(), 32u);
        os::StoreU32LE(bytes.data() + 36 * place, uint32_t(99999 - 1000 * place));
        std::memcpy(bytes.data() + 36 * place + 4, names[place].data(), 32);
    }
    ASSERT_TRUE(os::WriteWholeFile("Data/scores.dat", bytes));
    ASSERT_TRUE(StartWithWatcher());
    Click("high");
    ASSERT_TRUE(RunUntil([] { return dynamic_cast<THighScoresPicture*>(Main()) != nullptr; }));
    // The texts drawn, each with its box; a shadow is drawn first, the face over it.
    static std::vector<std::pair<std::string, os::IntRect>> sDrawn;
    sDrawn.clear();
    const os::TextDrawObserver before = os::SetTextDrawObserver([](const os::TextDrawn& text) {
        sDrawn.emplace_back(std::string(text.fText), text.fBox);
    });
    Main()->ForceRedraw();
    Run(100);
    os::SetTextDrawObserver(before);
    if (const char* keep = std::getenv("TV_KEEP_FRAMES")) {
        os::ComposeAndPresent();
        os::headless::WriteFrameBmp(std::string(keep) + "/highscores-long-names.bmp");
    }
    for (size_t place = 0; place < names.size(); ++place) {
        SCOPED_TRACE(names[place]);
        const std::string score = std::to_string(99999 - 1000 * place);
        const auto number = std::find_if(sDrawn.rbegin(), sDrawn.rend(), [&](const auto& d) { return d.first == score; });
        ASSERT_NE(number, sDrawn.rend());
        const os::IntRect& at = number->second;
        // The faces drawn on the score's row between the rank and the score: the name, whole.
        std::string shown;
        for (size_t i = 0; i < sDrawn.size(); ++i) {
            const auto& [text, box] = sDrawn[i];
            const bool shadow = i + 1 < sDrawn.size() && sDrawn[i + 1].first == text &&
                                std::abs(sDrawn[i + 1].second.top - box.top) <= 2;
            const int32_t middle = (box.top + box.bottom) / 2;
            if (shadow || text.empty() || text == score || text.back() == '.' || middle < at.top ||
                middle >= at.bottom)
                continue;
            EXPECT_LT(box.right + 4, at.left) << '"' << text << "\" ends before its score";
            shown += (shown.empty() || names[place].find(shown + text) == 0 ? "" : " ") + text;
        }
        EXPECT_EQ(shown, names[place]);
    }
    Click("main");
    EXPECT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenStartMenu; }));
}

// Every rank ends a gap before its name, the tenth's two figures too: "10." ran under its name ("10Jo").
TEST_F(ShellScreensTest, TheHighScoresRanksEndBeforeTheirNames)
{
    std::vector<uint8_t> bytes(360, 0);
    for (size_t place = 0; place < 10; ++place) {
        os::StoreU32LE(bytes.data() + 36 * place, uint32_t(99999 - 1000 * place));
        std::memcpy(bytes.data() + 36 * place + 4, "Jo", 2);
    }
    ASSERT_TRUE(os::WriteWholeFile("Data/scores.dat", bytes));
    ASSERT_TRUE(StartWithWatcher());
    Click("high");
    ASSERT_TRUE(RunUntil([] { return dynamic_cast<THighScoresPicture*>(Main()) != nullptr; }));
    static std::vector<std::pair<std::string, os::IntRect>> sDrawn;
    sDrawn.clear();
    const os::TextDrawObserver before = os::SetTextDrawObserver([](const os::TextDrawn& text) {
        sDrawn.emplace_back(std::string(text.fText), text.fBox);
    });
    Main()->ForceRedraw();
    Run(100);
    os::SetTextDrawObserver(before);
    if (const char* keep = std::getenv("TV_KEEP_FRAMES")) {
        os::ComposeAndPresent();
        os::headless::WriteFrameBmp(std::string(keep) + "/highscores-ten.bmp");
    }
    for (int place = 1; place <= 10; ++place) {
        SCOPED_TRACE(place);
        const std::string rank = std::to_string(place) + ".";
        const auto drawn =
            std::find_if(sDrawn.begin(), sDrawn.end(), [&](const auto& d) { return d.first == rank; });
        ASSERT_NE(drawn, sDrawn.end());
        const os::IntRect& at = drawn->second;
        int32_t nameLeft = INT32_MAX, rankRight = INT32_MIN;
        for (const auto& [text, box] : sDrawn) {
            const int32_t middle = (box.top + box.bottom) / 2;
            if (middle < at.top || middle >= at.bottom) continue;
            if (text == "Jo") nameLeft = std::min(nameLeft, box.left);
            if (text == rank) rankRight = std::max(rankRight, box.right);
        }
        ASSERT_NE(nameLeft, INT32_MAX);
        EXPECT_LE(rankRight + 4, nameLeft) << "the rank ends before its name";
    }
}

// No game has entered the table: the screen says so, and how to leave it.
TEST_F(ShellScreensTest, TheHighScoresSayWhenTheTableIsEmpty)
{
    os::RemoveFile("Data/scores.dat"); // none in a new game folder; made sure of
    ASSERT_TRUE(StartWithWatcher());
    Click("high");
    ASSERT_TRUE(RunUntil([] { return dynamic_cast<THighScoresPicture*>(Main()) != nullptr; }));
    EXPECT_EQ(ShownHighScores(dynamic_cast<THighScoresPicture*>(Main())->fTable), 0);
    Pin(kEmptyHighScoresHash, "highscores-empty");
    Click("main");
    EXPECT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenStartMenu; }));
}

// A file that is not the table (larger than it: bytes of something else) shows no rows: the screen names
// the file and says that it is kept and nothing is entered into it; the file stays as it was.
TEST_F(ShellScreensTest, TheHighScoresSayWhenTheFileCannotBeRead)
{
    std::vector<uint8_t> bytes(361);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 37 + 11);
    ASSERT_TRUE(os::WriteWholeFile("Data/scores.dat", bytes));
    ASSERT_TRUE(StartWithWatcher());
    Click("high");
    ASSERT_TRUE(RunUntil([] { return dynamic_cast<THighScoresPicture*>(Main()) != nullptr; }));
    auto* scores = dynamic_cast<THighScoresPicture*>(Main());
    EXPECT_EQ(scores->fFileState, HighScoreFileState::kUnreadable);
    EXPECT_EQ(ShownHighScores(scores->fTable), 0);
    Pin(kUnreadHighScoresHash, "highscores-unread");
    Click("main");
    EXPECT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenStartMenu; }));
    std::vector<uint8_t> after;
    ASSERT_TRUE(os::ReadWholeFile("Data/scores.dat", after));
    EXPECT_EQ(after, bytes);
}

TEST_F(ShellScreensTest, TheGameMenuTheQueryWindowAndTheCredits)
{
    ASSERT_TRUE(StartRandomGame());
    ASSERT_EQ(gSimMgr->GetTurn(), 1);

    // The query window: no deals on the first turn and no battles keep it open; then back.
    gLastMessage.clear();
    // Each of its buttons tells the bar where it leads.
    gModalSteps = {[](TWindow* window) {
                       constexpr char kButtons[7][5] = {"advi", "oref", "news", "deal", "batt", "char", "cncl"};
                       for (const auto& id : kButtons) {
                           const TView* button = window->FindSubView(MakeFourCC(id));
                           EXPECT_TRUE(button && button->fHelpFlag && !button->fHelpText.empty()) << id;
                       }
                       EXPECT_EQ(window->FindSubView(MakeFourCC("cncl"))->fHelpText,
                                 "Close this window and go back to the game.");
                       return Press("deal")(window);
                   },
                   AnswerOkay()};
    gModalSteps.push_back([](TWindow* window) {
        EXPECT_EQ(gLastMessage,
                  "No deals have been made yet: the deal book opens after the first trade round.");
        return Press("batt")(window);
    });
    gModalSteps.push_back(AnswerOkay());
    gModalSteps.push_back([](TWindow* window) {
        EXPECT_EQ(gLastMessage, "No battles have been fought yet.");
        return Press("cncl")(window);
    });
    gViewMgr->ShowQueryFloater();
    EXPECT_TRUE(gModalSteps.empty());
    EXPECT_TRUE(gModalWindows.empty());
    EXPECT_TRUE(AtMap());

    // Escape leaves the game menu for the game, as its Back button does.
    gModalSteps = {[](TWindow*) {
        os::headless::QueueKey(os::NowMs() + 1, os::VK_ESCAPE);
        return true;
    }};
    gViewMgr->ShowGameMenu();
    EXPECT_TRUE(gModalSteps.empty());
    EXPECT_TRUE(gModalWindows.empty());
    EXPECT_TRUE(AtMap());

    // The game menu's credits: two pages, then back to the game.
    gModalSteps = {Press("cred")};
    gViewMgr->ShowGameMenu();
    EXPECT_TRUE(gModalSteps.empty());
    ASSERT_TRUE(RunUntil([] { return dynamic_cast<TCreditsPicture*>(Main()) != nullptr; }));
    Run(100);
    auto* column = dynamic_cast<TStaticText*>(Find("cred"));
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->fText.substr(0, 11), "TALVORENSIA");
    // Each page's second column ends with what a click does.
    const auto endsWith = [](const char (&id)[5], const std::string& tail) {
        const std::string& text = dynamic_cast<TStaticText*>(Find(id))->fText;
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    };
    EXPECT_TRUE(endsWith("cre2", "Click anywhere to read on."));
    // ... and says it once.
    const auto clickLines = [](const char(&id)[5]) {
        const std::string& text = dynamic_cast<TStaticText*>(Find(id))->fText;
        int count = 0;
        for (size_t at = text.find("Click"); at != std::string::npos; at = text.find("Click", at + 1))
            ++count;
        return count;
    };
    EXPECT_EQ(clickLines("cre2"), 1);
    Pin(kCreditsHash, "credits");
    Click("main");
    EXPECT_EQ(gCreditsPage, 1);
    EXPECT_EQ(dynamic_cast<TStaticText*>(Find("cred"))->fText.substr(0, 5), "Music");
    EXPECT_TRUE(endsWith("cre2", "Click anywhere to leave the credits."));
    EXPECT_EQ(clickLines("cre2"), 1);
    Keep("credits2");
    Click("main");
    EXPECT_EQ(gCreditsPage, 0);
    ASSERT_TRUE(RunToMap());

    // The game menu's preferences: OK continues the game.
    gModalSteps = {Press("pref")};
    gViewMgr->ShowGameMenu();
    ASSERT_TRUE(RunUntil([] { return dynamic_cast<TGamePreferencesPicture*>(Main()) != nullptr; }));
    Run(100);
    Click("okay");
    ASSERT_TRUE(RunToMap());

    // The game menu's save leads to the save screen, whose cancel zone returns.
    gModalSteps = {Press("save")};
    gViewMgr->ShowGameMenu();
    ASSERT_TRUE(RunUntil([] { return dynamic_cast<TLoadSavePicture*>(Main()) != nullptr; }));
    Run(100);
    Click("cncl");
    ASSERT_TRUE(RunToMap());
}

// An adviser's box over the Gazette: framed so that it stands out on the brown page, headed by its kind and
// its minister, and closed by Escape.
TEST_F(ShellScreensTest, AnAdvisersBoxOverTheGazetteStandsOutAndClosesWithEscape)
{
    // The world and its first Gazette the same whichever tests ran before.
    gNameSeed.SetState(7513);
    RunTimeSrand(7513);
    ASSERT_TRUE(StartRandomGame());
    gSimMgr->RequestScreen(kOptPhNewspaper);
    ASSERT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenNewspaper; }));
    Run(200);
    static std::vector<uint8_t> sFrame;
    static std::string sTitle;
    sFrame.clear();
    gModalSteps = {[](TWindow* window) {
        auto* title = dynamic_cast<TStaticText*>(DialogView(window, "titl"));
        if (!title) return false;
        sTitle = title->GetText();
        os::ComposeAndPresent();
        sFrame = os::ComposedFrame();
        if (const char* keep = std::getenv("TV_KEEP_FRAMES"))
            os::headless::WriteFrameBmp(std::string(keep) + "/noticegazette.bmp");
        os::headless::QueueKey(os::NowMs() + 1, os::VK_ESCAPE);
        return true;
    }};
    std::string title, text;
    gSimMgr->GetListString(10067, 32, title);
    gSimMgr->GetListString(10067, 33, text);
    EXPECT_TRUE(gViewMgr->ShowMessageOfKind(5, title, text, MessagePictureSpec{}, 2, false));
    EXPECT_TRUE(gModalWindows.empty());
    EXPECT_EQ(sTitle, "Advice from the Minister of the Interior\r\rHungry Workers");
    if (!frametest::ArtDataFolder()) frametest::ExpectFramePinned(sFrame, kNoticeOverGazetteHash, "noticegazette");
}

} // namespace
