// An open host file over a POSIX descriptor.
#include "oslayer/File.h"

#include "oslayer/FileSizeSignal.h"
#include "oslayer/Fs.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

// Owns one descriptor, fFd, where -1 means closed; reading, writing, seeking and sizing fail on a
// closed file. Open lets go of any earlier file and keeps the new descriptor only if it is a
// regular file. Read, Write and Seek then work on the single position the system holds for that
// descriptor.
File::~File()
{
    Close();
}

File::File(File&& other) noexcept : fFd(other.fFd), fPath(std::move(other.fPath))
{
    // Otherwise both destructors would close the same number, which might by then belong to
    // another open file.
    other.fFd = -1;
}

bool File::Open(std::string_view path, FileMode mode, std::string* error)
{
    Close();
    // O_NONBLOCK keeps the open of a named pipe from waiting for a writer; only regular files are kept
    // open (below), where the flag changes nothing.
    int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    switch (mode) {
    case FileMode::kRead:
        flags |= O_RDONLY;
        break;
    case FileMode::kReadWrite:
        flags |= O_RDWR;
        break;
    case FileMode::kCreate:
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        break;
    case FileMode::kOpenOrCreate:
        flags |= O_RDWR | O_CREAT;
        break;
    }
    fPath = ResolvePath(path);
    fFd = ::open(fPath.c_str(), flags, 0644);
    if (fFd < 0) {
        if (error) *error = "Cannot open \"" + fPath + "\": " + std::strerror(errno);
        return false;
    }
    struct stat st;
    // Asks about the descriptor, not the path, so the file checked is the very one opened.
    if (::fstat(fFd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error) *error = "Cannot open \"" + fPath + "\": not a plain file";
        Close();
        return false;
    }
    return true;
}

void File::Close()
{
    // 0 is a valid descriptor, so only negative values count as closed.
    if (fFd >= 0) ::close(fFd);
    fFd = -1;
}

int64_t File::Read(void* buffer, size_t count)
{
    if (fFd < 0) return -1;
    auto* out = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(fFd, out + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        // Bytes read before the error are not reported, though the position has moved past them.
        if (n < 0) return -1;
        // End of file gives a short count, which ReadExact turns into false.
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(done);
}

int64_t File::Write(const void* buffer, size_t count)
{
    if (fFd < 0) return -1;
    const auto* in = static_cast<const uint8_t*>(buffer);
    const FileSizeSignalIgnored limitIsNoSignal; // past a file-size limit the write fails (EFBIG)
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fFd, in + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        // After a partial write the count so far is returned instead of -1, so a caller must
        // compare it with the count asked for.
        if (n <= 0) return done > 0 ? static_cast<int64_t>(done) : -1;
        done += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(done);
}

int64_t File::Seek(int64_t offset, SeekFrom from)
{
    if (fFd < 0) return -1;
    const int whence = from == SeekFrom::kBegin ? SEEK_SET : from == SeekFrom::kCurrent ? SEEK_CUR : SEEK_END;
    // With kEnd the offset is usually negative: -4 in a file of 100 bytes gives position 96.
    return static_cast<int64_t>(::lseek(fFd, static_cast<off_t>(offset), whence));
}

int64_t File::Tell() const
{
    if (fFd < 0) return -1;
    return static_cast<int64_t>(::lseek(fFd, 0, SEEK_CUR));
}

int64_t File::Size() const
{
    struct stat st;
    if (fFd < 0 || ::fstat(fFd, &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

bool File::SetSize(int64_t size)
{
    // The position does not move, so after shrinking it may lie past the new end.
    return fFd >= 0 && size >= 0 && ::ftruncate(fFd, static_cast<off_t>(size)) == 0;
}

} // namespace os
