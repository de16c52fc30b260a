// Fitting a text to its pane.
#include "framework/TextFit.h"

#include "framework/USmallViews.h"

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
