// The asset manager: the one place the game's portable code reaches files and host services through: view
// trees by template number, data tables (table-module resources or plain files, read only), standard paths,
// saving and opening the game document, movies, settings, network save copies, ten timers, the version text.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "oslayer/File.h"
#include "oslayer/ResMod.h"
#include "platform/TObject.h"

constexpr int32_t kAppTimerCount = 10;
constexpr uint32_t kAppTimerFirstId = 40960; // slot n runs as timer 40960 + n

// A data table: the bytes of a "TABLE" resource of the table module, or a disk file opened for reading.
class TDataTable {
public:
    std::vector<uint8_t> fMemory; // a resource's bytes (a copy: the module may be closed meanwhile)
    bool fInMemory = false;
    int64_t fPosition = 0; // in the memory table
    os::File fFile;        // the disk table

    bool IsOpen() const { return fInMemory || fFile.IsOpen(); }
};

// What the asset manager asks of the layers above it; each may be left empty.
struct AssetMgrHooks {
    std::function<TObject*(int32_t number)> fMakeView;          // the view factory's MakeView(number, 0)
    std::function<std::string()> fTableModulePath;              // "Data/<table module>" of the language
    std::function<std::string()> fDiscRoot;                     // the game disc's root ("" none)
    std::function<bool(const std::string& path)> fSaveDocument; // saves the game document to the path
    std::function<bool(const std::string& path)> fOpenDocument; // opens the game document from the path
    std::function<bool(const std::string& path)> fOpenMovie;    // the movie view opens the file
    std::function<void(void* movieView)> fSetMovieView;         // the view manager's movie view
    std::function<void(int32_t flag)> fSetMoviePlaying;         // the view manager is told
    std::function<void()> fStartMovie;                          // the movie view starts playing
    std::function<void()> fSoundOff;                            // the music player's SoundOff
    std::function<std::string(const std::string& name, const std::string& def)> fGetSetting;
    std::function<void(const std::string& name, const std::string& value)> fSetSetting;
    std::function<void()> fBeginWait; // the wait cursor on and off
    std::function<void()> fEndWait;
};

class TAssetMgr : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    using TimerCallback = std::function<bool()>; // TRUE keeps the timer running
    struct TimerSlot {
        TimerCallback fCallback;
        uint32_t fTimerId = 0;
    };
    std::array<TimerSlot, kAppTimerCount> fTimers;
    int32_t fWaveModule = -1;  // the number n of the open "Data/PictWv%d.gob", -1 none
    std::string fDocumentPath; // the game document's path as the class library would show it
    std::unique_ptr<os::ResModule> fTableModule;              // loaded on first use, kept
    std::function<bool(const std::string& path)> fRemoveFile; // how a client save is deleted (tests fail it)
    bool fTableModuleTried = false;

    TAssetMgr() = default;
    TAssetMgr(const TAssetMgr&) = delete;
    TAssetMgr& operator=(const TAssetMgr&) = delete;
    ~TAssetMgr() override;

    virtual TObject* MakeView(int32_t number);
    virtual void PrepareScreen(int32_t number) { (void)number; }
    virtual void NotePhase(int32_t phase) { (void)phase; }
    virtual void ReleaseTemplate(int32_t number) { (void)number; }
    virtual void PlayMovie(const std::string& name, void* movieView);

    // Data tables (read only: the game never writes them).
    std::unique_ptr<TDataTable> OpenDataTable(const std::string& name);
    int32_t ReadDataTable(TDataTable* table, void* buffer, int32_t& length);
    void SeekDataTable(TDataTable* table, int64_t offset);
    int64_t GetDataTableLength(TDataTable* table) const;
    void CloseDataTable(std::unique_ptr<TDataTable>& table) { table.reset(); }

    // Paths.
    static void BuildScenarioPath(std::string& out, int32_t scenario, int32_t kind);
    static void GetScoresPath(std::string& out) { out = "Data/scores.dat"; }
    bool OpenPictWvModule(int32_t number);
    void OpenFirstPictWvModule(int32_t unused = 0);

    // Documents.
    bool SaveGameDocument(const std::string& path);
    bool OpenGameDocument(const std::string& path);

    // Settings.
    std::string GetSettingStringAt(const std::string& name, const std::string& def);
    void SetSettingStringAt(const std::string& value, const std::string& name);
    int32_t GetSettingIntAt(int32_t& value, const std::string& name, int32_t def);
    void SetSettingIntAt(int32_t value, const std::string& name);

    // Network save copies: "Save/cli_*.tlv".
    bool ClientSavesExist() const;
    int32_t DeleteClientSaves();

    // Timers.
    void SetAppTimer(TimerCallback callback, uint32_t milliseconds, int32_t slot);
    void DispatchAppTimer(uint32_t identifier);

    // Version: "(v. a.b.c.d)", "(v. a.b.c)" or "(v. a.b)"; empty when no version is known.
    static std::string FormatVersionText(const uint16_t parts[4]);
    void GetVersionText(std::string& out) const;

    void Free() override { delete this; }

private:
    const os::ResModule* TableModule();
};

void InstallAssetMgrHooks(AssetMgrHooks hooks);
AssetMgrHooks& GetAssetMgrHooks();
// The program's product version, as its version resource would give it.
extern const uint16_t kProductVersion[4];

extern TAssetMgr* gAssetMgr;
