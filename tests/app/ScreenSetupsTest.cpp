// The screens' set-ups in the running program, on a computer-only game a few turns in: each screen (built
// from a small template of the test's own, as the screens' own templates are not all written) is shown and
// what its views show afterwards is checked as a table; then the edge cases of the board of trade, the map's
// buttons, the history and the technology page, the leave-taking of screens and the forwarders.
#include "GameFolderFixture.h"
#include "app/FrameShot.h"
#include "app/GameApp.h"
#include "app/ScreenSetupHooks.h"
#include "app/GameManagers.h"
#include "framework/McAppUI.h"
#include "framework/UScreenSetups.h"
#include "framework/USmallViews.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "framework/ViewTemplates.h"
#include "oslayer/App.h"
#include "oslayer/WindowMessages.h"
#include "platform/WAssetMgr.h"
#include "world/countries/UGreatPower.h"
#include "world/industry/UCity.h"
#include "world/managers/TTechMgr.h"
#include "world/map/UMap.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the screens' own views were handed, in order.
std::vector<std::string> gProbeLog;

// Stands in a template for any of the screens' own views: records what the set-ups hand it.
class TSetupProbe : public TPicture, public TScreenContent, public TDialogContent {
public:
    static const os::RuntimeClass kRuntimeClass;
    // Returning the probe's own class record, not the inherited one of TPicture, keeps run-time
    // class queries on a probe from answering TPicture.
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    TObject* Clone() const override { return new TSetupProbe(*this); }

    // The set-ups of the diplomacy screen and of the battle report both come through here: the
    // table expects "main: country 1" for power 1 and "main: country 4" for argument 4.
    void SetShownCountry(int16_t country) override { Log("country " + std::to_string(country)); }
    // Logs its three numbers in the order given and answers true. ShowDiplomacyFor(1, 9, 302) must
    // arrive here as "offer 1 9 302", after SetShownCountry has logged "country 1".
    bool ShowOffer(int32_t power, int32_t country, int32_t code) override
    {
        Log("offer " + std::to_string(power) + " " + std::to_string(country) + " " + std::to_string(code));
        return true;
    }
    // Takes four numbers where ShowOffer takes three, and logs under another word, so the log
    // tells which of the two forwarders was called: ShowDiplomacyOffer(1, 9, 10, 3) gives "ask 1 9
    // 10 3".
    bool AskOffer(int32_t from, int32_t to, int32_t kind, int32_t subject) override
    {
        Log("ask " + std::to_string(from) + " " + std::to_string(to) + " " + std::to_string(kind) + " " +
            std::to_string(subject));
        return true;
    }
    void StartVoteCount() override { Log("vote"); }
    void SetUpForPower(int32_t power) override { Log("deals " + std::to_string(power)); }
    void SetUpPage(int16_t page) override { Log("page " + std::to_string(page)); }
    void FillItems(int32_t power) override { Log("store " + std::to_string(power)); }
    void TakeCity(const std::any& city, TWindow* window) override
    {
        // The pointer form of any_cast gives null instead of throwing when the any holds another
        // type. A wrong type and a null TCity pointer therefore both read "none", and a good city
        // with its window reads "city yes window".
        const auto* c = std::any_cast<TCity*>(&city);
        Log(std::string("city ") + (c && *c ? "yes" : "none") + (window ? " window" : ""));
    }
    void BuildPanels() override { Log("panels"); }
    void SelectNextUnit() override { Log("next unit"); }
    void TakeMessage(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) override
    {
        Log("message " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " +
            std::to_string(d) + " " + std::to_string(e));
    }
    // Logs the size alone, not the position. On the test's battle screen the expected "clip
    // 500x400" is the size of the 'DLOG' picture, which stands at 10, 20 inside 'fram'.
    void TakeClipRegion(const Rect& frame) override
    {
        Log("clip " + std::to_string(frame.right - frame.left) + "x" +
            std::to_string(frame.bottom - frame.top));
    }
    void SetUpDialog(const std::any& record, int32_t a, int32_t b) override
    {
        // As in TakeCity, a record that is not a TTown pointer and a null one both read "none".
        // The capital-site screen must give "dialog town 0 0".
        const auto* town = std::any_cast<TTown*>(&record);
        Log(std::string("dialog ") + (town && *town ? "town" : "none") + " " + std::to_string(a) + " " +
            std::to_string(b));
    }

private:
    void Log(const std::string& what)
    {
        // The identifier is unpacked from its highest byte down, the reverse of Four below, so
        // each entry starts with the view's id as the templates spell it: "main: vote", "page:
        // store 1". Several probes can stand on one screen, and the prefix tells them apart.
        const uint32_t id = fIdentifier;
        const char name[5] = {char(id >> 24), char(id >> 16), char(id >> 8), char(id), 0};
        gProbeLog.push_back(std::string(name) + ": " + what);
    }
};
// The templates name the class by this string, so it must stay equal to the "TSetupProbe" passed
// to Pane.
const os::RuntimeClass TSetupProbe::kRuntimeClass = os::DeclareClass<TSetupProbe, TPicture>("TSetupProbe");
// Must stand after kRuntimeClass: statics of one source file are initialised in the order they are
// written, and the registrar takes that record.
const os::ClassRegistrar sRegisterTSetupProbe(TSetupProbe::kRuntimeClass);

// Packs four characters with the first in the highest byte: "main" becomes 0x6D61696E. It takes a
// pointer, so ids built or looped over at run time can use it. Four characters are read without a
// length check, so shorter ids are padded with a space, as in "oil ". The uint8_t casts keep a
// negative char from spreading its sign over the other bytes.
FourCC Four(const char* s)
{
    return (FourCC(uint8_t(s[0])) << 24) | (FourCC(uint8_t(s[1])) << 16) | (FourCC(uint8_t(s[2])) << 8) |
           FourCC(uint8_t(s[3]));
}

// Makes one entry of a template's flat list. The ids are turned into numbers here, so the strings
// need not outlive the call; HistoryLines relies on this with a local buffer.
PaneSpec Pane(uint8_t depth, const char* cls, const char* tag, const char* id, int32_t l, int32_t t,
              int32_t w, int32_t h, int32_t picture = -1)
{
    PaneSpec p;
    // The nesting is carried by this depth and not by the list's shape, so the order of the panes
    // matters: the buttons of a panel are pushed straight after it, one level deeper.
    p.fDepth = depth;
    p.fClass = cls;
    p.fTag = Four(tag);
    p.fIdentifier = Four(id);
    p.fLeft = l;
    p.fTop = t;
    p.fWidth = w;
    p.fHeight = h;
    // Every pane starts enabled, so a disabled 'dipl' on the diplomacy screen can only be the work
    // of the set-up, while 'trad' there stays as built.
    p.fEnabled = true;
    // With -1 the field keeps the default of PaneSpec, for views that have no picture.
    if (picture != -1) p.fPicture = picture;
    return p;
}

// A screen of the test's own: the views every set-up looks for, then the screen's own.
ViewTemplate TestScreen(int16_t number, std::vector<PaneSpec> own)
{
    std::vector<PaneSpec> panes = {
        Pane(0, "TView", "view", "scrn", 0, 0, 640, 480),
        Pane(1, "TSetupProbe", "pict", "main", 0, 0, 640, 480, 4599),
        Pane(2, "TUpDownPictureButton", "pict", "quer", 600, 10, 30, 24, 9410),
        Pane(2, "TDropShadowText", "stat", "titL", 20, 60, 200, 24),
        Pane(2, "TDropShadowText", "stat", "titR", 320, 60, 200, 24),
        Pane(2, "TStaticText", "stat", "text", 340, 100, 280, 300),
        Pane(1, "TToolBarCluster", "clus", "tool", 0, 0, 640, 48),
        Pane(1, "TToolBarCluster", "clus", "topB", 0, 48, 640, 24),
        Pane(1, "TInfoBarText", "tevw", "curs", 0, 446, 640, 30),
    };
    // The screen's own panes follow 'curs', a pane of depth 1, and every list given here starts at
    // depth 1 too, so they stand beside it and not inside it.
    for (PaneSpec& p : own) panes.push_back(p);
    return ViewTemplate{number, panes};
}

// The numbers are the buttons' plain pictures, from which the checks can be reckoned. For 'dipl'
// it is 9433: its own screen shows it pressed as 9434, and the map shows it not yet visited as
// 9441. The other three screens' buttons keep the same steps of 1 and 8; 'mmap' starts at 1049 and
// must become 9431 on the map.
std::vector<PaneSpec> ScreenButtons(int32_t depth = 1)
{
    return {Pane(uint8_t(depth), "TUpDownPictureButton", "pict", "dipl", 10, 400, 64, 40, 9433),
            Pane(uint8_t(depth), "TUpDownPictureButton", "pict", "trad", 80, 400, 64, 40, 9435),
            Pane(uint8_t(depth), "TUpDownPictureButton", "pict", "city", 150, 400, 64, 40, 9437),
            Pane(uint8_t(depth), "TUpDownPictureButton", "pict", "tran", 220, 400, 64, 40, 9439),
            Pane(uint8_t(depth), "TUpDownPictureButton", "pict", "mmap", 290, 400, 64, 40, 1049)};
}

// The three unit panels, 'uciv', 'uarm' and 'unav', repeat some ids among their buttons: 'dfnd'
// and 'done' stand in all three, 'latr' and 'garr' in two. An id alone therefore does not say
// which panel a button belongs to, and each loop has to follow its own panel's line.
std::vector<PaneSpec> MapPanels()
{
    std::vector<PaneSpec> p = ScreenButtons();
    p.push_back(Pane(1, "TToolBarCluster", "clus", "tbr1", 0, 72, 640, 24));
    p.push_back(Pane(1, "TUpDownPictureButton", "pict", "ZmOt", 360, 400, 30, 30, 9410));
    p.push_back(Pane(1, "TView", "view", "uciv", 512, 100, 128, 100));
    for (const char* id : {"latr", "dfnd", "done", "unit", "back", "garr"})
        p.push_back(Pane(2, "TUpDownPictureButton", "pict", id, 0, 0, 20, 20, 9410));
    p.push_back(Pane(1, "TView", "view", "uarm", 512, 200, 128, 100));
    for (const char* id : {"latr", "dfnd", "done", "pic0", "pic3", "pic9", "garr"})
        p.push_back(Pane(2, "TUpDownPictureButton", "pict", id, 0, 0, 20, 20, 9410));
    p.push_back(Pane(1, "TView", "view", "unav", 512, 300, 128, 100));
    for (const char* id : {"next", "dfnd", "done", "back", "bomb", "agr0", "agr1", "agr2"})
        p.push_back(Pane(2, "TUpDownPictureButton", "pict", id, 0, 0, 20, 20, 9410));
    return p;
}

// The seventeen rows run in one sequence that the help texts follow: 'rs0 ' to 'rs6 ' are items 0
// to 6 of list 10001, 'ma0 ' to 'ma5 ' items 7 to 12 and 'gd0 ' to 'gd3 ' items 13 to 16. Views of
// a kind lie on top of one another, which does no harm because the checks read the views' fields
// and not the painted frame.
std::vector<PaneSpec> TradeBoard()
{
    std::vector<PaneSpec> p = ScreenButtons();
    for (const char* id : {"topT", "comT", "ordT"})
        p.push_back(Pane(1, "TDropShadowText", "stat", id, 0, 80, 80, 20));
    for (const char* id : {"priT", "avaT", "qtyT"})
        p.push_back(Pane(1, "TStaticText", "stat", id, 0, 100, 80, 20));
    p.push_back(Pane(1, "TPicture", "pict", "mPic", 0, 120, 40, 40, 9410));
    p.push_back(Pane(1, "TDropShadowNumberText", "stat", "mCap", 40, 120, 40, 20));
    for (const char* id : {"food", "cott", "wool", "timb", "coal", "iron", "oil ", "fabr", "lumb", "stee"})
        p.push_back(Pane(1, "TPicture", "pict", id, 0, 160, 20, 20, 9410));
    for (const char* id : {"rs0 ", "rs1 ", "rs2 ", "rs3 ", "rs4 ", "rs5 ", "rs6 ", "ma0 ", "ma1 ", "ma2 ",
                           "ma3 ", "ma4 ", "ma5 ", "gd0 ", "gd1 ", "gd2 ", "gd3 "})
        p.push_back(Pane(1, "TView", "view", id, 100, 200, 400, 12));
    return p;
}

// Makes 26 lines, 'txtA' to 'txtZ', 12 apart: the first at 100, the last at 100 + 12 * 25 = 400.
std::vector<PaneSpec> HistoryLines()
{
    std::vector<PaneSpec> p;
    for (char c = 'A'; c <= 'Z'; ++c) {
        const char id[5] = {'t', 'x', 't', c, 0};
        PaneSpec line = Pane(1, "TStaticText", "stat", id, 20, 100 + 12 * (c - 'A'), 600, 12);
        // Hidden to begin with, so a line found shown after the set-up must have been shown by it,
        // and a line left alone can be told from a written one.
        line.fShown = false;
        p.push_back(line);
    }
    return p;
}

// The text page's end control, hidden as the page's template has it, and its seal.
std::vector<PaneSpec> TextPageControls()
{
    PaneSpec end = Pane(1, "TPictureButton", "pict", "end ", 8, 38, 31, 51, 9410);
    end.fShown = false;
    return {end, Pane(1, "TPicture", "pict", "patc", 584, 35, 52, 72, 9410)};
}

// The family is built at the first call and shared by the later ones, so the builder that Start
// installs can ask for it at every screen. A number not listed here, such as kScreenMovie, is left
// to the other builders.
const TemplateFamily& TestScreens()
{
    static const TemplateFamily family({
        TestScreen(kScreenMainMap, MapPanels()),
        TestScreen(kScreenDiplomacy, ScreenButtons()),
        TestScreen(kScreenTrade, TradeBoard()),
        TestScreen(kScreenCity, ScreenButtons()),
        TestScreen(kScreenTransport, ScreenButtons()),
        TestScreen(kScreenTechnology,
                   {Pane(1, "TSetupProbe", "pict", "page", 40, 80, 560, 300, 4599),
                    Pane(1, "TDropShadowText", "stat", "ttl1", 40, 60, 100, 20),
                    Pane(1, "TDropShadowText", "stat", "ttl2", 140, 60, 100, 20),
                    Pane(1, "TDropShadowText", "stat", "ttl3", 240, 60, 100, 20),
                    Pane(1, "TUpDownPictureButton", "pict", "end ", 560, 400, 61, 24, 9410)}),
        TestScreen(kScreenTextPage, TextPageControls()),
        TestScreen(kScreenHistory, HistoryLines()),
        TestScreen(kScreenStartMenu,
                   {Pane(1, "TUpDownPictureButton", "pict", "rand", 200, 100, 61, 24, 9410),
                    Pane(1, "TUpDownPictureButton", "pict", "quit", 200, 300, 61, 24, 9410),
                    Pane(1, "TUpDownPictureButton", "pict", "pref", 200, 340, 61, 24, 9410)}),
        TestScreen(kScreenDealBook, {}),
        TestScreen(kScreenCouncil, {}),
        TestScreen(kScreenNewspaper, {}),
        TestScreen(kScreenTradeRound, {}),
        TestScreen(kScreenBattleReport, {}),
        TestScreen(kScreenCitySite, {Pane(1, "TSetupProbe", "pict", "DLOG", 100, 100, 300, 200, 4599)}),
        TestScreen(kScreenBattle, {Pane(1, "TSetupProbe", "pict", "fram", 0, 0, 640, 480, 4599),
                                   Pane(2, "TPicture", "pict", "DLOG", 10, 20, 500, 400, 4599)}),
    });
    return family;
}

// One thing a view shows after its screen's set-up.
enum class Shows { kHelp, kPicture, kText, kShown, kEnabled, kMissing };
// One line of a check table. Trailing members may be left out: a help or text check gives fText,
// while the other kinds pass an empty text to reach fNumber, as in {"dipl", Shows::kEnabled, "",
// 0}. kMissing needs neither. fView is the full four-character id, with its trailing space where
// it has one.
struct ViewCheck {
    const char* fView;
    Shows fWhat;
    std::string fText = std::string(); // help or text
    int32_t fNumber = 0;               // picture, or 1/0 for shown and enabled
};
// List items as the checks name them (the data set's texts).
std::string ItemText(int32_t list, int32_t item)
{
    return ListItemText(list, item);
}

// Every test calls Start first, then shows screens through gViewMgr and reads the outcome from
// three places: the views themselves (Check), gProbeLog for what the probes were handed, and
// fBoxes for the message boxes that came up.
class ScreenSetupsTest : public GameFolderTest {
protected:
    void TearDown() override
    {
        // The watcher goes first, because its handler holds this fixture and looks at the
        // program's windows. The program then ends before the base class takes down the game
        // folder it was run from.
        os::SetMessageHandler(kBoxWatcher, {});
        // fApp is still null when a test ends before Start has made it.
        if (fApp) fApp->ExitInstance(0);
        fApp.reset();
        GameFolderTest::TearDown();
    }
    // The program, a computer-only game three turns in, and the test's own screens.
    void Start()
    {
        fApp = std::make_unique<CGameApp>(std::vector<std::string>{});
        ASSERT_TRUE(fApp->InitInstance());
        // The test's screens come before the game's own, which build some of the same numbers.
        gViewFactory->fBuilders.insert(
            gViewFactory->fBuilders.begin(),
            [](CHostWindow* host, int32_t number) { return TestScreens().Build(host, number); });
        os::RunLoopFor(1000, FrameworkIdleFunc());
        {
            // The block ends the THeadlessGame object but not the game: the managers and powers it
            // filled are globals, which the rest of Start and the tests go on using.
            THeadlessGame game;
            std::string error;
            ASSERT_TRUE(game.NewGame("Setups", 2, &error)) << error;
            AutoPlayResult result;
            AutoPlayOptions options;
            game.RunTurns(3, result, options);
            ASSERT_GE(gSimMgr->GetTurn(), 3);
        }
        // The autoplay is a computer-only game, so the power whose screens are shown has to be
        // named here. The expected logs carry its number, as in "country 1" and "store 1".
        gSimMgr->SetCurrentPower(kPower);
        // Forgets any visits so far, because the first case of the table expects the map's buttons
        // in their not-visited state and the flags at 0.
        gSimMgr->fNoticeFlags = 0;
        gProbeLog.clear();
        // Message boxes are looked at and closed while they are up.
        os::SetMessageHandler(kBoxWatcher, [this](const os::Message& m) -> intptr_t {
            // The timer ticks whether or not a box is up, so a tick with no modal window does
            // nothing.
            if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
            TWindow* box = gModalWindows.front();
            auto* info = dynamic_cast<TStaticText*>(box->FindSubView(MakeFourCC("info")));
            // A box without an 'info' text is still recorded, so the tests that count boxes notice
            // it.
            fBoxes.push_back(info ? info->GetText() : std::string("(no text)"));
            // Answering the box lets the call that posed it return. Nobody is there to click, so a
            // ShowScreen that poses a box would otherwise wait in it for good.
            box->Dismiss(MakeFourCC("okay"), true);
            return 0;
        });
        os::SetTimer(kBoxWatcher, 1, 20);
    }
    // Looks the view up afresh by its id on each call, as showing another screen replaces the
    // views. It returns void, which the ASSERT macros need in order to leave it early; the trace
    // adds the view's id to a failure.
    static void Check(const ViewCheck& c)
    {
        SCOPED_TRACE(c.fView);
        TView* view = TViewMgr::FindMainSubview(Four(c.fView));
        // Handled before the null check below, since here a null view is the wanted result. The
        // case in the switch is there only to name every value.
        if (c.fWhat == Shows::kMissing) {
            EXPECT_EQ(view, nullptr);
            return;
        }
        ASSERT_NE(view, nullptr);
        switch (c.fWhat) {
        case Shows::kHelp:
            EXPECT_EQ(view->fHelpText, c.fText);
            break;
        case Shows::kPicture:
            // A view of the wrong class fails here, before the next line would follow a null
            // pointer.
            ASSERT_NE(dynamic_cast<TPicture*>(view), nullptr);
            EXPECT_EQ(dynamic_cast<TPicture*>(view)->fPictureId, c.fNumber);
            break;
        case Shows::kText:
            // Also covers the drop-shadow texts and the number text 'mCap', whose figure is
            // compared as the string "6".
            ASSERT_NE(dynamic_cast<TStaticText*>(view), nullptr);
            EXPECT_EQ(dynamic_cast<TStaticText*>(view)->GetText(), c.fText);
            break;
        case Shows::kShown:
            EXPECT_EQ(view->fShown, c.fNumber != 0);
            break;
        case Shows::kEnabled:
            EXPECT_EQ(view->IsEnabled(), c.fNumber != 0);
            break;
        case Shows::kMissing:
            break;
        }
    }

    static constexpr int16_t kPower = 1;
    static constexpr os::TargetId kBoxWatcher = 0x7FFF7A01;
    std::unique_ptr<CGameApp> fApp;
    // Texts of the boxes in the order they were closed. Nothing empties it during a test, so the
    // sizes compared are running totals.
    std::vector<std::string> fBoxes;
};

TEST_F(ScreenSetupsTest, EachScreensSetupFillsItsViewsFromTheGame)
{
    Start();
    TGreatPower* power = gGreatPowers[kPower];
    ASSERT_NE(power, nullptr);
    ASSERT_NE(power->fCity, nullptr);
    // The history's words and the trade screen's figures come from the game as the cases leave it.
    power->fHistory = {{2, 2, 1, 1}, {2, 3, 4, 2}};
    // Shown by 'mCap' as "6". It must not be 0: a board of trade without merchant ships poses a
    // box of its own, and the count at the end of this test allows for one box in all.
    power->fMerchantCapacity = 6;
    // Kept to show at the end that going through all the screens did not move the turn on.
    const int32_t t = gSimMgr->GetTurn();

    struct Case {
        // What the argument means depends on the screen: a power for most, a technology for the
        // text page, a page for the newspaper, a country for the battle report.
        int32_t fScreen, fArgument;
        std::function<void()> fBefore; // the game as the case wants it, before the screen is shown
        std::vector<ViewCheck> fViews; // what the views show afterwards
        // Compared whole and in order, so an empty list demands that the probes were handed
        // nothing.
        std::vector<std::string> fLog; // what the screens' own views were handed
        // The flags add up from case to case: the trade screen's case expects the diplomacy bit as
        // well, because that screen was shown before it.
        uint32_t fFlagsAfter;          // the turn's visit flags afterwards
    };
    // A callable that does nothing, since the loop calls fBefore without asking; an empty
    // std::function would throw.
    const std::function<void()> nothing = [] {};
    // The cases are steps of one run and cannot be reordered freely. The map comes first while
    // nothing is visited, again after the diplomacy screen to show that button visited, and the
    // second trade case builds on the stock set by the first.
    const Case kCases[] = {
        // Nothing visited yet: the map's buttons show their not-visited pictures and help.
        {kScreenMainMap,
         kPower,
         nothing,
         {{"dipl", Shows::kPicture, "", 9441},
          {"trad", Shows::kPicture, "", 9443},
          {"city", Shows::kPicture, "", 9445},
          {"tran", Shows::kPicture, "", 9447},
          {"mmap", Shows::kPicture, "", 9431},
          {"dipl", Shows::kHelp, ItemText(10032, 24)},
          {"trad", Shows::kHelp, ItemText(10032, 23)},
          {"tran", Shows::kHelp, ItemText(10032, 26)},
          {"mmap", Shows::kHelp, ItemText(10034, 12)},
          {"ZmOt", Shows::kHelp, ItemText(10034, 5)},
          {"latr", Shows::kHelp, ItemText(10034, 0)},
          {"unit", Shows::kHelp, ItemText(10034, 14)},
          {"pic3", Shows::kHelp, ItemText(10022, 3)},
          {"agr2", Shows::kHelp, ItemText(10034, 11)},
          {"bomb", Shows::kHelp, ItemText(10034, 8)},
          {"main", Shows::kHelp, ""}},
         {"main: panels", "main: next unit"},
         0},
        // The diplomacy screen: its own button pressed and disabled, the map shows the power.
        {kScreenDiplomacy,
         kPower,
         nothing,
         {{"dipl", Shows::kPicture, "", 9434},
          {"dipl", Shows::kEnabled, "", 0},
          {"dipl", Shows::kHelp, ItemText(10032, 28)},
          {"quer", Shows::kHelp, ItemText(10032, 2)},
          {"trad", Shows::kEnabled, "", 1}},
         {"main: country 1"},
         kVisitedDiplomacy},
        // ... and back on the map its button shows it visited.
        {kScreenMainMap,
         kPower,
         nothing,
         {{"dipl", Shows::kPicture, "", 9433},
          {"dipl", Shows::kHelp, ItemText(10032, 20)},
          {"trad", Shows::kPicture, "", 9443}},
         {"main: panels", "main: next unit"},
         kVisitedDiplomacy},
        // The board of trade with plenty in store and no oil: no oil and fuel rows, nothing short.
        {kScreenTrade,
         kPower,
         [] {
             TCity* city = gGreatPowers[kPower]->fCity;
             // With 5000 of everything no commodity can be short, so the warning pictures such as
             // 'food' and 'coal' must be hidden.
             for (int c = 0; c < kNumCommodities; ++c) city->Stock(c) = 5000;
             // Without oil in the world the rows 'rs6 ' and 'ma5 ' must be gone altogether, not
             // merely hidden, which is why their checks are kMissing.
             gTechMgr->fWorldHasTech[kTechOil] = 0;
         },
         {{"trad", Shows::kPicture, "", 9436},
          {"trad", Shows::kHelp, ItemText(10032, 27)},
          {"topT", Shows::kText, ItemText(10033, 12)},
          {"qtyT", Shows::kText, ItemText(10033, 17)},
          {"mPic", Shows::kHelp, ItemText(10033, 3)},
          {"mCap", Shows::kText, "6"},
          {"rs6 ", Shows::kMissing},
          {"ma5 ", Shows::kMissing},
          {"rs0 ", Shows::kHelp, ItemText(10001, 0)},
          {"gd3 ", Shows::kHelp, ItemText(10001, 16)},
          {"food", Shows::kShown, "", 0},
          {"food", Shows::kHelp, ItemText(10033, 8)},
          {"coal", Shows::kShown, "", 0},
          {"coal", Shows::kHelp, ""}},
         {},
         kVisitedDiplomacy | kVisitedTrade},
        // Coal runs short of what the steel mill works, and the oil rows are back once oil exists.
        {kScreenTrade,
         kPower,
         [] {
             // Shown anew (a refresh keeps the rows the screen has).
             gViewMgr->ShowScreen(kScreenMainMap, kPower);
             TCity* city = gGreatPowers[kPower]->fCity;
             // Only commodity 3 is emptied; the others keep the 5000 of the earlier case. So with
             // capacity 2 at 4 'coal' must be shown, while 'iron' stays hidden.
             city->Stock(3) = 0;
             city->fCapacity[2] = 4;
             gTechMgr->fWorldHasTech[kTechOil] = 1;
         },
         {{"coal", Shows::kShown, "", 1},
          {"coal", Shows::kHelp, ItemText(10033, 22)},
          {"iron", Shows::kShown, "", 0},
          {"rs6 ", Shows::kHelp, ItemText(10001, 6)},
          {"ma5 ", Shows::kHelp, ItemText(10001, 12)}},
         {},
         kVisitedDiplomacy | kVisitedTrade},
        {kScreenCity,
         kPower,
         nothing,
         {{"city", Shows::kPicture, "", 9438}, {"city", Shows::kHelp, ItemText(10032, 29)}},
         {"main: city yes window"},
         kVisitedDiplomacy | kVisitedTrade | kVisitedCity},
        {kScreenTransport,
         kPower,
         nothing,
         {{"tran", Shows::kPicture, "", 9440},
          {"titL", Shows::kText, ItemText(10037, 5)},
          {"titR", Shows::kText, ItemText(10037, 6)}},
         {},
         kVisitedDiplomacy | kVisitedTrade | kVisitedCity | kVisitedTransport},
        {kScreenTechnology,
         kPower,
         nothing,
         {{"ttl1", Shows::kText, ItemText(10063, 4)},
          {"ttl3", Shows::kText, ItemText(10063, 6)},
          {"end ", Shows::kHelp, ItemText(10032, 12)},
          {"page", Shows::kHelp, ""}},
         {"page: store 1"},
         kVisitedDiplomacy | kVisitedTrade | kVisitedCity | kVisitedTransport | kVisitedTechnology},
        // Technology 5's page: its picture and its name above its description; the hidden end control over
        // the face the picture draws says where it leads, the seal what it is.
        {kScreenTextPage,
         5,
         nothing,
         {{"main", Shows::kPicture, "", 2204},
          {"text", Shows::kText, ItemText(10002, 5) + "\r\r" + ItemText(10062, 4)},
          {"end ", Shows::kShown, "", 0},
          {"end ", Shows::kHelp, ItemText(10032, 46)},
          {"patc", Shows::kHelp, ItemText(10032, 47)}},
         {},
         kVisitedDiplomacy | kVisitedTrade | kVisitedCity | kVisitedTransport | kVisitedTechnology},
        {kScreenHistory,
         kPower,
         nothing,
         {{"txtA", Shows::kText, "Turn 2: 1 " + ItemText(10008, 1)},
          {"txtB", Shows::kText, "Turn 2: 2 regiments of " + ItemText(10007, 4)},
          {"txtB", Shows::kShown, "", 1},
          {"txtC", Shows::kShown, "", 0}},
         {},
         kVisitedDiplomacy | kVisitedTrade | kVisitedCity | kVisitedTransport | kVisitedTechnology},
        {kScreenStartMenu,
         0,
         nothing,
         {{"rand", Shows::kHelp, ItemText(10039, 0)},
          {"quit", Shows::kHelp, ItemText(10039, 9)},
          {"pref", Shows::kHelp, ItemText(10051, 8)},
          {"main", Shows::kHelp, ""}},
         {},
         kVisitedDiplomacy | kVisitedTrade | kVisitedCity | kVisitedTransport | kVisitedTechnology},
        {kScreenDealBook,
         2,
         nothing,
         {{"titL", Shows::kText, ItemText(10049, 0)}, {"quer", Shows::kHelp, ItemText(10032, 2)}},
         {"main: deals 2"},
         kVisitedDiplomacy | kVisitedTrade | kVisitedCity | kVisitedTransport | kVisitedTechnology},
        {kScreenCouncil,
         kPower,
         nothing,
         {},
         {"main: vote"},
         kVisitedDiplomacy | kVisitedTrade | kVisitedCity | kVisitedTransport | kVisitedTechnology},
        {kScreenNewspaper,
         3,
         nothing,
         {},
         {"main: page 3"},
         kVisitedDiplomacy | kVisitedTrade | kVisitedCity | kVisitedTransport | kVisitedTechnology},
        {kScreenTradeRound,
         kPower,
         nothing,
         {{"main", Shows::kHelp, ""}},
         {},
         kVisitedDiplomacy | kVisitedTrade | kVisitedCity | kVisitedTransport | kVisitedTechnology},
        {kScreenBattleReport,
         4,
         nothing,
         {},
         {"main: country 4"},
         kVisitedDiplomacy | kVisitedTrade | kVisitedCity | kVisitedTransport | kVisitedTechnology},
        {kScreenCitySite,
         kPower,
         nothing,
         {},
         {"DLOG: dialog town 0 0", "main: panels"},
         kVisitedDiplomacy | kVisitedTrade | kVisitedCity | kVisitedTransport | kVisitedTechnology},
        {kScreenBattle,
         0,
         nothing,
         {},
         {"fram: clip 500x400"},
         kVisitedDiplomacy | kVisitedTrade | kVisitedCity | kVisitedTransport | kVisitedTechnology},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fScreen);
        // Runs before the log is cleared, so a screen shown inside it, as the second trade case
        // does with the map, leaves no entries in the log that is compared.
        c.fBefore();
        gProbeLog.clear();
        gViewMgr->ShowScreen(c.fScreen, c.fArgument);
        // Stops the test if the screen did not come up, since the checks would then read another
        // screen's views.
        ASSERT_EQ(gViewMgr->fCurrentScreen, c.fScreen);
        // Most screens make their 'curs' the info bar.
        const std::vector<int32_t> withoutInfoBar = {kScreenHistory, kScreenNewspaper, kScreenCitySite,
                                                     kScreenBattle};
        // The four screens listed are left out of the comparison; for the others the global must
        // point at the very view now on screen, not at one of the screen before.
        if (std::find(withoutInfoBar.begin(), withoutInfoBar.end(), c.fScreen) == withoutInfoBar.end()) {
            EXPECT_EQ(gInfoBar, TViewMgr::FindMainSubview(MakeFourCC("curs")));
        }
        for (const ViewCheck& v : c.fViews) {
            // An expected help text that came back empty would match a view nobody had filled, and
            // the check would prove nothing. 'main', 'page' and 'coal' are excepted because the
            // table does expect empty help there. Comparing with std::string compares the
            // characters and not the pointers.
            if (v.fWhat == Shows::kHelp && v.fView != std::string("main") && v.fView != std::string("page") &&
                v.fView != std::string("coal")) {
                EXPECT_FALSE(v.fText.empty()) << v.fView << ": the data set holds the text";
            }
            Check(v);
        }
        EXPECT_EQ(gProbeLog, c.fLog);
        EXPECT_EQ(gSimMgr->fNoticeFlags, c.fFlagsAfter);
        // For a person to look at: the frame once the screen is painted.
        if (const char* dir = std::getenv("TV_FRAME_DIR")) {
            // Lets the loop paint before the picture is taken. This comes after the case's
            // comparisons, so it cannot change what they saw.
            os::RunLoopFor(30, FrameworkIdleFunc());
            WriteFrameShot(std::string(dir) + "/setup-" + std::to_string(c.fScreen) + ".bmp");
        }
    }
    EXPECT_EQ(t, gSimMgr->GetTurn());
    // The capital-site screen highlighted the power's possible sites and explained the choice.
    EXPECT_TRUE(gMapMgr->fMaskActive);
    int selectable = 0;
    for (int tile = 0; tile < kNumTiles; ++tile) {
        const TileRec& rec = gMapMgr->fTiles[size_t(tile)];
        // A highlight of 0 marks a tile that may be chosen; the rest of the map carries another
        // value and is passed over.
        if (rec.fHighlight != 0) continue;
        ++selectable;
        EXPECT_EQ(rec.fOwner, kPower) << tile;
        EXPECT_TRUE(rec.fTerrain != 2 && rec.fTerrain != 3 && rec.fTerrain != 4) << tile;
        EXPECT_TRUE(gMapMgr->CanHaveOwnWatersPort(tile)) << tile;
    }
    // Without this the loop would also pass on a map where no tile was left to choose, having
    // checked nothing.
    EXPECT_GT(selectable, 0);
    // One box over the whole table: the capital-site screen's explanation. A box posed by any
    // other screen would raise the count.
    ASSERT_EQ(fBoxes.size(), 1u);
    EXPECT_EQ(fBoxes[0], ItemText(10047, 3));
}

TEST_F(ScreenSetupsTest, ABoardOfTradeWithoutMerchantShipsSaysSoOnceAndOpensNoBid)
{
    Start();
    gGreatPowers[kPower]->fMerchantCapacity = 0;
    gViewMgr->ShowScreen(kScreenTrade, kPower);
    // The box was posed and closed inside ShowScreen, so its text is already here when the call
    // returns.
    ASSERT_EQ(fBoxes.size(), 1u);
    EXPECT_EQ(fBoxes[0], ItemText(10033, 18));
    // Expected as a plain 5 here, unlike further down, where the counter must equal the number of
    // open bids.
    EXPECT_EQ(gViewMgr->GetCounter(), 5);
    // With ships again the counter counts the open buy bids.
    gGreatPowers[kPower]->fMerchantCapacity = 4;
    // The trade screen is already up, so this refreshes it. The bids counted below are still those
    // of kPower, although the argument is -1.
    gViewMgr->ShowScreen(kScreenTrade, -1);
    // Still the one box from before: with ships there is nothing to say.
    EXPECT_EQ(fBoxes.size(), 1u);
    int16_t open = 0;
    // A bid of -1 is an open buy bid; any other value adds nothing.
    for (int c = 0; c < kTradeRowCount; ++c) open += gGreatPowers[kPower]->GetTradeBid(c) == -1 ? 1 : 0;
    EXPECT_EQ(gViewMgr->GetCounter(), open);
    // A refresh leaves the own button pressed once, not twice.
    auto* trade = dynamic_cast<TPicture*>(TViewMgr::FindMainSubview(MakeFourCC("trad")));
    ASSERT_NE(trade, nullptr);
    // The button's picture went from 9435 to 9436 when the screen was first shown. Stepping it
    // again at the refresh would give 9437, which is the city button's picture.
    EXPECT_EQ(trade->fPictureId, 9436);
}

// Entries keep the line of their own place and do not move up: of 25 entries the first 25 - 21 = 4
// are dropped, so 'txtA' to 'txtD' stay hidden, entry 5 stands in 'txtE' and entry 25 in 'txtY'.
// 'txtZ' has no entry.
TEST_F(ScreenSetupsTest, AHistoryOfTwentyFiveEntriesShowsTheLastTwentyOne)
{
    Start();
    std::vector<HistoryRec>& history = gGreatPowers[kPower]->fHistory;
    history.clear();
    // The first member is the turn and the last the count, both i here, so that every line's text
    // is different: entry 5 reads "Turn 5: 5 ", with nothing after the last space.
    for (int16_t i = 1; i <= 25; ++i) history.push_back({i, 4, 0, i});
    gViewMgr->ShowScreen(kScreenHistory, kPower);
    for (char c = 'A'; c <= 'Z'; ++c) {
        const char id[5] = {'t', 'x', 't', c, 0};
        auto* line = dynamic_cast<TStaticText*>(TViewMgr::FindMainSubview(Four(id)));
        ASSERT_NE(line, nullptr);
        const int entry = c - 'A' + 1;
        SCOPED_TRACE(entry);
        // Lines outside this range must be both hidden and empty, which the next two checks ask
        // for.
        const bool written = entry >= 5 && entry <= 25;
        EXPECT_EQ(line->fShown, written);
        EXPECT_EQ(line->GetText(), written
                                       ? "Turn " + std::to_string(entry) + ": " + std::to_string(entry) + " "
                                       : std::string());
    }
    // A history shorter than the screen writes what there is; an empty one writes nothing.
    history.resize(2);
    history.clear();
    // Going by way of the map builds the history screen anew with its lines hidden. A mere refresh
    // would keep the views of the first showing, with their lines shown.
    gViewMgr->ShowScreen(kScreenMainMap, kPower);
    gViewMgr->ShowScreen(kScreenHistory, kPower);
    auto* first = dynamic_cast<TStaticText*>(TViewMgr::FindMainSubview(MakeFourCC("txtA")));
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->fShown);
}

TEST_F(ScreenSetupsTest, TheTechnologyPageOfTechnologyZeroHasNoDescription)
{
    Start();
    struct PageCase {
        int32_t fTechnology;
        int32_t fPicture;
        std::string fText;
    };
    // The description is item technology - 1 of list 10062: 28 reads item 27 and 13 reads item 12,
    // so technology 0 has none and its text ends after the two line breaks. The pictures do not
    // follow the technology's number in step: 0 gives 2199, but 13 gives 2218 and 28 gives 2226.
    const PageCase kCases[] = {
        {0, 2199, ItemText(10002, 0) + "\r\r"},
        {28, 2226, ItemText(10002, 28) + "\r\r" + ItemText(10062, 27)},
        {13, 2218, ItemText(10002, 13) + "\r\r" + ItemText(10062, 12)},
        // Outside the table: the page keeps its picture and its texts read empty.
        {40, 4599, "\r\r"},
    };
    for (const PageCase& c : kCases) {
        SCOPED_TRACE(c.fTechnology);
        // Leaving for the map makes the next page start from its template. Otherwise the case of
        // technology 40 would find the picture of the page before it and not the template's 4599.
        gViewMgr->ShowScreen(kScreenMainMap, kPower);
        gViewMgr->ShowScreen(kScreenTextPage, c.fTechnology);
        Check({"main", Shows::kPicture, "", c.fPicture});
        Check({"text", Shows::kText, c.fText});
    }
    // The table covers 0 to 28; the numbers just outside it on either side give -1, for no
    // picture.
    EXPECT_EQ(TechnologyPicture(-1), -1);
    EXPECT_EQ(TechnologyPicture(29), -1);
    // The page keeps the screen argument of the screen below it.
    EXPECT_EQ(gViewMgr->fScreenArgument, kPower);
}

TEST_F(ScreenSetupsTest, LeavingAScreenHandsOnWhatItHeld)
{
    Start();
    gViewMgr->ShowScreen(kScreenCity, kPower);
    TView* main = TViewMgr::FindMainSubview(MakeFourCC("main"));
    // The city screen leaves a pointer to its main view with gMacViewMgr. The views go when the
    // screen is left, so the pointer has to be cleared then, or it would lead to a freed view.
    EXPECT_EQ(gMacViewMgr->fCityView, main);
    gViewMgr->ShowScreen(kScreenMainMap, kPower);
    EXPECT_EQ(gMacViewMgr->fCityView, nullptr);
    // The map picture is forgotten when the map is left.
    gViewMgr->fMapPicture = TViewMgr::FindMainSubview(MakeFourCC("main"));
    // The transport screen stands for any screen that replaces the map; it is leaving the map that
    // must clear the pointer.
    gViewMgr->ShowScreen(kScreenTransport, kPower);
    EXPECT_EQ(gViewMgr->fMapPicture, nullptr);
}

TEST_F(ScreenSetupsTest, TheForwardersReachTheScreensOwnViews)
{
    Start();
    // Expected to bring up the diplomacy screen itself, which is why "country 1" from the screen's
    // set-up stands in the log ahead of "offer 1 9 302".
    EXPECT_TRUE(gViewMgr->ShowDiplomacyFor(kPower, 9, 302));
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenDiplomacy);
    EXPECT_TRUE(gViewMgr->ShowDiplomacyOffer(kPower, 9, 10, 3));
    // This screen's set-up hands its main view nothing, so the message is the next entry in the
    // log.
    gViewMgr->ShowScreen(kScreenTradeRound, kPower);
    // The five numbers must arrive unchanged and in the same order; the -1 and the 22 at the two
    // ends would show a swap.
    gViewMgr->ForwardToMainView(-1, 0, 0, 0, 22);
    const std::vector<std::string> expected = {"main: country 1", "main: offer 1 9 302", "main: ask 1 9 10 3",
                                               "main: message -1 0 0 0 22"};
    EXPECT_EQ(gProbeLog, expected);
    // The capital-site wait ends when the choice is made.
    int polls = 0;
    // The function given is asked again and again until it answers true: the first three calls say
    // no and the fourth yes, so polls ends at 4. A further call after the yes would make it 5.
    gViewMgr->RunCitySiteScreen(kPower, [&polls] { return ++polls > 3; });
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenCitySite);
    EXPECT_EQ(polls, 4);
}

TEST_F(ScreenSetupsTest, TheMovieScreenPlaysTheMovieOfThePhase)
{
    Start();
    // The start menu can be built here (the test's own), so the movie screen's set-up plays its movie; here
    // none opens, and the view manager moves on at once.
    std::vector<std::string> opened;
    AssetMgrHooks& assets = GetAssetMgrHooks();
    const auto open = assets.fOpenMovie;
    assets.fOpenMovie = [&opened](const std::string& path) {
        opened.push_back(path);
        // False tells the caller that the movie did not open, so no case has to wait for one to
        // play.
        return false;
    };
    struct MovieCase {
        int16_t fPhase;
        // Whether a power is in play when the movie starts: the current power is set to kPower or
        // to -1. It decides phase 25, which plays the winning movie with a power and the losing
        // one without.
        bool fInPlay;
        const char* fMovie;
        int32_t fNextScreen; // posted when the movie ends; 0 none (a new game)
    };
    const MovieCase kCases[] = {
        {1, true, "Movies/open.ogv", kScreenStartMenu},
        {14, true, "Movies/vote.ogv", kScreenCouncil},
        {22, true, "Movies/win.ogv", kScreenCouncil},
        {25, true, "Movies/win.ogv", kScreenFinalScore},
        {25, false, "Movies/lose.ogv", 0},
        {8, true, "Movies/lose.ogv", 0},
    };
    for (const MovieCase& c : kCases) {
        SCOPED_TRACE(c.fPhase);
        // Each case enters the movie screen from the map, so its set-up runs from the start and
        // not as a refresh of the case before.
        gViewMgr->ShowScreen(kScreenMainMap, kPower);
        gSimMgr->fRunningPhase = c.fPhase;
        gSimMgr->SetCurrentPower(c.fInPlay ? kPower : -1);
        opened.clear();
        // The number of requests is a running total, so it is read before the movie and compared
        // as a difference.
        const int32_t newGames = StartGameRequests();
        gViewMgr->ShowScreen(kScreenMovie, 0);
        // Checked first because front() on an empty list is undefined.
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.front(), c.fMovie);
        EXPECT_EQ(gViewMgr->fMoviePlaying, 0) << "a movie that cannot open ends at once";
        TView* movie = TViewMgr::FindMainSubview(MakeFourCC("movi"));
        ASSERT_NE(movie, nullptr);
        EXPECT_TRUE(movie->IsEnabled());
        // The opening's screen takes no clicks while it plays.
        EXPECT_EQ(movie->fSuperView->IsEnabled(), c.fPhase != 1);
        // What follows the movie: a screen shown from the message loop, or a new game at once.
        if (c.fNextScreen == 0) {
            // Looked at without running the loop: the request for a new game must already have
            // been made when ShowScreen returns.
            EXPECT_EQ(StartGameRequests(), newGames + 1);
        } else {
            // The next screen is only posted by then, so the loop has to run for a moment before
            // it can be the current one.
            os::RunLoopFor(50, FrameworkIdleFunc());
            EXPECT_EQ(gViewMgr->fCurrentScreen, c.fNextScreen);
        }
        // Put back at once because the next case shows the map before it sets its own power, and
        // that must not happen with -1.
        gSimMgr->SetCurrentPower(kPower);
    }
    assets.fOpenMovie = open;
}

TEST_F(ScreenSetupsTest, AScreenWhoseTemplateLacksAViewSkipsIt)
{
    Start();
    // A screen no builder makes warns as the include view and the display manager do for any such screen;
    // its set-up finds no views and adds no warning of its own.
    os::ClearShownMessageBoxes();
    gViewMgr->ShowScreen(9999, kPower);
    // The warnings for a number that no builder makes and that stands for no real screen serve as
    // the measure for the placeholder screen below. Comparing counts keeps the test free of how
    // many warnings there are.
    const size_t withoutSetup = os::ShownMessageBoxes().size();
    // Cleared between the two screens so that each count covers one ShowScreen.
    os::ClearShownMessageBoxes();
    gViewMgr->ShowScreen(kScreenPlaceholder, kPower);
    EXPECT_EQ(os::ShownMessageBoxes().size(), withoutSetup);
    gViewMgr->ShowScreen(kScreenMainMap, kPower);
    TView* panel = TViewMgr::FindMainSubview(MakeFourCC("uciv"));
    ASSERT_NE(panel, nullptr);
    // Takes the panel out of the standing map screen, as though its template had lacked it. The
    // refresh that follows keeps the views it finds, so the panel stays missing while the set-up
    // runs.
    panel->Free();
    os::ClearShownMessageBoxes();
    gViewMgr->ShowScreen(kScreenMainMap, kPower); // a refresh without the civilians' panel
    EXPECT_TRUE(os::ShownMessageBoxes().empty());
    // The army panel is still shown, so the missing civilians' panel did not upset the rest of the
    // map's set-up.
    Check({"uarm", Shows::kShown, "", 1});
}

} // namespace
