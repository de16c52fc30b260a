// Movies for the tests: small Ogg Theora files made by the data set's movie writer, each picture split into
// a coloured top half and bottom half, the top's colour changing with the picture's number. Header only: the
// test folders that link the data-set builder (and so its encoder) include it.
#pragma once

#include "oslayer/MovieWriter.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace testsupport {

struct TestMovie {
    int fWidth = 48;
    int fHeight = 32;
    int fFramesPerSecond = 10;
    int fFrames = 5;
    double fSoundSeconds = 0.0; // a tone of this length, 0 none
};

// The picture colours: the top half of picture i, and the bottom half of every picture.
inline uint32_t TestMovieTop(int index)
{
    return index % 2 == 0 ? 0xFFD03020u : 0xFF30C040u;
}
constexpr uint32_t kTestMovieBottom = 0xFF2040C0u;

// The movie's bytes; empty when the writer refused it.
inline std::vector<uint8_t> MakeTestMovie(const TestMovie& movie)
{
    os::video::MovieInput input;
    input.fWidth = movie.fWidth;
    input.fHeight = movie.fHeight;
    input.fFramesPerSecond = movie.fFramesPerSecond;
    input.fFrameCount = movie.fFrames;
    input.fDrawFrame = [&movie](int index, std::vector<uint32_t>& argb) {
        for (int y = 0; y < movie.fHeight; ++y)
            for (int x = 0; x < movie.fWidth; ++x)
                argb[size_t(y) * size_t(movie.fWidth) + size_t(x)] =
                    y < movie.fHeight / 2 ? TestMovieTop(index) : kTestMovieBottom;
    };
    const size_t samples = size_t(movie.fSoundSeconds * 22050);
    for (size_t i = 0; i < samples; ++i)
        input.fSound.push_back(int16_t(8000 * std::sin(2 * std::numbers::pi * 440.0 * double(i) / 22050)));
    std::vector<uint8_t> bytes;
    if (!os::video::EncodeMovie(input, bytes, nullptr)) bytes.clear();
    return bytes;
}

inline bool WriteTestMovie(const std::string& path, const TestMovie& movie)
{
    const std::vector<uint8_t> bytes = MakeTestMovie(movie);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return !bytes.empty() && bool(out);
}

} // namespace testsupport
