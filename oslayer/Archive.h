// The class library's archive: buffered loading or storing over a file, its string and object formats,
// and the exceptions it raises for a truncated or damaged file (the saved-game reader catches them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>


namespace os {

class Object;
struct RuntimeClass;

// The one exception the stand-in layer raises: the class library's archive errors. Nothing else in
// the game throws.
class ArchiveError : public std::runtime_error {
public:
    enum Kind {
        kEndOfFile,  // the file ended inside a value, a string or an object
        kDamaged,    // an impossible tag, index or length
        kBadClass,   // an unknown class name, a wrong schema or an object of the wrong class
        kIo          // the file itself failed, or the archive was used the wrong way round
    };

    ArchiveError(Kind kind, const std::string& what) : std::runtime_error(what), fKind(kind) {}
    Kind GetKind() const { return fKind; }

private:
    Kind fKind;
};

// The file under an archive: a disk file or a block of memory.
class ArchiveFile {
public:
    virtual ~ArchiveFile() = default;
    virtual int64_t Read(void* buffer, size_t count) = 0;         // bytes read (short at the end), -1 on error
    virtual int64_t Write(const void* buffer, size_t count) = 0;  // bytes written, -1 on error
    virtual int64_t Seek(int64_t position) = 0;                   // new position from the start, -1 on error
    virtual int64_t Tell() const = 0;
    virtual int64_t Size() const = 0;
    virtual bool SetSize(int64_t size) = 0;
};

// A file in memory: the bytes a test or a fuzz target builds, or a resource's bytes.
class MemoryArchiveFile : public ArchiveFile {
public:
    MemoryArchiveFile() = default;
    explicit MemoryArchiveFile(std::vector<uint8_t> bytes) : fBytes(std::move(bytes)) {}
    MemoryArchiveFile(const uint8_t* data, size_t size) : fBytes(data, data + size) {}

    int64_t Read(void* buffer, size_t count) override;
    int64_t Write(const void* buffer, size_t count) override;
    int64_t Seek(int64_t position) override;
    int64_t Tell() const override { return fPosition; }
    int64_t Size() const override { return static_cast<int64_t>(fBytes.size()); }
    bool SetSize(int64_t size) override;

    const std::vector<uint8_t>& Bytes() const { return fBytes; }
    // Room for `size` bytes at once, so that a large file written piece by piece grows its block once.
    void Reserve(size_t size) { fBytes.reserve(size); }
    // The bytes, moved out (the file is left empty).
    std::vector<uint8_t> TakeBytes()
    {
        fPosition = 0;
        return std::move(fBytes);
    }

private:
    std::vector<uint8_t> fBytes;
    int64_t fPosition = 0;  // 0..size; writes beyond the end extend the block
};

// Bytes in memory that the caller keeps, read in place (no copy is made): they must outlive the file.
// Writing is refused.
class MemoryViewArchiveFile : public ArchiveFile {
public:
    MemoryViewArchiveFile(const uint8_t* data, size_t size) : fData(data), fSize(size) {}

    int64_t Read(void* buffer, size_t count) override;
    int64_t Write(const void*, size_t) override { return -1; }
    int64_t Seek(int64_t position) override;
    int64_t Tell() const override { return fPosition; }
    int64_t Size() const override { return static_cast<int64_t>(fSize); }
    bool SetSize(int64_t) override { return false; }

private:
    const uint8_t* fData;
    size_t fSize;
    int64_t fPosition = 0;
};

// A store compared with bytes the caller keeps as it is written, without a copy: Matches tells whether
// everything written so far is exactly those bytes, and AllMatched whether the whole of them was.
class ComparingArchiveFile : public ArchiveFile {
public:
    ComparingArchiveFile(const uint8_t* expected, size_t size) : fExpected(expected), fSize(size) {}

    int64_t Read(void*, size_t) override { return -1; }
    int64_t Write(const void* buffer, size_t count) override;
    int64_t Seek(int64_t) override { return -1; }
    int64_t Tell() const override { return fPosition; }
    int64_t Size() const override { return fPosition; }
    bool SetSize(int64_t) override { return false; }

    bool Matches() const { return fMatches; }
    bool AllMatched() const { return fMatches && static_cast<size_t>(fPosition) == fSize; }

private:
    const uint8_t* fExpected;
    size_t fSize;
    int64_t fPosition = 0;
    bool fMatches = true;
};

// One load or one store over a file. Numbers are little-endian. Strings: a length below 255 is one
// byte; 255 to 65533 is the byte 255 and a 16-bit length; longer is 255, 0xFFFF and a 32-bit length;
// then the characters. Objects: a new class is the tag 0xFFFF, the 16-bit schema, the 16-bit name
// length and the name, then the object's Serialize; a class seen before is 0x8000 | its index; a null
// object 0x0000; an object seen before its index. Classes and objects share one 1-based index.
class Archive {
public:
    enum class Mode { kLoad, kStore };

    static constexpr size_t kBufferSize = 4096;
    static constexpr uint16_t kNullTag = 0x0000;
    static constexpr uint16_t kNewClassTag = 0xFFFF;
    static constexpr uint16_t kClassTag = 0x8000;
    static constexpr uint16_t kBigObjectTag = 0x7FFF;       // a 32-bit index follows
    static constexpr uint32_t kBigClassTag = 0x80000000u;
    static constexpr size_t kMaxClassNameLength = 63;       // the class library's name buffer holds 64
    static constexpr int kMaxObjectDepth = 256;             // objects read inside objects

    Archive(ArchiveFile& file, Mode mode);
    ~Archive();  // a storing archive flushes here, silently; call Close to see a write error
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool IsLoading() const { return fMode == Mode::kLoad; }
    bool IsStoring() const { return fMode == Mode::kStore; }

    // Storing: writes what the buffer holds. Close also ends the archive's use.
    void Flush();
    void Close();

    // Raw transfers. Read returns the bytes moved, short at the end of the file without an error.
    size_t Read(void* buffer, size_t count);
    void Write(const void* buffer, size_t count);

    // Typed values; a short read raises kEndOfFile.
    uint8_t ReadU8();
    uint16_t ReadU16();
    uint32_t ReadU32();
    void ReadExact(void* buffer, size_t count);
    void WriteU8(uint8_t value);
    void WriteU16(uint16_t value);
    void WriteU32(uint32_t value);

    // Strings in the archive's own format. A length beyond the end of the file is refused before
    // anything is allocated.
    std::string ReadString();
    void WriteString(std::string_view text);
    static size_t StringLengthBytes(size_t length);  // bytes of the length prefix alone

    // Objects. The objects a load creates belong to the caller; LoadedObjects lists every one, in
    // order, so that a caller can free them all after a failed load. With a requested class, an object
    // of another class raises kBadClass.
    Object* ReadObject(const RuntimeClass* requested = nullptr);
    void WriteObject(const Object* object);
    const std::vector<Object*>& LoadedObjects() const { return fLoadedObjects; }

    // The file under the archive. FilePosition does not count what the buffer holds; BytesLeft does.
    int64_t FilePosition() const;
    int64_t FileSize() const;
    int64_t BytesLeft() const;              // loading: bytes not yet read; storing: 0
    void SeekFile(int64_t position);        // flushes or drops the buffer first
    void SetFileSize(int64_t size);         // flushes first

private:
    struct LoadEntry {
        const RuntimeClass* fClass = nullptr;  // set for a class entry
        Object* fObject = nullptr;             // set for an object entry (may stay null while reading)
        bool fIsClass = false;
    };

    [[noreturn]] void Fail(ArchiveError::Kind kind, const std::string& what) const;
    void RequireLoading() const;
    void RequireStoring() const;
    size_t FillBuffer();  // loading: reads the next bufferful; bytes now held
    const RuntimeClass* ReadClass(const RuntimeClass* requested, uint32_t& objectTag);
    void WriteClass(const RuntimeClass* cls);
    void WriteIndex(uint32_t index, bool isClass);
    uint32_t NextMapIndex();

    ArchiveFile& fFile;
    Mode fMode;
    bool fClosed = false;
    std::vector<uint8_t> fBuffer;
    size_t fBufferPos = 0;   // loading: next byte to hand out
    size_t fBufferEnd = 0;   // loading: bytes held; storing: bytes waiting to be written
    std::unordered_map<const void*, uint32_t> fStoreMap;  // class records and objects -> index
    std::vector<LoadEntry> fLoadMap;                      // index -> class or object; [0] is null
    uint32_t fMapCount = 1;
    std::vector<Object*> fLoadedObjects;
    int fDepth = 0;
};

} // namespace os
