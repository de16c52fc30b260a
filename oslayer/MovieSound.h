// A movie's sound through the audio layer: samples in the voices' format played once at full loudness,
// beside the music (which fades out while a movie plays). The headless log gets "movie sound SECONDS" and
// "movie sound stop".
#pragma once

#include <cstdint>
#include <vector>

namespace os::audio {

// Replaces the movie sound that plays; false when the audio is closed.
bool PlayMovieSound(std::vector<int16_t> samples);
void StopMovieSound();
bool MovieSoundPlaying();

} // namespace os::audio
