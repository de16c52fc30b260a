// Pictures, static texts, edit and number texts, text panes and clusters.
#include "framework/USmallViews.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "framework/TWindow.h"
#include "oslayer/WindowSurface.h"
#include "platform/CDib.h"
#include "platform/IncludeView.h"
#include "platform/ResourceMgr.h"

// Implements the basic widgets: pictures held by resource number, wrapped texts, edit and number
// fields, and clusters that keep one member highlighted. Pictures and texts ask CurrentDrawTarget
// where to draw, which is the current off-screen world or else the screen. An edit field has two
// states: without a system edit control its text lives in fText and is drawn like a static text,
// and with one the control holds and draws the text. Open moves it to the second state once the
// field is shown, enabled and in a window with a handle; several methods call it so that the
// control appears as soon as it can. DestroyEditControl ends that state.
const os::RuntimeClass TPicture::kRuntimeClass = os::DeclareClass<TPicture, TControl>("TPicture");
const os::RuntimeClass TStaticText::kRuntimeClass = os::DeclareClass<TStaticText, TControl>("TStaticText");
const os::RuntimeClass TTEView::kRuntimeClass = os::DeclareClass<TTEView, TStaticText>("TTEView");
const os::RuntimeClass TEditText::kRuntimeClass = os::DeclareClass<TEditText, TStaticText>("TEditText");
const os::RuntimeClass TNumberText::kRuntimeClass = os::DeclareClass<TNumberText, TEditText>("TNumberText");
const os::RuntimeClass TCluster::kRuntimeClass = os::DeclareClass<TCluster, TControl>("TCluster");
// Statics in one source file are initialised in the order they are written, so the registrars have
// to stay below the class records they use.
static const os::ClassRegistrar sRegisterTPicture(TPicture::kRuntimeClass);
static const os::ClassRegistrar sRegisterTStaticText(TStaticText::kRuntimeClass);
static const os::ClassRegistrar sRegisterTTEView(TTEView::kRuntimeClass);
static const os::ClassRegistrar sRegisterTEditText(TEditText::kRuntimeClass);
static const os::ClassRegistrar sRegisterTNumberText(TNumberText::kRuntimeClass);
static const os::ClassRegistrar sRegisterTCluster(TCluster::kRuntimeClass);

namespace {

constexpr int16_t kNoPicture = -1;

os::IntRect ToInt(const Rect& r)
{
    return os::IntRect{r.left, r.top, r.right, r.bottom};
}

// Where the focused view draws: the current off-screen world, or the screen image through the focus clip.
struct DrawTarget {
    os::Image* fImage = nullptr;
    os::Region fClip;
    bool fWorld = false;
};

DrawTarget CurrentDrawTarget()
{
    DrawTarget t;
    // A current world wins over the screen, and its whole area is the clip; the focus clip counts
    // only for the screen.
    if (os::Image* world = GetCurrentWorldImage()) {
        t.fImage = world;
        t.fWorld = true;
        t.fClip = os::Region(world->Bounds());
        return t;
    }
    t.fImage = &ScreenImage();
    t.fClip = os::Region(ToInt(GetFocusClip()));
    return t;
}

os::EditAlign AlignOf(int16_t justification)
{
    // 1 centres, -1 aligns right and every other value aligns left, the same reading as in
    // DrawWrapped.
    return justification == 1    ? os::EditAlign::kCenter
           : justification == -1 ? os::EditAlign::kRight
                                 : os::EditAlign::kLeft;
}

} // namespace

// ---- TPicture ----

TPicture::TPicture(const TPicture& other)
    : TControl(other), fPictureId(other.fPictureId), fSecondWord(other.fSecondWord), fDib(other.fDib)
{
    // The copy shares the bitmap and will release it in its own destructor, so it takes a
    // reference of its own. Without it, destroying one picture could take the bitmap from the
    // other.
    if (fPictureId != kNoPicture && gResourceMgr) gResourceMgr->RetainDibById(fPictureId);
}

TPicture::~TPicture()
{
    ReleasePicture();
}

void TPicture::Init(TView* superView, Point location, Point size, int32_t a, int32_t b, int16_t pictureId)
{
    TView::Init(0, superView, location, size, a, b, false);
    // Comes after the view is set up, because a missing picture gets a blank of the view's size.
    SetPicture(pictureId, false);
}

void TPicture::ReleasePicture()
{
    if (fPictureId != kNoPicture && gResourceMgr) gResourceMgr->ReleaseDibById(fPictureId);
    // Forgetting the number makes a second call release nothing; both SetPicture and the
    // destructor rely on this method.
    fPictureId = kNoPicture;
    fSecondWord = kNoPicture;
    fDib = nullptr;
}

void TPicture::SetPicture(int16_t pictureId, bool redraw)
{
    ReleasePicture();
    fPictureId = pictureId;
    // Without a resource manager the bitmap stays null, and Draw and DrawRows then draw nothing.
    if (gResourceMgr) {
        if (pictureId != kNoPicture) fDib = gResourceMgr->GetDib(pictureId);
        // A missing picture shows a blank of the view's own size under its number.
        if (!fDib) fDib = gResourceMgr->MakeBlankDib(pictureId, fSize.h, fSize.v, false);
    }
    if (redraw) ForceRedraw();
}

void TPicture::Draw(const Rect& rect)
{
    (void)rect; // the whole picture is drawn, whatever part is asked
    if (!fDib) return;
    os::Image image = fDib->WrapImage();
    if (image.IsEmpty()) return;
    DrawTarget t = CurrentDrawTarget();
    const Rect global = GetGlobalFrame();
    // Only uncompressed 8-bit pictures are copied straight into a world, row for row and without
    // scaling.
    if (t.fWorld && fDib->Header().fBitCount == 8 && fDib->Header().fCompression == 0) {
        // Into the world's bitmap in buffer order, as wide and high as the view.
        os::CopyBlock(image, 0, 0, *t.fImage, global.left, global.top, global.right - global.left,
                      global.bottom - global.top);
        return;
    }
    // Everything else is stretched from the whole picture to the view's frame and cut by the clip.
    os::StretchCopy(image, image.Bounds(), *t.fImage, ToInt(global), os::RasterOp::kCopy, -1, &t.fClip);
}

void TPicture::DrawRows(int32_t firstRow, int32_t endRow, int32_t top)
{
    if (!fDib) return;
    os::Image image = fDib->WrapImage();
    // An empty or reversed row span draws nothing.
    if (image.IsEmpty() || endRow <= firstRow) return;
    DrawTarget t = CurrentDrawTarget();
    const Rect global = GetGlobalFrame();
    // The smaller of the two widths is used for both rectangles, and their heights match as well,
    // so the rows are never stretched.
    const int32_t width = std::min<int32_t>(int32_t(image.Bounds().Width()), global.right - global.left);
    const os::IntRect from{0, firstRow, width, endRow};
    // `top` is counted from the view's top edge: rows 10 to 30 with top 5, in a view at 100, land
    // on 105 to 125.
    const os::IntRect to{global.left, global.top + top, global.left + width, global.top + top + endRow - firstRow};
    os::StretchCopy(image, from, *t.fImage, to, os::RasterOp::kCopy, -1, &t.fClip);
}

TObject* TPicture::Clone() const
{
    return new TPicture(*this);
}

// ---- TStaticText ----

void TStaticText::Init(TView* superView, Point location, Point size, int32_t a, int32_t b, int32_t list,
                       int32_t index)
{
    TView::Init(0, superView, location, size, a, b, false);
    fTextStyle = gDefaultTextStyle;
    fListId = list;
    fListIndex = index;
    // A list of -1 means no resource text; fText is then left as it was.
    if (list != -1 && gResourceMgr) gResourceMgr->GetIndString(fText, list, index);
    SetEnabled(false); // a static text takes no clicks of its own
}

void TStaticText::InitWithStyle(TView* superView, Point location, Point size, int32_t a, int32_t b,
                                const Rect& inset, const TextStyleRec& style, int16_t justification)
{
    // Init sets the default text style, so the caller's style has to be stored after it.
    Init(superView, location, size, a, b, -1, 0);
    fInset = inset;
    fTextStyle = style;
    fJustification = justification;
}

void TStaticText::SetJustification(int16_t justification, bool redraw)
{
    fJustification = justification;
    if (redraw) Redraw(nullptr);
}

void TStaticText::SetText(const std::string& text, bool redraw)
{
    // An unchanged text costs no redraw, even when one is asked for.
    if (text == fText) return;
    fText = text;
    if (redraw) ForceRedraw();
}

void TStaticText::SetTextFromResource(int32_t list, int32_t index, bool redraw)
{
    std::string text;
    // With no resource manager the text stays empty, so the call clears the view's text.
    if (gResourceMgr) gResourceMgr->GetIndString(text, list, index);
    SetText(text, redraw);
}

std::string TStaticText::GetText()
{
    return fText;
}

int32_t TStaticText::GetTextHeight()
{
    const Rect global = GetGlobalFrame();
    // The same width as Draw wraps to, so the measured height fits what is drawn: a frame 200 wide
    // with insets of 5 on both sides wraps at 190.
    const int32_t width = (global.right - fInset.right) - (global.left + fInset.left);
    return os::MeasureTextBox(GetFontForStyle(fTextStyle), width, fText, os::kTextWordBreak).y;
}

void TStaticText::DrawWrapped(const std::string& text, const Rect& frameRect, int16_t justification,
                              COLORREF color)
{
    DrawTarget t = CurrentDrawTarget();
    uint32_t flags = os::kTextWordBreak;
    if (justification == 1) flags |= os::kTextCenter;
    if (justification == -1) flags |= os::kTextRight;
    // The colour is turned into an index of the game palette, because the text is drawn by index.
    os::DrawTextBox(*t.fImage, GetFontForStyle(fTextStyle), ToInt(frameRect), text, flags,
                    os::ColorToIndex(color, GetGamePalette()), &t.fClip);
}

void TStaticText::Draw(const Rect& rect)
{
    (void)rect;
    const Rect global = GetGlobalFrame();
    const Rect target{global.left + fInset.left, global.top + fInset.top, global.right - fInset.right,
                      global.bottom - fInset.bottom};
    // A colour record on the view overrides the colour of its text style.
    const COLORREF color = fColors ? fColors->fText : fTextStyle.fColor;
    DrawWrapped(fText, target, fJustification, color);
}

void TStaticText::DrawTextAt(const std::string& text, const Rect& rect, int16_t justification)
{
    // The rectangle is in the view's own coordinates and is moved by its global origin. The insets
    // do not apply, and the colour is the current foreground colour, not the style's.
    const Rect moved{rect.left + fGlobalOrigin.h, rect.top + fGlobalOrigin.v, rect.right + fGlobalOrigin.h,
                     rect.bottom + fGlobalOrigin.v};
    DrawWrapped(text, moved, justification, gForeColor);
}

TObject* TStaticText::Clone() const
{
    return new TStaticText(*this);
}

TObject* TTEView::Clone() const
{
    return new TTEView(*this);
}

// ---- TEditText ----

TEditText::TEditText(const TEditText& other) : TStaticText(other), fMaxChars(other.fMaxChars)
{
    // An edit control belongs to one view. The copy starts without one and makes its own in Open;
    // sharing the handle would have both destructors destroy the same control.
    fEditControl = 0;
}

TEditText::~TEditText()
{
    DestroyEditControl();
}

void TEditText::DestroyEditControl()
{
    if (fEditControl != 0) os::DestroySurface(fEditControl);
    // A cleared handle lets Free, Close and the destructor all call this in turn. The font is
    // dropped only after the control that uses it is gone.
    fEditControl = 0;
    fFont = os::Font();
}

void TEditText::Init(TView* superView, Point location, Point size, int16_t maxChars)
{
    TStaticText::Init(superView, location, size, 0, 0, -1, 0);
    // Must be set before the field is enabled, since enabling can open the control and Open hands
    // it this limit.
    fMaxChars = maxChars;
    SetEnabled(true);
}

void TEditText::Free()
{
    DestroyEditControl();
    TView::Free();
}

void TEditText::Close()
{
    DestroyEditControl();
    TStaticText::Close();
}

void TEditText::SetEnabled(bool enabled)
{
    TStaticText::SetEnabled(enabled);
    // An existing control follows the view's state; without one, enabling may have met the last
    // condition for opening it.
    if (fEditControl != 0)
        os::EnableSurface(fEditControl, enabled);
    else
        Open();
}

void TEditText::SetShown(bool shown, bool redraw)
{
    if ((fShown != 0) != shown) PointerMayTellOtherwise();
    // Set before Open is tried, because Open refuses a hidden field.
    fShown = shown ? 1 : 0;
    if (redraw) ForceRedraw();
    // The view's own flag is not enough: the control also stays hidden while IsVisible says no.
    if (fEditControl != 0)
        os::ShowSurface(fEditControl, shown && IsVisible());
    else
        Open();
}

void TEditText::Open()
{
    // An existing control ends the call at once, so Open can be called freely. When a condition
    // fails nothing changes, and a later call can try again.
    if (fEditControl != 0 || !fShown || !IsEnabled() || !fHostWindow || !fHostWindow->HasHandle()) return;
    // The control is placed in the host window's coordinates, not the view's.
    const Rect r = LocalToWindowRect(GetExtent());
    fEditControl =
        os::CreateEditControl(fHostWindow->Surface(), fIdentifier, ToInt(r), AlignOf(fJustification));
    if (fEditControl == 0) return;
    os::ShowSurface(fEditControl, IsVisible());
    os::EnableSurface(fEditControl, IsEnabled());
    fFont = MakeFont(fTextStyle);
    os::SetEditFont(fEditControl, fFont);
    // The host picks the text colour from the view the control names.
    os::SetEditUserData(fEditControl, reinterpret_cast<intptr_t>(static_cast<HostedView*>(this)));
    os::SetEditLimit(fEditControl, fMaxChars);
    if (gIncludeView) os::SetEditKeyForward(fEditControl, gIncludeView->Surface());
    os::SetEditPassedKeys(fEditControl, fPassedKeys);
    // The text set while there was no control goes in last, after the font and the limit.
    if (!fText.empty()) os::SetEditText(fEditControl, fText);
}

void TEditText::PassKeys(std::vector<int> keys)
{
    // Kept as well as passed on, so that a control made later gets the same keys in Open.
    fPassedKeys = std::move(keys);
    if (fEditControl != 0) os::SetEditPassedKeys(fEditControl, fPassedKeys);
}

COLORREF TEditText::HostTextColor()
{
    // The same choice as in TStaticText::Draw, so the text keeps its colour whether the control or
    // the view draws it.
    return fColors ? fColors->fText : fTextStyle.fColor;
}

void TEditText::Draw(const Rect& rect)
{
    // Tries again here because the window may have had no handle when the field was set up.
    Open();
    if (fEditControl == 0) TStaticText::Draw(rect); // otherwise the edit control draws itself
}

bool TEditText::HandleMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c)
{
    const bool taken = TView::HandleMouseDown(where, event, b, c);
    // The field's event is sent only after the view has taken the press.
    if (taken) HandleEvent(fEventNumber, this, nullptr);
    return taken;
}

void TEditText::UpdateGlobalOrigin()
{
    TView::UpdateGlobalOrigin();
    if (fEditControl == 0) return;
    const Rect r = LocalToWindowRect(GetExtent());
    // The control moves with the view but keeps its own current width and height.
    const os::IntRect now = os::GetSurfaceRect(fEditControl);
    os::SetSurfaceRect(fEditControl, os::IntRect{r.left, r.top, r.left + int32_t(now.Width()),
                                                 r.top + int32_t(now.Height())});
}

void TEditText::SetJustification(int16_t justification, bool redraw)
{
    fJustification = justification;
    if (fEditControl != 0) os::SetEditAlign(fEditControl, AlignOf(justification));
    if (redraw) Redraw(nullptr);
}

void TEditText::FocusGained()
{
    if (fEditControl != 0) os::SetFocusSurface(fEditControl);
}

bool TEditText::BecomeTarget()
{
    if (fEditControl != 0) os::SetFocusSurface(fEditControl);
    return true;
}

void TEditText::ActivateInWindow(bool redraw)
{
    (void)redraw;
    if (fEditControl != 0) os::SetFocusSurface(fEditControl);
    // Selects from the start up to position 32767, so that typing replaces the selected text.
    SetSelection(0, 0x7fff);
}

void TEditText::SetSelection(int32_t start, int32_t end, int32_t unused)
{
    (void)unused;
    if (fEditControl != 0) os::SetEditSelection(fEditControl, start, end);
}

std::string TEditText::GetText()
{
    // While there is a control the user may have typed into it, so its text counts and not fText.
    return fEditControl != 0 ? os::GetEditText(fEditControl) : fText;
}

void TEditText::SetText(const std::string& text, bool redraw)
{
    // A negative limit means no limit. With a limit of 5, "Harbour" is cut to "Harbo".
    const std::string cut =
        fMaxChars >= 0 && text.size() > size_t(fMaxChars) ? text.substr(0, size_t(fMaxChars)) : text;
    Open();
    if (fEditControl != 0) {
        fText = cut;
        // Written even when it equals fText, because the control may hold something the user typed
        // since.
        os::SetEditText(fEditControl, cut);
        return;
    }
    if (cut == fText) return;
    fText = cut;
    if (redraw) ForceRedraw();
}

TObject* TEditText::Clone() const
{
    return new TEditText(*this);
}

// ---- TNumberText ----

int32_t ParseDecimal(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    // One sign is accepted after leading blanks, and reading stops at the first character that is
    // no digit: " -42x" gives -42, while an empty text or "abc" gives 0.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // The edge is one above the largest positive value, so that the lowest negative one can
        // still be reached. "-9999999999" ends at -2147483648, and "9999999999" is lowered to
        // 2147483647 below.
        if (value > int64_t(INT32_MAX) + 1) value = int64_t(INT32_MAX) + 1; // held at the edge, no overflow
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return static_cast<int32_t>(value);
}

void TNumberText::Init(TView* superView, Point location, Point size, int32_t value, int32_t minimum,
                       int32_t maximum)
{
    // Goes past TEditText::Init to the static text's and repeats its two steps with a fixed limit
    // of 255 characters, again with the limit before enabling.
    TStaticText::Init(superView, location, size, 0, 0, -1, 0);
    fMaxChars = 255;
    SetEnabled(true);
    fMinimum = minimum;
    fMaximum = maximum;
    SetValue(value, false);
}

void TNumberText::SetValue(int32_t value, bool redraw)
{
    // Number and text are set together, so GetValue is right even when no control was made.
    fValue = value;
    TEditText::SetText(std::to_string(value), redraw);
}

int32_t TNumberText::GetValue()
{
    // With a control the typed text is read anew at each call and stored in fValue; an emptied
    // field counts as 0.
    if (fEditControl != 0) fValue = ParseDecimal(os::GetEditText(fEditControl));
    return fValue;
}

TObject* TNumberText::Clone() const
{
    return new TNumberText(*this);
}

// ---- TCluster ----

void TCluster::Init(TView* superView, Point location, Point size)
{
    TView::Init(0, superView, location, size, 0, 0, false);
}

void TCluster::SetSelection(FourCC identifier)
{
    // Works on a copy of the list, so a member that changes the cluster's subviews while handling
    // its event does not upset the loop.
    const std::vector<TView*> members = fSubViews;
    for (TView* member : members)
        member->DoEvent(member->fIdentifier == identifier ? kEvtHiliteOn : kEvtHiliteOff, this, nullptr);
    // Stored even when no member has this identifier; all members are then switched off.
    fSelection = identifier;
}

int32_t TCluster::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    auto* member = dynamic_cast<TView*>(source);
    // Only a direct member's selection counts. The others are switched off, while the member
    // itself is sent nothing and is expected to be highlighted already.
    if (number == kEvtRadioSelect && member && member->fSuperView == this) {
        const std::vector<TView*> members = fSubViews;
        for (TView* other : members)
            if (other != member) other->HandleEvent(kEvtHiliteOff, this, nullptr);
        fSelection = member->fIdentifier;
    }
    // Highlight events end here. A radio selection goes on to the next handler, so views above the
    // cluster learn of the choice.
    if (DoHiliteEvent(number)) return 0;
    // Everything else climbs past the control's own handling, straight up the chain.
    TEventHandler* next = GetNextHandler();
    return next ? next->HandleEvent(number, source, event) : 0;
}

TObject* TCluster::Clone() const
{
    return new TCluster(*this);
}

