// The game document: the bridge between opening and saving files and the saved-game document, the owner of
// the view factory with the screen builders registered in their fixed order, and the flag that tells a
// loaded game from a new one.
#pragma once

#include <cstdint>
#include <string>

#include "framework/ViewTemplates.h"
#include "oslayer/Fs.h"
#include "screens/ScreenBuilders.h"

class TKelvoFileBasedDocument;
namespace os {
class Archive;
}

class CKelvoDocument {
public:
    TKelvoFileBasedDocument* fSavedGame = nullptr; // owned
    std::string fPathName;

    // Makes the saved-game document and the view factory, then registers the screen builders.
    CKelvoDocument();
    ~CKelvoDocument();
    CKelvoDocument(const CKelvoDocument&) = delete;
    CKelvoDocument& operator=(const CKelvoDocument&) = delete;

    bool OnNewDocument();
    // Reads the saved game at the path into the running game; when it was read, the game resumes on the
    // main map (its next step is posted). False, with the running game unchanged, when the file is
    // missing, refused or damaged (the reader has shown its message for the last two).
    bool OnOpenDocument(const std::string& path);
    // Writes the running game to the path, making its folder first; false when it could not be written,
    // after the player has been told why in a message box (the old file of that name stands whole, and the
    // game goes on).
    bool OnSaveDocument(const std::string& path);
    // Why the last save failed (kNone after one that succeeded).
    os::WriteFailure fLastSaveFailure = os::WriteFailure::kNone;
    void Serialize(os::Archive& archive);

    // The folder of the path (one level, up to and including its last separator) is made; a path whose
    // only separator is its first character, or that has none, makes nothing. Returns the folder made or
    // "" for none.
    static std::string CreateFolderForPath(const std::string& path);

private:
    void ResumeLoadedGame();
};

// The text that tells the player a save into the path failed, and why (the language's string list).
std::string SaveFailureText(const std::string& path, os::WriteFailure why);

// gLoadingSavedGame (the turn engine's) is 1 from the moment a document is opened from a file, 0 from the
// moment a new one is made.
extern CKelvoDocument* gKelvoDocument;
