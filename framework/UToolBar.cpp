// The game toolbar and the generic closing, status and two-picture buttons.
#include "framework/UToolBar.h"

#include <algorithm>

#include "framework/DisplayMgr.h"
#include "framework/TWindow.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "platform/MainFrm.h"
#include "platform/QuickDraw.h"

// Turns clicks on toolbar pictures into calls on the game, and fills the readouts from what the
// game answers. Both go through one shared set of hooks, and each hook is tested before it is
// called, so the toolbar also works with none installed. SetUpScreenWidgets finds a screen's info
// bar and toolbars and has SetHelpTexts give the toolbars their help and type styles, while
// ShowReadouts puts in the texts. Views are found by four-letter identifiers, and a view that is
// absent is skipped or reported. The small buttons at the end act on their own window, panel or
// screen without the hooks.
const os::RuntimeClass TToolBarCluster::kRuntimeClass =
    os::DeclareClass<TToolBarCluster, TCluster>("TToolBarCluster");
const os::RuntimeClass TUnitToolbarCluster::kRuntimeClass =
    os::DeclareClass<TUnitToolbarCluster, TUberCluster>("TUnitToolbarCluster");
const os::RuntimeClass TStatusButton::kRuntimeClass =
    os::DeclareClass<TStatusButton, TButton>("TStatusButton");
const os::RuntimeClass TCloseParentButton::kRuntimeClass =
    os::DeclareClass<TCloseParentButton, TButton>("TCloseParentButton");
const os::RuntimeClass TCloseButton::kRuntimeClass =
    os::DeclareClass<TCloseButton, TPictureButton>("TCloseButton");
const os::RuntimeClass TClosePicture::kRuntimeClass =
    os::DeclareClass<TClosePicture, TPictureButton>("TClosePicture");
const os::RuntimeClass T2PictToggleButton::kRuntimeClass =
    os::DeclareClass<T2PictToggleButton, TToggleButton>("T2PictToggleButton");

// Hands the address of each static class descriptor above to the registry. A toolbar class added
// to this file needs its entry in this list as well as its descriptor.
void RegisterToolbarClasses()
{
    for (const os::RuntimeClass* cls :
         {&TToolBarCluster::kRuntimeClass, &TUnitToolbarCluster::kRuntimeClass, &TStatusButton::kRuntimeClass,
          &TCloseParentButton::kRuntimeClass, &TCloseButton::kRuntimeClass, &TClosePicture::kRuntimeClass,
          &T2PictToggleButton::kRuntimeClass})
        os::detail::RegisterClass(cls);
}

namespace {

// The string lists the toolbar shows.
constexpr int32_t kToolbarHelpList = 10032;      // the buttons' help texts
constexpr int32_t kArmyToolbarTextsList = 10034; // the army toolbar's readout
constexpr int32_t kCivilianPanelList = 10029;    // the civilian panel's help

// Items of the help list.
constexpr int32_t kHelpFlag = 0;
constexpr int32_t kHelpQuery = 2;
constexpr int32_t kHelpLeaveEditor = 37; // the map editor's flag
// The fallback for the end-of-turn button on a screen that kEndHelp does not list.
constexpr int32_t kHelpOtherScreenEnd = 7;
constexpr int32_t kHelpYear = 8;
constexpr int32_t kHelpTreasury = 9;
constexpr int32_t kHelpSeason = 18;
constexpr int32_t kHelpTrade = 19;
constexpr int32_t kHelpDiplomacy = 20;
constexpr int32_t kHelpCity = 21;
constexpr int32_t kHelpTransport = 22;
// Unlike the items above, this one counts in kArmyToolbarTextsList, and the next one in
// kCivilianPanelList.
constexpr int32_t kTransportNeedItem = 16;
constexpr int32_t kCivilianPanelHelpItem = 11;

// The phases the toolbar names.
constexpr int32_t kPhMap = 4;
constexpr int32_t kPhWaitingToEndTurn = 5;
constexpr int32_t kPhTechnology = 17;
constexpr int32_t kPhStartMap = 18;
// The kOptPh values are only passed out through RequestScreen; they are not compared with the
// running phase as the kPh values are.
constexpr int32_t kOptPhTrade = 103;
constexpr int32_t kOptPhDiplomacy = 104;
constexpr int32_t kOptPhTransport = 105;
constexpr int32_t kOptPhCity = 106;
constexpr int32_t kOptPhTechStore = 109;

constexpr int16_t kReadoutSize = 12;
// The floor for FitReadoutOnOneLine: type of this size is not reduced further, even if the text
// still wraps.
constexpr int16_t kSmallestReadoutSize = 7;
constexpr int16_t kYearSize = 14;
constexpr int16_t kSeasonJustification = -2;
constexpr int16_t kReadoutJustification = 1;

// The end-of-turn button's help item on each screen.
struct EndHelp {
    int32_t fScreen;
    int32_t fItem;
};
// Screens may share an item, as 2009 and 2010 both give 16. SetHelpTexts starts from
// kHelpOtherScreenEnd and replaces it on a match.
constexpr EndHelp kEndHelp[] = {{2008, 15}, {2009, 16}, {2010, 16}, {2011, 14},
                                {2013, 17}, {2014, 12}, {2300, 12}, {8800, 13}};

// The civilian panel's six areas: two columns by three rows, inclusive bounds.
struct Span {
    int32_t fFirst;
    int32_t fLast;
};
constexpr Span kCivilianColumns[] = {{1, 62}, {63, 125}};
// The columns adjoin at 62 and 63, but the rows leave gaps: the heights 256 and 321 belong to no
// area.
constexpr Span kCivilianRows[] = {{191, 255}, {257, 320}, {322, 386}};

// The one set of hooks, built on the first call, so it can be used whatever the order in which
// static objects are initialised. Callers get a reference and see later changes at once.
ToolbarGameHooks& Hooks()
{
    static ToolbarGameHooks hooks;
    return hooks;
}

// Takes an array of exactly five characters, four letters and the terminator. A shorter identifier
// must be padded, as in "end ", or it does not compile.
FourCC Id(const char (&name)[5])
{
    return MakeFourCC(name);
}

bool InSpans(int32_t value, std::initializer_list<Span> spans)
{
    return std::any_of(spans.begin(), spans.end(),
                       [value](const Span& s) { return value >= s.fFirst && value <= s.fLast; });
}

std::string HelpItem(int32_t item)
{
    return ListItemText(kToolbarHelpList, item);
}

int32_t RunningPhase()
{
    // Without the hook, -1 matches none of the phases above: EndTurn then just posts the step, and
    // the query button falls through to the screen help.
    return Hooks().fRunningPhase ? Hooks().fRunningPhase() : -1;
}

int32_t CurrentPower()
{
    return Hooks().fCurrentPower ? Hooks().fCurrentPower() : -1;
}

void PostStep()
{
    if (Hooks().fPostStep) Hooks().fPostStep();
}

void RequestScreen(int32_t phase)
{
    if (Hooks().fRequestScreen) Hooks().fRequestScreen(phase);
}

// A readout's drop-shadow style: the info colour over its shadow.
void StyleReadout(TView* view, int16_t size, int16_t justification)
{
    // Tries the two shadowed classes before the plain one: TDropShadowText is itself a TStaticText
    // and would otherwise be styled as plain text. A plain text has a single colour and takes the
    // shadow's.
    if (auto* text = dynamic_cast<TDropShadowText*>(view))
        SetDropShadowTextStyle(text, 0, size, kColorIdInfoText, kColorIdInfoShadow);
    else if (auto* number = dynamic_cast<TDropShadowNumberText*>(view))
        SetDropShadowNumberTextStyle(number, 0, size, kColorIdInfoText, kColorIdInfoShadow);
    else if (auto* plain = dynamic_cast<TStaticText*>(view))
        plain->SetTextStyle(MakeTextStyle(0, size, kColorIdInfoShadow), false);
    // A separate test rather than another branch, so that a shadowed text gets its justification
    // too.
    if (auto* text = dynamic_cast<TStaticText*>(view)) text->SetJustification(justification, false);
}

void SetReadoutText(TView* view, const std::string& text)
{
    if (auto* readout = dynamic_cast<TStaticText*>(view)) readout->SetText(text, true);
}

// A readout keeps to one line: texts are drawn word-wrapped, so where the type is too wide for the
// readout the year (or the number of transports) would wrap below the pane and out of sight. The type
// steps down a point at a time until the text fits, but not below the smallest readable size.
void FitReadoutOnOneLine(TView* view)
{
    auto* readout = dynamic_cast<TStaticText*>(view);
    if (!readout) return;
    // Works on a copy of the style; the size at entry is kept to tell at the end whether anything
    // changed.
    TextStyleRec style = readout->fTextStyle;
    const int16_t size = style.fSize;
    // A text taller than one line of its font has wrapped. With type of 12 that first fits at 10,
    // the loop sets 11, then 10, and stops; at worst it ends at 7.
    while (style.fSize > kSmallestReadoutSize && readout->GetTextHeight() > GetFontForStyle(style).Height()) {
        --style.fSize;
        // The smaller style must be set before the next test, since GetTextHeight measures the
        // readout as it is now styled. Redrawing waits until the loop is done.
        readout->SetTextStyle(style, false);
    }
    // The size only goes down here. A shorter text later does not bring the larger type back;
    // StyleReadout does, when SetHelpTexts runs again.
    if (style.fSize != size) readout->ForceRedraw();
}

// The end of the turn: in the technology phase each press first shows one technology gained.
void EndTurn()
{
    if (RunningPhase() != kPhTechnology) {
        PostStep();
        return;
    }
    // The hook grants the technology as well as naming it, so it is called just once per press.
    // With two waiting, the first and second press show one each and the third finds -1 and posts
    // the step.
    const int32_t tech = Hooks().fGrantNextTech ? Hooks().fGrantNextTech(CurrentPower()) : -1;
    if (tech == -1) {
        PostStep();
        return;
    }
    // No step is posted on this path, so the turn stays in the technology phase until a later
    // press.
    if (Hooks().fShowTechPage) Hooks().fShowTechPage(tech);
}

} // namespace

void InstallToolbarGameHooks(ToolbarGameHooks hooks)
{
    // Replaces the whole set: a hook left empty in the new set is empty afterwards, even if it was
    // filled before. To change a single hook, assign it through GetToolbarGameHooks.
    Hooks() = std::move(hooks);
}

ToolbarGameHooks& GetToolbarGameHooks()
{
    return Hooks();
}

// ---- TToolBarCluster ----

int32_t TToolBarCluster::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    // The base class handles the event first and its result is what is returned, whichever action
    // follows. While game input is suspended the base still runs, but the toolbar's own actions do
    // not.
    const int32_t result = TCluster::DoEvent(number, source, event);
    auto* button = dynamic_cast<TView*>(source);
    if (number != kEvtPictureDefault || !button || IsGameInputSuspended()) return result;
    const FourCC id = button->fIdentifier;
    if (id == Id("Flag")) {
        // The map editor has no game menu of its own: its flag leaves it for the map.
        if (gViewMgr && gViewMgr->fCurrentScreen == kScreenMapEditor)
            PostShowScreen(kScreenMainMap);
        else if (gViewMgr)
            gViewMgr->ShowGameMenu();
    } else if (id == Id("DONE")) {
        // Posts the step directly, unlike 'end ', which goes through EndTurn and may show a
        // technology instead.
        PostStep();
    } else if (id == Id("end ")) {
        EndTurn();
    } else if (id == Id("Scor")) {
        PostShowScreen(kScreenGameScore);
    } else if (id == Id("ReSt")) {
        if (Hooks().fStartGame) Hooks().fStartGame(0);
    } else if (id == Id("trad")) {
        RequestScreen(kOptPhTrade);
    } else if (id == Id("dipl")) {
        RequestScreen(kOptPhDiplomacy);
    } else if (id == Id("tran")) {
        RequestScreen(kOptPhTransport);
    } else if (id == Id("city")) {
        RequestScreen(kOptPhCity);
    } else if (id == Id("mmap")) {
        RequestScreen(kOptPhTechStore);
    } else if (id == Id("quer")) {
        const int32_t phase = RunningPhase();
        // In these three phases the button opens the query floater; in the others, or with no
        // phase known, it asks for the screen's help.
        if (phase == kPhMap || phase == kPhWaitingToEndTurn || phase == kPhStartMap) {
            if (gViewMgr) gViewMgr->ShowQueryFloater();
        } else if (Hooks().fShowScreenHelp) {
            Hooks().fShowScreenHelp();
        }
    } else if (id == Id("move") || id == Id("defe") || id == Id("opt1") || id == Id("opt2")) {
        // The screen's own dialog view decides what these mean.
        TView* dialog = fSuperView ? fSuperView->FindSubView(Id("DLOG")) : nullptr;
        // The dialog is looked up beside this toolbar, under the same parent, and receives the
        // event with its original source, so it can tell which button was pressed.
        if (dialog)
            dialog->DoEvent(number, source, event);
        else
            ReportNilPointer("UToolBar");
    }
    return result;
}

bool TToolBarCluster::AdjustCursor(Point where, RgnHandle cursorRgn)
{
    // Only a toolbar holding a 'civi' view does this. The pointer position is compared with fixed
    // panel coordinates, so moving the panel's areas means changing the spans. At (62, 256) the
    // column matches but no row does, so there is no help.
    if (FindSubView(Id("civi"))) {
        const bool inArea = InSpans(where.h, {kCivilianColumns[0], kCivilianColumns[1]}) &&
                            InSpans(where.v, {kCivilianRows[0], kCivilianRows[1], kCivilianRows[2]});
        // Outside the areas the text is empty but still shown, which wipes the help when the
        // pointer moves off an area within the toolbar.
        const std::string text =
            inArea ? ListItemText(kCivilianPanelList, kCivilianPanelHelpItem) : std::string();
        TView* root = gDisplayMgr ? gDisplayMgr->GetMainView() : nullptr;
        TView* main = root ? root->FindSubView(Id("main")) : nullptr;
        TView* bar = main ? main->FindSubView(Id("curs")) : nullptr;
        if (auto* info = dynamic_cast<TInfoBarText*>(bar))
            info->ShowText(text);
        else if (auto* plain = dynamic_cast<TStaticText*>(bar))
            plain->SetText(text, true);
        else
            ReportNilPointer("UToolBar");
    }
    // The base call is made in either case, after the help text, and decides the result.
    return TCluster::AdjustCursor(where, cursorRgn);
}

void TToolBarCluster::SetHelpTexts()
{
    const bool editor = gViewMgr && gViewMgr->fCurrentScreen == kScreenMapEditor;
    if (TView* flag = FindSubView(Id("Flag"))) SetViewHelpText(HelpItem(editor ? kHelpLeaveEditor : kHelpFlag), flag);
    if (TView* query = FindSubView(Id("quer"))) SetViewHelpText(HelpItem(kHelpQuery), query);
    const struct {
        const char* fId;
        int32_t fItem;
    } kScreenButtons[] = {
        {"trad", kHelpTrade}, {"city", kHelpCity}, {"tran", kHelpTransport}, {"dipl", kHelpDiplomacy}};
    for (const auto& b : kScreenButtons) {
        // MakeFourCC is given a five-character array here as in Id, so the letters behind the
        // pointer are copied into one.
        const char name[5] = {b.fId[0], b.fId[1], b.fId[2], b.fId[3], 0};
        TView* button = FindSubView(MakeFourCC(name));
        // A disabled button keeps the help text it had, so SetHelpTexts must run again after a
        // button is enabled for it to get this one.
        if (button && button->IsEnabled()) SetViewHelpText(HelpItem(b.fItem), button);
    }

    TView* end = FindSubView(Id("end "));
    // The end-of-turn button may sit on the neighbouring toolbar 'too3' instead of this one.
    if (!end && fSuperView)
        if (TView* other = fSuperView->FindSubView(Id("too3"))) end = other->FindSubView(Id("end "));
    if (end) {
        const int32_t screen = gViewMgr ? gViewMgr->fCurrentScreen : 0;
        int32_t item = kHelpOtherScreenEnd;
        for (const EndHelp& e : kEndHelp)
            if (e.fScreen == screen) item = e.fItem;
        SetViewHelpText(HelpItem(item), end);
    }

    if (TView* tree = FindSubView(Id("tree")))
        SetViewHelpText(Hooks().fSeasonText ? Hooks().fSeasonText() : std::string(), tree);
    if (TView* season = FindSubView(Id("seas"))) {
        // The one readout shows season and year, so its help joins both items. The 'year' view is
        // styled only where there is no 'seas' view.
        SetViewHelpText(HelpItem(kHelpSeason) + ", " + HelpItem(kHelpYear), season);
        StyleReadout(season, kReadoutSize, kSeasonJustification);
        FitReadoutOnOneLine(season); // the readout may already show its text, now in the larger type
    } else if (TView* year = FindSubView(Id("year"))) {
        SetViewHelpText(HelpItem(kHelpYear), year);
        StyleReadout(year, kYearSize, kReadoutJustification);
    }
    if (TView* treasury = FindSubView(Id("trea"))) {
        SetViewHelpText(HelpItem(kHelpTreasury), treasury);
        StyleReadout(treasury, kReadoutSize, kReadoutJustification);
    }
    if (TView* drow = FindSubView(Id("drow"))) {
        StyleReadout(drow, kReadoutSize, kReadoutJustification);
        // This view shows the treasury item as its own text, not as help for the pointer.
        if (auto* text = dynamic_cast<TStaticText*>(drow)) text->SetText(HelpItem(kHelpTreasury), false);
    }
}

void TToolBarCluster::ShowReadouts(int32_t country)
{
    const ToolbarGameHooks& hooks = Hooks();
    std::string treasury;
    // Stays empty when the country is not active or one of these hooks is missing; the readout is
    // then blanked rather than left with an old amount.
    if (hooks.fIsCountryActive && hooks.fIsCountryActive(country) && hooks.fTreasury && hooks.fFormatMoney)
        treasury = hooks.fFormatMoney(hooks.fTreasury(country));
    if (TView* view = FindSubView(Id("trea"))) SetReadoutText(view, treasury);

    if (TView* season = FindSubView(Id("seas"))) {
        const int32_t turn = hooks.fTurn ? hooks.fTurn() : 0;
        const std::string name = hooks.fSeasonText ? hooks.fSeasonText() : std::string();
        // Integer division keeps the year for four turns: turn 3 gives 0 + 1815 = 1815, turn 7
        // gives 1 + 1815 = 1816.
        SetReadoutText(season, name + ", " + std::to_string(turn / kTurnsPerYear + kStartYear));
        // Must follow the new text, because the fit is measured on the text the readout holds.
        FitReadoutOnOneLine(season);
        // While an army is selected the readout's help adds the transport it needs: the season and the
        // year keep their place.
        std::string help = HelpItem(kHelpSeason) + ", " + HelpItem(kHelpYear);
        // The help is rebuilt from the plain items on each call, so the transport sentence
        // disappears once no army is selected.
        if (hooks.fHasArmySelection && hooks.fHasArmySelection() && hooks.fTransportNeed) {
            const std::string templ = ListItemText(kArmyToolbarTextsList, kTransportNeedItem);
            const std::string need = std::to_string(hooks.fTransportNeed());
            help += ". " + (hooks.fFormatText ? hooks.fFormatText(templ, {need}) : templ);
        }
        SetViewHelpText(help, season);
    } else if (TView* forces = FindSubView(Id("forc"))) {
        const bool selected = hooks.fHasArmySelection && hooks.fHasArmySelection();
        // With no selection the need reads 0, and the line is shown all the same. Without a
        // formatter the template appears with its placeholder unfilled.
        const int32_t need = selected && hooks.fTransportNeed ? hooks.fTransportNeed() : 0;
        const std::string templ = ListItemText(kArmyToolbarTextsList, kTransportNeedItem);
        SetReadoutText(forces, hooks.fFormatText ? hooks.fFormatText(templ, {std::to_string(need)}) : templ);
        FitReadoutOnOneLine(forces);
    }
}

// ---- TUnitToolbarCluster ----

int32_t TUnitToolbarCluster::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    TCluster::DoEvent(number, source, event);
    // Picture clicks, radio selections and toggles going off are passed to the window's 'main'
    // view with the member as source. The result is 0 in every case, whatever the base or that
    // view answers.
    if (number != kEvtPictureDefault && number != kEvtRadioSelect && number != kEvtToggleOff) return 0;
    TWindow* window = GetWindow();
    TView* main = window ? window->FindSubView(Id("main")) : nullptr;
    if (main)
        main->DoEvent(number, source, event);
    else
        ReportNilPointer("UToolBar");
    return 0;
}

void TUnitToolbarCluster::SetSelection(FourCC identifier)
{
    TView* chosen = nullptr;
    // Iterates over a copy, since a member's handler that added or removed subviews would
    // otherwise invalidate the loop.
    const std::vector<TView*> members = fSubViews;
    for (TView* member : members) {
        const bool on = member->fIdentifier == identifier;
        if (on) chosen = member;
        member->DoEvent(on ? kEvtHiliteOn : kEvtHiliteOff, this, nullptr);
    }
    // The selection is stored even if no member carries the identifier. All members are then unlit
    // and the dialog is not told.
    fSelection = identifier;
    if (!chosen) return;
    TWindow* window = GetWindow();
    TView* dialog = window ? window->FindSubView(Id("DLOG")) : nullptr;
    // The chosen member is passed as the source, so the dialog sees the selection as coming from
    // that member and not from the toolbar.
    if (dialog)
        dialog->DoEvent(kEvtRadioSelect, chosen, nullptr);
    else
        ReportNilPointer("UToolBar");
}

// ---- The closing and status buttons ----

int32_t TStatusButton::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    // Other events, and the button's own while it is disabled, go straight to TControl, passing
    // over TButton.
    if (number != fEventNumber || !IsEnabled()) return TControl::DoEvent(number, source, event);
    if (fSuperView) {
        if (TView* back = FindViewById(fSuperView->fSubViews, Id("back"))) {
            back->Free();
            // The parent is redrawn once the panel is gone, to repaint the area it covered.
            fSuperView->ForceRedraw();
        }
    }
    if (fIdentifier == Id("Clos"))
        if (TWindow* window = GetWindow()) window->Close();
    return TControl::DoEvent(number, this, event);
}

int32_t TCloseParentButton::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    (void)source, (void)event;
    // The base class is not called, so a disabled button gives the same 0 as a click that closed
    // the window.
    if (number == fEventNumber && IsEnabled())
        if (TWindow* window = GetWindow()) window->Close();
    return 0;
}

bool TCloseButton::HandleMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c)
{
    TView::HandleMouseDown(where, event, b, c);
    if (gViewMgr) gViewMgr->ShowScreen(kScreenNone, 0);
    // The press counts as handled whatever the base call returned.
    return true;
}

bool TClosePicture::HandleMouseUp(Point where, const MouseEventRec* event, int32_t b, int32_t c)
{
    TView::HandleMouseUp(where, event, b, c);
    if (TWindow* window = GetWindow()) window->Dismiss(fIdentifier, true);
    return true;
}

// ---- T2PictToggleButton ----

bool T2PictToggleButton::IsOn()
{
    // Compares the shown picture with the one kept aside: 501 shown and 500 kept is on, the
    // reverse is off. Equal ids count as on.
    return fPictureId >= fUserValue;
}

void T2PictToggleButton::SetOn(bool on, bool redraw)
{
    (void)redraw;
    const int32_t shown = fPictureId;
    const int32_t kept = fUserValue;
    // Swaps only when the wrong picture shows. With 500 shown and 501 kept, switching on shows 501
    // and keeps 500; switching on again changes nothing.
    if ((on && shown < kept) || (!on && shown > kept)) {
        SetPicture(int16_t(kept), false);
        // The picture just replaced goes into the user value, so the pair is never lost and the
        // next switch can bring it back.
        fUserValue = shown;
    }
    // Runs whether or not the pictures were swapped, and without regard to the redraw argument.
    // The drawing origin is set first because the view is redrawn directly.
    SetDrawingOrigin();
    Redraw(nullptr);
}

// ---- A screen's shared widgets ----

void SetUpScreenWidgets(int32_t screen)
{
    TView* root = gDisplayMgr ? gDisplayMgr->GetMainView() : nullptr;
    if (!root) return;
    if (auto* bar = dynamic_cast<TInfoBarText*>(root->FindSubView(Id("curs")))) {
        // Set only when the screen has such a bar; on a screen without one this function leaves
        // the pointer as it was.
        gInfoBar = bar;
        bar->SetDefaultColors();
    }
    // The map's readouts are on 'tbr1', beside its 'tool'; every other screen's on 'tool'.
    std::vector<FourCC> toolbars = {Id("topB"), Id("tool")};
    // Goes in after 'topB', so 'tool' is still handled on the map as well, after 'tbr1'.
    if (screen == kScreenMainMap) toolbars.insert(toolbars.begin() + 1, Id("tbr1"));
    for (const FourCC id : toolbars)
        if (auto* toolbar = dynamic_cast<TToolBarCluster*>(root->FindSubView(id))) toolbar->SetHelpTexts();
}
