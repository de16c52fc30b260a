// The movie writer (the data-set builder's): pictures and a sound track encoded as an Ogg Theora file with Vorbis sound, the format
// the game's movie window plays. The same input gives the same bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace os::video {

struct MovieInput {
    int fWidth = 0; // pixels
    int fHeight = 0;
    int fFramesPerSecond = 15;
    int fFrameCount = 0;
    // Draws picture `index` as 0xFFRRGGBB pixels, top row first (fWidth x fHeight).
    std::function<void(int index, std::vector<uint32_t>& argb)> fDrawFrame;
    // The sound track in the voices' format (22050 samples a second, one channel); empty: none.
    std::vector<int16_t> fSound;
    int fQuality = 40; // the picture encoder's quality, 0-63
};

// Encodes the movie into `out`; false, with the reason, when the encoders refuse it.
bool EncodeMovie(const MovieInput& input, std::vector<uint8_t>& out, std::string* error);

} // namespace os::video
