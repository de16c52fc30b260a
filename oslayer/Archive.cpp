// The class library's archive: buffered loading or storing, strings and objects, bounded reads.
#include "oslayer/Archive.h"

#include <algorithm>
#include <cstring>

#include "oslayer/Bytes.h"
#include "oslayer/RuntimeClass.h"

namespace os {

// ---- MemoryArchiveFile -------------------------------------------------------------------------

int64_t MemoryArchiveFile::Read(void* buffer, size_t count)
{
    // The position may lie past the end, since Seek accepts that and SetSize does not move it. The
    // result is then zero or negative and nothing is read.
    const int64_t left = Size() - fPosition;
    if (left <= 0 || count == 0) return 0;
    const size_t n = std::min<size_t>(count, static_cast<size_t>(left));
    std::memcpy(buffer, fBytes.data() + fPosition, n);
    fPosition += static_cast<int64_t>(n);
    return static_cast<int64_t>(n);
}

int64_t MemoryArchiveFile::Write(const void* buffer, size_t count)
{
    if (count == 0) return 0;
    const auto* in = static_cast<const uint8_t*>(buffer);
    const size_t at = static_cast<size_t>(fPosition);
    const size_t end = at + count;
    if (at >= fBytes.size()) {
        // Appended (after a gap of zeros when the position is past the end), not zeroed first and copied over.
        fBytes.resize(at);
        fBytes.insert(fBytes.end(), in, in + count);
    } else {
        // A write that starts inside the block overwrites what is there and appends the rest. With
        // 10 bytes held, a write of 5 at position 8 copies 2 over the old bytes and inserts 3,
        // which leaves 13.
        const size_t over = std::min(count, fBytes.size() - at);
        std::memcpy(fBytes.data() + at, in, over);
        fBytes.insert(fBytes.end(), in + over, in + count);
    }
    fPosition = static_cast<int64_t>(end);
    return static_cast<int64_t>(count);
}

int64_t MemoryArchiveFile::Seek(int64_t position)
{
    // There is no upper limit: past the end, Read returns 0 and the next Write fills the gap with
    // zeros.
    if (position < 0) return -1;
    fPosition = position;
    return fPosition;
}

bool MemoryArchiveFile::SetSize(int64_t size)
{
    if (size < 0) return false;
    // Growing adds zero bytes and shrinking drops the tail. The position stays as it was in both
    // cases.
    fBytes.resize(static_cast<size_t>(size));
    return true;
}

// ---- MemoryViewArchiveFile ---------------------------------------------------------------------

int64_t MemoryViewArchiveFile::Read(void* buffer, size_t count)
{
    const int64_t left = Size() - fPosition;
    if (left <= 0 || count == 0) return 0;
    const size_t n = std::min<size_t>(count, static_cast<size_t>(left));
    std::memcpy(buffer, fData + fPosition, n);
    fPosition += static_cast<int64_t>(n);
    return static_cast<int64_t>(n);
}

int64_t MemoryViewArchiveFile::Seek(int64_t position)
{
    // As in the other memory file, a position past the end is accepted and makes the next Read
    // return 0.
    if (position < 0) return -1;
    fPosition = position;
    return fPosition;
}

// ---- ComparingArchiveFile ----------------------------------------------------------------------

int64_t ComparingArchiveFile::Write(const void* buffer, size_t count)
{
    const size_t at = static_cast<size_t>(fPosition);
    // The size test must come first, because it keeps memcmp from reading past the expected bytes.
    // Once a write has differed, nothing is compared again and the result stays false.
    if (fMatches && (at + count > fSize || (count > 0 && std::memcmp(fExpected + at, buffer, count) != 0)))
        fMatches = false;
    fPosition += static_cast<int64_t>(count);
    // A mismatch still reports a full write, so Archive::Flush raises no error for it. The caller
    // learns of it from Matches or AllMatched.
    return static_cast<int64_t>(count);
}

// ---- Archive ------------------------------------------------------------------------------------

Archive::Archive(ArchiveFile& file, Mode mode) : fFile(file), fMode(mode), fBuffer(kBufferSize)
{
    // This entry keeps real indices starting at 1, in step with fMapCount, which also starts at 1.
    fLoadMap.push_back(LoadEntry{});  // index 0: the null object
}

Archive::~Archive()
{
    if (IsStoring() && !fClosed) {
        try {
            Flush();
        } catch (const ArchiveError&) {
            // A destructor cannot report; Close is the way to learn of a failed write.
        }
    }
}

void Archive::Fail(ArchiveError::Kind kind, const std::string& what) const
{
    throw ArchiveError(kind, what);
}

void Archive::RequireLoading() const
{
    if (fClosed) Fail(ArchiveError::kIo, "archive used after Close");
    if (!IsLoading()) Fail(ArchiveError::kIo, "archive is storing, not loading");
}

void Archive::RequireStoring() const
{
    if (fClosed) Fail(ArchiveError::kIo, "archive used after Close");
    if (!IsStoring()) Fail(ArchiveError::kIo, "archive is loading, not storing");
}

void Archive::Flush()
{
    // When loading, fBufferEnd counts bytes that came from the file, so without the mode test this
    // would write them back.
    if (!IsStoring() || fClosed || fBufferEnd == 0) return;
    const int64_t written = fFile.Write(fBuffer.data(), fBufferEnd);
    const bool ok = written == static_cast<int64_t>(fBufferEnd);
    // Emptied before the failure is raised, so that the destructor's Flush does not send the same
    // bytes a second time.
    fBufferEnd = 0;
    if (!ok) Fail(ArchiveError::kIo, "write to the file failed");
}

void Archive::Close()
{
    if (fClosed) return;
    // Must run before fClosed is set, because Flush returns at once on a closed archive and the
    // last bytes would be lost.
    Flush();
    fClosed = true;
}

size_t Archive::FillBuffer()
{
    // Keep what is still unread at the front, then top the buffer up from the file.
    const size_t held = fBufferEnd - fBufferPos;
    // The two ranges can overlap, hence memmove. Read calls in only when the buffer is used up, so
    // nothing is held on that path.
    if (held > 0 && fBufferPos > 0) std::memmove(fBuffer.data(), fBuffer.data() + fBufferPos, held);
    fBufferPos = 0;
    fBufferEnd = held;
    // At the end of the file this yields 0, the total stays at what was held, and a result of 0
    // tells Read to stop.
    const int64_t got = fFile.Read(fBuffer.data() + held, fBuffer.size() - held);
    if (got < 0) Fail(ArchiveError::kIo, "read from the file failed");
    fBufferEnd += static_cast<size_t>(got);
    return fBufferEnd;
}

size_t Archive::Read(void* buffer, size_t count)
{
    RequireLoading();
    auto* out = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    while (done < count) {
        // Refills only when every held byte has been handed out. A request for 10000 bytes on a
        // new archive over a long memory file takes 4096, 4096 and 1808 bytes from three fills.
        if (fBufferPos == fBufferEnd && FillBuffer() == 0) break;
        const size_t n = std::min(count - done, fBufferEnd - fBufferPos);
        std::memcpy(out + done, fBuffer.data() + fBufferPos, n);
        fBufferPos += n;
        done += n;
    }
    return done;
}

void Archive::Write(const void* buffer, size_t count)
{
    RequireStoring();
    const auto* in = static_cast<const uint8_t*>(buffer);
    while (count > 0) {
        // The buffer is flushed only when more bytes need room, so a buffer filled exactly to 4096
        // stays unwritten until the next Write, Flush or Close. The flush also guarantees that n
        // is at least 1 and the loop moves on.
        if (fBufferEnd == fBuffer.size()) Flush();
        const size_t n = std::min(count, fBuffer.size() - fBufferEnd);
        std::memcpy(fBuffer.data() + fBufferEnd, in, n);
        fBufferEnd += n;
        in += n;
        count -= n;
    }
}

void Archive::ReadExact(void* buffer, size_t count)
{
    if (Read(buffer, count) != count) Fail(ArchiveError::kEndOfFile, "unexpected end of file");
}

uint8_t Archive::ReadU8()
{
    uint8_t b = 0;
    ReadExact(&b, 1);
    return b;
}

uint16_t Archive::ReadU16()
{
    uint8_t b[2] = {};
    ReadExact(b, 2);
    return LoadU16LE(b);
}

uint32_t Archive::ReadU32()
{
    uint8_t b[4] = {};
    ReadExact(b, 4);
    return LoadU32LE(b);
}

void Archive::WriteU8(uint8_t value) { Write(&value, 1); }

void Archive::WriteU16(uint16_t value)
{
    uint8_t b[2];
    StoreU16LE(b, value);
    Write(b, 2);
}

void Archive::WriteU32(uint32_t value)
{
    uint8_t b[4];
    StoreU32LE(b, value);
    Write(b, 4);
}

// ---- strings ------------------------------------------------------------------------------------

size_t Archive::StringLengthBytes(size_t length)
{
    // A length of 254 takes 1 byte, 255 takes 3 (the marker and 16 bits), and 65534 takes 7
    // (marker, 0xFFFF and 32 bits). The 16-bit form stops at 0xFFFD because ReadString gives
    // 0xFFFE and 0xFFFF meanings of their own. WriteString must use the same limits.
    if (length < 0xFF) return 1;
    if (length < 0xFFFE) return 3;
    return 7;
}

std::string Archive::ReadString()
{
    RequireLoading();
    uint32_t length = ReadU8();
    if (length == 0xFF) {
        length = ReadU16();
        // 0xFFFE marks a string of wide characters, which this game never writes.
        if (length == 0xFFFE) Fail(ArchiveError::kDamaged, "wide-character string in the archive");
        if (length == 0xFFFF) length = ReadU32();
    }
    // Taken after the prefix has been read, so it covers the characters and whatever follows them.
    // It is 64 bits wide, so any 32-bit length compares without wrapping.
    const int64_t left = BytesLeft();
    if (static_cast<int64_t>(length) > left) Fail(ArchiveError::kEndOfFile, "string runs past the end of the file");
    std::string text(length, '\0');
    ReadExact(text.data(), length);
    return text;
}

void Archive::WriteString(std::string_view text)
{
    RequireStoring();
    const size_t length = text.size();
    // Tested before the prefix goes out, so a refused string adds nothing to the archive.
    if (length > 0xFFFFFFFFu) Fail(ArchiveError::kIo, "string too long for the archive");
    if (length < 0xFF) {
        WriteU8(static_cast<uint8_t>(length));
    } else if (length < 0xFFFE) {
        WriteU8(0xFF);
        WriteU16(static_cast<uint16_t>(length));
    } else {
        WriteU8(0xFF);
        WriteU16(0xFFFF);
        WriteU32(static_cast<uint32_t>(length));
    }
    Write(text.data(), length);
}

// ---- objects ------------------------------------------------------------------------------------

uint32_t Archive::NextMapIndex()
{
    // The class library refuses a map past 0x3FFFFFFE entries; so do we.
    if (fMapCount >= 0x3FFFFFFEu) Fail(ArchiveError::kDamaged, "too many objects in one archive");
    // Returns the index just taken, then steps on. The loading side ignores the result but appends
    // to fLoadMap right after each call, which keeps that vector's size equal to fMapCount.
    return fMapCount++;
}

void Archive::WriteIndex(uint32_t index, bool isClass)
{
    // Index 0x7FFF cannot use the short form: as an object it would equal kBigObjectTag, and as a
    // class 0x8000 | 0x7FFF would equal kNewClassTag. The largest short index is therefore 0x7FFE,
    // written as 0xFFFE for a class.
    if (index < kBigObjectTag) {
        WriteU16(static_cast<uint16_t>(isClass ? (kClassTag | index) : index));
    } else {
        WriteU16(kBigObjectTag);
        WriteU32(isClass ? (kBigClassTag | index) : index);
    }
}

void Archive::WriteClass(const RuntimeClass* cls)
{
    auto it = fStoreMap.find(cls);
    if (it != fStoreMap.end()) {
        WriteIndex(it->second, true);
        return;
    }
    const size_t nameLength = std::strlen(cls->fClassName);
    // The same limit as in ReadClass, applied before the tag is written.
    if (nameLength > kMaxClassNameLength) Fail(ArchiveError::kBadClass, "class name too long to archive");
    WriteU16(kNewClassTag);
    // Only the low 16 bits of the schema are stored, which is why ReadClass masks the class's own
    // schema before comparing.
    WriteU16(static_cast<uint16_t>(cls->fSchema));
    WriteU16(static_cast<uint16_t>(nameLength));
    Write(cls->fClassName, nameLength);
    // The class takes its index before the object that caused it to be written, the order in which
    // a load assigns them.
    fStoreMap[cls] = NextMapIndex();
}

void Archive::WriteObject(const Object* object)
{
    RequireStoring();
    if (!object) {
        WriteU16(kNullTag);
        return;
    }
    // Objects are recognised by address, so each one must stay alive and in place until the store
    // is finished.
    auto it = fStoreMap.find(object);
    if (it != fStoreMap.end()) {
        WriteIndex(it->second, false);
        return;
    }
    // In a new archive, storing A of class C writes C's full record (index 1) and A's fields (A is
    // index 2). Storing A again writes just 0x0002, and another object of C writes 0x8001 before
    // its fields and becomes index 3.
    WriteClass(object->GetRuntimeClass());
    // Mapped before Serialize, so that an object reached again from inside itself is written as an
    // index instead of recursing.
    fStoreMap[object] = NextMapIndex();
    if (++fDepth > kMaxObjectDepth) {
        --fDepth;
        Fail(ArchiveError::kIo, "objects nested too deeply to archive");
    }
    // Serialize of a storing archive only reads the object's fields.
    const_cast<Object*>(object)->Serialize(*this);
    --fDepth;
}

const RuntimeClass* Archive::ReadClass(const RuntimeClass* requested, uint32_t& objectTag)
{
    // Widens a short tag to the 32-bit layout by moving its class bit to the top: 0x8003 becomes
    // 0x80000003, while 0x0005 stays 5. After kBigObjectTag the file holds the wide value itself.
    const uint16_t tag = ReadU16();
    if (tag == kBigObjectTag)
        objectTag = ReadU32();
    else
        objectTag = (static_cast<uint32_t>(tag & kClassTag) << 16) | (tag & ~kClassTag & 0xFFFFu);
    if (!(objectTag & kBigClassTag)) return nullptr;  // an object: null or seen before

    const RuntimeClass* cls = nullptr;
    // Compares the raw tag, not objectTag, because a known class with index 0x7FFF also gives
    // 0x80007FFF there, the value that the new-class tag widens to.
    if (tag == kNewClassTag) {
        const uint16_t schema = ReadU16();
        const uint16_t nameLength = ReadU16();
        // Must precede ReadExact, which would otherwise write past name. The array's extra byte
        // keeps the longest name zero-terminated.
        if (nameLength > kMaxClassNameLength) Fail(ArchiveError::kBadClass, "class name too long");
        char name[kMaxClassNameLength + 1] = {};
        ReadExact(name, nameLength);
        cls = RuntimeClass::FromName(std::string_view(name, nameLength));
        if (!cls) Fail(ArchiveError::kBadClass, "unknown class \"" + std::string(name, nameLength) + "\"");
        if ((cls->fSchema & 0xFFFFu) != schema)
            Fail(ArchiveError::kBadClass, "wrong schema for class \"" + std::string(name) + "\"");
        LoadEntry entry;
        entry.fClass = cls;
        entry.fIsClass = true;
        NextMapIndex();
        fLoadMap.push_back(entry);
    } else {
        const uint32_t index = objectTag & ~kBigClassTag;
        // Objects share the map with classes, so an index within range must also name a class
        // entry before its fClass is used.
        if (index == 0 || index >= fLoadMap.size() || !fLoadMap[index].fIsClass)
            Fail(ArchiveError::kDamaged, "class index out of range");
        cls = fLoadMap[index].fClass;
    }
    if (requested && !cls->IsDerivedFrom(requested))
        Fail(ArchiveError::kBadClass, std::string("object of class \"") + cls->fClassName + "\" not expected here");
    return cls;
}

Object* Archive::ReadObject(const RuntimeClass* requested)
{
    RequireLoading();
    uint32_t objectTag = 0;
    const RuntimeClass* cls = ReadClass(requested, objectTag);
    if (!cls) {
        // A null object passes whatever class was requested.
        if (objectTag == kNullTag) return nullptr;
        if (objectTag >= fLoadMap.size() || fLoadMap[objectTag].fIsClass)
            Fail(ArchiveError::kDamaged, "object index out of range");
        Object* seen = fLoadMap[objectTag].fObject;
        // The object may have been loaded first under another requested class or none, so its
        // class is checked again for this request.
        if (seen && requested && !seen->IsKindOf(requested))
            Fail(ArchiveError::kBadClass, "object of an unexpected class");
        return seen;
    }

    Object* object = cls->CreateObject();
    if (!object) Fail(ArchiveError::kBadClass, std::string("class \"") + cls->fClassName + "\" cannot be created");
    // Listed before the steps below that can raise an error, so a half-read object is still found
    // in LoadedObjects.
    fLoadedObjects.push_back(object);
    // Mapped before its fields are read, so that objects inside it may refer back to it.
    LoadEntry entry;
    entry.fObject = object;
    NextMapIndex();
    fLoadMap.push_back(entry);
    // Bounds the recursion through Serialize, whose depth the file decides. The 257th object
    // nested inside the others is refused.
    if (++fDepth > kMaxObjectDepth) {
        --fDepth;
        Fail(ArchiveError::kDamaged, "objects nested too deeply");
    }
    try {
        object->Serialize(*this);
    } catch (...) {
        // Restores the depth while the error passes through, so that each level leaves the count
        // as it found it.
        --fDepth;
        throw;
    }
    --fDepth;
    return object;
}

// ---- the file under the archive -----------------------------------------------------------------

int64_t Archive::FilePosition() const { return fFile.Tell(); }

int64_t Archive::FileSize() const { return fFile.Size(); }

int64_t Archive::BytesLeft() const
{
    if (!IsLoading()) return 0;
    const int64_t size = fFile.Size();
    const int64_t position = fFile.Tell();
    // A file that cannot tell its size or position counts as having nothing left, which makes
    // ReadString refuse any string that is not empty.
    if (size < 0 || position < 0) return 0;
    // The file's position is ahead of the reader by what the buffer holds. For a 10000-byte memory
    // file with one buffer read and 100 bytes handed out, this is 5904 + 3996 = 9900.
    return std::max<int64_t>(0, size - position) + static_cast<int64_t>(fBufferEnd - fBufferPos);
}

void Archive::SeekFile(int64_t position)
{
    // Waiting bytes belong at the old position, so they must reach the file before it moves.
    if (IsStoring()) Flush();
    // Drops bytes read ahead from the old position. The object and class maps are kept, so indices
    // carry on across a seek.
    fBufferPos = fBufferEnd = 0;
    if (fFile.Seek(position) < 0) Fail(ArchiveError::kIo, "seek in the file failed");
}

void Archive::SetFileSize(int64_t size)
{
    // Written first, because bytes still waiting would otherwise land after the size was set and
    // could extend the file again.
    if (IsStoring()) Flush();
    if (!fFile.SetSize(size)) Fail(ArchiveError::kIo, "cannot set the file's size");
}

} // namespace os
