// Number texts, drop-shadow texts, the deluxe text and the info bar.
#include "framework/UTextWidgets.h"

#include <algorithm>

#include "framework/TextFit.h"
#include "framework/UUtilities.h"
#include "platform/ResourceMgr.h"

const os::RuntimeClass TMyNumberText::kRuntimeClass =
    os::DeclareClass<TMyNumberText, TNumberText>("TMyNumberText");
const os::RuntimeClass TPictureNumberText::kRuntimeClass =
    os::DeclareClass<TPictureNumberText, TNumberText>("TPictureNumberText");
const os::RuntimeClass TPictureText::kRuntimeClass =
    os::DeclareClass<TPictureText, TStaticText>("TPictureText");
const os::RuntimeClass TMyStaticText::kRuntimeClass =
    os::DeclareClass<TMyStaticText, TStaticText>("TMyStaticText");
const os::RuntimeClass TNoHiliteText::kRuntimeClass =
    os::DeclareClass<TNoHiliteText, TStaticText>("TNoHiliteText");
const os::RuntimeClass TDropShadowText::kRuntimeClass =
    os::DeclareClass<TDropShadowText, TPictureText>("TDropShadowText");
const os::RuntimeClass TDropShadowNumberText::kRuntimeClass =
    os::DeclareClass<TDropShadowNumberText, TPictureNumberText>("TDropShadowNumberText");
const os::RuntimeClass TDeluxeText::kRuntimeClass = os::DeclareClass<TDeluxeText, TTEView>("TDeluxeText");
const os::RuntimeClass TInfoBarText::kRuntimeClass =
    os::DeclareClass<TInfoBarText, TDeluxeText>("TInfoBarText");
const os::RuntimeClass TInfoBarPictureText::kRuntimeClass =
    os::DeclareClass<TInfoBarPictureText, TInfoBarText>("TInfoBarPictureText");

void RegisterTextWidgetClasses()
{
    for (const os::RuntimeClass* cls :
         {&TMyNumberText::kRuntimeClass, &TPictureNumberText::kRuntimeClass, &TPictureText::kRuntimeClass,
          &TMyStaticText::kRuntimeClass, &TNoHiliteText::kRuntimeClass, &TDropShadowText::kRuntimeClass,
          &TDropShadowNumberText::kRuntimeClass, &TDeluxeText::kRuntimeClass, &TInfoBarText::kRuntimeClass,
          &TInfoBarPictureText::kRuntimeClass})
        os::detail::RegisterClass(cls);
}

TInfoBarText* gInfoBar = nullptr;
uint32_t gInfoBarTextsGiven = 0;
COLORREF gDropShadowNumberColor = 0;

namespace {

constexpr int16_t kInfoBarTextSize = 12;
// The text keeps this much of the bar clear left and right of it (a glyph's overhang and the shadow's pixel
// stay off the frame: the last letter of a right-aligned line stood on it).
constexpr int32_t kInfoBarSideInset = 4;
// The text keeps this much of the bar clear above and below it, the shadow's pixel besides, so that its
// lines do not run onto the bar's edge (a descender's tail stood on the border).
constexpr int32_t kInfoBarEndMargin = 1;
constexpr int32_t kInfoBarReserve = 2 * kInfoBarEndMargin + 1; // the margins and the shadow's pixel
constexpr int32_t kInfoBarBodyReserve = 2 * kInfoBarEndMargin; // the smaller types': they have no shadow
constexpr int16_t kRightJustified = -1;

Rect Moved(const Rect& r, int32_t dh, int32_t dv)
{
    return Rect{r.left + dh, r.top + dv, r.right + dh, r.bottom + dv};
}

} // namespace

// ---- Number texts ----

int32_t TMyNumberText::GetValue()
{
    return ParseDecimal(GetText());
}

// ---- Drop-shadow texts ----

void TDropShadowText::Draw(const Rect& rect)
{
    // The second copy reaches one pixel left of and above the frame.
    Rect clip = GetFocusClip();
    --clip.left;
    --clip.top;
    SetFocusClip(clip);
    TStaticText::Draw(rect);
    SetForeColorIfChanged(fSecondColor);
    DrawTextAt(GetText(), Moved(GetInsetExtent(), -1, -1), fJustification);
}

void TDropShadowNumberText::Draw(const Rect& rect)
{
    TEditText::Draw(rect);
    SetForeColorIfChanged(fSecondColor);
    DrawTextAt(GetText(), Moved(GetInsetExtent(), -1, -1), fJustification);
}

// ---- TDeluxeText ----

void TDeluxeText::Init(TView* superView, Point location, Point size, const Rect& inset,
                       const TextStyleRec& style, int16_t justification)
{
    InitWithStyle(superView, location, size, 0, 0, inset, style, justification);
    fTextColor = style.fColor;
    SetActive(false);
}

void TDeluxeText::SetActive(bool active)
{
    fActive = active ? 1 : 0;
    SetEnabledRedraw(active, false);
}

void TDeluxeText::SetTextFromStringId(int32_t stringId)
{
    std::string text;
    if (gResourceMgr) gResourceMgr->GetString(text, stringId);
    SetText(text, true);
}

void TDeluxeText::SetStyle(int16_t face, int16_t size, int32_t colorId)
{
    const TextStyleRec style = MakeTextStyle(face, size, colorId);
    fTextColor = style.fColor;
    SetTextStyle(style, true);
}

void TDeluxeText::SetTextStyleRec(const TextStyleRec& style, bool redraw)
{
    fTextColor = style.fColor;
    SetTextStyle(style, redraw);
}

void TDeluxeText::SetTextFromList(int32_t list, int32_t index)
{
    TStaticText::SetText(ListItemText(list, index - 1), false);
    ForceRedraw();
}

void TDeluxeText::SetText(const std::string& text, bool redraw)
{
    TStaticText::SetText(text, false);
    if (redraw) ForceRedraw();
}

void TDeluxeText::SetTextChars(const char* text)
{
    TStaticText::SetText(text ? text : "", false);
}

int32_t TDeluxeText::CentreVertically(bool redraw)
{
    fInset.top = 0;
    fInset.bottom = 0;
    const int32_t height = GetTextHeight();
    if (height < fSize.v) {
        fInset.top = (fSize.v - height) / 2;
        fInset.bottom = fInset.top;
    }
    if (redraw) ForceRedraw();
    return height;
}

void TDeluxeText::DoPostCreate(int32_t context)
{
    TTEView::DoPostCreate(context);
    fSecondByte = 0;
    SetActive(false);
}

void TDeluxeText::Draw(const Rect& rect)
{
    (void)rect;
    const Rect inset = GetInsetExtent();
    // An information bar's help set in the body type has no shadow: a pixel's shadow doubles the thin
    // strokes of the small body face, and the letters run together.
    // Nor has its compact type, for the same reason.
    const auto* bar = dynamic_cast<const TInfoBarText*>(this);
    const bool bodyType = bar && ((fTextStyle.fFamily == MakeTextStyle(0, kBodyTextSize, 0).fFamily &&
                                   fTextStyle.fFamily != bar->fFullFamily) ||
                                  bar->fCompact);
    if (fShadowFlag && !bodyType) {
        SetForeColor(fShadowColor);
        DrawTextAt(fText, Moved(inset, 1, 1), fJustification);
    }
    SetForeColor(fTextColor);
    DrawTextAt(fText, inset, fJustification);
}

// ---- The info bar ----

TInfoBarText::~TInfoBarText()
{
    if (gInfoBar == this) gInfoBar = nullptr;
}

void TInfoBarText::Free()
{
    if (gInfoBar == this) gInfoBar = nullptr;
    TView::Free();
}

void TInfoBarText::ShowText(const std::string& text)
{
    ++gInfoBarTextsGiven;
    fSourceRect = Rect{};
    fOwnWords = !text.empty() && !PointerPassRunning();
    SetTextNoRedraw(text);
    FitTextToBar();
    CentreVertically(true);
}

void TInfoBarText::ShowTextFor(const std::string& text, const Rect& source)
{
    ++gInfoBarTextsGiven;
    if (source == fSourceRect) return;
    fSourceRect = source;
    fOwnWords = !text.empty() && !PointerPassRunning();
    SetTextNoRedraw(text);
    FitTextToBar();
    CentreVertically(true);
}

void TInfoBarText::ClearText()
{
    if (fText.empty()) return;
    ShowText(std::string());
}

void TInfoBarText::FitTextToBar()
{
    fInset.left = std::max(fInset.left, kInfoBarSideInset);
    fInset.right = std::max(fInset.right, kInfoBarSideInset);
    if (fFullSize <= 0) {
        fFullSize = fTextStyle.fSize;
        fFullFamily = fTextStyle.fFamily;
    }
    TextStyleRec style = fTextStyle;
    style.fSize = fFullSize;
    style.fFamily = fFullFamily;
    SetTextStyle(style, false);
    fCompact = false;
    // The bar's own type where it holds the text. Every other text takes the bar's one smaller type, chosen
    // by the bar's height alone (not by the text), so that one bar shows its longer texts in one look: the
    // body type where two of its lines stand in the bar with their margins, else the compact type, whose
    // lines, without a shadow, fit the bar's lower height. Only a text longer than two lines of the body
    // type takes the compact type in a bar that gives the body type.
    fWhole = GetTextHeight() + kInfoBarReserve <= fSize.v;
    if (fWhole) return;
    if (BodyTypeTakesTwoLines()) {
        style.fFamily = MakeTextStyle(0, kBodyTextSize, 0).fFamily;
        style.fSize = kBodyTextSize;
        SetTextStyle(style, false);
        fWhole = GetTextHeight() + kInfoBarBodyReserve <= fSize.v;
        if (fWhole) return;
    }
    fCompact = true;
    fWhole = FitTextCompactly(*this, kInfoBarBodyReserve);
}

bool TInfoBarText::BodyTypeTakesTwoLines() const
{
    const int32_t line =
        os::MeasureTextBox(MakeFont(MakeTextStyle(0, kBodyTextSize, 0)), 32767, "Xj", os::kTextWordBreak).y;
    return 2 * line + kInfoBarBodyReserve <= fSize.v;
}

bool TInfoBarText::HoldsInBodyType(const std::string& text) const
{
    // As GetTextHeight measures, in the body type, with the side insets the bar keeps; in a font of its own,
    // so that the style cache's font (which a caller may be drawing with) stays as it is.
    const int32_t width =
        fSize.h - std::max(fInset.left, kInfoBarSideInset) - std::max(fInset.right, kInfoBarSideInset);
    const os::IntPoint size =
        os::MeasureTextBox(MakeFont(MakeTextStyle(0, kBodyTextSize, 0)), width, text, os::kTextWordBreak);
    return BodyTypeTakesTwoLines() && size.y + kInfoBarBodyReserve <= fSize.v;
}

void TInfoBarText::SetTextStyleRec(const TextStyleRec& style, bool redraw)
{
    fFullSize = style.fSize;
    fFullFamily = style.fFamily;
    TDeluxeText::SetTextStyleRec(style, false);
    // The text the bar shows is fitted anew in its new type, as ShowText fits it: a screen's set-up gives the
    // bar its type again with the last words still on it (the map's at each refresh), and the text's box was
    // centred for the type it had (the compact type's one line in the map's bar, where the bar's own type
    // takes two lines, the second cut).
    if (!fText.empty()) {
        FitTextToBar();
        CentreVertically(false);
    }
    if (redraw) Redraw(nullptr);
}

void TInfoBarText::SetColors(int32_t textColorId, int32_t shadowColorId)
{
    SetTextStyleRec(MakeTextStyle(0, kInfoBarTextSize, shadowColorId), false);
    SetJustification(kRightJustified, false);
    fSourceRect = Rect{};
    fTextColor = ColorIdToColorRef(textColorId);
    fShadowColor = ColorIdToColorRef(shadowColorId);
    fShadowFlag = 1;
}

void TInfoBarText::SetDefaultColors()
{
    SetColors(kColorIdInfoText, kColorIdInfoShadow);
}

void TInfoBarPictureText::ShowText(const std::string& text)
{
    ++gInfoBarTextsGiven;
    fSourceRect = Rect{};
    fOwnWords = !text.empty() && !PointerPassRunning();
    const Rect frame = GetFrame();
    if (fSuperView) fSuperView->InvalidateRect(&frame);
    SetTextNoRedraw(text);
    FitTextToBar();
    ForceRedraw();
}

void TInfoBarPictureText::ShowTextFor(const std::string& text, const Rect& source)
{
    ++gInfoBarTextsGiven;
    if (source == fSourceRect) return;
    fSourceRect = source;
    fOwnWords = !text.empty() && !PointerPassRunning();
    const Rect frame = GetFrame();
    if (fSuperView) fSuperView->InvalidateRect(&frame);
    SetTextNoRedraw(text);
    FitTextToBar();
    ForceRedraw();
}
