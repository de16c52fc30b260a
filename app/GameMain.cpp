// Start-up: picks the window back end, opens the window, shows the first frame and runs the message loop.
#include "app/GameMain.h"

#include "oslayer/App.h"
#include "oslayer/Fs.h"
#include "oslayer/Window.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kExitBadCommandLine = 2;

// A frame to show until the display manager draws the game's own: colour bars of the whole palette over a
// grey ramp, with a border so scaling and letterboxing are easy to judge by eye.
void DrawStartFrame(std::vector<uint8_t>& pixels, os::FramePalette& palette)
{
    for (int i = 0; i < 256; ++i) {
        // A 6 x 6 x 6 colour cube in the first 216 entries, then a grey ramp.
        if (i < 216)
            palette[i] = os::FrameColour{uint8_t(i / 36 * 51), uint8_t(i / 6 % 6 * 51), uint8_t(i % 6 * 51)};
        else
            palette[i] = os::FrameColour{uint8_t((i - 216) * 255 / 39), uint8_t((i - 216) * 255 / 39),
                                         uint8_t((i - 216) * 255 / 39)};
    }
    pixels.assign(size_t(os::kFrameWidth) * os::kFrameHeight, 0);
    for (int y = 0; y < os::kFrameHeight; ++y) {
        for (int x = 0; x < os::kFrameWidth; ++x) {
            uint8_t index;
            if (x < 4 || y < 4 || x >= os::kFrameWidth - 4 || y >= os::kFrameHeight - 4)
                index = 215; // white border
            else if (y < os::kFrameHeight * 3 / 4)
                index = uint8_t((x - 4) * 216 / (os::kFrameWidth - 8));
            else
                index = uint8_t(216 + (x - 4) * 40 / (os::kFrameWidth - 8));
            pixels[size_t(y) * os::kFrameWidth + x] = index;
        }
    }
}

} // namespace

StartOptions ParseStartOptions(int argc, char** argv)
{
    StartOptions options;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--headless") == 0) {
            options.fHeadless = true;
        } else if (std::strcmp(arg, "--game-dir") == 0) {
            if (i + 1 >= argc) {
                options.fError = "--game-dir needs a folder";
                break;
            }
            options.fGameDir = argv[++i];
        } else if (std::strncmp(arg, "--game-dir=", 11) == 0) {
            options.fGameDir = arg + 11;
        } else {
            options.fGameArgs.emplace_back(arg);
        }
    }
    return options;
}

int RunTalvorensia(int argc, char** argv)
{
    const StartOptions options = ParseStartOptions(argc, argv);
    if (!options.fError.empty()) {
        std::fprintf(stderr, "talvorensia: %s\n", options.fError.c_str());
        return kExitBadCommandLine;
    }
    if (!options.fGameDir.empty()) {
        if (!os::DirectoryExists(options.fGameDir)) {
            std::fprintf(stderr, "talvorensia: no game folder \"%s\"\n", options.fGameDir.c_str());
            return kExitBadCommandLine;
        }
        os::SetGameFolder(os::ResolvePath(options.fGameDir));
    }

    os::ResetApp();
    os::StartBackend(options.fHeadless ? os::BackendKind::kHeadless : os::BackendKind::kAuto);
    if (!os::OpenMainWindow("Talvorensia")) {
        std::fprintf(stderr, "talvorensia: cannot open the window\n");
        os::StopBackend();
        return 1;
    }

    // Stands in for the display manager's first frame until the game draws its own.
    std::vector<uint8_t> pixels;
    os::FramePalette palette{};
    DrawStartFrame(pixels, palette);
    os::PresentFrame(pixels, palette);

    // The game's idlers will run here; with nothing to do yet the loop sleeps until input arrives.
    const int code = os::RunLoop([] { return os::kIdleWait; });

    os::CloseMainWindow();
    os::StopBackend();
    return code;
}
