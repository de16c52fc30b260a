// Reading a picture module's bitmaps back; see PictureModule.h.
#include "tools/PictureModule.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "oslayer/ResMod.h"

namespace tools {

// Looks each number up as a bitmap resource named "<id>.BMP" and keeps the ones it can decode. A
// picture that is absent, too short or not 8-bit is passed over silently, so true means only that
// the module opened; callers learn about a single picture from Find. A second Load adds to the
// pictures already held and leaves the palette as it was.
bool PictureModule::Load(const std::string& path, const std::vector<int>& ids, std::string* error)
{
    os::ResModule module;
    if (!module.LoadFile(path, error)) return false;
    for (int id : ids) {
        const std::span<uint8_t> dib = module.FindData(os::ResKey::Id(os::kResTypeBitmap),
                                                       os::ResKey::Name(std::to_string(id) + ".BMP"));
        if (dib.size() < 40) continue;
        const BitmapInfoHeader h = BitmapInfoHeader::Load(dib.data());
        // A zero colour count in an 8-bit bitmap header means the full table of 256.
        const uint32_t colours = h.fClrUsed ? h.fClrUsed : 256;
        // The height's sign gives only the row order, so the row count drops it. Stored rows are
        // padded to a multiple of four bytes: a width of 50 has a stride of 52.
        const int32_t w = h.fWidth, rows = std::abs(h.fHeight), stride = (w + 3) & ~3;
        const size_t at = 40 + size_t(colours) * 4;
        // These tests come before any read past the header: the table must fit the 256 palette
        // entries, and the data must hold the table and all the padded rows.
        if (h.fBitCount != 8 || w <= 0 || colours > 256 || dib.size() < at + size_t(stride) * size_t(rows))
            continue;
        if (fPalette.fEntries.empty()) {
            fPalette.fEntries.resize(256);
            // The file stores each colour as blue, green, red and a spare byte, hence the reversed
            // offsets. Entries past a short table keep their default value.
            for (uint32_t i = 0; i < colours; ++i)
                fPalette.fEntries[i] = {dib[40 + i * 4 + 2], dib[40 + i * 4 + 1], dib[40 + i * 4], 0};
        }
        ModulePicture p;
        p.fWidth = w;
        p.fHeight = rows;
        p.fPixels.resize(size_t(w) * size_t(rows));
        for (int32_t y = 0; y < rows; ++y) {
            // A positive height means the bottom row is stored first: with 3 rows, row 0 is read
            // from stored row 2. Only w bytes are copied, which drops the padding.
            const int32_t src = h.fHeight > 0 ? rows - 1 - y : y;
            std::memcpy(&p.fPixels[size_t(y) * size_t(w)], &dib[at + size_t(src) * size_t(stride)],
                        size_t(w));
        }
        fPictures[id] = std::move(p);
    }
    return true;
}

const ModulePicture* PictureModule::Find(int id) const
{
    auto it = fPictures.find(id);
    return it == fPictures.end() ? nullptr : &it->second;
}

void PictureModule::Copy(Canvas& out, int id, int sx, int sy, int w, int h, int ox, int oy,
                         bool transparent) const
{
    const ModulePicture* p = Find(id);
    if (!p) return;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // This clips against the source picture; Canvas::Set clips against the target, so
            // either rectangle may hang over an edge.
            if (sx + x < 0 || sy + y < 0 || sx + x >= p->fWidth || sy + y >= p->fHeight) continue;
            const uint8_t c = p->fPixels[size_t(sy + y) * size_t(p->fWidth) + size_t(sx + x)];
            if (!transparent || c != kTransparent) out.Set(ox + x, oy + y, c);
        }
}

bool WriteBmp(const std::string& path, const Canvas& picture, const LogPalette& palette, std::string* error)
{
    // The 14-byte file header, then the bitmap as the data set packs it.
    const std::vector<uint8_t> packed = PackDib(picture, palette);
    std::vector<uint8_t> file(14, 0);
    // The pixel offset counts a full table, 14 + 40 + 1024 = 1078, while PackDib writes as many
    // entries as the palette has. The palette must therefore hold exactly 256.
    const uint32_t size = uint32_t(14 + packed.size()), offset = 14 + 40 + 256 * 4;
    file[0] = 'B';
    file[1] = 'M';
    // Both numbers are stored low byte first, the size at byte 2 and the pixel offset at byte 10.
    for (int k = 0; k < 4; ++k) {
        file[size_t(2 + k)] = uint8_t(size >> (8 * k));
        file[size_t(10 + k)] = uint8_t(offset >> (8 * k));
    }
    file.insert(file.end(), packed.begin(), packed.end());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(file.data(), 1, file.size(), f) != file.size()) {
        if (f) std::fclose(f);
        if (error) *error = "cannot write " + path;
        return false;
    }
    std::fclose(f);
    return true;
}

} // namespace tools
