// The template runtime, the table interpreter and the view factory.
#include "framework/ViewTemplates.h"

#include "framework/TWindow.h"
#include "framework/USmallViews.h"
#include "framework/UWidgetClasses.h"
#include "platform/TObject.h"

#include <string>

// Turns tables of pane records into live view trees. BuildTemplate checks a table, walks it in
// order and drives the template runtime: BeginPane makes a view current and pushes it on the pane
// stack, the attribute setters fill in the current view, EndPane ends that, and EndSubpanes pops
// it once its children are done. The runtime keeps its state in globals, so these calls must come
// in that order. The view factory sits on top, asking its builders for a template number, placing
// the result and finishing its creation; include views use it to nest one template inside another.
std::vector<TView*> gPaneStack;
// BuildTemplate clears this before its first pane, and BeginPane takes the first view it gets
// while this is null as the root. The next build overwrites it, so keep the returned pointer
// instead.
TView* gRootPane = nullptr;
// Set by BeginPane and cleared by EndPane. While it is null the attribute setters return without
// effect.
TView* gCurrentPane = nullptr;
TViewFactory* gViewFactory = nullptr;

namespace {

TemplateTraceHook gTraceHook;

void Trace(std::string_view call)
{
    if (gTraceHook) gTraceHook(call, gCurrentPane ? gCurrentPane->fIdentifier : kNoIdentifier);
}

// The framework class a tag stands for, when the table's own class is not registered (yet).
const char* FamilyClassName(FourCC tag)
{
    struct Family {
        FourCC fTag;
        const char* fClass;
    };
    static const Family kFamilies[] = {
        {MakeFourCC("wind"), "TWindow"},     {MakeFourCC("fwnd"), "TFloatWindow"},
        {MakeFourCC("view"), "TView"},       {MakeFourCC("cntl"), "TControl"},
        {MakeFourCC("pict"), "TPicture"},    {MakeFourCC("stat"), "TStaticText"},
        {MakeFourCC("tevw"), "TTEView"},     {MakeFourCC("edit"), "TEditText"},
        {MakeFourCC("nmbr"), "TNumberText"}, {MakeFourCC("clus"), "TCluster"},
    };
    for (const Family& f : kFamilies)
        if (f.fTag == tag) return f.fClass;
    // An unlisted tag still gives a plain view, so the pane keeps its place in the tree and its
    // subpanes have a parent.
    return "TView";
}

TView* MakePaneObject(const PaneSpec& pane)
{
    // Classes are looked up by name below, so they must be registered even if this runs before the
    // start-up registration. Repeated calls cost almost nothing.
    RegisterWidgetClasses();
    const os::RuntimeClass* cls = os::RuntimeClass::FromName(pane.fClass ? pane.fClass : "");
    // A name that is not registered, or that belongs to something other than a view, falls back to
    // the class of the pane's tag.
    if (!cls || !cls->IsDerivedFrom(&TView::kRuntimeClass))
        cls = os::RuntimeClass::FromName(FamilyClassName(pane.fTag));
    if (!cls) return nullptr;
    os::Object* object = cls->CreateObject();
    auto* view = dynamic_cast<TView*>(object);
    // The fallback class was not checked for being a view, so the cast decides. An object that
    // fails it has no other owner and is deleted here.
    if (!view) delete object;
    return view;
}

// Must run between BeginPane and EndPane, since each setter works on the current pane. A setter
// whose pane is of the wrong class does nothing, so a picture number on a text pane is dropped
// silently.
void ApplyAttributes(const PaneSpec& p)
{
    if (p.fFlags) SetPaneFlags(p.fFlags->fCursor, p.fFlags->fSubviewCursor);
    if (p.fValues)
        SetPaneValues(p.fValues->fEventNumber, p.fValues->fInset.left, p.fValues->fInset.top,
                      p.fValues->fInset.right, p.fValues->fInset.bottom);
    if (p.fPicture) SetPanePicture(*p.fPicture);
    if (p.fClusterTag) SetPaneTag(*p.fClusterTag);
    if (p.fText)
        SetPaneText(0, 0, p.fText->fText, p.fText->fFont, p.fText->fFace, p.fText->fSize, p.fText->fColor,
                    p.fText->fJustification);
    if (p.fMaxChars) SetPaneMaxChars(*p.fMaxChars);
    if (p.fNumberRange)
        SetPaneNumberRange(p.fNumberRange->fValue, p.fNumberRange->fMinimum, p.fNumberRange->fMaximum);
    if (p.fColors) SetPaneColors(p.fColors->fText, p.fColors->fSecond);
    if (p.fWindow) {
        const PaneWindowAttributes& w = *p.fWindow;
        // The style letters go in the order E, D, C, B, A, F to match the parameters. They are all
        // bytes, so the compiler would not notice a swap.
        SetWindowAttributes(w.fAttribute, w.fKind, w.fE, w.fD, w.fC, w.fB, w.fA, w.fF);
    }
    if (p.fDialog) {
        SetDialogBehavior(p.fDialog->fEnabled, p.fDialog->fModal, p.fDialog->fDefault, p.fDialog->fCancel);
        PaneNoOp(); // the builders' empty call after a window's dialog behaviour
    }
}

} // namespace

// ---- The pane table ----

const ViewTemplate* TemplateFamily::Find(int32_t number) const
{
    // With duplicate numbers the first entry wins. The result points into the family's own table.
    for (const ViewTemplate& t : fTemplates)
        if (t.fNumber == number) return &t;
    return nullptr;
}

TView* TemplateFamily::Build(CHostWindow* host, int32_t number) const
{
    // Cleared before the search, so that an unknown number does not leave the previous tree's root
    // behind.
    gRootPane = nullptr;
    const ViewTemplate* t = Find(number);
    if (!t) return nullptr;
    return BuildTemplate(host, *t);
}

// Returns an empty string for a well-formed table, otherwise the first problem found.
std::string CheckTemplate(const ViewTemplate& t)
{
    if (t.fPanes.empty()) return "template " + std::to_string(t.fNumber) + " has no panes";
    if (t.fPanes[0].fDepth != 0)
        return "template " + std::to_string(t.fNumber) + " does not start with its root";
    for (size_t i = 1; i < t.fPanes.size(); ++i) {
        const uint8_t depth = t.fPanes[i].fDepth;
        if (depth == 0)
            return "template " + std::to_string(t.fNumber) + " has a second root at pane " +
                   std::to_string(i);
        // Depth may grow by one at most but fall by any amount: 0, 1, 2, 1 passes, while 0, 1, 3
        // fails at pane 2 because 3 is greater than 1 + 1.
        if (depth > t.fPanes[i - 1].fDepth + 1)
            return "template " + std::to_string(t.fNumber) + " skips a level at pane " + std::to_string(i);
        if (t.fPanes[i].fWidth < 0 || t.fPanes[i].fHeight < 0)
            return "template " + std::to_string(t.fNumber) + " has a negative size at pane " +
                   std::to_string(i);
    }
    return {};
}

TView* BuildTemplate(CHostWindow* host, const ViewTemplate& t)
{
    gRootPane = nullptr;
    if (!CheckTemplate(t).empty()) {
        ReportAssertion("ViewTemplates");
        return nullptr;
    }
    // Each open pane's depth, parallel to the panes this build pushed.
    std::vector<uint8_t> openDepths;
    // Panes may already be on the stack when a build starts. This build pops only what it pushed,
    // which openDepths counts.
    const size_t stackBase = gPaneStack.size();
    size_t skipBelow = SIZE_MAX; // while set: the depth of a pane that could not be made; its subpanes go too
    for (const PaneSpec& pane : t.fPanes) {
        if (skipBelow != SIZE_MAX) {
            // If a pane at depth 1 could not be made, the depth 2 panes after it are passed over,
            // and the next pane at depth 1 or less ends the skipping.
            if (pane.fDepth > skipBelow) continue;
            skipBelow = SIZE_MAX;
        }
        // Closes the panes that cannot be the new pane's parent. With depths 0, 1, 2 open and a
        // new pane at depth 1, the panes at 2 and 1 are closed and the root is left on top as
        // parent.
        while (!openDepths.empty() && openDepths.back() >= pane.fDepth) {
            EndSubpanes();
            openDepths.pop_back();
        }
        TView* view = MakePaneObject(pane);
        if (!view) {
            // CheckTemplate allows depth 0 only for the first pane, so nothing is open yet and the
            // build returns null.
            if (pane.fDepth == 0) break; // without its root there is no tree
            skipBelow = pane.fDepth;
            continue;
        }
        // The comparison with the base keeps a pane left by an earlier caller from being named as
        // the root's parent.
        const FourCC super = gPaneStack.size() > stackBase ? gPaneStack.back()->fIdentifier : kNoIdentifier;
        BeginPane(pane.fTag, pane.fIdentifier, view, pane.fLeft, pane.fTop, pane.fWidth, pane.fHeight,
                  pane.fEnabled, pane.fShown, super, pane.fUserValue);
        ApplyAttributes(pane);
        EndPane();
        openDepths.push_back(pane.fDepth);
    }
    while (!openDepths.empty()) {
        EndSubpanes();
        openDepths.pop_back();
    }
    if (gRootPane) gRootPane->SetHostWindow(host);
    return gRootPane;
}

// ---- The template runtime ----

void BeginPane(FourCC classTag, FourCC identifier, TView* view, int32_t left, int32_t top, int32_t width,
               int32_t height, bool enabled, bool shown, FourCC superIdentifier, int32_t userValue)
{
    (void)classTag;
    (void)superIdentifier;
    if (!view) return;
    gCurrentPane = view;
    TView* super = nullptr;
    if (!gRootPane)
        gRootPane = view;
    else
        super = GetParentPane();
    gPaneStack.push_back(view);
    view->Init(0, super, Point{left, top}, Point{width, height}, 0, 0, true);
    view->fUserValue = userValue;
    view->fIdentifier = identifier;
    view->SetShown(shown, false);
    view->SetEnabledRedraw(enabled, false);
    // Traced last, so that the hook already sees the pane's identifier.
    Trace("BeginPane");
}

void EndPane()
{
    // Traced before the current pane is cleared, or the hook would get no identifier.
    Trace("EndPane");
    gCurrentPane = nullptr;
}

void EndSubpanes()
{
    if (gPaneStack.empty()) return;
    // The current pane is already null by now, so the identifier comes from the stack, and must be
    // read before the pop.
    if (gTraceHook) gTraceHook("EndSubpanes", gPaneStack.back()->fIdentifier);
    gPaneStack.pop_back();
    if (gPaneStack.empty()) gPaneStack.shrink_to_fit();
}

void PushPane(TView* view)
{
    gPaneStack.push_back(view);
}

TView* GetParentPane()
{
    return gPaneStack.empty() ? nullptr : gPaneStack.back();
}

void SetPaneFlags(uint8_t cursor, uint8_t subviewCursor)
{
    if (!gCurrentPane) return;
    Trace("SetPaneFlags");
    gCurrentPane->fCursorFlag = cursor;
    gCurrentPane->fSubviewCursorFlag = subviewCursor;
}

void SetPaneValues(int32_t eventNumber, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    auto* control = dynamic_cast<TControl*>(gCurrentPane);
    if (!control) return;
    Trace("SetPaneValues");
    control->fEventNumber = eventNumber;
    control->fInset = Rect{left, top, right, bottom};
}

void SetPanePicture(int32_t picture)
{
    auto* view = dynamic_cast<TPicture*>(gCurrentPane);
    if (!view) return;
    Trace("SetPanePicture");
    // The number is narrowed to 16 bits, so table entries must not exceed 32767.
    view->SetPicture(int16_t(picture), false);
}

void SetPaneTag(FourCC tag)
{
    auto* cluster = dynamic_cast<TCluster*>(gCurrentPane);
    if (!cluster) return;
    Trace("SetPaneTag");
    cluster->fSelection = tag;
}

void SetPaneText(int32_t unused1, int32_t unused2, const std::string& text, int16_t font, int16_t face,
                 int16_t size, COLORREF color, int16_t justification)
{
    (void)unused1;
    (void)unused2;
    auto* view = dynamic_cast<TStaticText*>(gCurrentPane);
    if (!view) return;
    Trace("SetPaneText");
    view->SetText(text, false);
    view->SetTextStyle(TextStyleRec{font, face, size, color}, false);
    view->SetJustification(justification, false);
}

void SetPaneMaxChars(int16_t count)
{
    auto* view = dynamic_cast<TEditText*>(gCurrentPane);
    if (!view) return;
    Trace("SetPaneMaxChars");
    view->fMaxChars = count;
}

void SetPaneNumberRange(int32_t value, int32_t minimum, int32_t maximum)
{
    auto* view = dynamic_cast<TNumberText*>(gCurrentPane);
    if (!view) return;
    Trace("SetPaneNumberRange");
    view->fMinimum = minimum;
    view->fMaximum = maximum;
    // The limits are stored first, so the value is set with the new range already in place.
    view->SetValue(value, false);
}

void SetPaneColors(COLORREF textColor, COLORREF secondColor)
{
    if (!gCurrentPane) return;
    Trace("SetPaneColors");
    // The pair takes the second colour first and the text colour last, the reverse of the
    // parameters.
    gCurrentPane->fColors = std::make_unique<ColorPair>(ColorPair{secondColor, textColor});
}

void SetWindowAttributes(int16_t attribute, int16_t kind, uint8_t e, uint8_t d, uint8_t c, uint8_t b,
                         uint8_t a, uint8_t f)
{
    auto* window = dynamic_cast<TWindow*>(gCurrentPane);
    if (!window) return;
    Trace("SetWindowAttributes");
    window->fWindowAttribute = attribute;
    window->fKind = kind;
    window->fStyleE = e;
    window->fStyleD = d;
    window->fStyleC = c;
    window->fStyleB = b;
    window->fStyleA = a;
    window->fStyleF = f;
}

void SetDialogBehavior(bool enabled, bool modal, FourCC defaultButton, FourCC cancelButton)
{
    auto* window = dynamic_cast<TWindow*>(gCurrentPane);
    if (!window) return;
    Trace("SetDialogBehavior");
    window->fDialogBehavior.SetEnabled(enabled);
    window->fDialogBehavior.Init(modal, defaultButton, cancelButton);
}

void PaneNoOp()
{
    Trace("PaneNoOp");
}

void SetTemplateTraceHook(TemplateTraceHook hook)
{
    gTraceHook = std::move(hook);
}

// ---- The view factory ----

void TViewFactory::AddBuilder(TemplateBuilder builder)
{
    fBuilders.push_back(std::move(builder));
}

TView* TViewFactory::CreateView(int32_t context, TView* superView, int32_t number, Point offset)
{
    (void)context;
    TView* view = nullptr;
    for (const TemplateBuilder& builder : fBuilders) {
        // Builders are asked in the order they were added, and the first to return a view wins. An
        // empty builder is skipped, because calling it would throw. No host window is passed; an
        // include view sets it afterwards.
        view = builder ? builder(nullptr, number) : nullptr;
        if (view) break;
    }
    if (!view) return nullptr;
    if (superView) superView->AddSubView(view, false);
    // The offset is added to the template's own position: a root at (10, 20) with offset (5, 0)
    // ends at (15, 20).
    if (offset.h != 0 || offset.v != 0)
        view->SetLocation(Point{view->fLocation.h + offset.h, view->fLocation.v + offset.v}, false);
    return view;
}

TView* TViewFactory::CreateViewQuiet(int32_t context, TView* superView, int32_t number, Point offset)
{
    // Drawing is held off while the tree is built and finished, and the saved state is handed back
    // below even when no view was made.
    const int32_t drawing = SuspendDrawing();
    TView* view = CreateView(context, superView, number, offset);
    if (view) {
        view->DoPostCreate(context);
        view->FinishCreate();
    }
    SetDrawingEnabled(drawing);
    return view;
}

TView* TViewFactory::MakeView(int32_t number, int32_t context)
{
    return CreateViewQuiet(context, nullptr, number, Point{0, 0});
}

// An include view builds its template as its own subview when it is post-created.
void TIncludeView::PostCreate(int32_t context)
{
    (void)context;
    // A negative number means there is nothing to include, which is not reported as an error.
    if (fTemplateId < 0) return;
    // Include views inside the new tree come back through here in turn, so a template must not
    // include itself, directly or through another.
    TView* view = gViewFactory ? gViewFactory->CreateViewQuiet(0, this, fTemplateId, Point{0, 0}) : nullptr;
    if (!view) {
        ReportNilPointer("UIncludeView");
        return;
    }
    // The included tree is drawn by the include view's host.
    view->SetHostWindow(fHostWindow);
}
