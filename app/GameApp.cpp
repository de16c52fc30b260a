// The class-library application: start-up in its fixed order, the settings, the idle hook, shut-down.
#include "app/GameApp.h"

#include "ai/TAutoGreatPower.h"
#include "app/DeveloperBattle.h"
#include "app/DeveloperCouncil.h"
#include "app/DeveloperCommands.h"
#include "app/KelvoDocument.h"
#include "app/PlayLog.h"
#include "platform/NativeDialogs.h"

#include "app/GameManagers.h"
#include "app/TKelvoApplication.h"
#include "framework/McAppUI.h"
#include "framework/TView.h"
#include "framework/UViewMgr.h"
#include "oslayer/BoxQuote.h"
#include "oslayer/Clock.h"
#include "oslayer/FontFiles.h"
#include "oslayer/Fs.h"
#include "oslayer/GfxText.h"
#include "oslayer/MessageBox.h"
#include "oslayer/ReadAccess.h"
#include "oslayer/ResMod.h"
#include "oslayer/Window.h"
#include "oslayer/WindowMessages.h"
#include "oslayer/WindowSurface.h"
#include "platform/IncludeView.h"
#include "platform/MainFrm.h"
#include "platform/QuickDraw.h"
#include "platform/ResourceMgr.h"
#include "platform/SoundBuffers.h"
#include "world/hooks/WorldHooks.h"
#include "world/savedgame/LoadErrors.h"
#include "world/savedgame/USavedGame.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/GameMapMaker.h"
#include "worldgen/SeedText.h"
#include "worldgen/UPlaceNames.h"

#include <cctype>
#include <new>

CGameApp* gGameApp = nullptr;

namespace {

// Language-module strings.
constexpr uint32_t kStrLanguageName = 7734;
constexpr uint32_t kStrPictureModule = 710;
constexpr uint32_t kStrTableModule = 2112;
constexpr uint32_t kStrStringModule = 663;
constexpr uint32_t kStrSoundModule = 128;
constexpr uint32_t kStrLanguageCode = 803;

constexpr int32_t kListStartupTexts = 10083;
constexpr int32_t kLowDiskSpaceEntry = 25;
constexpr int32_t kDamagedFontEntry = 31; // [1] the font file that cannot be used
constexpr int32_t kListLanguageTexts = 10097;
constexpr int32_t kNoModuleForStoredLanguage = 1; // the "Language" setting's language: /C clears it
constexpr int32_t kNoModuleForSwitchLanguage = 2; // the /L switch's
constexpr int32_t kSoundPlayerIdleTicks = 15;
constexpr int32_t kNumPrefs = 14;

std::string Upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// A language string as the game reads it: through a 32-character buffer.
std::string LanguageString(const os::ResModule& module, uint32_t id)
{
    std::string text;
    module.GetString(id, text);
    if (text.size() > size_t(kLanguageFieldMax)) text.resize(kLanguageFieldMax);
    return text;
}

void ShowStartError(std::string_view text)
{
    os::ShowMessageBox(kAppName, text, os::BoxKind::kWarning, os::kBoxOk);
}

// Why a saved game named at start could not be read at all, in the saved games' words, naming the file where
// it was looked for: nothing of that name is there, this user may not read it, or it is no plain file of a
// saved game's size. The program's own words where the game folder has no texts.
std::string SavedGameUnreadText(const std::string& path)
{
    // The permission first: a folder this user may not search hides whether the file is there.
    const int item = os::ReadForbidden(path)  ? kLoadErrorStartForbidden
                     : !os::PathExists(path) ? kLoadErrorNoSuchGame
                                             : kLoadErrorNoPlainFile;
    std::string why;
    if (gSimMgr) gSimMgr->GetListString(kListLoadErrors, item, why);
    if (why.empty()) return UnreadableFileMessage(path);
    return "'" + os::ShortenForBox(os::ResolvePath(path)) + "': " + why;
}

// Why no language module was chosen: the language wanted and those the modules offer, in the words of the
// string module that the first module offering one names (the start has no language of its own yet).
std::string NoLanguageModuleText(const std::string& wanted, bool fromSwitch,
                                 const std::vector<std::pair<std::string, std::string>>& offered)
{
    std::string languages;
    for (const auto& [name, stringModule] : offered) languages += (languages.empty() ? "" : ", ") + name;
    std::string templ;
    for (const auto& [name, stringModule] : offered) {
        CResourceMgr texts;
        if (!texts.OpenStringModule(stringModule)) continue;
        texts.GetIndString(templ, kListLanguageTexts,
                           fromSwitch ? kNoModuleForSwitchLanguage : kNoModuleForStoredLanguage);
        break;
    }
    const std::string first = offered.empty() ? std::string() : offered.front().first;
    std::string text;
    // A name of thousands of characters would run the box off the screen, and the way out with it.
    FormatText(text, templ, {os::ShortenForBox(wanted), languages, first});
    return text;
}

} // namespace

// ---- The command line ----

void CGameCommandLineInfo::ParseParam(std::string_view param, bool isSwitch)
{
    if (isSwitch) {
        const std::string upper = Upper(param);
        if (upper == "L!") {
            fStoreLanguageAndExit = true;
            fAskDisplayMode = true;
        } else if (upper == "L") {
            fAskDisplayMode = true;
        } else if (upper.size() > 1 && upper[0] == 'L') {
            if (fLanguageOut) fLanguageOut->assign(param.substr(1));
        } else if (!upper.empty() && upper[0] == 'R') {
            fSwitchResolution = true;
        } else if (!upper.empty() && upper[0] == 'S') {
            fKeepResolution = true;
        } else if (upper.size() > 1 && upper[0] == 'T') {
            fTitle = upper.substr(1);
        } else if (!upper.empty() && upper[0] == 'C') {
            fClearSettings = true;
        }
        // The class library's own switches, which every switch is offered to as well.
        if (upper == "P" || upper == "PT") fPrint = true;
        if (upper == "DDE" || upper == "EMBEDDING" || upper == "AUTOMATION") fShowSplash = false;
        if (upper == "UNREGISTER" || upper == "UNREGSERVER") fClearSettings = true;
        return;
    }
    if (fFileName.empty()) fFileName.assign(param);
}

bool NamesASavedGame(std::string_view arg)
{
    constexpr std::string_view kSavedGameExtension = ".tlv";
    if (arg.size() > kSavedGameExtension.size() &&
        Upper(arg.substr(arg.size() - kSavedGameExtension.size())) == Upper(kSavedGameExtension))
        return true;
    // No switch holds a second '/': "/cdrom/games/" is a folder the player meant, never the C that deletes
    // the settings.
    if (arg.size() > 1 && arg[0] == '/' && arg.find('/', 1) != std::string_view::npos) return true;
    return os::FileExists(arg);
}

namespace {

bool IsSwitchWord(const std::string& arg)
{
    // On this system a path starts with '/' as a switch does: "/home/me/slot0.tlv" is no C, L or T.
    return !arg.empty() && (arg[0] == '/' || arg[0] == '-') && !NamesASavedGame(arg);
}

// Whether the game or the class library gives the switch (without its '/' or '-') a meaning: the same
// tests as ParseParam's.
bool IsKnownSwitch(std::string_view param)
{
    const std::string upper = Upper(param);
    if (upper.empty()) return false;
    if (upper[0] == 'L' || upper[0] == 'R' || upper[0] == 'S' || upper[0] == 'C') return true;
    if (upper[0] == 'T') return upper.size() > 1;
    return upper == "P" || upper == "PT" || upper == "DDE" || upper == "EMBEDDING" || upper == "AUTOMATION" ||
           upper == "UNREGISTER" || upper == "UNREGSERVER";
}

} // namespace

void ParseGameCommandLine(const std::vector<std::string>& args, CGameCommandLineInfo& info)
{
    for (const std::string& arg : args) {
        const bool isSwitch = IsSwitchWord(arg);
        info.ParseParam(isSwitch ? std::string_view(arg).substr(1) : std::string_view(arg), isSwitch);
    }
}

std::vector<std::string> UnknownGameSwitches(const std::vector<std::string>& args)
{
    std::vector<std::string> unknown;
    for (const std::string& arg : args)
        if (IsSwitchWord(arg) && !IsKnownSwitch(std::string_view(arg).substr(1))) unknown.push_back(arg);
    return unknown;
}

std::vector<std::string> SavedGamesNamed(const std::vector<std::string>& args)
{
    std::vector<std::string> saves;
    for (const std::string& arg : args)
        if (!arg.empty() && !IsSwitchWord(arg)) saves.push_back(arg); // an empty word names nothing
    return saves;
}

// ---- Failures the player hears of ----

std::string ForbiddenFolderMessage(std::string_view folder)
{
    return "The game's data folder, '" + os::ShortenForBox(folder) +
           "', may not be read: the system denies this user permission to read it. Unable to start Talvorensia.";
}

void ShowNilPointerWarning()
{
    os::ShowMessageBox("Failure", "Nil Pointer", os::BoxKind::kWarning, os::kBoxOk);
}

void InstallOutOfMemoryHandler()
{
    std::set_new_handler([] {
        // A handler that returns makes the allocation try again for ever; after the box the allocation
        // fails instead, and the program ends at its outermost level.
        std::set_new_handler(nullptr);
        os::ShowMessageBox("Error!!!!!", "Out of Memory!!!", os::BoxKind::kWarning, os::kBoxOk);
        throw std::bad_alloc();
    });
}

// ---- The application ----

CGameApp::CGameApp(std::vector<std::string> args) : fArgs(std::move(args)) {}

CGameApp::~CGameApp()
{
    if (gGameApp == this) gGameApp = nullptr;
}

void CGameApp::ReadCommandLine(CGameCommandLineInfo& info, std::string* languageOut) const
{
    info = CGameCommandLineInfo{};
    info.fLanguageOut = languageOut;
    ParseGameCommandLine(fArgs, info);
}

bool CGameApp::InitInstance()
{
    fExitCode = kExitStartFailed;
    InstallOutOfMemoryHandler();
    // The settings key ("Orvane") is fSettings'.
    CGameCommandLineInfo info;
    ReadCommandLine(info);
    if (info.fClearSettings) {
        fSettings.DeleteSettings();
        fExitCode = 0;
        return false;
    }

    gResourceMgr = new CResourceMgr();
    if (!LoadLanguage()) return false;
    if (!gResourceMgr->OpenStringModule(fStringModuleName)) {
        ShowStartError(gResourceMgr->LastError());
        return false;
    }
    SetAutoRes(ChooseAutoRes());

    const std::pair<std::string, int32_t> modules[] = {{fPictureModuleName, kSlotLanguagePictures},
                                                       {"Data/PictPaid.gob", kSlotPaidPictures},
                                                       {"Data/PictUniv.gob", kSlotUniversalPictures}};
    for (const auto& [path, slot] : modules) {
        if (!gResourceMgr->OpenPictureModule(path, slot)) {
            ShowStartError(gResourceMgr->LastError());
            return false;
        }
    }
    // The language's tables (battlefields, newspaper articles, maps) are read from its table module when the
    // game needs them: one that cannot be read would leave them empty without a word, so it is refused here,
    // and the asset manager keeps the module read.
    std::unique_ptr<os::ResModule> tables;
    if (!fTableModuleName.empty()) {
        tables = std::make_unique<os::ResModule>();
        if (!tables->LoadFile(fTableModuleName)) {
            ShowStartError(UnreadableFileMessage(fTableModuleName));
            return false;
        }
    }
    gResourceMgr->ConnectDrawingLayer();
    // The refused-word list is data of the game like the modules: names are never made without it.
    if (!LoadOffensiveWords(kOffensiveWordsPath)) {
        ShowStartError(UnreadableFileMessage(kOffensiveWordsPath));
        return false;
    }

    // The game's fonts are the data folder's files, found by face name.
    os::SetFontFolder(os::ResolvePath("Data"));
    os::MapDefaultFaces();
    // A font file that is there but damaged would have its texts drawn as boxes: it is named instead, in the
    // language's words. (One that is missing leaves its texts to the stand-in font, as a data set built
    // without the system's fonts has it.)
    if (const std::vector<std::string> fonts = os::UnusableFontFiles(); !fonts.empty()) {
        std::string templ, text;
        gResourceMgr->GetIndString(templ, kListStartupTexts, kDamagedFontEntry);
        FormatText(text, templ, {os::ShortenForBox(GetDataFolder() + fonts.front())});
        ShowStartError(text);
        return false;
    }

    fShowSplash = info.fShowSplash;
    // The document template (document, frame, view) is registered implicitly: ProcessShellCommand makes the
    // frame and the view; the document waits for the game document's own code.
    if (!CheckDiskSpace()) {
        fExitCode = 0;
        return false;
    }
    if (!ProcessShellCommand(info)) return false;

    gGameApp = this;
    gPostNextPhase = &PostNextPhase; // the turn engine asks for its next step through the frame
    SeedNamesAtStartup(os::StartSeed()); // a new random world at each start
    InstallGameMapMaker(); // random worlds and the naming of new worlds
    InstallComputerPlayers();
    gKelvoApplication = new TKelvoApplication();
    // The framework application installs its own idle work when it is made; the loop's idle calls come
    // here from now on.
    GetFrameworkHooks().fIdle = [this](int32_t count) { return OnIdle(count); };
    gKelvoApplication->CreateManagers(fLanguageCode);
    fStarted = true;
    if (gAssetMgr && tables) {
        gAssetMgr->fTableModule = std::move(tables);
        gAssetMgr->fTableModuleTried = true;
    }

    // The sound effects are read from the sound module the language names.
    gSoundBuffers.SetSoundModulePath(fSoundModuleName);
    gSoundPlayer = new TSoundPlayer();
    gSoundPlayer->Init(kSoundPlayerIdleTicks);

    if (gDisplayMgr) {
        fView->SetRootView(gDisplayMgr->GetMainView());
        fView->InvalidateRect(nullptr);
    }
    if (!info.fTitle.empty()) {
        fView->SetText(info.fTitle);
        os::SetMainWindowTitle(info.fTitle);
    }
    fExitCode = 0;
    // A saved game named on the command line is opened now that the managers it is read into exist; its
    // load posts the step that resumes it on the main map, in place of the opening's first step.
    if (!info.fFileName.empty()) {
        if (OpenDocumentFile(info.fFileName)) return true;
        if (fRefusedDocumentEnds) {
            // The reader's own message goes through the world's prompts, which show nothing headless.
            if (os::FileExists(info.fFileName) && gKelvoDocument && gKelvoDocument->fSavedGame) {
                const LoadResult result = gKelvoDocument->fSavedGame->fLastResult;
                const std::string why = LoadRefusalText(result);
                // Refused unread (forbidden, or by its size), it is told as a saved game that cannot be read.
                if (result == LoadResult::kNoFile || why.empty())
                    ShowStartError(SavedGameUnreadText(info.fFileName));
                else
                    ShowStartError("'" + os::ShortenForBox(os::ResolvePath(info.fFileName)) + "': " + why);
            }
            fExitCode = kExitStartFailed;
            return false;
        }
    }
    PostNextPhase();
    return true;
}

bool CGameApp::OpenDocumentFile(const std::string& path)
{
    if (!gKelvoDocument) return false;
    if (!os::FileExists(path)) {
        ShowStartError(SavedGameUnreadText(path)); // not there, or a pipe or a folder of that name
        return false;
    }
    // A refused or damaged file has had the reader's own message.
    return gAssetMgr ? gAssetMgr->OpenGameDocument(path) : gKelvoDocument->OnOpenDocument(path);
}

bool CGameApp::ProcessShellCommand(const CGameCommandLineInfo& info)
{
    // A document named on the command line needs the managers it is read into: InitInstance opens it once
    // they exist.
    (void)info;
    if (!os::MainWindowOpen() && !os::OpenMainWindow(kAppName)) {
        ShowStartError("The game's window could not be opened.");
        return false;
    }
    fFrame = std::make_unique<CMainFrame>();
    fFrame->Create();
    SetMainFrameHooks({[this] {
                           // A step asked for while the player is being asked something (the offers
                           // panel's wait) runs once the answer is in.
                           if (TScreenHold::Defer([] { PostNextPhase(); })) return;
                           ++fStepsRun;
                           if (!gSimMgr) {
                               ShowNilPointerWarning();
                               return;
                           }
                           const int32_t phase = gSimMgr->fPhase;
                           const int32_t screen = gViewMgr ? gViewMgr->fCurrentScreen : kScreenNone;
                           gSimMgr->Step();
                           DeveloperBattleAfterStep(phase);
                           DeveloperCouncilAfterStep(phase);
                           // While turns are run off the next step is posted at once, and the window
                           // would show nothing new until the run ends: each screen a turn shows (its
                           // newspaper, its map) is painted as it passes, and the play log told of it.
                           if (IsAutoPlayRunning() && gViewMgr && gViewMgr->fCurrentScreen != screen) {
                               os::PaintAndPresentNow();
                               LogWhatIsShown();
                           }
                       },
                       [](int32_t screen) {
                           if (gViewMgr)
                               gViewMgr->ShowScreen(screen, gSimMgr ? gSimMgr->GetCurrentPower() : -1);
                       },
                       [](uint32_t command) {
                           // So is a game command: it is posted again once the wait is over.
                           if (TScreenHold::Defer([command] {
                                   os::PostMessage(os::kMainWindowId, os::WM_COMMAND, command);
                               }))
                               return;
                           RunDeveloperCommand(command);
                       },
                       [](uint32_t command) { return TakesKeyCommand(command); }});
    SetRestoreWaitCursorHook([this] { RestoreWaitCursorIfBusy(); });
    fView = std::make_unique<CIncludeView>();
    fView->OnInitialUpdate();
    // The document of the single-document template: it owns the view factory the managers build with.
    if (!gKelvoDocument) new CKelvoDocument();
    gKelvoDocument->OnNewDocument();
    InstallInputBlocker();
    gShowSplash = fShowSplash ? 1 : 0;
    ShowSplash(fFrame.get());
    return true;
}

bool OpenHeadlessStrings(std::string& error)
{
    const std::string data = CGameApp::GetDataFolder();
    const std::vector<std::string> names = os::FindFiles(data, "*.irg");
    for (const std::string& name : names) {
        os::ResModule language;
        if (!language.LoadFile(data + name)) continue;
        if (!gResourceMgr) gResourceMgr = new CResourceMgr();
        if (gResourceMgr->OpenStringModule(LanguageString(language, kStrStringModule))) return true;
        error = gResourceMgr->LastError();
        return false;
    }
    // A folder this user may not read lists nothing: that, not an empty folder, is the reason; modules that
    // are there but none of which loads are named as the damaged or forbidden files they are.
    if (os::ReadForbidden(data))
        error = ForbiddenFolderMessage(os::ResolvePath(data));
    else if (!names.empty())
        error = os::ReadForbidden(data + names.front()) ? ForbiddenFileMessage(data + names.front())
                                                        : RefusedFileMessage(data + names.front());
    else
        error = std::string(kNoLanguageMessage);
    return false;
}

bool CGameApp::LoadLanguage()
{
    std::string wanted = GetSettingString("Language", "");
    CGameCommandLineInfo info;
    std::string fromSwitch;
    ReadCommandLine(info, &fromSwitch);
    if (!fromSwitch.empty()) wanted = fromSwitch;

    const std::vector<std::string> names = os::FindFiles(GetDataFolder(), "*.irg");
    if (names.empty()) {
        // A folder that may not be read lists nothing: that is the reason, not that no files are there.
        ShowStartError(os::ReadForbidden(GetDataFolder()) ? ForbiddenFolderMessage(os::ResolvePath(GetDataFolder()))
                                                          : std::string(kNoLanguageMessage));
        return false;
    }
    if (wanted.empty()) {
        // The first module that loads names the language; one that cannot be read is passed over, so a
        // damaged file that sorts first does not stop a start that another module can make.
        bool loaded = false;
        for (const std::string& name : names) {
            os::ResModule first;
            if (!first.LoadFile(GetDataFolder() + name)) continue;
            wanted = LanguageString(first, kStrLanguageName);
            loaded = true;
            break;
        }
        if (!loaded) {
            ShowStartError(UnreadableFileMessage(GetDataFolder() + names.front()));
            return false;
        }
    }
    wanted = Upper(wanted);
    bool matched = false;
    std::string damaged; // the first module that could not be read
    std::vector<std::pair<std::string, std::string>> offered; // each module's language and string module
    for (const std::string& name : names) {
        os::ResModule module;
        if (!module.LoadFile(GetDataFolder() + name)) {
            if (damaged.empty()) damaged = GetDataFolder() + name;
            continue;
        }
        offered.emplace_back(LanguageString(module, kStrLanguageName), LanguageString(module, kStrStringModule));
        if (Upper(LanguageString(module, kStrLanguageName)) != wanted) continue;
        matched = true;
        SetSettingString("Language", wanted);
        fLanguageName = LanguageString(module, kStrLanguageName);
        fPictureModuleName = LanguageString(module, kStrPictureModule);
        fTableModuleName = LanguageString(module, kStrTableModule);
        fStringModuleName = LanguageString(module, kStrStringModule);
        fSoundModuleName = LanguageString(module, kStrSoundModule);
        fLanguageCodeText = LanguageString(module, kStrLanguageCode);
        fLanguageCode = 0;
        for (size_t i = 0; i < 3 && i < fLanguageCodeText.size(); ++i)
            fLanguageCode |= int32_t(uint8_t(fLanguageCodeText[i])) << (8 * i);
    }
    // A damaged module may be the one wanted: name it rather than the empty string module.
    if (!matched && !damaged.empty()) {
        ShowStartError(UnreadableFileMessage(damaged));
        return false;
    }
    // Otherwise the language is named, and the way out: a stored one would end every start alike.
    if (!matched) {
        ShowStartError(NoLanguageModuleText(wanted, !fromSwitch.empty(), offered));
        return false;
    }
    if (info.fStoreLanguageAndExit) {
        fExitCode = 0;
        return false;
    }
    return true;
}

int32_t CGameApp::ChooseAutoRes()
{
    int32_t value = GetSettingInt("AutoRes", kAutoResNotChosen);
    CGameCommandLineInfo info;
    ReadCommandLine(info);
    if (info.fSwitchResolution)
        value = 1;
    else if (info.fKeepResolution)
        value = 0;
    if (info.fAskDisplayMode || value == kAutoResNotChosen) {
        // The setup dialog fills its box in (a value other than 0, 1 and 2 becomes 0); OK reads the box back,
        // any other ending keeps what it filled in.
        CSetupDialog dialog;
        dialog.BeginModal();
        dialog.fValue = value;
        dialog.FillBox();
        dialog.DoModal();
        value = dialog.fValue;
        dialog.FinishModal();
    }
    SetSettingInt("AutoRes", value);
    return value;
}

bool CGameApp::SetAutoRes(int32_t value)
{
    if (value == fResolutionSwitched) return true;
    fResolutionSwitched = value;
    // The display is never switched: "640 by 480" makes the frame fill the screen, scaled with its aspect
    // kept, and otherwise it fills the window.
    os::SetMainWindowFullScreen(value != 0);
    SetSettingInt("AutoRes", value);
    return true;
}

bool CGameApp::CheckDiskSpace()
{
    const std::string where = os::GameFolder().empty() ? std::string(".") : os::GameFolder();
    const int64_t freeBytes = fFreeDiskSpace ? fFreeDiskSpace(where) : os::FreeDiskSpace(where);
    if (freeBytes < 0) return true;
    const int64_t megabytes = freeBytes >> 20;
    if (megabytes >= kLowDiskSpaceMegabytes) return true;
    std::string text;
    if (gResourceMgr) gResourceMgr->GetIndString(text, kListStartupTexts, kLowDiskSpaceEntry);
    // The first placeholder "[n]" takes the number.
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        if (text[i] == '[' && std::isdigit(static_cast<unsigned char>(text[i + 1])) && text[i + 2] == ']') {
            text.replace(i, 3, std::to_string(megabytes));
            break;
        }
    }
    CMessageDialog dialog;
    dialog.fText = text;
    return dialog.DoModal() == 1;
}

std::string CGameApp::FindDiscDrive()
{
    if (!fDiscRoot.empty()) return fDiscRoot;
    // No drives to search here: the disc's files are where the "DiscFolder" setting says, if anywhere.
    std::string folder = GetSettingString("DiscFolder", "");
    if (folder.empty() || !os::DirectoryExists(folder)) return {};
    if (folder.back() != '/') folder += '/';
    fDiscRoot = folder;
    return fDiscRoot;
}

bool CGameApp::OnIdle(int32_t count)
{
    // The class library has no idle work of its own here: the framework's idlers are all there is.
    ++fIdleCalls;
    return FrameworkOnIdle(count);
}

int32_t CGameApp::GetPref(int32_t n, int32_t defaultValue)
{
    if (n < 0 || n >= kNumPrefs) return defaultValue;
    return GetSettingInt("Pref" + std::to_string(n), defaultValue);
}

void CGameApp::SetPref(int32_t n, int32_t value)
{
    if (n < 0 || n >= kNumPrefs) return;
    SetSettingInt("Pref" + std::to_string(n), value);
}

int32_t CGameApp::GetSettingInt(std::string_view name, int32_t defaultValue)
{
    return fSettings.GetInt(name, defaultValue);
}

void CGameApp::SetSettingInt(std::string_view name, int32_t value)
{
    fSettings.SetInt(name, value);
}

std::string CGameApp::GetSettingString(std::string_view name, std::string_view defaultValue)
{
    return fSettings.GetString(name, defaultValue);
}

void CGameApp::SetSettingString(std::string_view name, std::string_view value)
{
    fSettings.SetString(name, value);
}

void CGameApp::RestoreWaitCursorIfBusy()
{
    RestoreWaitCursorIfStepBusy();
}

int CGameApp::ExitInstance(int code)
{
    ResetDeveloperBattle();
    ResetDeveloperCouncil();
    if (fResolutionSwitched) os::SetMainWindowFullScreen(false);
    fResolutionSwitched = 0;
    if (fView) fView->SetRootView(nullptr);
    if (gDisplayMgr) {
        gDisplayMgr->Free();
        gDisplayMgr = nullptr;
    }
    if (gMacViewMgr) {
        gMacViewMgr->Free();
        gMacViewMgr = nullptr;
    }
    if (gAssetMgr) {
        gAssetMgr->Free();
        gAssetMgr = nullptr;
    }
    if (gSoundPlayer) {
        gSoundPlayer->Free();
        gSoundPlayer = nullptr;
    }
    if (gKelvoApplication) {
        gKelvoApplication->Free();
        gKelvoApplication = nullptr;
    }
    // The resource manager goes after everything that holds its pictures.
    delete gResourceMgr;
    gResourceMgr = nullptr;
    ReleaseSpareRgn(); // the drawing layer's one cached temporary region
    os::FlushFonts();
    GetFrameworkHooks().fIdle = {};
    SetRestoreWaitCursorHook({});
    SetMainFrameHooks({});
    if (gPostNextPhase == &PostNextPhase) gPostNextPhase = nullptr;
    DiscardSplash();
    SetWaitForClickOrKeyHandler({});
    delete gKelvoDocument;
    fView.reset();
    fFrame.reset();
    fStarted = false;
    if (gGameApp == this) gGameApp = nullptr;
    // What the start installed for the game goes, and the next game in this process (a test's, the next
    // start of an embedding program) starts as in a fresh one: no computer players or map maker of this
    // application's, the refused words read again from the game folder then in use, and the generators at
    // their first state.
    InstallComputerPlayers(false);
    gTurnEngineHooks.fMakeRandomMap = nullptr;
    gTurnEngineHooks.fMakeSeaZones = nullptr;
    RestoreOffensiveWords(OffensiveWordList{});
    gLoadingSavedGame = 0; // a load whose resume never ran (the game ended first)
    ForgetGameGenerators();
    return code;
}
