// The provider pick dialog's background drawn in code: a paper panel with a caption plate, the sunk field
// behind the list of providers and the wells under its two buttons.
#pragma once

#include <cstdint>
#include <string>

#include "tools/ArtImage.h"

namespace tools {

// Recipe "providerpick": the dialog's background at the given size; an empty picture when the size is too
// small to hold the dialog's fields.
RgbaImage ProviderPickArt(const std::string& recipe, int32_t width, int32_t height);

} // namespace tools
