// Device-independent bitmaps: construction, resources, BMP files and the 8-bit pixel operations.
#include "platform/CDib.h"

#include <algorithm>
#include <cstring>

#include "oslayer/Archive.h"
#include "oslayer/Bytes.h"
#include "oslayer/MessageBox.h"
#include "oslayer/ResMod.h"

// Holds a bitmap as a header, a colour table and pixel rows, and moves it between resources, BMP
// files, archives and 8-bit images. The table and pixel pointers lead either into memory borrowed
// from a module or into the object's own fBlock and fOwnedBits. Both loaders validate with
// TakeBlock before they call Clear, so a refused bitmap leaves the old contents in place. Drawing
// goes through WrapImage, which accepts 8-bit pixels only. A bitmap built from a size gets its
// pixels later, from MakeSection.
const os::RuntimeClass CDib::kRuntimeClass = os::DeclareClass<CDib, os::Object>("CDib", 0);
// Statics of one source file are initialised from top to bottom, so the registrar has to stay
// below the class record it is given.
static const os::ClassRegistrar sRegisterCDib(CDib::kRuntimeClass);

// From 1 upwards, the sizing constructor stores a negative height, meaning top row first. Loaded
// bitmaps keep the row order their own header states.
int gDibTopDown = 0;

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kRgbQuadSize = 4;
constexpr uint32_t kMaxEntries = 256;

// Returns false in every case, so a check can report and leave in one statement. Callers that want
// no text may pass a null error.
bool Fail(std::string* error, const char* message)
{
    if (error) *error = message;
    return false;
}

bool ValidBitCount(uint32_t bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

}  // namespace

// Writes each field little-endian at its fixed offset, independent of the struct's layout in
// memory. The buffer needs room for 40 bytes.
void BitmapInfoHeader::Store(uint8_t* p) const
{
    os::StoreU32LE(p + 0, fSize);
    os::StoreU32LE(p + 4, uint32_t(fWidth));
    os::StoreU32LE(p + 8, uint32_t(fHeight));
    os::StoreU16LE(p + 12, fPlanes);
    os::StoreU16LE(p + 14, fBitCount);
    os::StoreU32LE(p + 16, fCompression);
    os::StoreU32LE(p + 20, fSizeImage);
    os::StoreU32LE(p + 24, uint32_t(fXPelsPerMeter));
    os::StoreU32LE(p + 28, uint32_t(fYPelsPerMeter));
    os::StoreU32LE(p + 32, fClrUsed);
    os::StoreU32LE(p + 36, fClrImportant);
}

// Reads 40 bytes without checking the length, so callers must first make sure that many are there.
BitmapInfoHeader BitmapInfoHeader::Load(const uint8_t* p)
{
    BitmapInfoHeader h;
    h.fSize = os::LoadU32LE(p + 0);
    h.fWidth = os::LoadI32LE(p + 4);
    h.fHeight = os::LoadI32LE(p + 8);
    h.fPlanes = os::LoadU16LE(p + 12);
    h.fBitCount = os::LoadU16LE(p + 14);
    h.fCompression = os::LoadU32LE(p + 16);
    h.fSizeImage = os::LoadU32LE(p + 20);
    h.fXPelsPerMeter = os::LoadI32LE(p + 24);
    h.fYPelsPerMeter = os::LoadI32LE(p + 28);
    h.fClrUsed = os::LoadU32LE(p + 32);
    h.fClrImportant = os::LoadU32LE(p + 36);
    return h;
}

uint32_t DibEntryCount(const BitmapInfoHeader& header)
{
    // A stored count wins over the depth's default and is not limited here; TakeBlock refuses more
    // than 256 entries.
    if (header.fClrUsed != 0) return header.fClrUsed;
    switch (header.fBitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

uint64_t DibComputedImageSize(const BitmapInfoHeader& header)
{
    // Sizes no bitmap of the game has count as too large for any file, and cannot overflow.
    if (header.fWidth < 0 || header.fWidth > kMaxDibSide || header.fHeight > kMaxDibSide || header.fHeight < -kMaxDibSide)
        return UINT64_MAX;
    const int64_t height = header.fHeight < 0 ? -int64_t(header.fHeight) : int64_t(header.fHeight);
    // Rows are padded to whole 4-byte units: 10 pixels of 8 bits are 80 bits, (80 + 31) / 32 = 3
    // units, so 12 bytes a row. A negative height only gives the row order, so its absolute value
    // is used.
    return uint64_t((int64_t(header.fWidth) * header.fBitCount + 31) / 32 * 4 * height);
}

// Builds the header and a zeroed colour table but allocates no pixels. Sizes or depths out of
// range return before any field is set here.
CDib::CDib(int32_t width, int32_t height, int32_t bitCount)
{
    if (width <= 0 || height <= 0 || width > kMaxDibSide || height > kMaxDibSide || !ValidBitCount(uint32_t(bitCount)))
        return;
    fHeader = BitmapInfoHeader{};
    fHeader.fWidth = width;
    fHeader.fHeight = gDibTopDown >= 1 ? -height : height;
    fHeader.fBitCount = uint16_t(bitCount);
    // The temporary header has a zero fClrUsed, so the count comes from the depth alone: 256 for 8
    // bits, 0 for 24 bits.
    fHeader.fClrUsed = fHeader.fClrImportant = DibEntryCount(BitmapInfoHeader{40, 0, 0, 1, uint16_t(bitCount)});
    fEntryCount = fHeader.fClrUsed;
    fBlock.assign(BitmapInfoHeader::kSize + kRgbQuadSize * fEntryCount, 0);
    fHeader.Store(fBlock.data());
    // This points into fBlock, so fBlock must not be resized while the pointer is in use.
    fColorTable = fEntryCount ? fBlock.data() + BitmapInfoHeader::kSize : nullptr;
    fHasHeader = true;
    fHeaderOwnership = kAllocated;
    fImageSize = uint32_t(DibComputedImageSize(fHeader));
}

// Makes a deep copy that owns its table and pixels even if the source borrows them from a module.
// The source must be another object, because Clear runs before it is read.
void CDib::CopyConstruct(const CDib& other)
{
    Clear();
    if (!other.fHasHeader) return;
    fHeader = other.fHeader;
    fHasHeader = true;
    fHeaderOwnership = kAllocated;
    fEntryCount = other.fEntryCount;
    fImageSize = other.fImageSize;
    fBlock.assign(BitmapInfoHeader::kSize + kRgbQuadSize * fEntryCount, 0);
    BitmapInfoHeader stored = fHeader;
    // Only the plain header is kept, so fSize is set to match; the table directly behind it would
    // otherwise be looked for at the wrong place.
    stored.fSize = BitmapInfoHeader::kSize;
    stored.Store(fBlock.data());
    fHeader.fSize = BitmapInfoHeader::kSize;
    if (fEntryCount) {
        fColorTable = fBlock.data() + BitmapInfoHeader::kSize;
        std::memcpy(fColorTable, other.fColorTable, kRgbQuadSize * fEntryCount);
    }
    if (other.fBits) {
        fOwnedBits.assign(other.fBits, other.fBits + fImageSize);
        fBits = fOwnedBits.data();
        fBitsOwnership = 1;
    }
    if (other.fPalette) fPalette = std::make_unique<LogPalette>(*other.fPalette);
}

// Returns the object to its empty state. The raw pointers are reset together with the stores and
// the module reference they may lead into, so none is left pointing at released memory.
void CDib::Clear()
{
    fColorTable = nullptr;
    fHasSection = false;
    fBits = nullptr;
    fHasHeader = false;
    fHeader = BitmapInfoHeader{};
    fHeaderOwnership = kBorrowed;
    fBitsOwnership = 0;
    fImageSize = 0;
    fEntryCount = 0;
    fPalette.reset();
    fBlock.clear();
    fBlock.shrink_to_fit();
    fOwnedBits.clear();
    fOwnedBits.shrink_to_fit();
    fModule.reset();
}

// Checks a packed bitmap (header, colour table, pixels) against the bytes there are.
bool CDib::TakeBlock(uint8_t* block, size_t available, std::string* error, BitmapInfoHeader& header,
                     uint32_t& entries, uint32_t& imageSize, size_t& tableAt) const
{
    // The length is checked first because Load reads a whole header unconditionally.
    if (available < BitmapInfoHeader::kSize) return Fail(error, "bitmap header cut short");
    header = BitmapInfoHeader::Load(block);
    if (header.fSize < BitmapInfoHeader::kSize || header.fSize > available)
        return Fail(error, "bitmap header size does not fit the bitmap");
    if (header.fWidth <= 0 || header.fWidth > kMaxDibSide || header.fHeight == 0 || header.fHeight > kMaxDibSide ||
        header.fHeight < -kMaxDibSide)
        return Fail(error, "bitmap size out of range");
    if (!ValidBitCount(header.fBitCount) || header.fPlanes != 1) return Fail(error, "bitmap colour depth not supported");
    if (header.fCompression != 0) return Fail(error, "compressed bitmaps are not supported");
    entries = DibEntryCount(header);
    if (entries > kMaxEntries) return Fail(error, "bitmap colour table too large");
    tableAt = header.fSize;
    // The pixels are expected right behind the table: a 40-byte header with 256 entries puts them
    // at 40 + 1024 = 1064.
    const uint64_t pixelsAt = uint64_t(tableAt) + uint64_t(entries) * kRgbQuadSize;
    if (pixelsAt > available) return Fail(error, "bitmap colour table cut short");
    const uint64_t computed = DibComputedImageSize(header);
    // The stored size may be larger than the rows need (padding), never smaller: pixel work walks whole rows.
    const uint64_t size = header.fSizeImage != 0 ? header.fSizeImage : computed;
    if (size < computed) return Fail(error, "bitmap image size smaller than its rows");
    // The subtraction cannot wrap, because pixelsAt was just found to be no larger than available.
    if (size > available - pixelsAt) return Fail(error, "bitmap pixels cut short");
    imageSize = uint32_t(size);
    return true;
}

// Uses the bitmap where it lies, without copying. Later writes to the pixels or colour table
// therefore change the caller's bytes, and keepAlive has to hold the memory for as long as they
// are used.
bool CDib::LoadFromPackedDib(std::span<uint8_t> bytes, std::shared_ptr<std::vector<uint8_t>> keepAlive,
                             std::string* error)
{
    BitmapInfoHeader header;
    uint32_t entries = 0, imageSize = 0;
    size_t tableAt = 0;
    if (!TakeBlock(bytes.data(), bytes.size(), error, header, entries, imageSize, tableAt)) return false;
    Clear();
    // keepAlive is a parameter of its own, so the bytes survive the Clear above even if this
    // object held the same module before.
    fModule = std::move(keepAlive);
    fHeader = header;
    fHasHeader = true;
    fHeaderOwnership = kBorrowed;
    fEntryCount = entries;
    fImageSize = imageSize;
    fColorTable = entries ? bytes.data() + tableAt : nullptr;
    fBits = bytes.data() + tableAt + size_t(entries) * kRgbQuadSize;
    fBitsOwnership = 0;
    BuildPalette();
    return true;
}

bool CDib::LoadFromResource(const os::ResKey& nameOrId, const os::ResModule& module, std::string* error)
{
    const os::ResEntry* entry = module.Find(os::ResKey::Id(os::kResTypeBitmap), nameOrId);
    if (!entry) {
        // An emptied error text tells a missing resource apart from a malformed one, for which
        // TakeBlock fills in a message.
        if (error) error->clear();
        return false;
    }
    return LoadFromPackedDib(module.Data(*entry), module.Memory(), error);
}

bool CDib::ReadBmp(std::span<const uint8_t> file, std::string* error)
{
    if (file.size() < kFileHeaderSize) return Fail(error, "read error 1");
    if (file[0] != 'B' || file[1] != 'M') return Fail(error, "Invalid bitmap file");
    const uint32_t offBits = os::LoadU32LE(&file[10]);
    // The header and colour table are the bytes up to the pixels; both must be inside the file.
    if (offBits < kFileHeaderSize + BitmapInfoHeader::kSize || offBits > file.size()) return Fail(error, "Read error 1");
    // Behind the 14-byte file header lies a packed bitmap. It is copied because TakeBlock takes a
    // pointer to writable bytes.
    std::vector<uint8_t> block(file.begin() + kFileHeaderSize, file.end());
    BitmapInfoHeader header;
    uint32_t entries = 0, imageSize = 0;
    size_t tableAt = 0;
    std::string why;
    // TakeBlock's detailed reason goes into a local string and is dropped; the caller gets the one
    // general message.
    if (!TakeBlock(block.data(), block.size(), &why, header, entries, imageSize, tableAt)) return Fail(error, "Read error 1");
    const size_t headerBytes = offBits - kFileHeaderSize;
    // The table must end before the pixels begin, though a gap between them is accepted. With
    // offBits 1078, headerBytes is 1064, just enough for a 40-byte header and 256 entries.
    if (tableAt + size_t(entries) * kRgbQuadSize > headerBytes) return Fail(error, "Read error 1");
    // TakeBlock measured the pixels from the end of the table. They are read from offBits, which
    // can lie further on, so the length is checked again from there.
    if (uint64_t(imageSize) > file.size() - offBits) return Fail(error, "Read error 1");

    Clear();
    fHeader = header;
    fHasHeader = true;
    fHeaderOwnership = kAllocated;
    fEntryCount = entries;
    fImageSize = imageSize;
    // Everything up to the pixels is kept, so tableAt is still the right offset after an extended
    // header.
    fBlock.assign(block.begin(), block.begin() + headerBytes);
    fColorTable = entries ? fBlock.data() + tableAt : nullptr;
    fOwnedBits.assign(file.begin() + offBits, file.begin() + offBits + imageSize);
    fBits = fOwnedBits.data();
    fBitsOwnership = 1;
    BuildPalette();
    return true;
}

// Builds the whole file in memory. Without a header the result is empty.
std::vector<uint8_t> CDib::WriteBmp() const
{
    if (!fHasHeader) return {};
    const uint32_t tableBytes = kRgbQuadSize * fEntryCount;
    // An 8-bit bitmap with 256 entries has its pixels at 14 + 40 + 1024 = 1078.
    const uint32_t offBits = kFileHeaderSize + BitmapInfoHeader::kSize + tableBytes;
    // The zero fill supplies the reserved header bytes, and also the pixels when none have been
    // allocated yet.
    std::vector<uint8_t> out(offBits + fImageSize, 0);
    out[0] = 'B';
    out[1] = 'M';
    os::StoreU32LE(&out[2], uint32_t(out.size()));
    os::StoreU32LE(&out[10], offBits);
    BitmapInfoHeader stored = fHeader;
    stored.fSize = BitmapInfoHeader::kSize;  // extended headers are written as the plain one
    stored.Store(&out[kFileHeaderSize]);
    if (fColorTable) std::memcpy(&out[kFileHeaderSize + BitmapInfoHeader::kSize], fColorTable, tableBytes);
    if (fBits) std::memcpy(&out[offBits], fBits, fImageSize);
    return out;
}

namespace {

void ShowBitmapMessage(const std::string& text)
{
    os::ShowMessageBox("Talvorensia", text, os::BoxKind::kWarning, os::kBoxOk);
}

}  // namespace

// The results of both directions are dropped here, since each has already shown its own message on
// failure.
void CDib::Serialize(os::Archive& ar)
{
    if (ar.IsLoading()) ReadFromArchive(ar);
    else WriteToArchive(ar);
}

// Collects one complete BMP file from the archive, in three reads, and passes it to ReadBmp. The
// pixel size has to be worked out first, so that no more than this bitmap is taken from the
// archive.
bool CDib::ReadFromArchive(os::Archive& ar)
{
    std::string error;
    try {
        std::vector<uint8_t> file(kFileHeaderSize);
        if (ar.Read(file.data(), kFileHeaderSize) < kFileHeaderSize) {
            ShowBitmapMessage("read error 1");
            return false;
        }
        if (file[0] != 'B' || file[1] != 'M') {
            ShowBitmapMessage("Invalid bitmap file");
            return false;
        }
        // Header and colour table up to the pixels, then the pixels: each bounded by what the file holds.
        const uint32_t offBits = os::LoadU32LE(&file[10]);
        // Checked before the buffer grows, so a wrong offset cannot ask for more memory than the
        // archive has bytes left.
        if (offBits < kFileHeaderSize + BitmapInfoHeader::kSize || int64_t(offBits - kFileHeaderSize) > ar.BytesLeft()) {
            ShowBitmapMessage("Read error 1");
            return false;
        }
        file.resize(offBits);
        ar.ReadExact(file.data() + kFileHeaderSize, offBits - kFileHeaderSize);
        const BitmapInfoHeader header = BitmapInfoHeader::Load(&file[kFileHeaderSize]);
        const uint64_t computed = DibComputedImageSize(header);
        const uint64_t size = header.fSizeImage != 0 ? header.fSizeImage : computed;
        // DibComputedImageSize answers UINT64_MAX for impossible sizes, which becomes -1 as a
        // signed number and is refused by the first test.
        if (int64_t(size) < 0 || int64_t(size) > ar.BytesLeft()) {
            ShowBitmapMessage("Read error 1");
            return false;
        }
        file.resize(offBits + size_t(size));
        ar.ReadExact(file.data() + offBits, size_t(size));
        // The object is changed only in here, after the checks, so a failure at any earlier step
        // leaves the previous bitmap loaded.
        if (!ReadBmp(file, &error)) {
            ShowBitmapMessage(error);
            return false;
        }
        return true;
    } catch (const os::ArchiveError&) {
        ShowBitmapMessage("Read error 1");
        return false;
    }
}

bool CDib::WriteToArchive(os::Archive& ar) const
{
    try {
        const std::vector<uint8_t> file = WriteBmp();
        ar.Write(file.data(), file.size());
        // Flushing inside the try block lets an ArchiveError raised by the flush be reported here
        // too.
        ar.Flush();
        return true;
    } catch (const os::ArchiveError&) {
        ShowBitmapMessage("write error");
        return false;
    }
}

// Stretches the whole bitmap into the given rectangle. False means there are no 8-bit pixels to
// draw from.
bool CDib::Draw(os::Image& dc, int32_t x, int32_t y, int32_t width, int32_t height)
{
    const os::Image src = WrapImage();
    if (src.IsEmpty()) return false;
    os::StretchCopy(src, src.Bounds(), dc, {x, y, x + width, y + height}, os::RasterOp::kCopy);
    return true;
}

bool CDib::DrawAt(os::Image& dc, Point at)
{
    // The stored height may be negative, so the absolute one gives the unscaled size.
    return Draw(dc, at.h, at.v, fHeader.fWidth, AbsHeight());
}

bool CDib::DrawPart(os::Image& dc, const Rect& dst, const Rect& src)
{
    const os::Image image = WrapImage();
    if (image.IsEmpty()) return false;
    os::StretchCopy(image, {src.left, src.top, src.right, src.bottom}, dc, {dst.left, dst.top, dst.right, dst.bottom},
                    os::RasterOp::kCopy);
    return true;
}

bool CDib::DrawPart(os::Image& dc, const Rect& dst, Point src)
{
    // The source rectangle takes the destination's size, so nothing is scaled: point (10, 20) with
    // a 30 x 40 destination gives 10, 20, 40, 60.
    return DrawPart(dc, dst, Rect{src.h, src.v, src.h + (dst.right - dst.left), src.v + (dst.bottom - dst.top)});
}

bool CDib::DrawTransparent(os::Image& dc, int32_t index, const Rect& dst, const Rect& src)
{
    const os::Image image = WrapImage();
    if (image.IsEmpty()) return false;
    os::StretchCopy(image, {src.left, src.top, src.right, src.bottom}, dc, {dst.left, dst.top, dst.right, dst.bottom},
                    os::RasterOp::kTransparent, index);
    return true;
}

// Copies the logical palette into the image's palette and returns the number of entries set, or 0
// without a palette. forceBackground has no effect.
int32_t CDib::SelectOwnPalette(os::Image& dc, bool forceBackground) const
{
    if (!fPalette) return 0;
    // The smaller of the two tables sets the limit; entries of the image beyond the count keep
    // their old values.
    dc.fPalette.fCount = int32_t(std::min<size_t>(fPalette->fEntries.size(), dc.fPalette.fEntries.size()));
    for (int32_t i = 0; i < dc.fPalette.fCount; ++i) {
        const PaletteEntry& e = fPalette->fEntries[size_t(i)];
        dc.fPalette.fEntries[size_t(i)] = {e.fRed, e.fGreen, e.fBlue, 0};
    }
    return dc.fPalette.fCount;
}

os::Image CDib::MakeDeviceBitmap()
{
    if (fImageSize == 0) return {};
    const os::Image wrapped = WrapImage();
    os::Image copy(wrapped);  // a copy owns its pixels
    return copy;
}

DibSize CDib::GetSize() const
{
    if (!fHasHeader) return {};
    // The height keeps its sign, so a top-down bitmap reports a negative one.
    return {fHeader.fWidth, fHeader.fHeight};
}

// Works for every depth: a 1-bit row 10 pixels wide needs (10 + 31) / 32 = 1 unit, so 4 bytes.
int32_t CDib::RowBytes() const { return (fHeader.fWidth * fHeader.fBitCount + 31) / 32 * 4; }

PaletteEntry CDib::ColorAt(uint32_t index) const
{
    if (!fColorTable || index >= fEntryCount) return {};
    const uint8_t* q = fColorTable + index * kRgbQuadSize;
    // The table stores blue, green, red and then a fourth byte, so the first three are turned
    // round. SetColorTable does the reverse.
    return {q[2], q[1], q[0], q[3]};
}

// The image refers to fBits directly, so it must not be used after Clear or another load. Its
// palette is read from the colour table on each call, so changes made by SetColorTable show in the
// next drawing.
os::Image CDib::WrapImage()
{
    if (!fBits || fHeader.fBitCount != 8) return {};
    // The stride is the width rounded up to a multiple of 4, so 5 becomes 8. The last argument is
    // true when the top row is stored first.
    os::Image image = os::Image::Wrap(fBits, fHeader.fWidth, AbsHeight(), (fHeader.fWidth + 3) & ~3, fHeader.fHeight < 0);
    image.fPalette.fCount = int32_t(std::min<uint32_t>(fEntryCount, 256));
    for (int32_t i = 0; i < image.fPalette.fCount; ++i) {
        const PaletteEntry c = ColorAt(uint32_t(i));
        image.fPalette.fEntries[size_t(i)] = {c.fRed, c.fGreen, c.fBlue, 0};
    }
    return image;
}

// Gives null for a point outside the bitmap, for missing pixels and for depths other than 8 bits,
// so callers have to test the result.
uint8_t* CDib::PixelAddress(int32_t x, int32_t y)
{
    if (!fBits || fHeader.fBitCount != 8) return nullptr;
    if (x < 0 || y < 0 || x >= fHeader.fWidth || y >= AbsHeight()) return nullptr;
    const int32_t stride = (fHeader.fWidth + 3) & ~3;
    return fBits + size_t(AbsHeight() - y - 1) * stride + x;
}

// Takes a snapshot of the colour table for SelectOwnPalette. A later SetColorTable does not alter
// it.
void CDib::BuildPalette()
{
    if (fEntryCount == 0 || !fColorTable) return;
    auto palette = std::make_unique<LogPalette>();
    palette->fEntries.resize(fEntryCount);
    for (uint32_t i = 0; i < fEntryCount; ++i) palette->fEntries[i] = {ColorAt(i).fRed, ColorAt(i).fGreen, ColorAt(i).fBlue, 0};
    fPalette = std::move(palette);
}

// Builds from the table as it is now, including changes by SetColorTable, and hands ownership to
// the caller. The result is null when there is no table.
std::unique_ptr<LogPalette> CDib::NewPaletteObject() const
{
    if (fEntryCount == 0 || !fColorTable) return nullptr;
    auto palette = std::make_unique<LogPalette>();
    palette->fEntries.resize(fEntryCount);
    for (uint32_t i = 0; i < fEntryCount; ++i) palette->fEntries[i] = {ColorAt(i).fRed, ColorAt(i).fGreen, ColorAt(i).fBlue, 0};
    return palette;
}

// Overwrites the table in place, up to the shorter of the two lengths; the remaining entries stay.
// On a borrowed bitmap this writes into the module's memory.
void CDib::SetColorTable(const LogPalette& palette)
{
    if (!fColorTable) return;
    const size_t n = std::min<size_t>(fEntryCount, palette.fEntries.size());
    for (size_t i = 0; i < n; ++i) {
        uint8_t* q = fColorTable + i * kRgbQuadSize;
        q[0] = palette.fEntries[i].fBlue;
        q[1] = palette.fEntries[i].fGreen;
        q[2] = palette.fEntries[i].fRed;
        q[3] = palette.fEntries[i].fFlags;
    }
}

bool CDib::MakeSection()
{
    if (!fHasHeader) return false;
    // Existing pixels are kept, so calling this again is harmless and does not blank the picture.
    if (fBits) return true;
    fOwnedBits.assign(fImageSize, 0);
    fBits = fOwnedBits.data();
    fBitsOwnership = 0;  // the section owns them
    fHasSection = true;
    return true;
}

// Translates a row counted from the top into its stored position. With 10 rows, image row 0 is
// buffer row 9 when stored bottom-up and 0 when stored top-down.
int32_t CDib::BufferRow(int32_t imageRow) const
{
    return fHeader.fHeight < 0 ? imageRow : AbsHeight() - 1 - imageRow;
}

void CDib::CopyTo(CDib& other, int32_t srcX, int32_t srcY, int32_t width, int32_t height, int32_t dstX,
                  int32_t dstY, int32_t transparent) const
{
    if (width == 0 || height == 0) return;
    if (!fBits || !other.fBits || fHeader.fBitCount != 8 || other.fHeader.fBitCount != 8) return;
    auto inside = [](int32_t x, int32_t y, int32_t w, int32_t h, int32_t imageW, int32_t imageH) {
        // The sums are made in 64 bits so that a large offset plus a size cannot wrap round and
        // pass. A rectangle partly outside is refused as a whole, not clipped.
        return x >= 0 && y >= 0 && w > 0 && h > 0 && int64_t(x) + w <= imageW && int64_t(y) + h <= imageH;
    };
    if (!inside(srcX, srcY, width, height, fHeader.fWidth, AbsHeight())) return;
    if (!inside(dstX, dstY, width, height, other.fHeader.fWidth, other.AbsHeight())) return;
    const int32_t srcStride = (fHeader.fWidth + 3) & ~3;
    const int32_t dstStride = (other.fHeader.fWidth + 3) & ~3;
    const uint8_t key = uint8_t(transparent);
    for (int32_t k = 0; k < height; ++k) {
        // Each bitmap maps its own rows, so a bottom-up source can be copied into a top-down
        // destination.
        const uint8_t* s = fBits + size_t(BufferRow(srcY + k)) * srcStride + srcX;
        uint8_t* d = other.fBits + size_t(other.BufferRow(dstY + k)) * dstStride + dstX;
        // Tested on the full integer, because as a byte -1 would be 255, a valid palette index.
        // memmove allows the two row pieces to overlap within one bitmap.
        if (transparent == -1) {
            std::memmove(d, s, size_t(width));
            continue;
        }
        for (int32_t i = 0; i < width; ++i)
            if (s[i] != key) d[i] = s[i];
    }
}

// Reverses the stored rows but leaves the sign of the height alone, so the picture itself turns
// upside down.
void CDib::FlipRows()
{
    if (!fBits) return;
    const size_t stride = size_t(RowBytes());
    const int32_t rows = AbsHeight();
    std::vector<uint8_t> temp(stride);
    // With 5 rows, 0 and 4 are swapped, then 1 and 3; the middle row stays where it is.
    for (int32_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = fBits + size_t(top) * stride;
        uint8_t* b = fBits + size_t(bottom) * stride;
        std::memcpy(temp.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, temp.data(), stride);
    }
}

// Traces a closed polygon from the leftmost and rightmost drawn pixel of sampled rows, so holes
// and inner gaps in a row are ignored. The first element is no point: its h holds the number of
// points that follow.
std::vector<Point> CDib::MakeOutline(int32_t background) const
{
    std::vector<Point> out;
    if (!fBits || (fHeader.fBitCount != 8 && fHeader.fBitCount != 1)) return out;
    const int32_t rows = AbsHeight();
    const int32_t width = fHeader.fWidth;
    const size_t stride = size_t(RowBytes());
    struct Span { int32_t row, left, right; };
    std::vector<Span> spans;
    if (fHeader.fBitCount == 8) {
        // A background of -1 takes the first stored pixel as the background colour.
        const uint8_t bg = background == -1 ? fBits[0] : uint8_t(background);
        // Every second row is sampled, and rows holding nothing but background add no span.
        for (int32_t row = 0; row < rows; row += 2) {
            const uint8_t* p = fBits + size_t(row) * stride;
            int32_t left = -1, right = -1;
            for (int32_t x = 0; x < width; ++x) {
                if (p[x] == bg) continue;
                if (left < 0) left = x;
                right = x;
            }
            if (left >= 0) spans.push_back({row, left, right});
        }
    } else {
        const int32_t bytes = width / 8;
        for (int32_t row = 0; row < rows; row += 8) {
            const uint8_t* p = fBits + size_t(row) * stride;
            int32_t first = -1, last = -1;
            for (int32_t i = 0; i < bytes; ++i) {
                if (p[i] == 0) continue;
                if (first < 0) first = i;
                last = i;
            }
            if (first < 0) continue;
            // The byte is known to be non-zero, so both bit searches end. If byte 2 alone is set,
            // to 0x18, lead and trail are both 3, which gives left 19 and right 21, one past the
            // last set pixel.
            int32_t lead = 0;
            while (!(p[first] & (0x80 >> lead))) ++lead;
            int32_t trail = 0;
            while (!(p[last] & (1 << trail))) ++trail;
            spans.push_back({row, first * 8 + lead, last * 8 + (8 - trail)});
        }
    }
    const int32_t count = int32_t(spans.size());
    // Room for the count, both edges and the closing point: three spans give 8 elements and a
    // stored count of 7. Without spans there are 2 elements and a count of 1.
    out.resize(size_t(2 * count + 2));
    out[0].h = 2 * count + 1;
    for (int32_t i = 0; i < count; ++i) out[size_t(1 + i)] = Point{spans[size_t(i)].left, rows - spans[size_t(i)].row - 1};
    // The right edges are added in reverse row order, so the line goes along one side and comes
    // back on the other instead of crossing the shape.
    for (int32_t i = 0; i < count; ++i) {
        const Span& s = spans[size_t(count - 1 - i)];
        out[size_t(1 + count + i)] = Point{s.right, rows - s.row - 1};
    }
    if (count > 0) out[size_t(2 * count + 1)] = out[1];
    return out;
}

// Replaces a 1-bit shape by the ring of pixels just outside it. Returns 1 when done, and 0 for
// other depths or missing pixels.
int32_t CDib::OutlineMask()
{
    if (fHeader.fBitCount != 1 || !fBits) return 0;
    const int32_t rows = AbsHeight();
    const int32_t width = fHeader.fWidth;
    const size_t stride = size_t(RowBytes());
    // The result is written over the same bits, so neighbours have to be read from a copy, or
    // freshly set pixels would spread the outline further.
    const std::vector<uint8_t> old(fBits, fBits + stride * size_t(rows));
    auto get = [&](int32_t x, int32_t row) -> bool {
        // Positions outside the bitmap count as clear, so the shape gets no outline where it
        // touches the border.
        if (x < 0 || x >= width || row < 0 || row >= rows) return false;
        return (old[size_t(row) * stride + size_t(x / 8)] >> (7 - x % 8)) & 1;
    };
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t x = 0; x < width; ++x) {
            // Only clear pixels with a set neighbour above, below, left or right become set. A
            // single set pixel turns into four around a clear centre.
            const bool set = !get(x, row) && (get(x, row - 1) || get(x, row + 1) || get(x - 1, row) || get(x + 1, row));
            uint8_t& byte = fBits[size_t(row) * stride + size_t(x / 8)];
            const uint8_t bit = uint8_t(0x80 >> (x % 8));
            byte = set ? uint8_t(byte | bit) : uint8_t(byte & ~bit);
        }
    }
    return 1;
}
