// Child surfaces of the one real window: the game view and each framework window's host are rectangles of
// 8-bit pixels over the 640 x 480 frame, composited back to front (topmost ones last) into the frame the
// window presents. Each surface is a message receiver: it gets WM_PAINT for what was invalidated, mouse
// messages in its own client coordinates (the one under the pointer, or the one holding the capture), and
// keys while it has the focus. Edit controls are child surfaces the layer draws itself.
#pragma once

#include "oslayer/App.h"
#include "oslayer/Gfx.h"
#include "oslayer/GfxRegion.h"
#include "oslayer/GfxText.h"
#include "oslayer/Window.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// A surface is addressed by the receiver id its messages go to; 0 is none.
using SurfaceId = TargetId;

// Creates a surface (hidden, enabled, not topmost, at the top of its siblings) with its rectangle in the
// parent's client coordinates (parent 0: the frame itself). Its pixels start as index 0.
SurfaceId CreateSurface(const IntRect& rect, SurfaceId parent = 0);
// Destroys the surface and its children; a surface with the focus or the capture gives them up.
void DestroySurface(SurfaceId id);
void DestroyAllSurfaces();
bool SurfaceExists(SurfaceId id);

// Rectangle in the parent's client coordinates. The pixels move along (nothing to repaint, as the host
// copies a moved window's bits); a new size keeps the top-left pixels and invalidates the whole surface.
void SetSurfaceRect(SurfaceId id, const IntRect& rect);
IntRect GetSurfaceRect(SurfaceId id);
IntPoint SurfaceFrameOrigin(SurfaceId id); // the client area's top-left corner in frame pixels

// Showing a hidden surface invalidates all of it; hiding needs no repaint below, since every surface keeps
// its own pixels.
void ShowSurface(SurfaceId id, bool show);
bool IsSurfaceShown(SurfaceId id);
// A disabled surface takes no mouse input: a click on it goes to its parent (the frame, for a top-level
// surface); WM_ENABLE tells the surface of the change.
void EnableSurface(SurfaceId id, bool enable);
bool IsSurfaceEnabled(SurfaceId id);
// Topmost surfaces stay above every other one of their siblings.
void SetSurfaceTopmost(SurfaceId id, bool topmost);
bool IsSurfaceTopmost(SurfaceId id);
void BringSurfaceToTop(SurfaceId id);
// The top-level surfaces back to front as they are composited (topmost after the others).
std::vector<SurfaceId> SurfaceZOrder();
// The surface that gets a mouse press at this frame point (the capture aside), 0 for the frame itself.
SurfaceId SurfaceAtFramePoint(int x, int y);

// The surface's pixels (top-down, as large as its rectangle); the owner draws into them when painting.
Image* SurfacePixels(SurfaceId id);

// Invalidation never erases: the owner paints over what the pixels hold. rect is in client coordinates;
// null means the whole surface.
void InvalidateSurface(SurfaceId id, const IntRect* rect);
void InvalidateSurfaceRegion(SurfaceId id, const Region& region);
void ValidateSurface(SurfaceId id, const IntRect* rect);
Region SurfaceUpdateRegion(SurfaceId id); // what is still waiting for a WM_PAINT
// The region a WM_PAINT being handled is for; taken once, like the host's BeginPaint.
Region BeginSurfacePaint(SurfaceId id);
// Sends WM_PAINT at once when the surface has something to paint (the host's UpdateWindow).
void UpdateSurfaceNow(SurfaceId id);
// Paints every surface that has something to paint, as the loop does once nothing is posted, and presents
// the frame when it changed: for a program that keeps posting work and would otherwise show nothing new.
void PaintAndPresentNow();
// The owner changed pixels outside a paint: compose again before the loop idles.
void MarkSurfacesChanged();
// Composes every shown surface into the frame and presents it now (the loop does this by itself once
// nothing is left to paint). The frame holds index 0 where no surface covers it.
void ComposeAndPresent();
const std::vector<uint8_t>& ComposedFrame();
// The palette the composed frame is presented through.
void SetSurfacePalette(const FramePalette& palette);
const FramePalette& SurfacePalette();

// Mouse capture: while held, every mouse message goes to that surface, in its coordinates.
void SetSurfaceCapture(SurfaceId id);
void ReleaseSurfaceCapture();
SurfaceId GetSurfaceCapture();
// Keyboard focus: key and character messages go to this surface (0: to the frame). WM_KILLFOCUS and
// WM_SETFOCUS are sent to the old and the new one.
void SetFocusSurface(SurfaceId id);
SurfaceId GetFocusSurface();
// The pointer's position in frame pixels: its last move over the window, or where it is now once it has
// left the window (then possibly outside the frame); and a frame point in a surface's client coordinates.
IntPoint GetCursorFramePos();
// Where the pointer rests over the window, as its last mouse message put it (frame pixels); none before the
// first mouse message since the back end started, and none while the pointer is beyond the window.
std::optional<IntPoint> PointerOverWindow();
IntPoint FrameToSurface(SurfaceId id, IntPoint framePoint);

// ---- Captions ----

// A tool-window title bar the layer draws above a top-level surface's client area: the surface's rectangle
// stays its client area and the window grows upward by the caption. A press on the caption drags the window
// (its whole rectangle, caption included, kept inside the drag bounds, in frame pixels) and tells the
// surface WM_MOVE (lparam: the client area's new corner in the parent's coordinates) once it has moved. A
// click on the close box (a press and a release both on it) posts WM_CLOSE to the surface. Every press on the
// caption is told to the surface as WM_NCLBUTTONDOWN (wparam HTCAPTION or HTCLOSE, lparam the frame point),
// so its owner can bring it to the top.
constexpr int32_t kCaptionHeight = 15;
struct CaptionSpec {
    std::string fTitle;
    bool fCloseBox = false;
    Font fFont;           // an invalid font draws no title
    IntRect fDragBounds;  // empty: the whole frame
};
void SetSurfaceCaption(SurfaceId id, const CaptionSpec& caption);
void RemoveSurfaceCaption(SurfaceId id);
bool HasSurfaceCaption(SurfaceId id);
void SetSurfaceCaptionTitle(SurfaceId id, std::string_view title); // nothing for a surface without caption
std::string SurfaceCaptionTitle(SurfaceId id);
// In frame pixels; empty without a caption (or without a close box).
IntRect SurfaceCaptionRect(SurfaceId id);
IntRect SurfaceCloseBoxRect(SurfaceId id);
// The whole window in frame pixels: the client area and its caption.
IntRect SurfaceWindowFrameRect(SurfaceId id);

// ---- Edit controls ----

enum class EditAlign { kLeft = 0, kCenter = 1, kRight = 2 };

// A one-line edit control drawn by the layer over its parent's pixels with a transparent background and a
// one-pixel border. Typing (WM_CHAR) inserts at the caret, replacing the selection, up to the character
// limit; Backspace, Delete, Left, Right (Shift extends the selection), Home and End edit and move. Every
// change of the text sends the parent WM_COMMAND with EN_UPDATE. Line feed, Return and Escape typed into it
// are sent to its key-forward receiver as WM_KEYDOWN (the game's dialog keys) and are not inserted. A click
// takes the focus, puts the caret at the nearest character and tells the parent WM_PARENTNOTIFY. The text
// colour is asked of the parent with WM_CTLCOLOREDIT each time the control is drawn.
SurfaceId CreateEditControl(SurfaceId parent, uint32_t controlId, const IntRect& rect, EditAlign align);
void SetEditText(SurfaceId id, std::string_view text);
std::string GetEditText(SurfaceId id);
void SetEditLimit(SurfaceId id, int32_t maxChars); // typing stops there; set texts are not cut
int32_t GetEditLimit(SurfaceId id);
void SetEditAlign(SurfaceId id, EditAlign align);
// Selection from start to end (character positions, clamped; end -1 or past the text: its end); the caret
// is at the end, scrolled into view.
void SetEditSelection(SurfaceId id, int32_t start, int32_t end);
IntPoint GetEditSelection(SurfaceId id); // x start, y end
void SetEditFont(SurfaceId id, const Font& font);
void SetEditUserData(SurfaceId id, intptr_t data);
intptr_t GetEditUserData(SurfaceId id);
void SetEditKeyForward(SurfaceId id, TargetId receiver);
// Keys (virtual-key codes) the control leaves to the screen around it: pressed while it has the focus, each
// is sent to its key-forward receiver as WM_KEYDOWN, and the character it types next is not inserted.
void SetEditPassedKeys(SurfaceId id, std::vector<int> keys);

} // namespace os
