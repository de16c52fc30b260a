// Fitting a text to its pane.
#include "framework/TextFit.h"

#include "framework/USmallViews.h"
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

void ShrinkTextToWidth(TStaticText& text, int16_t smallestSize)
{
    TextStyleRec style = text.fTextStyle;
    const int32_t room = text.fSize.h - text.fInset.left - text.fInset.right;
    while (style.fSize > smallestSize && GetFontForStyle(style).MeasureWidth(text.GetText()) > room) {
        --style.fSize;
        text.SetTextStyle(style, false);
    }
}
