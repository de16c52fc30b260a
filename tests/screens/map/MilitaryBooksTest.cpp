// The military books run headless through the view manager: the garrison's pages, its check boxes, Ctrl
// clicks, renaming and disbanding (with and without the question), the task-force roster's boxes and the
// navy toolbar's counts, and the army, civilian and fleet rosters' choices.
#include "tests/support/FrameworkFixture.h"
#include "tests/support/GameFixture.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>

#include "framework/PaneBuilder.h"
#include "framework/UPlacards.h"
#include "framework/UViewMgr.h"
#include "framework/ViewTemplates.h"
#include "military/NavyTestSupport.h"
#include "oslayer/MessageBox.h"
#include "oslayer/WindowBackend.h"
#include "oslayer/WindowKeys.h"
#include "oslayer/WindowMessages.h"
#include "oslayer/WindowSurface.h"
#include "screens/map/MapTemplates.h"
#include "screens/map/RosterPages.h"
#include "screens/map/UArmyViews.h"
#include "screens/map/UMacViewMgr.h"
#include "screens/map/UMapUberPicture.h"
#include "screens/map/UOceanViews.h"
#include "screens/shell/AdviserWarnings.h"
#include "tests/support/TemplateTree.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"

namespace {

using namespace templatetest;

// ModalScript registers both its message handler and its timer under this one key and releases
// both by it. Two scripts alive at once would share the key, so each test lets one script go out
// of scope before it builds the next.
constexpr uintptr_t kScriptSurface = 0x7FFF7790;

// The plain message box (2020): its picture, coat of arms, title, text and buttons.
ViewTemplate MessageBoxLayout()
{
    using templates::Id;
    using templates::Pane;
    // The tests recognise this box by its pane identifiers: a front window with a "coat" pane
    // counts as the disband question, and one with an "info" pane as the upgrade refusal. Both
    // identifiers must stay here for those checks to work.
    ViewTemplate t{kMessageBoxTemplate, {}};
    t.fPanes = {
        Pane(0, "TWindow", "wind", Id("WIND"), 100, 100, 390, 282, true, true).Window(8, 2, 0, 1, 1, 0, 0, 1),
        Pane(1, "TPicture", "pict", Id("DLOG"), 0, 0, 390, 282, true, false).Event(10).Picture(9421),
        Pane(2, "TPicture", "pict", Id("coat"), 10, 10, 84, 125, true, false).Event(10).Picture(9500),
        Pane(2, "TStaticText", "stat", Id("titl"), 100, 10, 280, 40, true, false).Event(13).Text("", 3, 0, 12, 0),
        Pane(2, "TStaticText", "stat", Id("info"), 100, 60, 280, 150, true, false).Event(13).Text("", 3, 0, 12, 0),
        Pane(2, "TUpDownPictureButton", "pict", Id("okay"), 300, 250, 61, 24, true, true).Event(34).Picture(9410),
        Pane(2, "TUpDownPictureButton", "pict", Id("cncl"), 30, 250, 61, 24, false, true).Event(34).Picture(9412),
    };
    return t;
}

// Steps run one at a time on the front modal window, each when the loop's timer next fires.
class ModalScript {
public:
    using Step = std::function<void(TWindow*)>;

    // The script is built before the book is opened, because the call that opens a book returns
    // only once its modal window has closed. The steps are copied into a deque so that they can be
    // taken from the front one by one.
    explicit ModalScript(std::vector<Step> steps) : fSteps(steps.begin(), steps.end())
    {
        os::SetMessageHandler(kScriptSurface, [this](const os::Message& m) -> intptr_t {
            // A tick that arrives while no modal window is up uses no step, so the first step
            // waits until the book is really open.
            if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
            if (fSteps.empty()) {
                // Nothing left to do: whatever is still posed closes unanswered.
                gModalWindows.front()->Dismiss(MakeFourCC("cncl"), false);
                return 0;
            }
            // The step leaves the queue before it runs. A step may open a further modal window
            // whose loop ticks while the step is still on the stack, and that tick must find the
            // next step at the front, not this one again.
            Step step = std::move(fSteps.front());
            fSteps.pop_front();
            step(gModalWindows.front());
            return 0;
        });
        os::SetTimer(kScriptSurface, 1, 20);
    }
    // The handler holds a pointer to this object, so both the timer and the handler have to go
    // before fSteps does.
    ~ModalScript()
    {
        os::KillTimer(kScriptSurface, 1);
        os::SetMessageHandler(kScriptSurface, {});
    }
    // True as soon as the last step has been taken off the queue. Tests check it after the book
    // has closed, to prove that each expected window came up and that no step was left waiting for
    // one.
    bool Done() const { return fSteps.empty(); }

private:
    std::deque<Step> fSteps;
};

// A press and release inside the control, through its own mouse tracking.
void Click(TView* view)
{
    // The cast gives null both for a view that was not found and for one that is no control, so a
    // failed lookup by the caller is reported here as a test failure instead of crashing.
    auto* control = dynamic_cast<TControl*>(view);
    ASSERT_NE(control, nullptr);
    const Point inside{2, 2};
    control->DoMouseDown(inside, nullptr, 0, 0);
    // The press is given in the control's own coordinates, but the tracker takes the release in
    // window coordinates, so the same point is converted before tracking ends. Both ends then fall
    // inside the control.
    const Point at = control->LocalToWindowPoint(inside);
    gMouseTracker.End(0, at.h, at.v);
}

// The key is posted as down before the press and as up after the release, so that a later plain
// Click is not taken for a Ctrl click. If Click's assertion fails it returns only from Click, and
// the key is still let go.
void CtrlClick(TView* view)
{
    os::PostKeyInput(os::VK_CONTROL, true);
    Click(view);
    os::PostKeyInput(os::VK_CONTROL, false);
}

// The array reference accepts just a four-character literal with its terminator, which is what
// MakeFourCC needs. A null parent gives null, so nested lookups such as Find(RowOf(window, unit),
// "chec") can fail part way and still reach the caller as one null.
TView* Find(TView* in, const char (&id)[5])
{
    return in ? in->FindSubView(MakeFourCC(id)) : nullptr;
}

// Collects the direct children of the wanted type, in child order, and skips other kinds of view.
// Deeper descendants are not searched, and a null page gives an empty list.
template <class Row> std::vector<Row*> RowsOf(TView* page)
{
    std::vector<Row*> rows;
    if (page)
        for (TView* sub : page->fSubViews)
            if (auto* row = dynamic_cast<Row*>(sub)) rows.push_back(row);
    return rows;
}

// Base fixture for the book tests. It sets up a real view factory and view manager over the
// framework fixture, so books are built from the same map templates as in play, with one extra
// builder for the plain message box.
class MilitaryBooksTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        fOtherTemplates = std::make_unique<TemplateFamily>(std::vector<ViewTemplate>{MessageBoxLayout()});
        gViewFactory = new TViewFactory();
        gViewFactory->AddBuilder(MapMilitaryTemplateBuilder);
        // This builder reaches the message box layout through the fixture, so fOtherTemplates has
        // to live as long as the factory. TearDown deletes the factory while the member is still
        // there.
        gViewFactory->AddBuilder([this](CHostWindow* host, int32_t n) { return fOtherTemplates->Build(host, n); });
        gViewMgr = new TViewMgr();
        InstallRosterPages();
    }
    void TearDown() override
    {
        // An empty set of hooks replaces the installed roster pages first. The view manager and
        // the factory follow, and the framework fixture that SetUp began with is torn down last.
        InstallRosterHooks({});
        delete gViewMgr;
        gViewMgr = nullptr;
        delete gViewFactory;
        gViewFactory = nullptr;
        FrameworkTest::TearDown();
    }
    // The roster's choice as the view manager read it.
    RosterChoice RunRoster(RosterKind kind, std::vector<ModalScript::Step> steps)
    {
        RosterChoice seen;
        // The value -2 marks a choice that was never reported. Tests expect -1 when a roster
        // closes without a click, so a hook that was not called cannot pass for an empty choice.
        seen.fItem = -2;
        RosterHooks hooks;
        hooks.fMakePage = [](RosterKind k) -> TView* {
            // The three page classes are cast to TView* because the conditional operator needs one
            // common type for its branches.
            return k == RosterKind::kNavy   ? static_cast<TView*>(new TSuperNavyRoster())
                   : k == RosterKind::kArmy ? static_cast<TView*>(new TSuperArmyRoster())
                                            : static_cast<TView*>(new TSuperCivRoster());
        };
        hooks.fReadChoice = ReadRosterChoice;
        // Records the choice and then passes it on to the usual handler, so the test sees what was
        // read and the map still gets it. The lambda refers to the local variable seen, so it must
        // not stay installed after this method returns.
        hooks.fShowOnMap = [&seen](RosterKind k, const RosterChoice& choice) {
            seen = choice;
            ShowRosterChoiceOnMap(k, choice);
        };
        InstallRosterHooks(std::move(hooks));
        ModalScript script(std::move(steps));
        gViewMgr->ShowRoster(kind);
        EXPECT_TRUE(script.Done());
        // Puts the usual hooks back before seen goes out of scope, and leaves the fixture ready
        // for a second RunRoster in the same test.
        InstallRosterPages();
        return seen;
    }
    std::unique_ptr<TemplateFamily> fOtherTemplates;
};

// ---- The garrison ----

class GarrisonTest : public MilitaryBooksTest {
protected:
    // The game is created after the view manager, and TearDown releases it before the view manager
    // is deleted.
    void SetUp() override
    {
        MilitaryBooksTest::SetUp();
        fGame = std::make_unique<gametest::TGame>();
    }
    void TearDown() override
    {
        fGame.reset();
        MilitaryBooksTest::TearDown();
    }
    // Creates a unit for power 0 in the given province. The caller gets a plain pointer that it
    // need not free, and the unit is found again through the map manager's list for the province,
    // which is also how NamesIn sees who is left after a disbanding.
    TMilitaryUnit* AddUnit(int kind, int province, const std::string& name, int order = 0)
    {
        auto* unit = new TMilitaryUnit();
        unit->Init(kind, province, gCountries[0], 0);
        unit->fName = name;
        unit->fOrder = order;
        return unit;
    }
    std::vector<std::string> NamesIn(int province)
    {
        std::vector<std::string> names;
        for (TMilitaryUnit* unit : gMapMgr->ListProvinceUnits(province)) names.push_back(unit->fName);
        return names;
    }
    // The row of the unit on the page shown.
    static TArmyUnitView* RowOf(TWindow* window, const TMilitaryUnit* unit)
    {
        // Only rows on the pages now open exist as children of "page", so a unit on another page
        // gives null. Callers that click the result rely on Click to report that.
        for (TArmyUnitView* row : RowsOf<TArmyUnitView>(Find(window, "page")))
            if (row->fUnit == unit) return row;
        return nullptr;
    }
    std::unique_ptr<gametest::TGame> fGame;
};

// Thirteen listed units at six a page make 6 + 6 + 1, so three pages. The first opening shows two
// full pages with 12 rows, and after one turn the third page stands alone with a single row.
TEST_F(GarrisonTest, AGarrisonOfThirteenUnitsShowsTwoPagesAtATimeAndTurnsToTheThird)
{
    for (int i = 0; i < 13; ++i) AddUnit(1, 0, "Unit " + std::to_string(i));
    AddUnit(1, 0, "Marching", kOrderMoving);
    struct Seen {
        int lines = 0, pages = 0, rowsFirst = 0, rowsLast = 0, current = 0;
        bool leftShown = true, rightShown = false, rightAtEnd = true;
        std::string title;
    } seen;
    ModalScript script({[&](TWindow* window) {
        auto* page = dynamic_cast<TGarrisonView*>(Find(window, "page"));
        ASSERT_NE(page, nullptr);
        seen.lines = int(page->fLines.size());
        seen.pages = page->fPageCount;
        seen.rowsFirst = int(RowsOf<TArmyUnitView>(page).size());
        seen.leftShown = Find(window, "lcor")->fShown;
        seen.rightShown = Find(window, "rcor")->fShown;
        auto* title = dynamic_cast<TStaticText*>(Find(window, "titl"));
        seen.title = title && title->fShown ? title->GetText() : "(none)";
        // The turn is sent straight to the dialog picture as the corner's event, without mouse
        // tracking. One turn goes on by two pages, so fCurrentPage becomes 3, and the right corner
        // hides because nothing follows.
        Find(window, "DLOG")->HandleEvent(kEvtPictureDefault, Find(window, "rcor"), nullptr);
        seen.current = page->fCurrentPage;
        seen.rowsLast = int(RowsOf<TArmyUnitView>(page).size());
        seen.rightAtEnd = Find(window, "rcor")->fShown;
        window->Dismiss(MakeFourCC("okay"), true);
    }});
    gViewMgr->ShowGarrison(0);
    EXPECT_TRUE(script.Done());
    EXPECT_NE(seen.title, "(none)") << "the book has a title";
    EXPECT_EQ(seen.lines, 13); // the unit on the move is not listed
    EXPECT_EQ(seen.pages, 3);  // six lines of 49 pixels a page
    EXPECT_EQ(seen.rowsFirst, 12);
    EXPECT_FALSE(seen.leftShown);
    EXPECT_TRUE(seen.rightShown);
    EXPECT_EQ(seen.current, 3);
    EXPECT_EQ(seen.rowsLast, 1);
    EXPECT_FALSE(seen.rightAtEnd);
    EXPECT_TRUE(os::ShownMessageBoxes().empty());
}

TEST_F(GarrisonTest, CheckBoxesChooseLeaveOutAndMarkUnitsAndTheMarkedLeaveWhenTheBookCloses)
{
    // With hints on, closing the book would put up a question that this script has no step for.
    gSimMgr->fOptions[size_t(kOptionHints)] = 0;
    TMilitaryUnit* chosen = AddUnit(1, 0, "Chosen", kOrderChosen);
    TMilitaryUnit* waiting = AddUnit(2, 0, "Waiting", kOrderLeftOut);
    TMilitaryUnit* guard = AddUnit(0, 0, "Guard", kOrderChosen); // class 0: never chosen here
    TMilitaryUnit* marked = AddUnit(3, 0, "Marked", kOrderChosen);
    struct Seen {
        bool chosenBox = false, waitingBox = true, guardEnabled = true;
        int afterFirst = -1, afterSecond = -1, ctrlOnUnchosen = -1, ctrlOnChosen = -1, guardOrder = -1;
    } seen;
    ModalScript script({[&](TWindow* window) {
        // The box is looked up again at each use, so no pointer to a row or box is kept from one
        // click to the next.
        auto box = [&](TMilitaryUnit* unit) { return dynamic_cast<TArmyCheckBox*>(Find(RowOf(window, unit), "chec")); };
        ASSERT_NE(box(chosen), nullptr);
        seen.chosenBox = box(chosen)->IsChecked();
        seen.waitingBox = box(waiting)->IsChecked();
        seen.guardEnabled = box(guard)->IsEnabled();
        Click(box(chosen)); // chosen -> left out
        seen.afterFirst = chosen->fOrder;
        Click(box(waiting)); // left out -> chosen
        seen.afterSecond = waiting->fOrder;
        CtrlClick(box(chosen)); // an unchosen box marks without choosing
        seen.ctrlOnUnchosen = chosen->fOrder;
        EXPECT_FALSE(box(chosen)->IsChecked());
        CtrlClick(box(marked)); // a chosen box marks and is no longer chosen
        seen.ctrlOnChosen = marked->fOrder;
        EXPECT_FALSE(box(marked)->IsChecked());
        seen.guardOrder = guard->fOrder;
        window->Dismiss(MakeFourCC("okay"), true);
    }});
    gViewMgr->ShowGarrison(0);
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(seen.chosenBox);
    EXPECT_FALSE(seen.waitingBox);
    EXPECT_FALSE(seen.guardEnabled);
    EXPECT_EQ(seen.afterFirst, kOrderLeftOut);
    EXPECT_EQ(seen.afterSecond, kOrderChosen);
    EXPECT_EQ(seen.ctrlOnUnchosen, kOrderDisband);
    EXPECT_EQ(seen.ctrlOnChosen, kOrderDisband);
    // The guard's box is disabled and is never clicked here. Its order must come through the
    // opening of the book and the changes to the other units untouched.
    EXPECT_EQ(seen.guardOrder, kOrderChosen);
    // Hints off: the marked units are disbanded without a question.
    std::vector<std::string> left = NamesIn(0);
    // Sorted because the test is about who is left, not about the order in which the province
    // lists its units. "Chosen" and "Marked" both ended with the disband order, so two names
    // remain.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Guard", "Waiting"}));
    EXPECT_TRUE(os::ShownMessageBoxes().empty());
}

TEST_F(GarrisonTest, WithHintsOnTheBookAsksAndACancelKeepsTheMarkedUnits)
{
    gSimMgr->fOptions[size_t(kOptionHints)] = 1;
    struct Case {
        const char* answer;
        size_t left;
    };
    // Both answers start from the same two units. Refusing keeps both, and accepting removes only
    // "Going". The province is emptied at the start of each pass because the one before leaves
    // units behind.
    for (const Case c : {Case{"cncl", 2}, Case{"okay", 1}}) {
        for (TMilitaryUnit* unit : gMapMgr->ListProvinceUnits(0)) {
            unit->Detach();
            unit->Free();
        }
        AddUnit(1, 0, "Staying", kOrderChosen);
        AddUnit(1, 0, "Going", kOrderDisband);
        bool asked = false;
        // The first step closes the book itself. The question about the marked unit comes up only
        // then, so the second step finds the message box as the front window.
        ModalScript script({[](TWindow* window) { window->Dismiss(MakeFourCC("okay"), true); },
                            [&](TWindow* box) {
                                asked = Find(box, "coat") != nullptr;
                                // MakeFourCC wants a reference to a five-character array, but the
                                // answer is held as a plain pointer. The cast is valid only
                                // because each answer is a literal of four characters plus its
                                // terminator.
                                box->Dismiss(MakeFourCC(reinterpret_cast<const char(&)[5]>(*c.answer)),
                                             std::string(c.answer) == "okay");
                            }});
        gViewMgr->ShowGarrison(0);
        EXPECT_TRUE(script.Done()) << c.answer;
        EXPECT_TRUE(asked) << c.answer;
        EXPECT_EQ(gMapMgr->ListProvinceUnits(0).size(), c.left) << c.answer;
    }
}

TEST_F(GarrisonTest, RenamingTakesTheNewNameOnOkayAndKeepsTheOldOneOnCancel)
{
    TMilitaryUnit* unit = AddUnit(1, 0, "Old Name");
    const auto rename = [&](const char* text, const char (&button)[5]) {
        // The click on the name brings up the dialog, so the second step acts on the dialog and
        // the third is back on the book. The name is compared with the unit's current one, so the
        // second round expects the field to start with "Iron Guard".
        ModalScript script({[&](TWindow* window) { Click(Find(RowOf(window, unit), "name")); },
                            [&](TWindow* dialog) {
                                auto* name = dynamic_cast<TEditText*>(Find(dialog, "name"));
                                ASSERT_NE(name, nullptr);
                                EXPECT_EQ(name->GetText(), unit->fName);
                                // The limit differs from the 16 that the rename template carries
                                // when it is built alone, as the template test at the end checks.
                                // The book's dialog has to show 24.
                                EXPECT_EQ(name->fMaxChars, 24);
                                name->SetText(text, false);
                                // The second argument is true for both buttons, so it is the
                                // button's identifier alone that decides whether the new name is
                                // taken.
                                dialog->Dismiss(MakeFourCC(button), true);
                            },
                            [](TWindow* window) { window->Dismiss(MakeFourCC("okay"), true); }});
        gViewMgr->ShowGarrison(0);
        EXPECT_TRUE(script.Done());
    };
    rename("Iron Guard", "okay");
    EXPECT_EQ(unit->fName, "Iron Guard");
    rename("Paper Guard", "cncl");
    EXPECT_EQ(unit->fName, "Iron Guard");
}

// A unit whose better kind the power knows has an upgrade button: with too few arms the click is refused
// with a message, with them the unit becomes the better kind, pays and its button goes.
TEST_F(GarrisonTest, TheUpgradeButtonIsRefusedWithoutArmsAndUpgradesTheUnitWithThem)
{
    constexpr int kRifles = 1;
    constexpr int kBetterRifles = kRifles + 8;
    // Makes the better kind, 1 + 8 = 9, known to power 0. The assertions below confirm that this
    // is enough for the unit to count as upgradable and that kind 9 is the one offered.
    gTechMgr->fUnitKindAvail[0][kBetterRifles] = 1;
    TMilitaryUnit* unit = AddUnit(kRifles, 0, "Rifles");
    ASSERT_TRUE(unit->CanUpgrade());
    int kind = 0, arms = 0, money = 0, fuel = 0;
    unit->GetUpgradeCosts(kind, arms, money, fuel);
    ASSERT_EQ(kind, kBetterRifles);
    ASSERT_GT(arms, 0);
    TGreatPower* power = gGreatPowers[0];
    // One fewer than the price is the largest stock that must still be refused. The assertion that
    // the price is above zero keeps this from going negative.
    power->SetStock(kArms, arms - 1);
    struct Seen {
        bool button = false, refusedBox = false, buttonShownAfter = true;
        int kindAfterRefusal = -1;
    } seen;
    // Looked up in the first step and used again in the third, so the row and its button must
    // outlive both the refusal and the upgrade.
    TView* upgrade = nullptr;
    ModalScript script({[&](TWindow* window) {
                            upgrade = Find(RowOf(window, unit), "upgr");
                            seen.button = upgrade && upgrade->fShown;
                            Click(upgrade);
                        },
                        [&](TWindow* box) {
                            seen.refusedBox = Find(box, "info") != nullptr;
                            // Read while the refusal is still on screen, to show that the kind
                            // does not change before or during the message.
                            seen.kindAfterRefusal = unit->fKind;
                            box->Dismiss(MakeFourCC("okay"), true);
                        },
                        [&](TWindow* window) {
                            // Now the stock is exactly the price, so the upgrade must go through
                            // and leave 0 arms.
                            power->SetStock(kArms, arms);
                            Click(upgrade);
                            seen.buttonShownAfter = upgrade->fShown;
                            window->Dismiss(MakeFourCC("okay"), true);
                        }});
    gViewMgr->ShowGarrison(0);
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(seen.button) << "the row offers the upgrade";
    EXPECT_TRUE(seen.refusedBox) << "the refusal says why";
    EXPECT_EQ(seen.kindAfterRefusal, kRifles);
    EXPECT_EQ(unit->fKind, kBetterRifles);
    EXPECT_EQ(power->GetStock(kArms), 0) << "the arms are paid";
    EXPECT_FALSE(seen.buttonShownAfter) << "the upgraded unit's button goes";
}

TEST_F(GarrisonTest, ABookOpenedWithoutAMapScreenDrawsAndClosesSafely)
{
    AddUnit(1, 0, "Alone");
    // Nothing in this fixture builds the main map, so the view manager has no map picture. The
    // book must cope with that both when it draws and when it closes.
    ASSERT_EQ(gViewMgr->fMapPicture, nullptr);
    ModalScript script({[&](TWindow* window) {
        window->Update();
        window->Dismiss(MakeFourCC("okay"), true);
    }});
    gViewMgr->ShowGarrison(0);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(NamesIn(0), std::vector<std::string>{"Alone"});
}

TEST_F(GarrisonTest, ClickingAUnitTellsTheArmyToolbarOfTheMapScreen)
{
    AddUnit(1, 0, "First", kOrderChosen);
    TMilitaryUnit* second = AddUnit(1, 0, "Second", kOrderLeftOut);
    TView* root = MapMilitaryTemplateBuilder(nullptr, kMainMapTemplate);
    ASSERT_NE(root, nullptr);
    // The tree comes straight from the builder, so the test makes the post-create call itself. The
    // checks below then find the map picture registered with the view manager.
    root->DoPostCreate(0);
    auto* frame = dynamic_cast<TMapUberPicture*>(Find(root, "main"));
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(gViewMgr->fMapPicture, frame);
    frame->SetMode(kMapModeArmies);
    auto* arrow = dynamic_cast<TNumberedArrowButton*>(Find(frame->fToolbars[kMapModeArmies], "arr1"));
    ASSERT_NE(arrow, nullptr);
    // The toolbar's count is set by hand to match the one chosen unit, "First". Choosing "Second"
    // brings it to 2, and the Ctrl click takes it back to 1, since a marked unit is no longer
    // chosen.
    arrow->SetNumber(1, false);
    ModalScript script({[&](TWindow* window) {
        Click(Find(RowOf(window, second), "chec"));
        EXPECT_EQ(arrow->fNumber, 2);
        CtrlClick(Find(RowOf(window, second), "chec"));
        EXPECT_EQ(arrow->fNumber, 1);
        window->Dismiss(MakeFourCC("okay"), true);
    }});
    // With the question on, no step would be left to answer it. The script would close it as a
    // cancel, and the marked unit would stay, giving two units instead of one.
    gSimMgr->fOptions[size_t(kOptionHints)] = 0;
    gViewMgr->ShowGarrison(0);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(gMapMgr->ListProvinceUnits(0).size(), 1u);
    // Freed while the view manager still exists, because the map picture has to clear its entry
    // there.
    root->Free();
    EXPECT_EQ(gViewMgr->fMapPicture, nullptr);
}

// ---- The army and civilian rosters ----

TEST_F(GarrisonTest, TheArmyRosterListsThePowersProvincesWithUnitsAndReturnsTheClickedOnesProvince)
{
    AddUnit(1, 0, "Home Guard");
    AddUnit(2, 0, "A Unit With A Name Far Too Long For Its Row");
    auto* foreign = new TMilitaryUnit();
    foreign->Init(1, 1, gCountries[1], 0); // another power's province: not listed
    struct Seen {
        int lines = 0, rows = 0;
        std::string header;
    } seen;
    const RosterChoice clicked = RunRoster(RosterKind::kArmy, {[&](TWindow* window) {
                                               auto* page = dynamic_cast<TSuperArmyRoster*>(Find(window, "page"));
                                               ASSERT_NE(page, nullptr);
                                               seen.lines = int(page->fLines.size());
                                               auto* header = dynamic_cast<TTextLine*>(page->fLines[0]);
                                               if (header) seen.header = header->fText;
                                               const auto rows = RowsOf<TMiniArmyView>(page);
                                               seen.rows = int(rows.size());
                                               ASSERT_FALSE(rows.empty());
                                               // The click alone has to close the roster. If it did
                                               // not, the next tick would dismiss the window as a
                                               // cancel and the item would not be the province
                                               // number 0 expected below.
                                               Click(rows[1]);
                                           }});
    EXPECT_EQ(seen.lines, 3); // the province's name and its two units
    EXPECT_EQ(seen.header, "Province 0");
    EXPECT_EQ(seen.rows, 2);
    EXPECT_EQ(clicked.fItem, 0);
    const RosterChoice none =
        RunRoster(RosterKind::kArmy, {[](TWindow* window) { window->Dismiss(MakeFourCC("okay"), true); }});
    EXPECT_EQ(none.fItem, -1);
}

TEST_F(GarrisonTest, TheCivilianRosterReturnsTheClickedCiviliansTileOrNothing)
{
    const int tile = gMapMgr->fProvinces[0].fTiles[1];
    auto* miner = new TCivUnit();
    miner->Init(0, tile, gGreatPowers[0]);
    miner->fOrder = 1;
    RosterChoice clicked = RunRoster(RosterKind::kCivilians, {[&](TWindow* window) {
                                         const auto rows = RowsOf<TMiniCivView>(Find(window, "page"));
                                         // The game may hold civilians of its own, so the row
                                         // count is compared with the power's whole list and the
                                         // miner's row is picked out by its unit.
                                         ASSERT_EQ(rows.size(), gGreatPowers[0]->fCivilians.size());
                                         for (TMiniCivView* row : rows)
                                             if (row->fUnit == miner) Click(row);
                                     }});
    EXPECT_EQ(clicked.fItem, tile);
    const RosterChoice none =
        RunRoster(RosterKind::kCivilians, {[](TWindow* window) { window->Dismiss(MakeFourCC("okay"), true); }});
    EXPECT_EQ(none.fItem, -1);
}

// A prospector at work on a tile whose minerals are still undeveloped: its line in the civilian roster names
// the minerals found there, two at most (goods that are no minerals are not named).
TEST_F(GarrisonTest, TheCivilianRosterNamesTheMineralsAProspectorFound)
{
    ViewMgrGameHooks& hooks = GetViewMgrGameHooks();
    // The hooks are shared by the whole program, so the original string function is kept here and
    // put back at the end of the test.
    const auto kept = hooks.fListString;
    // List 10011 gives a name for each good, and list 10020 gives the sentence: item 6 has places
    // for two minerals and item 10 for one. The wording is made up, so the expected lines show
    // which sentence was picked and what was put into it.
    hooks.fListString = [](int32_t list, int32_t item) -> std::string {
        if (list == 10011) return "goods " + std::to_string(item);
        if (list == 10020 && item == 6) return "found [1] and [2]";
        if (list == 10020 && item == 10) return "found [1]";
        return "";
    };
    struct Case {
        int8_t fFirst, fSecond;
        std::string fStatus;
    };
    const int tile = gMapMgr->fProvinces[0].fTiles[1];
    auto* prospector = new TCivUnit();
    prospector->Init(0, tile, gGreatPowers[0]);
    prospector->fOrder = 10;
    const auto coal = std::to_string(kCoal), iron = std::to_string(kIron);
    // Coal and iron are both minerals, so the two-name sentence is used. Grain with iron leaves
    // one mineral, so the one-name sentence is used and iron fills [1] although it is the tile's
    // second resource.
    for (const Case& c : {Case{int8_t(kCoal), int8_t(kIron), "found goods " + coal + " and goods " + iron + "\n"},
                          Case{int8_t(kGrain), int8_t(kIron), "found goods " + iron + "\n"}}) {
        TileRec* t = gMapMgr->GetTile(tile);
        t->fResource[0] = c.fFirst;
        t->fResource[1] = c.fSecond;
        t->fResourceLevels = 0;
        // Stays as it is when no row belongs to the prospector, which tells a missing row from a
        // row with an empty status.
        std::string status = "(no line)";
        RunRoster(RosterKind::kCivilians, {[&](TWindow* window) {
                      for (TMiniCivView* row : RowsOf<TMiniCivView>(Find(window, "page")))
                          if (row->fUnit == prospector) status = row->fStatus;
                      window->Dismiss(MakeFourCC("okay"), true);
                  }});
        EXPECT_EQ(status, c.fStatus);
    }
    hooks.fListString = kept;
}

TEST(RosterTextTest, LongNamesAreCutWithDotsAndShortOnesKept)
{
    EXPECT_EQ(FitUnitName("Guard", 100), "Guard");
    const std::string cut = FitUnitName(std::string(80, 'W'), 100);
    // Must hold before the next line, because a shorter string would make size() - 3 wrap round to
    // a huge position and substr would throw.
    ASSERT_GE(cut.size(), 3u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    EXPECT_LT(cut.size(), 80u);
}

TEST(RosterTextTest, BarsRunFromOneToTwentySegmentsInThreeColours)
{
    EXPECT_EQ(BarSegments(500, 500), 20);
    // A fifth of the maximum gives 5 segments, one more than 20 * 100 / 500 = 4, while a full
    // value stays at 20. The smallest value still shows one segment, and so does a maximum of
    // zero, where a plain division would fail.
    EXPECT_EQ(BarSegments(100, 500), 5);
    EXPECT_EQ(BarSegments(1, 500), 1);
    EXPECT_EQ(BarSegments(0, 0), 1);
    // The colour changes between 4 and 5 and between 14 and 15, so both sides of each boundary are
    // checked.
    EXPECT_EQ(BarColorRow(4), 26);
    EXPECT_EQ(BarColorRow(5), 18);
    EXPECT_EQ(BarColorRow(14), 18);
    EXPECT_EQ(BarColorRow(15), 10);
}

// ---- The navy ----

class NavyBooksTest : public MilitaryBooksTest {
protected:
    void SetUp() override
    {
        MilitaryBooksTest::SetUp();
        fNavy = std::make_unique<navytest::NavyWorld>();
        // The rosters are read from the current power's side. The fleet test counts on this when
        // it expects kA's ships to be listed and kB's to be left out.
        gSimMgr->fCurrentPower = navytest::kA;
    }
    void TearDown() override
    {
        fNavy.reset();
        MilitaryBooksTest::TearDown();
    }
    std::unique_ptr<navytest::NavyWorld> fNavy;
};

TEST_F(NavyBooksTest, TheTaskForceRostersBoxesSelectShipsAndMoveTheToolbarsCount)
{
    using navytest::NavyWorld;
    TShip* a = NavyWorld::Ship(navytest::kFrigate, fNavy->fSea[0], navytest::kA, "Alpha");
    TShip* b = NavyWorld::Ship(navytest::kFrigate, fNavy->fSea[0], navytest::kA, "Bravo");
    auto* force = new TTaskForce(fNavy->fSea[0], navytest::kA);
    force->AddShip(a);
    force->AddShip(b);
    TView* root = MapMilitaryTemplateBuilder(nullptr, kMainMapTemplate);
    ASSERT_NE(root, nullptr);
    root->DoPostCreate(0);
    auto* frame = dynamic_cast<TMapUberPicture*>(Find(root, "main"));
    ASSERT_NE(frame, nullptr);
    frame->SetMode(kMapModeNavies);
    const int category = a->GetCategory();
    // The toolbar names its clusters "cls" plus the category's digit, so category 2 would be
    // "cls2". This works for a single digit only, and the closing zero gives the array the five
    // characters that Find asks for.
    const char id[5] = {'c', 'l', 's', char('0' + category), 0};
    auto* cluster = dynamic_cast<TShipFractionCluster*>(Find(frame->fToolbars[kMapModeNavies], id));
    ASSERT_NE(cluster, nullptr);
    // The cluster starts at two ships with both selected, in step with the force, whose ships are
    // selected at first: the first click below turns Alpha off.
    cluster->SetCounts(2, 2);
    ModalScript script({[&](TWindow* window) {
        auto* page = dynamic_cast<TNavyRoster*>(Find(window, "page"));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(frame->fOpenRoster, page);
        const auto rows = RowsOf<TShipView>(page);
        ASSERT_EQ(rows.size(), 2u);
        TShipView* rowA = rows[0]->fShip == a ? rows[0] : rows[1];
        Click(Find(rowA, "chec"));
        EXPECT_FALSE(force->FindNode(a)->fSelected);
        EXPECT_EQ(cluster->fSelected, 1);
        Click(Find(rowA, "chec"));
        EXPECT_TRUE(force->FindNode(a)->fSelected);
        EXPECT_EQ(cluster->fSelected, 2); // never above the category's total
        // A third click leaves Alpha deselected when the window closes, so the checks after it
        // show that the choice outlasts the roster.
        Click(Find(rowA, "chec"));
        window->Dismiss(MakeFourCC("okay"), true);
    }});
    // A std::any gives its value back only for the exact type stored, so the argument has to be a
    // TTaskForce* as it is here.
    gViewMgr->ShowFleetRosterPage(std::any(force));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(frame->fOpenRoster, nullptr);
    EXPECT_FALSE(force->FindNode(a)->fSelected);
    EXPECT_TRUE(force->FindNode(b)->fSelected);
    // The counter's arrows select and deselect within the category, never past its limits.
    cluster->SetCounts(2, 1);
    // The arrows work on the ocean's selected task force, so it must be set before the events are
    // sent. Two steps up take 1 to 2 and stay there; three down go 2, 1, 0 and stay at 0. The
    // force and the cluster must agree each time.
    gOcean->fSelectedTaskForce = force;
    cluster->HandleEvent(kEvtStepUp, cluster->fCounter, nullptr);
    cluster->HandleEvent(kEvtStepUp, cluster->fCounter, nullptr);
    EXPECT_EQ(cluster->fSelected, 2);
    EXPECT_EQ(force->CountSelectedOfCategory(category), 2);
    for (int i = 0; i < 3; ++i) cluster->HandleEvent(kEvtStepDown, cluster->fCounter, nullptr);
    EXPECT_EQ(cluster->fSelected, 0);
    EXPECT_EQ(force->CountSelectedOfCategory(category), 0);
    // Cleared before the force is freed, so that the ocean does not keep a pointer to it.
    gOcean->fSelectedTaskForce = nullptr;
    root->Free();
    force->Free();
    EXPECT_TRUE(os::ShownMessageBoxes().empty());
}

TEST_F(NavyBooksTest, TheFleetRosterListsOurShipsByZoneAndReturnsTheClickedShipsZone)
{
    using navytest::NavyWorld;
    NavyWorld::Ship(navytest::kFrigate, fNavy->fSea[0], navytest::kA, "Alpha");
    TShip* far = NavyWorld::Ship(navytest::kFrigate, fNavy->fSea[2], navytest::kA, "Far");
    NavyWorld::Ship(navytest::kFrigate, fNavy->fSea[1], navytest::kB, "Theirs");
    struct Seen {
        std::vector<std::string> headers;
        int rows = 0;
    } seen;
    const RosterChoice clicked = RunRoster(RosterKind::kNavy, {[&](TWindow* window) {
                                               auto* page = Find(window, "page");
                                               // The page's lines mix zone headers with ship rows.
                                               // Only the text lines are headers, so the cast picks
                                               // them out. Zone 1 holds just the other power's ship
                                               // and must get no header at all.
                                               for (auto* line : dynamic_cast<TPageView*>(page)->fLines)
                                                   if (auto* text = dynamic_cast<TTextLine*>(line))
                                                       seen.headers.push_back(text->fText);
                                               const auto rows = RowsOf<TMiniShipView>(page);
                                               seen.rows = int(rows.size());
                                               for (TMiniShipView* row : rows)
                                                   if (row->fShip == far) Click(row);
                                           }});
    std::sort(seen.headers.begin(), seen.headers.end());
    EXPECT_EQ(seen.headers, (std::vector<std::string>{"Sea 0", "Sea 2"})); // no other power's ships
    EXPECT_EQ(seen.rows, 2);
    EXPECT_GE(clicked.fItem, 0);
    EXPECT_EQ(clicked.fSeaZone, GetZoneNumber(fNavy->fSea[2]));
    const RosterChoice none =
        RunRoster(RosterKind::kNavy, {[](TWindow* window) { window->Dismiss(MakeFourCC("okay"), true); }});
    EXPECT_EQ(none.fItem, -1);
    EXPECT_EQ(none.fSeaZone, -1);
}

// A ship's line in the fleet roster shows the admiral's flag when an admiral sails on it and the icon of its
// task force's mission; a ship with neither shows neither (the icons come from the country picture, here one
// plain colour).
TEST_F(NavyBooksTest, TheFleetRosterShowsAnAdmiralsFlagAndTheMissionsIcon)
{
    using navytest::NavyWorld;
    constexpr uint8_t kIconValue = 77;
    TMacViewMgr* art = new TMacViewMgr();
    gMacViewMgr = art;
    NewGWorld(&art->fCountryPictureA, 8, Rect{0, 0, 256, 16});
    // Filling the whole picture with one value turns any icon copied from it into a solid block,
    // so icons can be detected by counting pixels of that value.
    art->fCountryPictureA->fImage->Fill(kIconValue);
    TShip* flagship = NavyWorld::Ship(navytest::kFrigate, fNavy->fSea[0], navytest::kA, "Flag");
    TShip* plain = NavyWorld::Ship(navytest::kFrigate, fNavy->fSea[2], navytest::kA, "Plain");
    auto* admiral = new TAdmiral(navytest::kA);
    // The link between admiral and ship is set in both directions by hand.
    admiral->fFlagship = flagship;
    flagship->fAdmiral = admiral;
    auto* force = new TTaskForce(fNavy->fSea[0], navytest::kA);
    force->AddShip(flagship);
    force->fMission = kMissionPatrol;
    // The icon pixels of each ship's line: the admiral's place and the mission's.
    std::map<const TShip*, std::pair<int, int>> icons;
    RunRoster(RosterKind::kNavy, {[&](TWindow* window) {
                  // The window has to be drawn and the frame composed before the pixels are read,
                  // since the count below works on the composed frame and not on the views.
                  window->Update();
                  os::ComposeAndPresent();
                  const std::vector<uint8_t>& frame = os::ComposedFrame();
                  auto count = [&](const Rect& r) {
                      int n = 0;
                      for (int32_t y = r.top; y < r.bottom; ++y)
                          for (int32_t x = r.left; x < r.right; ++x)
                              n += frame[size_t(y) * os::kFrameWidth + size_t(x)] == kIconValue;
                      return n;
                  };
                  for (TMiniShipView* row : RowsOf<TMiniShipView>(Find(window, "page"))) {
                      const Point at = row->LocalToGlobal(0, 0);
                      // Each place is 16 by 16 pixels, with right and bottom edges not counted:
                      // columns 100 to 115 of the row for the admiral and 120 to 135 for the
                      // mission. A drawn icon therefore counts 256, and a place left empty counts
                      // 0.
                      icons[row->fShip] = {count(Rect{at.h + 100, at.v, at.h + 116, at.v + 16}),
                                           count(Rect{at.h + 120, at.v, at.h + 136, at.v + 16})};
                  }
                  window->Dismiss(MakeFourCC("okay"), true);
              }});
    EXPECT_EQ(icons[flagship], std::make_pair(16 * 16, 16 * 16)) << "the admiral's flag and the patrol's icon";
    EXPECT_EQ(icons[plain], std::make_pair(0, 0));
    force->Free();
    admiral->Free();
    // The global pointer is cleared before the object behind it is freed, so that nothing reaches
    // it during teardown.
    gMacViewMgr = nullptr;
    art->Free();
}

// ---- The templates ----

int32_t CountPanes(const TView* view)
{
    // Counts the view itself as well as all its descendants, so the numbers in the template table
    // include the window.
    int32_t n = 1;
    for (const TView* sub : view->fSubViews) n += CountPanes(sub);
    return n;
}

TEST(MilitaryTemplatesTest, EveryReportAndBookBuildsItsPaneTree)
{
    struct Case {
        int32_t number;
        int32_t panes;
        Point size;
    };
    for (const Case c : {Case{1350, 12, {230, 360}}, Case{3012, 8, {300, 200}}, Case{3100, 10, {350, 250}},
                         Case{3500, 6, {480, 400}}, Case{3508, 6, {260, 100}}, Case{7200, 3, {328, 70}},
                         Case{9465, 3, {280, 259}}, Case{9474, 13, {350, 250}}, Case{9475, 12, {350, 250}},
                         Case{9478, 6, {480, 400}}, Case{7250, 4, {260, 100}}}) {
        Tree root(MapMilitaryTemplateBuilder(nullptr, c.number));
        ASSERT_NE(root, nullptr) << c.number;
        auto* window = dynamic_cast<TWindow*>(root.get());
        ASSERT_NE(window, nullptr) << c.number;
        EXPECT_EQ(CountPanes(root.get()), c.panes) << c.number;
        EXPECT_EQ(root->fSize, c.size) << c.number;
        // No default or cancel button: only a click closes these windows.
        EXPECT_EQ(window->fDialogBehavior.fDefaultButton, kNoIdentifier) << c.number;
        EXPECT_EQ(window->fDialogBehavior.fCancelButton, kNoIdentifier) << c.number;
        // Not each template has all these buttons. A missing identifier gives null and is skipped,
        // while one that is present must send the dismiss event.
        for (const char* id : {"okay", "cncl", "canc", "next", "end ", "    "})
            if (auto* button = dynamic_cast<TControl*>(root->FindSubView(MakeFourCC(reinterpret_cast<const char(&)[5]>(*id))))) {
                EXPECT_EQ(button->fEventNumber, kEvtDismiss) << c.number << " " << id;
            }
    }
    Tree garrison(MapMilitaryTemplateBuilder(nullptr, 3500));
    EXPECT_NE(dynamic_cast<TGarrisonView*>(Find(garrison.get(), "page")), nullptr);
    EXPECT_NE(dynamic_cast<TPageCorner*>(Find(garrison.get(), "rcor")), nullptr);
    // The garrison has an okay button in its tree, but it is built hidden.
    EXPECT_FALSE(Find(garrison.get(), "okay")->fShown);
    Tree fleet(MapMilitaryTemplateBuilder(nullptr, 9478));
    EXPECT_NE(dynamic_cast<TNavyRoster*>(Find(fleet.get(), "page")), nullptr);
    // The fleet page is built without a page corner, unlike the garrison's book, which has one to
    // turn pages.
    EXPECT_EQ(dynamic_cast<TPageCorner*>(Find(fleet.get(), "rcor")), nullptr);
    Tree rename(MapMilitaryTemplateBuilder(nullptr, 3508));
    auto* name = dynamic_cast<TEditText*>(Find(rename.get(), "name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->fMaxChars, 16);
    // The foreign-fleet report's lower labels belong to the window, in front of its picture.
    Tree foreign(MapMilitaryTemplateBuilder(nullptr, 9475));
    // Found from the window but not from the picture, so the labels are not inside "DLOG". The
    // check on fSuperView then shows that lab4 hangs directly on the window.
    EXPECT_NE(Find(foreign.get(), "lab3"), nullptr);
    EXPECT_EQ(Find(Find(foreign.get(), "DLOG"), "lab3"), nullptr);
    EXPECT_EQ(Find(foreign.get(), "lab4")->fSuperView, foreign.get());
}

// These numbers lie among ones that do build, such as 9465 and 9474. The builder must answer null
// for them and not return an empty window.
TEST(MilitaryTemplatesTest, TheUnrequestedNumbersBuildNothing)
{
    for (int32_t number : {9460, 9461, 9462, 9463, 9464, 9466, 9470, 9473, 9476, 9477})
        EXPECT_EQ(MapMilitaryTemplateBuilder(nullptr, number), nullptr) << number;
}

} // namespace
