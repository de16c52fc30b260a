// An open host file (RAII): positioned reads and writes, size, truncation. Paths go through ResolvePath;
// only a regular file opens (a named pipe or a device in its place is refused at once, never waited on).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace os {

enum class FileMode {
    kRead,        // existing file, read only
    kReadWrite,   // existing file, read and write
    kCreate,      // create or truncate, read and write
    kOpenOrCreate // open if there, create if not; read and write, contents kept
};

enum class SeekFrom { kBegin, kCurrent, kEnd };

class File {
public:
    File() = default;
    File(std::string_view path, FileMode mode) { Open(path, mode); }
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) = delete; // a file is moved into place, never over another
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Open(std::string_view path, FileMode mode, std::string* error = nullptr);
    void Close();
    bool IsOpen() const { return fFd >= 0; }

    // Both return the number of bytes moved (short at end of file), or -1 on error.
    int64_t Read(void* buffer, size_t count);
    int64_t Write(const void* buffer, size_t count);
    bool ReadExact(void* buffer, size_t count) { return Read(buffer, count) == int64_t(count); }

    int64_t Seek(int64_t offset, SeekFrom from = SeekFrom::kBegin); // new position, -1 on error
    int64_t Tell() const;                                           // -1 on error
    int64_t Size() const;                                           // -1 on error
    bool SetSize(int64_t size);                                     // truncate or extend with zeros

private:
    int fFd = -1;      // POSIX descriptor, -1 when closed
    std::string fPath; // the resolved path opened
};

} // namespace os
