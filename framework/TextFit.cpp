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

void FitTextLegibly(TStaticText& text, int16_t startSize, int32_t reserve)
{
    ShrinkTextToFit(text, std::min(startSize, kSmallestHeadingSize), startSize, reserve);
    if (text.GetTextHeight() + reserve <= text.fSize.v) return;
    TextStyleRec style = text.fTextStyle;
    const TextStyleRec body = MakeTextStyle(0, kBodyTextSize, 0);
    style.fFamily = body.fFamily;
    style.fSize = body.fSize;
    text.SetTextStyle(style, false);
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
