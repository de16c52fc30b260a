// The help manager in the running game: the briefing on a screen's first showing in a turn, the screen's help
// on request, the terrain window that follows the map, and the help window's pages drawn from the data set.
#include "app/FrameShot.h"
#include "app/GameApp.h"
#include "app/GameManagers.h"
#include "framework/DisplayMgr.h"
#include "framework/McAppUI.h"
#include "framework/ScreenNumbers.h"
#include "framework/UPictureButton.h"
#include "framework/USmallViews.h"
#include "framework/UToolBar.h"
#include "framework/UViewMgr.h"
#include "oslayer/Clock.h"
#include "oslayer/Gfx.h"
#include "oslayer/Headless.h"
#include "oslayer/WindowMessages.h"
#include "oslayer/WindowSurface.h"
#include "framework/TWindow.h"
#include "platform/IncludeView.h"
#include "platform/NativeDialogs.h"
#include "platform/QuickDraw.h"
#include "platform/ResourceMgr.h"
#include "screens/shell/AdviserWarnings.h"
#include "screens/shell/HelpMgr.h"
#include "screens/shell/HelpWindows.h"
#include "tests/app/GameFolderFixture.h"
#include "tests/support/FramePin.h"
#include "world/countries/UGreatPower.h"
#include "world/managers/TNewsMgr.h"
#include "world/map/UMap.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int16_t kPower = 1;

class HelpInGameTest : public GameFolderTest {
protected:
    void SetUp() override
    {
        GameFolderTest::SetUp();
        fApp = std::make_unique<CGameApp>(std::vector<std::string>{});
        ASSERT_TRUE(fApp->InitInstance());
        {
            THeadlessGame game;
            std::string error;
            ASSERT_TRUE(game.NewGame("Briefings", 2, &error)) << error;
        }
        gSimMgr->SetCurrentPower(kPower);
        // The steps the new game posted run until the turn waits for the player; then every topic is unseen
        // again and no window is up.
        gSimMgr->fOptions[kOptionBriefings] = 0;
        os::RunLoopFor(100, FrameworkIdleFunc());
        gHelpMgr->BriefScreen(0);
        gHelpMgr->ResetTopics();
        gSimMgr->fOptions[kOptionBriefings] = 257;
        gSimMgr->fOptions[kOptionHints] = 0;
        gSimMgr->fTurn = 3;
    }
    void TearDown() override
    {
        if (fApp) fApp->ExitInstance(0);
        fApp.reset();
        GameFolderTest::TearDown();
    }
    static std::string Text(TView* page, const char* id)
    {
        FourCC four = (FourCC(uint8_t(id[0])) << 24) | (FourCC(uint8_t(id[1])) << 16) |
                      (FourCC(uint8_t(id[2])) << 8) | FourCC(uint8_t(id[3]));
        auto* text = page ? dynamic_cast<TStaticText*>(page->FindSubView(four)) : nullptr;
        return text ? text->GetText() : "<none>";
    }
    static bool Shown(TView* page, const char* id)
    {
        FourCC four = (FourCC(uint8_t(id[0])) << 24) | (FourCC(uint8_t(id[1])) << 16) |
                      (FourCC(uint8_t(id[2])) << 8) | FourCC(uint8_t(id[3]));
        TView* view = page ? page->FindSubView(four) : nullptr;
        return view && view->fShown;
    }
    static std::string Entry(int32_t list, int32_t entry)
    {
        std::string out;
        gResourceMgr->GetIndString(out, list, entry);
        return out;
    }
    static THelpPicture* Page()
    {
        return gHelpMgr && gHelpMgr->fHelpWindow
                   ? dynamic_cast<THelpPicture*>(gHelpMgr->fHelpWindow->FindSubView(MakeFourCC("DLOG")))
                   : nullptr;
    }
    // The frame once drawn: written for a person to look at when TV_FRAME_DIR names a folder, and compared
    // with its pinned hash where the data set has the system's fonts (without them text falls back to boxes).
    static void CheckFrame(const std::string& name, uint64_t pinned)
    {
        os::RunLoopFor(30, FrameworkIdleFunc());
        if (const char* dir = std::getenv("TV_FRAME_DIR"))
            os::headless::WriteFrameBmp(std::string(dir) + "/" + name + ".bmp");
        os::ComposeAndPresent();
        frametest::ExpectFramePinned(os::ComposedFrame(), pinned, name);
    }
    // A person's click on a view of a floating window, at the view's middle.
    static void ClickOn(TView* view)
    {
        ASSERT_NE(view, nullptr);
        const Rect frame = view->GetGlobalFrame();
        const Point origin = gIncludeView->FrameOrigin();
        os::headless::QueueClick(os::NowMs() + 1, origin.h + (frame.left + frame.right) / 2,
                                 origin.v + (frame.top + frame.bottom) / 2);
        os::RunLoopFor(100, FrameworkIdleFunc());
    }
    std::unique_ptr<CGameApp> fApp;
};

TEST_F(HelpInGameTest, EachScreenBriefsOnceATurnAlongItsTopics)
{
    ASSERT_NE(gHelpMgr, nullptr);
    // The new game's kick-off made every topic unseen.
    for (int i = 1; i <= gHelpMgr->TopicCount(); ++i) EXPECT_EQ(gHelpMgr->TopicAt(i)->fShown, 0);

    gViewMgr->ShowScreen(kScreenMainMap, kPower);
    THelpPicture* page = Page();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->fTopic, nullptr);
    EXPECT_EQ(page->fTopic->fId, 3010);
    EXPECT_EQ(page->fTopic->fTurnMark, 3);
    // The contents page: the subject, five items, no way back in the chain, the way on.
    EXPECT_EQ(Text(page, "subj"), Entry(3010, 1));
    for (const char* name : {"nam1", "nam2", "nam3", "nam4", "nam5"}) EXPECT_TRUE(Shown(page, name)) << name;
    EXPECT_EQ(Text(page, "nam5"), Entry(3010, 6));
    EXPECT_FALSE(Shown(page, "prev"));
    EXPECT_TRUE(Shown(page, "next"));
    EXPECT_EQ(Text(page, "next"), Entry(10057, 15));
    EXPECT_FALSE(Shown(page, "swin"));
    // The title names the adviser of the phase.
    EXPECT_NE(Text(page, "titl").find(Entry(10057, 1 + gViewMgr->GetMessagePictureIndex())),
              std::string::npos);
    CheckFrame("help-contents", 0x4d495f5117d49742ull);

    // An item's page: its title and its long text, the way back to the contents.
    page->ShowItem(2);
    EXPECT_EQ(Text(page, "subj"), Entry(3010, 3));
    EXPECT_TRUE(Shown(page, "swin"));
    EXPECT_TRUE(Shown(page, "togl"));
    EXPECT_FALSE(Shown(page, "nam1"));
    std::string body;
    gResourceMgr->GetString(body, 3012);
    EXPECT_FALSE(body.empty());
    EXPECT_EQ(page->fBody->GetText(), body);
    // A short text starts lower in the page.
    EXPECT_EQ(page->FindSubView(MakeFourCC("swin"))->fLocation.v, 156);
    CheckFrame("help-item", 0xec6be17b4cf729f4ull);

    // The next topic of the chain by its link.
    page->DoEvent(13, page->FindSubView(MakeFourCC("next")), nullptr);
    EXPECT_EQ(page->fTopic->fId, 3020);
    EXPECT_TRUE(Shown(page, "prev"));

    // The same screen again in the same turn: no briefing, the window closes.
    gViewMgr->ShowScreen(kScreenMainMap, kPower);
    EXPECT_EQ(gHelpMgr->fHelpWindow, nullptr);
    // The next turn the next unseen topic.
    gSimMgr->fTurn = 4;
    gViewMgr->ShowScreen(kScreenMainMap, kPower);
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Page()->fTopic->fId, 3020);

    // The screen's help on request: the lowest-marked unseen topic of the screen, 3220.
    gHelpMgr->ShowScreenHelp();
    EXPECT_EQ(Page()->fTopic->fId, 3220);
    // Briefings off: the next screen change closes the window and opens none.
    gSimMgr->fOptions[kOptionBriefings] = 0;
    gViewMgr->ShowScreen(kScreenMainMap, kPower);
    EXPECT_EQ(gHelpMgr->fHelpWindow, nullptr);
}

// The toolbar's query button away from the map: the screen's help, through the hooks the game installs.
TEST_F(HelpInGameTest, TheBriefingWindowsCaptionMovesItAndItsCloseBoxClosesIt)
{
    gViewMgr->ShowScreen(kScreenMainMap, kPower);
    ASSERT_NE(Page(), nullptr);
    CHostWindow* host = gHelpMgr->fHelpWindow->fHostWindow;
    ASSERT_NE(host, nullptr);
    const os::SurfaceId surface = host->Surface();
    ASSERT_TRUE(os::HasSurfaceCaption(surface));
    // The client area is the window's own rectangle; the caption stands above it.
    const Rect frame = gHelpMgr->fHelpWindow->GetFrame();
    const os::IntPoint corner = os::SurfaceFrameOrigin(surface);
    const Point viewOrigin = gIncludeView->FrameOrigin();
    EXPECT_EQ(corner.x, frame.left + viewOrigin.h);
    EXPECT_EQ(corner.y, frame.top + viewOrigin.v);
    EXPECT_EQ(os::SurfaceCaptionRect(surface).bottom, corner.y);

    // Dragged by its caption, the window and its location move along. (The start's splash, which holds
    // the mouse until a press, is long gone when a player gets here.)
    CloseSplash();
    const os::IntRect caption = os::SurfaceCaptionRect(surface);
    const int grabX = caption.left + 20, grabY = caption.top + 5;
    os::headless::QueueMouseDown(os::NowMs() + 1, grabX, grabY);
    os::headless::QueueMouseMove(os::NowMs() + 20, grabX + 30, grabY + 12);
    os::headless::QueueMouseUp(os::NowMs() + 40, grabX + 30, grabY + 12);
    os::RunLoopFor(100, FrameworkIdleFunc());
    EXPECT_EQ(os::SurfaceFrameOrigin(surface).x, corner.x + 30);
    EXPECT_EQ(os::SurfaceFrameOrigin(surface).y, corner.y + 12);
    EXPECT_EQ(gHelpMgr->fHelpWindow->GetFrame().left, frame.left + 30);
    EXPECT_EQ(gHelpMgr->fHelpWindow->GetFrame().top, frame.top + 12);
    CheckFrame("help-caption-moved", 0x1e87e0f8825ae8f1ull);

    // The close box: the window is gone and the manager makes a new one next time.
    const os::IntRect box = os::SurfaceCloseBoxRect(surface);
    ASSERT_FALSE(box.IsEmpty());
    os::headless::QueueClick(os::NowMs() + 1, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
    os::RunLoopFor(100, FrameworkIdleFunc());
    EXPECT_EQ(gHelpMgr->fHelpWindow, nullptr);
    EXPECT_FALSE(os::SurfaceExists(surface));
    gHelpMgr->ShowTopic(gHelpMgr->TopicAt(1));
    EXPECT_NE(gHelpMgr->fHelpWindow, nullptr);
}

TEST_F(HelpInGameTest, TheQueryButtonShowsTheScreensHelp)
{
    gSimMgr->fOptions[kOptionBriefings] = 0;
    gViewMgr->ShowScreen(kScreenTransport, kPower);
    ASSERT_EQ(gHelpMgr->fHelpWindow, nullptr);
    gSimMgr->fRunningPhase = kOptPhTransport;
    auto* toolbar = new TToolBarCluster;
    toolbar->Init(nullptr, Point{0, 0}, Point{64, 91});
    auto* query = new TPictureButton;
    query->TPicture::Init(toolbar, Point{5, 32}, Point{31, 51}, 0, 0, 4145);
    query->fIdentifier = MakeFourCC("quer");
    toolbar->DoEvent(10, query, nullptr);
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Page()->fTopic->fId, 3130);
    EXPECT_EQ(Page()->fTopic->fShown, 1);
    // Asked again with every topic of the screen seen, the last seen one again.
    toolbar->DoEvent(10, query, nullptr);
    EXPECT_EQ(Page()->fTopic->fId, 3130);
    toolbar->Free();
}

// The query window's game reference, clicked as a person does, opens the reference's first topic; its links
// lead on along the chain and back.
TEST_F(HelpInGameTest, TheQueryWindowsReferenceOpensTheGameHelpWhoseLinksLeadOnAndBack)
{
    gSimMgr->fOptions[kOptionBriefings] = 0;
    gViewMgr->ShowScreen(kScreenMainMap, kPower);
    ASSERT_EQ(gHelpMgr->fHelpWindow, nullptr);
    CloseSplash();
    constexpr os::TargetId kWatcher = 0x7FFF7A3C;
    static bool sPressed;
    sPressed = false;
    os::SetMessageHandler(kWatcher, [](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER || gModalWindows.empty() || sPressed) return 0;
        sPressed = true;
        ClickOn(gModalWindows.front()->FindSubView(MakeFourCC("oref")));
        return 0;
    });
    os::SetTimer(kWatcher, 1, 20);
    gViewMgr->ShowQueryFloater();
    os::SetMessageHandler(kWatcher, {});
    EXPECT_TRUE(sPressed);
    EXPECT_TRUE(gModalWindows.empty()) << "the query window closed";
    ASSERT_NE(Page(), nullptr);
    ASSERT_NE(Page()->fTopic, nullptr);
    EXPECT_EQ(Page()->fTopic->fId, 3090);
    EXPECT_EQ(Page()->fTopic->fScreenId, kHelpReferenceScreen);
    EXPECT_FALSE(Shown(Page(), "prev"));
    ClickOn(Page()->FindSubView(MakeFourCC("next")));
    EXPECT_EQ(Page()->fTopic->fId, 3100);
    ASSERT_TRUE(Shown(Page(), "prev"));
    ClickOn(Page()->FindSubView(MakeFourCC("prev")));
    EXPECT_EQ(Page()->fTopic->fId, 3090);
    EXPECT_EQ(Text(Page(), "subj"), Entry(3090, 1));
}

// The query window's newspaper button, with no page made this turn, says there is none; past the first turn
// its deal button opens the deal book.
TEST_F(HelpInGameTest, TheQueryWindowsNewspaperButtonSaysWhenThereIsNoneAndItsDealButtonOpensTheDealBook)
{
    gSimMgr->fOptions[kOptionBriefings] = 0;
    gViewMgr->ShowScreen(kScreenMainMap, kPower);
    CloseSplash();
    ASSERT_NE(gNewsMgr, nullptr);
    gNewsMgr->fPagesMade = 0;
    constexpr os::TargetId kWatcher = 0x7FFF7A3D;
    static std::vector<FourCC> sButtons;
    static std::vector<std::string> sTexts;
    sTexts.clear();
    os::SetMessageHandler(kWatcher, [](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
        TWindow* window = gModalWindows.front();
        if (auto* info = dynamic_cast<TStaticText*>(window->FindSubView(MakeFourCC("info")))) {
            sTexts.push_back(info->GetText());
            window->Dismiss(MakeFourCC("okay"), true);
        } else if (!sButtons.empty()) {
            const FourCC id = sButtons.front();
            sButtons.erase(sButtons.begin());
            ClickOn(window->FindSubView(id));
        }
        return 0;
    });
    os::SetTimer(kWatcher, 1, 20);
    sButtons = {MakeFourCC("news")};
    gViewMgr->ShowQueryFloater();
    os::RunLoopFor(200, FrameworkIdleFunc());
    ASSERT_EQ(sTexts.size(), 1u);
    EXPECT_EQ(sTexts[0], Entry(10078, 6));
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenMainMap);

    sButtons = {MakeFourCC("deal")};
    gViewMgr->ShowQueryFloater();
    os::RunLoopFor(300, FrameworkIdleFunc());
    os::SetMessageHandler(kWatcher, {});
    EXPECT_EQ(sTexts.size(), 1u) << "no message on the way";
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenDealBook);
}

TEST_F(HelpInGameTest, TheTerrainWindowListsATilesFactsAndFollowsTheMap)
{
    gSimMgr->fOptions[kOptionBriefings] = 0;
    gViewMgr->ShowScreen(kScreenMainMap, kPower);
    const int capital = gGreatPowers[kPower]->fCapitalTile;
    ASSERT_GE(capital, 0);
    // The world's names come from the clock: the frame's are fixed here.
    gMapMgr->SetProvinceName(gMapMgr->GetTile(capital)->fProvince, "Capital Province");
    gSimMgr->fCountryNames[kPower] = "Our Nation";
    gViewMgr->ShowTileInfo(capital);
    ASSERT_NE(gHelpMgr->fTerrainWindow, nullptr);
    auto* page =
        dynamic_cast<TTerrainHelpPicture*>(gHelpMgr->fTerrainWindow->FindSubView(MakeFourCC("DLOG")));
    ASSERT_NE(page, nullptr);
    // The capital's first fact, its button and its explanation.
    EXPECT_EQ(page->fItems[0], 17);
    EXPECT_EQ(Text(page, "i00a"), Entry(10069, 17));
    EXPECT_TRUE(Shown(page, "i00a"));
    EXPECT_EQ(Text(page, "item"), Entry(10069, 17));
    EXPECT_FALSE(Text(page, "titl").empty());
    CheckFrame("terrain", 0x216f1a630f32f103ull);
    // A click on the second fact's button explains that fact.
    CloseSplash();
    ASSERT_NE(page->fItems[1], 0);
    ClickOn(page->FindSubView(MakeFourCC("i00b")));
    EXPECT_EQ(Text(page, "item"), Entry(10069, page->fItems[1]));
    // The city site keeps it; another screen closes it.
    gHelpMgr->BriefScreen(kScreenCitySite);
    EXPECT_NE(gHelpMgr->fTerrainWindow, nullptr);
    gHelpMgr->BriefScreen(kScreenDiplomacy);
    EXPECT_EQ(gHelpMgr->fTerrainWindow, nullptr);
    // The player closes it with its close box; the next tile makes a new one.
    gViewMgr->ShowScreen(kScreenMainMap, kPower);
    gViewMgr->ShowTileInfo(capital);
    ASSERT_NE(gHelpMgr->fTerrainWindow, nullptr);
    CloseSplash();
    const os::IntRect box = os::SurfaceCloseBoxRect(gHelpMgr->fTerrainWindow->fHostWindow->Surface());
    ASSERT_FALSE(box.IsEmpty());
    os::headless::QueueClick(os::NowMs() + 1, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
    os::RunLoopFor(100, FrameworkIdleFunc());
    EXPECT_EQ(gHelpMgr->fTerrainWindow, nullptr);
}

TEST_F(HelpInGameTest, TheFactsOfATileAreCutAtTwelve)
{
    TMapMgr& map = *gMapMgr;
    int tile = -1;
    for (int t = 0; t < kNumTiles && tile < 0; ++t)
        if (map.GetTile(t)->fTerrain != kSeaTerrain) tile = t;
    ASSERT_GE(tile, 0);
    TileRec& rec = *map.GetTile(tile);
    rec.fFlags = kTileNationalCapital | kTilePort | kTileSettlementDrawn;
    rec.fPiece = 3;
    rec.fResource[0] = 2;
    rec.fResource[1] = 4;
    rec.fLandBuyer = 2;
    rec.fMoveArrow = 1;
    rec.fZoneMarker = 3;
    // Capital, class, river, two resources, port, settled, bought: 8; then the move arrow and the marker make
    // 10; civilians of every kind would add nine more, of which only two fit.
    const TerrainFacts facts = CollectTerrainFacts(map, tile);
    EXPECT_EQ(facts[0], 17);
    EXPECT_EQ(facts[1], rec.fTerrainClass + 1);
    EXPECT_EQ(facts[2], 22);
    EXPECT_EQ(facts[3], 19);
    EXPECT_EQ(facts[4], 18);
    EXPECT_EQ(facts[5], 20);
    EXPECT_EQ(facts[6], 29);
    int used = 0;
    for (int16_t f : facts) used += f != 0;
    EXPECT_LE(used, kTerrainFactSlots);
    EXPECT_EQ(facts[size_t(used - 1)], 44); // marker 3, the last fact that fit
}

} // namespace

// The H key asks for help as the query button does: a screen's help on a screen with that button, the
// query floater on the main map.
TEST_F(HelpInGameTest, TheHKeyShowsTheScreensHelpAndOnTheMainMapTheQueryFloater)
{
    gSimMgr->fOptions[kOptionBriefings] = 0;
    gViewMgr->ShowScreen(kScreenTransport, kPower);
    gSimMgr->fRunningPhase = kOptPhTransport;
    os::RunLoopFor(100, FrameworkIdleFunc());
    ASSERT_EQ(gHelpMgr->fHelpWindow, nullptr);
    os::headless::QueueKey(os::NowMs() + 1, 'H');
    os::RunLoopFor(100, FrameworkIdleFunc());
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Page()->fTopic->fId, 3130);
    gHelpMgr->CloseWindows();

    gViewMgr->ShowScreen(kScreenMainMap, kPower);
    os::RunLoopFor(100, FrameworkIdleFunc());
    static int posed = 0;
    posed = 0;
    constexpr os::TargetId kReader = 0x7FFF7A53;
    os::SetMessageHandler(kReader, [](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
        ++posed;
        gModalWindows.front()->Dismiss(MakeFourCC("okay"), true);
        return 0;
    });
    os::SetTimer(kReader, 1, 20);
    os::headless::QueueKey(os::NowMs() + 1, 'H');
    os::RunLoopFor(200, FrameworkIdleFunc());
    os::KillTimer(kReader, 1);
    os::SetMessageHandler(kReader, {});
    EXPECT_EQ(posed, 1) << "the query floater was posed";
}
