// Where the screen audit keeps the frame of each state it looks at: BMP files in a folder the person names.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tools {

class TAuditFrames {
public:
    // No folder: no frame is kept. A relative folder is taken from the working folder as the audit starts
    // (the game reads its own paths from its game folder, which the person did not mean), and made when it
    // is missing. False, with the folder and the reason in `error`, when it cannot be made or is no folder.
    bool Open(std::string_view folder, std::string& error);

    bool Wanted() const { return !fFolder.empty(); }
    const std::string& Folder() const { return fFolder; }

    // Writes the frame presented last as "<folder>/<name>.bmp"; a name kept before gets "-2", "-3" ... (the
    // message boxes of one template are several states, each looked at). A frame that cannot be written is an
    // error: false, with the file's path and the reason in Failure(), and no frame is written after it (the
    // first failure is what the person needs; the rest would repeat it).
    bool Keep(std::string_view name);
    const std::string& Failure() const { return fFailure; }
    int Kept() const { return fKept; }

private:
    std::string fFolder;  // absolute, or empty
    std::string fFailure; // the first frame that could not be written, with why
    int fKept = 0;
    std::map<std::string, int, std::less<>> fTimesNamed;
};

} // namespace tools
