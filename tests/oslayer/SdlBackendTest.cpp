// The SDL back end under a real display (an Xvfb of the test's own where there is none), where it answers
// otherwise than the headless one: a full edit field beeps on the terminal's bell, the pointer takes the
// game's pictures, a window the display refuses is reported, and a box the display cannot show answers as
// Escape would.
#include "oslayer/App.h"
#include "oslayer/Headless.h"
#include "oslayer/MessageBox.h"
#include "oslayer/Window.h"
#include "oslayer/WindowSurface.h"

#include <gtest/gtest.h>

#include "tests/support/SdlDisplayRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using os::headless::InputKind;
using os::headless::ScriptedInput;

// Starts the back end asked for; false where it is not that one (no SDL on this display).
bool StartOn(os::BackendKind backend)
{
    os::StopBackend();
    os::ResetApp();
    os::headless::ClearInput();
    return os::StartBackend(backend) == backend;
}

// What stderr received while `run` ran.
template <typename Run>
std::string StderrOf(Run run)
{
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(fds[1], STDERR_FILENO);
    close(fds[1]);
    run();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string out;
    char buffer[256];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, size_t(n));
    close(fds[0]);
    return out;
}

struct TypedResult {
    std::string fText;
    int fBells = 0; // beeps: the headless count, or the bells SDL wrote to the terminal
    bool fPointerTaken = false;
};

// Types six letters into an edit field that holds four, and gives the pointer a picture of its own and back
// the standard arrow.
TypedResult TypeIntoAFullField(os::BackendKind backend)
{
    TypedResult out;
    if (!os::OpenMainWindow("Edit Test")) return out;
    const os::SurfaceId parent = os::CreateSurface({0, 0, 640, 480});
    os::ShowSurface(parent, true);
    const os::SurfaceId edit = os::CreateEditControl(parent, 42, {100, 100, 300, 124}, os::EditAlign::kLeft);
    os::ShowSurface(edit, true);
    os::SetEditLimit(edit, 4);
    os::SetFocusSurface(edit);
    const int beepsBefore = os::headless::BeepCount();
    const std::string bells = StderrOf([] {
        for (const char c : std::string("abcdef"))
            os::headless::InjectInputNow(ScriptedInput{0, InputKind::kChar, 0, 0, 0, static_cast<uint8_t>(c)});
        os::RunLoopFor(50);
    });
    out.fText = os::GetEditText(edit);
    out.fBells = backend == os::BackendKind::kSdl ? int(std::count(bells.begin(), bells.end(), '\a'))
                                                  : os::headless::BeepCount() - beepsBefore;
    std::vector<uint32_t> arrow(16 * 16, 0xFF000000u);
    const os::CursorHandle cursor = os::CreateColorCursor(arrow, 16, 16, 0, 0);
    os::SetWindowCursor(cursor);
    const bool taken = cursor != 0 && os::CurrentWindowCursor() == cursor;
    os::SetWindowCursor(0);
    out.fPointerTaken = taken && os::CurrentWindowCursor() == 0;
    os::DestroySurface(parent);
    os::CloseMainWindow();
    return out;
}

TEST(SdlBackendTest, AFullFieldBeepsAndThePointerTakesItsPictureUnderBothBackEnds)
{
    ASSERT_TRUE(StartOn(os::BackendKind::kHeadless));
    const TypedResult headless = TypeIntoAFullField(os::BackendKind::kHeadless);
    os::StopBackend();
    EXPECT_EQ(headless.fText, "abcd");
    EXPECT_EQ(headless.fBells, 2); // "e" and "f" found the field full
    EXPECT_TRUE(headless.fPointerTaken);

    TV_EXPECT_SAME_UNDER_SDL([&headless] {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!StartOn(os::BackendKind::kSdl)) return std::string("skip");
        const TypedResult sdl = TypeIntoAFullField(os::BackendKind::kSdl);
        os::StopBackend();
        std::string report;
        if (sdl.fText != headless.fText) report += "typed \"" + sdl.fText + "\"; ";
        if (sdl.fBells != headless.fBells) report += std::to_string(sdl.fBells) + " bells; ";
        if (!sdl.fPointerTaken) report += "the pointer kept its picture; ";
        return report.empty() ? std::string("same") : report;
    });
}

TEST(SdlBackendTest, ARefusedWindowIsReportedAndABoxThatCannotShowAnswersAsEscape)
{
    const auto sdlReport = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A visual the display does not have: X refuses the window.
        setenv("SDL_VIDEO_X11_WINDOW_VISUALID", "0x7ffffff0", 1);
        if (!StartOn(os::BackendKind::kSdl)) return std::string("skip");
        std::string report;
        const std::string said = StderrOf([&report] {
            if (os::OpenMainWindow("Refused")) report += "the window opened; ";
        });
        if (os::MainWindowOpen()) report += "a window is open; ";
        if (said.find("SDL_CreateWindow failed") == std::string::npos) report += "stderr said \"" + said + "\"; ";
        // The box opens a connection of its own to the display, which is gone now.
        unsetenv("DISPLAY");
        const struct {
            int fButtons;
            int fAnswer;
        } kCases[] = {{os::kBoxOk, os::kAnswerOk},
                      {os::kBoxOkCancel, os::kAnswerCancel},
                      {os::kBoxAbortRetryIgnore, os::kAnswerIgnore},
                      {os::kBoxYesNoCancel, os::kAnswerCancel},
                      {os::kBoxYesNo, os::kAnswerNo},
                      {os::kBoxRetryCancel, os::kAnswerCancel}};
        for (const auto& [buttons, answer] : kCases) {
            const int got = os::ShowMessageBox("Test", "No display to show this on.", os::BoxKind::kWarning, buttons);
            if (got != answer)
                report += "buttons " + std::to_string(buttons) + " answered " + std::to_string(got) + "; ";
        }
        os::StopBackend();
        return report.empty() ? std::string("same") : report;
    };
    TV_EXPECT_SAME_UNDER_SDL(sdlReport);
}

} // namespace
