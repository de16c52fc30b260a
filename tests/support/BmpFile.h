// A picture a test keeps for a person to look at, as a BMP file (the game itself writes none).
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "oslayer/Gfx.h"

namespace bmpfile {

inline bool Write(const os::Image& image, const std::string& path)
{
    const std::vector<uint8_t> bytes = os::EncodeBmp(image);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}

} // namespace bmpfile
