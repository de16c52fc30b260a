// The developer's dialogs and the picture window.
#include "screens/shell/DeveloperDialogs.h"

#include "framework/DisplayMgr.h"
#include "framework/UArrows.h"
#include "framework/UUtilities.h"
#include "framework/UWidgetEvents.h"
#include "platform/QuickDraw.h"

#include <algorithm>

// Builds the developer dialogs as pane templates and runs them: one view keeps the steppers'
// values, another draws a picture with an optional traced outline. Controls are found by
// identifiers that DevFieldId derives from a kind letter and a control number, so templates and
// view must both go through it. SetSlider or SetList gives a stepper its range once the panes
// exist; before that its arrows have nothing to step. From then on DoEvent moves the value,
// ShowValue writes it to the text pane, and GetValue or GetItemData reads it back. Number fields
// hold their value in their own pane.
const os::RuntimeClass TDeveloperDialogView::kRuntimeClass =
    os::DeclareClass<TDeveloperDialogView, TView>("TDeveloperDialogView");
const os::RuntimeClass TPicturePeekView::kRuntimeClass =
    os::DeclareClass<TPicturePeekView, TView>("TPicturePeekView");

namespace {

constexpr int32_t kDialogWidth = 460;
constexpr int32_t kRowTop = 44;
constexpr int32_t kRowHeight = 34;
constexpr int32_t kValueLeft = 230;
constexpr int32_t kValueWidth = 190;
// Six pixels right of the value box, which ends at 230 + 190 = 420.
constexpr int32_t kStepperLeft = 426;
constexpr int16_t kOkayPicture = 9410;
constexpr int16_t kCancelPicture = 9412;
constexpr int16_t kRedIndex = 35; // a red of the game palette

// A number row makes one 'n' field; a stepper row makes a pair, the 'v' text that shows the value
// and the 's' arrows that change it.
enum class RowKind { kNumber, kStepper };
struct Row {
    RowKind fKind;
    int32_t fControl;
};

// The depth places a pane in the tree: 0 for the window, 1 for the view in it, 2 for the controls
// on that view. Parents are pushed before their children.
PaneSpec MakePane(uint8_t depth, const char* cls, FourCC tag, FourCC id, int32_t left, int32_t top,
                  int32_t width, int32_t height)
{
    PaneSpec p;
    p.fDepth = depth;
    p.fClass = cls;
    p.fTag = tag;
    p.fIdentifier = id;
    p.fLeft = left;
    p.fTop = top;
    p.fWidth = width;
    p.fHeight = height;
    return p;
}

// Starts empty: titles and labels get their words through SetLabel, value texts through ShowValue.
PaneSpec Text(uint8_t depth, FourCC id, int32_t left, int32_t top, int32_t width, int32_t height,
              int16_t face)
{
    PaneSpec p = MakePane(depth, "TStaticText", MakeFourCC("stat"), id, left, top, width, height);
    p.fEnabled = false;
    p.fValues = PaneValues{13, Rect{}};
    p.fText = PaneText{"", 3, face, 12, 0, 0};
    return p;
}

// OK and Cancel both carry kEvtDismiss, so the identifier is what tells them apart.
PaneSpec Button(FourCC id, int32_t left, int32_t top, int16_t picture)
{
    PaneSpec p = MakePane(2, "TUpDownPictureButton", MakeFourCC("pict"), id, left, top, 61, 24);
    p.fPicture = picture;
    p.fValues = PaneValues{kEvtDismiss, Rect{}};
    return p;
}

// A dialog of rows: the window, its 'DLOG', the title 'titl', a label 'lb01'... and a field or stepper for
// each row, then OK and Cancel.
ViewTemplate Dialog(int16_t number, const std::vector<Row>& rows)
{
    // Three rows give 44 + 3 * 34 + 48 = 194, and the window's top is then (480 - 194) / 2 = 143,
    // centred on a 640 by 480 screen.
    const int32_t height = kRowTop + kRowHeight * int32_t(rows.size()) + 48;
    ViewTemplate t{number, {}};
    PaneSpec window = MakePane(0, "TWindow", MakeFourCC("wind"), MakeFourCC("WIND"), (640 - kDialogWidth) / 2,
                               (480 - height) / 2, kDialogWidth, height);
    window.fWindow = PaneWindowAttributes{8, 2, 0, 1, 1, 0, 0, 1};
    window.fDialog = PaneDialogBehavior{true, true, MakeFourCC("okay"), MakeFourCC("cncl")};
    t.fPanes.push_back(window);
    t.fPanes.push_back(MakePane(1, "TDeveloperDialogView", MakeFourCC("view"), MakeFourCC("DLOG"), 0, 0,
                                kDialogWidth, height));
    t.fPanes.push_back(Text(2, MakeFourCC("titl"), 16, 10, kDialogWidth - 32, 22, kFaceBold));
    for (size_t k = 0; k < rows.size(); ++k) {
        const int32_t top = kRowTop + kRowHeight * int32_t(k);
        // The row number goes into the last two characters, tens in the higher byte: row 0 is
        // 'lb00' and row 12 is 'lb12'.
        const FourCC label = MakeFourCC("lb00") + FourCC(k / 10) * 256 + FourCC(k % 10);
        t.fPanes.push_back(Text(2, label, 16, top + 2, kValueLeft - 24, 20, 0));
        if (rows[k].fKind == RowKind::kNumber) {
            PaneSpec field = MakePane(2, "TNumberText", MakeFourCC("nmbr"), DevFieldId('n', rows[k].fControl),
                                      kValueLeft, top, 120, 24);
            field.fValues = PaneValues{6, Rect{3, 3, 3, 3}};
            field.fText = PaneText{"", 3, 0, 12, 0, -1};
            field.fMaxChars = 7;
            // Both ends of the range fill exactly the seven characters allowed, the minus sign
            // included.
            field.fNumberRange = PaneNumberRange{0, -999999, 9999999};
            t.fPanes.push_back(field);
        } else {
            // Inset by 4 on each side; Draw widens the frame by the same 4, so the two must change
            // together.
            t.fPanes.push_back(
                Text(2, DevFieldId('v', rows[k].fControl), kValueLeft + 4, top + 2, kValueWidth - 8, 20, 0));
            PaneSpec stepper = MakePane(2, "TUpDownView", MakeFourCC("cntl"),
                                        DevFieldId('s', rows[k].fControl), kStepperLeft, top, 20, 24);
            stepper.fValues = PaneValues{0, Rect{}};
            t.fPanes.push_back(stepper);
        }
    }
    // The button is 61 wide, so 77 from the right edge leaves the same margin of 16 that Cancel
    // has on the left.
    t.fPanes.push_back(Button(MakeFourCC("okay"), kDialogWidth - 77, height - 36, kOkayPicture));
    t.fPanes.push_back(Button(MakeFourCC("cncl"), 16, height - 36, kCancelPicture));
    return t;
}

// The picture window: its size is set when it opens, to the picture's plus 30 by 50.
ViewTemplate PictureWindow()
{
    ViewTemplate t{int16_t(kDevPictureWindow), {}};
    PaneSpec window = MakePane(0, "TWindow", MakeFourCC("wind"), MakeFourCC("WIND"), 100, 100, 200, 200);
    window.fWindow = PaneWindowAttributes{8, 2, 0, 1, 1, 0, 0, 1};
    // There is no Cancel button here, so OK is named for both answers.
    window.fDialog = PaneDialogBehavior{true, true, MakeFourCC("okay"), MakeFourCC("okay")};
    t.fPanes.push_back(window);
    t.fPanes.push_back(
        MakePane(1, "TPicturePeekView", MakeFourCC("view"), MakeFourCC("DLOG"), 0, 0, 200, 200));
    t.fPanes.push_back(Text(2, MakeFourCC("titl"), 15, 4, 170, 20, kFaceBold));
    t.fPanes.push_back(Button(MakeFourCC("okay"), 124, 170, kOkayPicture));
    return t;
}

} // namespace

FourCC DevFieldId(char kind, int32_t control)
{
    // Keeps three digits and makes negative numbers positive: 1234 gives 234 and -3 gives 997.
    // Controls of one kind in the same dialog must therefore differ in their last three digits.
    const int32_t n = ((control % 1000) + 1000) % 1000;
    return FourCC(uint8_t(kind)) << 24 | FourCC('0' + n / 100) << 16 | FourCC('0' + n / 10 % 10) << 8 |
           FourCC('0' + n % 10);
}

void RegisterDeveloperDialogClasses()
{
    os::detail::RegisterClass(&TDeveloperDialogView::kRuntimeClass);
    os::detail::RegisterClass(&TPicturePeekView::kRuntimeClass);
}

const TemplateFamily& DeveloperTemplates()
{
    RegisterDeveloperDialogClasses();
    // Built once, at the first call. Control numbers such as kDevTurnsField may recur between
    // dialogs, since each view searches its own panes, but not within one dialog for the same kind
    // of row.
    static const TemplateFamily family({
        Dialog(kDevWarpDialog,
               {{RowKind::kStepper, kDevWarpPowerSlider}, {RowKind::kStepper, kDevWarpScreenList}}),
        Dialog(kDevDiplomacyDialog, {{RowKind::kStepper, kDevCountryList}}),
        Dialog(kDevSwitchPowerDialog, {{RowKind::kStepper, kDevPowerSlider}}),
        Dialog(kDevRunOffDialog, {{RowKind::kNumber, kDevTurnsField}}),
        PictureWindow(),
        Dialog(kDevBequeathDialog, {{RowKind::kStepper, kDevPowerSlider},
                                    {RowKind::kNumber, kDevTurnsField},
                                    {RowKind::kNumber, kDevWorkersField}}),
        Dialog(kDevPeekDialog, {{RowKind::kNumber, kDevTurnsField},
                                {RowKind::kStepper, kDevDrawingChoice},
                                {RowKind::kStepper, kDevOutlineChoice}}),
    });
    return family;
}

// ---- TDeveloperDialogView ----

TDeveloperDialogView::Stepper* TDeveloperDialogView::Find(int32_t control)
{
    for (Stepper& s : fSteppers)
        if (s.fControl == control) return &s;
    return nullptr;
}

const TDeveloperDialogView::Stepper* TDeveloperDialogView::Find(int32_t control) const
{
    for (const Stepper& s : fSteppers)
        if (s.fControl == control) return &s;
    return nullptr;
}

// A stepper without lines shows its number; one with lines shows the line its value points at.
void TDeveloperDialogView::ShowValue(const Stepper& stepper, bool redraw)
{
    auto* text = dynamic_cast<TStaticText*>(FindSubView(DevFieldId('v', stepper.fControl)));
    if (!text) return;
    if (stepper.fLines.empty())
        text->SetText(std::to_string(stepper.fValue), redraw);
    else if (stepper.fValue >= 0 && size_t(stepper.fValue) < stepper.fLines.size())
        text->SetText(stepper.fLines[size_t(stepper.fValue)], redraw);
    else
        text->SetText("", redraw);
}

// Replaces whatever the control held before, lines included. A maximum below the minimum is raised
// to it, since std::clamp needs ordered bounds: 5 to 2 becomes 5 to 5.
void TDeveloperDialogView::SetSlider(int32_t control, int32_t minimum, int32_t maximum, int32_t value)
{
    Stepper* s = Find(control);
    if (!s) s = &fSteppers.emplace_back();
    *s = Stepper{control, std::clamp(value, minimum, std::max(minimum, maximum)),
                 minimum, std::max(minimum, maximum),
                 {},      {}};
    ShowValue(*s, false);
}

void TDeveloperDialogView::SetList(int32_t control, std::vector<std::string> lines, std::vector<int32_t> data,
                                   int32_t selected)
{
    Stepper* s = Find(control);
    if (!s) s = &fSteppers.emplace_back();
    // Keeps one data entry for each line: missing ones become -1, surplus ones are dropped.
    data.resize(lines.size(), -1);
    // Taken before the lines are moved into the stepper, after which their size can no longer be
    // relied on.
    const int32_t last = std::max<int32_t>(0, int32_t(lines.size()) - 1);
    *s = Stepper{control, std::clamp(selected, 0, last), 0, last, std::move(lines), std::move(data)};
    ShowValue(*s, false);
}

void TDeveloperDialogView::RemoveLine(int32_t control, int32_t line)
{
    Stepper* s = Find(control);
    if (!s || line < 0 || size_t(line) >= s->fLines.size()) return;
    // Line and data go together, or GetItemData would answer for a neighbouring line. The
    // selection then returns to the first line.
    s->fLines.erase(s->fLines.begin() + line);
    s->fData.erase(s->fData.begin() + line);
    s->fMaximum = std::max<int32_t>(0, int32_t(s->fLines.size()) - 1);
    s->fValue = 0;
    ShowValue(*s, false);
}

int32_t TDeveloperDialogView::GetValue(int32_t control) const
{
    const Stepper* s = Find(control);
    return s ? s->fValue : -1;
}

// The data of the selected line, or -1 for an unknown control, a slider or an empty list. Data of
// -1 looks the same to the caller.
int32_t TDeveloperDialogView::GetItemData(int32_t control) const
{
    const Stepper* s = Find(control);
    if (!s || s->fValue < 0 || size_t(s->fValue) >= s->fData.size()) return -1;
    return s->fData[size_t(s->fValue)];
}

void TDeveloperDialogView::SetNumber(int32_t control, int32_t value)
{
    if (auto* field = dynamic_cast<TNumberText*>(FindSubView(DevFieldId('n', control))))
        field->SetValue(value, false);
}

// Reads the field's text as it stands now; a control without a number field gives 0.
int32_t TDeveloperDialogView::GetNumber(int32_t control)
{
    auto* field = dynamic_cast<TNumberText*>(FindSubView(DevFieldId('n', control)));
    return field ? ParseDecimal(field->GetText()) : 0;
}

void TDeveloperDialogView::SetLabel(FourCC identifier, const std::string& text)
{
    if (auto* label = dynamic_cast<TStaticText*>(FindSubView(identifier))) label->SetText(text, false);
}

int32_t TDeveloperDialogView::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    if (number == kEvtStepUp || number == kEvtStepDown) {
        if (auto* view = dynamic_cast<TView*>(source)) {
            for (Stepper& s : fSteppers) {
                // The arrows are matched by identifier, so a step from a view that is no known
                // stepper falls through to TView.
                if (DevFieldId('s', s.fControl) != view->fIdentifier) continue;
                const int32_t value =
                    std::clamp(s.fValue + (number == kEvtStepUp ? 1 : -1), s.fMinimum, s.fMaximum);
                // At the end of the range the clamp gives the old value back: nothing is redrawn,
                // but the event still counts as handled.
                if (value != s.fValue) {
                    s.fValue = value;
                    ShowValue(s, true);
                }
                return 1;
            }
        }
    }
    return TView::DoEvent(number, source, event);
}

void TDeveloperDialogView::Draw(const Rect& rect)
{
    (void)rect;
    PenNormal();
    ForeColorIndex(0); // white
    PaintRect(Rect{0, 0, fSize.h, fSize.v});
    // Black lines and text (a colour id other than the text colours' is a palette index).
    SetPortTextStyle(0, 10, 255);
    ForeColorIndex(255);
    FrameRect(Rect{0, 0, fSize.h, fSize.v});
    FrameRect(Rect{2, 2, fSize.h - 2, fSize.v - 2});
    // Each stepper: a box with its value, and the arrows area beside it (the upper half one more).
    for (const Stepper& s : fSteppers) {
        const TView* area = FindSubView(DevFieldId('s', s.fControl));
        const TView* value = FindSubView(DevFieldId('v', s.fControl));
        if (!area || !value) continue;
        const Rect a = area->GetFrame();
        const Rect v = value->GetFrame();
        // Undoes the inset from Dialog: the text runs from 234 to 416, the box from 230 to 420.
        FrameRect(Rect{v.left - 4, a.top, v.right + 4, a.bottom});
        FrameRect(a);
        MoveTo(int16_t(a.left), int16_t(a.top + a.bottom) / 2);
        LineTo(int16_t(a.right - 1), int16_t(a.top + a.bottom) / 2);
        MoveTo(int16_t(a.left + 6), int16_t(a.top + 10));
        DrawString("+");
        MoveTo(int16_t(a.left + 7), int16_t(a.bottom - 2));
        DrawString("-");
    }
    for (const TView* sub : fSubViews)
        if (dynamic_cast<const TNumberText*>(sub)) FrameRect(sub->GetFrame());
}

// ---- TPicturePeekView ----

void TPicturePeekView::Draw(const Rect& rect)
{
    (void)rect;
    PenNormal();
    ForeColorIndex(0);
    PaintRect(Rect{0, 0, fSize.h, fSize.v});
    PicHandle picture = GetPicture(fPictureId);
    if (!picture || !*picture) return;
    const Rect at{15, 25, 15 + fPictureSize.h, 25 + fPictureSize.v};
    // Stretched drawing fills the view inside margins of 15 and 25, which equals the picture's own
    // size when the view is exactly 30 by 50 larger.
    const Rect area = fDrawing == 1 ? Rect{15, 25, fSize.h - 15, fSize.v - 25} : at;
    if (fDrawing == 2) {
        // Through a device copy: the picture into a world first, then the world onto the view.
        if (GWorldPtr world = MakeGWorldFromPicture(fPictureId)) {
            CopyWorldToPort(world, Rect{0, 0, fPictureSize.h, fPictureSize.v}, at, false);
            TDisplayMgr::DisposeWorld(&world);
        }
    } else {
        DrawPicture(picture, area);
    }
    if (fOutline != 0 && (*picture)->fImage) {
        // The outline of what is not the picture's corner colour, as a red line (its area red on request).
        const os::Image& image = *(*picture)->fImage;
        std::vector<Point> outline = TraceOutline(image, 8, image.GetPixel(0, 0));
        if (!outline.empty()) outline.erase(outline.begin()); // the first point holds the count
        if (outline.size() >= 2) {
            // The traced points count from the image's corner; this moves them to where the
            // picture was drawn.
            for (Point& p : outline) p = Point{p.h + area.left, p.v + area.top};
            ForeColorIndex(kRedIndex);
            if (fOutline == 2) {
                RgnHandle region = NewRgn();
                PolygonRgn(region, outline);
                const Rect b = (*region)->fBounds;
                // Fills the region row by row, painting each unbroken run of inside pixels as a
                // rectangle one pixel high.
                for (int32_t y = b.top; y < b.bottom; ++y) {
                    int32_t start = -1;
                    // Runs one step past the last column, where inside is false, so a run touching
                    // the right edge is closed too: with bounds 10 to 14 and all inside, x = 14
                    // paints 10 to 14.
                    for (int32_t x = b.left; x <= b.right; ++x) {
                        const bool inside = x < b.right && PtInRgn(Point{x, y}, region);
                        if (inside && start < 0) start = x;
                        if (!inside && start >= 0) {
                            PaintRect(Rect{start, y, x, y + 1});
                            start = -1;
                        }
                    }
                }
                DisposeRgn(region);
            }
            // Drawn after the fill, and led back to the first point to close the shape.
            MoveTo(int16_t(outline.front().h), int16_t(outline.front().v));
            for (const Point& p : outline) LineTo(int16_t(p.h), int16_t(p.v));
            LineTo(int16_t(outline.front().h), int16_t(outline.front().v));
            ForeColorIndex(255);
        }
    }
    // Pairs with GetPicture above; a new early return after that check would have to release the
    // picture as well.
    DisposePicture(picture);
}
