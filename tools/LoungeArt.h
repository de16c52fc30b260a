// The network lounge's pictures drawn in code: the lounge while waiting, its start button, the slot lights
// and power chips, the join dialog, the message window and its check boxes.
#pragma once

#include <cstdint>
#include <string>

#include "tools/ArtImage.h"

namespace tools {

// Recipe "lounge WHAT [N]": WHAT is screen, start, light (N 0-4: busy, ready, free, gone, out), chip (N the
// great power), join, message or box (N = 5 x power + state, the five states of a check box). An empty
// picture for a recipe it does not know.
RgbaImage LoungeArt(const std::string& recipe, int32_t width, int32_t height);

} // namespace tools
