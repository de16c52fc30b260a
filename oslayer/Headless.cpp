// The headless window back end: no display, a virtual clock, input from a script, the frame kept as bytes.
#include "oslayer/Headless.h"

#include "oslayer/Bytes.h"
#include "oslayer/Clock.h"
#include "oslayer/Fs.h"
#include "oslayer/WindowBackend.h"

#include <algorithm>
#include <cstdio>

namespace os::headless {

namespace {

// Lives beyond the back end, so a test can still read the frame after the back end stopped.
struct HeadlessState {
    // A new back end does not clear this, so inputs queued before it starts are still delivered;
    // only delivery and ClearInput remove entries.
    std::vector<ScriptedInput> fScript; // time order
    std::vector<uint8_t> fFrame;
    FramePalette fPalette{};
    int fPresentCount = 0;
    int fBeepCount = 0;
    bool fWindowOpen = false;
    bool fInFront = true; // no other program's window is in front
    bool fUnscripted = false; // the next back ends keep real time and have no pointer
};

// Built on the first call and shared by the back end and the free functions below, so inputs can
// be queued before a back end exists.
HeadlessState& State()
{
    static HeadlessState state;
    return state;
}

} // namespace
} // namespace os::headless

namespace os {
void DeliverInput(const headless::ScriptedInput& input)
{
    using headless::InputKind;
    switch (input.fKind) {
    case InputKind::kMouseMove:
        PostMouseMove(input.fX, input.fY);
        break;
    case InputKind::kMouseDown:
        PostMouseButton(input.fButton, true, input.fX, input.fY);
        break;
    case InputKind::kMouseUp:
        PostMouseButton(input.fButton, false, input.fX, input.fY);
        break;
    case InputKind::kKeyDown:
        PostKeyInput(input.fKey, true);
        break;
    case InputKind::kKeyUp:
        PostKeyInput(input.fKey, false);
        break;
    case InputKind::kChar:
        PostCharInput(static_cast<uint32_t>(input.fKey));
        break;
    case InputKind::kClose:
        PostCloseRequest();
        break;
    }
}
} // namespace os

namespace os::headless {
namespace {

class HeadlessBackend final : public WindowBackend {
public:
    HeadlessBackend()
    {
        // Headless time is virtual, so runs are repeatable and waiting costs nothing; a run that no script
        // drives keeps real time and sleeps through its waits instead.
        fUnscripted = State().fUnscripted;
        // A virtual clock that is already current stays in place, so a caller that installed its
        // own keeps control of time.
        if (!CurrentClock().IsVirtual() && !fUnscripted) fPrevious = SetCurrentClock(&fOwnClock);
        // True only when this object's clock was put in, which tells the destructor whether there
        // is anything to restore.
        fInstalledOwn = CurrentClock().IsVirtual() && &CurrentClock() == &fOwnClock;
        State().fPresentCount = 0;
        State().fBeepCount = 0;
        State().fFrame.clear();
        State().fPalette = FramePalette{};
        State().fWindowOpen = false;
        State().fInFront = true;
    }
    // The frame, palette and counts are left for later reading. The previous clock goes back here,
    // while fOwnClock still exists; otherwise the current clock would be a destroyed member.
    ~HeadlessBackend() override
    {
        State().fWindowOpen = false;
        if (fInstalledOwn) SetCurrentClock(fPrevious);
    }

    BackendKind Kind() const override { return BackendKind::kHeadless; }
    bool OpenWindow(std::string_view) override { return State().fWindowOpen = true; }
    void CloseWindow() override { State().fWindowOpen = false; }
    bool WindowOpen() const override { return State().fWindowOpen; }
    // A closed window is never in front, whatever SetWindowInFront last said.
    bool InFront() const override { return State().fWindowOpen && State().fInFront; }

    void Present(std::span<const uint8_t> pixels, const FramePalette& palette) override
    {
        // Copied, because the span only borrows the caller's pixels and PresentedFrame may be read
        // much later.
        State().fFrame.assign(pixels.begin(), pixels.end());
        State().fPalette = palette;
        ++State().fPresentCount;
    }

    // Returns without waiting for anyone: the answer is the next queued one, or else the first
    // button of the set, so kBoxYesNo with an empty queue gives kAnswerYes.
    int ShowBox(std::string_view title, std::string_view text, BoxKind kind, int buttons) override
    {
        return RecordMessageBox(title, text, kind, buttons);
    }

    void Beep() override { ++State().fBeepCount; }

    // A run without a script has no pointer: it is nowhere near the window.
    std::optional<IntPoint> PointerBeyondWindow() const override
    {
        if (!fUnscripted) return std::nullopt;
        return IntPoint{kNoPointer, kNoPointer};
    }

    void Inject(const ScriptedInput& input) override { DeliverInput(input); }

    // Delivers the leading run of inputs whose time has come. The script is in time order, so the
    // count can stop at the first future one: with times 100, 100 and 250 at time 100, two are
    // delivered and one stays.
    void Poll() override
    {
        auto& script = State().fScript;
        const uint32_t now = NowMs();
        size_t due = 0;
        while (due < script.size() && MsBetween(script[due].fAtMs, now) >= 0) ++due;
        // Copied out first: delivering may queue more input.
        const std::vector<ScriptedInput> ready(script.begin(), script.begin() + due);
        // Erased before delivery, so a Poll made from within a delivery cannot send these again.
        // What is queued meanwhile waits for the next Poll, even if already due.
        script.erase(script.begin(), script.begin() + due);
        for (const ScriptedInput& input : ready) DeliverInput(input);
    }

    // A negative timeout means no limit. The wait ends at the timeout or the next input, whichever
    // is sooner: at time 100 with an input at 120, timeouts of 50 and -1 both give a step of 20, a
    // timeout of 5 gives 5. The result is true even when nothing was delivered.
    bool Wait(int32_t timeoutMs) override
    {
        auto& script = State().fScript;
        const uint32_t now = NowMs();
        if (timeoutMs < 0 && script.empty()) return false; // nothing can ever arrive
        int32_t step = timeoutMs;
        if (!script.empty()) {
            int32_t untilInput = MsBetween(now, script.front().fAtMs);
            // An overdue input means no sleep at all, just the Poll.
            if (untilInput < 0) untilInput = 0;
            if (step < 0 || untilInput < step) step = untilInput;
        }
        if (step > 0) SleepMs(static_cast<uint32_t>(step));
        Poll();
        return true;
    }

private:
    static constexpr int kNoPointer = -100000; // frame pixels, far beyond every edge
    VirtualClock fOwnClock;
    // Set only when fOwnClock was installed.
    Clock* fPrevious = nullptr;
    bool fInstalledOwn = false;
    // Copied at construction, so a later SetRunsUnscripted does not change a back end already
    // running.
    bool fUnscripted = false;
};

} // namespace

void QueueInput(const ScriptedInput& input)
{
    // The reference is used for both the search and the insertion, which keeps the script sorted
    // as Poll and Wait require.
    auto& script = State().fScript;
    // After every input due at the same time or earlier, so equal times keep their queued order.
    const uint32_t now = NowMs();
    // Times are compared by their distance from one reading of the clock, so a clock that moves
    // during the search cannot change the order. At time 100, a new input for 100 joining 100 and
    // 150 has distance 0 against 0 and 50, and goes in between them.
    auto at = std::upper_bound(script.begin(), script.end(), input,
                               [now](const ScriptedInput& a, const ScriptedInput& b) {
                                   return MsBetween(now, a.fAtMs) < MsBetween(now, b.fAtMs);
                               });
    script.insert(at, input);
}

void QueueMouseMove(uint32_t atMs, int x, int y)
{
    QueueInput({atMs, InputKind::kMouseMove, x, y});
}

void QueueClick(uint32_t atMs, int x, int y, int button)
{
    // The press must be queued first: QueueInput keeps equal times in queued order, so the release
    // follows it.
    QueueInput({atMs, InputKind::kMouseDown, x, y, button});
    QueueInput({atMs, InputKind::kMouseUp, x, y, button});
}

void QueueKey(uint32_t atMs, int vk)
{
    // The fields are filled by position; the zeros stand for fX, fY and fButton, so a change to
    // the order in ScriptedInput must be followed here.
    QueueInput({atMs, InputKind::kKeyDown, 0, 0, 0, vk});
    QueueInput({atMs, InputKind::kKeyUp, 0, 0, 0, vk});
}

void QueueChar(uint32_t atMs, uint32_t code)
{
    QueueInput({atMs, InputKind::kChar, 0, 0, 0, static_cast<int>(code)});
}

void QueueClose(uint32_t atMs)
{
    QueueInput({atMs, InputKind::kClose});
}

void QueueMouseDown(uint32_t atMs, int x, int y, int button)
{
    QueueInput({atMs, InputKind::kMouseDown, x, y, button});
}

void QueueMouseUp(uint32_t atMs, int x, int y, int button)
{
    QueueInput({atMs, InputKind::kMouseUp, x, y, button});
}

void QueueKeyDown(uint32_t atMs, int vk)
{
    QueueInput({atMs, InputKind::kKeyDown, 0, 0, 0, vk});
}

void QueueKeyUp(uint32_t atMs, int vk)
{
    QueueInput({atMs, InputKind::kKeyUp, 0, 0, 0, vk});
}

void QueueText(uint32_t atMs, std::string_view text)
{
    // Going through uint8_t keeps bytes above 0x7F from being sign-extended where char is signed:
    // 0xE9 arrives as 233, not 0xFFFFFFE9.
    for (const char c : text) QueueChar(atMs, static_cast<uint8_t>(c));
}

void InjectInputNow(const ScriptedInput& input)
{
    // Skips the script, so it overtakes inputs still queued; with no active back end the input is
    // dropped.
    if (WindowBackend* backend = ActiveWindowBackend()) backend->Inject(input);
}

size_t PendingInputCount()
{
    return State().fScript.size();
}

void ClearInput()
{
    State().fScript.clear();
}

const std::vector<uint8_t>& PresentedFrame()
{
    // This is the live buffer: the next Present or a new back end changes it, so copy it to
    // compare two frames.
    return State().fFrame;
}

const FramePalette& PresentedPalette()
{
    return State().fPalette;
}

int PresentCount()
{
    return State().fPresentCount;
}

int BeepCount()
{
    return State().fBeepCount;
}

void SetWindowInFront(bool inFront)
{
    State().fInFront = inFront;
}

void SetRunsUnscripted(bool unscripted)
{
    State().fUnscripted = unscripted;
}

std::vector<uint8_t> EncodeBmp8(std::span<const uint8_t> topDownPixels, int width, int height,
                                const FramePalette& palette)
{
    // The signs are tested first, since a negative size would turn huge in the casts; size_t then
    // keeps the product from overflowing int. Surplus pixels are ignored.
    if (width <= 0 || height <= 0 || topDownPixels.size() < size_t(width) * size_t(height)) return {};
    constexpr uint32_t kFileHeader = 14, kInfoHeader = 40, kColours = 256;
    // Rounds the width up to a multiple of 4: 5 gives 8, while 640 stays 640.
    const uint32_t stride = (uint32_t(width) + 3u) & ~3u;
    // 14 + 40 + 1024 = 1078, where the pixels begin.
    const uint32_t offset = kFileHeader + kInfoHeader + kColours * 4;
    const uint32_t imageSize = stride * uint32_t(height);
    // The zero fill also supplies the row padding and the header fields not stored below.
    std::vector<uint8_t> out(offset + imageSize, 0);
    uint8_t* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    StoreU32LE(p + 2, offset + imageSize);
    StoreU32LE(p + 10, offset);
    StoreU32LE(p + 14, kInfoHeader);
    StoreU32LE(p + 18, uint32_t(width));
    StoreU32LE(p + 22, uint32_t(height)); // positive: rows bottom-up
    StoreU16LE(p + 26, 1);                // planes
    StoreU16LE(p + 28, 8);                // bits per pixel
    StoreU32LE(p + 30, 0);                // no compression
    StoreU32LE(p + 34, imageSize);
    StoreU32LE(p + 38, 2835); // 72 dots per inch
    StoreU32LE(p + 42, 2835);
    StoreU32LE(p + 46, kColours);
    StoreU32LE(p + 50, 0);
    uint8_t* table = p + kFileHeader + kInfoHeader;
    for (uint32_t i = 0; i < kColours; ++i) {
        table[i * 4 + 0] = palette[i].fBlue;
        table[i * 4 + 1] = palette[i].fGreen;
        table[i * 4 + 2] = palette[i].fRed;
        table[i * 4 + 3] = 0;
    }
    for (int row = 0; row < height; ++row) {
        const uint8_t* src = topDownPixels.data() + size_t(row) * size_t(width);
        // Flips the rows: in an image of height 3, source row 0 lands in file row 2 and row 2 in
        // file row 0.
        uint8_t* dst = p + offset + size_t(height - 1 - row) * stride;
        std::copy(src, src + width, dst);
    }
    return out;
}

bool WriteFrameBmp(std::string_view path, std::string* error)
{
    // Also the case just after a new back end starts, as its constructor empties the frame.
    if (State().fFrame.empty()) {
        if (error) *error = "No frame has been presented";
        return false;
    }
    const std::vector<uint8_t> bytes =
        EncodeBmp8(State().fFrame, kFrameWidth, kFrameHeight, State().fPalette);
    return WriteWholeFile(path, bytes, error);
}

} // namespace os::headless

namespace os {

// Making the back end already has effects: it may replace the current clock, and it clears the
// last frame and the counts.
std::unique_ptr<WindowBackend> MakeHeadlessBackend()
{
    return std::make_unique<headless::HeadlessBackend>();
}

} // namespace os
