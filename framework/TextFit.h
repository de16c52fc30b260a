// Fitting a text to its pane: the type set smaller until the word-wrapped text fits the pane's height.
#pragma once

#include <cstdint>

class TStaticText;

// The screens' body type, in points (set in the body face, 14 pixels a line at 640 x 480), and the smallest
// size of the screens' heading face whose small letters do not run together. No screen's own text is set
// smaller than these.
constexpr int16_t kBodyTextSize = 10;
constexpr int16_t kSmallestHeadingSize = 11;

// The type a point smaller at a time, not below the smallest size, until the word-wrapped text fits the
// view's height less `reserve` pixels (a text taller than its pane is cut at the bottom); no redraw. Given a
// starting size the type is first set back to it (a pane whose texts change).
void ShrinkTextToFit(TStaticText& text, int16_t smallestSize, int16_t startSize = 0, int32_t reserve = 0);
// The type set back to its starting size, then a point smaller at a time while its small letters stay
// legible (kSmallestHeadingSize), then the screens' body type in its own, narrower face, until the
// word-wrapped text fits the view's height less `reserve`; no redraw. A text that does not fit in the body
// type either is cut: it is too long for its pane.
void FitTextLegibly(TStaticText& text, int16_t startSize, int32_t reserve = 0);
// The type a point smaller at a time, not below the smallest size, until the text stands on one line within
// the view's width less its insets (a one-line pane whose type fills its height); no redraw.
void ShrinkTextToWidth(TStaticText& text, int16_t smallestSize);
