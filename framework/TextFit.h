// Fitting a text to its pane: the type set smaller until the word-wrapped text fits the pane's height.
#pragma once

#include <cstdint>

class TStaticText;

// The type a point smaller at a time, not below the smallest size, until the word-wrapped text fits the
// view's height less `reserve` pixels (a text taller than its pane is cut at the bottom); no redraw. Given a
// starting size the type is first set back to it (a pane whose texts change).
void ShrinkTextToFit(TStaticText& text, int16_t smallestSize, int16_t startSize = 0, int32_t reserve = 0);
// The type a point smaller at a time, not below the smallest size, until the text stands on one line within
// the view's width less its insets (a one-line pane whose type fills its height); no redraw.
void ShrinkTextToWidth(TStaticText& text, int16_t smallestSize);
