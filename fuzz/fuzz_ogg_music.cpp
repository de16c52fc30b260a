// Fuzz target: arbitrary bytes as a music track ("Music/Track<nn>.ogg"), opened and decoded into the voices'
// format as the mixer plays it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "oslayer/AudioMixer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<os::audio::MusicStream> music =
        os::audio::OpenOggMusicBytes(std::vector<uint8_t>(data, data + size));
    if (!music) return 0;
    // Long enough for any small input; a stream never gives more than it is asked for.
    std::vector<int16_t> out(4096);
    for (int i = 0; i < 256; ++i) {
        const size_t n = music->Read(out);
        if (n > out.size()) __builtin_trap();
        if (n < out.size()) break;
    }
    return 0;
}
