// The game document: builders, open, save and the saved-game bridge.
#include "app/KelvoDocument.h"

#include "app/GameManagers.h"
#include "app/TKelvoApplication.h"
#include "framework/ScreenNumbers.h"
#include "net/TMultiplayerMgr.h"
#include "oslayer/Archive.h"
#include "oslayer/Fs.h"
#include "platform/MainFrm.h"
#include "screens/ScreenBuilders.h"
#include "screens/shell/SlotFiles.h"
#include "world/hooks/WorldPromptHooks.h"
#include "world/savedgame/NetworkGameRecord.h"
#include "world/savedgame/USavedGame.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"

#include <exception>

CKelvoDocument* gKelvoDocument = nullptr;

namespace {

// Entries of the saving texts' list: the message, and the reasons it gives.
constexpr int kSaveFailureEntry = 40;
constexpr int kSaveFailureDiskFull = 41;
constexpr int kSaveFailureNotWritable = 42;
constexpr int kSaveFailureNoFolder = 43;
constexpr int kSaveFailureOther = 44;
constexpr int kSaveFailureTooLarge = 50;
constexpr int kSaveFailureIsFolder = 65;
constexpr int kSaveFailureNotAFile = 66;
constexpr int kSaveFailurePicture = 2; // the warning's picture, as a refused load's

} // namespace

CKelvoDocument::CKelvoDocument()
{
    fSavedGame = new TKelvoFileBasedDocument();
    gViewFactory = new TViewFactory();
    for (const ScreenBuilderEntry& entry : ScreenBuilders()) gViewFactory->AddBuilder(entry.fBuilder);
    if (!gKelvoDocument) gKelvoDocument = this;
}

CKelvoDocument::~CKelvoDocument()
{
    delete gViewFactory;
    gViewFactory = nullptr;
    if (fSavedGame) fSavedGame->Free();
    fSavedGame = nullptr;
    if (gKelvoDocument == this) gKelvoDocument = nullptr;
}

bool CKelvoDocument::OnNewDocument()
{
    gLoadingSavedGame = 0;
    fPathName.clear();
    return true;
}

bool CKelvoDocument::OnOpenDocument(const std::string& path)
{
    // A refused load leaves the running game as it was, its flag too (a world made next is a new one).
    const uint8_t wasLoading = gLoadingSavedGame;
    gLoadingSavedGame = 1;
    if (!fSavedGame) {
        gLoadingSavedGame = wasLoading;
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!ReadSavedGameFile(path, bytes)) {
        fSavedGame->fLastResult = LoadResult::kNoFile;
        gLoadingSavedGame = wasLoading;
        return false;
    }
    // A game played alone in the window takes no saved network game: its powers are the network's stand-ins.
    const bool tookNetworkSaves = gSingleGameTakesNetworkSaves;
    gSingleGameTakesNetworkSaves = false;
    try {
        os::MemoryArchiveFile file(std::move(bytes));
        os::Archive archive(file, os::Archive::Mode::kLoad);
        Serialize(archive);
    } catch (const std::exception&) {
        // The reader catches what happens inside the game's records; this is the archive's own refusal.
        fSavedGame->fLastResult = LoadResult::kDamaged;
    }
    gSingleGameTakesNetworkSaves = tookNetworkSaves;
    if (fSavedGame->fLastResult != LoadResult::kLoaded) {
        gLoadingSavedGame = wasLoading;
        return false;
    }
    fPathName = path;
    ResumeLoadedGame();
    return true;
}

void CKelvoDocument::ResumeLoadedGame()
{
    // The language code came with the game (the view manager's Read has made the next screen one built
    // anew); the game resumes on the main map.
    if (gKelvoApplication) gKelvoApplication->fLanguageCode = gGameLanguageCode;
    // A saved network game its host opens: its players come back to their seats in the lounge, and it goes on
    // when the host's player presses Start.
    if (gMultiplayerMgr && gSimMgr && gSimMgr->fNetworkRole == kRoleHost) {
        gMultiplayerMgr->AwaitStart();
        if (gMultiplayerMgr->fAwaitingStart) {
            PostShowScreen(kScreenLounge);
            return;
        }
    }
    if (gSimMgr) gSimMgr->ResumeAfterLoad();
}

bool CKelvoDocument::OnSaveDocument(const std::string& path)
{
    CreateFolderForPath(path);
    os::MemoryArchiveFile file;
    fLastSaveFailure = os::WriteFailure::kNone;
    try {
        os::Archive archive(file, os::Archive::Mode::kStore);
        Serialize(archive);
        archive.Close();
    } catch (const std::exception&) {
        // Nothing reached the disk: an older file of that name stands.
        fLastSaveFailure = os::WriteFailure::kOther;
    }
    if (fLastSaveFailure == os::WriteFailure::kNone &&
        !os::WriteWholeFile(path, file.Bytes(), nullptr, &fLastSaveFailure) &&
        fLastSaveFailure == os::WriteFailure::kNone)
        fLastSaveFailure = os::WriteFailure::kOther;
    if (fLastSaveFailure != os::WriteFailure::kNone) {
        // Whoever asked for the save (the save screen, the turn's autosave, a network game's copy) goes on;
        // the player learns here that the game is not on the disk.
        WorldPromptHooks().ShowMessageBox(SaveFailureText(path, fLastSaveFailure), kSaveFailurePicture);
        return false;
    }
    fPathName = path;
    return true;
}

std::string SaveFailureText(const std::string& path, os::WriteFailure why)
{
    int reason = kSaveFailureOther;
    if (why == os::WriteFailure::kDiskFull)
        reason = kSaveFailureDiskFull;
    else if (why == os::WriteFailure::kNotWritable)
        reason = kSaveFailureNotWritable;
    else if (why == os::WriteFailure::kNoFolder)
        reason = kSaveFailureNoFolder;
    else if (why == os::WriteFailure::kTooLarge)
        reason = kSaveFailureTooLarge;
    else if (why == os::WriteFailure::kIsFolder)
        reason = kSaveFailureIsFolder;
    else if (why == os::WriteFailure::kNotAFile)
        reason = kSaveFailureNotAFile;
    std::string templ;
    std::string because;
    if (gSimMgr) {
        gSimMgr->GetListString(kListSaveTexts, kSaveFailureEntry - 1, templ);
        gSimMgr->GetListString(kListSaveTexts, reason - 1, because);
    }
    std::string text;
    FormatText(text, templ, {os::ResolvePath(path), because});
    return text;
}

void CKelvoDocument::Serialize(os::Archive& archive)
{
    struct WaitCursor {
        WaitCursor() { BeginWaitCursor(); }
        ~WaitCursor() { EndWaitCursor(); }
        WaitCursor(const WaitCursor&) = delete;
        WaitCursor& operator=(const WaitCursor&) = delete;
    } wait;
    TArchiveHolder holder(&archive);
    if (fSavedGame) {
        if (archive.IsLoading())
            fSavedGame->ReadDocument(holder, 0);
        else
            fSavedGame->WriteDocument(holder, 0);
    }
}

std::string CKelvoDocument::CreateFolderForPath(const std::string& path)
{
    for (size_t i = path.size(); i-- > 1;) {
        if (path[i] == '/' || path[i] == '\\') {
            const std::string folder = path.substr(0, i + 1);
            os::MakeDirectory(folder); // one level, as the save's own folder; a deeper path fails to save
            return folder;
        }
    }
    return {};
}
