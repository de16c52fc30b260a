// Device-independent bitmaps: the one bitmap class of the game (pictures from resource modules, the pixels
// of off-screen worlds, the splash picture), with pixel operations and BMP file reading and writing.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "oslayer/Gfx.h"
#include "oslayer/RuntimeClass.h"
#include "platform/McAppStream.h"

namespace os {
class Archive;
class ResModule;
struct ResKey;
}  // namespace os

// One entry of a logical palette: red, green, blue and the palette flags (the drawing layer's own).
using PaletteEntry = os::PaletteEntry;

// A logical palette: version 0x300 and its entries (at most 256 here).
struct LogPalette {
    static constexpr uint16_t kVersion = 0x300;
    uint16_t fVersion = kVersion;
    std::vector<PaletteEntry> fEntries;
};

// The bitmap information header, 40 bytes on disk in this order (little-endian).
struct BitmapInfoHeader {
    static constexpr uint32_t kSize = 40;
    uint32_t fSize = kSize;        // bytes of the header; the colour table follows after this many
    int32_t fWidth = 0;            // pixels
    int32_t fHeight = 0;           // pixels; positive bottom-up, negative top-down
    uint16_t fPlanes = 1;
    uint16_t fBitCount = 0;        // 1, 4, 8, 16, 24 or 32
    uint32_t fCompression = 0;     // 0: none (the only kind the game uses)
    uint32_t fSizeImage = 0;       // bytes of pixels, 0 to compute
    int32_t fXPelsPerMeter = 0;
    int32_t fYPelsPerMeter = 0;
    uint32_t fClrUsed = 0;         // colour-table entries, 0 for the default of the bit count
    uint32_t fClrImportant = 0;

    void Store(uint8_t* p) const;  // 40 bytes
    static BitmapInfoHeader Load(const uint8_t* p);
};

struct DibSize {
    int32_t cx = 0;
    int32_t cy = 0;
    bool operator==(const DibSize&) const = default;
};

// Images above this many pixels a side are refused: they are no picture of the game, only damage.
constexpr int32_t kMaxDibSide = 32768;

// While 1 or more, new bitmaps made by size are top-down; the shell screens raise it around their sliders.
extern int gDibTopDown;

class CDib : public os::Object {
public:
    enum Ownership : int32_t {
        kBorrowed = 0,   // inside a resource module's memory
        kAllocated = 1,  // the object's own block
        kGlobal = 2      // a global memory block owned by the object
    };

    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    CDib() = default;
    CDib(int32_t width, int32_t height, int32_t bitCount);
    CDib(const CDib& other) { CopyConstruct(other); }
    CDib& operator=(const CDib&) = delete;
    ~CDib() override { Clear(); }

    void CopyConstruct(const CDib& other);
    void Clear();

    // Takes the bitmap resource (type 2) of that name or number in place (nothing copied); false when the
    // module has no such resource, or when its header, colour table or pixels do not fit the bytes there
    // are (error says which) — in both cases the object is left as it was.
    bool LoadFromResource(const os::ResKey& nameOrId, const os::ResModule& module, std::string* error = nullptr);
    // The same on the bytes of a resource held in memory the caller keeps alive.
    bool LoadFromPackedDib(std::span<uint8_t> bytes, std::shared_ptr<std::vector<uint8_t>> keepAlive,
                           std::string* error = nullptr);

    // BMP files (file header, information header, colour table, pixels). ReadBmp's error is the game's own
    // text ("read error 1", "Invalid bitmap file", "Read error 1"); the object is unchanged on failure.
    bool ReadBmp(std::span<const uint8_t> file, std::string* error = nullptr);
    std::vector<uint8_t> WriteBmp() const;

    // BMP files through the class library's archive: reading shows the game's message in a message box
    // and returns false on failure; writing shows "write error" when the archive fails.
    void Serialize(os::Archive& ar) override;
    bool ReadFromArchive(os::Archive& ar);
    bool WriteToArchive(os::Archive& ar) const;

    bool HasHeader() const { return fHasHeader; }
    const BitmapInfoHeader& Header() const { return fHeader; }
    DibSize GetSize() const;
    uint32_t ImageSize() const { return fImageSize; }
    uint32_t EntryCount() const { return fEntryCount; }
    int32_t RowBytes() const;  // stored bytes per row: ((width x bits + 31) / 32) x 4
    uint8_t* Bits() { return fBits; }
    const uint8_t* Bits() const { return fBits; }
    uint8_t* ColorTable() { return fColorTable; }  // RGBQUAD entries: blue, green, red, reserved
    const uint8_t* ColorTable() const { return fColorTable; }
    int32_t HeaderOwnership() const { return fHeaderOwnership; }
    int32_t BitsOwnership() const { return fBitsOwnership; }
    PaletteEntry ColorAt(uint32_t index) const;  // black beyond the table

    // The drawing layer's view of an 8-bit bitmap: its pixels in place and its colour table as palette;
    // an empty image for other depths or without bits. The bits must outlive the image.
    os::Image WrapImage();
    // The module memory a bitmap taken from a resource lives in (null for a bitmap of its own).
    std::shared_ptr<std::vector<uint8_t>> ModuleMemory() const { return fModule; }

    // 8-bit images: pixel (x, y) with y counted from the top, for a bottom-up buffer; null outside.
    uint8_t* PixelAddress(int32_t x, int32_t y);

    // Colours and palettes.
    void BuildPalette();
    const LogPalette* OwnPalette() const { return fPalette.get(); }
    std::unique_ptr<LogPalette> NewPaletteObject() const;
    void SetColorTable(const LogPalette& palette);

    // The pixels: zeroed bits of the image size when a header exists and no bits do (the stand-in for a
    // DIB section); returns whether bits exist afterwards.
    bool MakeSection();

    // Drawing onto an 8-bit image standing in for the device (all return false without a header or bits):
    // the whole bitmap stretched to a rectangle, at its own size, a part, and a part whose pixels of the
    // index leave the destination as it was (what the two passes through a black-and-white colour table
    // give on the device).
    bool Draw(os::Image& dc, int32_t x, int32_t y, int32_t width, int32_t height);
    bool DrawAt(os::Image& dc, Point at);
    bool DrawPart(os::Image& dc, const Rect& dst, const Rect& src);
    bool DrawPart(os::Image& dc, const Rect& dst, Point src);
    bool DrawTransparent(os::Image& dc, int32_t index, const Rect& dst, const Rect& src);
    // Gives the device the bitmap's own palette; the entry count, or 0 (nothing done) without a palette.
    int32_t SelectOwnPalette(os::Image& dc, bool forceBackground) const;
    // A device-dependent copy of the pixels; empty when the image size is 0.
    os::Image MakeDeviceBitmap();

    // Pixel operations on 8-bit images.
    void CopyTo(CDib& other, int32_t srcX, int32_t srcY, int32_t width, int32_t height, int32_t dstX,
                int32_t dstY, int32_t transparent) const;
    void FlipRows();
    std::vector<Point> MakeOutline(int32_t background) const;
    int32_t OutlineMask();

private:
    bool TakeBlock(uint8_t* block, size_t available, std::string* error, BitmapInfoHeader& header,
                   uint32_t& entries, uint32_t& imageSize, size_t& tableAt) const;
    int32_t AbsHeight() const { return fHeader.fHeight < 0 ? -fHeader.fHeight : fHeader.fHeight; }
    int32_t BufferRow(int32_t imageRow) const;  // buffer row of an image row (counted from the top)

    uint8_t* fColorTable = nullptr;       // right behind the header
    bool fHasSection = false;             // bits made by MakeSection
    uint8_t* fBits = nullptr;
    bool fHasHeader = false;
    BitmapInfoHeader fHeader;             // a copy of the stored header
    int32_t fHeaderOwnership = kBorrowed;
    int32_t fBitsOwnership = 0;           // 1 owned, else not (inside the header block or a module)
    uint32_t fImageSize = 0;              // bytes of pixels
    uint32_t fEntryCount = 0;             // colour-table entries
    std::unique_ptr<LogPalette> fPalette; // built from the colour table

    std::vector<uint8_t> fBlock;                    // owned header and colour table
    std::vector<uint8_t> fOwnedBits;                // owned pixels
    std::shared_ptr<std::vector<uint8_t>> fModule;  // a module's memory the borrowed parts live in
};

// The colour-table entry count for a header: colours used when non-zero, else 2, 16 or 256 by bit count.
uint32_t DibEntryCount(const BitmapInfoHeader& header);
// Bytes of pixels a header needs: rows of ((width x bits + 31) / 32) x 4 bytes, |height| rows; the largest
// value for a width or height beyond kMaxDibSide.
uint64_t DibComputedImageSize(const BitmapInfoHeader& header);
