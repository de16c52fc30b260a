// The game starts to its main game window built from its template, the first screen inside it, and the
// frame can be written as a BMP for a person to look at.
#include "app/CivScreenHooks.h"
#include "app/FrameShot.h"
#include "app/GameApp.h"
#include "app/GameMain.h"
#include "app/KelvoDocument.h"
#include "app/GameManagers.h"
#include "framework/McAppUI.h"
#include "framework/ScreenNumbers.h"
#include "framework/TWindow.h"
#include "framework/USmallViews.h"
#include "oslayer/Clock.h"
#include "oslayer/Headless.h"
#include "oslayer/MessageBox.h"
#include "oslayer/Window.h"
#include "oslayer/WindowKeys.h"
#include "oslayer/WindowMessages.h"
#include "platform/IncludeView.h"
#include "platform/MainFrm.h"
#include "platform/NativeDialogs.h"
#include "tests/app/GameFolderFixture.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivMgr.h"

#include <memory>
#include <utility>

namespace {

std::string BoxesText()
{
    std::string all;
    for (const os::ShownBox& box : os::ShownMessageBoxes()) all += "[" + box.fTitle + ": " + box.fText + "] ";
    return all;
}

class ScreenStartTest : public GameFolderTest {
protected:
    void TearDown() override
    {
        if (fApp) fApp->ExitInstance(0);
        fApp.reset();
        GameFolderTest::TearDown();
    }
    std::unique_ptr<CGameApp> fApp;
};

TEST_F(ScreenStartTest, StartsToTheMainGameWindowWithTheFirstScreenInside)
{
    fApp = std::make_unique<CGameApp>(std::vector<std::string>{});
    ASSERT_TRUE(fApp->InitInstance());
    ASSERT_NE(gKelvoDocument, nullptr);
    ASSERT_NE(gViewFactory, nullptr);
    ASSERT_NE(gDisplayMgr, nullptr);
    // The main game window of the small screen, made from its template, is the game view's root.
    TView* main = gDisplayMgr->GetMainView();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(gDisplayMgr->fMainViewTemplate, 2001);
    EXPECT_STREQ(main->GetRuntimeClass()->fClassName, "TGameWindow");
    EXPECT_EQ(main->fIdentifier, MakeFourCC("WIND"));
    EXPECT_EQ(gIncludeView->GetRootView(), static_cast<HostedView*>(main));
    // The turn engine's first step shows the opening movie's screen inside it; the movie cannot open here,
    // so it ends at once on the start menu.
    os::RunLoopFor(200, FrameworkIdleFunc());
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenStartMenu);
    ASSERT_NE(main->FindSubView(MakeFourCC("Incl")), nullptr);
    EXPECT_NE(main->FindSubView(MakeFourCC("main")), nullptr);
    // Opened, the window fills the 640 x 480 screen.
    EXPECT_EQ(main->GetFrame().right - main->GetFrame().left, 640);
    EXPECT_TRUE(os::ShownMessageBoxes().empty()) << BoxesText();
    // The game's cursors were made from the data set's pictures.
    for (int32_t id = 1000; id <= 1053; ++id) EXPECT_NE(gViewMgr->GetCursor(id), 0u) << id;
    EXPECT_EQ(gViewMgr->GetCursor(1054), 0u);
    gViewMgr->SetCursor(1004);
    EXPECT_EQ(os::CurrentWindowCursor(), gViewMgr->GetCursor(1004));

    // The frame shows the screen's picture, and can be written as a BMP.
    const std::string path = fGame + "/frame.bmp";
    ASSERT_TRUE(WriteFrameShot(path));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(os::ReadWholeFile(path, bytes));
    ASSERT_GT(bytes.size(), 54u + 1024u + 640u * 480u - 1);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    size_t coloured = 0;
    const size_t pixels = 54 + 1024;
    for (size_t i = pixels; i < bytes.size(); ++i) coloured += bytes[i] != bytes[pixels];
    EXPECT_GT(coloured, size_t(640 * 480 / 10));
}

TEST_F(ScreenStartTest, AMessageBoxShowsOverTheScreenAndAKeyAnswersIt)
{
    fApp = std::make_unique<CGameApp>(std::vector<std::string>{"/Embedding"});
    ASSERT_TRUE(fApp->InitInstance());
    os::RunLoopFor(300, FrameworkIdleFunc());
    const std::vector<uint8_t> before = os::headless::PresentedFrame();
    std::vector<uint8_t> during;
    constexpr os::TargetId kLook = 0x7FFF7779;
    os::SetMessageHandler(kLook, [&](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER) return 0;
        os::KillTimer(kLook, 1);
        during = os::headless::PresentedFrame();
        if (const char* keep = std::getenv("TV_KEEP_FRAMES"))
            os::headless::WriteFrameBmp(std::string(keep) + "/box.bmp");
        return 0;
    });
    os::SetTimer(kLook, 1, 200);
    os::headless::QueueKey(os::NowMs() + 400, os::VK_ESCAPE);
    EXPECT_FALSE(gViewMgr->ShowMessageBox("Leave the game?", MessagePictureSpec{}, 0, true));
    os::SetMessageHandler(kLook, {});
    ASSERT_EQ(during.size(), before.size());
    // The box (placed at 125, 121 on this screen, 390 x 282) changed the frame there and nowhere else.
    size_t inside = 0, outside = 0;
    for (int y = 0; y < os::kFrameHeight; ++y) {
        for (int x = 0; x < os::kFrameWidth; ++x) {
            const size_t i = size_t(y) * os::kFrameWidth + size_t(x);
            const bool in = x >= 125 && x < 125 + 390 && y >= 121 && y < 121 + 282;
            if (during[i] != before[i]) ++(in ? inside : outside);
        }
    }
    EXPECT_GT(inside, size_t(390 * 282 / 4));
    EXPECT_EQ(outside, 0u);
    os::RunLoopFor(100, FrameworkIdleFunc());
    EXPECT_EQ(os::headless::PresentedFrame(), before); // and it is gone again
}

TEST_F(ScreenStartTest, GameStateMessagesShowTheDataSetsTitlesAndTexts)
{
    fApp = std::make_unique<CGameApp>(std::vector<std::string>{"/Embedding"});
    ASSERT_TRUE(fApp->InitInstance());
    os::RunLoopFor(300, FrameworkIdleFunc());
    ASSERT_NE(gSimMgr, nullptr);
    // The game state's texts come from the data set's string module.
    std::string title, question, ordinal, season;
    gSimMgr->GetListString(10061, 0, title);
    gSimMgr->GetListString(10061, 1, question);
    gSimMgr->FormatOrdinal(112, ordinal);
    EXPECT_EQ(title, "Land Purchase");
    EXPECT_EQ(question, "Buy the land in [1] for [2]?");
    EXPECT_EQ(ordinal, "112nd"); // only 11, 12 and 13 themselves take "th"
    // A question of kind 4 from the minister of war, as the civilian manager puts it, is headed by the
    // message title of list 10057 naming the adviser.
    std::string shownTitle;
    constexpr os::TargetId kLook = 0x7FFF777B;
    os::SetMessageHandler(kLook, [&](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
        os::KillTimer(kLook, 1);
        if (auto* t = dynamic_cast<TStaticText*>(gModalWindows.front()->FindSubView(MakeFourCC("titl"))))
            shownTitle = t->fText;
        if (const char* keep = std::getenv("TV_KEEP_FRAMES"))
            os::headless::WriteFrameBmp(std::string(keep) + "/question.bmp");
        return 0;
    });
    os::SetTimer(kLook, 1, 200);
    os::headless::QueueKey(os::NowMs() + 400, os::VK_RETURN);
    EXPECT_TRUE(
        ViewMgrCivScreenHooks().ShowMessageOfKind(4, title, "Buy the land in Kent for $1,200?", 1, true));
    os::SetMessageHandler(kLook, {});
    EXPECT_EQ(shownTitle, "The Minister of War Asks\r\rLand Purchase");
}

// What a run is asked to write, the frame's picture and the play log, is written, or the run fails (code 1)
// and says so, as one whose --report is not written; a play log that cannot be opened ends the run before the
// game starts (it had played on without its log and ended 0), and a folder where either would be written is
// refused before it starts (code 2).
TEST_F(ScreenStartTest, TheFramesPictureAndThePlayLogAreWrittenOrTheRunFails)
{
    struct Case {
        const char* name;
        std::vector<std::string> extra;
        int code;         // the program's exit code: 1 when the picture or the log asked for was not written
        std::string said; // the start of the refusal on stderr
    };
    const std::string none = fGame + "/no such folder/shot.bmp";
    const std::string noLog = fGame + "/no such folder/play.log";
    const std::string notWritten = "talvorensia: frame picture not written: ";
    const Case kCases[] = {
        {"at exit", {"--frame-bmp", "FILE"}, 0, ""},
        {"after 500 ms", {"--frame-bmp", "FILE", "--frame-bmp-after", "500"}, 0, ""},
        // A place it cannot write, as --report's: the run failed.
        {"at exit, into no folder", {"--frame-bmp", none}, 1, notWritten},
        {"after 500 ms, into no folder", {"--frame-bmp", none, "--frame-bmp-after", "500"}, 1, notWritten},
        // What stands there and is no plain file is refused before the start, and left standing.
        {"at exit, over a folder",
         {"--frame-bmp", fGame + "/Data"},
         2,
         "talvorensia: --frame-bmp's file \"" + fGame + "/Data\" is a folder, not a plain file"},
        // ... and a time the game does not live to.
        {"after the game ended", {"--frame-bmp", "FILE", "--frame-bmp-after", "9000"}, 1, notWritten},
        {"a play log", {"--play-log", fGame + "/play.log"}, 0, ""},
        {"a play log into no folder",
         {"--play-log", noLog},
         1,
         "talvorensia: the play log \"" + noLog + "\" cannot be written: "},
        {"a play log over a folder",
         {"--play-log", fGame + "/Data"},
         2,
         "talvorensia: --play-log's file \"" + fGame + "/Data\" is a folder, not a plain file"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string path = fGame + "/shot.bmp";
        os::RemoveFile(path);
        std::vector<std::string> words = {"talvorensia", "--headless",   "--game-dir",
                                          fGame,         "--quit-after", "1500"};
        for (const std::string& w : c.extra) words.push_back(w == "FILE" ? path : w);
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunTalvorensia(int(words.size()), argv.data()), c.code);
        const std::string printed = testing::internal::GetCapturedStderr();
        const bool shot = c.extra.front() == "--frame-bmp";
        if (c.code == 0) {
            if (shot) EXPECT_EQ(os::FileSize(path), int64_t(54 + 1024 + 640 * 480));
            EXPECT_EQ(printed.find("not written"), std::string::npos) << printed;
            EXPECT_EQ(printed.find("cannot be written"), std::string::npos) << printed;
        } else {
            EXPECT_NE(printed.find(c.said), std::string::npos) << printed;
            EXPECT_FALSE(os::FileExists(none));
            EXPECT_FALSE(os::FileExists(noLog));
        }
        if (!shot && c.code == 0) EXPECT_GT(os::FileSize(fGame + "/play.log"), 0);
        os::StartBackend(os::BackendKind::kHeadless);
    }
    // A flag without its value is refused.
    std::vector<std::string> bad = {"talvorensia", "--frame-bmp-after", "soon"};
    std::vector<char*> argv;
    for (std::string& w : bad) argv.push_back(w.data());
    argv.push_back(nullptr);
    EXPECT_FALSE(ParseStartOptions(int(bad.size()), argv.data()).fError.empty());
}

TEST(KelvoDocumentTest, SavingMakesTheFolderOfThePathOnly)
{
    char pattern[] = "/tmp/tv_doc_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    EXPECT_EQ(CKelvoDocument::CreateFolderForPath(root + "/Save/game1.sav"), root + "/Save/");
    EXPECT_TRUE(os::DirectoryExists(root + "/Save"));
    // One level only: a path whose folder's own parent is missing makes nothing (and the save then fails).
    CKelvoDocument::CreateFolderForPath(root + "/Deep/Save/game1.sav");
    EXPECT_FALSE(os::DirectoryExists(root + "/Deep"));
    EXPECT_EQ(CKelvoDocument::CreateFolderForPath("game1.sav"), "");
    EXPECT_EQ(CKelvoDocument::CreateFolderForPath("/game1.sav"), "");
    std::system(("rm -rf '" + root + "'").c_str());
}

TEST(KelvoDocumentTest, RegistersTheBuildersInTheirOrderAndOwnsTheFactory)
{
    const auto& builders = ScreenBuilders();
    ASSERT_EQ(builders.size(), 17u);
    EXPECT_STREQ(builders[0].fName, "BuildArmoryTemplate");
    EXPECT_STREQ(builders[5].fName, "BuildShellTemplates");
    EXPECT_STREQ(builders[7].fName, "BuildNoticeTemplate");
    EXPECT_STREQ(builders[13].fName, "BuildTechnologyTemplates");
    EXPECT_STREQ(builders[16].fName, "BuildUniversityTemplate");
    {
        CKelvoDocument document;
        ASSERT_NE(gViewFactory, nullptr);
        EXPECT_EQ(gViewFactory->fBuilders.size(), 17u);
        TView* window = gViewFactory->MakeView(2020, 0);
        ASSERT_NE(window, nullptr);
        EXPECT_NE(window->FindSubView(MakeFourCC("okay")), nullptr);
        window->Free();
        TView* notice = gViewFactory->MakeView(9480, 0);
        ASSERT_NE(notice, nullptr);
        EXPECT_NE(notice->FindSubView(MakeFourCC("rewa")), nullptr);
        notice->Free();
        // The technology store and its history window, and the status screen of the shell's family.
        const std::pair<int32_t, FourCC> kOwnPanes[] = {
            {2300, MakeFourCC("page")}, {2370, MakeFourCC("scvw")}, {4300, MakeFourCC("tab9")}};
        for (const auto& [number, pane] : kOwnPanes) {
            TView* tree = gViewFactory->MakeView(number, 0);
            ASSERT_NE(tree, nullptr) << number;
            EXPECT_NE(tree->FindSubView(pane), nullptr) << number;
            if (auto* window = dynamic_cast<TWindow*>(tree))
                window->CloseAndFree();
            else
                tree->Free();
        }
        EXPECT_EQ(gViewFactory->MakeView(31999, 0), nullptr);
        document.OnOpenDocument("/nonexistent/file.sav");
        EXPECT_EQ(gLoadingSavedGame, 0) << "a refused load leaves no load in progress";
        gLoadingSavedGame = 1; // as a load under way has it
        document.OnNewDocument();
        EXPECT_EQ(gLoadingSavedGame, 0);
    }
    EXPECT_EQ(gViewFactory, nullptr);
}

// Every screen the turn engine shows in a game, and every screen the toolbar and the game menu reach, is made by
// a registered builder, so a person's turn never comes to a screen with nothing on it. (The unit history,
// 3901, is a screen no builder makes and nothing in the game asks for.)
TEST(KelvoDocumentTest, EveryScreenOfTheTurnIsMadeByABuilder)
{
    CKelvoDocument document;
    ASSERT_NE(gViewFactory, nullptr);
    const int32_t kTurnScreens[] = {
        kScreenCitySite,  kScreenBattleReport, kScreenStartMenu, kScreenNewGameSetup, kScreenLoadSave,
        kScreenScenario,  kScreenHighScores,   kScreenLounge,    kScreenFinalScore,   kScreenDiplomacy,
        kScreenTrade,     kScreenTrade2,       kScreenCity,      kScreenMainMap,      kScreenTransport,
        kScreenCouncil,   kScreenTextPage,     kScreenTechnology, kScreenBattle,
        kScreenGameOptions, kScreenCredits,    kScreenGameStatus, kScreenMovie,       kScreenNewspaper,
        kScreenTradeRound, kScreenDealBook};
    for (const int32_t screen : kTurnScreens) {
        TView* tree = gViewFactory->MakeView(screen, 0);
        EXPECT_NE(tree, nullptr) << screen;
        if (auto* window = dynamic_cast<TWindow*>(tree))
            window->CloseAndFree();
        else if (tree)
            tree->Free();
    }
}

} // namespace

namespace {

class SplashTest : public GameFolderTest {
protected:
    void TearDown() override
    {
        if (fApp) fApp->ExitInstance(0);
        fApp.reset();
        GameFolderTest::TearDown();
    }
    std::unique_ptr<CGameApp> fApp;
};

TEST_F(SplashTest, TheTitlePictureShowsUntilItsTimeOrTheFirstKey)
{
    struct Case {
        const char* name;
        bool key;
        uint32_t closedBy; // ms after the start
    };
    const Case kCases[] = {{"by its timer", false, 750}, {"by a key", true, 200}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const uint32_t start = os::NowMs();
        if (c.key) os::headless::QueueKey(start + 100, os::VK_SPACE);
        fApp = std::make_unique<CGameApp>(std::vector<std::string>{});
        ASSERT_TRUE(fApp->InitInstance());
        EXPECT_TRUE(SplashShown());
        EXPECT_FALSE(gMainFrame->fGameMode);
        os::RunLoopFor(c.closedBy - 40, FrameworkIdleFunc());
        EXPECT_EQ(SplashShown(), !c.key); // still up before its time, gone at once after the key
        os::RunLoopFor(100, FrameworkIdleFunc());
        EXPECT_FALSE(SplashShown());
        EXPECT_TRUE(gMainFrame->fGameMode);
        fApp->ExitInstance(0);
        fApp.reset();
    }
    // Not asked for: no splash.
    fApp = std::make_unique<CGameApp>(std::vector<std::string>{"/Embedding"});
    ASSERT_TRUE(fApp->InitInstance());
    EXPECT_FALSE(SplashShown());
}

// The display mode chosen holds once the splash has gone, on the first start and on every start after: a
// window stays a window, the whole screen stays the whole screen.
TEST_F(SplashTest, TheDisplayModeChosenHoldsAfterTheSplash)
{
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int32_t stored; // AutoRes before the start; 666 is not chosen yet
        int answer;     // to the first start's question
        bool fullScreen;
    };
    const Case kCases[] = {
        {"the first start, answered No", {}, 666, os::kAnswerNo, false},
        {"the first start, answered Yes", {}, 666, os::kAnswerYes, true},
        {"a later start, a window stored", {}, 0, os::kAnswerNo, false},
        {"a later start, the whole screen stored", {}, 1, os::kAnswerNo, true},
        {"/S over the whole screen stored", {"/S"}, 1, os::kAnswerNo, false},
        {"/R over a window stored", {"/R"}, 0, os::kAnswerNo, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Settings().SetInt("AutoRes", c.stored));
        if (c.stored == 666) os::QueueMessageBoxAnswer(c.answer);
        fApp = std::make_unique<CGameApp>(c.args);
        ASSERT_TRUE(fApp->InitInstance());
        ASSERT_TRUE(SplashShown());
        os::RunLoopFor(1000, FrameworkIdleFunc());
        ASSERT_FALSE(SplashShown());
        EXPECT_TRUE(gMainFrame->fGameMode);
        EXPECT_EQ(os::MainWindowFullScreen(), c.fullScreen);
        fApp->ExitInstance(0);
        fApp.reset();
        EXPECT_EQ(Settings().GetInt("AutoRes", 666), c.fullScreen ? 1 : 0) << "the choice is kept";
    }
}

TEST_F(SplashTest, TheInputBlockerWaitsForAKeyOrAClick)
{
    fApp = std::make_unique<CGameApp>(std::vector<std::string>{"/Embedding"});
    ASSERT_TRUE(fApp->InitInstance());
    os::RunLoopFor(100, FrameworkIdleFunc());
    const os::CursorHandle cursor = os::CurrentWindowCursor();
    for (const bool click : {false, true}) {
        const uint32_t start = os::NowMs();
        if (click)
            os::headless::QueueClick(start + 300, 320, 240);
        else
            os::headless::QueueKey(start + 300, os::VK_SPACE);
        WaitForClickOrKey();
        EXPECT_GE(os::NowMs() - start, 300u);
        EXPECT_EQ(os::CurrentWindowCursor(), cursor); // the pointer comes back
    }
}

TEST(NativeDialogTest, TheSetupQuestionKeepsOrSetsTheValue)
{
    os::ResetApp();
    os::StartBackend(os::BackendKind::kHeadless);
    struct Case {
        int32_t start;
        int answer;
        int32_t result, value;
    };
    const Case kCases[] = {{0, os::kAnswerYes, 1, 1},
                           {1, os::kAnswerNo, 1, 0},
                           {1, os::kAnswerCancel, 2, 1},
                           {666, os::kAnswerCancel, 2, 0}};
    for (const Case& c : kCases) {
        CSetupDialog dialog;
        ASSERT_TRUE(dialog.BeginModal());
        dialog.fValue = c.start;
        os::QueueMessageBoxAnswer(c.answer);
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(dialog.fValue, c.value);
    }
    CMessageDialog message;
    message.fText = "Low on disk space.";
    os::QueueMessageBoxAnswer(os::kAnswerCancel);
    EXPECT_EQ(message.DoModal(), 2);
    os::StopBackend();
    EXPECT_EQ(CMessageDialog().DoModal(), -1); // nothing could be shown
    os::ClearShownMessageBoxes();
    os::ResetApp();
}

} // namespace
