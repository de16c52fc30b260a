// Where the screen audit keeps the frame of each state it looks at.
#include "tools/AuditFrames.h"

#include <filesystem>
#include <system_error>

#include "oslayer/Fs.h"
#include "oslayer/Headless.h"

namespace tools {

// Sets up the folder for the audit's frames and writes them there under distinct names. Open
// resets all state and sets fFolder only once the folder is known to exist; Keep does nothing
// while it is empty or after a first failure.
bool TAuditFrames::Open(std::string_view folder, std::string& error)
{
    fFolder.clear();
    fFailure.clear();
    fKept = 0;
    fTimesNamed.clear();
    if (folder.empty()) return true;
    const std::string absolute = os::AbsolutePath(folder);
    std::error_code ec;
    std::filesystem::create_directories(absolute, ec);
    // The folder itself is tested because create_directories also returns false when it already
    // exists.
    if (!std::filesystem::is_directory(absolute)) {
        error = "cannot make the frames' folder \"" + absolute + "\"" + (ec ? ": " + ec.message() : std::string());
        return false;
    }
    fFolder = absolute;
    return true;
}

bool TAuditFrames::Keep(std::string_view name)
{
    if (fFolder.empty() || !fFailure.empty()) return false;
    // The first "menu" gives "menu.bmp", the second "menu-2.bmp".
    const int times = ++fTimesNamed[std::string(name)];
    const std::string path =
        fFolder + "/" + std::string(name) + (times > 1 ? "-" + std::to_string(times) : std::string()) + ".bmp";
    std::string why;
    if (!os::headless::WriteFrameBmp(path, &why)) {
        fFailure = "cannot write the frame \"" + path + "\": " + why;
        return false;
    }
    ++fKept;
    return true;
}

} // namespace tools
