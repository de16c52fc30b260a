// Files and folders of the host: case-insensitive path resolution relative to the game folder, whole-file
// reads and safe writes, pattern search in a stable order, free space.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// The folder the game's relative paths ("Data\\...", "Save/...") are taken from. Empty means the current
// working directory.
void SetGameFolder(std::string path);
const std::string& GameFolder();

// '\' is read as '/'; a relative path is taken from the game folder; each component is matched
// case-insensitively against what exists (an exact match is preferred). Returns the existing path, or the
// normalised path (the part that exists resolved, the rest as given) when nothing matches.
std::string ResolvePath(std::string_view path);

// A path named on the command line, taken from the working folder whatever the game folder is, as an
// absolute path (components matched as ResolvePath does). Resolved once before the game folder is set, it
// names the same file afterwards. Empty stays empty.
std::string AbsolutePath(std::string_view path);

// Replaces every '\' by '/', folds repeated separators and leaves out the "." components (a path of "." alone
// stays "."); does not touch the disk.
std::string NormalisePath(std::string_view path);

// Why ReadWholeFile refused.
enum class ReadFailure { kNone, kCannotOpen, kNotAFile, kTooLarge, kReadError };
constexpr uint64_t kNoSizeLimit = UINT64_MAX;

// Reads a plain file whole. Anything but a regular file (a named pipe, a device, a folder) is refused at
// once, since opening or reading one could wait for ever or never end; a file larger than `maxBytes` is
// refused by its size before anything is allocated or read. Readers of outside bytes pass the largest size
// their format can have. `why` (may be null) says which refusal it was.
bool ReadWholeFile(std::string_view path, std::vector<uint8_t>& out, std::string* error = nullptr,
                   uint64_t maxBytes = kNoSizeLimit, ReadFailure* why = nullptr);
// Why WriteWholeFile failed, in the terms a player is told: the disk (or the user's share of it) is full;
// the folder (or the file) may not be written; the folder is missing or a file stands where it should be;
// anything else (an input/output error); the file is larger than the system lets this user write (a limit on
// file sizes, whatever room the disk has); a folder stands where the file should be; something that is no
// plain file stands there (a named pipe, a device, a socket, a chain of links that does not end).
enum class WriteFailure {
    kNone,
    kDiskFull,
    kNotWritable,
    kNoFolder,
    kOther,
    kTooLarge,
    kIsFolder,
    kNotAFile,
};
WriteFailure WriteFailureOfError(int err); // the kind of a system error number

// Where WriteWholeFile puts the file of a path, and whether it may: a chain of symbolic links is followed to
// the path its last link names (a relative link taken from its own folder), which is written whether a plain
// file stands there or nothing (a link that names no file makes it, where its folder exists). `fWhy` is
// kNone then; kIsFolder or kNotAFile, with `fWhat` saying what stands there ("a named pipe"), otherwise.
struct WritePlace {
    std::string fPath;    // the path written, links followed
    bool fLinked = false; // reached through a link
    WriteFailure fWhy = WriteFailure::kNone;
    std::string fWhat; // what stands there, when it is refused
};
WritePlace FindWritePlace(std::string_view path); // looks only; a pipe or device is never opened

// Writes beside the target ("<name>.tmp-XXXXXX") and renames over it, so a failure never destroys the old
// file, and syncs the folder so the rename survives a power cut. The target is the path's WritePlace: a link
// is followed and stays, and what is neither a plain file nor absent is refused, left as it stands. Such
// temporary files of the same target left by an earlier write that was cut off are removed first. `why` (may
// be null) says what kind of failure it was; `error` names the path asked for.
bool WriteWholeFile(std::string_view path, std::span<const uint8_t> bytes, std::string* error = nullptr,
                    WriteFailure* why = nullptr);
// Puts the folder's own entries (a rename into it, say) on the disk; false when it cannot be opened or
// synced. WriteWholeFile does so after its rename.
bool SyncFolder(std::string_view folder);
// The name pattern of WriteWholeFile's temporary files for a target called `name`.
bool IsTemporaryFileOf(std::string_view candidate, std::string_view name);

bool FileExists(std::string_view path); // a regular file
bool PathExists(std::string_view path); // anything at all (a file, a folder, a pipe, a link)
// The running program's own file as "PATH SIZE TIME" (its last change, in nanoseconds): another build of the
// program is another file. Empty when the system does not tell.
std::string ProgramFileIdentity();
bool DirectoryExists(std::string_view path);
bool MakeDirectories(std::string_view path); // every missing level; true when the folder exists afterwards
bool MakeDirectory(std::string_view path);   // the last level only; true when the folder exists afterwards
bool RemoveFile(std::string_view path);
bool RenameFile(std::string_view from, std::string_view to); // replaces an existing target
int64_t FileSize(std::string_view path);                     // bytes, -1 on error

// Names (not paths) of the plain files in `folder` matching `pattern` ('*' any run, '?' one character,
// case-insensitive), sorted by a case-insensitive then exact comparison so the order is the same everywhere.
// A pattern may carry folders of its own ("Data\\*.irg"); they are taken from `folder` (empty: the game
// folder).
std::vector<std::string> FindFiles(std::string_view folder, std::string_view pattern);
// The same for sub-folders ("." and ".." never listed).
std::vector<std::string> FindFolders(std::string_view folder, std::string_view pattern);
bool MatchPattern(std::string_view name, std::string_view pattern); // case-insensitive wildcard match

int64_t FreeDiskSpace(std::string_view path); // bytes available to the user, -1 on error

} // namespace os
