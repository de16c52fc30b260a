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
// The type set back to its starting size in that size's own face (the face MakeTextStyle gives it), then a
// point smaller at a time while its small letters stay legible (kSmallestHeadingSize), then the screens' body
// type in its own, narrower face, until the word-wrapped text fits the view's height less `reserve`; no
// redraw. True when the text fits; a text that does not fit in the body type either is left in the body type,
// cut: it is too long for its pane.
bool FitTextLegibly(TStaticText& text, int16_t startSize, int32_t reserve = 0);

// The compact type: the heading face at 8 points, 10 pixels a line, whose small letters (5 pixels, in a
// broad sans face) stand apart when no shadow doubles their strokes. Only a pane whose box holds one or two
// lines of the body type and whose text the body type cannot hold there takes it (the map's information
// bar is one body line high): two of its lines fill a 21-pixel bar.
constexpr int16_t kCompactTextSize = 8;
// The text set in the compact type; true when the word-wrapped text fits the view's height less `reserve`
// (else it stays cut: it is too long for its pane even so); no redraw.
bool FitTextCompactly(TStaticText& text, int32_t reserve = 0);
// The type a point smaller at a time, not below the smallest size, until the text stands on one line within
// the view's width less its insets (a one-line pane whose type fills its height); no redraw.
void ShrinkTextToWidth(TStaticText& text, int16_t smallestSize);
