// The application's start-up on a built data set: the command line, the settings, the failures that stop
// it, the first phase step through the posted-message loop, and shut-down.
#include "app/GameApp.h"
#include "app/GameMain.h"
#include "app/GameManagers.h"
#include "app/TKelvoApplication.h"
#include "framework/McAppUI.h"
#include "framework/UViewMgr.h"
#include "platform/IncludeView.h"
#include "platform/MainFrm.h"
#include "platform/McAppStream.h"
#include "platform/NativeDialogs.h"
#include "platform/QuickDraw.h"
#include "platform/ResourceMgr.h"
#include "platform/WAssetMgr.h"
#include "world/hooks/WorldHooks.h"
#include "world/savedgame/ReadVersion.h"
#include "world/turn/TSimMgr.h"

#include "framework/TView.h"
#include "oslayer/BoxQuote.h"
#include "oslayer/Clock.h"
#include "oslayer/GfxText.h"
#include "oslayer/Headless.h"
#include "oslayer/WindowKeys.h"
#include "oslayer/WindowMessages.h"
#include "tests/app/GameFolderFixture.h"
#include "tests/support/PipeRescuer.h"
#include "tests/support/Unprivileged.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <sys/stat.h>

namespace {

struct SwitchCase {
    std::vector<std::string> args;
    bool clear, storeAndExit, ask, switchRes, keepRes;
    std::string language, title, file;
};

TEST(GameCommandLineTest, SwitchesAsTheGameReadsThem)
{
    const SwitchCase kCases[] = {
        {{"/C"}, true, false, false, false, false, "", "", ""},
        {{"-c"}, true, false, false, false, false, "", "", ""},
        {{"/Clear"}, true, false, false, false, false, "", "", ""}, // only the first letter decides
        {{"/Unregserver"}, true, false, false, false, false, "", "", ""},
        {{"/L!"}, false, true, true, false, false, "", "", ""},
        {{"-l!", "/Lfrançais"}, false, true, true, false, false, "français", "", ""},
        {{"/L"}, false, false, true, false, false, "", "", ""},
        {{"/Lenglish"}, false, false, false, false, false, "english", "", ""}, // kept as typed
        {{"/R"}, false, false, false, true, false, "", "", ""},
        {{"-res640"}, false, false, false, true, false, "", "", ""},
        {{"/S"}, false, false, false, false, true, "", "", ""},
        {{"/TMy Game"}, false, false, false, false, false, "", "MY GAME", ""},
        {{"/T"}, false, false, false, false, false, "", "", ""}, // a T with no title sets none
        {{"/X", "/Q9", "save1.tlv", "other.tlv"}, false, false, false, false, false, "", "", "save1.tlv"},
        // A path is a path, though it starts as a switch does: one ending in .tlv, one of more than one
        // level, or a file that is there ({dir} is a folder of the test's, {game} the game folder).
        {{"/cdrom/games/slot0.tlv"}, false, false, false, false, false, "", "", "/cdrom/games/slot0.tlv"},
        {{"/lib/x.tlv"}, false, false, false, false, false, "", "", "/lib/x.tlv"},
        {{"/Save/SLOT1.TLV"}, false, false, false, false, false, "", "", "/Save/SLOT1.TLV"},
        {{"/T.tlv"}, false, false, false, false, false, "", "", "/T.tlv"},
        {{"/cdrom/games/"}, false, false, false, false, false, "", "", "/cdrom/games/"},
        {{"{dir}/kept"}, false, false, false, false, false, "", "", "{dir}/kept"},
        {{"-Rome"}, false, false, false, false, false, "", "", "-Rome"}, // a file of the game folder
        {{"/C", "/Lenglish", "/cdrom/s.tlv"}, true, false, false, false, false, "english", "", "/cdrom/s.tlv"},
        // ... and the switches keep their meaning where no file of their name is there.
        {{"/c"}, true, false, false, false, false, "", "", ""},
        {{"-Rome.sav"}, false, false, false, true, false, "", "", ""},
        {{"/Tkept"}, false, false, false, false, false, "", "KEPT", ""},
        {{"/tlv"}, false, false, false, false, false, "", "LV", ""},
    };
    const std::string dir = ::testing::TempDir() + "tv_command_line_" + std::to_string(::getpid());
    ASSERT_TRUE(os::MakeDirectories(dir));
    ASSERT_TRUE(os::WriteWholeFile(dir + "/kept", std::vector<uint8_t>{'x'}));
    ASSERT_TRUE(os::WriteWholeFile(dir + "/-Rome", std::vector<uint8_t>{'x'}));
    const std::string oldFolder = os::GameFolder();
    os::SetGameFolder(dir);
    const auto placed = [&dir](std::string text) {
        if (text.rfind("{dir}", 0) == 0) text.replace(0, 5, dir);
        return text;
    };
    for (const SwitchCase& c : kCases) {
        SCOPED_TRACE(c.args.front());
        std::vector<std::string> args;
        for (const std::string& arg : c.args) args.push_back(placed(arg));
        std::string language;
        CGameCommandLineInfo info;
        info.fLanguageOut = &language;
        ParseGameCommandLine(args, info);
        EXPECT_EQ(info.fClearSettings, c.clear);
        EXPECT_EQ(info.fStoreLanguageAndExit, c.storeAndExit);
        EXPECT_EQ(info.fAskDisplayMode, c.ask);
        EXPECT_EQ(info.fSwitchResolution, c.switchRes);
        EXPECT_EQ(info.fKeepResolution, c.keepRes);
        EXPECT_EQ(language, c.language);
        EXPECT_EQ(info.fTitle, c.title);
        EXPECT_EQ(info.fFileName, placed(c.file));
    }
    os::SetGameFolder(oldFolder);
    std::system(("rm -rf '" + dir + "'").c_str());
    CGameCommandLineInfo splash;
    ParseGameCommandLine({"/Embedding"}, splash);
    EXPECT_FALSE(splash.fShowSplash);
}

class GameAppTest : public GameFolderTest {
protected:
    // Starts the application on the fixture's folder; the caller ends it.
    bool Start(std::vector<std::string> args)
    {
        fApp = std::make_unique<CGameApp>(std::move(args));
        return fApp->InitInstance();
    }
    int End(int code = 0)
    {
        const int result = fApp->ExitInstance(code);
        fApp.reset();
        return result;
    }
    void ExpectOneBox(const std::string& title, const std::string& text)
    {
        const auto& boxes = os::ShownMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].fTitle, title);
        EXPECT_EQ(boxes[0].fText, text);
    }

    std::unique_ptr<CGameApp> fApp;
};

TEST_F(GameAppTest, StartsWithEveryManagerThenTheFirstStepRunsFromTheLoop)
{
    ASSERT_TRUE(Start({}));
    EXPECT_TRUE(os::ShownMessageBoxes().empty());
    EXPECT_EQ(gGameApp, fApp.get());
    EXPECT_EQ(fApp->fLanguageName, "English");
    EXPECT_EQ(fApp->fStringModuleName, "Data/StrEngl.gob");
    EXPECT_EQ(fApp->fLanguageCode, 'E' | ('N' << 8) | ('G' << 16));
    EXPECT_EQ(Settings().GetString("Language", ""), "ENGLISH");
    // Nothing was shown yet in the setup dialog's place: the display mode not chosen becomes "no switch".
    EXPECT_EQ(Settings().GetInt("AutoRes", 666), 0);
    EXPECT_FALSE(os::MainWindowFullScreen());
    ASSERT_NE(gResourceMgr, nullptr);
    EXPECT_NE(gResourceMgr->PictureModule(kSlotLanguagePictures), nullptr);
    EXPECT_NE(gResourceMgr->PictureModule(kSlotPaidPictures), nullptr);
    EXPECT_NE(gResourceMgr->PictureModule(kSlotUniversalPictures), nullptr);
    for (const void* manager :
         {(const void*)gKelvoApplication, (const void*)gLanguageMgr, (const void*)gSimMgr,
          (const void*)gAssetMgr, (const void*)gViewMgr, (const void*)gDisplayMgr, (const void*)gMacViewMgr,
          (const void*)gHelpMgr, (const void*)gMultiplayerMgr, (const void*)gSoundPlayer})
        EXPECT_NE(manager, nullptr);
    EXPECT_EQ(gApplication, gKelvoApplication);
    // The game's fonts come from the game folder's data folder.
    EXPECT_EQ(os::FontFolder(), fGame + "/Data");
    if (os::FileExists(Data("Antqua.ttf"))) {
        os::FontSpec request;
        request.fFaceName = "Book Antiqua";
        EXPECT_TRUE(os::Font(request).HasFace());
    }
    EXPECT_EQ(gKelvoApplication->fLanguageCode, fApp->fLanguageCode);
    ASSERT_NE(gIncludeView, nullptr);
    EXPECT_EQ(gIncludeView->GetRootView(), static_cast<HostedView*>(gDisplayMgr->GetMainView()));

    EXPECT_EQ(gPostNextPhase, &PostNextPhase);
    // The first step is posted, not run: it runs when the loop takes the message.
    EXPECT_EQ(fApp->fStepsRun, 0);
    EXPECT_EQ(os::PostedMessageCount(), 1u);
    ASSERT_EQ(os::PumpOne(FrameworkIdleFunc()), os::PumpResult::kHandled);
    EXPECT_EQ(fApp->fStepsRun, 1);
    EXPECT_EQ(BusyStepMarker(), nullptr);
    EXPECT_GE(WaitCursorShowCount(), 1);
    // The step's wait cursor ended with it; the splash's stays while the splash is up.
    EXPECT_EQ(WaitCursorShown(), SplashShown());

    // The splash picture reached the window.
    os::RunLoopFor(100, FrameworkIdleFunc());
    const auto& frame = os::headless::PresentedFrame();
    ASSERT_EQ(frame.size(), size_t(os::kFrameWidth) * os::kFrameHeight);
    size_t coloured = 0;
    for (uint8_t p : frame) coloured += p != frame[0];
    EXPECT_GT(coloured, frame.size() / 10);

    EXPECT_EQ(End(0), 0);
    for (const void* manager :
         {(const void*)gKelvoApplication, (const void*)gLanguageMgr, (const void*)gSimMgr,
          (const void*)gAssetMgr, (const void*)gViewMgr, (const void*)gDisplayMgr, (const void*)gMacViewMgr,
          (const void*)gHelpMgr, (const void*)gMultiplayerMgr, (const void*)gSoundPlayer,
          (const void*)gResourceMgr, (const void*)gGameApp, (const void*)gMainFrame,
          (const void*)gIncludeView})
        EXPECT_EQ(manager, nullptr);
}

TEST_F(GameAppTest, IdlersRunAtTheirOwnFrequencyNotContinuously)
{
    ASSERT_TRUE(Start({}));
    os::RunLoopFor(1000, FrameworkIdleFunc()); // the first step, the first paint and the splash's end
    // An idler at the music player's frequency beside the game's own.
    struct CountingIdler : TEventHandler {
        int32_t fCalls = 0;
        bool DoIdle(int32_t phase) override
        {
            if (phase == 1) ++fCalls;
            return false;
        }
    };
    auto* idler = new CountingIdler();
    idler->Init(nullptr);
    idler->SetIdleFrequency(15);
    gApplication->InstallIdler(idler, true);
    const int presents = os::headless::PresentCount();
    const uint64_t before = os::TakenMessageCount();
    const int32_t idleCallsBefore = fApp->fIdleCalls;
    os::RunLoopFor(9600, FrameworkIdleFunc()); // 600 ticks: the idler comes due every 15
    const int32_t calls = idler->fCalls;
    // The loop's idle calls are the application's, which runs the idlers.
    EXPECT_GE(fApp->fIdleCalls - idleCallsBefore, calls);
    gApplication->InstallIdler(idler, false);
    idler->Free();
    EXPECT_GE(calls, 30);
    EXPECT_LE(calls, 45);
    // The loop wakes for the view's 17 ms timer and the idlers, not more: no busy polling.
    EXPECT_LT(os::TakenMessageCount() - before, 9600u / 17 + 50);
    // Nothing changed, so nothing was drawn or shown again.
    EXPECT_EQ(os::headless::PresentCount(), presents);
    End();
}

TEST_F(GameAppTest, AMessageBoxInsideAStepGivesTheWaitCursorBackWhenItCloses)
{
    ASSERT_TRUE(Start({}));
    os::RunLoopFor(1000, FrameworkIdleFunc()); // the first step, the first paint and the splash's end
    ASSERT_FALSE(WaitCursorShown());
    // The next step of the turn puts a message in front of the player, who answers it with Return.
    static bool shownAfterTheBox = false;
    static int32_t showsInTheStep = 0;
    shownAfterTheBox = false;
    const std::function<void()> step = GetMainFrameHooks().fStep;
    GetMainFrameHooks().fStep = [step] {
        step();
        const int32_t shows = WaitCursorShowCount();
        os::headless::QueueKey(os::NowMs() + 50, os::VK_RETURN);
        gViewMgr->ShowMessageBox("A message", MessagePictureSpec{}, 2, false);
        showsInTheStep = WaitCursorShowCount() - shows;
        shownAfterTheBox = WaitCursorShown();
    };
    PostNextPhase();
    os::RunLoopFor(500, FrameworkIdleFunc());
    GetMainFrameHooks().fStep = step;
    EXPECT_TRUE(shownAfterTheBox);
    EXPECT_EQ(showsInTheStep, 1);
    EXPECT_FALSE(WaitCursorShown()); // the step's end ends it
    // Outside a step a modal window leaves the pointer as it was.
    os::headless::QueueKey(os::NowMs() + 50, os::VK_RETURN);
    gViewMgr->ShowMessageBox("Another", MessagePictureSpec{}, 2, false);
    EXPECT_FALSE(WaitCursorShown());
    End();
}

TEST_F(GameAppTest, ClearSwitchDeletesTheSettingsAndEndsWithoutAWindow)
{
    ASSERT_TRUE(Settings().SetString("Language", "ENGLISH"));
    for (const char* sw : {"/C", "-c"}) {
        SCOPED_TRACE(sw);
        ASSERT_TRUE(Settings().SetInt("AutoRes", 1));
        EXPECT_FALSE(Start({sw}));
        EXPECT_EQ(fApp->fExitCode, 0);
        EXPECT_EQ(fApp->fFrame, nullptr);
        EXPECT_EQ(gResourceMgr, nullptr);
        End();
        EXPECT_FALSE(os::FileExists(fGame + "/config/Orvane/Talvorensia/Settings"));
        EXPECT_TRUE(os::DirectoryExists(fGame + "/config/Orvane/Talvorensia"));
        EXPECT_FALSE(os::MainWindowOpen());
    }
    EXPECT_TRUE(os::ShownMessageBoxes().empty());
    // A saved game whose path starts as the switch does is a saved game: it is opened (here it is named as
    // missing) and the settings stay.
    ASSERT_TRUE(Settings().SetInt("AutoRes", 0));
    EXPECT_TRUE(Start({"/cdrom/games/slot0.tlv"}));
    End();
    EXPECT_EQ(Settings().GetInt("AutoRes", 666), 0);
    ASSERT_EQ(os::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(os::ShownMessageBoxes()[0].fText,
              "'/cdrom/games/slot0.tlv': No saved game of that name was found.");
}

TEST_F(GameAppTest, StoreLanguageSwitchStoresItAndTheNextStartUsesIt)
{
    EXPECT_FALSE(Start({"/l!", "-Lenglish"}));
    EXPECT_EQ(fApp->fExitCode, 0);
    EXPECT_EQ(fApp->fLanguageName, "English");
    End();
    EXPECT_EQ(Settings().GetString("Language", ""), "ENGLISH");
    EXPECT_FALSE(os::MainWindowOpen());

    ASSERT_TRUE(Start({}));
    EXPECT_EQ(fApp->fPictureModuleName, "Data/PictEngl.gob");
    End();
}

TEST_F(GameAppTest, TitleSwitchSetsTheWindowTitleInUpperCase)
{
    ASSERT_TRUE(Start({"/TThe Old World"}));
    EXPECT_EQ(os::MainWindowTitle(), "THE OLD WORLD");
    EXPECT_EQ(gIncludeView->GetText(), "THE OLD WORLD");
    End();
}

TEST_F(GameAppTest, DisplayModeChoiceIsStoredAndBecomesFullScreen)
{
    ASSERT_TRUE(Start({"/R"}));
    EXPECT_TRUE(os::MainWindowFullScreen());
    EXPECT_EQ(fApp->fResolutionSwitched, 1);
    End();
    EXPECT_FALSE(os::MainWindowFullScreen()); // shut-down gives the desktop back
    EXPECT_EQ(Settings().GetInt("AutoRes", 666), 1);
    ASSERT_TRUE(Start({}));
    EXPECT_TRUE(os::MainWindowFullScreen());
    End();
    ASSERT_TRUE(Start({"-s"}));
    EXPECT_FALSE(os::MainWindowFullScreen());
    End();
    EXPECT_EQ(Settings().GetInt("AutoRes", 666), 0);
    // A stored value the dialog does not know is shown as unticked when asked: it becomes 0.
    ASSERT_TRUE(Settings().SetInt("AutoRes", 7));
    os::ClearShownMessageBoxes();
    os::QueueMessageBoxAnswer(os::kAnswerNo); // the box left unticked and confirmed
    ASSERT_TRUE(Start({"/L"}));
    End();
    EXPECT_EQ(Settings().GetInt("AutoRes", 666), 0);
    ASSERT_EQ(os::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(os::ShownMessageBoxes()[0].fTitle, "Talvorensia Setup");
}

TEST_F(GameAppTest, FirstStartAsksForTheDisplayMode)
{
    struct Case {
        int answer;
        int32_t stored;
        bool fullScreen;
    };
    const Case kCases[] = {
        {os::kAnswerYes, 1, true},     // ticked: the frame fills the screen
        {os::kAnswerNo, 0, false},     // unticked: a window
        {os::kAnswerCancel, 0, false}, // dismissed: keeps what the box was filled with (666 became 0)
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.answer);
        ASSERT_TRUE(Settings().SetInt("AutoRes", 666));
        os::ClearShownMessageBoxes();
        os::QueueMessageBoxAnswer(c.answer);
        ASSERT_TRUE(Start({}));
        EXPECT_EQ(os::MainWindowFullScreen(), c.fullScreen);
        End();
        EXPECT_EQ(Settings().GetInt("AutoRes", 666), c.stored);
        ASSERT_FALSE(os::ShownMessageBoxes().empty());
        EXPECT_EQ(os::ShownMessageBoxes()[0].fTitle, "Talvorensia Setup");
    }
}

TEST_F(GameAppTest, NoLanguageModuleShowsTheGamesMessageAndFails)
{
    ASSERT_TRUE(os::RemoveFile(Data("English.irg")));
    EXPECT_FALSE(Start({}));
    EXPECT_NE(fApp->fExitCode, 0);
    ExpectOneBox("Talvorensia", "No language files are present. Unable to start Talvorensia.");
    End();
    EXPECT_FALSE(os::MainWindowOpen());
}

enum class Damage { kRemoved, kCut, kHalf, kGarbage, kPipe, kHuge };

struct MissingCase {
    const char* file; // in Data/
    Damage damage;
    const char* message; // the missing-file text's path
};

TEST_F(GameAppTest, MissingOrDamagedModuleNamesTheFileAndFails)
{
    const MissingCase kCases[] = {
        {"StrEngl.gob", Damage::kRemoved, "Data/StrEngl.gob"},
        {"PictEngl.gob", Damage::kRemoved, "Data/PictEngl.gob"},
        {"PictPaid.gob", Damage::kRemoved, "Data/PictPaid.gob"},
        {"PictUniv.gob", Damage::kRemoved, "Data/PictUniv.gob"},
        {"PictUniv.gob", Damage::kCut, "Data/PictUniv.gob"},
        {"StrEngl.gob", Damage::kCut, "Data/StrEngl.gob"},
        {"English.irg", Damage::kCut, "Data/English.irg"},
        // Never waited on, never read whole: a pipe, and a sparse file that claims a hundred gigabytes.
        {"PictPaid.gob", Damage::kPipe, "Data/PictPaid.gob"},
        {"PictUniv.gob", Damage::kHuge, "Data/PictUniv.gob"},
        // The table module the language names (battlefields, newspaper articles): cut in half or overwritten.
        {"TablEngl.gob", Damage::kRemoved, "Data/TablEngl.gob"},
        {"TablEngl.gob", Damage::kHalf, "Data/TablEngl.gob"},
        {"TablEngl.gob", Damage::kGarbage, "Data/TablEngl.gob"},
        // The refused-word list is data of the game too.
        {"refused.txt", Damage::kRemoved, "Data/refused.txt"},
        {"refused.txt", Damage::kGarbage, "Data/refused.txt"},
        {"refused.txt", Damage::kHuge, "Data/refused.txt"},
        {"refused.txt", Damage::kPipe, "Data/refused.txt"},
    };
    for (const MissingCase& c : kCases) {
        SCOPED_TRACE(std::string(c.file) + " damage " + std::to_string(int(c.damage)));
        const std::string path = Data(c.file);
        ASSERT_EQ(std::system(("cp '" + path + "' '" + path + ".keep'").c_str()), 0);
        std::unique_ptr<testpipe::PipeRescuer> pipe;
        switch (c.damage) {
        case Damage::kRemoved:
            ASSERT_TRUE(os::RemoveFile(path));
            break;
        case Damage::kCut:
            ASSERT_EQ(::truncate(path.c_str(), 40), 0);
            break;
        case Damage::kHalf:
            ASSERT_EQ(::truncate(path.c_str(), os::FileSize(path) / 2), 0);
            break;
        case Damage::kGarbage:
            ASSERT_TRUE(os::WriteWholeFile(path, std::vector<uint8_t>{'b', 'a', 'd', ' ', '!', '\n'}));
            break;
        case Damage::kPipe:
            ASSERT_TRUE(os::RemoveFile(path));
            pipe = std::make_unique<testpipe::PipeRescuer>(path);
            ASSERT_TRUE(pipe->Made());
            break;
        case Damage::kHuge:
            ASSERT_EQ(::truncate(path.c_str(), int64_t(100) << 30), 0);
            break;
        }
        os::ClearShownMessageBoxes();
        EXPECT_FALSE(Start({}));
        EXPECT_NE(fApp->fExitCode, 0);
        // A file that is not there is missing; one that is there but refused says so.
        ExpectOneBox("Talvorensia",
                     std::string("A file required by the program, '") + c.message +
                         (c.damage == Damage::kRemoved
                              ? "', is missing."
                              : "', is there but cannot be read: it is damaged, too large or not a plain file."));
        End();
        EXPECT_EQ(gResourceMgr, nullptr);
        if (pipe) {
            EXPECT_FALSE(pipe->Stop()); // nothing waited on the pipe
        }
        pipe.reset();
        ASSERT_TRUE(os::RenameFile(path + ".keep", path));
    }
}

// The table module is read once, at start, and the tables come from that reading.
TEST_F(GameAppTest, TheTableModuleReadAtStartIsTheOneTheTablesComeFrom)
{
    ASSERT_TRUE(Start({}));
    ASSERT_NE(gAssetMgr, nullptr);
    EXPECT_NE(gAssetMgr->fTableModule, nullptr);
    ASSERT_TRUE(os::RemoveFile(Data("TablEngl.gob")));
    const std::unique_ptr<TDataTable> battlefield = gAssetMgr->OpenDataTable("data/001.tab");
    EXPECT_TRUE(battlefield->fInMemory);
    EXPECT_GT(gAssetMgr->GetDataTableLength(battlefield.get()), 0);
    End();
}

// A font file that is there but cannot be used is named at start in the language's words, and the start
// ends; a missing one leaves its texts to the stand-in font.
TEST_F(GameAppTest, ADamagedFontIsNamedAtStartAndAMissingOneIsNot)
{
    struct FontCase {
        const char* file;
        bool folder; // a folder in the file's place; otherwise the file is overwritten
    };
    const FontCase kCases[] = {{"Antqua.ttf", false}, {"AntquaB.ttf", true}, {"WeBeBd__.ttf", false}};
    for (const FontCase& c : kCases) {
        SCOPED_TRACE(c.file);
        const std::string path = Data(c.file);
        std::system(("mv '" + path + "' '" + path + ".keep' 2>/dev/null").c_str());
        if (c.folder) {
            ASSERT_TRUE(os::MakeDirectories(path));
        } else {
            ASSERT_TRUE(os::WriteWholeFile(path, std::vector<uint8_t>(2048, 'x')));
        }
        os::ClearShownMessageBoxes();
        EXPECT_FALSE(Start({}));
        EXPECT_EQ(fApp->fExitCode, kExitStartFailed);
        ExpectOneBox("Talvorensia", std::string("The font file 'Data/") + c.file +
                                        "' is damaged: the game's texts cannot be drawn with it. Put a good copy "
                                        "of the file in its place. Unable to start Talvorensia.");
        End();
        EXPECT_FALSE(os::MainWindowOpen());
        std::system(("rm -rf '" + path + "'").c_str());
        // Missing, it is passed over (a data set built without the system's fonts has none).
        os::ClearShownMessageBoxes();
        EXPECT_TRUE(Start({}));
        EXPECT_TRUE(os::ShownMessageBoxes().empty());
        End();
        os::CloseMainWindow();
        std::system(("mv '" + path + ".keep' '" + path + "' 2>/dev/null").c_str());
    }
}

// Every line of a start-up box, as the box breaks it, fits the box: however long the name it quotes, the
// way out it names can be read.
void ExpectFitsTheBox(const std::string& text)
{
    const std::string wrapped = os::WrapBoxText(text);
    size_t start = 0;
    for (size_t end = 0; start <= wrapped.size(); start = end + 1) {
        end = std::min(wrapped.find('\n', start), wrapped.size());
        EXPECT_LE(end - start, os::kBoxLineWidth) << wrapped.substr(start, end - start);
    }
}

TEST_F(GameAppTest, StartUpBoxesQuoteALongNameShortenedSoTheWayOutCanBeRead)
{
    const std::string language(3000, 'K');
    struct LongCase {
        const char* what;
        std::vector<std::string> args;
        std::string stored; // the "Language" setting
        const char* wayOut; // what the box must still say whole
    };
    const LongCase kCases[] = {
        {"a stored language", {}, language, "Start with /C to clear the settings, or with /LEnglish"},
        {"a language switch", {"/L" + language}, "", "Start with /LEnglish to play in English."},
        {"a saved game's path",
         {"/" + std::string(5000, 's') + "/slot1.tlv"},
         "",
         "No saved game of that name"},
    };
    for (const LongCase& c : kCases) {
        SCOPED_TRACE(c.what);
        Settings().SetString("Language", c.stored);
        os::ClearShownMessageBoxes();
        fApp = std::make_unique<CGameApp>(c.args);
        fApp->fRefusedDocumentEnds = true; // as a start without a window has it
        EXPECT_FALSE(fApp->InitInstance());
        ASSERT_EQ(os::ShownMessageBoxes().size(), 1u);
        const std::string& text = os::ShownMessageBoxes()[0].fText;
        EXPECT_LT(text.size(), 400u) << text;
        EXPECT_NE(text.find(c.wayOut), std::string::npos) << text;
        EXPECT_NE(text.find("..."), std::string::npos) << text;
        ExpectFitsTheBox(text);
        End();
    }
    // The texts that quote a path or a folder alike.
    const std::string deep = "/" + std::string(4000, 'p') + "/Data/PictUniv.gob";
    for (const std::string& text : {MissingFileMessage(deep), RefusedFileMessage(deep), ForbiddenFileMessage(deep),
                                    ForbiddenFolderMessage(deep)}) {
        SCOPED_TRACE(text);
        EXPECT_NE(text.find("/Data/PictUniv.gob"), std::string::npos); // which file: the end stays
        ExpectFitsTheBox(text);
    }
}

// A game folder, or a saved game, that this user may not read is told as such: not as files that are not
// there or are damaged. Run as "nobody" where the tests run as root.
TEST_F(GameAppTest, AGameFolderOrASavedGameThisUserMayNotReadIsToldAsSuch)
{
    ASSERT_TRUE(os::MakeDirectories(fGame + "/Save"));
    ASSERT_TRUE(os::WriteWholeFile(fGame + "/Save/locked.tlv", std::vector<uint8_t>(64, 'x')));
    if (::geteuid() == 0) ASSERT_EQ(std::system(("chown -R 65534:65534 '" + fGame + "'").c_str()), 0);
    ASSERT_EQ(::chmod((fGame + "/Save/locked.tlv").c_str(), 0), 0);
    const std::string data = fGame + "/Data";
    TV_EXPECT_PASSES_UNPRIVILEGED([this, &data] {
        std::string report;
        const auto expectBox = [&report, this](const std::vector<std::string>& args, const std::string& wanted) {
            os::ClearShownMessageBoxes();
            fApp = std::make_unique<CGameApp>(args);
            fApp->fRefusedDocumentEnds = true;
            if (fApp->InitInstance()) report += "started; ";
            if (fApp->fExitCode != kExitStartFailed) report += "exit code " + std::to_string(fApp->fExitCode) + "; ";
            const auto& boxes = os::ShownMessageBoxes();
            if (boxes.size() != 1 || boxes[0].fText != wanted)
                report += "box \"" + (boxes.empty() ? std::string() : boxes.back().fText) + "\", wanted \"" +
                          wanted + "\"; ";
            End();
        };
        expectBox({"Save/locked.tlv"},
                  "'" + os::ShortenForBox(fGame + "/Save/locked.tlv") +
                      "': This user may not read it: the system denies permission to read the "
                      "file or its folder.");
        // A Save folder this user may not search hides whether the game is there: the permission is told.
        const std::string save = fGame + "/Save";
        if (::chmod(save.c_str(), 0) != 0) return std::string("the Save folder could not be closed");
        expectBox({"Save/slot3.tlv"},
                  "'" + os::ShortenForBox(fGame + "/Save/slot3.tlv") +
                      "': This user may not read it: the system denies permission to read the "
                      "file or its folder.");
        ::chmod(save.c_str(), 0755);
        if (::chmod(data.c_str(), 0) != 0) return std::string("the data folder could not be closed");
        expectBox({}, "The game's data folder, '" + os::ShortenForBox(data) +
                          "', may not be read: the system denies this user permission to read it. Unable to "
                          "start Talvorensia.");
        ::chmod(data.c_str(), 0755);
        return report;
    });
    ::chmod(data.c_str(), 0755);
    ::chmod((fGame + "/Save/locked.tlv").c_str(), 0644);
}

TEST_F(GameAppTest, ShutDownReleasesTheDrawingLayersSpareRegion)
{
    ASSERT_TRUE(Start({}));
    {
        TempRgn used; // goes back to the spare slot when done with
    }
    EXPECT_TRUE(HasSpareRgn());
    End();
    EXPECT_FALSE(HasSpareRgn());
}

TEST_F(GameAppTest, AnUnreadableLanguageModuleThatSortsFirstIsPassedOver)
{
    // No language chosen yet: the first module that loads names it.
    ASSERT_TRUE(os::WriteWholeFile(Data("Aaa.irg"),
                                   std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'd'}));
    ASSERT_TRUE(Start({}));
    EXPECT_EQ(Settings().GetString("Language", ""), "ENGLISH");
    EXPECT_EQ(fApp->fStringModuleName, "Data/StrEngl.gob");
    End();
    // With no module that loads at all, the first one found is named as the damaged file it is.
    ASSERT_TRUE(os::RemoveFile(Data("English.irg")));
    Settings().SetString("Language", "");
    os::ClearShownMessageBoxes();
    EXPECT_FALSE(Start({}));
    ExpectOneBox("Talvorensia", "A file required by the program, 'Data/Aaa.irg', is there but cannot be read: "
                                "it is damaged, too large or not a plain file.");
    End();
}

TEST_F(GameAppTest, AWantedLanguageThatNoModuleOffersIsNamedWithTheWayOut)
{
    struct LanguageCase {
        std::vector<std::string> args;
        std::string stored; // the "Language" setting before the start
        const char* text;
    };
    const LanguageCase kCases[] = {
        {{"/LKlingon"}, "", "The switch /L asks for the language \"KLINGON\", but no language module (Data/*.irg) "
                            "offers it; there are modules for English. Start with /LEnglish to play in English."},
        {{"/L!", "/LKlingon"}, "", "The switch /L asks for the language \"KLINGON\", but no language module "
                                   "(Data/*.irg) offers it; there are modules for English. Start with /LEnglish "
                                   "to play in English."},
        // Kept from a folder that had the module once: every start would end alike but for /C.
        {{}, "KLINGON", "The settings ask for the language \"KLINGON\", but no language module (Data/*.irg) "
                        "offers it; there are modules for English. Start with /C to clear the settings, or "
                        "with /LEnglish to play in English."},
        // A byte the box could not show (a NUL would end its text there) is shown as its code.
        {{}, std::string("KLING\0ON\n", 9), "The settings ask for the language \"KLING\\x00ON\\x0A\", but no "
                                             "language module (Data/*.irg) offers it; there are modules for "
                                             "English. Start with /C to clear the settings, or with /LEnglish to "
                                             "play in English."},
    };
    for (const LanguageCase& c : kCases) {
        SCOPED_TRACE(c.text);
        Settings().SetString("Language", c.stored);
        os::ClearShownMessageBoxes();
        EXPECT_FALSE(Start(c.args));
        EXPECT_EQ(fApp->fExitCode, kExitStartFailed);
        ExpectOneBox("Talvorensia", c.text);
        End();
        EXPECT_EQ(Settings().GetString("Language", ""), c.stored); // nothing stored in its place
    }
    // The way out the message names.
    ASSERT_FALSE(Start({"/C"}));
    End();
    Settings().SetInt("AutoRes", 0);
    os::ClearShownMessageBoxes();
    ASSERT_TRUE(Start({}));
    EXPECT_TRUE(os::ShownMessageBoxes().empty());
    EXPECT_EQ(fApp->fLanguageName, "English");
    End();
}

TEST_F(GameAppTest, LowDiskSpaceAsksAndCancelEnds)
{
    struct DiskCase {
        int64_t megabytes;
        int answer;
        bool starts;
        bool asked;
    };
    const DiskCase kCases[] = {{25, os::kAnswerCancel, true, false},
                               {24, os::kAnswerOk, true, true},
                               {24, os::kAnswerCancel, false, true},
                               {0, os::kAnswerCancel, false, true}};
    static int64_t sFree = 0;
    for (const DiskCase& c : kCases) {
        SCOPED_TRACE(c.megabytes);
        os::ClearShownMessageBoxes();
        os::QueueMessageBoxAnswer(c.answer);
        sFree = c.megabytes << 20;
        fApp = std::make_unique<CGameApp>(std::vector<std::string>{});
        fApp->fFreeDiskSpace = [](std::string_view) { return sFree; };
        EXPECT_EQ(fApp->InitInstance(), c.starts);
        if (c.asked) {
            ASSERT_EQ(os::ShownMessageBoxes().size(), 1u);
            EXPECT_EQ(os::ShownMessageBoxes()[0].fText,
                      "Only " + std::to_string(c.megabytes) +
                          " MB of disk space are free. Saved games may not fit. Press OK to play anyway, or "
                          "Cancel to quit.");
        } else {
            EXPECT_TRUE(os::ShownMessageBoxes().empty());
        }
        if (!c.starts) {
            EXPECT_EQ(fApp->fExitCode, 0);
        }
        End();
        os::ClearShownMessageBoxes();
    }
}

TEST_F(GameAppTest, SettingsAndPrefsGoThroughTheKey)
{
    ASSERT_TRUE(Start({}));
    EXPECT_EQ(fApp->GetPref(3, 255), 255);
    fApp->SetPref(3, 17);
    fApp->SetPref(14, 5); // outside the fourteen words: ignored
    fApp->SetSettingString("PlayerName", "Ada");
    EXPECT_EQ(fApp->FindDiscDrive(), ""); // no disc unless a setting names its folder
    fApp->SetSettingString("DiscFolder", fGame);
    EXPECT_EQ(fApp->FindDiscDrive(), fGame + "/");
    End();
    EXPECT_EQ(Settings().GetInt("Pref3", 0), 17);
    EXPECT_EQ(Settings().GetInt("Pref14", -1), -1);
    EXPECT_EQ(Settings().GetString("PlayerName", ""), "Ada");
}

TEST_F(GameAppTest, ClosingTheWindowEndsTheLoopCleanly)
{
    ASSERT_TRUE(Start({}));
    PostCloseMainWindow(); // as the game menu's quit posts it
    const int code = os::RunLoop(FrameworkIdleFunc());
    EXPECT_EQ(code, 0);
    EXPECT_EQ(fApp->fStepsRun, 1); // the first step still ran, before the close
    EXPECT_EQ(End(code), 0);
}

TEST_F(GameAppTest, TheProgramStartsHeadlessAndQuitsCleanly)
{
    // Input queued before the start is delivered by the run's own back end: a click, then a close.
    os::headless::QueueClick(1000, 10, 10);
    os::headless::QueueClose(5000);
    const std::string dir = fGame;
    std::vector<std::string> words = {"talvorensia", "--headless", "--game-dir", dir, "/TRun"};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    EXPECT_EQ(RunTalvorensia(int(words.size()), argv.data()), 0);
    EXPECT_EQ(os::headless::PendingInputCount(), 0u);
    EXPECT_TRUE(os::ShownMessageBoxes().empty())
        << os::ShownMessageBoxes().front().fTitle << ": " << os::ShownMessageBoxes().front().fText;
    EXPECT_EQ(gGameApp, nullptr);
    EXPECT_EQ(gSimMgr, nullptr);
    // --quit-after ends a run that has no input of its own.
    std::vector<std::string> timed = {"talvorensia", "--headless", "--game-dir", dir, "--quit-after", "3000"};
    argv.clear();
    for (std::string& w : timed) argv.push_back(w.data());
    argv.push_back(nullptr);
    EXPECT_EQ(RunTalvorensia(int(timed.size()), argv.data()), 0);
    os::StartBackend(os::BackendKind::kHeadless);
}

// The game view's 17 ms edge-scroll timer runs only while a map frame is there to follow the pointer: a start
// menu waiting for the player has no timer waking it 59 times a second for nothing.
TEST_F(GameAppTest, TheEdgeScrollTimerRunsOnlyWhileAViewFollowsThePointer)
{
    ASSERT_TRUE(Start({}));
    os::RunLoopFor(1500, FrameworkIdleFunc()); // the opening, then the start menu
    ASSERT_NE(gIncludeView, nullptr);
    const size_t timers = os::TimerCount();
    TView* target = gDisplayMgr->GetMainView();
    gKelvoApplication->SetScrollTarget(target, [](TView*, int32_t) {});
    EXPECT_EQ(os::TimerCount(), timers + 1);
    gKelvoApplication->SetScrollTarget(target, [](TView*, int32_t) {}); // set again: still the one timer
    EXPECT_EQ(os::TimerCount(), timers + 1);
    gKelvoApplication->SetScrollTarget(nullptr, nullptr);
    EXPECT_EQ(os::TimerCount(), timers);
    // The timer asked for is the view's own: stopping it finds nothing left to stop.
    EXPECT_FALSE(os::KillTimer(gIncludeView->Surface(), kEdgeScrollTimerId));
    End(0);
}

TEST_F(GameAppTest, EdgeScrollingFollowsThePointerOnMapScreensOnly)
{
    ASSERT_TRUE(Start({}));
    static std::vector<int32_t> scrolled;
    scrolled.clear();
    TView* target = gDisplayMgr->GetMainView();
    gKelvoApplication->SetScrollTarget(target, [](TView*, int32_t flags) { scrolled.push_back(flags); });
    // The first step shows its screen and the splash ends first; the cases below then stand in for the
    // screens. The pointer rests in the middle, so the view's own edge timer scrolls nothing meanwhile.
    os::headless::QueueMouseMove(os::NowMs() + 10, 320, 240);
    os::RunLoopFor(1000, FrameworkIdleFunc());
    struct EdgeCase {
        int32_t screen, x, y;
        int32_t flags; // 0: no step
    };
    const EdgeCase kCases[] = {
        {2013, 4, 240, 8},   {2013, 5, 240, 0},   {2013, -199, 240, 8}, {2013, -200, 240, 0},
        {2013, 636, 240, 4}, {2013, 300, 476, 2}, {2013, 0, 0, 9},      {952, 300, 2, 1},
        {3900, 639, 479, 6}, {2002, 4, 240, 0}, // the diplomacy screen and the like do not scroll
    };
    const auto check = [](const EdgeCase& c, const std::string& where) {
        SCOPED_TRACE(std::to_string(c.screen) + " " + std::to_string(c.x) + "," + std::to_string(c.y) + where);
        gViewMgr->fCurrentScreen = c.screen;
        scrolled.clear();
        os::RunLoopFor(80, FrameworkIdleFunc());
        gKelvoApplication->TrackEdgeScroll(c.x, c.y, 0);
        if (c.flags) {
            EXPECT_EQ(scrolled, std::vector<int32_t>{c.flags});
        } else {
            EXPECT_TRUE(scrolled.empty());
        }
    };
    for (const EdgeCase& c : kCases) check(c, "");
    // The screens' root views are far larger than the picture: the band is at the picture's edge, where the
    // pointer stops in the window (the battle screen's field scrolls right from x 635 on, as the map does).
    const Point size = target->fSize;
    target->fSize = Point{2000, 2000};
    for (const EdgeCase& c : {EdgeCase{3800, 636, 240, 4}, EdgeCase{3800, 300, 476, 2}, EdgeCase{2013, 639, 240, 4},
                              EdgeCase{3800, 630, 240, 0}})
        check(c, " in a wide root");
    target->fSize = size;
    // At most one step every four ticks.
    gViewMgr->fCurrentScreen = 2013;
    scrolled.clear();
    os::RunLoopFor(80, FrameworkIdleFunc());
    gKelvoApplication->TrackEdgeScroll(2, 2, 0);
    gKelvoApplication->TrackEdgeScroll(2, 2, 0);
    EXPECT_EQ(scrolled.size(), 1u);
    os::RunLoopFor(80, FrameworkIdleFunc());
    gKelvoApplication->TrackEdgeScroll(2, 2, 0);
    EXPECT_EQ(scrolled.size(), 2u);
    // With no target registered nothing happens.
    gKelvoApplication->SetScrollTarget(nullptr, nullptr);
    os::RunLoopFor(80, FrameworkIdleFunc());
    gKelvoApplication->TrackEdgeScroll(2, 2, 0);
    EXPECT_EQ(scrolled.size(), 2u);
    End();
}

TEST_F(GameAppTest, FailureBoxesUseTheGamesWords)
{
    InstallOutOfMemoryHandler();
    const std::new_handler handler = std::get_new_handler();
    ASSERT_NE(handler, nullptr);
    EXPECT_THROW(handler(), std::bad_alloc); // the allocation fails instead of trying for ever
    EXPECT_EQ(std::get_new_handler(), nullptr);
    ExpectOneBox("Error!!!!!", "Out of Memory!!!");
    os::ClearShownMessageBoxes();
    ShowNilPointerWarning();
    ExpectOneBox("Failure", "Nil Pointer");
}

TEST_F(GameAppTest, NewGameCommandRunsFromTheLoop)
{
    ASSERT_TRUE(Start({}));
    const int32_t before = StartGameRequests();
    PostNewGameCommand();
    EXPECT_EQ(StartGameRequests(), before);
    os::RunLoopFor(50, FrameworkIdleFunc());
    EXPECT_EQ(StartGameRequests(), before + 1);
    End();
}

// ---- The phase pump ----

class PhasePumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        os::ResetApp();
        os::StartBackend(os::BackendKind::kHeadless);
        fFrame.Create();
    }
    void TearDown() override
    {
        SetMainFrameHooks({});
        os::StopBackend();
        os::ResetApp();
    }
    CMainFrame fFrame;
};

TEST_F(PhasePumpTest, AStepPostedInsideAStepRunsAfterItReturns)
{
    static std::vector<std::string> log;
    static int depth = 0;
    static int steps = 0;
    log.clear();
    steps = 0;
    SetMainFrameHooks({[] {
                           ++depth;
                           const int n = ++steps;
                           log.push_back("begin " + std::to_string(n) + " depth " + std::to_string(depth));
                           if (n == 1) {
                               // A modal loop inside the step delivers the next step's message.
                               PostNextPhase();
                               os::RunLoopFor(50);
                               log.push_back("modal loop over");
                           }
                           log.push_back("end " + std::to_string(n));
                           --depth;
                       },
                       {},
                       {},
                       {}});
    PostNextPhase();
    os::RunLoopFor(100);
    const std::vector<std::string> expected = {"begin 1 depth 1", "modal loop over", "end 1",
                                               "begin 2 depth 1", "end 2"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(BusyStepMarker(), nullptr);
}

TEST_F(PhasePumpTest, FrameMessagesReachTheirHandlers)
{
    static int steps = 0;
    static std::vector<int32_t> screens;
    static std::vector<uint32_t> commands;
    steps = 0;
    screens.clear();
    commands.clear();
    SetMainFrameHooks({[] { ++steps; }, [](int32_t s) { screens.push_back(s); },
                       [](uint32_t c) { commands.push_back(c); }, {}});
    PostNextPhase();
    os::PostMessage(os::kMainWindowId, 1124); // the frame's own next-phase message
    os::PostMessage(os::kMainWindowId, os::WM_COMMAND, kCmdStartNextPhase);
    PostShowScreen(2013);
    PostShowScreen(40000); // above 32767: arrives negative
    os::PostMessage(os::kMainWindowId, os::WM_COMMAND, 57600);
    os::RunLoopFor(10);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(screens, (std::vector<int32_t>{2013, 40000 - 65536}));
    EXPECT_EQ(commands, (std::vector<uint32_t>{57600}));
    EXPECT_EQ(fFrame.fCommands, (std::vector<uint32_t>{57600}));
    EXPECT_EQ(fFrame.SetBackgroundColor(0x01000010), kFrameTiledBackground);
    EXPECT_EQ(fFrame.SetBackgroundColor(0x01000010), 0x01000010u);
    PostCloseMainWindow();
    os::RunLoopFor(10);
    EXPECT_TRUE(os::QuitRequested());
}

// ---- The game application object ----

TEST(KelvoApplicationTest, LanguageCodeIsSavedWholeAndOldGamesReadAsSue)
{
    auto* app = new TKelvoApplication();
    app->fLanguageCode = 'E' | ('N' << 8) | ('G' << 16);
    std::vector<uint8_t> block;
    {
        THandleStream out;
        out.Init(&block, 16);
        app->Write(out);
        EXPECT_EQ(out.GetPosition(), 4);
    }
    ASSERT_GE(block.size(), 4u);
    EXPECT_EQ(block[0], 'E');
    app->fLanguageCode = 0;
    {
        TReadVersionScope version(42);
        THandleStream in;
        in.Init(&block, 16);
        app->Read(in);
    }
    EXPECT_EQ(app->fLanguageCode, 'E' | ('N' << 8) | ('G' << 16));
    {
        TReadVersionScope version(41);
        THandleStream in;
        in.Init(&block, 16);
        app->Read(in);
        EXPECT_EQ(in.GetPosition(), 2);
    }
    EXPECT_EQ(app->fLanguageCode, 's' | ('u' << 8) | ('e' << 16));
    app->Free();
    EXPECT_EQ(gApplication, nullptr);
}

} // namespace
