// Frame pictures for --frame-bmp.
#include "app/FrameShot.h"

#include "oslayer/App.h"
#include "oslayer/Fs.h"
#include "oslayer/Headless.h"
#include "oslayer/WindowMessages.h"
#include "platform/QuickDraw.h"

#include <cstdio>

namespace {

constexpr os::TargetId kFrameShotTarget = 0x7FFF0002; // our own receiver for the timed picture
std::string gShotPath;
FrameShotState gShotState = FrameShotState::kDue;

} // namespace

bool WriteFrameShot(const std::string& path, std::string* error)
{
    const os::Image& screen = ScreenImage();
    // The stride must equal the width because the pixels go to the encoder as one unbroken run of
    // width times height bytes; padded rows would skew the picture.
    if (screen.Width() != os::kFrameWidth || screen.Height() != os::kFrameHeight ||
        screen.Stride() != os::kFrameWidth || !screen.Bits()) {
        if (error) *error = "no frame has been drawn";
        return false;
    }
    os::FramePalette palette{};
    for (size_t i = 0; i < palette.size(); ++i) {
        const os::PaletteEntry& e = screen.fPalette.fEntries[i];
        palette[i] = {e.fRed, e.fGreen, e.fBlue};
    }
    const std::vector<uint8_t> bytes = os::headless::EncodeBmp8(
        std::span<const uint8_t>(screen.Bits(), size_t(os::kFrameWidth) * os::kFrameHeight), os::kFrameWidth,
        os::kFrameHeight, palette);
    return os::WriteWholeFile(path, bytes, error);
}

void ArmFrameShot(const std::string& path, int32_t afterMs, bool endsTheRun)
{
    gShotPath = path;
    gShotState = FrameShotState::kDue;
    // The lambda holds its own copy of endsTheRun, since it runs from the message loop after this
    // function has returned; the path is read from gShotPath at that time.
    os::SetMessageHandler(kFrameShotTarget, [endsTheRun](const os::Message& m) -> intptr_t {
        if (m.fMessage != os::WM_TIMER) return 0;
        // Stopped before the write, so one arming gives one picture.
        os::KillTimer(kFrameShotTarget, 1);
        std::string error;
        gShotState = WriteFrameShot(gShotPath, &error) ? FrameShotState::kWritten : FrameShotState::kFailed;
        if (gShotState == FrameShotState::kFailed)
            std::fprintf(stderr, "talvorensia: frame picture not written: %s\n", error.c_str());
        // Posted after a failed write too, so the run ends either way.
        if (endsTheRun) os::PostMessage(os::kMainWindowId, os::WM_CLOSE);
        return 0;
    });
    // A negative delay becomes 0; cast unclamped, -1 would be 4294967295 ms, about 49 days.
    os::SetTimer(kFrameShotTarget, 1, uint32_t(afterMs < 0 ? 0 : afterMs));
}

FrameShotState ArmedFrameShotState()
{
    return gShotState;
}

// Leaves gShotState as it was: disarmed before the timer message is handled, the picture still
// reads as kDue.
void DisarmFrameShot()
{
    os::KillTimer(kFrameShotTarget, 1);
    os::SetMessageHandler(kFrameShotTarget, {});
}
