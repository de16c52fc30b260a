// Where the frame sits in a window of any size (scaled with its aspect kept, centred, bars around it) and how
// a window position maps back to a frame pixel.
#pragma once

#include "oslayer/Window.h"

namespace os {

struct FrameArea {
    int fLeft; // window pixels
    int fTop;
    int fWidth; // 0 when the window has no area
    int fHeight;
};

// The largest 4:3 rectangle inside the window, centred.
constexpr FrameArea FitFrame(int windowWidth, int windowHeight)
{
    if (windowWidth <= 0 || windowHeight <= 0) return FrameArea{0, 0, 0, 0};
    int width = windowWidth, height = windowHeight;
    // Compare in 64 bits: width * 480 against height * 640.
    if (int64_t(width) * kFrameHeight > int64_t(height) * kFrameWidth)
        width = static_cast<int>(int64_t(height) * kFrameWidth / kFrameHeight);
    else
        height = static_cast<int>(int64_t(width) * kFrameHeight / kFrameWidth);
    return FrameArea{(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

struct FramePoint {
    int fX;
    int fY;
};

// The frame pixel under window position (x, y); a position over the bars is held to the nearest edge
// pixel, so a pointer pushed against the side of the window still counts as at the frame's edge.
constexpr FramePoint WindowToFrame(const FrameArea& rect, int x, int y)
{
    if (rect.fWidth <= 0 || rect.fHeight <= 0) return FramePoint{0, 0};
    const int64_t dx = int64_t(x) - rect.fLeft, dy = int64_t(y) - rect.fTop;
    int64_t fx = dx < 0 ? -1 : dx * kFrameWidth / rect.fWidth;
    int64_t fy = dy < 0 ? -1 : dy * kFrameHeight / rect.fHeight;
    fx = fx < 0 ? 0 : fx >= kFrameWidth ? kFrameWidth - 1 : fx;
    fy = fy < 0 ? 0 : fy >= kFrameHeight ? kFrameHeight - 1 : fy;
    return FramePoint{static_cast<int>(fx), static_cast<int>(fy)};
}

// The frame point under window position (x, y) with the frame's scale carried on past its edges, for a
// pointer over the bars or outside the window: (-1, y) lies one frame pixel left of the frame, whatever
// the window's scale. The edge scrolling measures its zone in frame pixels from this.
constexpr FramePoint WindowToFrameBeyond(const FrameArea& rect, int x, int y)
{
    if (rect.fWidth <= 0 || rect.fHeight <= 0) return FramePoint{0, 0};
    auto floorDiv = [](int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    const int64_t fx = floorDiv((int64_t(x) - rect.fLeft) * kFrameWidth, rect.fWidth);
    const int64_t fy = floorDiv((int64_t(y) - rect.fTop) * kFrameHeight, rect.fHeight);
    constexpr int64_t kFar = 1 << 20; // far enough to count as away from every edge
    return FramePoint{static_cast<int>(fx < -kFar ? -kFar : fx > kFar ? kFar : fx),
                      static_cast<int>(fy < -kFar ? -kFar : fy > kFar ? kFar : fy)};
}

// The first window position whose pixel shows frame pixel (x, y): the inverse of WindowToFrame, so a
// frame point sent through the window comes back as the same point.
constexpr FramePoint FrameToWindow(const FrameArea& rect, int x, int y)
{
    // The smallest offset d with d * 640 / width >= x is ceil(x * width / 640); scaled down, the last
    // frame pixels have no window pixel of their own and take the last one.
    int64_t dx = (int64_t(x) * rect.fWidth + kFrameWidth - 1) / kFrameWidth;
    int64_t dy = (int64_t(y) * rect.fHeight + kFrameHeight - 1) / kFrameHeight;
    if (dx >= rect.fWidth) dx = rect.fWidth - 1;
    if (dy >= rect.fHeight) dy = rect.fHeight - 1;
    if (dx < 0) dx = 0;
    if (dy < 0) dy = 0;
    return FramePoint{static_cast<int>(rect.fLeft + dx), static_cast<int>(rect.fTop + dy)};
}

} // namespace os
