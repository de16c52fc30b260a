// View templates, the view factory, the view manager's screen switching, message boxes and dialogs answered
// by scripted keys, colour codes, dialog placement and the game window's shortcuts.
#include "tests/support/FrameworkFixture.h"

#include "framework/DisplayMgr.h"
#include "framework/ScreenNumbers.h"
#include "framework/UScreenSetups.h"
#include "framework/UScrollView.h"
#include "framework/USmallViews.h"
#include "framework/UToolBar.h"
#include "framework/UViewMgr.h"
#include "framework/ViewTemplates.h"
#include "oslayer/WindowKeys.h"
#include "oslayer/WindowMessages.h"
#include "platform/PrivateMessages.h"
#include "platform/WAssetMgr.h"

#include <any>
#include <functional>
#include <map>
#include <string>

namespace {

using fwtest::FrameworkTest;

// Takes the bytes from the highest down, so MakeFourCC("tool") reads "tool" again. Codes padded
// with blanks keep them: 'end ' gives four characters, not three.
std::string Id(FourCC c)
{
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) s += char((c >> shift) & 0xFF);
    return s;
}

// A view that notes when it is post-created and finished, and whether drawing was on meanwhile.
std::vector<std::string> gCreateLog;
// The templates below name this class by its string, so it needs a run-time class and a registrar,
// not just a C++ type.
class TCreateRecorder : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    void PostCreate(int32_t context) override
    {
        // The " drawing" ending appears when drawing is on at that moment. The factory test
        // expects it to be missing, which is how it knows that the tree was built quietly.
        gCreateLog.push_back("post " + Id(fIdentifier) + (GetDrawingEnabled() ? " drawing" : ""));
    }
    void FinishCreate() override { gCreateLog.push_back("finish " + Id(fIdentifier)); }
};
const os::RuntimeClass TCreateRecorder::kRuntimeClass =
    os::DeclareClass<TCreateRecorder, TView>("TCreateRecorder");
// Stands after the definition of kRuntimeClass because statics in one source file are initialised
// in the order they are defined, and the registrar needs the finished class record.
const os::ClassRegistrar sRegisterTCreateRecorder(TCreateRecorder::kRuntimeClass);
// Notes the hook calls the view manager makes, in order.
std::vector<std::string> gOrder;
// A toolbar that notes, beside its creation, when the view manager has it show a power's readouts.
class TRecordingToolbar : public TToolBarCluster {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    void PostCreate(int32_t context) override
    {
        gCreateLog.push_back("post " + Id(fIdentifier) + (GetDrawingEnabled() ? " drawing" : ""));
    }
    void FinishCreate() override { gCreateLog.push_back("finish " + Id(fIdentifier)); }
    // Goes to gOrder and not to gCreateLog, so that the readouts can be placed among the other
    // steps of a screen switch while creation keeps a log of its own.
    void ShowReadouts(int32_t power) override
    {
        gOrder.push_back("toolbar " + Id(fIdentifier) + " " + std::to_string(power));
    }
};
const os::RuntimeClass TRecordingToolbar::kRuntimeClass =
    os::DeclareClass<TRecordingToolbar, TToolBarCluster>("TRecordingToolbar");
const os::ClassRegistrar sRegisterTRecordingToolbar(TRecordingToolbar::kRuntimeClass);
// A dialog's content view as the screens make them: notes what the view manager hands it.
std::vector<std::string> gDialogLog;
// Both a view and a TDialogContent: the first lets a template make it, the second lets the view
// manager hand it records, places and the closing button. The run-time class below names TPicture
// alone as its base.
class TTestDialogContent : public TPicture, public TDialogContent {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    void SetUpDialog(const std::any& record, int32_t a, int32_t b) override
    {
        // The pointer form of any_cast gives null on another type instead of throwing. That leaves
        // three readings: the text itself, "?" for a record of some other type and "-" for no
        // record at all.
        const std::string* text = std::any_cast<std::string>(&record);
        gDialogLog.push_back("set up " + Id(fIdentifier) + " " +
                             (text ? *text : std::string(record.has_value() ? "?" : "-")) + " " +
                             std::to_string(a) + " " + std::to_string(b));
    }
    // Logs no identifier of its own, unlike the two other calls, so the entry reads "closed by
    // cncl" whichever content view was told.
    void TakeClosingButton(FourCC button) override { gDialogLog.push_back("closed by " + Id(button)); }
    void TellPlace(int32_t place) override
    {
        gDialogLog.push_back("place " + Id(fIdentifier) + " " + std::to_string(place));
    }
};
const os::RuntimeClass TTestDialogContent::kRuntimeClass =
    os::DeclareClass<TTestDialogContent, TPicture>("TTestDialogContent");
const os::ClassRegistrar sRegisterTTestDialogContent(TTestDialogContent::kRuntimeClass);

// Sets the place in the tree, the class and the rectangle; what is not set here keeps the defaults
// of PaneSpec until a layout changes it. Depth 0 is the root, and a pane belongs to the nearest
// earlier pane one level up. The tag names the family to fall back on when the class is not known.
// Both codes are taken as arrays of five, so a literal that is not four characters long does not
// compile.
PaneSpec MakePane(uint8_t depth, const char* cls, const char (&tag)[5], const char (&id)[5], int32_t l,
                  int32_t t, int32_t w, int32_t h)
{
    PaneSpec p;
    p.fDepth = depth;
    p.fClass = cls;
    p.fTag = MakeFourCC(tag);
    p.fIdentifier = MakeFourCC(id);
    p.fLeft = l;
    p.fTop = t;
    p.fWidth = w;
    p.fHeight = h;
    return p;
}

// The dialog of the runtime's worked example: a window holding a picture holding a button, two pictures
// and a text.
ViewTemplate ExampleDialog(int16_t number)
{
    ViewTemplate t{number, {}};
    PaneSpec wind = MakePane(0, "TWindow", "wind", "WIND", 100, 80, 390, 282);
    // The first two values are the window attribute, 8, and the kind, 2, which the template test
    // reads back from the finished window.
    wind.fWindow = PaneWindowAttributes{8, 2, 0, 1, 1, 0, 0, 1};
    wind.fDialog = PaneDialogBehavior{true, true, kNoIdentifier, kNoIdentifier};
    PaneSpec dlog = MakePane(1, "TPicture", "pict", "DLOG", 0, 0, 390, 282);
    dlog.fValues = PaneValues{10, Rect{}};
    dlog.fPicture = 9421;
    PaneSpec okay = MakePane(2, "TUpDownPictureButton", "pict", "okay", 310, 248, 61, 23);
    // The 34 is the event number the built button is expected to carry.
    okay.fValues = PaneValues{34, Rect{}};
    PaneSpec pic1 = MakePane(2, "TPicture", "pict", "pic1", 10, 10, 50, 50);
    PaneSpec pic2 = MakePane(2, "TPicture", "pict", "pic2", 70, 10, 50, 50);
    PaneSpec text = MakePane(2, "TTEView", "tevw", "text", 10, 100, 300, 40);
    text.fText = PaneText{"Hello", 3, 1, 14, 0, 1};
    // Order matters here: 'okay', 'pic1', 'pic2' and 'text' have depth 2 and follow 'DLOG', which
    // makes them its subviews, the last one front-most.
    t.fPanes = {wind, dlog, okay, pic1, pic2, text};
    return t;
}

// The message box and text-entry dialog as the shell lays them out (a copy: the framework's tests do not
// reach the screens' own tables).
ViewTemplate MessageBoxLayout(int16_t number)
{
    ViewTemplate t{number, {}};
    PaneSpec wind = MakePane(0, "TWindow", "wind", "WIND", 100, 80, 390, 282);
    wind.fWindow = PaneWindowAttributes{8, 2, 0, 1, 1, 0, 0, 1};
    wind.fDialog = PaneDialogBehavior{true, true, kNoIdentifier, kNoIdentifier};
    PaneSpec dlog = MakePane(1, "TPicture", "pict", "DLOG", 0, 0, 390, 282);
    dlog.fPicture = 9421;
    // Disabled, so that the background picture behind the buttons takes no part as a control of
    // its own.
    dlog.fEnabled = false;
    PaneSpec titl = MakePane(2, "TStaticText", "stat", "titl", 111, 33, 170, 95);
    PaneSpec okay = MakePane(2, "TPicture", "pict", "okay", 310, 248, 61, 24);
    okay.fValues = PaneValues{34, Rect{}};
    PaneSpec cncl = MakePane(2, "TPicture", "pict", "cncl", 17, 248, 61, 24);
    cncl.fValues = PaneValues{34, Rect{}};
    // Hidden and disabled in the template; a box that offers Cancel has to bring it up, and the
    // picture test checks that it stays hidden when none is offered.
    cncl.fShown = cncl.fEnabled = false;
    PaneSpec coat = MakePane(2, "TPicture", "pict", "coat", 295, 12, 84, 125);
    // The long message test relies on this rectangle: top 160, 354 wide and 84 high.
    PaneSpec info = MakePane(2, "TTEView", "tevw", "info", 17, 160, 354, 84);
    t.fPanes = {wind, dlog, titl, okay, cncl, coat, info};
    return t;
}

// Starts from the message box, so a change to that layout reaches the notice as well.
ViewTemplate NoticeLayout()
{
    ViewTemplate t = MessageBoxLayout(9480);
    // Index 2 is 'titl', after 'WIND' and 'DLOG'. Putting a pane before it in MessageBoxLayout
    // would make this drop the wrong one.
    t.fPanes.erase(t.fPanes.begin() + 2); // no title
    // Added at the end with depth 2, so it still belongs to 'DLOG', in front of the panes already
    // there.
    t.fPanes.push_back(MakePane(2, "TPicture", "pict", "rewa", 17, 12, 266, 140));
    return t;
}

ViewTemplate TextEntryLayout()
{
    ViewTemplate t{954, {}};
    PaneSpec wind = MakePane(0, "TWindow", "wind", "WIND", 160, 138, 252, 177);
    wind.fDialog = PaneDialogBehavior{true, true, kNoIdentifier, kNoIdentifier};
    PaneSpec dlog = MakePane(1, "TPicture", "pict", "DLOG", 0, 0, 252, 177);
    dlog.fEnabled = false;
    PaneSpec choice = MakePane(2, "TRadioTextCluster", "clus", "1or2", 39, 110, 175, 20);
    // Off until the caller gives a first shape to choose, as the tests that pass a null pointer
    // for it expect a plain dialog.
    choice.fShown = choice.fEnabled = false;
    // Depth 3 puts the two radio texts inside '1or2', so they have to follow it directly in the
    // list, and their places are counted from the cluster's corner.
    PaneSpec one = MakePane(3, "TRadioText", "stat", "one1", 2, 2, 85, 16);
    PaneSpec two = MakePane(3, "TRadioText", "stat", "two2", 88, 2, 85, 16);
    PaneSpec inst = MakePane(2, "TStaticText", "stat", "inst", 37, 22, 182, 55);
    PaneSpec plan = MakePane(2, "TEditText", "edit", "plan", 40, 79, 175, 23);
    plan.fMaxChars = 32;
    PaneSpec okay = MakePane(2, "TPicture", "pict", "okay", 158, 138, 61, 24);
    okay.fValues = PaneValues{34, Rect{}};
    // This dialog calls its Cancel 'canc', where the message box has 'cncl'. The answer handed
    // back is the code of the pane, so the two are not interchangeable.
    PaneSpec canc = MakePane(2, "TPicture", "pict", "canc", 33, 138, 61, 24);
    canc.fValues = PaneValues{34, Rect{}};
    canc.fShown = canc.fEnabled = false;
    t.fPanes = {wind, dlog, choice, one, two, inst, plan, okay, canc};
    return t;
}

// A screen: a view 'main' holding a toolbar 'tool' with an 'end ' button, all recorders.
ViewTemplate ScreenLayout(int16_t number)
{
    ViewTemplate t{number, {}};
    // 'scrn' and 'tool' are the panes that write to the log; 'main' and 'end ' are plain pictures
    // and stay silent. The toolbar and the button have depth 2, so both sit inside 'main' and have
    // to be searched for below the root.
    t.fPanes = {MakePane(0, "TCreateRecorder", "view", "scrn", 0, 0, 640, 480),
                MakePane(1, "TPicture", "pict", "main", 0, 0, 640, 480),
                MakePane(2, "TRecordingToolbar", "clus", "tool", 0, 0, 640, 40),
                MakePane(2, "TPicture", "pict", "end ", 600, 440, 30, 30)};
    return t;
}

// A roster window: the 'page' pane only marks where the roster page goes.
ViewTemplate RosterLayout(int16_t number, bool withPage = true)
{
    ViewTemplate t{number, {}};
    PaneSpec wind = MakePane(0, "TWindow", "wind", "WIND", 70, 40, 484, 400);
    // Names 'okay' as one of the dialog's two buttons and leaves the other empty.
    wind.fDialog = PaneDialogBehavior{true, false, MakeFourCC("okay"), kNoIdentifier};
    PaneSpec dlog = MakePane(1, "TPicture", "pict", "DLOG", 0, 0, 484, 400);
    dlog.fEnabled = false;
    // The roster test expects the real page to take over this place and size exactly: (13, 46) and
    // 458 by 310.
    PaneSpec page = MakePane(2, "TView", "view", "page", 13, 46, 458, 310);
    PaneSpec okay = MakePane(2, "TPicture", "pict", "okay", 410, 365, 61, 24);
    okay.fValues = PaneValues{34, Rect{}};
    t.fPanes = {wind, dlog, page, okay};
    // Index 2 is 'page', after the window and its picture, so this holds only while the list above
    // keeps its order.
    if (!withPage) t.fPanes.erase(t.fPanes.begin() + 2);
    return t;
}

// The mission snooper: texts at several depths, and a picture that is no text.
ViewTemplate SnooperLayout()
{
    ViewTemplate t{15001, {}};
    PaneSpec wind = MakePane(0, "TWindow", "wind", "WIND", 20, 20, 400, 300);
    wind.fDialog = PaneDialogBehavior{true, false, kNoIdentifier, kNoIdentifier};
    PaneSpec dlog = MakePane(1, "TPicture", "pict", "DLOG", 0, 0, 400, 300);
    PaneSpec head = MakePane(2, "TStaticText", "stat", "head", 10, 10, 380, 20);
    // A plain view between the picture and 'list', so that a text two levels below 'DLOG' has to
    // be reached too, not just its direct subviews.
    PaneSpec group = MakePane(2, "TView", "view", "grup", 10, 40, 380, 250);
    PaneSpec list = MakePane(3, "TTEView", "tevw", "list", 0, 0, 380, 250);
    t.fPanes = {wind, dlog, head, group, list};
    return t;
}

// A template dialog: its 'DLOG' content view (or, with `page`, a 'page' content view inside a plain 'DLOG'),
// a 'name' edit text and the 'okay' and 'cncl' buttons.
ViewTemplate DialogLayout(int16_t number, bool page = false)
{
    ViewTemplate t{number, {}};
    PaneSpec wind = MakePane(0, "TWindow", "wind", "WIND", 100, 80, 300, 200);
    wind.fDialog = PaneDialogBehavior{true, false, MakeFourCC("okay"), kNoIdentifier};
    // With `page` the outer 'DLOG' is an ordinary picture that logs nothing, so a "set up" entry
    // can then come from 'page' alone.
    PaneSpec dlog = MakePane(1, page ? "TPicture" : "TTestDialogContent", "pict", "DLOG", 0, 0, 300, 200);
    PaneSpec content = MakePane(2, "TTestDialogContent", "pict", "page", 10, 10, 200, 100);
    PaneSpec name = MakePane(2, "TEditText", "edit", "name", 10, 120, 200, 23);
    // Longer than "Vendor", the six letters the name test puts in, so the limit does not cut them.
    name.fMaxChars = 24;
    PaneSpec okay = MakePane(2, "TPicture", "pict", "okay", 230, 160, 61, 24);
    PaneSpec cncl = MakePane(2, "TPicture", "pict", "cncl", 10, 160, 61, 24);
    t.fPanes = {wind, dlog, name, okay, cncl};
    // Put straight after 'DLOG' with depth 2, which makes it the first and so the back-most
    // subview of that picture.
    if (page) t.fPanes.insert(t.fPanes.begin() + 2, content);
    return t;
}

// The map screen with a content view as its 'DLOG', which dialogs tell the place they are about.
ViewTemplate MapLayoutWithDialogView()
{
    ViewTemplate t = ScreenLayout(2013);
    // Depth 1 makes it a subview of 'scrn' beside 'main', not inside it. It has the same
    // identifier and class as a dialog's own content, so in the log a "place DLOG" entry comes
    // from the map and a "set up DLOG" entry from the dialog.
    t.fPanes.push_back(MakePane(1, "TTestDialogContent", "pict", "DLOG", 0, 40, 640, 400));
    return t;
}

ViewTemplate MainWindowLayout()
{
    ViewTemplate t{2001, {}};
    // Made through the same factory as the screens, but it is the window they are shown in, so the
    // fixture needs it in its family before the display manager is set up.
    PaneSpec wind = MakePane(0, "TGameWindow", "wind", "WIND", 5, 50, 600, 400);
    wind.fWindow = PaneWindowAttributes{8, 2, 0, 1, 1, 0, 0, 1};
    wind.fEnabled = false;
    // The second value is 0xFFFFFF in decimal, and the main window test reads it back as fSecond.
    wind.fColors = PaneColors{0, 16777215};
    t.fPanes = {wind};
    return t;
}

TEST(ViewTemplateTest, TheRuntimeCallsComeInTheirOrderAndNestPanes)
{
    std::vector<std::string> calls;
    // The hook holds a reference to the local `calls`, so it is taken out again right after the
    // build, before an assertion can leave the test early.
    SetTemplateTraceHook(
        [&](std::string_view call, FourCC id) { calls.push_back(std::string(call) + " " + Id(id)); });
    TView* root = BuildTemplate(nullptr, ExampleDialog(7000));
    SetTemplateTraceHook({});
    ASSERT_NE(root, nullptr);
    // EndPane ends a pane's own attributes and comes before its subviews begin; EndSubpanes comes
    // after the last of them. So 'DLOG' is ended before 'okay' starts, but its EndSubpanes waits
    // for 'text'. A pane with nothing set, such as 'pic1', gets no attribute calls at all.
    const std::vector<std::string> expected = {
        "BeginPane WIND",         "SetWindowAttributes WIND",
        "SetDialogBehavior WIND", "PaneNoOp WIND",
        "EndPane WIND",
        "BeginPane DLOG",         "SetPaneValues DLOG",
        "SetPanePicture DLOG",    "EndPane DLOG",
        "BeginPane okay",         "SetPaneValues okay",
        "EndPane okay",           "EndSubpanes okay",
        "BeginPane pic1",         "EndPane pic1",
        "EndSubpanes pic1",       "BeginPane pic2",
        "EndPane pic2",           "EndSubpanes pic2",
        "BeginPane text",         "SetPaneText text",
        "EndPane text",           "EndSubpanes text",
        "EndSubpanes DLOG",       "EndSubpanes WIND",
    };
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(gPaneStack.empty());
    EXPECT_EQ(gCurrentPane, nullptr);
    // The root stays on record after the build, though the stack and the current pane are empty
    // again.
    EXPECT_EQ(gRootPane, root);

    auto* window = dynamic_cast<TWindow*>(root);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->fKind, 2);
    // These members are read back from the eight values of PaneWindowAttributes{8, 2, 0, 1, 1, 0,
    // 0, 1}, so a slip in the order of the arguments would show here.
    EXPECT_EQ(window->fWindowAttribute, 8);
    EXPECT_EQ(window->fStyleD, 1);
    EXPECT_EQ(window->fStyleC, 1);
    EXPECT_EQ(window->fStyleF, 1);
    EXPECT_TRUE(window->IsModal());
    // The siblings are in the order begun: the last is the front-most.
    TView* dlog = root->FindSubView(MakeFourCC("DLOG"));
    ASSERT_NE(dlog, nullptr);
    ASSERT_EQ(dlog->fSubViews.size(), 4u);
    EXPECT_EQ(dlog->fSubViews[0]->fIdentifier, MakeFourCC("okay"));
    EXPECT_EQ(dlog->fSubViews[3]->fIdentifier, MakeFourCC("text"));
    // A class not registered yet is made as its tag's family; attributes apply.
    auto* okay = dynamic_cast<TPicture*>(root->FindSubView(MakeFourCC("okay")));
    ASSERT_NE(okay, nullptr);
    EXPECT_EQ(okay->fEventNumber, 34);
    // Counted from the superview, so it is the template's 310 and not 310 plus the window's 100.
    EXPECT_EQ(okay->fLocation.h, 310);
    auto* text = dynamic_cast<TTEView*>(root->FindSubView(MakeFourCC("text")));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->fText, "Hello");
    EXPECT_EQ(text->fJustification, 1);
    EXPECT_EQ(text->fTextStyle.fSize, 14);
    root->Free();
}

TEST(ViewTemplateTest, AttributeCallsOutsideAPaneActOnNothing)
{
    // The calls below are meant to find no pane, so a pane left over from an earlier test must end
    // this one at once.
    ASSERT_EQ(gCurrentPane, nullptr);
    // None of these calls answers anything; the test is that they come back without touching a
    // pane and that the stack is still empty.
    SetPanePicture(9421);
    SetPaneFlags(0, 0);
    SetWindowAttributes(1, 2, 3, 4, 5, 6, 7, 8);
    SetPaneColors(1, 2);
    EndSubpanes(); // an empty stack stays empty
    EXPECT_TRUE(gPaneStack.empty());
}

TEST(ViewTemplateTest, MalformedTablesBuildNothing)
{
    struct Case {
        const char* name;
        std::vector<PaneSpec> panes;
    };
    // One broken rule to a table: there must be a first pane at depth 0, no second one, no jump of
    // more than one level down and no negative size. In "skipped level" the depth goes from 0
    // straight to 2, so the pane has no parent to belong to.
    const Case kCases[] = {
        {"no panes", {}},
        {"first pane not the root", {MakePane(1, "TView", "view", "a   ", 0, 0, 1, 1)}},
        {"second root",
         {MakePane(0, "TView", "view", "a   ", 0, 0, 1, 1),
          MakePane(0, "TView", "view", "b   ", 0, 0, 1, 1)}},
        {"skipped level",
         {MakePane(0, "TView", "view", "a   ", 0, 0, 1, 1),
          MakePane(2, "TView", "view", "b   ", 0, 0, 1, 1)}},
        {"negative size",
         {MakePane(0, "TView", "view", "a   ", 0, 0, 1, 1),
          MakePane(1, "TView", "view", "b   ", 0, 0, -5, 1)}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ViewTemplate t{1, c.panes};
        // CheckTemplate answers with a complaint, empty when the table is good. BuildTemplate has
        // to refuse the same tables by itself and give null.
        EXPECT_FALSE(CheckTemplate(t).empty());
        EXPECT_EQ(BuildTemplate(nullptr, t), nullptr);
        // A refused table must not leave panes on the stack, or the next template would be built
        // inside them.
        EXPECT_TRUE(gPaneStack.empty());
    }
    // A class that is no view, with an unknown tag, becomes a plain view.
    ViewTemplate odd{2, {MakePane(0, "TAssetMgr", "zzzz", "odd ", 0, 0, 5, 5)}};
    TView* view = BuildTemplate(nullptr, odd);
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->GetRuntimeClass()->fClassName, "TView");
    view->Free();
}

TEST(ViewTemplateTest, AFamilyAnswersOnlyItsOwnNumbers)
{
    const TemplateFamily family({ExampleDialog(7000), ExampleDialog(7001)});
    TView* made = family.Build(nullptr, 7001);
    ASSERT_NE(made, nullptr);
    // From here gRootPane would point to a freed view, which is why the next call has to clear it
    // even though it finds no template.
    made->Free();
    EXPECT_EQ(family.Build(nullptr, 7002), nullptr);
    EXPECT_EQ(gRootPane, nullptr); // cleared before answering
}

TEST(ViewFactoryTest, BuildersAreAskedInOrderAndTheTreeIsFinished)
{
    TViewFactory factory;
    EXPECT_EQ(factory.MakeView(7000, 0), nullptr); // no builders
    std::vector<int> asked;
    const TemplateFamily first({ExampleDialog(7000)});
    const TemplateFamily second({ExampleDialog(7000), ScreenLayout(7100)});
    // Both builders know 7000, and the second marks its views with fUserValue 2. An unmarked view
    // therefore proves that the first builder made it, and `asked` proves that the second was not
    // even called.
    factory.AddBuilder([&](CHostWindow* host, int32_t n) {
        asked.push_back(1);
        return first.Build(host, n);
    });
    factory.AddBuilder([&](CHostWindow* host, int32_t n) {
        asked.push_back(2);
        TView* v = second.Build(host, n);
        if (v) v->fUserValue = 2;
        return v;
    });
    TView* a = factory.MakeView(7000, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->fUserValue, 0); // the earlier builder won
    EXPECT_EQ(asked, (std::vector<int>{1}));
    a->Free();
    // Both builders are asked and neither knows the number; the factory then answers null.
    EXPECT_EQ(factory.MakeView(31000, 0), nullptr);

    // Quietly: post-created subviews first with drawing off, finished once at the root.
    gCreateLog.clear();
    // Set by hand so that the check after the build shows drawing being put back on, not just left
    // as some other test had it.
    gDrawingEnabled = 1;
    TView* screen = factory.MakeView(7100, 0);
    ASSERT_NE(screen, nullptr);
    // The toolbar is a subview, so it comes before the root. It has a FinishCreate that logs too,
    // but no "finish tool" is expected: the finish goes to the root alone.
    EXPECT_EQ(gCreateLog, (std::vector<std::string>{"post tool", "post scrn", "finish scrn"}));
    EXPECT_EQ(GetDrawingEnabled(), 1);

    // Into a superview: behind its subviews, moved by the offset.
    TView super;
    super.Init(0, nullptr, Point{0, 0}, Point{640, 480});
    TView* existing = new TView();
    existing->Init(0, &super, Point{0, 0}, Point{10, 10});
    // The template's window is at (100, 80), so the offset (10, 20) puts it at (110, 100). The
    // front of the subview list is the back-most view, behind the one made before.
    TView* dialog = factory.CreateView(0, &super, 7000, Point{10, 20});
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(super.fSubViews.front(), dialog);
    EXPECT_EQ(dialog->fLocation.h, 110);
    EXPECT_EQ(dialog->fLocation.v, 100);
    // Walks a copy of the list, since a view that is freed may leave the list it is being read
    // from. `super` itself is a local and is not freed.
    for (TView* v : std::vector<TView*>(super.fSubViews)) v->Free();
    screen->Free();
}

// ---- The view manager ----

class TRecordingAssetMgr : public TAssetMgr {
public:
    // Takes the place of the real preparation, so a screen switch in these tests leaves an entry
    // in the log instead of fetching the screen's pictures.
    void PrepareScreen(int32_t number) override { gOrder.push_back("prepare " + std::to_string(number)); }
};

// Puts the factory, asset, display and view managers together around the test templates, with
// hooks that write to gOrder. A test steers it through three members: fScreens for the templates
// that exist, fPhase and fPower for what the game reports.
class ViewMgrTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        gOrder.clear();
        fScreens = std::make_unique<TemplateFamily>(std::vector<ViewTemplate>{
            MainWindowLayout(), MessageBoxLayout(2020), NoticeLayout(), TextEntryLayout(), ScreenLayout(2009),
            ScreenLayout(2013), ScreenLayout(2200), ScreenLayout(4600), RosterLayout(9478),
            RosterLayout(3500), SnooperLayout()});
        // The factory and its builder must be there before the display manager's Init, which makes
        // the main game window from template 2001.
        gViewFactory = new TViewFactory();
        // Looks at fScreens anew at each call and does not keep the family itself, so a test can
        // swap the templates halfway and the next view comes from the new set.
        gViewFactory->AddBuilder([this](CHostWindow* host, int32_t n) {
            TView* v = fScreens->Build(host, n);
            // A failed build is logged as "build 31234 none". The main window's template is the
            // exception: when 2001 is missing nothing is noted.
            if (v || n != 2001) gOrder.push_back("build " + std::to_string(n) + (v ? "" : " none"));
            return v;
        });
        gAssetMgr = new TRecordingAssetMgr();
        gDisplayMgr = new TDisplayMgr();
        gDisplayMgr->Init();
        gViewMgr = new TViewMgr();
        ViewMgrGameHooks link;
        // Read at the moment of the call, so a test changes the phase or the power by assigning
        // the member, without putting the hooks in again.
        link.fRunningPhase = [this] { return fPhase; };
        link.fCurrentPower = [this] { return fPower; };
        link.fLeaveScreen = [](int32_t screen) { gOrder.push_back("leave " + std::to_string(screen)); };
        link.fHelpStep = [](int32_t screen) { gOrder.push_back("help " + std::to_string(screen)); };
        InstallViewMgrGameHooks(std::move(link));
        os::ClearShownMessageBoxes();
        // A second clearing, because making the main window has just logged "build 2001"; each
        // test should start with an empty list.
        gOrder.clear();
    }
    void TearDown() override
    {
        // The hooks go first: they hold this fixture, and some that the tests add hold locals of a
        // test that has already ended. Then the managers go in the reverse of the order in which
        // they were made.
        InstallViewMgrGameHooks({});
        InstallRosterHooks({});
        ClearScreenSetups();
        delete gViewMgr;
        delete gDisplayMgr;
        delete gAssetMgr;
        delete gViewFactory;
        gViewFactory = nullptr;
        FrameworkTest::TearDown();
    }
    // The view that wraps the current screen. The screen's own root hangs below it, so an 'Incl'
    // without subviews means that the screen could not be built.
    TView* Include() { return TViewMgr::FindMainSubview(MakeFourCC("Incl")); }
    uint32_t Now() const { return os::NowMs(); }

    std::unique_ptr<TemplateFamily> fScreens;
    // Tests that do not set these get phase 2 and power 3, which is where the 3 of "toolbar tool
    // 3" comes from.
    int32_t fPhase = 2;
    int32_t fPower = 3;
};

TEST_F(ViewMgrTest, TheMainGameWindowIsMadeFromItsTemplate)
{
    TView* main = gDisplayMgr->GetMainView();
    ASSERT_NE(main, nullptr);
    EXPECT_STREQ(main->GetRuntimeClass()->fClassName, "TGameWindow");
    EXPECT_EQ(gDisplayMgr->fMainViewTemplate, 2001);
    ASSERT_NE(main->fColors, nullptr);
    // Taken from the second value of the template's PaneColors, so the colours have come through
    // the builder to the view.
    EXPECT_EQ(main->fColors->fSecond, 16777215u);
    EXPECT_NE(gScreenWorld, nullptr);
}

TEST_F(ViewMgrTest, SwitchingTellsThePreviousScreenBuildsTheNewOneThenRefreshesTheToolbar)
{
    gViewMgr->ShowScreen(2009, 3);
    // No "leave" entry: there was no screen before this one. The assets are prepared before the
    // tree is built, and the toolbar and the help step need the finished tree, so they come last.
    EXPECT_EQ(gOrder,
              (std::vector<std::string>{"prepare 2009", "build 2009", "toolbar tool 3", "help 2009"}));
    TView* first = Include();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->FindSubView(MakeFourCC("tool")), nullptr);
    EXPECT_EQ(gDisplayMgr->fCopiedScreen, 2009);

    gOrder.clear();
    gViewMgr->ShowScreen(4600, 5);
    // The old screen is told before anything of the new one is prepared. The toolbar is given 3,
    // the power from the hook, and not 5, the argument of the screen.
    EXPECT_EQ(gOrder, (std::vector<std::string>{"leave 2009", "prepare 4600", "build 4600", "toolbar tool 3",
                                                "help 4600"}));
    EXPECT_EQ(gViewMgr->fCurrentScreen, 4600);
    EXPECT_EQ(gViewMgr->fScreenArgument, 5);
    ASSERT_NE(Include(), nullptr);
    // One subview is the new screen's root. Two would mean that the tree of 2009 was still hanging
    // there.
    EXPECT_EQ(Include()->fSubViews.size(), 1u); // the old tree went with its include view

    // A set-up of the screen's own replaces the stand-in toolbar refresh, and runs again on a refresh.
    std::vector<int32_t> setups;
    SetScreenSetup(2009, [&](int32_t argument) { setups.push_back(argument); });
    gViewMgr->ShowScreen(2009, 2);
    TView* built = Include();
    // The screen already shown with -1 for the argument asks for a refresh: the tree stays, the
    // set-up runs again, and it is given the stored argument 2 and not the -1.
    gViewMgr->ShowScreen(2009, -1);
    EXPECT_EQ(Include(), built); // refreshed, not rebuilt
    EXPECT_EQ(setups, (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(gViewMgr->fScreenArgument, 2);
}

TEST_F(ViewMgrTest, WhileAScreenIsHeldAnotherScreenAndKeptWorkComeAfterTheLastHold)
{
    // False tells the caller that nothing is held and that the work was not kept, so the caller
    // has to do it.
    EXPECT_FALSE(TScreenHold::Defer([] {}));
    gViewMgr->ShowScreen(2009, 3);
    std::vector<int32_t> posted;
    {
        TScreenHold outer;
        {
            TScreenHold inner;
            EXPECT_TRUE(TScreenHold::IsHeld());
            gViewMgr->ShowScreen(2013, 3);  // kept
            // Holding a screen stops a change to another one, not a refresh of itself. The current
            // screen is still 2009 after both calls.
            gViewMgr->ShowScreen(2009, -1); // the screen held is refreshed as ever
            EXPECT_TRUE(TScreenHold::Defer([&] { posted.push_back(1); }));
        }
        // The inner hold has ended here, but the outer one still stands. Kept work waits for the
        // last hold, so holds may be nested freely.
        EXPECT_TRUE(posted.empty());
        EXPECT_EQ(gViewMgr->fCurrentScreen, 2009);
        EXPECT_TRUE(TScreenHold::Defer([&] { posted.push_back(2); }));
    }
    EXPECT_FALSE(TScreenHold::IsHeld());
    // Run as the outer hold ended, in the order given, although the two were handed over at
    // different depths.
    EXPECT_EQ(posted, (std::vector<int32_t>{1, 2}));
    // The screen asked for was posted: it comes from the message loop, through the frame.
    SetMainFrameHooks({{}, [](int32_t screen) { gViewMgr->ShowScreen(screen, -1); }, {}});
    // Ending the hold has only posted the request, so the screen does not change until Run lets
    // the message loop deliver it.
    EXPECT_EQ(gViewMgr->fCurrentScreen, 2009);
    Run(50);
    EXPECT_EQ(gViewMgr->fCurrentScreen, 2013);
    SetMainFrameHooks({});
}

TEST_F(ViewMgrTest, ScreenArgumentsMapPictureAndScreenNone)
{
    gViewMgr->ShowScreen(2013, 4);
    TView dummy;
    // Any view will do, as the test just needs a pointer that is not null. The map picture belongs
    // to the screen being left, so the switch has to forget it before something uses a view that
    // is gone.
    gViewMgr->fMapPicture = &dummy;
    gViewMgr->ShowScreen(2200, 6); // the text page keeps the argument of the screen below
    // The 6 passed for 2200 is ignored and the 4 of the map stays, so that going back to the map
    // finds its own argument.
    EXPECT_EQ(gViewMgr->fScreenArgument, 4);
    EXPECT_EQ(gViewMgr->fMapPicture, nullptr);

    auto* main = dynamic_cast<TWindow*>(gDisplayMgr->GetMainView());
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->fOpen);
    gViewMgr->ShowScreen(kScreenNone, 0);
    // kScreenNone is not stored as the current screen; 0 is, meaning that none is shown. The main
    // window closes with it and opens again at the next screen.
    EXPECT_EQ(gViewMgr->fCurrentScreen, 0);
    EXPECT_FALSE(main->fOpen);
    gOrder.clear();
    gViewMgr->ShowScreen(2013, 1);
    EXPECT_TRUE(main->fOpen);
    EXPECT_NE(std::find(gOrder.begin(), gOrder.end(), "build 2013"), gOrder.end());
    // Without a power in play there is no help step.
    fPower = -1;
    gOrder.clear();
    gViewMgr->ShowScreen(2009, 1);
    EXPECT_EQ(std::find(gOrder.begin(), gOrder.end(), "help 2009"), gOrder.end());
}

TEST_F(ViewMgrTest, ATemplateNumberNoBuilderKnowsLeavesAnEmptyScreenAndTheFailureBox)
{
    gViewMgr->ShowScreen(31234, 0);
    // The number is taken over even though nothing could be built, so the next switch treats it
    // like any other screen that is being left.
    EXPECT_EQ(gViewMgr->fCurrentScreen, 31234);
    ASSERT_NE(Include(), nullptr);
    EXPECT_TRUE(Include()->fSubViews.empty());
    // At least one box is asked for and not an exact number, because a missing screen template is
    // met in more than one place; the next test counts them.
    ASSERT_FALSE(os::ShownMessageBoxes().empty());
    EXPECT_EQ(os::ShownMessageBoxes()[0].fTitle, "Failure");
    EXPECT_EQ(os::ShownMessageBoxes()[0].fText, "Nil Pointer");
    // The game goes on: another screen replaces it.
    gViewMgr->ShowScreen(2009, 0);
    EXPECT_EQ(gViewMgr->fCurrentScreen, 2009);
    // A dialog of an unknown template shows the box and poses nothing.
    os::ClearShownMessageBoxes();
    // A dialog has no include view and no copy of the screen, so here one box is the whole of the
    // report.
    gViewMgr->RunTemplateDialog(31235);
    EXPECT_EQ(os::ShownMessageBoxes().size(), 1u);
    EXPECT_TRUE(gModalWindows.empty());
}

TEST_F(ViewMgrTest, AScreenWhoseTemplateLacksAViewItsSetUpNeedsShowsTheFailureBoxOnce)
{
    // The technology screen's set-up hands the screen's 'page' its items. A screen left empty has told of
    // its missing template already (the include view and the screen's copy): its set-up adds no box.
    InstallScreenSetups();
    struct Case {
        const char* what;
        bool templateKnown;
        size_t boxes;
    } const cases[] = {
        {"no template: only the include view's and the copy's boxes", false, 2},
        {"a template without 'page': the set-up's box", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // In the first case the fixture's family stays, which has no technology screen. In the
        // second the family is exchanged for one whose ScreenLayout builds well but has no 'page'
        // pane.
        if (c.templateKnown)
            fScreens = std::make_unique<TemplateFamily>(
                std::vector<ViewTemplate>{ScreenLayout(kScreenTechnology)});
        os::ClearShownMessageBoxes();
        gViewMgr->ShowScreen(kScreenTechnology, 3);
        EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenTechnology);
        ASSERT_NE(Include(), nullptr);
        EXPECT_EQ(Include()->fSubViews.empty(), !c.templateKnown);
        // The exact number matters: a set-up that complained about an empty screen as well would
        // make three boxes in the first case.
        ASSERT_EQ(os::ShownMessageBoxes().size(), c.boxes);
        for (const auto& box : os::ShownMessageBoxes()) {
            EXPECT_EQ(box.fTitle, "Failure");
            EXPECT_EQ(box.fText, "Nil Pointer");
        }
        // This switch fails too and shows boxes of its own; the clearing at the head of the loop
        // keeps them out of the next count. Staying on the screen would make the next ShowScreen a
        // refresh and not a build.
        gViewMgr->ShowScreen(31234, 0); // away, so that the next case builds the screen anew
    }
}

TEST_F(ViewMgrTest, AMessageBoxAnsweredByAScriptedKeyReturnsOkayOrCancel)
{
    struct Case {
        const char* name;
        bool withCancel;
        int key;
        bool result;
    };
    const Case kCases[] = {
        {"Return presses OK", false, os::VK_RETURN, true},
        {"Return presses OK with Cancel offered", true, os::VK_RETURN, true},
        {"Escape presses Cancel", true, os::VK_ESCAPE, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Queued before the call, because ShowMessageBox runs its own message loop and does not
        // return until the box is answered. The 50 ms leave time for the box to come up first.
        os::headless::QueueKey(Now() + 50, c.key);
        EXPECT_EQ(gViewMgr->ShowMessageBox("Your treasury is empty.", MessagePictureSpec{}, 0, c.withCancel),
                  c.result);
        EXPECT_TRUE(gModalWindows.empty());
        // Nothing is left in the queue, so the box itself took the key; a leftover would answer
        // the box of the next case.
        EXPECT_EQ(os::headless::PendingInputCount(), 0u);
    }
    // The box is freed afterwards: only the main game window is left.
    EXPECT_EQ(gWindowList.size(), 2u); // the fixture's root window and the main game window
}

TEST_F(ViewMgrTest, TheMessageBoxShowsItsTextPicturesAndButtons)
{
    // Looks into the box while it is up, then presses OK.
    struct Seen {
        std::string fInfo;
        int16_t fPicture = 0;
        bool fCoatShown = true;
        int16_t fCoat = 0;
        bool fCancelShown = false;
    } seen;
    // Runs from inside the box's own message loop, the one time its views can be looked at. It
    // ends with Dismiss; without that ShowMessage would never come back.
    auto look = [&seen] {
        ASSERT_FALSE(gModalWindows.empty());
        TWindow* box = gModalWindows.front();
        seen.fInfo = dynamic_cast<TStaticText*>(box->FindSubView(MakeFourCC("info")))->fText;
        seen.fPicture = dynamic_cast<TPicture*>(box->FindSubView(MakeFourCC("DLOG")))->fPictureId;
        TView* coat = box->FindSubView(MakeFourCC("coat"));
        seen.fCoatShown = coat->fShown;
        seen.fCoat = dynamic_cast<TPicture*>(coat)->fPictureId;
        seen.fCancelShown = box->FindSubView(MakeFourCC("cncl"))->fShown;
        box->Dismiss(MakeFourCC("okay"), true);
    };
    // A made-up window number that gets the timer's messages. The timer is stopped at its first
    // tick, so each box is looked at once, and the test has to set it again before the next one.
    os::SetMessageHandler(0x7FFF7777, [&](const os::Message& m) -> intptr_t {
        if (m.fMessage == os::WM_TIMER) {
            os::KillTimer(0x7FFF7777, 1);
            look();
        }
        return 0;
    });
    struct Case {
        int32_t phase, power;
        int16_t picture;
        bool coat;
    };
    // With no power at the controls the box has no well for a coat of arms.
    const Case kCases[] = {{20, 3, 9423, true}, {8, -1, 9427, false}, {104, 0, 9421, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.phase);
        fPhase = c.phase;
        fPower = c.power;
        os::SetTimer(0x7FFF7777, 1, 30);
        gViewMgr->ShowMessage("The harvest failed.", MessagePictureSpec{});
        EXPECT_EQ(seen.fInfo, "The harvest failed.");
        EXPECT_EQ(seen.fPicture, c.picture);
        EXPECT_EQ(seen.fCoatShown, c.coat);
        // The picture number is checked just where the coat is shown; for -1 the sum would name
        // 9499, which is no coat. Power 3 gives 9503 and power 0 gives 9500.
        if (c.coat) {
            EXPECT_EQ(seen.fCoat, 9500 + c.power);
        }
        EXPECT_FALSE(seen.fCancelShown);
    }
    // The handler refers to locals of this test, so it must be gone before they are.
    os::SetMessageHandler(0x7FFF7777, {});
}

// Escape closes a box: as Cancel where it offers Cancel, else as OK, its only answer.
TEST_F(ViewMgrTest, EscapeClosesAMessageBox)
{
    fPower = 2;
    for (const bool withCancel : {false, true}) {
        os::headless::QueueKey(Now() + 50, os::VK_ESCAPE);
        // With Cancel offered Escape answers false, without it true, so the expected result is the
        // opposite of withCancel.
        EXPECT_EQ(gViewMgr->ShowMessageBox("The harvest failed.", MessagePictureSpec{}, 2, withCancel), !withCancel);
        EXPECT_TRUE(gModalWindows.empty());
    }
}

TEST_F(ViewMgrTest, ALongMessageGrowsTheTextUpwardOnceThenScrolls)
{
    // What is copied out of the box while it stands, since its views are freed by the time the
    // checks run. Assigning a new Seen also resets the scroller's members, so nothing of the first
    // box is left for the second.
    struct Seen {
        int32_t top = 0, height = 0, width = 0, needed = 0;
        bool scrolls = false, barShown = false;
        int32_t scrollerTop = 0, scrollerHeight = 0, range = 0;
    } seen;
    os::SetMessageHandler(0x7FFF777A, [&](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER) return 0;
        os::KillTimer(0x7FFF777A, 1);
        if (gModalWindows.empty()) return 0;
        auto* info = dynamic_cast<TStaticText*>(gModalWindows.front()->FindSubView(MakeFourCC("info")));
        seen = Seen{info->fLocation.v, info->fSize.v, info->fSize.h, info->GetTextHeight()};
        // The text's superview tells which way the layout went: 'DLOG' when the text stayed in
        // place, a scroll view when it was moved into one.
        if (auto* scroller = dynamic_cast<TScrollView*>(info->fSuperView)) {
            seen.scrolls = true;
            seen.scrollerTop = scroller->fLocation.v;
            seen.scrollerHeight = scroller->fSize.v;
            seen.range = scroller->Range();
            seen.barShown =
                scroller->fScrollBar && scroller->fScrollBar->fShown && scroller->fScrollBar->IsEnabled();
        }
        gModalWindows.front()->Dismiss(MakeFourCC("okay"), true);
        return 0;
    });
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "The provinces rise against the crown. ";
    // The layout's 'info' view is at v 160, 354 wide and 84 high.
    os::SetTimer(0x7FFF777A, 1, 30);
    gViewMgr->ShowMessageBox("Peace.", MessagePictureSpec{}, 0, false);
    EXPECT_FALSE(seen.scrolls) << "a short text stays put";
    EXPECT_EQ(seen.top, 160);
    EXPECT_EQ(seen.height, 84);

    // A text that does not fit even 10 pixels taller: the grown place becomes a scroller, the text its
    // content, as wide as the scroller less its bar and as tall as the text; the bar shows.
    os::SetTimer(0x7FFF777A, 1, 30);
    gViewMgr->ShowMessageBox(longText, MessagePictureSpec{}, 0, false);
    EXPECT_TRUE(seen.scrolls);
    // Grown by 10 pixels upward: the top goes from 160 to 150 and the height from 84 to 94, so the
    // lower edge stays at 244, clear of the buttons at 248.
    EXPECT_EQ(seen.scrollerTop, 150);
    EXPECT_EQ(seen.scrollerHeight, 94);
    // Inside the scroller the text's place is counted from the scroller's corner, so its top is 0
    // and no longer 160.
    EXPECT_EQ(seen.top, 0);
    EXPECT_EQ(seen.width, 354 - 28);
    EXPECT_EQ(seen.height, seen.needed);
    // The bar runs over what does not fit: the height of the text less the 94 pixels that can be
    // seen.
    EXPECT_EQ(seen.range, seen.needed - 94);
    EXPECT_TRUE(seen.barShown);
    os::SetMessageHandler(0x7FFF777A, {});
}

TEST_F(ViewMgrTest, EventNoticesShowTheirPictureWordAndSound)
{
    std::vector<int32_t> sounds;
    GetViewMgrGameHooks().fPlaySound = [&](int32_t sound) { sounds.push_back(sound); };
    // The "[0]" marks the spot for the notice's word. The kind is the item of the list, so kind 3
    // fetches "Notice 3 [0]".
    GetViewMgrGameHooks().fListString = [](int32_t list, int32_t item) {
        return list == 10042 ? "Notice " + std::to_string(item) + " [0]" : std::string();
    };
    GetViewMgrGameHooks().fNoticeWord = [](int32_t kind, int32_t argument) {
        return "place" + std::to_string(argument);
    };
    struct Seen {
        int16_t fReward = 0, fBack = 0;
        std::string fInfo;
    } seen;
    os::SetMessageHandler(0x7FFF7778, [&](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER) return 0;
        os::KillTimer(0x7FFF7778, 1);
        TWindow* box = gModalWindows.empty() ? nullptr : gModalWindows.front();
        if (!box) return 0;
        seen.fReward = dynamic_cast<TPicture*>(box->FindSubView(MakeFourCC("rewa")))->fPictureId;
        seen.fBack = dynamic_cast<TPicture*>(box->FindSubView(MakeFourCC("DLOG")))->fPictureId;
        seen.fInfo = dynamic_cast<TStaticText*>(box->FindSubView(MakeFourCC("info")))->fText;
        box->Dismiss(MakeFourCC("okay"), true);
        return 0;
    });
    struct Case {
        int32_t kind, argument;
        int16_t reward, back;
        int32_t sound;
        const char* info;
    };
    // Kind 7 with -1 has no argument, and its mark stays as it is. Kind 3 with 12 has "[0]"
    // replaced by "place12". Kind 0 loses the mark but gets no word, although 9 was passed, and it
    // is the one with the other background, 9515.
    const Case kCases[] = {{7, -1, 9498, 9516, 3027, "Notice 7 [0]"},
                           {3, 12, 9483, 9516, 3023, "Notice 3 place12"},
                           {0, 9, 9494, 9515, 3020, "Notice 0 "}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.kind);
        sounds.clear();
        os::SetTimer(0x7FFF7778, 1, 30);
        gViewMgr->ShowEventNotice(c.kind, c.argument);
        EXPECT_EQ(seen.fReward, c.reward);
        EXPECT_EQ(seen.fBack, c.back);
        EXPECT_EQ(seen.fInfo, c.info);
        // Compares the whole list, so a notice that plays its sound twice fails as well.
        EXPECT_EQ(sounds, std::vector<int32_t>{c.sound});
    }
    os::SetMessageHandler(0x7FFF7778, {});
}

TEST_F(ViewMgrTest, TheTextEntryDialogGivesBackTheTextAndTheChoice)
{
    std::string text = "Vendor";
    // Nothing is typed, so Return has to give back the text that was put in.
    os::headless::QueueKey(Now() + 50, os::VK_RETURN);
    EXPECT_EQ(gViewMgr->RunTextEntryDialog("Name your capital", text, nullptr, "", false, true),
              MakeFourCC("okay"));
    EXPECT_EQ(text, "Vendor");
    const std::string first = "North";
    os::headless::QueueKey(Now() + 50, os::VK_RETURN);
    // A first shape that is not null turns the choice on. The answer is then the chosen radio text
    // and not 'okay': the second was given as chosen, so Return answers 'two2'.
    EXPECT_EQ(gViewMgr->RunTextEntryDialog("Which way?", text, &first, "South", true, false),
              MakeFourCC("two2"));
    os::headless::QueueKey(Now() + 50, os::VK_ESCAPE);
    // The last argument is true here, so the dialog has its Cancel and Escape answers 'canc'.
    EXPECT_EQ(gViewMgr->RunTextEntryDialog("Name?", text, nullptr, "", false, true), MakeFourCC("canc"));
    EXPECT_TRUE(gModalWindows.empty());
}

// Escape in a text-entry dialog without a Cancel button (the seed dialog, the map's searches) leaves it as an
// OK that changes nothing: what was typed and the shape clicked are dropped.
TEST_F(ViewMgrTest, EscapeWithoutACancelButtonIsAnOkThatChangesNothing)
{
    struct Case {
        const char* what;
        bool choice;       // the dialog offers two shapes
        bool chooseSecond; // the shape given
        FourCC answer;
    };
    const Case kCases[] = {
        {"a search", false, false, MakeFourCC("okay")},
        {"the first shape given, the second clicked", true, false, MakeFourCC("one1")},
        {"the second shape given, the first clicked", true, true, MakeFourCC("two2")},
    };
    const std::string first = "Flat";
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::string text = "Vendor";
        // Once it is up the other shape is clicked and a text typed, then Escape; a Return long after ends a
        // dialog that Escape left standing.
        os::SetMessageHandler(0x7FFF777C, [&c](const os::Message& m) -> intptr_t {
            // The timer is stopped only when a dialog is up, so a tick that comes too early does
            // no harm and the next one tries again.
            if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
            os::KillTimer(0x7FFF777C, 1);
            // Picks the shape that was not given. An Escape that wrongly kept the click would
            // therefore answer with the other code.
            if (auto* choice = dynamic_cast<TCluster*>(gModalWindows.front()->FindSubView(MakeFourCC("1or2"))))
                choice->SetSelection(MakeFourCC(c.chooseSecond ? "one1" : "two2"));
            os::headless::QueueText(os::NowMs() + 10, "Berlin");
            os::headless::QueueKey(os::NowMs() + 40, os::VK_ESCAPE);
            // Far behind the Escape at 40 ms: if that fails to close the dialog, this ends it and
            // the checks report the fault instead of the test hanging.
            os::headless::QueueKey(os::NowMs() + 400, os::VK_RETURN);
            return 0;
        });
        os::SetTimer(0x7FFF777C, 1, 30);
        const FourCC answer = gViewMgr->RunTextEntryDialog("Which world?", text, c.choice ? &first : nullptr,
                                                           "Round", c.chooseSecond, false);
        os::SetMessageHandler(0x7FFF777C, {});
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(text, "Vendor");
        EXPECT_TRUE(gModalWindows.empty());
        // Covers the 400 ms at which the spare Return is due, so it is used up here and does not
        // close the dialog of the next case.
        Run(500); // the Return meant for a dialog left standing goes by
    }
}

TEST_F(ViewMgrTest, DialogsArePlacedByTheScreenBelow)
{
    TWindow window;
    window.Init(0, nullptr, Point{0, 0}, Point{390, 282});
    struct Case {
        int16_t screen;
        Point at;
    };
    // Map and 952: the box is centred in an area of 512 by 448 that starts at (5, 22), so a 390 by
    // 282 window goes to (5 + 61, 22 + 83) = (66, 105). For 1500 the height is 465 from 30: 465 -
    // 282 = 183, halved as a whole number to 91, which gives 121.
    const Case kCases[] = {{2013, {5 + (512 - 390) / 2, 22 + (448 - 282) / 2}},
                           {952, {5 + 61, 22 + 83}},
                           {2009, {5 + 120, 30 + 83}},
                           {1500, {5 + 120, 30 + (465 - 282) / 2}}};
    for (const Case& c : kCases) {
        // The number alone decides the place, so it is set directly and no screen is built.
        gViewMgr->fCurrentScreen = c.screen;
        Point at;
        gViewMgr->GetDialogPosition(&window, at);
        EXPECT_EQ(at.h, c.at.h) << c.screen;
        EXPECT_EQ(at.v, c.at.v) << c.screen;
    }
    // No screen was really shown, so the made-up number is taken back before the fixture is torn
    // down.
    gViewMgr->fCurrentScreen = 0;
}

// The screens posted to the main frame since the last call, in order.
std::vector<int32_t> PostedScreens()
{
    std::vector<int32_t> screens;
    os::Message m;
    while (os::TakeMessage(m))
        if (m.fMessage == kMsgShowScreen) screens.push_back(int16_t(m.fWParam));
    return screens;
}

// After the ending's movie: a game the person lost (conquered, phase 25, or ruined, phase 11) shows its
// final score, as a won one does; elsewhere a new game starts.
TEST_F(ViewMgrTest, MoviesEndByThePhase)
{
    struct Case {
        int16_t fPhase;
        bool fInPlay;
        int32_t fScreen; // the screen posted, or 0 for a new game
    };
    const Case kCases[] = {
        {25, false, kScreenFinalScore}, // conquered
        {25, true, kScreenFinalScore},  // the last power standing
        {11, true, kScreenFinalScore},  // ruined by the money lenders
        {8, true, 0},
    };
    for (const Case& c : kCases) {
        std::vector<int32_t> started;
        GetViewMgrGameHooks().fStartGame = [&](int32_t kind) { started.push_back(kind); };
        GetViewMgrGameHooks().fIsCountryActive = [&c](int32_t) { return c.fInPlay; };
        // Any view serves, so that the null checked below must have been written by
        // SetMoviePlaying.
        gViewMgr->fMovieView = gDisplayMgr->GetMainView();
        PostedScreens();
        fPhase = c.fPhase;
        // Zero reports that the movie is over, and everything checked below follows from that one
        // call. Another value, as at the end of this test, is simply stored.
        gViewMgr->SetMoviePlaying(0);
        EXPECT_EQ(gViewMgr->fMovieView, nullptr);
        // Just one of the two ways may be taken: either one game of kind 0 is started and no
        // screen is posted, or the score is posted and no game starts.
        EXPECT_EQ(started, c.fScreen == 0 ? std::vector<int32_t>{0} : std::vector<int32_t>{}) << c.fPhase;
        EXPECT_EQ(PostedScreens(), c.fScreen == 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.fScreen})
            << c.fPhase;
    }
    gViewMgr->SetMoviePlaying(2);
    EXPECT_EQ(gViewMgr->fMoviePlaying, 2);
}

// A roster page that the test's map screens make: the choice is set while the window is up.
class TTestRosterPage : public TView {
public:
    RosterChoice fChoice;
};

TEST_F(ViewMgrTest, RosterWindowsPutTheMapsPageInPlaceAndShowTheChoiceOnTheMap)
{
    // Makes each title tell where it came from: "10054:11" is item 11 of list 10054, so the three
    // kinds of roster can be told apart by their title.
    GetViewMgrGameHooks().fListString = [](int32_t list, int32_t item) {
        return std::to_string(list) + ":" + std::to_string(item);
    };
    struct Case {
        const char* name;
        RosterKind kind;
        RosterChoice chosen;
        const char* title;
    };
    const Case kCases[] = {
        {"navy: a ship", RosterKind::kNavy, RosterChoice{4, true, -1}, "10054:11"},
        {"navy: a sea zone", RosterKind::kNavy, RosterChoice{-1, false, 17}, "10054:11"},
        {"army: a province", RosterKind::kArmy, RosterChoice{31, false, -1}, "10054:10"},
        {"civilians: nothing", RosterKind::kCivilians, RosterChoice{}, "10054:9"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<RosterKind> made;
        std::vector<std::pair<RosterKind, RosterChoice>> shown;
        RosterHooks hooks;
        // A fresh page for each window, since the window frees its page along with itself. The
        // kind is noted to show which roster was asked for.
        hooks.fMakePage = [&made](RosterKind kind) -> TView* {
            made.push_back(kind);
            return new TTestRosterPage();
        };
        // The cast needs no check for null, because the pages in this test all come from fMakePage
        // above.
        hooks.fReadChoice = [](RosterKind, TView* page) {
            return dynamic_cast<TTestRosterPage*>(page)->fChoice;
        };
        // Holds the result of the whole path: the page carries the choice, fReadChoice takes it
        // out, and this is told after the window is gone.
        hooks.fShowOnMap = [&shown](RosterKind kind, const RosterChoice& choice) {
            EXPECT_TRUE(gModalWindows.empty()); // the window is gone before the map is told
            shown.emplace_back(kind, choice);
        };
        InstallRosterHooks(std::move(hooks));

        struct Seen {
            int pages = 0;
            bool ours = false;
            Point at, size;
            FourCC superId = 0;
            std::string title;
            Point titleAt;
        } seen;
        os::SetMessageHandler(0x7FFF7779, [&](const os::Message& m) -> intptr_t {
            if (m.fMessage != os::WM_TIMER) return 0;
            os::KillTimer(0x7FFF7779, 1);
            if (gModalWindows.empty()) return 0;
            TWindow* window = gModalWindows.front();
            TView* dlog = window->FindSubView(MakeFourCC("DLOG"));
            // Looks at the direct subviews of 'DLOG'. Two views called 'page' would mean that the
            // real page was added beside the placeholder and did not replace it. The roster
            // template has no text pane, so the static text found here is the title that the view
            // manager adds.
            for (TView* v : dlog->fSubViews) {
                if (v->fIdentifier == MakeFourCC("page")) ++seen.pages;
                if (auto* text = dynamic_cast<TStaticText*>(v)) {
                    seen.title = text->fText;
                    seen.titleAt = text->fLocation;
                }
            }
            auto* page = dynamic_cast<TTestRosterPage*>(window->FindSubView(MakeFourCC("page")));
            seen.ours = page != nullptr;
            if (page) {
                seen.at = page->fLocation;
                seen.size = page->fSize;
                seen.superId = page->fSuperView->fIdentifier;
                // Set after the window was posed, so a view manager that read the choice too early
                // would hand on the empty one.
                page->fChoice = c.chosen;
            }
            window->Dismiss(MakeFourCC("okay"), true);
            return 0;
        });
        os::SetTimer(0x7FFF7779, 1, 30);
        switch (c.kind) {
        case RosterKind::kNavy:
            gViewMgr->ShowNavyRoster();
            break;
        case RosterKind::kArmy:
            gViewMgr->ShowArmyRoster();
            break;
        case RosterKind::kCivilians:
            gViewMgr->ShowCivRoster();
            break;
        }
        os::SetMessageHandler(0x7FFF7779, {});
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0], c.kind);
        EXPECT_EQ(seen.pages, 1); // the placeholder is gone
        EXPECT_TRUE(seen.ours);
        EXPECT_EQ(seen.at.h, 13);
        EXPECT_EQ(seen.at.v, 46);
        EXPECT_EQ(seen.size.h, 458);
        EXPECT_EQ(seen.size.v, 310);
        EXPECT_EQ(seen.superId, MakeFourCC("DLOG"));
        EXPECT_EQ(seen.title, c.title);
        EXPECT_EQ(seen.titleAt.h, 77);
        EXPECT_EQ(seen.titleAt.v, 17);
        ASSERT_EQ(shown.size(), 1u);
        // All three members of the choice are compared one by one, as the cases differ in which of
        // them they set: the ship sets an item and its flag, the sea zone only fSeaZone.
        EXPECT_EQ(shown[0].first, c.kind);
        EXPECT_EQ(shown[0].second.fItem, c.chosen.fItem);
        EXPECT_EQ(shown[0].second.fItemFlag, c.chosen.fItemFlag);
        EXPECT_EQ(shown[0].second.fSeaZone, c.chosen.fSeaZone);
        EXPECT_EQ(gWindowList.size(), 2u); // the roster window is freed
    }
}

TEST_F(ViewMgrTest, RostersWithoutTheMapScreensOrWithoutAPageShowNothingOnTheMap)
{
    // No hooks: a plain page stands in, nothing is chosen and nothing is shown.
    os::headless::QueueKey(Now() + 50, os::VK_RETURN);
    gViewMgr->ShowArmyRoster();
    EXPECT_TRUE(gModalWindows.empty());
    EXPECT_EQ(gWindowList.size(), 2u);
    EXPECT_TRUE(os::ShownMessageBoxes().empty());

    // A window without its 'page' shows the failure box and poses nothing.
    bool shown = false;
    RosterHooks hooks;
    hooks.fShowOnMap = [&shown](RosterKind, const RosterChoice&) { shown = true; };
    // The hooks have no fMakePage and no fReadChoice. If the window were posed in spite of the
    // missing 'page', fShowOnMap could still betray it through `shown`.
    InstallRosterHooks(std::move(hooks));
    fScreens = std::make_unique<TemplateFamily>(std::vector<ViewTemplate>{RosterLayout(3500, false)});
    gViewMgr->ShowCivRoster();
    ASSERT_EQ(os::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(os::ShownMessageBoxes()[0].fText, "Nil Pointer");
    EXPECT_FALSE(shown);
    // The window had already been built when 'page' was found missing, so this also checks that it
    // was freed again.
    EXPECT_EQ(gWindowList.size(), 2u);
}

TEST_F(ViewMgrTest, TheMissionSnooperGetsItsSmallTextEverywhereAndDoesNotWait)
{
    TWindow* window = ShowMissionSnooperWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(gModalWindows.empty()); // opened, not posed
    // The style that both texts must end up with, though 'head' is a direct subview of 'DLOG' and
    // 'list' is one level further down.
    const TextStyleRec small{22, 0, 9, 0};
    for (FourCC id : {MakeFourCC("head"), MakeFourCC("list")}) {
        SCOPED_TRACE(Id(id));
        auto* text = dynamic_cast<TStaticText*>(window->FindSubView(id));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->fTextStyle, small);
    }
    auto* picture = dynamic_cast<TPicture*>(window->FindSubView(MakeFourCC("DLOG")));
    ASSERT_NE(picture, nullptr);
    // The style is meant for texts; the picture has an fTextStyle as well, and it has to keep its
    // own.
    EXPECT_NE(picture->fTextStyle, small);
    // Nothing waits for this window, so closing and freeing it falls to the caller.
    window->Close();
    window->Free();

    // Without its template: the failure box, and no window.
    fScreens = std::make_unique<TemplateFamily>(std::vector<ViewTemplate>{});
    EXPECT_EQ(ShowMissionSnooperWindow(), nullptr);
    ASSERT_EQ(os::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(os::ShownMessageBoxes()[0].fText, "Nil Pointer");
}

TEST_F(ViewMgrTest, TheSliderDialogCannotBeMadeAndLeavesTheStartBlockAlone)
{
    bool handedOver = false;
    GetViewMgrGameHooks().fSetStartBlock = [&handedOver] { handedOver = true; };
    // False, with no start block handed over and no window left behind: a caller sees the same as
    // if nothing had been chosen.
    EXPECT_FALSE(gViewMgr->RunSliderOptionsDialog());
    EXPECT_FALSE(handedOver);
    EXPECT_TRUE(gModalWindows.empty());
    EXPECT_EQ(gWindowList.size(), 2u);
}

// Closes the next modal window with a button once it is up, noting the window's template and place.
struct DialogAnswer {
    DialogAnswer(FourCC button, std::function<void(TWindow*)> look) : fButton(button), fLook(std::move(look))
    {
    }
    FourCC fButton = 0;
    std::function<void(TWindow*)> fLook;
    // Counts the dialogs that were really up when the timer ticked. A dialog that was never posed
    // leaves it at 0.
    int fPosed = 0;
    Point fAt;
};
// Has to be called again before each dialog, because the timer stops at its first tick. `answer`
// is held by reference and must outlive the dialog. The look comes before Dismiss, while the
// window and its views still exist.
void AnswerNextDialog(DialogAnswer& answer)
{
    os::SetMessageHandler(0x7FFF777A, [&answer](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER) return 0;
        os::KillTimer(0x7FFF777A, 1);
        if (gModalWindows.empty()) return 0;
        TWindow* window = gModalWindows.front();
        ++answer.fPosed;
        answer.fAt = window->fLocation;
        if (answer.fLook) answer.fLook(window);
        window->Dismiss(answer.fButton, true);
        return 0;
    });
    os::SetTimer(0x7FFF777A, 1, 30);
}

TEST_F(ViewMgrTest, TemplateDialogsHandTheirRecordToTheirViewAndAnswerByTheButton)
{
    // Exchanged after SetUp, so the main window already stands. The map layout with its own 'DLOG'
    // is in the set because some of the dialogs tell the screen below the place they are about.
    fScreens = std::make_unique<TemplateFamily>(std::vector<ViewTemplate>{
        MainWindowLayout(), MapLayoutWithDialogView(), DialogLayout(953), DialogLayout(9221),
        DialogLayout(1350), DialogLayout(7200), DialogLayout(3850), DialogLayout(3012), DialogLayout(3100),
        DialogLayout(4140), DialogLayout(4150), DialogLayout(4122)});
    gViewMgr->ShowScreen(2013, 3);
    struct Case {
        const char* name;
        FourCC button;
        // Turns results of different types into text, so one table can hold them all; an operation
        // without a result answers "-".
        std::function<std::string()> run; // the operation's answer as text
        std::vector<std::string> log;
    };
    const std::string rec = "rec";
    const Case kCases[] = {
        {"place city, OK",
         MakeFourCC("okay"),
         [&] { return std::to_string(gViewMgr->RunPlaceCityDialog(rec)); },
         {"set up DLOG rec 0 0"}},
        {"place city, Cancel",
         MakeFourCC("cncl"),
         [&] { return std::to_string(gViewMgr->RunPlaceCityDialog(rec)); },
         {"set up DLOG rec 0 0"}},
        {"building",
         MakeFourCC("cncl"),
         [&] {
             gViewMgr->RunBuildingDialog(rec, 4, 5);
             return std::string("-");
         },
         {"set up DLOG rec 4 5", "closed by cncl"}},
        {"combat report",
         MakeFourCC("okay"),
         [&] {
             gViewMgr->ShowCombatReport(rec, 77);
             return std::string("-");
         },
         {"place DLOG 77", "set up DLOG rec 0 0"}},
        {"engineer",
         MakeFourCC("rail"),
         [&] { return Id(gViewMgr->RunEngineerDialog(1234)); },
         {"set up DLOG ? 1234 0"}},
        {"battle notice",
         MakeFourCC("okay"),
         [&] {
             gViewMgr->ShowBattleNotice(rec, 555);
             return std::string("-");
         },
         {"place DLOG 555", "set up DLOG rec 0 0"}},
        {"civilian report, OK",
         MakeFourCC("okay"),
         [&] { return std::to_string(gViewMgr->ShowCivReport(rec)); },
         {"set up DLOG rec 0 0"}},
        {"civilian report, cancel the job",
         MakeFourCC("canc"),
         [&] { return std::to_string(gViewMgr->ShowCivReport(rec)); },
         {"set up DLOG rec 0 0"}},
        {"army report",
         MakeFourCC("cncl"),
         [&] { return std::to_string(gViewMgr->ShowArmyReport(31, rec)); },
         {"set up DLOG rec 31 0"}},
    };
    // Matched to kCases by position through `i`, so a new case needs its answer at the same place
    // in this list.
    const std::string kExpected[] = {"1", "0", "-", "-", "rail", "-", "1", "0", "0"};
    size_t i = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        gDialogLog.clear();
        DialogAnswer answer{c.button, nullptr};
        AnswerNextDialog(answer);
        EXPECT_EQ(c.run(), kExpected[i++]);
        // Guards against a dialog that was answered without ever being shown, which the result
        // alone would not reveal.
        EXPECT_EQ(answer.fPosed, 1);
        EXPECT_EQ(gDialogLog, c.log);
        EXPECT_TRUE(gModalWindows.empty());
        EXPECT_EQ(gWindowList.size(), 2u); // the dialog is freed
    }
    // The menus and the preferences are posed without a record; the preferences stay where their template
    // put them.
    for (int32_t number : {4140, 4150, 4122}) {
        SCOPED_TRACE(number);
        DialogAnswer answer{MakeFourCC("okay"), nullptr};
        AnswerNextDialog(answer);
        if (number == 4140) gViewMgr->ShowGameMenu();
        if (number == 4150) gViewMgr->ShowPreferences();
        if (number == 4122) gViewMgr->ShowQueryFloater();
        EXPECT_EQ(answer.fPosed, 1);
        if (number == 4150) {
            EXPECT_EQ(answer.fAt.h, 100);
        } else {
            // 5 + 106 = 111: the template's 300 pixels centred in the map's 512, in place of its
            // own left edge of 100.
            EXPECT_EQ(answer.fAt.h, 5 + (512 - 300) / 2); // placed over the map screen
        }
    }
    os::SetMessageHandler(0x7FFF777A, {});
    EXPECT_TRUE(os::ShownMessageBoxes().empty());
}

TEST_F(ViewMgrTest, NamesGarrisonsFleetsAndTileInformation)
{
    fScreens = std::make_unique<TemplateFamily>(
        std::vector<ViewTemplate>{MainWindowLayout(), DialogLayout(7250), DialogLayout(3500, true),
                                  DialogLayout(9478, true), DialogLayout(9465)});
    // The name dialog gives back what was typed in its 'name' view.
    DialogAnswer typed{
        MakeFourCC("okay"), [](TWindow* window) {
            dynamic_cast<TEditText*>(window->FindSubView(MakeFourCC("name")))->SetText("Vendor", false);
        }};
    AnswerNextDialog(typed);
    std::string name = "old";
    gViewMgr->RunNameDialog(name);
    EXPECT_EQ(name, "Vendor");

    // The garrison's page takes the province, then the map picture is told it and the toolbar refreshed.
    TTestDialogContent map;
    map.fIdentifier = MakeFourCC("mapP");
    // Nothing has shown the map screen here; a local view plays the picture, and its code 'mapP'
    // tells its entries from those of 'page'. The pointer is taken back after the check, before
    // the local is gone.
    gViewMgr->fMapPicture = &map;
    gDialogLog.clear();
    gOrder.clear();
    DialogAnswer closed{MakeFourCC("okay"), nullptr};
    AnswerNextDialog(closed);
    gViewMgr->ShowGarrison(42);
    // The province 42 arrives as the first number with a record that is no string. The entry of
    // the map picture comes second.
    EXPECT_EQ(gDialogLog, (std::vector<std::string>{"set up page ? 42 0", "place mapP 42"}));
    gViewMgr->fMapPicture = nullptr;

    gDialogLog.clear();
    AnswerNextDialog(closed);
    gViewMgr->ShowFleetRosterPage(std::string("task force"));
    // The record is the string itself, so the log shows it in full, followed by two zeros as no
    // numbers go with it.
    EXPECT_EQ(gDialogLog, (std::vector<std::string>{"set up page task force 0 0"}));

    // Only the map's special sea tile has its notice; any other tile goes to the help manager.
    std::vector<int32_t> terrain;
    GetViewMgrGameHooks().fSpecialSeaTile = [] { return 700; };
    GetViewMgrGameHooks().fShowTerrainInfo = [&terrain](int32_t tile) { terrain.push_back(tile); };
    // The same answer object has already served two dialogs, so its count starts again before the
    // tile notice is checked.
    closed.fPosed = 0;
    AnswerNextDialog(closed);
    gViewMgr->ShowTileInfo(700);
    EXPECT_EQ(closed.fPosed, 1);
    gViewMgr->ShowTileInfo(701);
    // Not a tile of the map, yet it is handed on like 701: the one comparison made is with the
    // special tile.
    gViewMgr->ShowTileInfo(-1);
    EXPECT_EQ(closed.fPosed, 1);
    EXPECT_EQ(terrain, (std::vector<int32_t>{701, -1}));
    os::SetMessageHandler(0x7FFF777A, {});
    EXPECT_TRUE(os::ShownMessageBoxes().empty());
}

TEST_F(ViewMgrTest, DialogsNoBuilderKnowsShowTheFailureBoxAndChangeNothing)
{
    // No screen family knows these templates yet: each operation warns once, poses nothing, and answers so
    // that nothing changes (no place, no building, the job and the moves left standing, the name kept).
    fScreens = std::make_unique<TemplateFamily>(std::vector<ViewTemplate>{MainWindowLayout()});
    // Makes 700 the special tile, so that ShowTileInfo takes the way that needs a dialog and not
    // the one through the terrain hook.
    GetViewMgrGameHooks().fSpecialSeaTile = [] { return 700; };
    struct Case {
        const char* name;
        std::function<std::string()> run;
        const char* expected;
    };
    std::string name = "kept";
    // Where there is an answer, it is the one that changes nothing. The place city dialog says
    // "0", as its Cancel does. The two reports say "1", which their cancelling buttons turn to 0
    // in the test above. The engineer gives a code of four blanks.
    const Case kCases[] = {
        {"place city", [] { return std::to_string(gViewMgr->RunPlaceCityDialog(std::any())); }, "0"},
        {"building",
         [] {
             gViewMgr->RunBuildingDialog(std::any(), 1, 2);
             return std::string("-");
         },
         "-"},
        {"combat report",
         [] {
             gViewMgr->ShowCombatReport(std::any(), 3);
             return std::string("-");
         },
         "-"},
        {"engineer", [] { return Id(gViewMgr->RunEngineerDialog(5)); }, "    "},
        {"special tile",
         [] {
             gViewMgr->ShowTileInfo(700);
             return std::string("-");
         },
         "-"},
        {"name",
         [&name] {
             gViewMgr->RunNameDialog(name);
             return name;
         },
         "kept"},
        {"battle notice",
         [] {
             gViewMgr->ShowBattleNotice(std::any(), 9);
             return std::string("-");
         },
         "-"},
        {"garrison",
         [] {
             gViewMgr->ShowGarrison(9);
             return std::string("-");
         },
         "-"},
        {"fleet roster page",
         [] {
             gViewMgr->ShowFleetRosterPage(std::any());
             return std::string("-");
         },
         "-"},
        {"civilian report", [] { return std::to_string(gViewMgr->ShowCivReport(std::any())); }, "1"},
        {"army report", [] { return std::to_string(gViewMgr->ShowArmyReport(9, std::any())); }, "1"},
        {"game menu",
         [] {
             gViewMgr->ShowGameMenu();
             return std::string("-");
         },
         "-"},
        {"preferences",
         [] {
             gViewMgr->ShowPreferences();
             return std::string("-");
         },
         "-"},
        {"query floater",
         [] {
             gViewMgr->ShowQueryFloater();
             return std::string("-");
         },
         "-"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        os::ClearShownMessageBoxes();
        EXPECT_EQ(c.run(), c.expected);
        // Exactly one box: each operation has to stop at the missing template and not run on into
        // a second failure.
        ASSERT_EQ(os::ShownMessageBoxes().size(), 1u);
        EXPECT_EQ(os::ShownMessageBoxes()[0].fTitle, "Failure");
        EXPECT_EQ(os::ShownMessageBoxes()[0].fText, "Nil Pointer");
        EXPECT_TRUE(gModalWindows.empty());
        EXPECT_EQ(gWindowList.size(), 2u);
    }
}

// Each message is headed by its kind and its adviser; the game's own notes and questions, and a plain message
// while no power is at the controls, by their kind alone.
TEST_F(ViewMgrTest, AMessageTitleNamesItsKindAndAdviser)
{
    // Items 0 to 2 name the advisers and the others are the headings. A heading has a "[1]" where
    // the adviser belongs; "A Note" and "A Question" have none.
    GetViewMgrGameHooks().fListString = [](int32_t list, int32_t item) -> std::string {
        if (list != 10057) return {};
        static const std::map<int32_t, std::string> kTitles = {
            {0, "Foreign Minister"}, {1, "Minister of War"}, {2, "Minister of the Interior"},
            {3, "A Message from the [1]"}, {4, "The [1] Asks"}, {5, "Advice from the [1]"},
            {15, "A Note"}, {16, "A Question"}};
        const auto found = kTitles.find(item);
        return found == kTitles.end() ? std::string() : found->second;
    };
    std::string title;
    DialogAnswer look{MakeFourCC("okay"), [&title](TWindow* window) {
                          title = dynamic_cast<TStaticText*>(window->FindSubView(MakeFourCC("titl")))->fText;
                      }};
    struct Case {
        int32_t kind, pictureIndex, power;
        const char* tail;
        const char* title;
    };
    // Kind 4 with picture index 1 takes item 4, "The [1] Asks", and item 1, "Minister of War",
    // which gives "The Minister of War Asks". Then come two returns and the tail; the returns are
    // there even when the tail is empty. With power -1 a message of kind 3 is headed "A Note"
    // instead.
    const Case kCases[] = {
        {4, 1, 2, "Land Purchase", "The Minister of War Asks\r\rLand Purchase"},
        {3, 2, 2, "", "A Message from the Minister of the Interior\r\r"},
        {5, 2, 2, "Hungry Workers", "Advice from the Minister of the Interior\r\rHungry Workers"},
        {kKindGameNote, 2, 2, "", "A Note\r\r"},
        {kKindGameQuestion, 0, 2, "", "A Question\r\r"},
        {3, 0, -1, "", "A Note\r\r"}, // no minister before a game
    };
    for (const Case& c : kCases) {
        fPower = c.power;
        AnswerNextDialog(look);
        gViewMgr->ShowMessageOfKind(c.kind, c.tail, "Some words.", MessagePictureSpec{}, c.pictureIndex, false);
        EXPECT_EQ(title, c.title) << c.kind << " " << c.power;
    }
    // Leaving the game is the game's own question.
    AnswerNextDialog(look);
    // Answered with 'okay' by the waiting timer. The last case has left fPower at -1, so this
    // heading has to work without a power as well.
    ConfirmLeaveGame(MakeFourCC("load"));
    EXPECT_EQ(title, "A Question\r\r");
    os::SetMessageHandler(0x7FFF777A, {});
}

TEST(ViewMgrTablesTest, ColourCodesAndPictureIndices)
{
    struct Case {
        int32_t code, index;
    };
    // Neighbouring codes need not give neighbouring indices: 22 gives 207 and 23 gives 255. Two
    // codes can share one, as 7 and 53 share 10, and the negative code -1 gives 255.
    const Case kCases[] = {{0, 22},   {7, 10},    {53, 10},   {22, 207},   {23, 255},  {54, 255},
                           {37, 32},  {84, 249},  {85, 48},   {86, 20},    {208, 240}, {11111, 0},
                           {11117, 1}, {-1, 255}};
    for (const Case& c : kCases) EXPECT_EQ(TViewMgr::GetPaletteIndex(c.code), c.index) << c.code;
    TViewMgr mgr;
    struct PhaseCase {
        int32_t phase, index;
    };
    // Three pictures for many phases: 6 and 104 share index 0, 20 and 101 share 1, while 8 and 3
    // give 2. The message box test uses 104, 20 and 8.
    const PhaseCase kPhases[] = {{6, 0}, {104, 0}, {20, 1}, {101, 1}, {8, 2}, {3, 2}};
    for (const PhaseCase& p : kPhases) {
        // Refers to the loop's own `p`, so it is set again for each phase and taken out after the
        // loop.
        GetViewMgrGameHooks().fRunningPhase = [&] { return p.phase; };
        EXPECT_EQ(mgr.GetMessagePictureIndex(), p.index) << p.phase;
    }
    InstallViewMgrGameHooks({});
    EXPECT_EQ(mgr.GetCursor(999), 0u);
    EXPECT_EQ(mgr.GetCursor(1054), 0u);
}

TEST_F(ViewMgrTest, TheGameWindowsShortcuts)
{
    std::vector<std::string> did;
    // Both actions of the window end in `did`, so the list shows which one a key led to, and an
    // empty list shows that it was ignored.
    GameWindowHooks link;
    link.fHasGame = [] { return true; };
    link.fRunningPhase = [this] { return fPhase; };
    link.fPostStep = [&] { did.push_back("step"); };
    link.fRequestScreen = [&](int32_t phase) { did.push_back("screen " + std::to_string(phase)); };
    InstallGameWindowHooks(std::move(link));
    TView* main = gDisplayMgr->GetMainView();
    // Gives the window a real tree that has an 'end ' button, which the Return shortcut asks for.
    gViewMgr->ShowScreen(2009, 0);
    struct Case {
        int16_t screen;
        int32_t key;
        int32_t phase;
        std::vector<std::string> did;
    };
    const std::vector<Case> kCases = {
        {2009, 13, 2, {"step"}},        // Return asks for the next phase where there is an end button
        {2013, 13, 2, {}},              // not on the main map
        {2013, '3', 2, {"screen 103"}}, // the board of trade from the map
        {2009, '3', 103, {}},           // not on the board of trade itself
        {2009, '1', 103, {"screen 105"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.screen) + " " + std::to_string(c.key));
        did.clear();
        // Only the number changes; the tree is still that of 2009 with its end button. Return must
        // therefore be refused on 2013 because of the screen number and not because the button is
        // missing.
        gViewMgr->fCurrentScreen = c.screen;
        fPhase = c.phase;
        KeyEventRec key;
        key.fCode = c.key;
        main->DoKeyEvent(key);
        // The same record goes in twice. The first delivery marks it, so one entry is expected and
        // not two.
        main->DoKeyEvent(key); // the second delivery of the same key is marked and ignored
        EXPECT_EQ(did, c.did);
    }
    // The hooks refer to `did`, which ends with this test.
    InstallGameWindowHooks({});
}

} // namespace
