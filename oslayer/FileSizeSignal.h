// Writes that outlive a file-size limit: the signal such a write raises is ignored while one is under way.
#pragma once

namespace os {

// While one lives, a write past the process's file-size limit (ulimit -f) fails with EFBIG, which the
// writers report as a file larger than this user may write, instead of raising SIGXFSZ, whose default ends
// the program in the middle of a save. The handling in force before the first of them comes back when the
// last one goes; any number may live at once, on any thread.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored();
    ~FileSizeSignalIgnored();
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;
};

} // namespace os
