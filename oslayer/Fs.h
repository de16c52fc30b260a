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

// Replaces every '\' by '/' and folds repeated separators; does not touch the disk.
std::string NormalisePath(std::string_view path);

bool ReadWholeFile(std::string_view path, std::vector<uint8_t>& out, std::string* error = nullptr);
// Writes beside the target and renames over it, so a failure never destroys the old file.
bool WriteWholeFile(std::string_view path, std::span<const uint8_t> bytes, std::string* error = nullptr);

bool FileExists(std::string_view path);
bool DirectoryExists(std::string_view path);
bool MakeDirectories(std::string_view path); // true when the folder exists afterwards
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
