// Byte streams: the typed encoding over raw transfers, and the archive, memory and counting streams.
#include "platform/McAppStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "oslayer/Archive.h"
#include "oslayer/Bytes.h"

// Typed reads and writes turn numbers, points, rectangles and strings into small byte runs and
// hand them to the virtual ReadBytes and WriteBytes, which each stream class supplies for its own
// storage. The file stream passes them to an archive, the handle stream copies to or from a vector
// it grows on demand, and the counting stream only advances a position. Reader and writer must
// make matching calls in the same order, since nothing in the bytes tells the types apart. Read
// failures collect in one sticky flag while the calls carry on with zeros or shortened text, so
// callers test Failed() afterwards.
const os::RuntimeClass TStream::kRuntimeClass = os::DeclareClass<TStream, TObject>("TStream");
const os::RuntimeClass TFileStream::kRuntimeClass = os::DeclareClass<TFileStream, TStream>("TFileStream");
const os::RuntimeClass THandleStream::kRuntimeClass = os::DeclareClass<THandleStream, TStream>("THandleStream");
const os::RuntimeClass TCountingStream::kRuntimeClass =
    os::DeclareClass<TCountingStream, TStream>("TCountingStream");

// The registrars take references to the class records, so they stay below them: statics in one
// source file are initialised in the order they are defined.
static const os::ClassRegistrar sRegisterTStream(TStream::kRuntimeClass);
static const os::ClassRegistrar sRegisterTFileStream(TFileStream::kRuntimeClass);
static const os::ClassRegistrar sRegisterTHandleStream(THandleStream::kRuntimeClass);
static const os::ClassRegistrar sRegisterTCountingStream(TCountingStream::kRuntimeClass);

namespace {

constexpr const char* kSourceName = "McAppStream";
constexpr int32_t kMaxShortLength = 32767;  // the largest length a signed 16-bit prefix can say

// Positions and sizes reach the stream interface as 32-bit numbers; saturating keeps a huge value
// huge, where a plain cast could turn it negative.
int32_t ClampToInt32(int64_t value)
{
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

} // namespace

// ---- TStream: typed reads -----------------------------------------------------------------------

uint8_t TStream::ReadChar()
{
    // Zeroed first, so a read that transfers nothing returns 0 rather than stack garbage;
    // ReadShort and ReadLong do the same.
    uint8_t b = 0;
    ReadBytes(&b, 1);
    return b;
}

bool TStream::ReadBoolean() { return ReadChar() != 0; }

void TStream::ReadByte(int16_t& value)
{
    value = 0;
    uint8_t b = 0;
    ReadBytes(&b, 1);
    // Mirrors WriteByte, which sends bits 8 to 15: 0x1234 goes out as 0x12 and comes back as
    // 0x1200. A byte of 0xFF comes back as -256.
    value = static_cast<int16_t>(b << 8);
}

int16_t TStream::ReadShort()
{
    uint8_t b[2] = {};
    ReadBytes(b, 2);
    return os::LoadI16LE(b);
}

int32_t TStream::ReadLong()
{
    uint8_t b[4] = {};
    ReadBytes(b, 4);
    return os::LoadI32LE(b);
}

Point TStream::ReadPoint()
{
    Point p;
    // Separate statements fix the order, h before v, to match WritePoint.
    p.h = ReadLong();
    p.v = ReadLong();
    return p;
}

void TStream::ReadRect(Rect& r)
{
    r.left = ReadLong();
    r.top = ReadLong();
    r.right = ReadLong();
    r.bottom = ReadLong();
}

// Reads and drops count bytes (a string longer than its reader keeps).
static void SkipBytes(TStream& s, int32_t count)
{
    uint8_t scratch[256];
    // Stopping on failure ends the loop once the source runs dry. A stream that had already failed
    // skips nothing.
    while (count > 0 && !s.Failed()) {
        const int32_t n = std::min<int32_t>(count, sizeof scratch);
        s.ReadBytes(scratch, n);
        count -= n;
    }
}

void TStream::ReadCString(char* buffer, int32_t bufferSize)
{
    // The prefix is consumed before the buffer is checked, so even a refused call moves the stream
    // on by two bytes.
    const int32_t length = ReadShort();
    if (!buffer || bufferSize <= 0) {
        SetFailed();
        return;
    }
    buffer[0] = '\0';
    if (length < 0) {
        SetFailed();
        return;
    }
    // With a buffer of 8 and a length of 10, 7 bytes are kept, 3 are skipped and the stream is
    // marked failed, positioned after the string.
    const int32_t keep = std::min(length, bufferSize - 1);
    // Clearing the kept part first means a short read leaves zeros after the bytes that did
    // arrive.
    std::memset(buffer, 0, static_cast<size_t>(keep) + 1);
    ReadBytes(buffer, keep);
    buffer[keep] = '\0';
    if (keep < length) {
        SkipBytes(*this, length - keep);
        SetFailed();
    }
}

void TStream::ReadString(std::string& text)
{
    const int32_t length = ReadShort();
    text.clear();
    if (length < 0) {
        SetFailed();
        return;
    }
    const int32_t left = BytesLeft();
    // A negative count means the stream cannot tell, and the prefix is then taken as it is, at
    // most 32767. With 20 bytes left, a prefix of 500 gives a 20-byte text and a failed stream.
    if (left >= 0 && length > left) {
        // Truncated: take what is there and report it, without sizing the text by the damaged length.
        text.assign(static_cast<size_t>(left), '\0');
        ReadBytes(text.data(), left);
        SetFailed();
        return;
    }
    text.assign(static_cast<size_t>(length), '\0');
    ReadBytes(text.data(), length);
}

void TStream::ReadBoundedString(std::string& text, int32_t maxLength)
{
    ReadString(text);
    // Without this, the cast to size_t below would turn -1 into an enormous limit.
    if (maxLength < 0) maxLength = 0;
    if (text.size() > static_cast<size_t>(maxLength)) {
        text.resize(static_cast<size_t>(maxLength));
        SetFailed();
    }
}

void TStream::SkipPad()
{
    // Consumes one byte at an odd position, 5 becoming 6. It matches WritePad only if reader and
    // writer stand at positions of the same parity.
    if (GetPosition() & 1) ReadChar();
}

// ---- TStream: typed writes ----------------------------------------------------------------------

void TStream::WriteChar(int32_t value)
{
    const uint8_t b = static_cast<uint8_t>(value);
    WriteBytes(&b, 1);
}

void TStream::WriteBoolean(int32_t value) { WriteChar(value); }

void TStream::WriteByte(int32_t value) { WriteChar(value >> 8); }

void TStream::WriteShort(int32_t value)
{
    uint8_t b[2];
    // Only the low 16 bits are stored; -1 becomes two 0xFF bytes, which ReadShort returns as -1.
    os::StoreU16LE(b, static_cast<uint16_t>(value));
    WriteBytes(b, 2);
}

void TStream::WriteLong(int32_t value)
{
    uint8_t b[4];
    os::StoreU32LE(b, static_cast<uint32_t>(value));
    WriteBytes(b, 4);
}

void TStream::WritePoint(Point p)
{
    WriteLong(p.h);
    WriteLong(p.v);
}

void TStream::WriteRect(const Rect& r)
{
    WriteLong(r.left);
    WriteLong(r.top);
    WriteLong(r.right);
    WriteLong(r.bottom);
}

// A 16-bit length cannot say more than 32767: a longer text is cut there so that what is written
// stays readable.
static int32_t ShortLengthOf(size_t length)
{
    // Uncut, a length of 40000 would read back from its signed prefix as -25536, which the readers
    // refuse.
    if (length > static_cast<size_t>(kMaxShortLength)) {
        ReportAssertion(kSourceName);
        return kMaxShortLength;
    }
    return static_cast<int32_t>(length);
}

void TStream::WriteCString(const char* text)
{
    // A null text is written like an empty one, as a zero length with no bytes after it.
    const int32_t length = text ? ShortLengthOf(std::strlen(text)) : 0;
    WriteShort(length);
    WriteBytes(text, length);
}

void TStream::WriteString(const std::string& text)
{
    const int32_t length = ShortLengthOf(text.size());
    WriteShort(length);
    WriteBytes(text.data(), length);
}

void TStream::WritePad()
{
    if (GetPosition() & 1) WriteChar(0);
}

void TStream::UnsupportedOperation(int32_t value) { ReportAssertion(kSourceName); }

void TStream::UnsupportedOperation2(int32_t first, int32_t second) { ReportAssertion(kSourceName); }

void TStream::ReadBytes(void* buffer, int32_t count)
{
    // A stream that cannot read transfers nothing, which is a short read.
    if (count > 0) SetFailed();
}

// ---- TFileStream --------------------------------------------------------------------------------

os::Archive* TFileStream::ArchiveOrReport() const
{
    // Looked up on each call, so the holder may be given its archive after SetArchive, and the
    // holder must outlive its use here.
    os::Archive* archive = fHolder ? fHolder->fArchive : nullptr;
    if (!archive) ReportNilPointer(kSourceName);
    return archive;
}

int32_t TFileStream::GetPosition() const
{
    os::Archive* ar = ArchiveOrReport();
    return ar ? ClampToInt32(ar->FilePosition()) : 0;
}

void TFileStream::SetPosition(int32_t position)
{
    if (os::Archive* ar = ArchiveOrReport()) ar->SeekFile(position);
}

int32_t TFileStream::GetSize() const
{
    os::Archive* ar = ArchiveOrReport();
    return ar ? ClampToInt32(ar->FileSize()) : 0;
}

void TFileStream::SetSize(int32_t size)
{
    if (os::Archive* ar = ArchiveOrReport()) ar->SetFileSize(size);
}

int32_t TFileStream::BytesLeft() const
{
    os::Archive* ar = ArchiveOrReport();
    return ar ? ClampToInt32(ar->BytesLeft()) : 0;
}

void TFileStream::ReadBytes(void* buffer, int32_t count)
{
    if (count <= 0) return;
    os::Archive* ar = ArchiveOrReport();
    if (!ar) {
        SetFailed();
        return;
    }
    if (ar->Read(buffer, static_cast<size_t>(count)) != static_cast<size_t>(count)) SetFailed();
}

void TFileStream::WriteBytes(const void* buffer, int32_t count)
{
    if (count <= 0) return;
    if (os::Archive* ar = ArchiveOrReport()) ar->Write(buffer, static_cast<size_t>(count));
}

// Uses the archive's own string form, so it pairs with WriteString below. ReadCString is not
// overridden and still expects the 16-bit prefix, even on a file.
void TFileStream::ReadString(std::string& text)
{
    text.clear();
    os::Archive* ar = ArchiveOrReport();
    if (!ar) {
        SetFailed();
        return;
    }
    text = ar->ReadString();
}

void TFileStream::WriteString(const std::string& text)
{
    if (os::Archive* ar = ArchiveOrReport()) ar->WriteString(text);
}

bool TFileStream::ReadObject(TObject*& object)
{
    object = nullptr;
    os::Archive* ar = ArchiveOrReport();
    if (!ar) {
        SetFailed();
        return false;
    }
    object = static_cast<TObject*>(ar->ReadObject(&TObject::kRuntimeClass));
    // True says only that there was an archive to ask; callers look at the object itself for the
    // result.
    return true;
}

void TFileStream::WriteObject(const TObject* object)
{
    if (os::Archive* ar = ArchiveOrReport()) ar->WriteObject(object);
}

// ---- THandleStream ------------------------------------------------------------------------------

void THandleStream::Init(std::vector<uint8_t>* block, int32_t growthStep)
{
    fPosition = 0;
    fGrowthStep = growthStep;
    fBlock = block;
    // The size is a snapshot, which is why BytesLeft and WriteBytes consult the block's real size
    // again.
    fSize = block ? ClampToInt32(static_cast<int64_t>(block->size())) : 0;
}

void THandleStream::SetSize(int32_t size)
{
    if (!fBlock) {
        ReportAssertion(kSourceName);
        return;
    }
    if (size < 0) {
        ReportAssertion(kSourceName);
        size = 0;
    }
    // Growth appends zero bytes; shrinking pulls the position back to the new end.
    fBlock->resize(static_cast<size_t>(size));
    if (fPosition > size) fPosition = size;
    fSize = size;
}

int32_t THandleStream::BytesLeft() const
{
    if (!fBlock || fPosition < 0) return 0;
    // The smaller of the noted and real sizes counts: with 20 noted, a block cut to 12 and
    // position 15, the result is 0, not -3.
    return std::max(0, std::min<int32_t>(fSize, ClampToInt32(static_cast<int64_t>(fBlock->size()))) - fPosition);
}

void THandleStream::ReadBytes(void* buffer, int32_t count)
{
    if (count <= 0) return;
    // A short read still delivers what is there and advances past it before marking the failure.
    const int32_t n = std::min(count, BytesLeft());
    if (n > 0) {
        std::memcpy(buffer, fBlock->data() + fPosition, static_cast<size_t>(n));
        fPosition += n;
    }
    if (n < count) SetFailed();
}

void THandleStream::WriteBytes(const void* buffer, int32_t count)
{
    if (count <= 0) return;
    if (!fBlock || fPosition < 0) {
        ReportAssertion(kSourceName);
        return;
    }
    const int64_t end = static_cast<int64_t>(fPosition) + count;
    if (count > fSize - fPosition) {
        // Grows by the shortfall or the growth step, whichever is larger. With size 10, position
        // 8, 5 bytes to write and a step of 16, the end is 13, the shortfall 3 and the new size
        // 26. GetSize therefore includes spare room until Free trims it.
        const int64_t grown = static_cast<int64_t>(fSize) + GrowAmount(ClampToInt32(end - fSize));
        // Refused before anything changes, so block, size and position stay as they were.
        if (grown > std::numeric_limits<int32_t>::max()) {
            ReportAssertion(kSourceName);
            return;
        }
        SetSize(static_cast<int32_t>(grown));
    }
    // The block belongs to its maker, who may have shrunk it behind the stream's back.
    if (static_cast<size_t>(end) > fBlock->size()) fBlock->resize(static_cast<size_t>(end));
    std::memcpy(fBlock->data() + fPosition, buffer, static_cast<size_t>(count));
    fPosition = static_cast<int32_t>(end);
    if (fPosition > fSize) fSize = fPosition;
}

void THandleStream::Free()
{
    // The block belongs to its maker; it keeps exactly the bytes written up to the position.
    if (fBlock) SetSize(fPosition);
    TStream::Free();
}

// ---- TCountingStream ----------------------------------------------------------------------------

void TCountingStream::SetSize(int32_t size)
{
    // Keeps the position within the size, the rule SetPosition also follows.
    fPosition = std::min(fPosition, size);
    fSize = size;
}

void TCountingStream::WriteBytes(const void* buffer, int32_t count)
{
    if (count <= 0) return;
    // The buffer is never touched, and the total stops at the 32-bit maximum instead of wrapping.
    fPosition = ClampToInt32(static_cast<int64_t>(fPosition) + count);
    // Overwriting does not add to the size: at position 4 of 10, writing 3 bytes moves to 7 and
    // leaves the size 10.
    fSize = std::max(fSize, fPosition);
}
