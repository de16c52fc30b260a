// The screen audit: looks at what the game shows now (every window on the frame, drawn afresh) and lists
// what a player could not read or use: a text cut by its box or its pane, a text below the bottom of its
// pane or of the page under it (a text the game puts in the information bar, at the longest names, too), a
// text too faint on the picture under it (its face, the copy drawn last, against the ground behind it and its
// shadow; a text typed into an entry field
// against its field too), a text set smaller than a person reads, a text whose word spaces its own face
// sets no wider than the gaps between its letters, a label covered by what is drawn after it (a council's
// ballot marker over a country's name too), a map's label whose letters are too faint on the map shown under
// them (a map's names drawn straight onto the screen too, as the fleets' map draws them), a list's chosen row
// too faint on its bar, a view that redrawn alone leaves pixels unlike its
// window's whole redraw, a pixel of the transparency colour on the frame, a shown and enabled button that
// draws nothing or only an empty box (its frame without a label or picture) or that gives the information bar
// no help text, an entry field that gives none, a view whose help a view in front of it keeps from the bar,
// and a modal window that lies behind another window. `screen-audit` walks the game's screens
// and dialogs with it; the checks themselves need only the framework's windows and the headless frame.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "oslayer/Gfx.h"
#include "oslayer/GfxTextObserver.h"

class TView;
class TWindow;

namespace tools {

// One finding: printed as "<template> <pane>: <what>".
struct AuditFinding {
    int32_t fTemplate = 0;
    std::string fPane; // 'abcd' (the nearest pane with an identifier), or "-" for none
    std::string fWhat;
    bool operator<(const AuditFinding& o) const;
    bool operator==(const AuditFinding& o) const = default;
};
std::string FormatFinding(const AuditFinding& finding);

// WCAG: relative luminance of an sRGB colour and the contrast ratio of two (1 to 21).
using os::ContrastRatio;
using os::RelativeLuminance;
// The least contrast a text needs, of any size: 3:1, the game's bar for letters against their ground. (The
// guidelines ask 4.5:1 of text under 14 points; the game keeps the rules' colours wherever they reach 3:1.)
constexpr double kLeastTextContrast = 3.0;
double NeededContrast(int32_t fontPixelHeight);
// The smallest cell height a text is set in at 640 x 480 (ascent and descent, as a font is asked for):
// below it the letters stand about five pixels high.
constexpr int32_t kSmallestTextPixels = 9;
// The smallest height of a font's small letters (its "x") at 640 x 480: the screens' body text's. Below it a
// face's small letters run together ("visited" reads "vioited"), whatever its cell height says.
constexpr int32_t kSmallestLowerCasePixels = 5;
// The line of the screens' body text at 640 x 480: the information bar sets a text no smaller where the body
// text holds it in the bar (the compact type takes only what the body text cannot hold).
constexpr int32_t kBodyTextPixels = 14;
// The height in pixels of the font's small letters: the ink of an "x" drawn in it.
int32_t LowerCaseHeight(const os::Font& font);
// A text counts as covered when this many pixels of its ink no longer show its colour once the window is
// drawn: a flag's pole through one letter of a name is found, a speck of a neighbour's outline is not.
constexpr int32_t kLeastCoveredPixels = 4;
// A label drawn into a world counts as shown on the screen where it was drawn when this share of its ink
// is there in its colour (a world copied to the screen as it is, as the maps copy theirs).
constexpr double kLeastShownShare = 0.7;
constexpr size_t kMostWorldTexts = 4000;
// The least contrast of a map's label shown on the screen (a name a map draws into its world), for each pixel
// of its letters against the ground around that pixel: the median (by luminance) of the pixels within
// kLabelGroundReach of it that are neither its letters' ink nor its shadow's. A letter that stands out only
// through its shadow is so read against the map beyond the shadow, and a name that lies across two grounds is
// read on each.
constexpr double kLeastLabelContrast = 3.0;
constexpr int32_t kLabelGroundReach = 2; // frame pixels
// How a map's label reads by its letters on the screen: the share of its letters' pixels that read at
// kLeastLabelContrast or better against their ground, and the median of their contrasts.
struct LabelReading {
    double fShareReading = 1.0;
    double fMedianContrast = 0.0;
    size_t fPixels = 0; // the letters' pixels measured
};
// Reads a label whose letters (`face`, of palette index `faceValue`) and shadow stand on the screen at those
// frame pixels, as a window shows the frame at `scale` (each frame pixel as scale x scale window pixels,
// the ground's reach scaled alike).
LabelReading ReadLabel(const os::Image& screen, const std::vector<os::IntPoint>& face, uint8_t faceValue,
                       const std::vector<os::IntPoint>& shadow, int32_t scale = 1);
// A label's reading on one screen of the tour, at 640 x 480 (the frame) and at 1280 x 960.
struct LabelFigures {
    int32_t fTemplate = 0;
    int32_t fAudit = 0; // the audit it was read in (ScreenAudit::AuditNow calls before it)
    std::string fState; // what the screen showed (the tour's name for it), empty until named
    std::string fText;
    LabelReading fFrame, fDoubled;
};

// The identifier of the nearest view (the view itself first) that has one, as 'abcd'; "-" for none.
std::string PaneName(const TView* view);

class ScreenAudit {
public:
    // Observes every text drawn while it lives (one audit at a time).
    ScreenAudit();
    ~ScreenAudit();
    ScreenAudit(const ScreenAudit&) = delete;
    ScreenAudit& operator=(const ScreenAudit&) = delete;

    // Redraws every shown window whole, with the texts observed, composes the frame and runs the frame's
    // checks; the findings go under the template number. `settle` lets the program run (the loop's paints
    // and timers) for the milliseconds given.
    void AuditNow(int32_t templateNumber, const std::function<void(uint32_t ms)>& settle);
    // The texts' checks alone (CheckTextsWhileRedrawn), counted as an audit of their own: a screen looked at
    // again in another state (a map scrolled) whose controls the whole audit has already looked at.
    void AuditTextsNow(int32_t templateNumber, const std::function<void(uint32_t ms)>& settle);
    // The same checks one by one (AuditNow runs them all).
    void CheckTextsWhileRedrawn(int32_t templateNumber, const std::function<void(uint32_t ms)>& settle);
    void CheckKeyColour(int32_t templateNumber);
    void CheckButtons(int32_t templateNumber);
    // `modal` names the modal window in the finding (its identifier when empty).
    void CheckModalOrder(int32_t templateNumber, const std::string& modal = "");
    // Every item of the string list a shown text pane takes its text from, measured in the pane.
    void CheckListItems(int32_t templateNumber);
    // Every help text of the shown views, in the info bar that shows it, drawn as the bar draws it.
    void CheckHelpTexts(int32_t templateNumber);
    // The texts the game puts in the screen's information bar besides its views' help (what a click on a
    // map does, why it is refused; tools/BarTexts.h fills them with the longest names), each shown in the
    // bar and drawn as the bar draws it.
    void CheckBarTexts(int32_t templateNumber, const std::vector<std::string>& texts);
    // Every shown, enabled control (a button, a click zone, a picture or stepper a click acts on; a control
    // under another view only where its middle is its own), and every count icon of the civilian panel,
    // with the screen's information bar shown, of the window that holds the bar: the pointer rested on its
    // middle as a person rests it there must give the bar a text.
    void CheckButtonHelp(int32_t templateNumber);
    // Where the pointer's help goes astray, with the screen's information bar shown: a hidden view (other
    // than a click zone or a button drawn only while pressed over a picture: those are meant to be unseen)
    // that still gives the bar its help
    // text for what is not shown; and a view with help whose item (a view inside it that answers the
    // pointer and has no help of its own) leaves the bar empty.
    void CheckPointerHelp(int32_t templateNumber);
    // Every shown, enabled entry field with the screen's information bar shown: the pointer moved onto its
    // middle through the window layer (where the field's edit control lies over its view) must give the bar
    // a text.
    void CheckEntryFieldHelp(int32_t templateNumber, const std::function<void(uint32_t ms)>& settle);
    // The markers a map draws over its names: the council's ballot markers, each against every country's
    // name (its letters, descenders and shadow).
    void CheckMarkersOverNames(int32_t templateNumber);

    // A list's chosen row read against the bar under it, and a pressed row against its own bar: each row
    // of the shown text lists (the radio lists, the scenario list) chosen in turn and drawn again with its
    // text observed; the list's own choice is put back after.
    void CheckSelectedRows(int32_t templateNumber);
    // A view redrawn alone (as a change of its own redraws it) draws what a redraw of its whole window
    // draws there: each shown view of the audited windows is redrawn by itself after a whole redraw, and
    // the pixels that then differ from the whole redraw's are listed (stale or missing ink).
    void CheckPartialRedraws(int32_t templateNumber);

    // Texts measured without drawing them (the items of a string list a pane may show): the text laid
    // out in the view's style and inset must fit its box.
    void CheckTextFits(int32_t templateNumber, TView* view, std::string_view text);

    // Looks at this window alone (its texts, pixels and buttons; the modal order stays whole), or at every
    // window shown when null: a window opened over a screen is audited without the screen's own findings.
    void SetOnlyWindow(TWindow* window) { fOnly = window; }

    void Add(AuditFinding finding);
    // Sorted and without repeats.
    std::vector<AuditFinding> Findings() const;

    // Keeps the figures of every map label read from now on (at both sizes), for a person to look at.
    void KeepLabelFigures() { fKeepLabelFigures = true; }
    // Names what the screen of the last audit showed in the figures it kept.
    void NameLastAudit(const std::string& state);
    const std::vector<LabelFigures>& KeptLabelFigures() const { return fLabelFigures; }

    // The observer's work for one text drawn (public for the observer function).
    void ObserveText(const os::TextDrawn& text);

private:
    std::vector<TWindow*> AuditedWindows() const;
    void FlushPending();
    void CheckBelowBottom(const TView* drawing, const std::string& pane, const os::IntRect& ink, std::string_view text);
    void CheckCovered(const TWindow* window);
    // The text pane of an entry field whose field holds the frame point (its edit control draws the typed
    // text into the frame as the frame is composed).
    const TView* EntryFieldAt(int32_t x, int32_t y) const;

    // The contrast of the text drawn last, kept until the next text shows whether it was a shadow (its ink,
    // which is then no part of the ground the text drawn over it stands on).
    struct PendingContrast {
        const TView* fView = nullptr;
        std::string fText;
        os::IntRect fBox;
        std::optional<AuditFinding> fFinding;
        std::vector<os::IntPoint> fInk;
    };
    std::optional<PendingContrast> fPending;

    // The texts drawn in one repaint of a window, to find texts printed over each other and texts covered
    // by what is drawn after them (their ink: the pixels their letters take).
    struct DrawnText {
        const os::Image* fImage = nullptr;
        os::IntRect fInk;
        std::string fText;
        std::string fPane;
        os::IntRect fExtent; // the box its ink may reach
        uint8_t fValue = 0;
        std::vector<os::IntPoint> fPixels;
        std::vector<os::IntPoint> fShadowPixels; // a world's label: the ink of its shadow, drawn before it
        int32_t fAudits = 0;                      // a world's label: the audits done before it was drawn
        bool fMapLabel = false; // a name a map draws straight onto the screen (the fleets' map's)
    };
    std::vector<DrawnText> fDrawnTexts;
    // Lists the text printed over an earlier one of the repaint, and keeps it.
    void CheckOverlap(DrawnText drawn);
    // The texts drawn into pictures' worlds, audited or not (a map draws its labels into its world once
    // and copies the world to the screen at every repaint), the latest kept: a label a world shows where
    // it was drawn is looked for on the screen, covered or not, and its letters are read against the
    // screen's ground behind them.
    std::deque<DrawnText> fWorldTexts;
    void KeepWorldText(DrawnText drawn);
    void CheckWorldTextsCovered(const TWindow* window);
    // Lists the label shown on the screen whose letters read under kLeastLabelContrast against their ground. Only
    // the labels drawn for the screen audited now are read: a label of an earlier screen's world whose ink
    // happens to fall on pixels of its colour (two dashes on a white picture) is not this screen's.
    void CheckLabelContrast(const DrawnText& text);
    // The same for the names a map draws straight onto the screen in a repaint (read as its world's labels
    // are, letter by letter: a name across a coast or a navy's line is read on each ground), its shadow the
    // same name drawn just before it a pixel or two away in another colour.
    void CheckScreenLabels();
    void ReadLabelNow(const DrawnText& text, const std::vector<os::IntPoint>& shadow);
    int32_t fAudits = 0; // AuditNow calls done
    bool fKeepLabelFigures = false;
    std::vector<LabelFigures> fLabelFigures;
    // Lists the text (`kind`: "text" or "label") when its ink no longer shows its colour on the screen,
    // but for what the later texts cover (found as printed over them).
    void ReportCovered(const TWindow* window, const DrawnText& text, const std::vector<os::IntRect>& later,
                       const char* kind);
    bool fCollectTexts = false;

    int32_t fTemplate = 0;
    bool fObserving = false;
    // Put before the findings while set: the state the screen is audited in ("chosen row").
    std::string fFindingContext;
    TWindow* fOnly = nullptr;
    std::set<AuditFinding> fFindings;
};

} // namespace tools
