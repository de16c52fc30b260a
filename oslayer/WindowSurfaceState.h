// The surfaces' shared state, for the surface and edit-control sources of the stand-in layer only.
#pragma once

#include "oslayer/WindowSurface.h"

#include <memory>
#include <string>
#include <vector>

namespace os::surface {

struct EditRec {
    uint32_t fControlId = 0;
    std::string fText;
    int32_t fLimit = 0x7FFFFFFE; // characters; the host's default is practically unlimited
    EditAlign fAlign = EditAlign::kLeft;
    int32_t fSelStart = 0; // the anchor
    int32_t fSelEnd = 0;   // the caret
    int32_t fScroll = 0;   // pixels the text is moved left so the caret stays in view
    Font fFont;
    intptr_t fUserData = 0;
    TargetId fKeyForward = 0;
    std::vector<int> fPassedKeys; // keys sent on to fKeyForward, not taken (SetEditPassedKeys)
    bool fCharPassed = false;     // a passed key was pressed: the character it types is not inserted
};

struct CaptionRec {
    CaptionSpec fSpec;
    bool fClosePressed = false; // the close box is held down with the pointer over it
};

// A caption being dragged (fGrab: the pointer from the window's corner, caption included) or its close
// box held.
struct CaptionTrack {
    SurfaceId fSurface = 0;
    bool fDragging = false; // false: the close box is tracked
    IntPoint fGrab;
};

struct SurfaceRec {
    SurfaceId fId = 0;
    SurfaceId fParent = 0;
    IntRect fRect; // in the parent's client coordinates
    bool fShown = false;
    bool fEnabled = true;
    bool fTopmost = false;
    Image fPixels;    // top-down, the size of fRect
    Region fUpdate;   // client coordinates, waiting for WM_PAINT
    Region fPainting; // handed to the WM_PAINT being delivered
    std::unique_ptr<EditRec> fEdit;
    std::unique_ptr<CaptionRec> fCaption; // top-level surfaces only
};

struct SurfaceState {
    std::vector<std::unique_ptr<SurfaceRec>> fSurfaces; // creation and raise order
    uint32_t fNextId = 0;
    SurfaceId fCapture = 0;
    SurfaceId fFocus = 0;
    std::vector<SurfaceId> fFocusBefore; // the surfaces that had the focus before, the latest last
    IntPoint fCursor;
    bool fCursorKnown = false; // a mouse message came since the routing was installed
    TargetId fKeyTarget = 0;      // where the last key press went
    size_t fQueuedBehindKey = 0;  // messages still to be taken that were queued when that key was taken
    CaptionTrack fTrack;
    bool fChanged = false;
    std::vector<uint8_t> fComposed;
    FramePalette fPalette{};
};

SurfaceState& State();
SurfaceRec* Find(SurfaceId id);
std::vector<SurfaceRec*> Children(SurfaceId parent);
IntPoint FrameOrigin(const SurfaceRec& rec);
void DrawEditControl(SurfaceRec& rec, std::vector<uint8_t>& frame, IntPoint origin);
uint8_t NearestIndex(const FramePalette& palette, uint8_t red, uint8_t green, uint8_t blue);
// Captions: what a mouse message on one does (true: the message was the caption's), and their drawing.
bool RouteCaptionMouse(Message& m, IntPoint framePoint);
void DrawCaption(const SurfaceRec& rec, std::vector<uint8_t>& frame, IntPoint origin);

} // namespace os::surface

namespace os {
// Installed and removed with the window back end.
void InstallSurfaceRouting();
void RemoveSurfaceRouting();
} // namespace os
