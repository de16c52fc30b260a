// The game toolbar clicked through the window: what each button asks of the turn engine and the view
// manager, the end of turn in the technology phase, the readouts and help texts it fills, the civilian
// panel's help; the unit toolbars' base and the generic closing, status and two-picture buttons.
#include "tests/framework/WidgetFixture.h"

#include "framework/DisplayMgr.h"
#include "framework/UTextWidgets.h"
#include "framework/UToolBar.h"
#include "framework/UUtilities.h"
#include "oslayer/GfxText.h"
#include "platform/MainFrm.h"
#include "platform/QuickDraw.h"

namespace {

using fwtest::Seen;
using wtest::Place;

// One log shared by the noting view manager and the hooks installed in SetUp. Entries land in call
// order, so comparing the whole vector checks that nothing extra was asked as well as what was
// asked first.
std::vector<std::string> gCalls;

// The view manager's part, noted.
class TNotingViewMgr : public TViewMgr {
public:
    void ShowGameMenu() override { gCalls.push_back("game menu"); }
    void ShowQueryFloater() override { gCalls.push_back("query floater"); }
    // Both arguments go into the text, and the wording differs from the "posted screen" entry of
    // the main frame hook, so a test can tell a direct call on the view manager from a screen sent
    // through the window.
    void ShowScreen(int32_t screen, int32_t argument) override
    {
        gCalls.push_back("show screen " + std::to_string(screen) + " " + std::to_string(argument));
    }
};

// A view that notes the events it is given.
class TNotingView : public TView {
public:
    std::vector<Seen> fSeen;
    // An event without a source is kept with identifier 0. The base class is not called, so an
    // event handed to this view is recorded here and goes no further through it.
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override
    {
        fSeen.push_back(Seen{number, source ? source->fIdentifier : 0});
        return 0;
    }
};

class ToolBarTest : public wtest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        gCalls.clear();
        // SetUp makes both managers afresh for each test and TearDown deletes them. The root view
        // is only lent to the display manager as its main view.
        gViewMgr = new TNotingViewMgr();
        gDisplayMgr = new TDisplayMgr();
        gDisplayMgr->fMainView = fRoot;
        ToolbarGameHooks hooks;
        // The lambdas that capture this read fPhase, fSelection and fWaitingTechs at the moment of
        // the call, so a test may change them between clicks without installing the hooks again.
        hooks.fRunningPhase = [this] { return fPhase; };
        hooks.fCurrentPower = [] { return 2; };
        hooks.fIsCountryActive = [](int32_t country) { return country == 2; };
        // Country 2 is both the current power and the sole active one. Its treasury is 2 * 1000 +
        // 5, which the money hook below turns into "$2005".
        hooks.fTreasury = [](int32_t country) { return country * 1000 + 5; };
        hooks.fFormatMoney = [](int32_t amount) { return "$" + std::to_string(amount); };
        hooks.fSeasonText = [] { return std::string("Winter"); };
        hooks.fTurn = [] { return 291; };
        // The first argument is glued to the template instead of being substituted: template
        // "10034/16" with argument "7" gives "10034/16 with 7". The expected texts thus show which
        // template was fetched and which number was put in.
        hooks.fFormatText = [](const std::string& templ, const std::vector<std::string>& args) {
            return templ + " with " + (args.empty() ? std::string() : args[0]);
        };
        hooks.fHasArmySelection = [this] { return fSelection; };
        hooks.fTransportNeed = [] { return 7; };
        hooks.fPostStep = [] { gCalls.push_back("step"); };
        hooks.fRequestScreen = [](int32_t phase) { gCalls.push_back("request " + std::to_string(phase)); };
        hooks.fStartGame = [](int32_t kind) { gCalls.push_back("start " + std::to_string(kind)); };
        // The call is logged before the queue is looked at, so a request that gains nothing still
        // shows up. Technologies leave from the front, and -1 says that none is waiting.
        hooks.fGrantNextTech = [this](int32_t power) {
            gCalls.push_back("grant for " + std::to_string(power));
            if (fWaitingTechs.empty()) return -1;
            const int32_t tech = fWaitingTechs.front();
            fWaitingTechs.erase(fWaitingTechs.begin());
            return tech;
        };
        hooks.fShowTechPage = [](int32_t tech) { gCalls.push_back("tech page " + std::to_string(tech)); };
        hooks.fShowScreenHelp = [] { gCalls.push_back("screen help"); };
        InstallToolbarGameHooks(std::move(hooks));
        // Returns the list and item numbers themselves, so list 10032, item 8 reads "10032/8". The
        // help tests can then check which entry was asked for without any string resources.
        GetViewMgrGameHooks().fListString = [](int32_t list, int32_t item) {
            return std::to_string(list) + "/" + std::to_string(item);
        };
        MainFrameHooks frame;
        frame.fShowScreen = [](int32_t screen) {
            gCalls.push_back("posted screen " + std::to_string(screen));
        };
        SetMainFrameHooks(std::move(frame));
        fToolbar = Place<TToolBarCluster>(fRoot, "tool", Rect{0, 0, 640, 60});
    }
    void TearDown() override
    {
        // The hooks go first, because several of them hold a pointer to this fixture and would
        // dangle if they outlived it.
        SetMainFrameHooks({});
        GetViewMgrGameHooks().fListString = nullptr;
        InstallToolbarGameHooks({});
        // The root view belongs to the base fixture, so the display manager lets go of it before
        // it is deleted. WidgetTest::TearDown runs last, after everything that refers to its
        // views.
        gDisplayMgr->fMainView = nullptr;
        delete gDisplayMgr;
        gDisplayMgr = nullptr;
        delete gViewMgr;
        gViewMgr = nullptr;
        WidgetTest::TearDown();
    }
    // A picture button of the toolbar at a column, 40 wide.
    TPictureButton* Button(const char (&id)[5], int32_t column, TView* super = nullptr)
    {
        // Column n covers x from 50n to 50n + 40 and y from 10 to 40. Column 1 is 50 to 90, and
        // ClickColumn(1) hits it at (70, 20). A different parent works with ClickColumn as long as
        // its origin is that of the window, as with the unit toolbar below.
        auto* b = Place<TPictureButton>(super ? super : fToolbar, id,
                                        Rect{column * 50, 10, column * 50 + 40, 40}, 2000);
        b->SetShown(false, false);
        return b;
    }
    void ClickColumn(int32_t column) { Click(column * 50 + 20, 20); }
    template <class Text = TDropShadowText> Text* Readout(const char (&id)[5], int32_t column)
    {
        // Readouts lie at y 42 to 58, under the button row that ends at 40 and inside the
        // toolbar's height of 60, so they share columns with buttons without covering them.
        auto* t = Place<Text>(fToolbar, id, Rect{column * 50, 42, column * 50 + 48, 58});
        t->SetEnabledRedraw(false, false);
        return t;
    }

    int32_t fPhase = 5;
    bool fSelection = false;
    // Technologies the grant hook hands out, first one first. It uses them up, so a test fills the
    // list once and then counts the clicks.
    std::vector<int32_t> fWaitingTechs;
    TToolBarCluster* fToolbar = nullptr;
};

TEST_F(ToolBarTest, EachButtonAsksForItsAction)
{
    struct Case {
        const char* fId;
        int32_t fPhase;
        std::vector<std::string> fCalls;
    };
    // The query button depends on the phase: in 4, 5 and 18 it opens the floater, in 103 it asks
    // for the screen's help. The unknown id "othr" must leave the log empty, which shows that no
    // button falls into another's action by default.
    const Case kCases[] = {
        {"Flag", 5, {"game menu"}},          {"DONE", 5, {"step"}},          {"end ", 5, {"step"}},
        {"Scor", 5, {"posted screen 1515"}}, {"ReSt", 5, {"start 0"}},       {"trad", 5, {"request 103"}},
        {"dipl", 5, {"request 104"}},        {"tran", 5, {"request 105"}},   {"city", 5, {"request 106"}},
        {"mmap", 5, {"request 109"}},        {"quer", 4, {"query floater"}}, {"quer", 5, {"query floater"}},
        {"quer", 18, {"query floater"}},     {"quer", 103, {"screen help"}}, {"othr", 5, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.fId) + " in phase " + std::to_string(c.fPhase));
        fPhase = c.fPhase;
        // The table holds plain pointers, while MakeFourCC is given an array of four characters
        // and a zero, so the id is copied into one. The button is placed under a blank id for the
        // same reason and renamed afterwards.
        const char id[5] = {c.fId[0], c.fId[1], c.fId[2], c.fId[3], 0};
        TPictureButton* button = Button("    ", 1);
        button->fIdentifier = MakeFourCC(id);
        gCalls.clear();
        ClickColumn(1);
        Run(20); // a posted screen arrives from the message loop
        EXPECT_EQ(gCalls, c.fCalls);
        // The next case places its button at the same column, so this one has to go first or two
        // would lie on top of each other.
        button->Free();
    }
}

TEST_F(ToolBarTest, TheScreensOwnButtonsArePassedToItsDialogView)
{
    // The toolbar and the dialog view become siblings under one screen. The dialog starts at y 100
    // while the clicks fall at y 20, so an event it notes was passed on by the toolbar and did not
    // come from the mouse position.
    auto* screen = Place<TView>(fRoot, "scrn", Rect{0, 0, 640, 480});
    auto* dialog = Place<TNotingView>(screen, "DLOG", Rect{0, 100, 640, 480});
    fRoot->RemoveSubView(fToolbar);
    screen->AddSubView(fToolbar, true);
    for (const char* id : {"move", "defe", "opt1", "opt2"}) {
        TPictureButton* button = Button("    ", 2);
        // Packs the four letters with the first in the highest byte: "move" becomes 0x6D6F7665. It
        // is done by hand because the loop variable is a pointer, not an array.
        button->fIdentifier = FourCC(uint8_t(id[0])) << 24 | FourCC(uint8_t(id[1])) << 16 |
                              FourCC(uint8_t(id[2])) << 8 | FourCC(uint8_t(id[3]));
        ClickColumn(2);
        ASSERT_FALSE(dialog->fSeen.empty());
        EXPECT_EQ(dialog->fSeen.back(), (Seen{kEvtPictureDefault, button->fIdentifier})) << id;
        button->Free();
    }
    // Four clicks, four events: the loop looks only at the last one, so this catches an event
    // delivered twice.
    EXPECT_EQ(dialog->fSeen.size(), 4u);
}

TEST_F(ToolBarTest, InTheTechnologyPhaseEachEndOfTurnShowsOneTechnologyGained)
{
    fPhase = 17;
    // Two technologies against three clicks. The first click is given 4 and shows its page, the
    // second 11, and neither steps the turn. The third is given -1, and only then does the step
    // follow.
    fWaitingTechs = {4, 11};
    Button("end ", 3);
    ClickColumn(3);
    ClickColumn(3);
    ClickColumn(3);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"grant for 2", "tech page 4", "grant for 2", "tech page 11",
                                                "grant for 2", "step"}));
}

TEST_F(ToolBarTest, TheReadoutsShowTheTreasuryAndTheSeasonAndYearOfTheCountry)
{
    auto* treasury = Readout("trea", 1);
    auto* season = Readout("seas", 3);
    auto* forces = Readout("forc", 5);
    // A marker text: if ShowReadouts wrote to this view at all, even an empty string, the
    // comparison in the loop would fail.
    forces->SetText("untouched", false);
    struct Case {
        int32_t fCountry;
        const char* fTreasury;
    };
    // Country 2 is active and shows its money. Country 3 is inactive and -1 is no country, and
    // both must blank the treasury, which the case before had filled. The date stays the same for
    // all three.
    const Case kCases[] = {{2, "$2005"}, {3, ""}, {-1, ""}};
    for (const Case& c : kCases) {
        fToolbar->ShowReadouts(c.fCountry);
        EXPECT_EQ(treasury->GetText(), c.fTreasury) << c.fCountry;
        EXPECT_EQ(season->GetText(), "Winter, 1887");
        EXPECT_EQ(forces->GetText(), "untouched") << "with a season readout the forces are not filled";
    }
}

// The season readouts of the templates are narrow: where the toolbar's 12-point type is too wide for the
// season and year, word-wrapped the year would fall below the pane. The readout shrinks the type instead.
TEST_F(ToolBarTest, TheSeasonAndYearStayOnOneLineOfTheirReadout)
{
    // A view wide enough at 600 not to force a smaller type, used to learn the style SetHelpTexts
    // gives a season readout. The text width is then measured in that very style, so the cases
    // below hold whatever font is present.
    auto* probe = Place<TDropShadowText>(fToolbar, "seas", Rect{0, 42, 600, 59});
    fToolbar->SetHelpTexts();
    const int32_t wide = os::MeasureTextBox(GetFontForStyle(probe->fTextStyle), 600, "Winter, 1887", 0).x;
    // The toolbar finds its readouts by id, so the probe must be gone before another "seas" is
    // placed.
    probe->Free();
    ASSERT_GT(wide, 20);
    struct Case {
        int32_t fWidth;
        bool fShrinks;
        bool fReadoutsFirst; // a screen's first display fills the readout before it styles it
    };
    // Two widths, each in both orders of filling and styling. Two units less than the text must
    // shrink the type, ten more must leave it at 12. In the filled-first order SetHelpTexts comes
    // last and must not leave the full size in a readout that is too narrow.
    for (const Case c : {Case{wide - 2, true, false}, Case{wide + 10, false, false}, Case{wide - 2, true, true},
                         Case{wide + 10, false, true}}) {
        auto* season = Place<TDropShadowText>(fToolbar, "seas", Rect{0, 42, c.fWidth, 59});
        if (c.fReadoutsFirst) {
            fToolbar->ShowReadouts(2);
            fToolbar->SetHelpTexts();
        } else {
            fToolbar->SetHelpTexts();
            ASSERT_EQ(season->fTextStyle.fSize, 12);
            fToolbar->ShowReadouts(2);
        }
        EXPECT_EQ(season->GetText(), "Winter, 1887");
        // The height of the text equals that of one font line, measured in the type finally
        // chosen. A wrapped year would make it two lines high.
        EXPECT_EQ(season->GetTextHeight(), GetFontForStyle(season->fTextStyle).Height())
            << c.fWidth << (c.fReadoutsFirst ? " filled first" : "");
        EXPECT_EQ(season->fTextStyle.fSize < 12, c.fShrinks) << c.fWidth;
        EXPECT_GE(season->fTextStyle.fSize, 7);
        season->Free();
    }
}

// On the map the season readout keeps the date while an army is selected; its help adds the army's need.
TEST_F(ToolBarTest, WithAnArmySelectedTheSeasonReadoutKeepsTheDateAndItsHelpTellsTheTransportNeeded)
{
    auto* season = Readout("seas", 3);
    // The selection goes on and off again: the last round shows that the transport sentence is
    // taken out of the help when the army is no longer selected.
    for (const bool selected : {false, true, false}) {
        fSelection = selected;
        fToolbar->ShowReadouts(2);
        EXPECT_EQ(season->GetText(), "Winter, 1887");
        EXPECT_EQ(season->fHelpText, selected ? "10032/18, 10032/8. 10034/16 with 7" : "10032/18, 10032/8");
    }
}

TEST_F(ToolBarTest, TheArmyToolbarShowsTheTransportTheSelectionNeeds)
{
    auto* forces = Readout("forc", 5);
    fToolbar->ShowReadouts(2);
    // The transport hook answers 7 whether or not an army is selected, so the 0 here must come
    // from the toolbar's own check of the selection.
    EXPECT_EQ(forces->GetText(), "10034/16 with 0") << "no selection";
    fSelection = true;
    fToolbar->ShowReadouts(2);
    EXPECT_EQ(forces->GetText(), "10034/16 with 7");
    // In a readout too narrow for the text in its type the number stays on the one line, in smaller type.
    forces->SetTextStyle(MakeTextStyle(0, 12, 11111), false);
    const int32_t wide =
        os::MeasureTextBox(GetFontForStyle(forces->fTextStyle), 600, "10034/16 with 7", 0).x;
    // Four units narrower than the text at size 12, so the next ShowReadouts has to choose a
    // smaller type.
    forces->SetSize(Point{wide - 4, forces->fSize.v}, false);
    fToolbar->ShowReadouts(2);
    EXPECT_LT(forces->fTextStyle.fSize, 12);
    EXPECT_EQ(forces->GetTextHeight(), GetFontForStyle(forces->fTextStyle).Height());
}

TEST_F(ToolBarTest, HelpTextsComeFromTheListAndTheEndButtonsByScreen)
{
    TPictureButton* flag = Button("Flag", 0);
    TPictureButton* query = Button("quer", 1);
    TPictureButton* trade = Button("trad", 2);
    TPictureButton* city = Button("city", 3);
    // Disabled before the first SetHelpTexts, so that the check below can show it was passed over.
    city->SetEnabledRedraw(false, false);
    TPictureButton* end = Button("end ", 4);
    auto* season = Readout("seas", 5);
    auto* treasury = Readout("trea", 7);
    auto* drow = Readout("drow", 9);
    auto* year = Readout<TDropShadowNumberText>("year", 11);
    auto* tree = Place<TView>(fToolbar, "tree", Rect{600, 0, 640, 40});
    struct EndCase {
        int16_t fScreen;
        int32_t fItem;
    };
    // The end button's help follows the current screen, and several screens share an item: 2009
    // and 2010 both give 16, 2014 and 2300 both give 12. The same button is used throughout, so
    // each call must also replace the text of the one before.
    const EndCase kEnds[] = {{2008, 15}, {2009, 16}, {2010, 16}, {2011, 14}, {2013, 17},
                             {2014, 12}, {2300, 12}, {8800, 13}, {1500, 7}};
    for (const EndCase& e : kEnds) {
        gViewMgr->fCurrentScreen = e.fScreen;
        fToolbar->SetHelpTexts();
        EXPECT_EQ(end->fHelpText, "10032/" + std::to_string(e.fItem)) << e.fScreen;
    }
    EXPECT_EQ(flag->fHelpText, "10032/0");
    EXPECT_EQ(query->fHelpText, "10032/2");
    EXPECT_EQ(trade->fHelpText, "10032/19");
    EXPECT_FALSE(city->fHelpFlag) << "a disabled screen button gets no help";
    EXPECT_EQ(tree->fHelpText, "Winter");
    EXPECT_EQ(season->fHelpText, "10032/18, 10032/8");
    EXPECT_EQ(season->fTextStyle, MakeTextStyle(0, 12, 11111));
    EXPECT_EQ(season->fSecondColor, ColorIdToColorRef(11116));
    EXPECT_EQ(season->fJustification, -2);
    EXPECT_FALSE(year->fHelpFlag) << "with a season readout the year is left alone";
    EXPECT_EQ(treasury->fHelpText, "10032/9");
    EXPECT_EQ(treasury->fJustification, 1);
    // This view is given the list entry as its visible text, whereas the treasury readout gets the
    // same entry as its help.
    EXPECT_EQ(drow->GetText(), "10032/9");
    EXPECT_FALSE(drow->fHelpFlag);
    // Without a season readout the year takes over: the next SetHelpTexts gives it the help and
    // the style it was denied while both were present.
    season->Free();
    fToolbar->SetHelpTexts();
    EXPECT_EQ(year->fHelpText, "10032/8");
    EXPECT_EQ(year->fTextStyle, MakeTextStyle(0, 14, 11111));
    EXPECT_EQ(year->fSecondColor, ColorIdToColorRef(11116));
    EXPECT_EQ(year->fJustification, 1);
}

TEST_F(ToolBarTest, AnEndButtonBesideTheToolbarTakesItsHelpToo)
{
    // A sibling of the toolbar under the root. The button in it is not among the toolbar's own
    // subviews, so it has to be found from further up.
    auto* other = Place<TView>(fRoot, "too3", Rect{0, 400, 640, 480});
    TPictureButton* end = Button("end ", 1, other);
    gViewMgr->fCurrentScreen = 2013;
    fToolbar->SetHelpTexts();
    EXPECT_EQ(end->fHelpText, "10032/17");
}

TEST_F(ToolBarTest, TheCivilianPanelsHelpIsGivenInsideItsSixAreasOnly)
{
    auto* main = Place<TView>(fRoot, "main", Rect{0, 0, 640, 480});
    // The help under the mouse is read back from this info bar, with the id "curs" inside the view
    // "main".
    auto* bar = new TInfoBarText();
    bar->Init(main, Point{0, 450}, Point{640, 30}, Rect{}, MakeTextStyle(0, 12, 11111), 0);
    bar->fIdentifier = MakeFourCC("curs");
    fRoot->RemoveSubView(fToolbar);
    // The main view covers the same ground as the toolbar. Taking the toolbar out and adding it
    // again puts it after that view.
    fRoot->AddSubView(fToolbar, true);
    fToolbar->SetFrame(Rect{0, 0, 130, 400}, false);
    Place<TView>(fToolbar, "civi", Rect{0, 180, 130, 400});
    struct Case {
        int32_t fX, fY;
        bool fHelp;
    };
    // The points sit on the borders of the areas: y 191 is in and 190 out, 386 in and 387 out, x 1
    // and 125 in, 0 and 126 out. The lines y 256 and 321 between the rows belong to none. The hits
    // come first, so the first miss also has to clear the text they left.
    const Case kCases[] = {{1, 191, true},   {62, 255, true},  {63, 257, true}, {125, 386, true},
                           {30, 256, false}, {30, 321, false}, {0, 200, false}, {126, 200, false},
                           {30, 190, false}, {30, 387, false}};
    for (const Case& c : kCases) {
        Move(c.fX, c.fY);
        EXPECT_EQ(bar->GetText(), c.fHelp ? "10029/11" : "") << c.fX << ", " << c.fY;
    }
}

// ---- The unit toolbars' base ----

TEST_F(ToolBarTest, AUnitToolbarPassesItsClicksToTheWindowsMainViewAndItsSelectionToTheDialog)
{
    auto* main = Place<TNotingView>(fRoot, "main", Rect{0, 100, 640, 480});
    auto* dialog = Place<TNotingView>(fRoot, "DLOG", Rect{0, 100, 640, 480});
    // Placed later over the same rectangle as the fixture's toolbar, so the clicks of this test go
    // to the unit toolbar. Both noting views start at y 100, out of reach of the mouse.
    auto* units = Place<TUnitToolbarCluster>(fRoot, "uClu", Rect{0, 0, 640, 60});
    TPictureButton* fort = Button("fort", 1, units);
    auto* move = Place<TToggleButton>(units, "move", Rect{150, 10, 190, 40}, 2000);
    move->SetShown(false, false);
    ClickColumn(1);
    EXPECT_EQ(main->fSeen, (std::vector<Seen>{{kEvtPictureDefault, MakeFourCC("fort")}}));
    EXPECT_EQ(fRoot->fSeen, (std::vector<Seen>{{kEvtPictureDefault, MakeFourCC("fort")}}))
        << "as from any cluster, the click climbs too";
    ClickColumn(3);
    EXPECT_TRUE(move->IsOn());
    EXPECT_EQ(units->GetSelection(), MakeFourCC("move"));
    EXPECT_EQ(dialog->fSeen, (std::vector<Seen>{{kEvtRadioSelect, MakeFourCC("move")}}))
        << "turning on selects it, and the selection goes to the dialog";
    EXPECT_EQ(main->fSeen.size(), 1u) << "104 is not passed to the main view";
    ClickColumn(3); // off: 103 goes to the main view
    EXPECT_FALSE(move->IsOn());
    EXPECT_EQ(main->fSeen.back(), (Seen{kEvtToggleOff, MakeFourCC("move")}));
    // Lit by hand so that the coming selection has something to put out. The button was never
    // selected itself.
    fort->SetHilite(true, false);
    units->SetSelection(MakeFourCC("move"));
    EXPECT_EQ(dialog->fSeen.size(), 2u);
    EXPECT_EQ(fort->fHilite, 0) << "the other members get 32";
    // An id that no member has: the toggle goes off and the id is still stored as the selection,
    // but the dialog hears nothing.
    units->SetSelection(MakeFourCC("none"));
    EXPECT_FALSE(move->IsOn());
    EXPECT_EQ(units->GetSelection(), MakeFourCC("none"));
    EXPECT_EQ(dialog->fSeen.size(), 2u) << "no member had the id";
}

// ---- The generic buttons ----

TEST_F(ToolBarTest, AStatusButtonClosesItsPanelAndWithTheIdClosItsWindow)
{
    struct Case {
        const char* fId;
        bool fWindowClosed;
    };
    const Case kCases[] = {{"stat", false}, {"Clos", true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fId);
        auto* window = new TWindow();
        window->Init(0, nullptr, Point{100, 100}, Point{300, 200});
        // Events that climb out of the window end at the root, where they are noted. Without this
        // link the check that the click goes on would have nothing to read.
        window->fNextHandler = fRoot;
        window->Open();
        auto* panel = Place<TView>(window, "panl", Rect{0, 0, 300, 200});
        // A child that serves as a witness: once the panel is closed it can no longer be found
        // there. Panel and button are both read after the click, so closing must leave these two
        // objects alive for the moment.
        Place<TView>(panel, "back", Rect{0, 0, 300, 200});
        auto* button = Place<TStatusButton>(panel, "    ", Rect{10, 10, 50, 30});
        const char id[5] = {c.fId[0], c.fId[1], c.fId[2], c.fId[3], 0};
        button->fIdentifier = MakeFourCC(id);
        button->fEventNumber = 55;
        fRoot->fSeen.clear();
        Run(20);
        // Window coordinates of the root: the new window stands at (100, 100), so this is (20, 15)
        // inside it, within the button.
        Click(120, 115);
        EXPECT_EQ(panel->FindSubView(MakeFourCC("back")), nullptr);
        EXPECT_EQ(window->fOpen == 0, c.fWindowClosed);
        EXPECT_EQ(fRoot->fSeen, (std::vector<Seen>{{55, button->fIdentifier}})) << "the click goes on";
        window->Free();
    }
}

TEST_F(ToolBarTest, ACloseParentButtonClosesItsWindowAndLetsNothingPast)
{
    auto* window = new TWindow();
    window->Init(0, nullptr, Point{100, 100}, Point{300, 200});
    window->fNextHandler = fRoot;
    window->Open();
    auto* button = Place<TCloseParentButton>(window, "clos", Rect{10, 10, 50, 30});
    button->fEventNumber = 56;
    Run(20);
    // Number 99 is not the button's own 56, so the window must stay open. The event is handed over
    // directly because a click would send 56.
    button->HandleEvent(99, button, nullptr);
    EXPECT_EQ(window->fOpen, 1) << "another event: swallowed";
    Click(120, 115);
    EXPECT_EQ(window->fOpen, 0);
    EXPECT_TRUE(fRoot->fSeen.empty());
    window->Free();
}

TEST_F(ToolBarTest, ACloseButtonLeavesTheScreenOnThePress)
{
    Place<TCloseButton>(fToolbar, "xbut", Rect{50, 10, 90, 40}, 2000);
    Press(70, 20);
    // Checked between press and release, which proves that the button does not wait for the mouse
    // to come up. The release afterwards ends the click.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"show screen 0 0"}));
    Release(70, 20);
}

TEST_F(ToolBarTest, AClosePictureAnswersAModalWindowWithItsOwnId)
{
    auto* window = new TWindow();
    window->Init(0, nullptr, Point{100, 100}, Point{300, 200});
    window->fNextHandler = fRoot;
    auto* picture = Place<TClosePicture>(window, "xout", Rect{10, 10, 50, 30}, 2000);
    picture->SetShown(false, false);
    // Queued ahead of time because PoseModally keeps control until the window is answered. The
    // click falls at (20, 15) inside the window, on the picture, and its id becomes the result.
    os::headless::QueueClick(os::NowMs() + 50, 120, 115);
    EXPECT_EQ(window->PoseModally(), MakeFourCC("xout"));
    window->Free();
}

TEST_F(ToolBarTest, ATwoPictureToggleShowsTheLargerIdWhenOn)
{
    auto* toggle = Place<T2PictToggleButton>(fToolbar, "2pic", Rect{10, 10, 50, 40}, 2000);
    toggle->fUserValue = 2001;
    EXPECT_FALSE(toggle->IsOn());
    struct Step {
        bool fOn;
        int16_t fShown;
        int32_t fKept;
    };
    // fPictureId and fUserValue swap places when the state changes: on shows 2001 and keeps 2000.
    // Each state is set twice to show that a repeated call does not swap them back.
    const Step kSteps[] = {{true, 2001, 2000}, {true, 2001, 2000}, {false, 2000, 2001}, {false, 2000, 2001}};
    for (const Step& s : kSteps) {
        toggle->SetOn(s.fOn, true);
        EXPECT_EQ(toggle->fPictureId, s.fShown);
        EXPECT_EQ(toggle->fUserValue, s.fKept);
        EXPECT_EQ(toggle->IsOn(), s.fOn);
    }
}

} // namespace
