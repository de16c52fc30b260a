// A true-colour picture shown over the frame, scaled into a rectangle of frame pixels: a movie window's
// picture, painted by itself and not part of the 8-bit frame. The SDL window draws it over the frame; the
// headless back end only keeps it, for the tests.
#pragma once

#include <cstdint>
#include <vector>

namespace os {

struct FrameOverlay {
    int fLeft = 0; // frame pixels
    int fTop = 0;
    int fWidth = 0;
    int fHeight = 0;
    int fPictureWidth = 0;
    int fPictureHeight = 0;
    std::vector<uint32_t> fArgb; // 0xAARRGGBB, top row first, fPictureWidth x fPictureHeight
};

// One at a time; a new one replaces it. Refused (false) when the picture's size does not match its pixels or
// an area is empty.
bool ShowFrameOverlay(FrameOverlay overlay);
void ClearFrameOverlay();
const FrameOverlay* CurrentFrameOverlay(); // none while no overlay shows
int FrameOverlayCount();                   // pictures shown since the back end started

} // namespace os
