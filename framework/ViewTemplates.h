// View templates as data: the pane table every screen family writes, the one interpreter that turns a table
// into the template runtime's calls, the runtime itself (pane stack, current pane, attribute calls) and the
// view factory that asks the registered builders in turn.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/TView.h"

class CHostWindow;
class TWindow;

// ---- The pane table ----

struct PaneFlags {
    uint8_t fCursor = 1;        // takes part in cursor and help tracking
    uint8_t fSubviewCursor = 1; // tracking looks into the subviews
};
struct PaneValues {
    int32_t fEventNumber = 0;
    Rect fInset; // left, top, right, bottom
};
struct PaneText {
    std::string fText;
    int16_t fFont = 1;
    int16_t fFace = 0;
    int16_t fSize = 12;
    COLORREF fColor = 0;
    int16_t fJustification = 0; // 1 centred, -1 right, else left
};
struct PaneNumberRange {
    int32_t fValue = 0;
    int32_t fMinimum = 0;
    int32_t fMaximum = 0;
};
struct PaneColors {
    COLORREF fText = 0;
    COLORREF fSecond = 0;
};
struct PaneWindowAttributes {
    int16_t fAttribute = 0;
    int16_t fKind = 0;
    uint8_t fE = 0, fD = 0, fC = 0, fB = 0, fA = 0, fF = 0; // the six style bytes in the call's order
};
struct PaneDialogBehavior {
    bool fEnabled = true;
    bool fModal = true;
    FourCC fDefault = kNoIdentifier;
    FourCC fCancel = kNoIdentifier;
};

// One pane: a view of a class, placed in the nearest earlier pane of smaller depth.
struct PaneSpec {
    uint8_t fDepth = 0; // 0 the root
    const char* fClass =
        "TView";     // registered class name; a class not (yet) registered falls back to the tag's
    FourCC fTag = 0; // 'wind', 'fwnd', 'view', 'cntl', 'pict', 'stat', 'tevw', 'edit', 'nmbr', 'clus'
    FourCC fIdentifier = kNoIdentifier;
    int32_t fLeft = 0, fTop = 0, fWidth = 0, fHeight = 0;
    bool fShown = true;
    bool fEnabled = true;
    int32_t fUserValue = 0;
    std::optional<PaneFlags> fFlags;
    std::optional<PaneValues> fValues;
    std::optional<int32_t> fPicture;
    std::optional<FourCC> fClusterTag;
    std::optional<PaneText> fText;
    std::optional<int16_t> fMaxChars;
    std::optional<PaneNumberRange> fNumberRange;
    std::optional<PaneColors> fColors;
    std::optional<PaneWindowAttributes> fWindow;
    std::optional<PaneDialogBehavior> fDialog;
};

struct ViewTemplate {
    int16_t fNumber = 0;
    std::vector<PaneSpec> fPanes; // pre-order: a pane before its subpanes, subpanes back to front
};

// A family of templates: answers only its own numbers.
class TemplateFamily {
public:
    explicit TemplateFamily(std::vector<ViewTemplate> templates) : fTemplates(std::move(templates)) {}
    const ViewTemplate* Find(int32_t number) const;
    // The builder's work for one number: none for a number not in the family.
    TView* Build(CHostWindow* host, int32_t number) const;
    const std::vector<ViewTemplate>& Templates() const { return fTemplates; }

private:
    std::vector<ViewTemplate> fTemplates;
};

// Checks a table's shape: one root first, each depth at most one below the pane before. Empty on success,
// else what is wrong.
std::string CheckTemplate(const ViewTemplate& t);
// Runs the template runtime over a table (the interpreter): the root view, or none when the table is
// malformed. A pane whose object cannot be made is skipped with its subpanes.
TView* BuildTemplate(CHostWindow* host, const ViewTemplate& t);

// ---- The template runtime ----

extern std::vector<TView*>
    gPaneStack;             // panes begun and not yet closed by EndSubpanes; the tail is the parent
extern TView* gRootPane;    // the first pane of the template being built
extern TView* gCurrentPane; // what the attribute calls act on; none between panes

void BeginPane(FourCC classTag, FourCC identifier, TView* view, int32_t left, int32_t top, int32_t width,
               int32_t height, bool enabled, bool shown, FourCC superIdentifier, int32_t userValue);
void EndPane();
void EndSubpanes();
void PushPane(TView* view);
TView* GetParentPane();
void SetPaneFlags(uint8_t cursor, uint8_t subviewCursor);
void SetPaneValues(int32_t eventNumber, int32_t left, int32_t top, int32_t right, int32_t bottom);
void SetPanePicture(int32_t picture);
void SetPaneTag(FourCC tag);
void SetPaneText(int32_t unused1, int32_t unused2, const std::string& text, int16_t font, int16_t face,
                 int16_t size, COLORREF color, int16_t justification);
void SetPaneMaxChars(int16_t count);
void SetPaneNumberRange(int32_t value, int32_t minimum, int32_t maximum);
void SetPaneColors(COLORREF textColor, COLORREF secondColor);
void SetWindowAttributes(int16_t attribute, int16_t kind, uint8_t e, uint8_t d, uint8_t c, uint8_t b,
                         uint8_t a, uint8_t f);
void SetDialogBehavior(bool enabled, bool modal, FourCC defaultButton, FourCC cancelButton);
void PaneNoOp();

// Sees every runtime call by name with the current pane's identifier (tests and tracing).
using TemplateTraceHook = std::function<void(std::string_view call, FourCC identifier)>;
void SetTemplateTraceHook(TemplateTraceHook hook);

// ---- The view factory ----

using TemplateBuilder = std::function<TView*(CHostWindow* host, int32_t number)>;

class TViewFactory : public TObject {
public:
    std::vector<TemplateBuilder> fBuilders; // in registration order: the earlier wins a number both know

    void AddBuilder(TemplateBuilder builder);
    virtual TView* MakeView(int32_t number, int32_t context);
    virtual TView* CreateViewQuiet(int32_t context, TView* superView, int32_t number, Point offset);
    virtual TView* CreateView(int32_t context, TView* superView, int32_t number, Point offset);
};

extern TViewFactory* gViewFactory; // made and freed by the game document
