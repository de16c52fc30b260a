// The class-library application: start-up (settings, command line, language module, display mode, picture
// modules, fonts, frame and view, the game application object and the first phase step), the idle hook
// and shut-down.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "oslayer/Settings.h"

class CMainFrame;
class CIncludeView;

// The game's command line: switches start with '/' or '-', in any case; a path is never a switch.
struct CGameCommandLineInfo {
    bool fShowSplash = true;             // the class library's: cleared by "dde", "Embedding", "Automation"
    std::string fFileName;               // a parameter that is no switch: a document to open
    bool fPrint = false;                 // "p", "pt"
    std::string* fLanguageOut = nullptr; // receives the L switch's language name
    bool fStoreLanguageAndExit = false;  // L!
    bool fAskDisplayMode = false;        // L!, L
    bool fClearSettings = false;         // C, or the class library's Unregister / Unregserver
    bool fSwitchResolution = false;      // R
    bool fKeepResolution = false;        // S
    std::string fTitle;                  // T: the window title, upper case

    void ParseParam(std::string_view param, bool isSwitch);
};
// Whether a word of the command line names a saved game rather than a switch: it ends in ".tlv" (in any
// case), it is an absolute path of more than one level, or it names a file that is there (a relative name
// from the game folder).
bool NamesASavedGame(std::string_view arg);
// Reads the words (without the program's name) into a fresh record. A word that starts with '/' or '-' is
// a switch unless it names a saved game.
void ParseGameCommandLine(const std::vector<std::string>& args, CGameCommandLineInfo& info);
// The words among them that are switches the game gives no meaning to ("/X", "-bogus", "--"): the game passes
// them over, and the start says so.
std::vector<std::string> UnknownGameSwitches(const std::vector<std::string>& args);
// The words among them that name saved games, in order: the game opens the first, so any other is refused.
std::vector<std::string> SavedGamesNamed(const std::vector<std::string>& args);

constexpr int32_t kAutoResNotChosen = 666;
constexpr int32_t kLanguageFieldMax = 31; // the language's strings are read through 32-character buffers
constexpr int64_t kLowDiskSpaceMegabytes = 25;

// Exit codes of a start that ends before the message loop.
constexpr int kExitStartFailed = 1;
constexpr int kExitOutOfMemory = 3;

class CGameApp {
public:
    std::string fDiscRoot;           // the game disc's root, empty until found
    int32_t fResolutionSwitched = 0; // non-zero while the frame fills the screen at the game's wish
    std::string fLanguageName;       // language module string 7734
    std::string fPictureModuleName;  // 710
    std::string fTableModuleName;    // 2112
    std::string fStringModuleName;   // 663
    std::string fSoundModuleName;    // 128
    std::string fLanguageCodeText;   // 803
    int32_t fLanguageCode = 0;       // the code text's first three bytes, low byte first

    std::vector<std::string> fArgs; // the game's command line, without our own flags
    os::SettingsKey fSettings{"Orvane", "Talvorensia"};
    std::string fDiscSearchFolder; // "DiscFolder" setting: where the disc's files are; empty: no disc
    std::unique_ptr<CMainFrame> fFrame;
    std::unique_ptr<CIncludeView> fView;
    int fExitCode = 0;     // when InitInstance answers false: 0 for a deliberate end
    int32_t fStepsRun = 0; // phase steps run, for tests
    int32_t fIdleCalls = 0; // the loop's idle calls taken, for tests
    bool fShowSplash = true;
    // A saved game named on the command line that cannot be opened ends the start (InitInstance answers
    // false with kExitStartFailed) instead of going on to the opening: set where nobody sees the opening's
    // message box, headless.
    bool fRefusedDocumentEnds = false;

    explicit CGameApp(std::vector<std::string> args);
    ~CGameApp();
    CGameApp(const CGameApp&) = delete;
    CGameApp& operator=(const CGameApp&) = delete;

    bool InitInstance();
    int ExitInstance(int code);
    bool OnIdle(int32_t count);

    int32_t GetPref(int32_t n, int32_t defaultValue);
    void SetPref(int32_t n, int32_t value);
    int32_t GetSettingInt(std::string_view name, int32_t defaultValue);
    void SetSettingInt(std::string_view name, int32_t value);
    std::string GetSettingString(std::string_view name, std::string_view defaultValue);
    void SetSettingString(std::string_view name, std::string_view value);
    static std::string GetDataFolder() { return "Data/"; }
    std::string FindDiscDrive();
    CIncludeView* GetGameView() const { return fView.get(); }
    void RestoreWaitCursorIfBusy();

    // Opens a saved game into the running program (the command line's document); false, with a message
    // when the file is missing or not a plain file, otherwise as the document's open says.
    bool OpenDocumentFile(const std::string& path);

    bool LoadLanguage();
    int32_t ChooseAutoRes();
    bool SetAutoRes(int32_t value);
    bool CheckDiskSpace();

    // Free bytes where the game lives; the disk-space check asks through this so tests can pretend.
    int64_t (*fFreeDiskSpace)(std::string_view path) = nullptr;

private:
    void ReadCommandLine(CGameCommandLineInfo& info, std::string* languageOut = nullptr) const;
    bool ProcessShellCommand(const CGameCommandLineInfo& info);
    bool fStarted = false; // the frame and the managers exist
};

extern CGameApp* gGameApp;

// The game's texts for a run without screens: the string module named by the game folder's first
// readable language module, opened in a resource manager made for it (which the caller deletes). False,
// with the reason, when the folder has no language module, none that can be read (this user may not read
// it or the folder, or it is damaged) or its string module cannot be opened.
bool OpenHeadlessStrings(std::string& error);

// The application's name, the message boxes' title.
constexpr std::string_view kAppName = "Talvorensia";
constexpr std::string_view kNoLanguageMessage = "No language files are present. Unable to start Talvorensia.";
// In its place when the data folder, or the game folder around it, may not be read by this user (it lists
// nothing then): the folder named, shortened to fit the box.
std::string ForbiddenFolderMessage(std::string_view folder);
// A failed internal check that the player should hear of; execution goes on.
void ShowNilPointerWarning();
// Installs the allocation-failure handler: "Out of Memory!!!" under "Error!!!!!".
void InstallOutOfMemoryHandler();
