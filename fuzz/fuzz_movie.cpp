// Fuzz target: arbitrary bytes as a movie ("Movies/<name>.ogv"), read and every picture decoded as the movie
// window plays it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "oslayer/MovieReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto movie = os::video::MovieReader::Open(std::span<const uint8_t>(data, size));
    if (!movie) return 0;
    const size_t pixels = size_t(movie->Width()) * size_t(movie->Height());
    while (movie->NextFrame())
        if (movie->Picture().size() != pixels) __builtin_trap();
    if (movie->FramesRead() != movie->FrameCount()) __builtin_trap();
    return 0;
}
