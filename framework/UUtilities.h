// The screens' small helpers: the text colour ids and text styles, setting up text views and help texts,
// worlds made from pictures, events posted to views, waiting, keys, text lines, files and texts cut to a
// pixel width. (`SetTextStyleDeep` lives with the view manager.)
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "framework/TView.h"

class TControl;
class TDropShadowNumberText;
class TDropShadowText;
class TStaticText;

namespace os {
class File;
}

// ---- Colours and styles ----

// The text colour ids: templates and code name text colours by these, never by palette index.
constexpr int32_t kFirstTextColorId = 11111;
constexpr int32_t kLastTextColorId = 11124;
constexpr int32_t kColorIdInfoText = 11116;   // the info bar's and the toolbar readouts' text
constexpr int32_t kColorIdInfoShadow = 11111; // and their shadow

// The COLORREF of a colour id: PALETTEINDEX of the id's palette index; any other value is itself a
// palette index (its low 16 bits).
COLORREF ColorIdToColorRef(int32_t colorId);
// Font 1 for 12 points or more, font 3 below; face plain whatever is asked; the colour by id.
TextStyleRec MakeTextStyle(int16_t face, int16_t size, int32_t colorId);
TextStyleRec MakeTextStyleEx(int16_t face, int16_t size, int32_t colorId, int16_t font);
// The current port's text font, face and size and its fore colour become those of the style.
void SetPortTextStyle(int16_t face, int16_t size, int32_t colorId);
void SetPortTextStyleEx(int16_t face, int16_t size, int32_t colorId, int16_t font);

// ---- Text views (none redraws) ----

// The view's style {font by size, plain, size, colour}, its justification and, when given, its text.
void SetupTextView(TView* view, int16_t face, int16_t size, int32_t colorId, int16_t justification,
                   const char* text);
// The same with entry `index` of string list `list` as the text.
void SetupTextViewFromList(TView* view, int16_t face, int16_t size, int32_t colorId, int16_t justification,
                           int32_t list, int32_t index);
// The same on the main game view's subview of that identifier.
void SetupTextViewById(FourCC identifier, int16_t face, int16_t size, int32_t colorId, int16_t justification,
                       const char* text);
// The display manager's main view's subview of that identifier; none when there is none.
TView* FindMainSubview(FourCC identifier);
// A drop-shadow text's style (face, size, style colour id) and its second colour (the colour drawn over
// the shadow).
void SetDropShadowTextStyle(TDropShadowText* view, int16_t face, int16_t size, int32_t secondColorId,
                            int32_t styleColorId);
void SetDropShadowNumberTextStyle(TDropShadowNumberText* view, int16_t face, int16_t size,
                                  int32_t secondColorId, int32_t styleColorId);

// ---- Help texts (what the info bar shows while the pointer rests on a view) ----

void SetViewHelpText(const std::string& text, TView* view);
void SetViewHelpText2(const std::string& text, TView* view);
// Entry `index` of string list `list` as the view's help text.
void SetHelpString(int32_t list, int32_t index, TView* view);
void SetHelpString2(int32_t list, int32_t index, TView* view);
void SetHelpStringById(int32_t list, int32_t index, FourCC identifier);
void SetHelpStringById2(int32_t list, int32_t index, FourCC identifier);
// The text as help text of the main view's subview of that identifier, which is returned (none when
// there is no such view).
TView* SetHelpTextById(const char* text, FourCC identifier);
TView* SetHelpTextById2(const char* text, FourCC identifier);

// ---- Pictures, events, timing, keys ----

// Whether some picture module holds the picture (the drawing layer stands a blank in for one that none
// holds).
bool PictureExists(int16_t pictureId);
// An 8-bit world of the picture's size holding the picture; none when the picture does not exist. The
// caller returns it with TDisplayMgr::DisposeWorld.
GWorldPtr MakeGWorldFromPicture(int16_t pictureId);
// A world of the size through the display manager when there is one (8-bit).
GWorldPtr NewWidgetWorld(const Rect& bounds);
// Copies a rectangle of a world (image rows counted from the top) onto the current port, transparent
// (palette index 16 left out) or plain; the rectangles are mirrored for the bottom-up world as the copy
// needs them.
void CopyWorldToPort(GWorldPtr world, const Rect& source, const Rect& destination, bool transparent);
// An image drawn onto a rectangle of frame coordinates: into the current world, or onto the screen through
// the focused view's clip less the excluded region (frame coordinates) when one is given. Pixels of the
// transparent index (when not -1) leave what is there.
void DrawImageInFrame(const os::Image& image, const Rect& frameRect, int32_t transparent,
                      RgnHandle excluded = nullptr);
// An event {number, number, source, the view} posted through the view's PostEvent: handled at once.
void PostViewEvent(TView* view, int32_t number, TEventHandler* source);
// Busy-waits n ticks: no message is handled meanwhile.
void WaitTicks(int32_t ticks);
// True while the key is held; code 2 (the right mouse button's) stands for the key D.
bool IsKeyDown(int32_t virtualKey);
// The index of the width bucket the value falls in: the widths are taken off the value in order while it
// stays at or above 0. A value beyond the sum of the widths gives the number of widths.
int32_t FindBucket(std::span<const int32_t> widths, int32_t value);
// The item of a string list the game's own way (item n is entry n + 1): through the view manager's link
// when the game installed one, else from the string module.
std::string ListItemText(int32_t list, int32_t item);
// Plays a sound effect the way buttons do (the sound player's default volume and voice).
void PlayWidgetSound(int32_t soundId);

// ---- Files and texts ----

// Reads one line: characters until `count` are read or the file ends; a 0, LF or CR ends the line and is
// stored as 0. The buffer holds count + 1 bytes and is always terminated. Returns the characters stored
// before the terminator.
int32_t ReadTextLine(char* buffer, int32_t count, os::File& file);
bool FileExists(const std::string& path);
// False when the file could not be deleted (missing or locked).
bool DeleteFileAt(const std::string& path);
// A dark slate with a light rim over the rectangle of the current port, as the pictures' wells lie under
// their light texts: what a view draws under a light text on pale paper. Leaves the fore colour black.
void PaintSlate(const Rect& rect);
// Cuts the text to the pixel width in the current port's text style, ending it with "..."; a text that
// cannot keep even one character before the dots becomes empty.
void TruncateTextToWidth(std::string& text, int32_t width);
// The program's error message for an internal error, through the view manager's message box.
std::string MakeErrorReport(int32_t codeA, int32_t codeB, int32_t where, const char* sourceFile, int32_t line,
                            const char* compileDate, const char* compileTime);
void ReportError(int32_t codeA, int32_t codeB, int32_t where, const char* sourceFile, int32_t line,
                 const char* compileDate, const char* compileTime);
