// The drawing layer's own state, shared by its source files (not for other code).
#pragma once

#include <map>

#include "platform/QuickDraw.h"

namespace qd {

struct DrawState {
    Point fOrigin;                    // added on the screen port by the primitives that say so
    Point fPen;                       // device coordinates (the origin already added on the screen)
    Point fPenSize{1, 1};
    int16_t fPenMode = 0;
    os::Region fSavedClip;
    bool fRecording = false;
    os::Region fRecorded;
    RgnHandle fSpare = nullptr;       // the one-slot cache of TempRgn
    bool fFocused = false;
    const void* fFocusedView = nullptr;
    os::Region fFocusClip;            // window coordinates
    std::function<void()> fWaitHandler;
    os::Palette fPalette;
    os::Image fScreen;
    GDevice fMainDevice;
    GDevice* fMainDevicePtr = nullptr;

    // Text.
    TextStyleRec fStyle;              // the current text style; its colour is the text colour
    os::Font fStyleFont;
    bool fStyleStale = true;
    int32_t fRemakes = 0;
    TextStyleRec fCacheStyle;
    os::Font fCacheFont;
    bool fCacheStale = true;

    // Pictures.
    PictureLoader fLoader;
    PictureReleaser fReleaser;
    std::map<int16_t, std::shared_ptr<const os::Image>> fBlanks;
};

DrawState& State();
void ResetState();

// What the current device context draws into: the current world's image, or the screen image through
// the focus clip; no image when the screen port is current and no view is focused.
struct Target {
    os::Image* fImage = nullptr;
    const os::Region* fClip = nullptr;
    bool fScreen = false;
};
Target CurrentTarget();
bool ScreenPortCurrent();
uint8_t IndexOf(COLORREF color, const os::Image& image);
os::IntRect ToIntRect(const Rect& r);
Rect ToRect(const os::IntRect& r);

}  // namespace qd
