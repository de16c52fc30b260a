// Music files for the tests: a sine tone written as Ogg Vorbis with the library's own encoder.
#pragma once

#include <string>

namespace testsupport {

// Writes `seconds` of a tone at `rate` samples a second over `channels` channels; false when it could not.
bool WriteOggTone(const std::string& path, int rate, int channels, double seconds, double frequency = 440.0);

} // namespace testsupport
