// Movie files: an Ogg stream of Theora pictures with an optional Vorbis sound track. The file is read whole
// (movies are short), its picture packets kept and decoded one by one as the movie plays; the sound is
// decoded at once into the voices' format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace os::video {

constexpr size_t kMaxMovieBytes = size_t(256) << 20; // a larger file is refused
constexpr int kMaxMovieSide = 2048;                  // pictures wider or taller are refused
constexpr double kMinFramesPerSecond = 0.5;
constexpr double kMaxFramesPerSecond = 120.0;
constexpr size_t kMaxMovieStreams = 16;       // logical streams looked at; the rest are skipped
constexpr double kMaxMovieSoundSeconds = 600; // sound beyond this is dropped

class MovieReader {
public:
    // Reads a movie from its bytes; none, with the reason, when they hold no Theora pictures this reader can
    // decode. A damaged or unusable sound track only leaves the movie silent.
    static std::unique_ptr<MovieReader> Open(std::span<const uint8_t> bytes, std::string* error = nullptr);
    static std::unique_ptr<MovieReader> OpenFile(const std::string& path, std::string* error = nullptr);
    ~MovieReader();
    MovieReader(const MovieReader&) = delete;
    MovieReader& operator=(const MovieReader&) = delete;

    int Width() const;  // the picture shown, in pixels
    int Height() const;
    double FramesPerSecond() const;
    size_t FrameCount() const; // pictures the file holds
    size_t FramesRead() const; // pictures NextFrame has given so far

    // Decodes the next picture into Picture(); false at the end. A picture that cannot be decoded shows the
    // one before it again, so the movie keeps its length.
    bool NextFrame();
    // 0xFFRRGGBB pixels, top row first, Width() x Height(); black before the first picture.
    const std::vector<uint32_t>& Picture() const;
    // The sound track in the voices' format (22050 samples a second, one channel); empty without one.
    const std::vector<int16_t>& Sound() const;

private:
    struct Impl;
    explicit MovieReader(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> fImpl;
};

} // namespace os::video
