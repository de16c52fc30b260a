// A movie window: plays a movie file's pictures over a rectangle of the frame at the movie's own rate, with
// its sound through the audio layer, and tells its parent window when it starts and stops, as the host's
// movie window sends its mode. The headless back end decodes every picture as it falls due and counts it,
// without showing it anywhere but in the frame overlay the tests read.
#pragma once

#include "oslayer/App.h"
#include "oslayer/Gfx.h"
#include "oslayer/MovieReader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace os::video {

// The modes a movie window tells its parent (the message's lParam).
constexpr intptr_t kModeStopped = 525;
constexpr intptr_t kModePlaying = 526;

class MoviePlayer {
public:
    // `parent` gets `notifyMessage` with the new mode in lParam (posted) when the movie starts or stops.
    MoviePlayer(TargetId parent, uint32_t notifyMessage);
    ~MoviePlayer(); // closes the movie
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    // Opens the file to show in `area` (frame pixels): at its own size, centred, scaled down to fit when it
    // is larger. False, and nothing open, when it cannot be read.
    bool Open(const std::string& path, const IntRect& area);
    // Shows the first picture and plays from there; false without an open movie.
    bool Play();
    // Stops playing (the picture stays until Close) and tells the parent; false when nothing played.
    bool Stop();
    // Stops without telling the parent and forgets the movie; its picture leaves the frame.
    void Close();

    bool IsPlaying() const { return fPlaying; }
    size_t FramesShown() const { return fShown; }

    // Called by the player's own timer: shows the picture that falls due now, and stops at the end.
    void Step();

private:
    void ShowPicture();
    bool Halt(); // stops without telling the parent

    TargetId fParent;
    uint32_t fNotifyMessage;
    TargetId fReceiver; // the player's own receiver of its timer
    std::string fPath;
    std::unique_ptr<MovieReader> fReader;
    IntRect fShownArea;
    bool fPlaying = false;
    uint32_t fStartMs = 0;
    size_t fShown = 0;
};

// What the movie windows have done, for the tests and the end-to-end runs: each movie asked for, whether it
// opened, how many pictures it holds and how many were shown before it stopped.
struct MovieRecord {
    std::string fPath;
    bool fOpened = false;
    size_t fFrameCount = 0;
    size_t fFramesShown = 0;
    bool fFinished = false; // played to its last picture (not stopped by a click or a key)
};
const std::vector<MovieRecord>& MovieLog();
void ClearMovieLog();

} // namespace os::video
