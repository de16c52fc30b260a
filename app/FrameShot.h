// The frame as a picture file: what the game view drew last, written as an 8-bit BMP on request (our own
// --frame-bmp option), so people and tests can look at any screen, headless or not.
#pragma once

#include <cstdint>
#include <string>

// Writes the frame now; false (and why in error) when there is none yet or the file cannot be written.
bool WriteFrameShot(const std::string& path, std::string* error = nullptr);
// Writes the frame once, after the given milliseconds of the loop's clock; then, when `endsTheRun`, closes
// the main window (a headless run with nothing else to end it).
void ArmFrameShot(const std::string& path, int32_t afterMs, bool endsTheRun = false);
void DisarmFrameShot();
// What became of the armed picture.
enum class FrameShotState { kDue, kWritten, kFailed };
FrameShotState ArmedFrameShotState();
