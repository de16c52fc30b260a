// Fitting a text to its pane.
#include "framework/TextFit.h"

#include <algorithm>

#include "framework/USmallViews.h"
#include "framework/UUtilities.h"
#include "platform/QuickDraw.h"

void ShrinkTextToFit(TStaticText& text, int16_t smallestSize, int16_t startSize, int32_t reserve)
{
    TextStyleRec style = text.fTextStyle;
    if (startSize > 0 && style.fSize != startSize) {
        style.fSize = startSize;
        text.SetTextStyle(style, false);
    }
    while (style.fSize > smallestSize && text.GetTextHeight() + reserve > text.fSize.v) {
        --style.fSize;
        text.SetTextStyle(style, false);
    }
}

namespace {

bool Fits(TStaticText& text, int32_t reserve)
{
    return text.GetTextHeight() + reserve <= text.fSize.v;
}

// The text in the face and size of the style given, its colour and face flags kept.
void SetFaceAndSize(TStaticText& text, const TextStyleRec& face)
{
    TextStyleRec style = text.fTextStyle;
    style.fFamily = face.fFamily;
    style.fSize = face.fSize;
    text.SetTextStyle(style, false);
}

} // namespace

bool FitTextLegibly(TStaticText& text, int16_t startSize, int32_t reserve)
{
    // From the starting size's own face: a pane whose earlier text fell to the body face would otherwise keep
    // it, and its fit would depend on the text it showed before.
    SetFaceAndSize(text, MakeTextStyle(0, startSize, 0));
    ShrinkTextToFit(text, std::min(startSize, kSmallestHeadingSize), startSize, reserve);
    if (Fits(text, reserve)) return true;
    SetFaceAndSize(text, MakeTextStyle(0, kBodyTextSize, 0));
    return Fits(text, reserve);
}

bool FitTextCompactly(TStaticText& text, int32_t reserve)
{
    // The heading face (MakeTextStyle gives it from 12 points): the body face's small letters at this size
    // stand four pixels high and run together.
    constexpr int16_t kHeadingFaceSize = 12;
    TextStyleRec compact = MakeTextStyle(0, kHeadingFaceSize, 0);
    compact.fSize = kCompactTextSize;
    SetFaceAndSize(text, compact);
    return Fits(text, reserve);
}

void ShrinkTextToWidth(TStaticText& text, int16_t smallestSize)
{
    TextStyleRec style = text.fTextStyle;
    const int32_t room = text.fSize.h - text.fInset.left - text.fInset.right;
    while (style.fSize > smallestSize && GetFontForStyle(style).MeasureWidth(text.GetText()) > room) {
        --style.fSize;
        text.SetTextStyle(style, false);
    }
}
