// Byte streams: the one encoding through which persistent objects write and read themselves.
// Numbers are little-endian with no tags or padding; strings are a signed 16-bit length and the
// bytes (on a file stream, the string operations use the archive's own string format).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/TObject.h"

struct Point {
    int32_t h = 0;
    int32_t v = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const Rect&) const = default;
};

class TStream : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    virtual int32_t GetPosition() const { return 0; }
    virtual void SetPosition(int32_t position) {}
    virtual int32_t GetSize() const { return 0; }
    virtual void SetSize(int32_t size) {}
    virtual bool IsAtEnd() const { return GetPosition() >= GetSize(); }
    // Bytes a reader may still take, or -1 when the stream cannot tell. Readers of outside bytes
    // bound their counts by it before they allocate.
    virtual int32_t BytesLeft() const { return -1; }

    // Raw transfers; every typed operation is built on these two. The base class transfers nothing
    // (a read then marks the stream failed).
    virtual void ReadBytes(void* buffer, int32_t count);
    virtual void WriteBytes(const void* buffer, int32_t count) {}

    uint8_t ReadChar();
    bool ReadBoolean();
    void ReadByte(int16_t& value);     // the byte lands in the upper 8 bits: value = byte x 256
    int16_t ReadShort();
    int32_t ReadLong();
    Point ReadPoint();
    void ReadPointTo(Point& p) { p = ReadPoint(); }
    void ReadRect(Rect& r);
    void ReadRect2(Rect& r) { ReadRect(r); }
    void ReadLongTo(int32_t& value) { value = ReadLong(); }
    int32_t ReadLong2() { return ReadLong(); }
    // A 16-bit length n, then n bytes and a terminating zero. At most bufferSize - 1 bytes are kept;
    // a longer or negative length marks the stream failed (the bytes of a long one are consumed).
    virtual void ReadCString(char* buffer, int32_t bufferSize);
    template <size_t N>
    void ReadCString(char (&buffer)[N])
    {
        ReadCString(buffer, static_cast<int32_t>(N));
    }
    // A negative length marks the stream failed and leaves the text empty.
    virtual void ReadString(std::string& text);
    // ReadString, refusing (failed, text cut to maxLength) a text longer than the caller keeps.
    void ReadBoundedString(std::string& text, int32_t maxLength);
    void SkipPad();

    void WriteChar(int32_t value);
    void WriteBoolean(int32_t value);
    void WriteByte(int32_t value);     // bits 8 to 15 of the value
    void WriteShort(int32_t value);
    void WriteLong(int32_t value);
    void WritePoint(Point p);
    void WritePointFrom(const Point& p) { WritePoint(p); }
    void WriteRect(const Rect& r);
    void WriteRect2(const Rect& r) { WriteRect(r); }
    void WriteLongFrom(const int32_t& value) { WriteLong(value); }
    void WriteLong2(int32_t value) { WriteLong(value); }
    virtual void WriteCString(const char* text);
    virtual void WriteString(const std::string& text);

    // Objects through the archive's object format (file streams only).
    virtual bool ReadObject(TObject*& object) { return false; }
    virtual void WriteObject(const TObject* object) {}
    void WritePad();
    // Two operations the framework declares but never supports: they only report an assertion.
    virtual void UnsupportedOperation(int32_t value);
    virtual void UnsupportedOperation2(int32_t first, int32_t second);

    // Set when a read transferred fewer bytes than it asked for, or met a length it must refuse.
    // Sticky: readers of outside bytes test it once after a record and refuse the whole record.
    bool Failed() const { return fFailed; }
    void SetFailed() { fFailed = true; }
    void ClearFailed() { fFailed = false; }

protected:
    bool fFailed = false;
};

// Reads and writes the archive its holder points to, for one load or save.
class TFileStream : public TStream {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void SetArchive(TArchiveHolder* holder) { fHolder = holder; }

    int32_t GetPosition() const override;
    void SetPosition(int32_t position) override;
    int32_t GetSize() const override;
    void SetSize(int32_t size) override;
    int32_t BytesLeft() const override;
    void ReadBytes(void* buffer, int32_t count) override;
    void WriteBytes(const void* buffer, int32_t count) override;
    void ReadString(std::string& text) override;
    void WriteString(const std::string& text) override;
    bool ReadObject(TObject*& object) override;
    void WriteObject(const TObject* object) override;

private:
    os::Archive* ArchiveOrReport() const;

    TArchiveHolder* fHolder = nullptr;
};

// A stream over a growable memory block owned by its maker (network messages).
class THandleStream : public TStream {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    // Position 0; with a block, the size becomes the block's size and the stream keeps the block.
    void Init(std::vector<uint8_t>* block, int32_t growthStep);

    int32_t GetPosition() const override { return fPosition; }
    void SetPosition(int32_t position) override { fPosition = position; }
    int32_t GetSize() const override { return fSize; }
    void SetSize(int32_t size) override;
    int32_t BytesLeft() const override;
    void ReadBytes(void* buffer, int32_t count) override;
    void WriteBytes(const void* buffer, int32_t count) override;
    // Trims the block to the bytes written up to the position, then deletes the stream.
    void Free() override;
    int32_t GrowAmount(int32_t needed) const { return needed > fGrowthStep ? needed : fGrowthStep; }

private:
    std::vector<uint8_t>* fBlock = nullptr;
    int32_t fPosition = 0;
    int32_t fSize = 0;
    int32_t fGrowthStep = 1;
};

// Counts the bytes written without keeping them, to size a message before it is built.
class TCountingStream : public TStream {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void Init() {}
    int32_t GetPosition() const override { return fPosition; }
    void SetPosition(int32_t position) override { fPosition = position < fSize ? position : fSize; }
    int32_t GetSize() const override { return fSize; }
    void SetSize(int32_t size) override;
    void WriteBytes(const void* buffer, int32_t count) override;

private:
    int32_t fPosition = 0;
    int32_t fSize = 0;
};
