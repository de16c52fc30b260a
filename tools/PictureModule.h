// The 8-bit pictures of a game folder's picture module, read back for the tools that lay them out as the
// screens will (the map renderer, the industry renderer).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/CDib.h"
#include "tools/Pictures.h"

namespace tools {

struct ModulePicture {
    int32_t fWidth = 0, fHeight = 0;
    std::vector<uint8_t> fPixels; // top row first
};

class PictureModule {
public:
    // Reads the pictures of the numbers given (those missing are skipped) and the palette of the first.
    // False with the reason when the module cannot be read.
    bool Load(const std::string& path, const std::vector<int>& ids, std::string* error);

    const ModulePicture* Find(int id) const;
    const LogPalette& Palette() const { return fPalette; }
    // Copies w x h pixels from (sx, sy) of the picture to (ox, oy); with transparent set the pixels of
    // index 16 are left out. Pixels outside the picture are not copied.
    void Copy(Canvas& out, int id, int sx, int sy, int w, int h, int ox, int oy, bool transparent) const;

    static constexpr uint8_t kTransparent = 16;

private:
    std::map<int, ModulePicture> fPictures;
    LogPalette fPalette;
};

// Writes an 8-bit picture as a BMP file; false with the reason on failure.
bool WriteBmp(const std::string& path, const Canvas& picture, const LogPalette& palette, std::string* error);

} // namespace tools
