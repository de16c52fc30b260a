// Files and folders on a POSIX host: the game's paths ("Data\\Foo.gob", "save/") resolved case-insensitively.
#include "oslayer/Fs.h"
#include "oslayer/FileSizeSignal.h"
#include "oslayer/ReadAccess.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace os {

namespace {

std::string gGameFolder;

char FoldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    return true;
}

// Case-insensitive first, exact bytes second, so the order never depends on the directory's own order.
bool StableLess(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char fa = FoldCase(a[i]), fb = FoldCase(b[i]);
        if (fa != fb) return static_cast<unsigned char>(fa) < static_cast<unsigned char>(fb);
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

std::vector<std::string> SplitComponents(std::string_view path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string JoinPath(const std::string& base, const std::string& name)
{
    if (base.empty()) return name;
    if (base.back() == '/') return base + name;
    return base + "/" + name;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> ListFolder(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return names;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), StableLess);
    return names;
}

// The existing name in `folder` matching `name`: the exact name when it exists, else the first
// case-insensitive match in the stable order; empty when none.
std::string MatchInFolder(const std::string& folder, const std::string& name)
{
    if (Exists(JoinPath(folder.empty() ? "." : folder, name))) return name;
    for (const std::string& candidate : ListFolder(folder))
        if (EqualNoCase(candidate, name)) return candidate;
    return {};
}

void SetError(std::string* error, const std::string& what, const std::string& path, int err)
{
    if (error) *error = what + " \"" + path + "\": " + std::strerror(err);
}

std::vector<std::string> FindEntries(std::string_view folder, std::string_view pattern, bool wantFolders)
{
    // The game also asks for "Data\\*.irg" as one pattern: the folder part joins the folder.
    std::string normalPattern = NormalisePath(pattern);
    std::string where(folder);
    const size_t slash = normalPattern.rfind('/');
    if (slash != std::string::npos) {
        const std::string folderPart = normalPattern.substr(0, slash);
        where = where.empty() || folderPart.front() == '/' ? folderPart : where + "/" + folderPart;
        normalPattern.erase(0, slash + 1);
    }
    pattern = normalPattern;
    const std::string base = ResolvePath(where);
    std::vector<std::string> result;
    for (const std::string& name : ListFolder(base)) {
        if (!MatchPattern(name, pattern)) continue;
        struct stat st;
        if (::stat(JoinPath(base.empty() ? "." : base, name).c_str(), &st) != 0) continue;
        if (wantFolders ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode)) result.push_back(name);
    }
    return result; // already in the stable order of ListFolder
}

} // namespace

void SetGameFolder(std::string path)
{
    gGameFolder = NormalisePath(path);
}

const std::string& GameFolder()
{
    return gGameFolder;
}

std::string NormalisePath(std::string_view path)
{
    const auto separator = [](char c) { return c == '/' || c == '\\'; };
    std::string out = !path.empty() && separator(path.front()) ? "/" : "";
    out.reserve(path.size());
    for (size_t at = 0; at < path.size();) {
        size_t end = at;
        while (end < path.size() && !separator(path[end])) ++end;
        const std::string_view part = path.substr(at, end - at);
        at = end + 1;
        // A "." names the folder it stands in: it adds nothing to the path.
        if (part.empty() || part == ".") continue;
        if (!out.empty() && out.back() != '/') out.push_back('/');
        out.append(part);
    }
    // A path of "." alone is the folder it is taken from.
    if (out.empty() && !path.empty()) out = ".";
    return out;
}

std::string ResolvePath(std::string_view path)
{
    std::string normal = NormalisePath(path);
    if (normal.empty()) return gGameFolder;
    const bool absolute = normal.front() == '/';
    if (!absolute && !gGameFolder.empty()) normal = NormalisePath(JoinPath(gGameFolder, normal));

    const std::vector<std::string> parts = SplitComponents(normal);
    std::string current = normal.front() == '/' ? "/" : "";
    size_t i = 0;
    for (; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part == "." || part == "..") {
            current = JoinPath(current, part);
            continue;
        }
        const std::string match = MatchInFolder(current, part);
        if (match.empty()) break;
        current = JoinPath(current, match);
    }
    // What does not exist stays as the caller wrote it, so a new file gets the name asked for.
    for (; i < parts.size(); ++i) current = JoinPath(current, parts[i]);
    return current;
}

std::string AbsolutePath(std::string_view path)
{
    const std::string normal = NormalisePath(path);
    if (normal.empty()) return normal;
    if (normal.front() == '/') return ResolvePath(normal);
    std::vector<char> working(256);
    while (!::getcwd(working.data(), working.size())) {
        if (errno != ERANGE) return normal; // the working folder is gone: nothing relative can be found
        working.resize(working.size() * 2);
    }
    return ResolvePath(JoinPath(working.data(), normal));
}

bool ReadWholeFile(std::string_view path, std::vector<uint8_t>& out, std::string* error, uint64_t maxBytes,
                   ReadFailure* why)
{
    out.clear();
    auto refuse = [&](ReadFailure failure) {
        if (why) *why = failure;
        return false;
    };
    if (why) *why = ReadFailure::kNone;
    const std::string resolved = ResolvePath(path);
    // Without O_NONBLOCK, opening a named pipe waits until something writes to it; the file is looked at
    // before any byte is read, and only a regular file is read (where the flag changes nothing).
    const int fd = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        SetError(error, "Cannot open", resolved, errno);
        return refuse(ReadFailure::kCannotOpen);
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error) *error = "Cannot read \"" + resolved + "\": not a plain file";
        return refuse(ReadFailure::kNotAFile);
    }
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    if (size > maxBytes || size > out.max_size()) {
        ::close(fd);
        if (error)
            *error = "Cannot read \"" + resolved + "\": " + std::to_string(size) + " bytes is too large";
        return refuse(ReadFailure::kTooLarge);
    }
    out.resize(static_cast<size_t>(size));
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            out.clear();
            SetError(error, "Cannot read", resolved, err);
            return refuse(ReadFailure::kReadError);
        }
        if (n == 0) break; // the file shrank meanwhile: keep what was there
        done += static_cast<size_t>(n);
    }
    out.resize(done);
    ::close(fd);
    return true;
}

bool IsTemporaryFileOf(std::string_view candidate, std::string_view name)
{
    constexpr std::string_view kTag = ".tmp-";
    constexpr size_t kRandomPart = 6; // mkstemp's XXXXXX
    if (candidate.size() != name.size() + kTag.size() + kRandomPart) return false;
    return candidate.substr(0, name.size()) == name && candidate.substr(name.size(), kTag.size()) == kTag;
}

namespace {

// The folder a path stands in, as the system takes it ("." for a bare name).
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

// Temporary files of `target` that a write cut off (the program ended between creating and renaming
// them) would otherwise stay beside it for ever.
void RemoveStaleTemporaries(const std::string& target)
{
    const size_t slash = target.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : target.substr(0, slash == 0 ? 1 : slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    for (const std::string& entry : ListFolder(folder)) {
        if (!IsTemporaryFileOf(entry, name)) continue;
        const std::string full = JoinPath(folder.empty() ? "." : folder, entry);
        struct stat st;
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(full.c_str());
    }
}

bool SyncResolvedFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL; // EINVAL: the file system keeps no such state
    ::close(fd);
    return synced;
}

// As many links as the system itself follows in one path: a longer chain is taken for one that loops.
constexpr int kMaxLinksFollowed = 40;

// What a link names, or empty when it cannot be read.
std::string LinkTarget(const std::string& link)
{
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
        if (n < 0) return {};
        if (size_t(n) < buffer.size()) return std::string(buffer.data(), size_t(n));
        buffer.resize(buffer.size() * 2);
    }
}

WritePlace FindResolvedWritePlace(const std::string& resolved)
{
    WritePlace place;
    place.fPath = resolved;
    for (int links = 0;; ++links) {
        struct stat st;
        // Nothing there (or a folder on the way that cannot be searched): the write makes the file, or fails
        // as creating it fails.
        if (::lstat(place.fPath.c_str(), &st) != 0) return place;
        if (S_ISREG(st.st_mode)) return place;
        if (!S_ISLNK(st.st_mode)) {
            place.fWhy = S_ISDIR(st.st_mode) ? WriteFailure::kIsFolder : WriteFailure::kNotAFile;
            place.fWhat = S_ISDIR(st.st_mode)                          ? "a folder"
                          : S_ISFIFO(st.st_mode)                       ? "a named pipe"
                          : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                          : S_ISSOCK(st.st_mode)                       ? "a socket"
                                                                       : "something other than a file";
            return place;
        }
        const std::string target = LinkTarget(place.fPath);
        if (links == kMaxLinksFollowed || target.empty()) {
            place.fWhy = WriteFailure::kNotAFile;
            place.fWhat =
                target.empty() ? "a link that cannot be read" : "a chain of links that does not end";
            place.fPath = resolved;
            place.fLinked = false;
            return place;
        }
        // A relative link is taken from the folder the link stands in.
        place.fPath = target.front() == '/' ? target : JoinPath(FolderOf(place.fPath), target);
        place.fLinked = true;
    }
}

} // namespace

WritePlace FindWritePlace(std::string_view path)
{
    return FindResolvedWritePlace(ResolvePath(path));
}

WriteFailure WriteFailureOfError(int err)
{
    switch (err) {
    case 0:
        return WriteFailure::kNone;
    case ENOSPC:
    case EDQUOT:
        return WriteFailure::kDiskFull;
    case EFBIG:
        return WriteFailure::kTooLarge;
    case EACCES:
    case EPERM:
    case EROFS:
        return WriteFailure::kNotWritable;
    case ENOENT:
    case ENOTDIR:
        return WriteFailure::kNoFolder;
    case EISDIR:
        return WriteFailure::kIsFolder;
    default:
        return WriteFailure::kOther;
    }
}

bool WriteWholeFile(std::string_view path, std::span<const uint8_t> bytes, std::string* error,
                    WriteFailure* why)
{
    if (why) *why = WriteFailure::kNone;
    // Errors name the path asked for; the file written is the one its links lead to, so a link stays a link.
    const std::string asked = ResolvePath(path);
    const WritePlace place = FindResolvedWritePlace(asked);
    if (place.fWhy != WriteFailure::kNone) {
        // Renamed over, a pipe, a device or a link would be gone and a plain file stand in its place.
        if (error)
            *error = "Cannot write \"" + asked + "\": " + place.fWhat + " stands there, not a plain file";
        if (why) *why = place.fWhy;
        return false;
    }
    const std::string& target = place.fPath;
    RemoveStaleTemporaries(target);
    auto refuse = [&](const char* what, int err) {
        SetError(error, what, asked, err);
        if (why) *why = WriteFailureOfError(err);
        return false;
    };
    std::string temp = target + ".tmp-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return refuse("Cannot write", errno);
    auto fail = [&](const char* what, int err) {
        ::close(fd);
        ::unlink(temp.c_str());
        return refuse(what, err);
    };
    // Past a file-size limit the write fails (EFBIG rather than the signal), and the old file stands.
    const FileSizeSignalIgnored limitIsNoSignal;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail("Cannot write", n < 0 ? errno : ENOSPC);
        done += static_cast<size_t>(n);
    }
    // Keep the old file's permissions where there is one; mkstemp makes the file private.
    struct stat st;
    const mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);
    if (::fsync(fd) != 0) return fail("Cannot write", errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return refuse("Cannot write", err);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return refuse("Cannot replace", err);
    }
    // The rename lives in the folder: until the folder is on the disk too, a power cut can bring the old
    // file back. The new file is in place either way, so a folder that cannot be synced is no failure.
    SyncResolvedFolder(FolderOf(target));
    return true;
}

bool SyncFolder(std::string_view folder)
{
    return SyncResolvedFolder(ResolvePath(folder));
}

bool FileExists(std::string_view path)
{
    struct stat st;
    return ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PathExists(std::string_view path)
{
    struct stat st;
    return ::lstat(ResolvePath(path).c_str(), &st) == 0;
}

bool ReadForbidden(std::string_view path)
{
    // Opened as ReadWholeFile opens a file (a pipe is never waited on); a folder opens for reading as well.
    const int fd = ::open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    return errno == EACCES || errno == EPERM;
}

std::string ProgramFileIdentity()
{
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    path[n] = '\0';
    struct stat st;
    if (::stat(path, &st) != 0) return {};
    const int64_t nanoseconds = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return std::string(path) + " " + std::to_string(st.st_size) + " " + std::to_string(nanoseconds);
}

bool DirectoryExists(std::string_view path)
{
    struct stat st;
    return ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeDirectories(std::string_view path)
{
    const std::string resolved = ResolvePath(path);
    if (resolved.empty()) return true;
    std::string current = resolved.front() == '/' ? "/" : "";
    for (const std::string& part : SplitComponents(resolved)) {
        current = JoinPath(current, part);
        if (::mkdir(current.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    return ::stat(resolved.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeDirectory(std::string_view path)
{
    const std::string resolved = ResolvePath(path);
    if (resolved.empty()) return true;
    ::mkdir(resolved.c_str(), 0755); // an existing folder or a missing parent: the test below says which
    struct stat st;
    return ::stat(resolved.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RemoveFile(std::string_view path)
{
    return ::unlink(ResolvePath(path).c_str()) == 0;
}

bool RenameFile(std::string_view from, std::string_view to)
{
    return ::rename(ResolvePath(from).c_str(), ResolvePath(to).c_str()) == 0;
}

int64_t FileSize(std::string_view path)
{
    struct stat st;
    if (::stat(ResolvePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

bool MatchPattern(std::string_view name, std::string_view pattern)
{
    // Iterative wildcard match with one back-track point for the last '*'.
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    if (p == pattern.size()) return true;
    // As on the game's host, a trailing ".*" also matches a name without any extension ("*.*" is all).
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos)
        return MatchPattern(name, pattern.substr(0, pattern.size() - 2));
    return false;
}

std::vector<std::string> FindFiles(std::string_view folder, std::string_view pattern)
{
    return FindEntries(folder, pattern, false);
}

std::vector<std::string> FindFolders(std::string_view folder, std::string_view pattern)
{
    return FindEntries(folder, pattern, true);
}

int64_t FreeDiskSpace(std::string_view path)
{
    struct statvfs st;
    if (::statvfs(ResolvePath(path).c_str(), &st) != 0) return -1;
    return static_cast<int64_t>(st.f_bavail) * static_cast<int64_t>(st.f_frsize);
}

} // namespace os
