// What the running game reaches through the application once it has started: the option words in the
// settings, the language's string lists, saving and opening the game document (a saved game named on the
// command line included), the autosave, the high-score file and the place-name generator hearing the game.
// Every link is the one the application's own start-up installs.
#include "app/GameHooks.h"
#include "app/GameApp.h"
#include "app/GameMain.h"
#include "app/GameManagers.h"
#include "app/KelvoDocument.h"
#include "app/TKelvoApplication.h"
#include "framework/DisplayMgr.h"
#include "framework/McAppUI.h"
#include "framework/ScreenNumbers.h"
#include "military/UArmyBattle.h"
#include "oslayer/Bytes.h"
#include "oslayer/Clock.h"
#include "oslayer/Headless.h"
#include "oslayer/WindowKeys.h"
#include "platform/MainFrm.h"
#include "platform/ResourceMgr.h"
#include "platform/WAssetMgr.h"
#include "screens/shell/AdviserWarnings.h"
#include "screens/shell/SlotFiles.h"
#include "tests/app/BoxReader.h"
#include "tests/app/GameFolderFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PipeRescuer.h"
#include "tests/support/Unprivileged.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/hooks/WorldPromptHooks.h"
#include "world/managers/TNewsMgr.h"
#include "world/managers/TTechMgr.h"
#include "world/map/UMap.h"
#include "world/savedgame/HighScores.h"
#include "world/savedgame/USavedGame.h"
#include "world/text/PlaceNames.h"
#include "world/text/TextFormat.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/SeedText.h"
#include "worldgen/UPlaceNames.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <unistd.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

class GameHooksTest : public GameFolderTest {
protected:
    void TearDown() override
    {
        if (fApp) fApp->ExitInstance(0);
        fApp.reset();
        gLoadingSavedGame = 0;
        GameFolderTest::TearDown();
    }
    bool Start(std::vector<std::string> args = {})
    {
        fApp = std::make_unique<CGameApp>(std::move(args));
        return fApp->InitInstance();
    }
    void End()
    {
        fApp->ExitInstance(0);
        fApp.reset();
    }
    // A computer-only game of the seed text in the running program, made as the headless driver makes one;
    // the driver's hooks are put back when it ends, the game stays.
    static void MakeGame(const std::string& seed, int16_t localPower)
    {
        {
            THeadlessGame game;
            std::string error;
            ASSERT_TRUE(game.NewGame(seed, 2, &error)) << error;
        }
        gSimMgr->SetCurrentPower(localPower);
    }
    // A computer-only game saved by a program that then ends, as a later run finds it; the turn it stands in.
    int16_t SaveAComputerGame(const std::string& relative)
    {
        if (!Start()) return -1;
        MakeGame("Runs", -1);
        if (!gSimMgr || !gAssetMgr->SaveGameDocument(relative)) return -1;
        const int16_t turn = gSimMgr->GetTurn();
        End();
        os::ResetApp();
        return turn;
    }
    std::vector<uint8_t> FileBytes(const std::string& relative) const
    {
        std::vector<uint8_t> bytes;
        os::ReadWholeFile(fGame + "/" + relative, bytes);
        return bytes;
    }

    std::unique_ptr<CGameApp> fApp;
};

TEST_F(GameHooksTest, OptionWordsAreReadFromTheSettingsAtStartAndStoredThere)
{
    os::SettingsKey settings = Settings();
    settings.SetInt("Pref2", 150); // kept to 0..100
    settings.SetInt("Pref3", -5);  // kept to 0..255
    settings.SetInt("Pref8", 0);   // hints off
    settings.SetInt("Pref12", 7);  // always 0 in the running game
    ASSERT_TRUE(Start());
    ASSERT_NE(gSimMgr, nullptr);
    // The application's game state starts with its game fields reset: the easiest difficulty, the opening
    // phase, and the options as the settings hold them.
    EXPECT_EQ(gSimMgr->fDifficulty, 0);
    EXPECT_EQ(gSimMgr->fPhase, kPhInitializeGame);
    EXPECT_EQ(gSimMgr->fCurrentPower, -1);
    const int16_t expected[kNumOptionWords] = {0, 0, 100, 0, 257, 257, 257, 257, 0, 257, 0, 0, 0, 257};
    for (int w = 0; w < kNumOptionWords; ++w)
        EXPECT_EQ(gSimMgr->fOptions[size_t(w)], expected[w]) << "word " << w;

    gSimMgr->fOptions[5] = 3;
    gSimMgr->SyncOptions(true);
    End();
    os::SettingsKey after = Settings();
    for (int w = 0; w < kNumOptionWords; ++w)
        EXPECT_EQ(after.GetInt("Pref" + std::to_string(w), -999), w == 5 ? 3 : expected[w]) << "Pref" << w;
}

TEST_F(GameHooksTest, TheGameStatesListsAreTheLanguagesStringModule)
{
    ASSERT_TRUE(Start());
    std::string text;
    gSimMgr->GetListString(kListHighScoreTexts, kHighScoreDefaultNameItem, text);
    std::string fromModule;
    gResourceMgr->GetIndString(fromModule, kListHighScoreTexts, kHighScoreDefaultNameItem + 1);
    EXPECT_FALSE(fromModule.empty());
    EXPECT_EQ(text, fromModule);
    // A list the language lacks reads as an empty text.
    gSimMgr->GetListString(99, 0, text);
    EXPECT_EQ(text, "");
}

TEST_F(GameHooksTest, AGameSavedByTheRunningProgramOpensInANewRunFromTheCommandLine)
{
    ASSERT_TRUE(Start());
    MakeGame("Links", 3);
    // The game as it will be once opened: the same in every byte, the load standing for a screen over the
    // step it was saved after (the kick-off, the first turn's start pending).
    TSimMgr& sim = *gSimMgr;
    const int32_t phase = sim.fPhase;
    const int16_t running = sim.fRunningPhase;
    const int32_t interrupted = sim.fInterruptedPhase;
    const int32_t interruptedRunning = sim.fInterruptedPreviousPhase;
    sim.fInterruptedPhase = phase;
    sim.fInterruptedPreviousPhase = running;
    sim.fPhase = kPhMap;
    sim.fRunningPhase = kOptPhLoadGame;
    const uint64_t made = HashGameState();
    sim.fPhase = phase;
    sim.fRunningPhase = running;
    sim.fInterruptedPhase = interrupted;
    sim.fInterruptedPreviousPhase = interruptedRunning;
    const int32_t shownBefore = WaitCursorShowCount();
    const bool heldBefore = WaitCursorShown(); // the splash may still hold it
    ASSERT_TRUE(gAssetMgr->SaveGameDocument("Save/slot3.tlv"));
    EXPECT_GT(WaitCursorShowCount(), shownBefore); // saving shows the wait cursor ...
    EXPECT_EQ(WaitCursorShown(), heldBefore);      // ... and ends its own hold
    EXPECT_EQ(gAssetMgr->fDocumentPath, "__saved");
    const std::vector<uint8_t> file = FileBytes("Save/slot3.tlv");
    ASSERT_GT(file.size(), size_t(kSavedGameHeaderSize));
    EXPECT_EQ(os::LoadU32LE(file.data()), kSavedGameTag);
    End();

    // A new run: nothing of the first one's queue is left.
    os::ResetApp();
    os::ClearShownMessageBoxes();
    ASSERT_TRUE(Start({"Save/slot3.tlv"}));
    EXPECT_TRUE(os::ShownMessageBoxes().empty());
    EXPECT_EQ(gLoadingSavedGame, 1);
    EXPECT_EQ(gAssetMgr->fDocumentPath, "__loaded");
    EXPECT_EQ(HashGameState(), made);

    EXPECT_EQ(gSimMgr->GetCurrentPower(), 3);
    EXPECT_EQ(gKelvoApplication->fLanguageCode, fApp->fLanguageCode);
    // The load's own step, not the opening's, is the one waiting: the game comes back to the step it was
    // saved after, whose pending phase (the first turn's start) is posted.
    EXPECT_EQ(gSimMgr->fPhase, kPhMap);
    EXPECT_EQ(os::PostedMessageCount(), 1u);
    ASSERT_EQ(os::PumpOne(FrameworkIdleFunc()), os::PumpResult::kHandled);
    EXPECT_EQ(gSimMgr->fRunningPhase, running);
    EXPECT_EQ(gSimMgr->fPhase, phase);
    EXPECT_EQ(os::PostedMessageCount(), 1u);
    EXPECT_EQ(fApp->fStepsRun, 1);
}

// The turn counter of a saved game: the game state's record follows the header and the language code.
int16_t SavedTurn(const std::vector<uint8_t>& file)
{
    if (file.size() < size_t(kSavedGameHeaderSize) + 6) return -1;
    return int16_t(os::LoadU16LE(file.data() + kSavedGameHeaderSize + 4));
}

// The program as a player starts it, headless, with a saved game named on its command line; Ctrl+P (the
// way to the developer menu's "Start Next Phase") ends the turn, then the player closes the window.
int RunWithSavedGame(const std::string& folder, const std::string& save)
{
    constexpr uint32_t kPressAt = 2000; // after the splash picture
    os::headless::QueueKeyDown(kPressAt, os::VK_CONTROL);
    os::headless::QueueKey(kPressAt + 10, 'P');
    os::headless::QueueKeyUp(kPressAt + 20, os::VK_CONTROL);
    os::headless::QueueClose(kPressAt + 2000);
    std::vector<std::string> words = {"talvorensia", "--headless", "--game-dir", folder, save};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const int code = RunTalvorensia(int(words.size()), argv.data());
    os::StartBackend(os::BackendKind::kHeadless);
    return code;
}

TEST_F(GameHooksTest, TheRunningProgramAutosavesTheGameItOpenedAndANewRunOpensThatSave)
{
    // A computer-only game saved by the running program.
    const int16_t turn = SaveAComputerGame("Save/seed.tlv");
    ASSERT_GE(turn, 0);

    // Each run opens its save and goes on where it was saved, and ends cleanly. Nobody plays the
    // computer-only game: only its newspaper waits (and autosaves), and the key ends each newspaper it finds.
    // The first save stands before its first turn, whose newspaper the key ends; the next turn's newspaper
    // saves.
    ASSERT_EQ(RunWithSavedGame(fGame, "Save/seed.tlv"), 0);
    // Screens not written yet report their missing templates; nothing else is said.
    for (const os::ShownBox& box : os::ShownMessageBoxes()) EXPECT_EQ(box.fText, "Nil Pointer");
    EXPECT_EQ(SavedTurn(FileBytes("Save/slotA.tlv")), turn + 2);
    // The autosave goes on at its turn's map, past its newspaper: that turn ends, the next newspaper waits
    // and the key ends it.
    ASSERT_EQ(RunWithSavedGame(fGame, "Save/slotA.tlv"), 0);
    EXPECT_EQ(SavedTurn(FileBytes("Save/slotA.tlv")), turn + 4);
    EXPECT_EQ(gSimMgr, nullptr);
}

// A headless start with a saved game and nothing else to end it (no --quit-after, no input scripted for it)
// waited on the loaded game's map for ever, saying nothing; it ends once the game is loaded, saying so (with
// --frame-bmp-after, once the picture is written). Nobody plays the game on: no turn passes.
TEST_F(GameHooksTest, AHeadlessStartWithOnlyASavedGameEndsOnceItIsLoaded)
{
    const int16_t turn = SaveAComputerGame("Save/seed.tlv");
    ASSERT_GE(turn, 0);
    const std::vector<uint8_t> saved = FileBytes("Save/seed.tlv");

    const std::string shot = fGame + "/shot.bmp";
    const std::vector<std::string> kExtras[] = {
        {}, {"--frame-bmp", shot}, {"--frame-bmp-after", "500", "--frame-bmp", shot}};
    for (const std::vector<std::string>& extra : kExtras) {
        SCOPED_TRACE(testing::PrintToString(extra));
        os::RemoveFile(shot);
        std::vector<std::string> words = {"talvorensia", "--headless", "--game-dir", fGame};
        words.insert(words.end(), extra.begin(), extra.end());
        words.push_back("Save/seed.tlv");
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        testing::internal::CaptureStdout();
        EXPECT_EQ(RunTalvorensia(int(words.size()), argv.data()), 0);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, "loaded the saved game \"" + fGame + "/Save/seed.tlv\" (turn " + std::to_string(turn) +
                           "); nobody can play it without a window, so the run ends\n");
        if (!extra.empty()) EXPECT_EQ(os::FileSize(shot), int64_t(54 + 1024 + 640 * 480));
        EXPECT_EQ(FileBytes("Save/seed.tlv"), saved);
        // No turn began, so nothing autosaved; a picture timed after the load shows the game gone on to where
        // it waits for the person (the next turn's Gazette, which autosaves), as a window would.
        if (extra.size() < 4) EXPECT_FALSE(os::FileExists(fGame + "/Save/slotA.tlv"));
        os::RemoveFile(fGame + "/Save/slotA.tlv");
        os::StartBackend(os::BackendKind::kHeadless);
    }
}

// A saved game made by a newer version of the game (a save of today's version, its version field raised by
// one) is told as such where it is opened: headless, the start that names it ends with the reason and exit 1;
// in a window, the box says it and the game goes on as it was.
TEST_F(GameHooksTest, ASavedGameOfANewerVersionIsToldAsSuchHeadlessAndInAWindow)
{
    ASSERT_GE(SaveAComputerGame("Save/newer.tlv"), 0);
    std::vector<uint8_t> bytes = FileBytes("Save/newer.tlv");
    ASSERT_GT(bytes.size(), size_t(kSavedGameHeaderSize));
    os::StoreU32LE(bytes.data() + 4, os::LoadU32LE(bytes.data() + 4) + 1);
    ASSERT_TRUE(os::WriteWholeFile(fGame + "/Save/newer.tlv", bytes));
    const std::string newer = "This saved game was made by a newer version of the game, which this one cannot load.";

    std::vector<std::string> words = {"talvorensia", "--headless", "--game-dir", fGame, "Save/newer.tlv"};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunTalvorensia(int(words.size()), argv.data()), 1);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("/Save/newer.tlv': " + newer), std::string::npos) << printed;
    EXPECT_EQ(printed.find("too old"), std::string::npos) << printed;
    os::StartBackend(os::BackendKind::kHeadless);

    // In a window the reader's refusal is the game's message box (the headless back end answers no box, so the
    // window's prompts are put in as a window has them), and the game goes on without the file.
    ASSERT_TRUE(Start());
    os::RunLoopFor(1500, FrameworkIdleFunc()); // the opening step and the splash picture
    InstallWorldPromptHooks(&ScreenPromptHooks());
    {
        const TBoxReader reader(0x7FFF7A54);
        EXPECT_FALSE(fApp->OpenDocumentFile("Save/newer.tlv"));
        os::RunLoopFor(200, FrameworkIdleFunc());
        EXPECT_EQ(TBoxReader::Texts(), std::vector<std::string>{newer});
    }
    InstallWorldPromptHooks(nullptr);
    EXPECT_EQ(gMapMgr, nullptr) << "no game was loaded";
    End();
}

TEST_F(GameHooksTest, TheRunningProgramRecordsTheHighScoreOfThePowerLeftStanding)
{
    // The local power's rivals are all out of play: the turn's check for losses ends the game with a win.
    ASSERT_TRUE(Start());
    MakeGame("Alone", 0);
    for (int p = 1; p < kNumGreatPowers; ++p) gCountries[p]->fStatus = 100; // conquered by power 0
    // Saved on the map of its turn (a loaded game goes on at the step it was saved in): the key ends the
    // turn.
    gSimMgr->fRunningPhase = kPhStartMap;
    gSimMgr->fPhase = kPhWaitingToEndTurn;
    ASSERT_TRUE(gAssetMgr->SaveGameDocument("Save/slot0.tlv"));
    End();
    os::ResetApp();

    ASSERT_EQ(RunWithSavedGame(fGame, "Save/slot0.tlv"), 0);
    const std::vector<uint8_t> file = FileBytes("Data/scores.dat");
    ASSERT_EQ(file.size(), size_t(kHighScoreFileBytes));
    const HighScoreTable table = ParseHighScores(file, "");
    EXPECT_GT(table[0].fScore, 0);
    EXPECT_FALSE(table[0].fName.empty());
    EXPECT_EQ(table[1].fName, "Introductory"); // the empty rows take the lowest difficulty's name
}

// The frame's shortcuts give their commands on a game's map. On the start menu the program opens on no turn is
// played: the keys that would play one (Ctrl+P, Ctrl+Alt+Shift+T) give nothing there, and the rest still give
// theirs.
TEST_F(GameHooksTest, TheFramesShortcutsGiveTheirCommands)
{
    struct ShortcutCase {
        const char* what;
        std::vector<int> held; // modifier keys held around the key
        int key;
        uint32_t command; // 0: no command
    };
    const ShortcutCase kCases[] = {
        {"Ctrl+P: start the next phase", {os::VK_CONTROL}, 'P', kCmdStartNextPhase},
        {"Ctrl+Alt+Shift+T: run off turns",
         {os::VK_CONTROL, os::VK_MENU, os::VK_SHIFT},
         'T',
         kCmdRunOffTurns},
        {"Ctrl+Insert: copy", {os::VK_CONTROL}, os::VK_INSERT, kCmdEditCopy},
        {"P alone", {}, 'P', 0},
        {"Ctrl+Shift+P", {os::VK_CONTROL, os::VK_SHIFT}, 'P', 0},
        {"Ctrl+T", {os::VK_CONTROL}, 'T', 0},
    };
    ASSERT_TRUE(Start());
    os::RunLoopFor(1500, FrameworkIdleFunc()); // the opening step and the splash picture
    for (const bool onTheMap : {false, true}) {
        if (onTheMap) {
            MakeGame("Shortcuts", 2);
            gViewMgr->ShowScreen(kScreenMainMap, 2);
        }
        ASSERT_EQ(gViewMgr->fCurrentScreen, onTheMap ? kScreenMainMap : kScreenStartMenu);
        for (const ShortcutCase& c : kCases) {
            // (The map takes a key that is no shortcut for its own: P alone asks for a province to find.)
            if (onTheMap && c.command == 0) continue;
            SCOPED_TRACE(std::string(c.what) + (onTheMap ? " on the map" : " on the start menu"));
            const bool playsATurn = c.command == kCmdStartNextPhase || c.command == kCmdRunOffTurns;
            const bool given = c.command != 0 && (onTheMap || !playsATurn);
            const int32_t steps = fApp->fStepsRun;
            gMainFrame->fCommands.clear();
            const uint32_t at = os::NowMs() + 20;
            for (int k : c.held) os::headless::QueueKeyDown(at, k);
            os::headless::QueueKey(at + 10, c.key);
            for (int k : c.held) os::headless::QueueKeyUp(at + 20, k);
            // Running off turns asks how many first: Escape cancels its dialog.
            if (c.command == kCmdRunOffTurns) os::headless::QueueKey(at + 100, os::VK_ESCAPE);
            os::RunLoopFor(200, FrameworkIdleFunc());
            // One step more at least: a step that does not wait posts the next.
            if (given && c.command == kCmdStartNextPhase)
                EXPECT_GT(fApp->fStepsRun, steps);
            else
                EXPECT_EQ(fApp->fStepsRun, steps);
            const bool noted = given && c.command != kCmdStartNextPhase;
            EXPECT_EQ(gMainFrame->fCommands, noted ? std::vector<uint32_t>{c.command} : std::vector<uint32_t>{});
            if (onTheMap && c.command == kCmdStartNextPhase) gViewMgr->ShowScreen(kScreenMainMap, 2);
        }
    }
}

TEST_F(GameHooksTest, ASavedGameThatCannotBeOpenedLeavesANormalStart)
{
    // A missing file is named where it was looked for, as a saved game (not as a file the program requires,
    // with a comma in the quoted name); a file that is no saved game gets the reader's refusal. Either way
    // the program starts as it does without one, with the opening's first step.
    std::vector<uint8_t> notASave(kSavedGameHeaderSize + 16, 'x');
    ASSERT_TRUE(os::MakeDirectories(fGame + "/Save"));
    ASSERT_TRUE(os::WriteWholeFile(fGame + "/Save/junk.tlv", notASave));
    for (const std::string path : {"Save/none.tlv", "Save/junk.tlv"}) {
        SCOPED_TRACE(path);
        os::ClearShownMessageBoxes();
        ASSERT_TRUE(Start({path}));
        if (path == "Save/none.tlv") {
            ASSERT_EQ(os::ShownMessageBoxes().size(), 1u);
            EXPECT_EQ(os::ShownMessageBoxes()[0].fText,
                      "'" + fGame + "/Save/none.tlv': No saved game of that name was found.");
        }
        EXPECT_EQ(gSimMgr->fPhase, kPhInitializeGame);
        EXPECT_EQ(gMapMgr, nullptr);
        EXPECT_EQ(os::PostedMessageCount(), 1u);
        ASSERT_EQ(os::PumpOne(FrameworkIdleFunc()), os::PumpResult::kHandled);
        EXPECT_EQ(gSimMgr->fRunningPhase, kPhInitializeGame);
        End();
        os::ResetApp();
    }
}

struct RefusedSaveCase {
    const char* what;
    const char* path; // the command line's saved game, in the game folder
    enum { kNone, kJunk, kPipe, kHuge } make;
    const char* why; // what the message says after the file's whole name
};

const RefusedSaveCase kRefusedSaves[] = {
    {"not there", "Save/none.tlv", RefusedSaveCase::kNone, "No saved game of that name was found."},
    {"a pipe", "Save/pipe.tlv", RefusedSaveCase::kPipe,
     "This is no saved game: it is not a plain file, or it is larger than any saved game."},
    {"no saved game", "Save/junk.tlv", RefusedSaveCase::kJunk,
     "This file is not a saved game of this game, and cannot be loaded."},
    {"forty gigabytes", "Save/huge.tlv", RefusedSaveCase::kHuge,
     "This is no saved game: it is not a plain file, or it is larger than any saved game."},
};

TEST_F(GameHooksTest, ASavedGameTheHeadlessProgramCannotOpenIsNamedAndEndsItWithAFailure)
{
    ASSERT_TRUE(os::MakeDirectories(fGame + "/Save"));
    for (const RefusedSaveCase& c : kRefusedSaves) {
        SCOPED_TRACE(c.what);
        const std::string full = fGame + "/" + c.path;
        std::unique_ptr<testpipe::PipeRescuer> pipe;
        if (c.make == RefusedSaveCase::kJunk) {
            ASSERT_TRUE(os::WriteWholeFile(full, std::vector<uint8_t>(kSavedGameHeaderSize + 16, 'x')));
        }
        if (c.make == RefusedSaveCase::kHuge) {
            ASSERT_TRUE(os::WriteWholeFile(full, std::vector<uint8_t>(16, 'x')));
            ASSERT_EQ(::truncate(full.c_str(), int64_t(40) << 30), 0);
        }
        if (c.make == RefusedSaveCase::kPipe) {
            pipe = std::make_unique<testpipe::PipeRescuer>(full);
            ASSERT_TRUE(pipe->Made());
        }
        os::ResetApp();
        os::ClearShownMessageBoxes();
        // Should it start after all, the program ends by itself.
        std::vector<std::string> words = {"talvorensia", "--headless", "--quit-after", "3000",
                                          "--game-dir",  fGame,        c.path};
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        testing::internal::CaptureStderr();
        const int code = RunTalvorensia(int(words.size()), argv.data());
        const std::string printed = testing::internal::GetCapturedStderr();
        os::StartBackend(os::BackendKind::kHeadless);
        EXPECT_EQ(code, kExitStartFailed);
        ASSERT_FALSE(os::ShownMessageBoxes().empty());
        const std::string why = os::ShownMessageBoxes().back().fText;
        EXPECT_EQ(why, "'" + full + "': " + c.why);
        EXPECT_EQ(printed, "talvorensia: " + why + "\n");
        if (pipe) {
            EXPECT_FALSE(pipe->Stop()); // nothing waited on the pipe
        }
    }
    EXPECT_EQ(MissingFileMessage("Save/none.tlv"), UnreadableFileMessage("Save/none.tlv"));
    EXPECT_EQ(RefusedFileMessage("Save/junk.tlv"), UnreadableFileMessage("Save/junk.tlv"));
}

TEST_F(GameHooksTest, TheNewspaperPhaseAutosavesIntoTheAutosaveSlot)
{
    ASSERT_TRUE(Start());
    MakeGame("Autosave", 0);
    gSimMgr->fPhase = kPhNewspaper;
    gSimMgr->Step();
    const std::vector<uint8_t> file = FileBytes("Save/slotA.tlv");
    ASSERT_GT(file.size(), size_t(kSavedGameHeaderSize));
    SavedGameHeaderRec header;
    ASSERT_TRUE(UnpackSavedGameHeader(file.data(), file.size(), header));
    std::string title;
    gResourceMgr->GetIndString(title, 10072, 9);
    EXPECT_FALSE(title.empty());
    EXPECT_EQ(std::string(header.fTitle.data()), title);
    EXPECT_EQ(header.fCurrentPower, 0);
    EXPECT_EQ(header.fYearIndex, gSimMgr->fTurn / 4);
}

// The person's power conquered: the check for losses shows the ending's movie screen, where the game waits,
// rather than leaving the screen of the phase before standing; the box that tells why stands over the map of
// the game lost, not over the screen the turn last passed through (here the trade round).
TEST_F(GameHooksTest, ThePersonsLostGameShowsTheEndingsMovieScreen)
{
    ASSERT_TRUE(Start());
    os::RunLoopFor(1500, FrameworkIdleFunc()); // the opening step and the splash picture
    {
        THeadlessGame game;
        std::string error;
        ASSERT_TRUE(game.NewGame("Lost", 2, &error, 1)) << error; // power 1 the person's
    }
    gSimMgr->SetCurrentPower(1);
    InstallWorldPromptHooks(&ScreenPromptHooks());
    // A computer power's loss shows nothing.
    gViewMgr->ShowScreen(kScreenMainMap, 1);
    ASSERT_NE(gGreatPowers[2], nullptr);
    gGreatPowers[2]->ShowGameOver();
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenMainMap);
    // The person's loss ends at the movie screen (after it, the final score of the lost game), once the
    // person has read why.
    gViewMgr->ShowScreen(kScreenTradeRound, 1);
    gGreatPowers[1]->fStatus = int16_t(kStatusConqueredBase + 2);
    gSimMgr->fPhase = kPhCheckForLosses;
    std::vector<int32_t> screensUnderBoxes;
    os::SetMessageHandler(0x7FFF7A53, [&screensUnderBoxes](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
        screensUnderBoxes.push_back(gViewMgr->fCurrentScreen);
        gModalWindows.front()->Dismiss(MakeFourCC("okay"), true);
        return 0;
    });
    os::SetTimer(0x7FFF7A53, 1, 20);
    gSimMgr->Step();
    os::KillTimer(0x7FFF7A53, 1);
    os::SetMessageHandler(0x7FFF7A53, {});
    EXPECT_EQ(screensUnderBoxes, std::vector<int32_t>{kScreenMainMap}) << "the conquest is told over the map";
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenMovie);
    InstallWorldPromptHooks(nullptr);
}

// A notice the person's power has waiting (here a country's name in its text) shows when the turn's
// newspaper phase starts the turn, in the game's notice box with the country's name put in.
TEST_F(GameHooksTest, TheNewspaperPhaseShowsThePersonsWaitingNoticeWithItsWords)
{
    ASSERT_TRUE(Start());
    os::RunLoopFor(1500, FrameworkIdleFunc()); // the opening step and the splash picture
    MakeGame("Notices", 0);
    InstallWorldPromptHooks(&ScreenPromptHooks());
    constexpr int kKind = 6, kCountry = 9;
    ASSERT_NE(gCountries[kCountry], nullptr);
    gGreatPowers[0]->SetAlert(kKind, kCountry);
    {
        const TBoxReader reader(0x7FFF7A52);
        gSimMgr->NextTurn();
        gSimMgr->fPhase = kPhNewspaper;
        gSimMgr->Step();
    }
    InstallWorldPromptHooks(nullptr);
    const std::vector<std::string>& shown = TBoxReader::Texts();
    std::string name;
    gCountries[kCountry]->GetOriginalDisplayName(name);
    ASSERT_FALSE(name.empty());
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown.front().find(name), std::string::npos) << shown.front();
    EXPECT_EQ(shown.front().find("[0]"), std::string::npos) << shown.front();
    EXPECT_EQ(gGreatPowers[0]->GetNoticeState(kKind), 51) << "shown, it is not shown again";
}

// The technology phase shows each technology the person's power bought on its own page: the first as the
// phase starts, the next at a press of Return, the next at a click on the end-of-turn control.
TEST_F(GameHooksTest, EachBoughtTechnologyHasItsPageAndReturnOrTheEndControlShowsTheNext)
{
    ASSERT_TRUE(Start());
    os::RunLoopFor(1500, FrameworkIdleFunc()); // the opening step and the splash picture
    MakeGame("Inventions", 0);
    std::vector<int> bought;
    for (int t = 0; t < kNumTechnologies && bought.size() < 3; ++t)
        if (gTechMgr->GetStatus(0, t) == kTechNotOwned) {
            gTechMgr->fStatus[0][size_t(t)] = kTechBought;
            bought.push_back(t);
        }
    ASSERT_EQ(bought.size(), 3u);
    gSimMgr->fPhase = kPhTechnology;
    gSimMgr->Step();
    os::RunLoopFor(100, FrameworkIdleFunc());
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenTextPage);
    EXPECT_TRUE(gTechMgr->Owns(0, bought[0]));
    EXPECT_FALSE(gTechMgr->Owns(0, bought[1]));

    os::headless::QueueKey(os::NowMs() + 1, os::VK_RETURN);
    os::RunLoopFor(100, FrameworkIdleFunc());
    EXPECT_TRUE(gTechMgr->Owns(0, bought[1]));
    EXPECT_FALSE(gTechMgr->Owns(0, bought[2]));
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenTextPage);

    TView* end = gDisplayMgr->GetMainView()->FindSubView(MakeFourCC("end "));
    ASSERT_NE(end, nullptr) << "the page has the end-of-turn control";
    const Rect frame = end->GetGlobalFrame();
    os::headless::QueueClick(os::NowMs() + 1, (frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
    os::RunLoopFor(200, FrameworkIdleFunc());
    EXPECT_TRUE(gTechMgr->Owns(0, bought[2]));

    // With none left, Return steps the phase on.
    const int32_t steps = fApp->fStepsRun;
    os::headless::QueueKey(os::NowMs() + 1, os::VK_RETURN);
    os::RunLoopFor(200, FrameworkIdleFunc());
    EXPECT_GT(fApp->fStepsRun, steps);
    EXPECT_NE(gSimMgr->fPhase, kPhTechnology);
}

// A person who presses Return twice at once on the Gazette closes it once: the second press, while the step
// the first asked for is still to run, asks for no second step (that one would end the turn unplayed).
TEST_F(GameHooksTest, TwoPressesAtOnceOnTheGazetteCloseItOnceAndTheMapWaits)
{
    ASSERT_TRUE(Start());
    os::RunLoopFor(1500, FrameworkIdleFunc()); // the opening step and the splash picture
    MakeGame("Presses", 0);
    gSimMgr->fPhase = kPhNewspaper;
    gSimMgr->Step();
    os::RunLoopFor(100, FrameworkIdleFunc());
    ASSERT_EQ(gViewMgr->fCurrentScreen, kScreenNewspaper);
    const int16_t turn = gSimMgr->fTurn;
    const int64_t now = os::NowMs();
    os::headless::QueueKey(now + 1, os::VK_RETURN);
    os::headless::QueueKey(now + 1, os::VK_RETURN);
    os::RunLoopFor(300, FrameworkIdleFunc());
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenMainMap);
    EXPECT_EQ(gSimMgr->fPhase, kPhWaitingToEndTurn) << "the map waits for the person";
    EXPECT_EQ(gSimMgr->fTurn, turn);
    EXPECT_FALSE(StepUnderWay());
}

// The running program's land battles read their fields from the data set's battlefield files, through
// the language's table module.
TEST_F(GameHooksTest, TheLandBattlesReadTheDataSetsBattlefields)
{
    ASSERT_TRUE(Start());
    for (int type = 0; type < kBattlefieldTypes; ++type) {
        BattlefieldTerrain terrain{};
        std::string error;
        ASSERT_EQ(ReadBattlefieldFile(type, terrain, error), BattlefieldRead::kRead) << type << ": " << error;
        EXPECT_TRUE(std::any_of(terrain.begin(), terrain.end(), [](int8_t t) { return t != 0; }))
            << "battlefield " << type << " is more than open ground";
    }
}

// The running program's newspaper reads the data set's story table and article text from the language's
// table module and makes the local power's front page of them.
TEST_F(GameHooksTest, TheNewspaperPhaseMakesTheLocalPowersPageFromTheDataSetsStories)
{
    ASSERT_TRUE(Start());
    MakeGame("Newsprint", 0);
    gSimMgr->NextTurn(); // as the turn's start does before its newspaper
    gNewsMgr->PostStory(kNewsForEverybody, 1);
    gSimMgr->fPhase = kPhNewspaper;
    gSimMgr->Step();
    const NewsPage& page = gNewsMgr->fPages[0];
    EXPECT_EQ(page[0].fStory.fKey, -1001);
    std::unique_ptr<TDataTable> text = gAssetMgr->OpenDataTable("news.tex");
    ASSERT_TRUE(text && text->IsOpen());
    const int64_t length = gAssetMgr->GetDataTableLength(text.get());
    for (const NewsSlotRec& slot : page) {
        ASSERT_FALSE(slot.IsEmpty());
        EXPECT_GT(slot.fStory.fHeadlineLength, 0);
        EXPECT_LE(int64_t(slot.fStory.fBodyOffset) + slot.fStory.fBodyLength, length);
    }
    std::string headline(size_t(page[0].fStory.fHeadlineLength), '\0');
    int32_t got = int32_t(headline.size());
    gAssetMgr->SeekDataTable(text.get(), page[0].fStory.fHeadlineOffset);
    gAssetMgr->ReadDataTable(text.get(), headline.data(), got);
    EXPECT_EQ(headline, "AN AGE OF NATIONS");
    // The other powers are the computer's: they have no page.
    EXPECT_TRUE(gNewsMgr->fPages[1][0].IsEmpty());
}

TEST_F(GameHooksTest, AVictoryEntersTheLocalPowersScoreInTheHighScoreFile)
{
    ASSERT_TRUE(Start());
    MakeGame("Victory", 2);
    gSimMgr->fPhase = kPhCouncilVictory;
    gSimMgr->Step();
    const std::vector<uint8_t> file = FileBytes("Data/scores.dat");
    ASSERT_EQ(file.size(), size_t(kHighScoreFileBytes));
    std::string vacant;
    gSimMgr->GetListString(kListHighScoreTexts, kHighScoreDefaultNameItem, vacant);
    const HighScoreTable table = ParseHighScores(file, vacant);
    std::string name;
    TCountry::GetDisplayName(gGreatPowers[2], name);
    EXPECT_EQ(table[0].fName, name);
    EXPECT_EQ(table[0].fScore, gGreatPowers[2]->fScore);
    for (int i = 1; i < kNumHighScores; ++i) {
        EXPECT_EQ(table[size_t(i)].fScore, 0);
        EXPECT_EQ(table[size_t(i)].fName, "Introductory");
    }
    // A game nobody at this machine played has no score to enter.
    ASSERT_TRUE(os::RemoveFile(fGame + "/Data/scores.dat"));
    gSimMgr->SetCurrentPower(-1);
    gSimMgr->Step();
    EXPECT_FALSE(os::FileExists(fGame + "/Data/scores.dat"));
}

TEST_F(GameHooksTest, PlaceNamesHearTheHistoricalChoiceAndTheLoadingFlag)
{
    ASSERT_TRUE(Start());
    gSimMgr->fHistoricalNames = 1;
    std::vector<std::string>& countries = gSimMgr->fStringLists[kListCountryNames];
    for (int c = 0; c < kNumCountries; ++c) countries.push_back("Realm" + std::to_string(c));
    for (int c = 0; c < kNumCountries; ++c) {
        std::vector<std::string>& provinces = gSimMgr->fStringLists[8000 + c];
        provinces.push_back("unused");
        for (int i = 1; i < 40; ++i) provinces.push_back("P" + std::to_string(c) + "-" + std::to_string(i));
    }
    std::string name;
    MakeCountryName(name, 4);
    EXPECT_EQ(name, "mRealm4"); // with the class the language gives a name without asking

    // A new world of the running program names its provinces from the historical lists, in order.
    gSimMgr->CreateWorldManagers(true);
    ASSERT_TRUE(gSimMgr->CreateRandomWorld(true, "Histories", false));
    ASSERT_NE(gMapMgr, nullptr);
    gSimMgr->CreateCountries(true); // the creation step that names the provinces
    int named = 0;
    int counters[kNumCountries] = {};
    for (int p = 0; p < kNumProvinces; ++p) {
        const ProvinceRec& r = gMapMgr->fProvinces[size_t(p)];
        if (r.fTiles[0] == -1 || r.fOwner < 0 || r.fOwner >= kNumCountries) continue;
        gMapMgr->GetProvinceName(p, name);
        const int owner = r.fOwner;
        EXPECT_EQ(name, "P" + std::to_string(owner) + "-" + std::to_string(++counters[owner]))
            << "province " << p;
        ++named;
    }
    EXPECT_GT(named, 0);

    // Generated names: a new world's country names are drawn again while longer than 12 characters, but
    // while a saved game is being opened the first draw stands.
    gSimMgr->fHistoricalNames = 0;
    int country = -1;
    uint32_t seed = 0;
    for (uint32_t s = 1; s < 5000 && country < 0; ++s)
        for (int c = 0; c < kNumCountries && country < 0; ++c) {
            gNameSeed.SetState(s);
            if (MakePlaceName(kNameStyleByCountry[c]).size() > kMaxCountryNameLength) {
                country = c;
                seed = s;
            }
        }
    ASSERT_GE(country, 0);
    gNameSeed.SetState(seed);
    const std::string longName = MakePlaceName(kNameStyleByCountry[country]);
    gLoadingSavedGame = 1;
    gNameSeed.SetState(seed);
    MakeCountryName(name, country);
    EXPECT_EQ(name, "m" + longName);
    gLoadingSavedGame = 0;
    gNameSeed.SetState(seed);
    MakeCountryName(name, country);
    EXPECT_LE(DisplayFormOfName(name).size(), kMaxCountryNameLength);
    EXPECT_NE(name, "m" + longName);
}

TEST_F(GameHooksTest, EndingATurnWithIdleTransportWarnsOnceAndTheTurnWaits)
{
    struct WarningCase {
        const char* what;
        int hints; // option word 8 in the settings
        int16_t turn;
        bool visitedTransport; // the transport ledger was opened this turn
        bool warns;
    };
    const WarningCase kCases[] = {
        {"idle transport", 257, 5, false, true},
        {"hints off", 0, 5, false, false},
        {"the first turn", 257, 1, false, false},
        {"the ledger was seen", 257, 5, true, false},
    };
    for (const WarningCase& c : kCases) {
        SCOPED_TRACE(c.what);
        Settings().SetInt("Pref8", c.hints);
        ResetTurnWarnings();
        ASSERT_TRUE(Start());
        MakeGame("Warnings", 1);
        gSimMgr->fTurn = c.turn;
        gSimMgr->fNoticeFlags = c.visitedTransport ? 0x1000 : 0;
        TGreatPower& power = *gGreatPowers[1];
        power.fTransportCapacity = 10;
        power.fTransportUsed = 0;
        power.fSupply[3] = 5;
        power.fTransport[3] = 0;
        gSimMgr->fPhase = kPhWaitingToEndTurn;
        // The adviser's box waits for the player: Return answers it.
        if (c.warns) os::headless::QueueKey(os::NowMs() + 50, os::VK_RETURN);
        gSimMgr->Step();
        EXPECT_EQ(gSimMgr->fTurnWarningResult, c.warns ? 1 : 0);
        EXPECT_EQ(gSimMgr->fPhase, c.warns ? kPhWaitingToEndTurn : kPhEverybodyDoDiplomacy);
        if (c.warns) {
            // The warnings come once a turn: the second request ends the turn.
            gSimMgr->Step();
            EXPECT_EQ(gSimMgr->fTurnWarningResult, 0);
            EXPECT_EQ(gSimMgr->fPhase, kPhEverybodyDoDiplomacy);
        }
        End();
        os::ResetApp();
    }
}

TEST_F(GameHooksTest, SoundEffectsGoOffAndComeBackThroughTheHooks)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(gSoundPlayer, nullptr);
    EXPECT_TRUE(gSoundPlayer->fEffectsEnabled);
    GetAssetMgrHooks().fSoundOff();
    EXPECT_FALSE(gSoundPlayer->fEffectsEnabled);
    // A movie's end gives the sound back (and moves on to what follows the movie).
    gViewMgr->SetMoviePlaying(0);
    EXPECT_TRUE(gSoundPlayer->fEffectsEnabled);
}

} // namespace

class TCivMgr;
extern TCivMgr* gCivMgr; // its header's names meet the battle's

namespace {

// A game saved and opened again, in the next run and in the same one: its first newspaper after the load
// has a full page of stories for the power at the controls, and the next turn's too; its civilians can be
// given orders again.
TEST_F(GameHooksTest, ALoadedGamesNewspaperHasItsStoriesAndItsCiviliansTheirManager)
{
    ASSERT_TRUE(Start());
    MakeGame("Reprint", 0);
    ASSERT_TRUE(gAssetMgr->SaveGameDocument("Save/slot1.tlv"));
    for (const bool freshRun : {true, false}) {
        SCOPED_TRACE(freshRun ? "a new run" : "the same run");
        if (freshRun) {
            End();
            os::ResetApp();
            ASSERT_TRUE(Start());
            ASSERT_EQ(gNewsMgr, nullptr); // no game yet
        }
        ASSERT_TRUE(gAssetMgr->OpenGameDocument("Save/slot1.tlv"));
        EXPECT_NE(gCivMgr, nullptr);
        for (int turn = 0; turn < 2; ++turn) {
            SCOPED_TRACE(turn);
            gSimMgr->NextTurn();
            gSimMgr->fPhase = kPhNewspaper;
            gSimMgr->Step();
            ASSERT_NE(gNewsMgr, nullptr);
            for (const NewsSlotRec& slot : gNewsMgr->fPages[0]) EXPECT_FALSE(slot.IsEmpty());
        }
    }
}

} // namespace

namespace {

// What the game asked the player's message box to show.
class RecordedBoxes : public TWorldPromptHooks {
public:
    void ShowMessageBox(const std::string& text, int) override { fTexts.push_back(text); }
    std::vector<std::string> fTexts;
};

std::string SavingText(int entry)
{
    std::string text;
    gResourceMgr->GetIndString(text, 10072, entry);
    return text;
}

std::string HighScoreText(int entry)
{
    std::string text;
    gResourceMgr->GetIndString(text, kListHighScoreTexts, entry);
    return text;
}

// A won game whose score cannot be entered (the high-score file is not the table, here one byte larger, or
// cannot be written) tells the person so, and why, and the file that could not be read is kept as it was.
TEST_F(GameHooksTest, AVictoryThatCannotEnterItsScoreSaysWhyAndKeepsTheFile)
{
    ASSERT_TRUE(Start());
    MakeGame("Victory", 2);
    RecordedBoxes boxes;
    InstallWorldPromptHooks(&boxes);
    const std::string path = fGame + "/Data/scores.dat";
    std::vector<uint8_t> noise(361);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t(i * 37 + 11);
    ASSERT_TRUE(os::WriteWholeFile(path, noise));
    gSimMgr->fPhase = kPhCouncilVictory;
    gSimMgr->Step();
    EXPECT_EQ(FileBytes("Data/scores.dat"), noise);
    ASSERT_EQ(boxes.fTexts.size(), 1u);
    std::string expected;
    FormatText(expected, HighScoreText(67), {std::to_string(gGreatPowers[2]->fScore), os::ResolvePath(path)});
    EXPECT_EQ(boxes.fTexts[0], expected);

    // The file is written over by nothing but a write that fails: the reason is given.
    ASSERT_TRUE(os::RemoveFile(path));
    boxes.fTexts.clear();
    {
        FileSizeLimit limit(100);
        ASSERT_TRUE(limit.InForce());
        gSimMgr->fPhase = kPhCouncilVictory;
        gSimMgr->Step();
    }
    EXPECT_FALSE(os::PathExists(path));
    ASSERT_EQ(boxes.fTexts.size(), 1u);
    EXPECT_NE(boxes.fTexts[0].find(os::ResolvePath(path)), std::string::npos) << boxes.fTexts[0];
    EXPECT_NE(boxes.fTexts[0].find(HighScoreText(72)), std::string::npos) << boxes.fTexts[0];

    // A score entered says nothing.
    boxes.fTexts.clear();
    gSimMgr->fPhase = kPhCouncilVictory;
    gSimMgr->Step();
    EXPECT_TRUE(boxes.fTexts.empty());
    EXPECT_EQ(FileBytes("Data/scores.dat").size(), size_t(kHighScoreFileBytes));
    InstallWorldPromptHooks(nullptr);
}

// A save that cannot reach the disk (a file where the save folder should be, a folder where the slot's file
// should be: refusals root meets too) tells the player that the game was not saved and why, from the save
// screen's slot save and from the turn's autosave alike; the game goes on.
TEST_F(GameHooksTest, AFailedSaveTellsThePlayerWhyAndTheGameGoesOn)
{
    ASSERT_TRUE(Start());
    MakeGame("Fullness", 0);
    RecordedBoxes boxes;
    InstallWorldPromptHooks(&boxes);
    const struct {
        const char* what;
        const char* file;   // made a plain file
        const char* folder; // made a folder
        const char* pipe;   // made a named pipe
        const char* link;   // the slot file made a link to this
        int reason;         // the reason's entry of list 10072
        os::WriteFailure why;
    } kCases[] = {
        {"a file in the save folder's place", "Save", nullptr, nullptr, nullptr, 43,
         os::WriteFailure::kNoFolder},
        {"a folder in the slot file's place", nullptr, "Save/slot3.tlv", nullptr, nullptr, 65,
         os::WriteFailure::kIsFolder},
        // Renamed over, the pipe, or the link, would be gone.
        {"a named pipe in the slot file's place", nullptr, nullptr, "Save/slot3.tlv", nullptr, 66,
         os::WriteFailure::kNotAFile},
        {"a link to a named pipe", nullptr, nullptr, "Save/pipe", "pipe", 66, os::WriteFailure::kNotAFile},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        std::system(("rm -rf '" + fGame + "/Save'").c_str());
        if (c.file) {
            ASSERT_TRUE(os::WriteWholeFile(fGame + "/" + c.file, std::vector<uint8_t>{'x'}));
        }
        if (c.folder) {
            ASSERT_TRUE(os::MakeDirectories(fGame + "/" + c.folder));
        }
        if (c.pipe) {
            ASSERT_TRUE(os::MakeDirectories(fGame + "/Save"));
            ASSERT_EQ(::mkfifo((fGame + "/" + c.pipe).c_str(), 0600), 0);
        }
        if (c.link) ASSERT_EQ(::symlink(c.link, (fGame + "/Save/slot3.tlv").c_str()), 0);
        boxes.fTexts.clear();
        SetSaveTitle("Lost Cause");
        EXPECT_FALSE(SaveGameToSlot(3, "slot"));
        ASSERT_EQ(boxes.fTexts.size(), 1u);
        const std::string& text = boxes.fTexts[0];
        EXPECT_EQ(text.rfind("The game was not saved", 0), 0u) << text;
        EXPECT_NE(text.find(os::ResolvePath("Save/slot3.tlv")), std::string::npos) << text;
        EXPECT_NE(text.find(SavingText(c.reason)), std::string::npos) << text;
        EXPECT_EQ(gKelvoDocument->fLastSaveFailure, c.why);
        struct stat st;
        if (c.pipe) {
            ASSERT_EQ(::lstat((fGame + "/" + c.pipe).c_str(), &st), 0);
            EXPECT_TRUE(S_ISFIFO(st.st_mode));
        }
        if (c.link) {
            ASSERT_EQ(::lstat((fGame + "/Save/slot3.tlv").c_str(), &st), 0);
            EXPECT_TRUE(S_ISLNK(st.st_mode));
        }
    }

    // A slot file that is a link to a save kept elsewhere is saved through it: the save it names is the game
    // saved now, and the slot stays the link.
    std::system(("rm -rf '" + fGame + "/Save' '" + fGame + "/Kept'").c_str());
    ASSERT_TRUE(os::MakeDirectories(fGame + "/Save"));
    ASSERT_TRUE(os::MakeDirectories(fGame + "/Kept"));
    ASSERT_TRUE(os::WriteWholeFile(fGame + "/Kept/old.tlv", std::vector<uint8_t>{'o', 'l', 'd'}));
    ASSERT_EQ(::symlink("../Kept/old.tlv", (fGame + "/Save/slot3.tlv").c_str()), 0);
    SetSaveTitle("Far Away");
    boxes.fTexts.clear();
    EXPECT_TRUE(SaveGameToSlot(3, "slot"));
    EXPECT_TRUE(boxes.fTexts.empty());
    EXPECT_EQ(ReadSlotHead(fGame + "/Kept/old.tlv").Title(), "Far Away");
    struct stat linkStat;
    ASSERT_EQ(::lstat((fGame + "/Save/slot3.tlv").c_str(), &linkStat), 0);
    EXPECT_TRUE(S_ISLNK(linkStat.st_mode));
    std::system(("rm -rf '" + fGame + "/Kept'").c_str());

    // A file-size limit fails the write part way: the player is told the file is larger than this user may
    // write (the disk has room), and the old save stands whole.
    std::system(("rm -rf '" + fGame + "/Save'").c_str());
    SetSaveTitle("Kept");
    boxes.fTexts.clear();
    ASSERT_TRUE(SaveGameToSlot(3, "slot"));
    ASSERT_TRUE(boxes.fTexts.empty());
    const std::vector<uint8_t> kept = FileBytes("Save/slot3.tlv");
    gSimMgr->NextTurn(); // the game has moved on since
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.InForce());
        const bool saved = SaveGameToSlot(3, "slot");
        EXPECT_FALSE(saved);
    }
    ASSERT_EQ(boxes.fTexts.size(), 1u);
    EXPECT_NE(boxes.fTexts[0].find(SavingText(50)), std::string::npos) << boxes.fTexts[0];
    EXPECT_EQ(boxes.fTexts[0].find(SavingText(41)), std::string::npos) << boxes.fTexts[0];
    EXPECT_EQ(FileBytes("Save/slot3.tlv"), kept);

    // The autosave of the newspaper phase: told the same way, and the turn goes on to its map.
    boxes.fTexts.clear();
    std::system(("rm -rf '" + fGame + "/Save'").c_str());
    ASSERT_TRUE(os::WriteWholeFile(fGame + "/Save", std::vector<uint8_t>{'x'}));
    gSimMgr->NextTurn();
    gSimMgr->fPhase = kPhNewspaper;
    gSimMgr->Step();
    ASSERT_EQ(boxes.fTexts.size(), 1u);
    EXPECT_NE(boxes.fTexts[0].find(os::ResolvePath("Save/slotA.tlv")), std::string::npos) << boxes.fTexts[0];
    EXPECT_NE(boxes.fTexts[0].find(SavingText(43)), std::string::npos);
    EXPECT_EQ(gSimMgr->fPhase, kPhStartMap);

    InstallWorldPromptHooks(nullptr);
}

// A saved game the load refuses (cut short, its records overwritten, not to be read by this user) leaves the
// running game as it was, and the player is told that it was not loaded, not that the game closes.
TEST_F(GameHooksTest, ARefusedLoadSaysTheGameWasNotLoadedAndTheGameGoesOn)
{
    ASSERT_TRUE(Start());
    MakeGame("Unreadable", 0);
    SetSaveTitle("Whole");
    ASSERT_TRUE(SaveGameToSlot(1, "slot"));
    const std::vector<uint8_t> whole = FileBytes("Save/slot1.tlv");
    ASSERT_GT(whole.size(), size_t(kSavedGameHeaderSize) + 64);
    std::vector<uint8_t> overwritten = whole;
    for (size_t i = kSavedGameHeaderSize; i < overwritten.size(); i += 7) overwritten[i] = 0xEE;
    const std::pair<const char*, std::vector<uint8_t>> kDamaged[] = {
        {"cut in half", std::vector<uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 2))},
        {"records overwritten", overwritten},
    };
    RecordedBoxes boxes;
    InstallWorldPromptHooks(&boxes);
    gSimMgr->NextTurn(); // the running game differs from the saved one
    const std::vector<uint8_t> running = MakeSavedGameBytes();
    for (const auto& [what, bytes] : kDamaged) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(os::WriteWholeFile(fGame + "/Save/slot2.tlv", bytes));
        boxes.fTexts.clear();
        EXPECT_FALSE(LoadGameFromSlot(2, "slot"));
        EXPECT_EQ(boxes.fTexts, std::vector<std::string>{SavingText(47)});
        EXPECT_TRUE(MakeSavedGameBytes() == running); // the game goes on as it stood
    }
    // The words: what happens, and only the start that ends on such a file says that the game closes.
    EXPECT_EQ(SavingText(47), "The saved game is damaged and cannot be read. It was not loaded; everything stays as "
                              "it was.");
    EXPECT_EQ(LoadRefusalText(LoadResult::kDamaged), SavingText(16));
    EXPECT_NE(SavingText(16).find("close"), std::string::npos);

    // A file this user may not read (run as "nobody" where the tests run as root).
    ASSERT_TRUE(os::WriteWholeFile(fGame + "/Save/slot3.tlv", whole));
    if (::geteuid() == 0) ASSERT_EQ(std::system(("chown -R 65534:65534 '" + fGame + "'").c_str()), 0);
    ASSERT_EQ(::chmod((fGame + "/Save/slot3.tlv").c_str(), 0), 0);
    TV_EXPECT_PASSES_UNPRIVILEGED([&boxes, &running] {
        boxes.fTexts.clear();
        std::string report;
        if (LoadGameFromSlot(3, "slot")) report += "loaded; ";
        if (boxes.fTexts != std::vector<std::string>{SavingText(48)})
            report += "told \"" + (boxes.fTexts.empty() ? std::string() : boxes.fTexts.back()) + "\"; ";
        if (!(MakeSavedGameBytes() == running)) report += "the running game changed; ";
        return report;
    });
    EXPECT_EQ(SavingText(48), "The saved game may not be read: the system denies this user permission to read it. "
                              "It was not loaded; everything stays as it was.");
    ::chmod((fGame + "/Save/slot3.tlv").c_str(), 0644);
    // The whole file still loads.
    boxes.fTexts.clear();
    EXPECT_TRUE(LoadGameFromSlot(1, "slot"));
    EXPECT_TRUE(boxes.fTexts.empty());
    InstallWorldPromptHooks(nullptr);
}

} // namespace

namespace {

// The headless host of a network game, alone in its game (--players 1), playing a turn and saving it into
// slot 0 as a person runs it from the command line: in a child process, under a file-size limit when one is
// given. Its exit code and what it wrote to the standard error.
struct HostRun {
    int fCode = -1;
    std::string fSaid;
};

HostRun RunHeadlessHost(const std::string& gameDir, rlim_t fileSizeLimit = 0)
{
    HostRun run;
    int said[2];
    if (::pipe(said) != 0) return run;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(said[1], STDERR_FILENO);
        ::close(said[0]);
        std::optional<FileSizeLimit> limit;
        if (fileSizeLimit > 0) limit.emplace(fileSizeLimit);
        std::vector<std::string> words = {"talvorensia", "--host", "Quiet", "--players", "1", "--turns", "1",
                                          "--save-slot", "0", "--game-dir", gameDir};
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        const int code = RunTalvorensia(int(words.size()), argv.data());
        limit.reset(); // the coverage build's profile is written past the limit
        childexit::ExitChild(code);
    }
    ::close(said[1]);
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) run.fCode = WEXITSTATUS(status);
    char buffer[4096];
    for (ssize_t n; (n = ::read(said[0], buffer, sizeof buffer)) > 0;) run.fSaid.append(buffer, size_t(n));
    ::close(said[0]);
    return run;
}

// The host's save opens in the game as the game's own do; a save the host cannot write is told as the game
// tells it, and the old save stands.
// A headless host's save is a network game's: opened as a game played alone (named on the command line) it is
// refused, with the word that says how to play it on, since its powers are the network's stand-ins and would
// leave the treasury, the Board of Trade and the turns empty. A save that fails says why.
TEST_F(GameHooksTest, TheHeadlessHostsSaveIsRefusedAsAGamePlayedAloneAndAFailedOneSaysWhy)
{
    const HostRun saved = RunHeadlessHost(fGame);
    ASSERT_EQ(saved.fCode, 0) << saved.fSaid;
    const std::vector<uint8_t> kept = FileBytes("Save/mult0.tlv");
    ASSERT_GT(kept.size(), size_t(kSavedGameHeaderSize));

    Start({"Save/mult0.tlv"});
    EXPECT_EQ(gLoadingSavedGame, 0) << "a refused load leaves no load in progress";
    EXPECT_NE(gAssetMgr->fDocumentPath, "__loaded");
    EXPECT_NE(gSimMgr ? gSimMgr->fPhase : -1, kPhMap);
    ASSERT_NE(gKelvoDocument, nullptr);
    EXPECT_EQ(gKelvoDocument->fSavedGame->fLastResult, LoadResult::kRefusedNetwork);
    EXPECT_NE(LoadRefusalText(LoadResult::kRefusedNetwork).find("Host a Saved Game"), std::string::npos);
    const std::string tooLarge = SavingText(50);
    End();

    const HostRun refused = RunHeadlessHost(fGame, 4096);
    EXPECT_EQ(refused.fCode, 1);
    EXPECT_NE(refused.fSaid.find("The game was not saved: \"" + fGame + "/Save/mult0.tlv\" could not be written"),
              std::string::npos)
        << refused.fSaid;
    EXPECT_NE(refused.fSaid.find(tooLarge), std::string::npos) << refused.fSaid;
    EXPECT_EQ(FileBytes("Save/mult0.tlv"), kept);
}

} // namespace
