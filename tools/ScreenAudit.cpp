#include "tools/ScreenAudit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <cstdlib>
#include <tuple>
#include <typeinfo>

#include "framework/TControl.h"
#include "framework/TView.h"
#include "framework/TWindow.h"
#include "framework/UAmountBars.h"
#include "framework/UCivToolbar.h"
#include "framework/UPictureButton.h"
#include "framework/UPictureView.h"
#include "framework/UPlacards.h"
#include "framework/USmallViews.h"
#include "framework/UTextWidgets.h"
#include "oslayer/Clock.h"
#include "oslayer/GfxRegion.h"
#include "oslayer/Headless.h"
#include "oslayer/Window.h"
#include "oslayer/WindowSurface.h"
#include "platform/GamePalette.h"
#include "platform/QuickDraw.h"
#include "platform/ResourceMgr.h"
#include "platform/ViewHost.h"
#include "screens/map/UWorldView.h"
#include "screens/shell/MapPreview.h"
#include "screens/shell/ScenarioChooser.h"
#include "screens/trade/DiplomacyMapView.h"
#include "world/countries/UCountry.h"
#include "world/diplomacy/TDiplomacyMgr.h"

namespace tools {

namespace {

ScreenAudit* gAudit = nullptr; // the audit the text observer reports to

void ObserveTextDrawn(const os::TextDrawn& text)
{
    if (gAudit) gAudit->ObserveText(text);
}

// The text's start in quotes, in UTF-8 (the game's texts are in its single-byte code page, whose upper half
// from 0xA0 is Latin-1; the few other bytes are written as \xNN).
std::string Quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text.substr(0, 60)) {
        const auto byte = uint8_t(c);
        if (c == '\n' || c == '\r') {
            out += ' ';
        } else if (byte < 0x80) {
            out += c;
        } else if (byte >= 0xA0) {
            out += char(0xC0 | (byte >> 6));
            out += char(0x80 | (byte & 0x3F));
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", unsigned(byte));
            out += escaped;
        }
    }
    return out + (text.size() > 60 ? "...\"" : "\"");
}

std::string Hex(const os::PaletteEntry& c)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.fRed, c.fGreen, c.fBlue);
    return buffer;
}

bool Blank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n' || c == '\r'; });
}

// The view's rectangle in frame pixels (its tree's window sits where its host's surface sits).
os::IntRect FrameRectOf(const TView* view)
{
    const Rect global = view->GetGlobalFrame();
    const TView* root = view;
    while (root->fSuperView) root = root->fSuperView;
    Point origin{0, 0};
    if (CHostWindow* host = root->GetHostWindow(); host && host->HasHandle()) origin = host->FrameOrigin();
    return os::IntRect{global.left + origin.h - root->fGlobalOrigin.h, global.top + origin.v - root->fGlobalOrigin.v,
                       global.right + origin.h - root->fGlobalOrigin.h,
                       global.bottom + origin.v - root->fGlobalOrigin.v};
}

bool ShownInTree(const TView* view)
{
    for (const TView* v = view; v; v = v->fSuperView)
        if (!v->fShown) return false;
    return true;
}

// The windows shown on the frame, back to front as the frame composes them.
std::vector<TWindow*> ShownWindows()
{
    const std::vector<os::SurfaceId> order = os::SurfaceZOrder();
    std::vector<std::pair<size_t, TWindow*>> placed;
    for (TWindow* window : gWindowList) {
        CHostWindow* host = window->GetHostWindow();
        if (!host || !host->HasHandle() || !os::IsSurfaceShown(host->Surface()) || !window->fShown) continue;
        const auto at = std::find(order.begin(), order.end(), host->Surface());
        if (at == order.end()) continue;
        placed.emplace_back(size_t(at - order.begin()), window);
    }
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TWindow*> out;
    for (const auto& [at, window] : placed) out.push_back(window);
    return out;
}

// The front-most shown view of the tree whose rectangle holds the frame point.
const TView* ViewAt(const TView* view, int32_t x, int32_t y)
{
    for (auto it = view->fSubViews.rbegin(); it != view->fSubViews.rend(); ++it) {
        const TView* sub = *it;
        if (!sub->fShown) continue;
        const os::IntRect r = FrameRectOf(sub);
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return ViewAt(sub, x, y);
    }
    return view;
}

// A control that answers the pointer with a look of its own: the button kinds (the invisible click zones
// over a picture that shows the place are meant to draw nothing).
bool IsButton(const TView* view)
{
    return dynamic_cast<const TPictureButton*>(view) || dynamic_cast<const TToggleButton*>(view) ||
           dynamic_cast<const TUpDownPictureButton*>(view) || dynamic_cast<const TColorKeyButton*>(view) ||
           dynamic_cast<const TGWorldButton*>(view) || dynamic_cast<const TNumberedArrowButton*>(view) ||
           dynamic_cast<const THQButton*>(view) || dynamic_cast<const TCtlMgr*>(view);
}

// Whether the view's middle lies inside every pane it stands in, where a pointer can reach it (a panel
// parked below its screen until chosen is out of reach).
bool WithinItsPanes(const TView* view)
{
    const os::IntRect r = FrameRectOf(view);
    const int32_t x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    for (const TView* v = view->fSuperView; v; v = v->fSuperView) {
        const os::IntRect p = FrameRectOf(v);
        if (x < p.left || x >= p.right || y < p.top || y >= p.bottom) return false;
    }
    return x >= 0 && y >= 0 && x < os::kFrameWidth && y < os::kFrameHeight;
}

// Whether no shown view lies in front of the view at the frame point: none of the views after it or after a
// pane it stands in, among their panes' views (the pointer is offered to the front-most first).
bool FrontAt(const TView* view, int32_t x, int32_t y)
{
    for (const TView* v = view; v->fSuperView; v = v->fSuperView) {
        const std::vector<TView*>& subs = v->fSuperView->fSubViews;
        for (auto it = std::find(subs.begin(), subs.end(), v); it != subs.end(); ++it) {
            if (*it == v || !(*it)->fShown) continue;
            const os::IntRect r = FrameRectOf(*it);
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return false;
        }
    }
    return true;
}

// A view a click acts on: the buttons, the click zones over a picture, the order cards of a trade row, and
// any other enabled control (a picture that sends a click event, a stepper, an overview map) but for the
// texts, the plain pictures that send none and a screen's own picture, whose parts give their own help.
bool AnswersThePointer(const TView* view)
{
    if (IsButton(view) || dynamic_cast<const TClickZone*>(view) || dynamic_cast<const TTradeOrderPicture*>(view))
        return true;
    const auto* control = dynamic_cast<const TControl*>(view);
    if (!control || dynamic_cast<const TStaticText*>(view)) return false;
    // A plain picture that sends no click event (a picture's is kEvtPictureDefault) is a decoration, whatever
    // its enabled flag.
    if (control->fEventNumber != kEvtPictureDefault &&
        (typeid(*view) == typeid(TPicture) || typeid(*view) == typeid(TNoHilitePicture)))
        return false;
    return !(view->fSize.h >= os::kFrameWidth && view->fSize.v >= os::kFrameHeight);
}

void CollectButtons(TView* view, std::vector<TView*>& out)
{
    if (!view->fShown) return;
    if (view->fEnabled && IsButton(view) && view->fSize.h > 0 && view->fSize.v > 0) out.push_back(view);
    for (TView* sub : view->fSubViews) CollectButtons(sub, out);
}

std::vector<uint8_t> FramePixels(const os::IntRect& r)
{
    const std::vector<uint8_t>& frame = os::ComposedFrame();
    std::vector<uint8_t> out;
    if (frame.size() < size_t(os::kFrameWidth) * size_t(os::kFrameHeight)) return out;
    for (int32_t y = std::max(r.top, 0); y < std::min(r.bottom, int32_t(os::kFrameHeight)); ++y)
        for (int32_t x = std::max(r.left, 0); x < std::min(r.right, int32_t(os::kFrameWidth)); ++x)
            out.push_back(frame[size_t(y) * size_t(os::kFrameWidth) + size_t(x)]);
    return out;
}

// A push button's face, its frame left aside, on which nothing stands out: no label and no picture (a
// texture or a gentle shading may cover it). The faint ends of the face's luminances are set aside so a
// speck of the texture does not count as a label; a label, an icon or a text over the button does.
constexpr int32_t kBlankBoxFrame = 4;          // pixels of the frame and bevel left aside on each side
// Between the face's darkest and lightest parts: the art's wood and paper alone come to about 1.3:1, the
// faintest label on the real art (a white tick on pale blue) to 1.8:1.
constexpr double kBlankBoxLeastContrast = 1.6;
bool IsPushButton(const TView* view)
{
    // Check boxes, toggles and radio buttons may show an empty box by design (a box not ticked); small
    // buttons (arrows) have no face to speak of.
    return (dynamic_cast<const TPictureButton*>(view) || dynamic_cast<const TUpDownPictureButton*>(view) ||
            dynamic_cast<const TCtlMgr*>(view)) &&
           !dynamic_cast<const TRadioPictureButton*>(view) && !dynamic_cast<const TPictureRadioButton*>(view) &&
           !dynamic_cast<const TCzechBox*>(view) &&
           view->fSize.h >= 24 && view->fSize.v >= 16;
}

bool BlankBox(const TView* button, const os::IntRect& r, const std::vector<uint8_t>& pixels)
{
    if (!IsPushButton(button) || r.Width() < 3 * kBlankBoxFrame || r.Height() < 3 * kBlankBoxFrame) return false;
    if (pixels.size() != size_t(r.Width()) * size_t(r.Height())) return false;
    const os::FramePalette& palette = os::SurfacePalette();
    std::vector<double> face;
    for (int32_t y = kBlankBoxFrame; y < r.Height() - kBlankBoxFrame; ++y)
        for (int32_t x = kBlankBoxFrame; x < r.Width() - kBlankBoxFrame; ++x) {
            const os::FrameColour& c = palette[pixels[size_t(y) * size_t(r.Width()) + size_t(x)]];
            face.push_back(RelativeLuminance(os::PaletteEntry{c.fRed, c.fGreen, c.fBlue, 0}));
        }
    if (face.empty()) return false;
    std::sort(face.begin(), face.end());
    const size_t skip = face.size() / 200; // half a percent at each end
    const double darkest = face[skip], lightest = face[face.size() - 1 - skip];
    return os::LuminanceContrast(lightest, darkest) < kBlankBoxLeastContrast;
}

// The pixels a text's ink covers, in its image's coordinates: the text drawn again, as it was drawn, into a
// scratch image over the part of its image it may reach (the observer is off meanwhile).
std::vector<os::IntPoint> InkPixels(const os::TextDrawn& text, const os::IntRect& reach)
{
    std::vector<os::IntPoint> out;
    const os::IntRect area = os::Intersect(reach, text.fImage->Bounds());
    if (area.IsEmpty() || !text.fFont) return out;
    os::Image scratch(int32_t(area.Width()), int32_t(area.Height()), true);
    const uint8_t ink = text.fValue == 0 ? 1 : text.fValue;
    const os::TextDrawObserver observer = os::SetTextDrawObserver(nullptr);
    if (text.fLine)
        os::DrawTextLine(scratch, *text.fFont, text.fBox.left - area.left, text.fBox.top + text.fFont->Ascent() - area.top,
                         text.fText, ink);
    else
        os::DrawTextBox(scratch, *text.fFont,
                        os::IntRect{text.fBox.left - area.left, text.fBox.top - area.top, text.fBox.right - area.left,
                                    text.fBox.bottom - area.top},
                        text.fText, text.fFlags, ink);
    os::SetTextDrawObserver(observer);
    const bool clipped = text.fClip && !text.fClip->IsEmpty();
    for (int32_t y = 0; y < scratch.Height(); ++y)
        for (int32_t x = 0; x < scratch.Width(); ++x) {
            if (scratch.GetPixel(x, y) != ink) continue;
            const int32_t fx = x + area.left, fy = y + area.top;
            if (!clipped || text.fClip->Contains(fx, fy)) out.push_back({fx, fy});
        }
    return out;
}

// Pixels round a text's laid-out box that its ink may reach (slanted and emboldened letters, accents).
constexpr int32_t kInkSlack = 4;

const char* SideOfCut(const os::IntRect& ink, const os::IntRect& box)
{
    if (ink.right > box.right + 1) return "right";
    if (ink.bottom > box.bottom + 1) return "bottom";
    if (ink.left < box.left - 1) return "left";
    return "top";
}

// The narrowest word space and the widest gap between two letters of a word, in pixels, as the text's own
// face sets it on one line: the blank columns between two words' ink (the widest run that meets a space's
// own columns), and the blank columns at the boundary of two letters (figures and signs stand in wider
// cells of their own and are left out). Nothing for a text without a space between two words, nor for a
// slanted face, whose letters lean over one another's columns, nor for the box glyphs drawn without a face.
std::optional<std::pair<int32_t, int32_t>> WordSpacing(const os::Font& font, std::string_view text)
{
    // Kept by the font asked for and the text, and by how wide and high the font sets it: a face mapped to
    // another file since is measured anew.
    static std::map<std::tuple<int32_t, int32_t, bool, std::string, std::string, int32_t, int32_t>,
                    std::optional<std::pair<int32_t, int32_t>>>
        measured;
    const os::FontSpec& asked = font.Request();
    const auto key = std::make_tuple(asked.fHeight, asked.fWeight, asked.fItalic, asked.fFaceName,
                                     std::string(text), font.MeasureWidth(text), font.Ascent());
    if (const auto found = measured.find(key); found != measured.end()) return found->second;
    std::optional<std::pair<int32_t, int32_t>> result;
    const int32_t left = 2, width = font.MeasureWidth(text);
    if (font.HasFace() && !asked.fItalic && width > 0 && width < 4000) {
        os::Image scratch(width + 2 * left, 3 * std::max(font.Height(), 1), true);
        const os::TextDrawObserver observer = os::SetTextDrawObserver(nullptr);
        os::DrawTextLine(scratch, font, left, 2 * font.Height(), text, 1);
        os::SetTextDrawObserver(observer);
        std::vector<bool> blank(size_t(scratch.Width()), true);
        for (int32_t x = 0; x < scratch.Width(); ++x)
            for (int32_t y = 0; y < scratch.Height() && blank[size_t(x)]; ++y)
                blank[size_t(x)] = scratch.GetPixel(x, y) == 0;
        // The blank run round a column (0 when the column is inked).
        const auto runAt = [&](int32_t x) {
            if (x < 0 || x >= scratch.Width() || !blank[size_t(x)]) return 0;
            int32_t start = x;
            while (start > 0 && blank[size_t(start - 1)]) --start;
            int32_t run = 0;
            while (start + run < scratch.Width() && blank[size_t(start + run)]) ++run;
            return run;
        };
        const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
        int32_t narrowest = INT32_MAX, widest = 0;
        for (size_t at = 1; at < text.size(); ++at) {
            const int32_t boundary = left + font.MeasureWidth(text.substr(0, at));
            if (letter(text[at - 1]) && letter(text[at])) {
                widest = std::max({widest, runAt(boundary), runAt(boundary - 1)});
            } else if (text[at] == ' ' && text[at - 1] != ' ') {
                size_t end = at;
                while (end < text.size() && text[end] == ' ') ++end;
                if (end == text.size()) break;
                const int32_t to = left + font.MeasureWidth(text.substr(0, end));
                int32_t best = 0;
                for (int32_t x = boundary; x < to; ++x) best = std::max(best, runAt(x));
                narrowest = std::min(narrowest, best);
            }
        }
        if (narrowest != INT32_MAX) result = std::make_pair(narrowest, widest);
    }
    measured.emplace(key, result);
    return result;
}

} // namespace

bool AuditFinding::operator<(const AuditFinding& o) const
{
    return std::tie(fTemplate, fPane, fWhat) < std::tie(o.fTemplate, o.fPane, o.fWhat);
}

std::string FormatFinding(const AuditFinding& finding)
{
    return std::to_string(finding.fTemplate) + " " + finding.fPane + ": " + finding.fWhat;
}

int32_t LowerCaseHeight(const os::Font& font)
{
    static std::map<std::tuple<int32_t, int32_t, bool, std::string>, int32_t> measured;
    const os::FontSpec& asked = font.Request();
    const auto key = std::make_tuple(asked.fHeight, asked.fWeight, asked.fItalic, asked.fFaceName);
    if (const auto found = measured.find(key); found != measured.end()) return found->second;
    const int32_t size = std::max(font.Height(), 1) * 2;
    os::Image scratch(size, size, true);
    const os::TextDrawObserver observer = os::SetTextDrawObserver(nullptr);
    os::DrawTextLine(scratch, font, 2, size / 2, "x", 1);
    os::SetTextDrawObserver(observer);
    int32_t top = size, bottom = -1;
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x)
            if (scratch.GetPixel(x, y) == 1) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    const int32_t height = bottom < top ? 0 : bottom - top + 1;
    measured.emplace(key, height);
    return height;
}

double NeededContrast(int32_t fontPixelHeight)
{
    (void)fontPixelHeight;
    return kLeastTextContrast;
}

std::string PaneName(const TView* view)
{
    for (const TView* v = view; v; v = v->fSuperView) {
        if (v->fIdentifier == kNoIdentifier || v->fIdentifier == 0) continue;
        std::string id(4, ' ');
        for (int i = 0; i < 4; ++i) {
            const char c = char((v->fIdentifier >> (24 - 8 * i)) & 0xFF);
            id[size_t(i)] = (c >= 32 && c < 127) ? c : '?';
        }
        return "'" + id + "'";
    }
    return "-";
}

ScreenAudit::ScreenAudit()
{
    gAudit = this;
    os::SetTextDrawObserver(&ObserveTextDrawn);
}

ScreenAudit::~ScreenAudit()
{
    os::SetTextDrawObserver(nullptr);
    gAudit = nullptr;
}

std::vector<TWindow*> ScreenAudit::AuditedWindows() const
{
    std::vector<TWindow*> windows = ShownWindows();
    if (fOnly) windows.erase(std::remove_if(windows.begin(), windows.end(), [this](TWindow* w) { return w != fOnly; }),
                             windows.end());
    return windows;
}

void ScreenAudit::Add(AuditFinding finding)
{
    if (!fFindingContext.empty()) finding.fWhat = fFindingContext + ": " + finding.fWhat;
    fFindings.insert(std::move(finding));
}

std::vector<AuditFinding> ScreenAudit::Findings() const
{
    return {fFindings.begin(), fFindings.end()};
}

void ScreenAudit::ObserveText(const os::TextDrawn& text)
{
    if (!text.fImage || !text.fFont || Blank(text.fText)) return;
    if (text.fImage != &ScreenImage() && text.fImage->Bits() != os::ComposedFrame().data()) {
        // Into a world, whether audited now or not.
        const os::IntRect reach{text.fBox.left - kInkSlack, text.fBox.top - kInkSlack,
                                text.fBox.right + kInkSlack, text.fBox.bottom + kInkSlack};
        KeepWorldText(DrawnText{text.fImage, text.fBox, std::string(text.fText),
                                PaneName(static_cast<const TView*>(GetFocusedView())), reach, text.fValue,
                                InkPixels(text, reach), {}, 0});
    }
    if (!fObserving) return;
    // Texts drawn straight into the composed frame are the ones typed into entry fields: their edit
    // controls draw them as the frame is composed, inside their field.
    const bool composing = text.fImage->Bits() == os::ComposedFrame().data();
    const TView* drawing = composing ? (text.fClip && !text.fClip->IsEmpty()
                                             ? EntryFieldAt((text.fClip->Bounds().left + text.fClip->Bounds().right) / 2,
                                                            (text.fClip->Bounds().top + text.fClip->Bounds().bottom) / 2)
                                             : nullptr)
                                      : static_cast<const TView*>(GetFocusedView());
    if (composing && !drawing) return;
    if (fOnly) {
        const TView* root = drawing;
        while (root && root->fSuperView) root = root->fSuperView;
        if (root != fOnly) return;
    }
    const os::Image& image = *text.fImage;
    const os::Font& font = *text.fFont;
    const std::string pane = PaneName(drawing);
    const os::IntRect box = text.fBox;
    // Where the ink goes: the laid-out lines from the box's top, placed by the justification.
    const int32_t width = int32_t(std::clamp<int64_t>(box.Width(), 0, INT32_MAX));
    const os::IntPoint size = text.fLine ? os::IntPoint{int32_t(box.Width()), font.Height()}
                                         : os::MeasureTextBox(font, width, text.fText, text.fFlags);
    const int32_t lines = font.Height() > 0 ? size.y / font.Height() : 1;
    int32_t left = box.left;
    if (!text.fLine && (text.fFlags & os::kTextCenter)) left = box.left + (width - size.x) / 2;
    if (!text.fLine && (text.fFlags & os::kTextRight)) left = box.right - size.x;
    // A line counts as shown when its letters' bodies are: its descenders may touch the box's edge.
    const int32_t needed = (lines - 1) * font.Height() + font.Ascent();
    const os::IntRect ink{left, box.top, left + size.x, box.top + needed};
    const bool onScreen = composing || &image == &ScreenImage();
    if (!text.fLine && width > 0 && size.x > width + 1)
        Add({fTemplate, pane, "text wider than its box (" + std::to_string(size.x) + " > " + std::to_string(width) +
                                  " px): " + Quoted(text.fText)});
    else if (!text.fLine && box.Height() > 0 && needed > box.Height() + 1)
        Add({fTemplate, pane,
             (lines > 1 ? "text of " + std::to_string(lines) + " lines cut at the bottom (" : "text cut at the bottom (") +
                 std::to_string(needed) + " > " + std::to_string(box.Height()) + " px): " + Quoted(text.fText)});
    else if (text.fClip && !text.fClip->IsEmpty() &&
             (ink.left < text.fClip->Bounds().left - 1 || ink.right > text.fClip->Bounds().right + 1 ||
              ink.top < text.fClip->Bounds().top - 1 || ink.bottom > text.fClip->Bounds().bottom + 1))
        Add({fTemplate, pane,
             std::string("text cut at the ") + SideOfCut(ink, text.fClip->Bounds()) + " by its pane: " + Quoted(text.fText)});
    else if (onScreen && !composing)
        CheckBelowBottom(drawing, pane, ink, text.fText);
    // Letters set in a cell of a few pixels are specks at 640 x 480, whatever the picture under them.
    if (font.Height() < kSmallestTextPixels)
        Add({fTemplate, pane, "text set " + std::to_string(font.Height()) + " px high, under " +
                                  std::to_string(kSmallestTextPixels) + " px: " + Quoted(text.fText)});
    else if (const int32_t small = LowerCaseHeight(font); small > 0 && small < kSmallestLowerCasePixels)
        Add({fTemplate, pane, "text whose small letters stand " + std::to_string(small) + " px high, under " +
                                  std::to_string(kSmallestLowerCasePixels) + " px: " + Quoted(text.fText)});
    else if (const auto* bar = dynamic_cast<const TInfoBarText*>(drawing);
             bar && font.Height() < kBodyTextPixels && bar->HoldsInBodyType(std::string(text.fText)))
        Add({fTemplate, pane,
             "information-bar text set " + std::to_string(font.Height()) + " px high, under the body text's " +
                 std::to_string(kBodyTextPixels) + " px, which holds it: " + Quoted(text.fText)});
    // Words set in the text's own face: a word space no wider than a gap between letters runs two words
    // together ("playit") or splits a word ("w orld").
    if (onScreen && !composing)
        if (const auto spacing = WordSpacing(font, text.fText); spacing && spacing->first <= spacing->second)
            Add({fTemplate, pane,
                 "text whose word spaces stand no wider than the gaps between its letters (" +
                     std::to_string(spacing->first) + " px against " + std::to_string(spacing->second) +
                     " px): " + Quoted(text.fText)});
    // Texts drawn into a picture's world may be drawn again elsewhere before the world reaches the screen:
    // only texts on the screen are compared with one another.
    if (fCollectTexts && &image == &ScreenImage()) {
        const os::IntRect extent{left - kInkSlack, box.top - kInkSlack, left + size.x + kInkSlack,
                                 box.top + size.y + kInkSlack};
        // A map's names are read by their letters, as its world's labels are.
        const bool mapLabel = dynamic_cast<const TWorldView*>(drawing) != nullptr;
        CheckOverlap(DrawnText{&image, ink, std::string(text.fText), pane, extent, text.fValue,
                               InkPixels(text, extent), {}, 0, mapLabel});
    }
    // The contrast with the picture under the text's box, on the screen only (a world's pixels under a text
    // need not be its final picture yet): the median of the box's pixels by luminance.
    if (!onScreen) return;
    // The composed frame's colours are the surfaces' palette; the screen image carries its own.
    const os::FramePalette& framePalette = os::SurfacePalette();
    const auto colour = [&](uint8_t index) {
        if (!composing) return image.fPalette.fEntries[index];
        const os::FrameColour& c = framePalette[index];
        return os::PaletteEntry{c.fRed, c.fGreen, c.fBlue, 0};
    };
    os::IntRect under = os::Intersect(os::IntRect{ink.left, ink.top, ink.right, box.top + size.y}, image.Bounds());
    if (text.fClip && !text.fClip->IsEmpty()) under = os::Intersect(under, text.fClip->Bounds());
    const os::IntRect reach{box.left - kInkSlack, box.top - kInkSlack, box.right + kInkSlack, box.bottom + kInkSlack};
    PendingContrast now{drawing, std::string(text.fText), box, {}, InkPixels(text, reach)};
    // The same text drawn again a pixel or two away in the same pane: the first was its shadow, and only
    // the text drawn over it is measured, against the ground behind both: the shadow's ink is no part of
    // it (a face that reads only through its shadow's pixel is too faint on its ground).
    std::set<std::pair<int32_t, int32_t>> shadowInk;
    if (fPending && fPending->fView == drawing && fPending->fText == now.fText &&
        std::abs(fPending->fBox.left - box.left) <= 2 && std::abs(fPending->fBox.top - box.top) <= 2) {
        for (const os::IntPoint& p : fPending->fInk) shadowInk.emplace(p.x, p.y);
        fPending.reset();
    }
    FlushPending();
    if (under.IsEmpty()) return;
    std::vector<std::pair<double, uint8_t>> pixels;
    for (int32_t y = under.top; y < under.bottom; ++y)
        for (int32_t x = under.left; x < under.right; ++x) {
            if (shadowInk.contains({x, y})) continue;
            const uint8_t p = image.GetPixel(x, y);
            pixels.emplace_back(RelativeLuminance(colour(p)), p);
        }
    if (pixels.empty()) return;
    std::nth_element(pixels.begin(), pixels.begin() + std::ptrdiff_t(pixels.size() / 2), pixels.end());
    const os::PaletteEntry back = colour(pixels[pixels.size() / 2].second);
    const os::PaletteEntry fore = colour(text.fValue);
    const double ratio = ContrastRatio(fore, back);
    const double wanted = NeededContrast(font.Request().fHeight);
    if (ratio < wanted) {
        char figures[96];
        std::snprintf(figures, sizeof figures, "contrast %.1f:1 < %.1f:1 (text %s on %s): ", ratio, wanted,
                      Hex(fore).c_str(), Hex(back).c_str());
        now.fFinding = AuditFinding{fTemplate, pane,
                                    (composing ? std::string("typed ") : std::string()) + figures + Quoted(text.fText)};
    }
    fPending = std::move(now);
}

void ScreenAudit::CheckOverlap(DrawnText drawn)
{
    // Two pixels of slack: neighbouring lines and columns may touch.
    const os::IntRect& ink = drawn.fInk;
    const os::IntRect inner{ink.left + 2, ink.top + 2, ink.right - 2, ink.bottom - 2};
    for (const DrawnText& earlier : fDrawnTexts) {
        if (earlier.fImage != drawn.fImage) continue;
        const bool itsShadow = earlier.fText == drawn.fText && std::abs(earlier.fInk.left - ink.left) <= 2 &&
                               std::abs(earlier.fInk.top - ink.top) <= 2;
        if (itsShadow || os::Intersect(inner, earlier.fInk).IsEmpty()) continue;
        Add({fTemplate, drawn.fPane,
             "text printed over another text: " + Quoted(drawn.fText) + " over " + Quoted(earlier.fText)});
        break;
    }
    fDrawnTexts.push_back(std::move(drawn));
}

void ScreenAudit::CheckBelowBottom(const TView* drawing, const std::string& pane, const os::IntRect& ink,
                                   std::string_view text)
{
    // The pane clips what it draws, but not to the panes it stands in: a pane placed past the bottom of
    // the page under it draws its text below the page.
    for (const TView* view = drawing; view; view = view->fSuperView) {
        if (ink.bottom <= FrameRectOf(view).bottom + 1) continue;
        Add({fTemplate, pane,
             (view == drawing ? std::string("text runs below its pane's bottom: ")
                              : "text runs below the bottom of " + PaneName(view) + ": ") +
                 Quoted(text)});
        return;
    }
}

void ScreenAudit::ReportCovered(const TWindow* window, const DrawnText& text, const std::vector<os::IntRect>& later,
                                const char* kind)
{
    const os::Image& screen = ScreenImage();
    int32_t covered = 0;
    os::IntPoint first{};
    for (const os::IntPoint& p : text.fPixels) {
        if (screen.GetPixel(p.x, p.y) == text.fValue) continue;
        if (std::any_of(later.begin(), later.end(), [&](const os::IntRect& r) {
                return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
            }))
            continue;
        if (covered++ == 0) first = p;
    }
    if (covered < kLeastCoveredPixels) return;
    const std::string by = PaneName(ViewAt(window, first.x, first.y));
    Add({fTemplate, text.fPane,
         std::string(kind) + " covered by what " + (by == text.fPane ? std::string("its pane") : by) +
             " draws after it: " + Quoted(text.fText)});
}

void ScreenAudit::CheckCovered(const TWindow* window)
{
    for (size_t i = 0; i < fDrawnTexts.size(); ++i) {
        const DrawnText& text = fDrawnTexts[i];
        if (text.fImage != &ScreenImage() || text.fPixels.empty()) continue;
        // A text drawn again a pixel or two away was a shadow; a text under a later text is found as
        // printed over it.
        bool shadow = false;
        std::vector<os::IntRect> later;
        for (size_t j = i + 1; j < fDrawnTexts.size(); ++j) {
            const DrawnText& next = fDrawnTexts[j];
            if (next.fImage != text.fImage) continue;
            shadow = shadow || (next.fText == text.fText && std::abs(next.fInk.left - text.fInk.left) <= 2 &&
                                std::abs(next.fInk.top - text.fInk.top) <= 2);
            if (!os::Intersect(next.fExtent, text.fExtent).IsEmpty()) later.push_back(next.fExtent);
        }
        if (!shadow) ReportCovered(window, text, later, "text");
    }
    CheckWorldTextsCovered(window);
}

void ScreenAudit::KeepWorldText(DrawnText drawn)
{
    if (drawn.fPixels.empty()) return;
    drawn.fAudits = fAudits;
    // The same text drawn again a pixel or two away: the earlier was its shadow (in another colour), or the
    // world was drawn again (whose label keeps the shadow it had).
    std::erase_if(fWorldTexts, [&](DrawnText& earlier) {
        const bool again = earlier.fImage == drawn.fImage && earlier.fText == drawn.fText &&
                           std::abs(earlier.fInk.left - drawn.fInk.left) <= 2 &&
                           std::abs(earlier.fInk.top - drawn.fInk.top) <= 2;
        if (again)
            drawn.fShadowPixels = earlier.fValue != drawn.fValue ? std::move(earlier.fPixels)
                                                                   : std::move(earlier.fShadowPixels);
        return again;
    });
    fWorldTexts.push_back(std::move(drawn));
    if (fWorldTexts.size() > kMostWorldTexts) fWorldTexts.pop_front();
}

namespace {

// Whether most of the pixels that touch a text's ink (left, right, above or below; not ink themselves) are
// of another colour than the ink on the screen.
bool StandsOut(const os::Image& screen, const std::vector<os::IntPoint>& pixels, uint8_t value)
{
    const std::set<std::pair<int32_t, int32_t>> ink = [&] {
        std::set<std::pair<int32_t, int32_t>> points;
        for (const os::IntPoint& p : pixels) points.emplace(p.x, p.y);
        return points;
    }();
    std::set<std::pair<int32_t, int32_t>> ring;
    for (const os::IntPoint& p : pixels)
        for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
            const std::pair<int32_t, int32_t> q{p.x + dx, p.y + dy};
            if (q.first < 0 || q.second < 0 || q.first >= screen.Width() || q.second >= screen.Height()) continue;
            if (!ink.contains(q)) ring.insert(q);
        }
    const auto same = std::count_if(ring.begin(), ring.end(), [&](const std::pair<int32_t, int32_t>& q) {
        return screen.GetPixel(q.first, q.second) == value;
    });
    return !ring.empty() && 2 * size_t(same) <= ring.size();
}

} // namespace

void ScreenAudit::CheckWorldTextsCovered(const TWindow* window)
{
    const os::IntRect frame = FrameRectOf(window);
    const os::Image& screen = ScreenImage();
    for (auto it = fWorldTexts.begin(); it != fWorldTexts.end(); ++it) {
        const DrawnText& text = *it;
        if (os::Intersect(text.fExtent, frame) != text.fExtent) continue;
        // Shown where it was drawn: most of its ink is on the screen there, in its colour.
        const auto shown = std::count_if(text.fPixels.begin(), text.fPixels.end(), [&](const os::IntPoint& p) {
            return screen.GetPixel(p.x, p.y) == text.fValue;
        });
        if (double(shown) < kLeastShownShare * double(text.fPixels.size())) continue;
        // ...and stands out there: the pixels around its letters are mostly of other colours (on a ground of
        // its own colour any text would seem shown).
        if (!StandsOut(screen, text.fPixels, text.fValue)) continue;
        std::vector<os::IntRect> later;
        for (auto next = std::next(it); next != fWorldTexts.end(); ++next)
            if (next->fImage == text.fImage && !os::Intersect(next->fExtent, text.fExtent).IsEmpty())
                later.push_back(next->fExtent);
        ReportCovered(window, text, later, "label");
        CheckLabelContrast(text);
    }
}

LabelReading ReadLabel(const os::Image& screen, const std::vector<os::IntPoint>& face, uint8_t faceValue,
                       const std::vector<os::IntPoint>& shadow, int32_t scale)
{
    LabelReading reading;
    if (face.empty() || scale < 1) return reading;
    // The letters' and the shadow's ink, over the part of the screen the grounds reach.
    os::IntRect area{face.front().x, face.front().y, face.front().x + 1, face.front().y + 1};
    for (const os::IntPoint& p : face)
        area = os::IntRect{std::min(area.left, p.x), std::min(area.top, p.y), std::max(area.right, p.x + 1),
                           std::max(area.bottom, p.y + 1)};
    area = os::Intersect(os::IntRect{area.left - kLabelGroundReach, area.top - kLabelGroundReach,
                                     area.right + kLabelGroundReach, area.bottom + kLabelGroundReach},
                         screen.Bounds());
    std::vector<bool> ink(size_t(area.Width()) * size_t(area.Height()), false);
    const auto inkAt = [&](int32_t x, int32_t y) -> std::vector<bool>::reference {
        return ink[size_t(y - area.top) * size_t(area.Width()) + size_t(x - area.left)];
    };
    // A letter's pixel that no longer shows its colour (a flag drawn over it: listed as covered) is ground.
    const auto shows = [&](const os::IntPoint& p) { return screen.GetPixel(p.x, p.y) == faceValue; };
    for (const os::IntPoint& p : face)
        if (shows(p)) inkAt(p.x, p.y) = true;
    for (const os::IntPoint& p : shadow)
        if (p.x >= area.left && p.x < area.right && p.y >= area.top && p.y < area.bottom) inkAt(p.x, p.y) = true;
    const double faceLuminance = RelativeLuminance(screen.fPalette.fEntries[faceValue]);
    // Each pixel of the letters as the window shows it (scale x scale of them for a frame pixel), against the
    // ground's pixels within the reach (scaled alike) round it.
    const int32_t reach = kLabelGroundReach * scale;
    std::vector<double> contrasts, ground;
    for (const os::IntPoint& p : face) {
        if (!shows(p)) continue;
        for (int32_t sy = 0; sy < scale; ++sy)
            for (int32_t sx = 0; sx < scale; ++sx) {
                const int32_t wx = p.x * scale + sx, wy = p.y * scale + sy;
                ground.clear();
                for (int32_t gy = wy - reach; gy <= wy + reach; ++gy)
                    for (int32_t gx = wx - reach; gx <= wx + reach; ++gx) {
                        const int32_t x = gx / scale, y = gy / scale;
                        if (gx < 0 || gy < 0 || x < area.left || x >= area.right || y < area.top ||
                            y >= area.bottom || inkAt(x, y))
                            continue;
                        ground.push_back(RelativeLuminance(screen.fPalette.fEntries[screen.GetPixel(x, y)]));
                    }
                if (ground.empty()) continue; // inside a stroke: its edges are read
                std::nth_element(ground.begin(), ground.begin() + std::ptrdiff_t(ground.size() / 2), ground.end());
                const double back = ground[ground.size() / 2];
                contrasts.push_back(os::LuminanceContrast(faceLuminance, back));
            }
    }
    if (contrasts.empty()) return reading;
    reading.fPixels = contrasts.size();
    const auto reads = std::count_if(contrasts.begin(), contrasts.end(),
                                     [](double c) { return c >= kLeastLabelContrast; });
    reading.fShareReading = double(reads) / double(contrasts.size());
    std::nth_element(contrasts.begin(), contrasts.begin() + std::ptrdiff_t(contrasts.size() / 2), contrasts.end());
    reading.fMedianContrast = contrasts[contrasts.size() / 2];
    return reading;
}

void ScreenAudit::CheckLabelContrast(const DrawnText& text)
{
    if (text.fAudits != fAudits) return;
    ReadLabelNow(text, text.fShadowPixels);
}

void ScreenAudit::CheckScreenLabels()
{
    for (size_t i = 0; i < fDrawnTexts.size(); ++i) {
        const DrawnText& text = fDrawnTexts[i];
        if (!text.fMapLabel || text.fImage != &ScreenImage()) continue;
        // A name drawn again just after it, a pixel or two away, was drawn over this one: this was its shadow.
        const auto sameName = [&](const DrawnText& other) {
            return other.fMapLabel && other.fImage == text.fImage && other.fText == text.fText &&
                   std::abs(other.fInk.left - text.fInk.left) <= 2 && std::abs(other.fInk.top - text.fInk.top) <= 2;
        };
        if (i + 1 < fDrawnTexts.size() && sameName(fDrawnTexts[i + 1])) continue;
        const bool shadowed = i > 0 && sameName(fDrawnTexts[i - 1]) && fDrawnTexts[i - 1].fValue != text.fValue;
        ReadLabelNow(text, shadowed ? fDrawnTexts[i - 1].fPixels : std::vector<os::IntPoint>{});
    }
}

void ScreenAudit::ReadLabelNow(const DrawnText& text, const std::vector<os::IntPoint>& shadow)
{
    const os::Image& screen = ScreenImage();
    const LabelReading reading = ReadLabel(screen, text.fPixels, text.fValue, shadow);
    // Kept once for each label of the audit (a window may be looked at more than once).
    if (fKeepLabelFigures && std::none_of(fLabelFigures.begin(), fLabelFigures.end(), [&](const LabelFigures& f) {
            return f.fAudit == fAudits && f.fText == text.fText && f.fFrame.fPixels == reading.fPixels;
        }))
        fLabelFigures.push_back(LabelFigures{fTemplate, fAudits, "", text.fText, reading,
                                             ReadLabel(screen, text.fPixels, text.fValue, shadow, 2)});
    if (reading.fPixels == 0 || reading.fShareReading >= 1.0) return;
    char figures[128];
    std::snprintf(figures, sizeof figures,
                  "label's letters under %.1f:1 on their ground: %.0f%% of their pixels (median %.1f:1, text %s): ",
                  kLeastLabelContrast, 100.0 * (1.0 - reading.fShareReading), reading.fMedianContrast,
                  Hex(screen.fPalette.fEntries[text.fValue]).c_str());
    Add({fTemplate, text.fPane, figures + Quoted(text.fText)});
}

void ScreenAudit::NameLastAudit(const std::string& state)
{
    for (LabelFigures& figures : fLabelFigures)
        if (figures.fAudit == fAudits - 1 && figures.fState.empty()) figures.fState = state;
}

const TView* ScreenAudit::EntryFieldAt(int32_t x, int32_t y) const
{
    const TView* found = nullptr;
    const std::function<void(const TView*)> walk = [&](const TView* view) {
        if (!view->fShown) return;
        if (dynamic_cast<const TEditText*>(view)) {
            const os::IntRect r = FrameRectOf(view);
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) found = view;
        }
        for (const TView* sub : view->fSubViews) walk(sub);
    };
    for (TWindow* window : ShownWindows()) walk(window);
    return found;
}

void ScreenAudit::FlushPending()
{
    if (fPending && fPending->fFinding) Add(*fPending->fFinding);
    fPending.reset();
}

void ScreenAudit::CheckTextFits(int32_t templateNumber, TView* view, std::string_view text)
{
    auto* control = dynamic_cast<TControl*>(view);
    if (!control || Blank(text)) return;
    const os::Font& font = GetFontForStyle(control->fTextStyle);
    const int32_t width = view->fSize.h - control->fInset.left - control->fInset.right;
    const int32_t height = view->fSize.v - control->fInset.top - control->fInset.bottom;
    const os::IntPoint size = os::MeasureTextBox(font, std::max(width, 0), text, os::kTextWordBreak);
    const int32_t lines = font.Height() > 0 ? size.y / font.Height() : 1;
    const int32_t needed = (lines - 1) * font.Height() + font.Ascent();
    if (size.x > width + 1)
        Add({templateNumber, PaneName(view), "item wider than its pane (" + std::to_string(size.x) + " > " +
                                                 std::to_string(width) + " px): " + Quoted(text)});
    else if (needed > height + 1)
        Add({templateNumber, PaneName(view), "item of " + std::to_string(lines) + " lines cut at the bottom (" +
                                                 std::to_string(needed) + " > " + std::to_string(height) +
                                                 " px): " + Quoted(text)});
}

void ScreenAudit::CheckTextsWhileRedrawn(int32_t templateNumber, const std::function<void(uint32_t ms)>& settle)
{
    fTemplate = templateNumber;
    fObserving = true;
    for (TWindow* window : AuditedWindows()) {
        const os::SurfaceId surface = window->GetHostWindow()->Surface();
        fDrawnTexts.clear();
        fCollectTexts = true;
        os::InvalidateSurface(surface, nullptr);
        os::UpdateSurfaceNow(surface);
        fCollectTexts = false;
        CheckCovered(window);
        CheckScreenLabels();
    }
    if (settle) settle(0);
    // The frame composed with the texts observed: the entry fields draw their typed texts as it is.
    os::ComposeAndPresent();
    fObserving = false;
    FlushPending();
}

void ScreenAudit::CheckKeyColour(int32_t templateNumber)
{
    const std::vector<uint8_t>& frame = os::ComposedFrame();
    if (frame.size() < size_t(os::kFrameWidth) * size_t(os::kFrameHeight)) return;
    const os::FramePalette& palette = os::SurfacePalette();
    const os::FrameColour key = palette[kPaletteIndexTransparent];
    std::vector<bool> isKey(palette.size());
    for (size_t i = 0; i < palette.size(); ++i)
        isKey[i] = palette[i].fRed == key.fRed && palette[i].fGreen == key.fGreen && palette[i].fBlue == key.fBlue;
    const std::vector<TWindow*> windows = ShownWindows();
    std::map<std::string, int32_t> counts; // by pane
    for (int32_t y = 0; y < os::kFrameHeight; ++y)
        for (int32_t x = 0; x < os::kFrameWidth; ++x) {
            if (!isKey[frame[size_t(y) * size_t(os::kFrameWidth) + size_t(x)]]) continue;
            std::string pane = "-";
            const TWindow* front = nullptr;
            for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
                const os::IntRect r = FrameRectOf(*it);
                if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
                    pane = PaneName(ViewAt(*it, x, y));
                    front = *it;
                    break;
                }
            }
            if (fOnly && front != fOnly) continue;
            ++counts[pane];
        }
    for (const auto& [pane, count] : counts)
        Add({templateNumber, pane, std::to_string(count) + " pixels of the transparency colour reach the frame"});
}

void ScreenAudit::CheckButtons(int32_t templateNumber)
{
    for (TWindow* window : AuditedWindows()) {
        std::vector<TView*> buttons;
        CollectButtons(window, buttons);
        const os::SurfaceId surface = window->GetHostWindow()->Surface();
        for (TView* button : buttons) {
            if (!ShownInTree(button)) continue;
            const os::IntRect r = os::Intersect(FrameRectOf(button), FrameRectOf(window));
            if (r.IsEmpty()) continue;
            os::ComposeAndPresent();
            const std::vector<uint8_t> with = FramePixels(r);
            button->SetShown(false, true);
            os::UpdateSurfaceNow(surface);
            os::ComposeAndPresent();
            const std::vector<uint8_t> without = FramePixels(r);
            button->SetShown(true, true);
            os::UpdateSurfaceNow(surface);
            if (with == without)
                Add({templateNumber, PaneName(button), "a shown, enabled button draws nothing over what lies under it"});
            else if (BlankBox(button, r, with))
                Add({templateNumber, PaneName(button),
                     "a shown, enabled button draws a blank box (no label or picture inside its frame)"});
        }
    }
    os::ComposeAndPresent();
}

void ScreenAudit::CheckModalOrder(int32_t templateNumber, const std::string& modalName)
{
    if (gModalWindows.empty()) return;
    TWindow* modal = gModalWindows.front();
    const std::vector<TWindow*> windows = ShownWindows();
    const auto at = std::find(windows.begin(), windows.end(), modal);
    if (at == windows.end()) return;
    for (auto it = at + 1; it != windows.end(); ++it) {
        const os::IntRect over = os::Intersect(FrameRectOf(*it), FrameRectOf(modal));
        if (!over.IsEmpty())
            Add({templateNumber, PaneName(modal),
                 "the modal window " + (modalName.empty() ? "" : modalName + " ") + "lies behind the window " +
                     PaneName(*it)});
    }
}

void ScreenAudit::CheckListItems(int32_t templateNumber)
{
    if (!gResourceMgr) return;
    std::vector<TView*> texts;
    const std::function<void(TView*)> collect = [&](TView* view) {
        if (!view->fShown) return;
        if (auto* text = dynamic_cast<TStaticText*>(view); text && text->fListId >= 0) texts.push_back(view);
        for (TView* sub : view->fSubViews) collect(sub);
    };
    for (TWindow* window : AuditedWindows()) collect(window);
    for (TView* view : texts) {
        const int32_t list = static_cast<TStaticText*>(view)->fListId;
        for (int32_t index = 0; index < kStringsPerList; ++index) {
            std::string item;
            gResourceMgr->GetIndString(item, list, index);
            if (!item.empty()) CheckTextFits(templateNumber, view, item);
        }
    }
}

void ScreenAudit::CheckHelpTexts(int32_t templateNumber)
{
    const std::vector<TWindow*> windows = AuditedWindows();
    std::vector<TInfoBarText*> bars;
    const std::function<void(TView*)> findBars = [&](TView* view) {
        if (!view->fShown) return;
        if (auto* bar = dynamic_cast<TInfoBarText*>(view)) bars.push_back(bar);
        for (TView* sub : view->fSubViews) findBars(sub);
    };
    for (TWindow* window : windows) findBars(window);
    if (bars.empty()) return;
    std::vector<std::string> helps;
    const std::function<void(TView*)> findHelp = [&](TView* view) {
        // A hidden control a click still reaches (a zone over a picture, a button drawn only while pressed)
        // shows its help hidden too.
        const bool hiddenButton = !view->fShown && TakesClicksWhileHidden(view);
        if (!view->fShown && !hiddenButton) return;
        if (!view->fHelpText.empty() && std::find(helps.begin(), helps.end(), view->fHelpText) == helps.end())
            helps.push_back(view->fHelpText);
        for (TView* sub : view->fSubViews) findHelp(sub);
    };
    for (TWindow* window : windows) findHelp(window);
    fTemplate = templateNumber;
    for (TInfoBarText* bar : bars) {
        const std::string before = bar->GetText();
        const os::SurfaceId surface = bar->GetWindow() && bar->GetWindow()->GetHostWindow()
                                          ? bar->GetWindow()->GetHostWindow()->Surface()
                                          : 0;
        if (surface == 0) continue;
        for (const std::string& help : helps) {
            bar->ShowText(help);
            fObserving = true;
            bar->ForceRedraw();
            os::UpdateSurfaceNow(surface);
            fObserving = false;
            FlushPending();
        }
        bar->ShowText(before);
        bar->ForceRedraw();
        os::UpdateSurfaceNow(surface);
    }
}

void ScreenAudit::CheckBarTexts(int32_t templateNumber, const std::vector<std::string>& texts)
{
    TInfoBarText* bar = gInfoBar;
    if (!bar || !ShownInTree(bar) || texts.empty()) return;
    const TWindow* window = bar->GetWindow();
    const os::SurfaceId surface = window && window->GetHostWindow() ? window->GetHostWindow()->Surface() : 0;
    if (surface == 0) return;
    const std::string before = bar->GetText();
    fTemplate = templateNumber;
    for (const std::string& text : texts) {
        bar->ShowText(text);
        fObserving = true;
        bar->ForceRedraw();
        os::UpdateSurfaceNow(surface);
        fObserving = false;
        FlushPending();
    }
    bar->ShowText(before);
    bar->ForceRedraw();
    os::UpdateSurfaceNow(surface);
}

void ScreenAudit::CheckButtonHelp(int32_t templateNumber)
{
    TInfoBarText* bar = gInfoBar;
    if (!bar || !ShownInTree(bar)) return;
    const std::string before = bar->GetText();
    // The screen's own controls: the window that holds the bar. The windows over it are left out: their
    // controls that tell the bar nothing are many (listed by the round that brought the check this far).
    for (TWindow* window : AuditedWindows()) {
        if (bar->GetWindow() != window) continue;
        std::vector<TView*> controls;
        const std::function<void(TView*)> collect = [&](TView* view) {
            // A hidden control a click still reaches (a zone over the screen's picture) is one the person
            // clicks on what the picture shows there.
            if (!view->fShown && !TakesClicksWhileHidden(view)) return;
            if (view->fEnabled && view->fSize.h > 0 && view->fSize.v > 0 && AnswersThePointer(view))
                controls.push_back(view);
            if (!view->fShown) return;
            for (TView* sub : view->fSubViews) collect(sub);
        };
        collect(window);
        // The civilian panel's counts answer the pointer on their icons, drawn into the panel where they
        // are counted, and so do the engineer's works, the lands still to learn and the prospector's
        // minerals: each is rested on as a control of its own.
        std::vector<std::pair<TView*, Rect>> spots;
        const std::function<void(TView*)> collectSpots = [&](TView* view) {
            if (!view->fShown) return;
            if (auto* panel = dynamic_cast<TCivDescription*>(view)) {
                const auto add = [&](const Rect& area) {
                    spots.emplace_back(panel, Rect{area.left + panel->fGlobalOrigin.h,
                                                   area.top + panel->fGlobalOrigin.v,
                                                   area.right + panel->fGlobalOrigin.h,
                                                   area.bottom + panel->fGlobalOrigin.v});
                };
                if (panel->IsEnabled())
                    for (const Rect& area : panel->fAreas)
                        if (!EmptyRect(area)) add(area);
                for (const CivPanelSpot& spot : panel->HelpSpots()) add(spot.fArea);
            }
            for (TView* sub : view->fSubViews) collectSpots(sub);
        };
        collectSpots(window);
        for (const auto& [panel, r] : spots) {
            if (!ShownInTree(panel)) continue;
            bar->ShowText(std::string());
            window->HostAdjustCursor(Point{(r.left + r.right) / 2 - window->fGlobalOrigin.h,
                                           (r.top + r.bottom) / 2 - window->fGlobalOrigin.v});
            if (gInfoBar != bar) return;
            if (Blank(bar->GetText()))
                Add({templateNumber, PaneName(panel),
                     "a place of the civilian panel the pointer answers gives no help text"});
        }
        for (TView* control : controls) {
            if (!ShownInTree(control->fShown ? control : control->fSuperView) || !WithinItsPanes(control))
                continue;
            const os::IntRect f = FrameRectOf(control);
            // A hidden control answers where no shown view lies in front of its middle.
            if (!control->fShown && !FrontAt(control, (f.left + f.right) / 2, (f.top + f.bottom) / 2))
                continue;
            // A control other than a button answers only where no other view lies over its middle, and as
            // an item of a pane with help it is the pointer's help check's (its help lost over the item).
            if (control->fShown && !IsButton(control) && !dynamic_cast<TClickZone*>(control)) {
                if (ViewAt(window, (f.left + f.right) / 2, (f.top + f.bottom) / 2) != control) continue;
                bool inHelpedPane = false;
                for (const TView* v = control->fSuperView; v && !inHelpedPane; v = v->fSuperView)
                    inHelpedPane = v->fHelpFlag && !Blank(v->fHelpText);
                if (inHelpedPane && !control->fHelpFlag) continue;
            }
            // The pointer comes to rest on the control's middle, from a place that gave the bar no text.
            const Rect r = control->GetGlobalFrame();
            const Point where{(r.left + r.right) / 2 - window->fGlobalOrigin.h,
                              (r.top + r.bottom) / 2 - window->fGlobalOrigin.v};
            bar->ShowText(std::string());
            window->HostAdjustCursor(where);
            if (gInfoBar != bar) return; // the pointer's rest changed the screen
            // A help text of a pane round the control (a row's, a panel's) does not say what it does; a pane
            // of the control's own frame (a toolbar of one button) is the control's place to a person.
            const TView* giver = nullptr;
            for (const TView* v = control->fSuperView; v && !giver; v = v->fSuperView)
                if (!EmptyRect(bar->fSourceRect) && bar->fSourceRect == v->GetGlobalFrame() &&
                    !(v->GetGlobalFrame() == control->GetGlobalFrame()))
                    giver = v;
            if (Blank(bar->GetText()))
                Add({templateNumber, PaneName(control), "a control the pointer answers gives no help text"});
            else if (giver && (IsButton(control) || dynamic_cast<TClickZone*>(control) ||
                               dynamic_cast<TTradeOrderPicture*>(control))) // an item takes its list's help
                Add({templateNumber, PaneName(control),
                     "a control the pointer answers gives only the help text of " + PaneName(giver) + " round it"});
        }
    }
    bar->ShowText(before);
}

void ScreenAudit::CheckPointerHelp(int32_t templateNumber)
{
    TInfoBarText* bar = gInfoBar;
    if (!bar || !ShownInTree(bar)) return;
    const std::string before = bar->GetText();
    for (TWindow* window : AuditedWindows()) {
        std::vector<TView*> hidden;
        std::vector<std::pair<TView*, TView*>> items; // the view with help, an item inside it
        const std::function<void(TView*, TView*)> collect = [&](TView* view, TView* helper) {
            if (!view->fShown) {
                if (!TakesClicksWhileHidden(view) && view->fHelpFlag && !Blank(view->fHelpText) &&
                    view->fSize.h > 0 && view->fSize.v > 0)
                    hidden.push_back(view);
                return;
            }
            if (view->fHelpFlag) {
                helper = Blank(view->fHelpText) ? nullptr : view;
            } else if (helper && view->fCursorFlag && view->IsEnabled() && view->fSize.h > 0 && view->fSize.v > 0) {
                items.emplace_back(helper, view);
            }
            for (TView* sub : view->fSubViews) collect(sub, helper);
        };
        collect(window, nullptr);
        const auto rest = [&](const TView* view) {
            const Rect r = view->GetGlobalFrame();
            bar->ShowText(std::string());
            window->HostAdjustCursor(Point{(r.left + r.right) / 2 - window->fGlobalOrigin.h,
                                           (r.top + r.bottom) / 2 - window->fGlobalOrigin.v});
        };
        for (TView* view : hidden) {
            if (!ShownInTree(view->fSuperView) || !WithinItsPanes(view)) continue;
            rest(view);
            if (gInfoBar != bar) return; // the pointer's rest changed the screen
            if (bar->GetText() == view->fHelpText && bar->fSourceRect == view->GetGlobalFrame())
                Add({templateNumber, PaneName(view), "a hidden view gives the information bar its help text: " +
                                                         Quoted(view->fHelpText)});
        }
        // A view with help of its own that another view lies over wherever the pointer may rest on it (its
        // middle and the middles of its quarters): its help never reaches the bar.
        if (bar->GetWindow() == window) {
            std::vector<TView*> helped;
            const std::function<void(TView*)> collectHelped = [&](TView* view) {
                if (!view->fShown) return;
                if (view->fHelpFlag && !Blank(view->fHelpText) && view->fSize.h > 0 && view->fSize.v > 0 &&
                    !(view->fSize.h >= os::kFrameWidth && view->fSize.v >= os::kFrameHeight))
                    helped.push_back(view);
                for (TView* sub : view->fSubViews) collectHelped(sub);
            };
            collectHelped(window);
            for (TView* view : helped) {
                if (!WithinItsPanes(view)) continue;
                const os::IntRect r = FrameRectOf(view);
                const TView* over = nullptr;
                bool reached = false;
                for (const auto& [fx, fy] :
                     {std::pair{2, 2}, std::pair{1, 1}, std::pair{3, 1}, std::pair{1, 3}, std::pair{3, 3}}) {
                    const int32_t x = r.left + int32_t(r.Width()) * fx / 4,
                                  y = r.top + int32_t(r.Height()) * fy / 4;
                    const TView* front = ViewAt(window, x, y);
                    bool inside = false;
                    for (const TView* v = front; v && !inside; v = v->fSuperView) inside = v == view;
                    // A view in front that tells the same (a row's parts sharing their help) lets it through.
                    const TView* giver = front;
                    while (giver && !giver->fHelpFlag) giver = giver->fSuperView;
                    if (inside || (giver && giver->fHelpText == view->fHelpText)) {
                        reached = true;
                        break;
                    }
                    if (!over) over = front;
                }
                if (!reached && over)
                    Add({templateNumber, PaneName(view),
                         "the help text of a view never reaches the bar: " + PaneName(over) +
                             " lies over it: " + Quoted(view->fHelpText)});
            }
        }
        for (const auto& [helper, item] : items) {
            if (!WithinItsPanes(item)) continue;
            // Only where the item is the front view at its middle: another view over it answers instead.
            const os::IntRect r = FrameRectOf(item);
            if (ViewAt(window, (r.left + r.right) / 2, (r.top + r.bottom) / 2) != item) continue;
            rest(item);
            if (gInfoBar != bar) return;
            if (Blank(bar->GetText()))
                Add({templateNumber, PaneName(item),
                     "the help text of " + PaneName(helper) + " is lost over its item: " + Quoted(helper->fHelpText)});
        }
    }
    bar->ShowText(before);
}

void ScreenAudit::CheckSelectedRows(int32_t templateNumber)
{
    std::vector<TRadioTextCluster*> clusters;
    std::vector<TTextList*> lists;
    const std::function<void(TView*)> collect = [&](TView* view) {
        if (!view->fShown) return;
        if (auto* cluster = dynamic_cast<TRadioTextCluster*>(view)) clusters.push_back(cluster);
        if (auto* list = dynamic_cast<TTextList*>(view)) lists.push_back(list);
        for (TView* sub : view->fSubViews) collect(sub);
    };
    for (TWindow* window : AuditedWindows()) collect(window);
    if (clusters.empty() && lists.empty()) return;
    fTemplate = templateNumber;
    // The view drawn again at once, its texts observed, the findings said to be of the row's state.
    const auto observe = [&](TView* view, const char* state) {
        const TWindow* window = view->GetWindow();
        const os::SurfaceId surface =
            window && window->GetHostWindow() ? window->GetHostWindow()->Surface() : os::SurfaceId{};
        if (surface == os::SurfaceId{}) return;
        fFindingContext = state ? state : "";
        fObserving = state != nullptr;
        view->ForceRedraw();
        os::UpdateSurfaceNow(surface);
        fObserving = false;
        FlushPending();
        fFindingContext.clear();
    };
    for (TRadioTextCluster* cluster : clusters) {
        const FourCC kept = cluster->fItemSelection;
        std::vector<TRadioText*> items;
        for (TView* sub : cluster->fSubViews)
            if (auto* item = dynamic_cast<TRadioText*>(sub); item && item->fShown) items.push_back(item);
        for (TRadioText* item : items) {
            cluster->SelectItem(item->fIdentifier, false);
            observe(item, "chosen row");
            const uint8_t hilite = item->fHilite;
            item->fHilite = 1;
            observe(item, "pressed row");
            item->fHilite = hilite;
        }
        cluster->SelectItem(kept, false);
        for (TRadioText* item : items) item->fSelected = item->fIdentifier == kept ? 1 : 0;
        observe(cluster, nullptr);
    }
    for (TTextList* list : lists) {
        const int32_t kept = list->fSelected;
        const int32_t last = std::min(list->fCount, list->fFirstVisible + list->RowsPerPage());
        for (int32_t row = list->fFirstVisible; row < last; ++row) {
            list->fSelected = row;
            observe(list, "chosen row");
        }
        list->fSelected = kept;
        observe(list, nullptr);
    }
}

void ScreenAudit::CheckPartialRedraws(int32_t templateNumber)
{
    // The side of the squares the window is redrawn in, one at a time: a map tile's.
    constexpr int32_t kRedrawCell = 64;
    for (TWindow* window : AuditedWindows()) {
        CHostWindow* host = window->GetHostWindow();
        const os::SurfaceId surface = host ? host->Surface() : os::SurfaceId{};
        if (surface == os::SurfaceId{}) continue;
        const auto redrawWhole = [&] {
            os::InvalidateSurface(surface, nullptr);
            os::UpdateSurfaceNow(surface);
        };
        const auto pixels = [&] {
            std::vector<uint8_t> out;
            if (const os::Image* image = os::SurfacePixels(surface)) {
                out.reserve(size_t(image->Width()) * size_t(image->Height()));
                for (int32_t y = 0; y < image->Height(); ++y)
                    out.insert(out.end(), image->Line(y), image->Line(y) + image->Width());
            }
            return out;
        };
        const os::Image* image = os::SurfacePixels(surface);
        if (!image || image->Width() <= 0) continue;
        const int32_t width = image->Width();
        redrawWhole();
        const std::vector<uint8_t> whole = pixels();
        // Whether the window shows the whole redraw's pixels, compared where they are: most redraws do, and
        // a copy of the window for each of them would cost more than all the comparing.
        const auto showsWhole = [&] {
            const os::Image* shown = os::SurfacePixels(surface);
            if (!shown || size_t(shown->Width()) * size_t(shown->Height()) != whole.size()) return false;
            for (int32_t y = 0; y < shown->Height(); ++y)
                if (!std::equal(shown->Line(y), shown->Line(y) + shown->Width(),
                                whole.begin() + std::ptrdiff_t(y) * shown->Width()))
                    return false;
            return true;
        };
        redrawWhole();
        // A window that draws otherwise at every redraw (a picture that moves) has no one picture to match.
        if (!showsWhole()) continue;
        // The pixels unlike the whole redraw's: how many, and the box around them.
        const auto unlike = [&](const std::vector<uint8_t>& now, int32_t& count) {
            count = 0;
            os::IntRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
            for (size_t i = 0; i < now.size(); ++i) {
                if (now[i] == whole[i]) continue;
                ++count;
                const int32_t x = int32_t(i % size_t(width)), y = int32_t(i / size_t(width));
                box = os::IntRect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                                  std::max(box.bottom, y + 1)};
            }
            return box;
        };
        std::vector<TView*> views;
        const std::function<void(TView*)> collect = [&](TView* view) {
            if (!view->fShown) return;
            if (view != window && view->fSize.h > 0 && view->fSize.v > 0) views.push_back(view);
            for (TView* sub : view->fSubViews) collect(sub);
        };
        collect(window);
        const os::IntPoint origin = os::SurfaceFrameOrigin(surface);
        for (TView* view : views) {
            if (!ShownInTree(view)) continue;
            view->ForceRedraw();
            os::UpdateSurfaceNow(surface);
            if (showsWhole()) continue;
            const std::vector<uint8_t> now = pixels();
            if (now.size() != whole.size() || now == whole) continue;
            int32_t count = 0;
            const os::IntRect box = unlike(now, count);
            const os::RuntimeClass* cls = view->GetRuntimeClass();
            Add({templateNumber, PaneName(view),
                 std::string("a redraw of the ") + (cls ? cls->fClassName : "view") + " alone leaves " +
                     std::to_string(count) + " pixels unlike its window's whole redraw, within (" +
                     std::to_string(box.left + origin.x) + ", " + std::to_string(box.top + origin.y) + ")-(" +
                     std::to_string(box.right + origin.x) + ", " + std::to_string(box.bottom + origin.y) + ")"});
            redrawWhole();
        }
        // Parts of a view redrawn alone (as a view redraws the spot a click changed): the window in cells.
        const os::IntRect windowFrame = FrameRectOf(window);
        for (int32_t top = 0; top < image->Height(); top += kRedrawCell)
            for (int32_t left = 0; left < width; left += kRedrawCell) {
                const os::IntRect cell{left, top, std::min(left + kRedrawCell, width),
                                       std::min(top + kRedrawCell, image->Height())};
                os::InvalidateSurface(surface, &cell);
                os::UpdateSurfaceNow(surface);
                if (showsWhole()) continue;
                const std::vector<uint8_t> now = pixels();
                if (now.size() != whole.size() || now == whole) continue;
                int32_t count = 0;
                const os::IntRect box = unlike(now, count);
                const int32_t x = cell.left + origin.x, y = cell.top + origin.y;
                const TView* front = ViewAt(window, std::min(x + kRedrawCell / 2, windowFrame.right - 1),
                                            std::min(y + kRedrawCell / 2, windowFrame.bottom - 1));
                Add({templateNumber, PaneName(front ? front : window),
                     "a redraw of the part (" + std::to_string(x) + ", " + std::to_string(y) + ")-(" +
                         std::to_string(cell.right + origin.x) + ", " + std::to_string(cell.bottom + origin.y) +
                         ") alone leaves " + std::to_string(count) + " pixels unlike its window's whole redraw, within (" +
                         std::to_string(box.left + origin.x) + ", " + std::to_string(box.top + origin.y) + ")-(" +
                         std::to_string(box.right + origin.x) + ", " + std::to_string(box.bottom + origin.y) + ")"});
                redrawWhole();
            }
        redrawWhole();
    }
}

void ScreenAudit::CheckEntryFieldHelp(int32_t templateNumber, const std::function<void(uint32_t ms)>& settle)
{
    TInfoBarText* bar = gInfoBar;
    if (!bar || !ShownInTree(bar)) return;
    const std::string before = bar->GetText();
    TWindow* window = bar->GetWindow();
    std::vector<TEditText*> fields;
    const std::function<void(TView*)> collect = [&](TView* view) {
        if (!view->fShown) return;
        if (auto* field = dynamic_cast<TEditText*>(view); field && field->IsEnabled() && view->fSize.h > 0)
            fields.push_back(field);
        for (TView* sub : view->fSubViews) collect(sub);
    };
    for (TWindow* w : AuditedWindows())
        if (w == window) collect(w);
    for (TEditText* field : fields) {
        if (!WithinItsPanes(field)) continue;
        const os::IntRect r = FrameRectOf(field);
        const int32_t x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        bool front = false;
        for (const TView* v = ViewAt(window, x, y); v && !front; v = v->fSuperView) front = v == field;
        if (!front) continue;
        // The pointer as a person moves it: through the window layer, where the field's own edit control
        // lies over the view.
        bar->ShowText(std::string());
        os::headless::QueueMouseMove(os::NowMs() + 1, x - 1, y);
        os::headless::QueueMouseMove(os::NowMs() + 2, x, y);
        settle(60);
        if (gInfoBar != bar) return;
        if (Blank(bar->GetText()))
            Add({templateNumber, PaneName(field), "an entry field the pointer rests on gives no help text"});
    }
    bar->ShowText(before);
}

void ScreenAudit::CheckMarkersOverNames(int32_t templateNumber)
{
    std::vector<TDiplomacyMapView*> maps;
    const std::function<void(TView*)> collect = [&](TView* view) {
        if (!view->fShown) return;
        if (auto* map = dynamic_cast<TDiplomacyMapView*>(view)) maps.push_back(map);
        for (TView* sub : view->fSubViews) collect(sub);
    };
    for (TWindow* window : AuditedWindows()) collect(window);
    for (TDiplomacyMapView* map : maps) {
        if (map->fMode != kColouringCouncil || !gDiplomacyMgr) continue;
        // The council's ballot markers as DrawProvinceVotes draws them: the marker, its frame and shadow.
        for (int32_t p = 0; p < kDipMapProvinces; ++p) {
            const Rect& m = map->fVoteMarkers[size_t(p)];
            if (!map->fVoteFlags[size_t(p)] || gDiplomacyMgr->fProvinceVote[size_t(p)] == kAbstained ||
                gDiplomacyMgr->fProvinceVoteFigure[size_t(p)] > map->fTickCount || EmptyRect(m))
                continue;
            const Rect drawn{m.left - 1, m.top - 1, m.right + 2, m.bottom + 2};
            for (int32_t c = 0; c < kDipMapCountries; ++c) {
                const Rect& label = map->fLabels[size_t(c)];
                Rect common;
                if (EmptyRect(label) || !SectRect(drawn, LabelInk(label), common)) continue;
                std::string name;
                if (c < kNumCountries && gCountries[size_t(c)])
                    TCountry::GetDisplayName(gCountries[size_t(c)], name);
                Add({templateNumber, PaneName(map),
                     "a ballot marker of province " + std::to_string(p) +
                         " covers a country's name: " + Quoted(name)});
            }
        }
    }
}

void ScreenAudit::AuditNow(int32_t templateNumber, const std::function<void(uint32_t ms)>& settle)
{
    CheckTextsWhileRedrawn(templateNumber, settle);
    CheckListItems(templateNumber);
    CheckHelpTexts(templateNumber);
    CheckButtonHelp(templateNumber);
    CheckPointerHelp(templateNumber);
    CheckEntryFieldHelp(templateNumber, settle);
    CheckMarkersOverNames(templateNumber);
    CheckSelectedRows(templateNumber);
    CheckPartialRedraws(templateNumber);
    CheckKeyColour(templateNumber);
    CheckButtons(templateNumber);
    CheckModalOrder(templateNumber);
    ++fAudits;
}

void ScreenAudit::AuditTextsNow(int32_t templateNumber, const std::function<void(uint32_t ms)>& settle)
{
    CheckTextsWhileRedrawn(templateNumber, settle);
    ++fAudits;
}

} // namespace tools
