// The asset manager's files, paths, documents, settings, timers and version text.
#include "platform/WAssetMgr.h"

#include "oslayer/App.h"
#include "oslayer/Fs.h"
#include "oslayer/MessageBox.h"
#include "oslayer/ReadAccess.h"
#include "oslayer/ResMod.h"
#include "oslayer/WindowMessages.h"
#include "platform/ResourceMgr.h"

#include <algorithm>
#include <cstring>

// Gives the game its data tables, scenario paths, documents, settings, client save copies and
// timers. Work that belongs to the game above goes through one shared record of hooks, each tested
// before it is called, so a hook that is not installed leads to a default or to nothing. A table
// comes from the table module or else from a file, and reading, seeking and measuring then follow
// the fInMemory flag set at opening. SetAppTimer routes timer messages to DispatchAppTimer, which
// runs the slot's callback until it returns false.
const os::RuntimeClass TAssetMgr::kRuntimeClass = os::DeclareClass<TAssetMgr, TObject>("TAssetMgr");
// Has to stand below the class record: statics of one source file are set up from top to bottom,
// and this one takes the record.
static const os::ClassRegistrar sRegisterTAssetMgr(TAssetMgr::kRuntimeClass);

TAssetMgr* gAssetMgr = nullptr;
const uint16_t kProductVersion[4] = {1, 0, 0, 0};

namespace {

constexpr os::TargetId kAssetTimerTarget = 0x7FFF0141; // the receiver of the ten app timers
// Client copies live with every other saved game, in the one canonical Save/ folder.
const char kClientSaveFolder[] = "Save";
const char kClientSavePattern[] = "cli_*.tlv";

AssetMgrHooks& Hooks()
{
    // Made at the first call, so hooks can be installed even while other files' statics are still
    // being set up.
    static AssetMgrHooks hooks;
    return hooks;
}

} // namespace

void InstallAssetMgrHooks(AssetMgrHooks hooks)
{
    Hooks() = std::move(hooks);
}

AssetMgrHooks& GetAssetMgrHooks()
{
    return Hooks();
}

TAssetMgr::~TAssetMgr()
{
    // The timers end before their handler comes off, and the handler must come off because it
    // holds a pointer to this manager.
    for (int32_t slot = 0; slot < kAppTimerCount; ++slot)
        if (fTimers[slot].fTimerId) os::KillTimer(kAssetTimerTarget, fTimers[slot].fTimerId);
    os::SetMessageHandler(kAssetTimerTarget, {});
    // Closes the slot only if OpenPictWvModule filled it and the resource manager still exists.
    if (fWaveModule >= 0 && gResourceMgr) gResourceMgr->ClosePictureModule(kSlotWavePictures);
    if (gAssetMgr == this) gAssetMgr = nullptr;
}

TObject* TAssetMgr::MakeView(int32_t number)
{
    return Hooks().fMakeView ? Hooks().fMakeView(number) : nullptr;
}

void TAssetMgr::PlayMovie(const std::string& name, void* movieView)
{
    // The movies are Ogg Theora files, the container the movie window reads.
    const std::string pathA = "Movies/" + name + ".ogv";
    const std::string disc = Hooks().fDiscRoot ? Hooks().fDiscRoot() : std::string();
    // The view is handed over before the movie is opened, and is not taken back if opening fails.
    if (Hooks().fSetMovieView) Hooks().fSetMovieView(movieView);
    bool opened = Hooks().fOpenMovie && Hooks().fOpenMovie(pathA);
    // The disc is the second choice. The path is joined without a separator, so the root must end
    // in one: "D:/" and "intro" give "D:/Movies/intro.ogv".
    if (!opened && !disc.empty() && Hooks().fOpenMovie) opened = Hooks().fOpenMovie(disc + pathA);
    if (opened) {
        if (Hooks().fSoundOff) Hooks().fSoundOff();
        if (Hooks().fSetMoviePlaying) Hooks().fSetMoviePlaying(2);
        if (Hooks().fStartMovie) Hooks().fStartMovie();
    } else if (Hooks().fSetMoviePlaying) {
        Hooks().fSetMoviePlaying(0);
    }
}

// ---- Data tables ----

const os::ResModule* TAssetMgr::TableModule()
{
    // Loaded once: the tables do not change while the game runs.
    if (!fTableModuleTried) {
        // Set before the attempt, so a module that fails to load is not tried again; tables are
        // then opened as files.
        fTableModuleTried = true;
        const std::string path = Hooks().fTableModulePath ? Hooks().fTableModulePath() : std::string();
        if (!path.empty()) {
            auto module = std::make_unique<os::ResModule>();
            if (module->LoadFile(os::ResolvePath(path))) fTableModule = std::move(module);
        }
    }
    return fTableModule.get();
}

std::unique_ptr<TDataTable> TAssetMgr::OpenDataTable(const std::string& name)
{
    auto table = std::make_unique<TDataTable>();
    if (const os::ResModule* module = TableModule()) {
        const std::span<uint8_t> bytes = module->FindData(os::ResKey::Name("TABLE"), os::ResKey::Name(name));
        // Empty bytes can mean an empty table or no such table. Find tells the two apart, so an
        // empty table in the module is used and not looked for on disk.
        if (!bytes.empty() || module->Find(os::ResKey::Name("TABLE"), os::ResKey::Name(name))) {
            table->fMemory.assign(bytes.begin(), bytes.end());
            table->fInMemory = true;
            return table;
        }
    }
    // Opened for reading only: a table is never written, and a read-only data folder must still work.
    if (!table->fFile.Open(os::ResolvePath(name), os::FileMode::kRead)) ReportAssertion("WAssetMgr");
    // The caller gets an object even if the file did not open; reading it gives no bytes and its
    // length is 0.
    return table;
}

int32_t TAssetMgr::ReadDataTable(TDataTable* table, void* buffer, int32_t& length)
{
    // The result is 0 on every path; the number of bytes read comes back in length, which holds
    // the number wanted on entry.
    if (!table || !buffer || length <= 0) {
        length = 0;
        return 0;
    }
    if (table->fInMemory) {
        const int64_t size = int64_t(table->fMemory.size());
        // SeekDataTable may set a position beyond the end, so the rest is held at 0 or more. In a
        // table of 100 bytes at position 90, a read of 20 gives 10 and moves to 100; at position
        // 150 it gives 0.
        const int64_t available = std::max<int64_t>(0, size - table->fPosition);
        const int64_t count = std::min<int64_t>(available, length);
        if (count > 0) std::memcpy(buffer, table->fMemory.data() + table->fPosition, size_t(count));
        table->fPosition += count;
        length = int32_t(count);
        return 0;
    }
    if (!table->fFile.IsOpen()) {
        // Reading an unopened table reads nothing (the class library would throw here).
        ReportAssertion("WAssetMgr");
        length = 0;
        return 0;
    }
    const int64_t got = table->fFile.Read(buffer, size_t(length));
    length = got > 0 ? int32_t(got) : 0;
    return 0;
}

void TAssetMgr::SeekDataTable(TDataTable* table, int64_t offset)
{
    if (!table) return;
    if (offset < 0) offset = 0;
    if (table->fInMemory)
        table->fPosition = offset;
    else if (table->fFile.IsOpen())
        table->fFile.Seek(offset, os::SeekFrom::kBegin);
}

int64_t TAssetMgr::GetDataTableLength(TDataTable* table) const
{
    if (!table) return 0;
    if (table->fInMemory) return int64_t(table->fMemory.size());
    return table->fFile.IsOpen() ? std::max<int64_t>(0, table->fFile.Size()) : 0;
}

// ---- Paths ----

void TAssetMgr::BuildScenarioPath(std::string& out, int32_t scenario, int32_t kind)
{
    // Replaces what out held. Scenario 3 with kind 1 gives "Scenario/s3.map"; a kind outside 0 to
    // 2 leaves the path without an ending.
    out = "Scenario/s" + std::to_string(scenario);
    if (kind == 0)
        out += ".inf";
    else if (kind == 1)
        out += ".map";
    else if (kind == 2)
        out += ".scn";
}

bool TAssetMgr::OpenPictWvModule(int32_t number)
{
    const std::string path = "Data/PictWv" + std::to_string(number) + ".gob";
    // fWaveModule changes only after a successful opening; a failure leaves the earlier number,
    // and the destructor goes by it.
    if (gResourceMgr && os::FileExists(path) && gResourceMgr->OpenPictureModule(path, kSlotWavePictures)) {
        fWaveModule = number;
        return true;
    }
    os::ShowMessageBox("Talvorensia", UnreadableFileMessage(path), os::BoxKind::kWarning, os::kBoxOk);
    return false;
}

void TAssetMgr::OpenFirstPictWvModule(int32_t unused)
{
    (void)unused;
    OpenPictWvModule(0);
}

// ---- Documents ----

bool TAssetMgr::SaveGameDocument(const std::string& path)
{
    if (Hooks().fBeginWait) Hooks().fBeginWait();
    // The real path stands here only while the hook saves. The marker replaces it whether or not
    // the save succeeded.
    fDocumentPath = path;
    const bool saved = Hooks().fSaveDocument && Hooks().fSaveDocument(path);
    fDocumentPath = "__saved"; // keeps the real name from being offered again
    if (Hooks().fEndWait) Hooks().fEndWait();
    return saved;
}

bool TAssetMgr::OpenGameDocument(const std::string& path)
{
    // A failed opening leaves fDocumentPath as it was.
    if (!Hooks().fOpenDocument || !Hooks().fOpenDocument(path)) return false;
    fDocumentPath = "__loaded";
    return true;
}

// ---- Settings ----

std::string TAssetMgr::GetSettingStringAt(const std::string& name, const std::string& def)
{
    return Hooks().fGetSetting ? Hooks().fGetSetting(name, def) : def;
}

void TAssetMgr::SetSettingStringAt(const std::string& value, const std::string& name)
{
    // This method takes the value first and the name second; the hook takes them the other way
    // round.
    if (Hooks().fSetSetting) Hooks().fSetSetting(name, value);
}

int32_t TAssetMgr::GetSettingIntAt(int32_t& value, const std::string& name, int32_t def)
{
    const std::string text = GetSettingStringAt(name, std::to_string(def));
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    // strtol leaves end at the start when it finds no number, which tells "abc" (the default is
    // used) from a real "0". Text after a number is ignored: "12abc" gives 12.
    value = (end == text.c_str()) ? def : int32_t(parsed);
    return value;
}

void TAssetMgr::SetSettingIntAt(int32_t value, const std::string& name)
{
    SetSettingStringAt(std::to_string(value), name);
}

// ---- Network save copies ----

bool TAssetMgr::ClientSavesExist() const
{
    return !os::FindFiles(kClientSaveFolder, kClientSavePattern).empty();
}

int32_t TAssetMgr::DeleteClientSaves()
{
    // One pass over what is there: a copy that cannot be deleted is left behind, not retried for ever.
    int32_t deleted = 0;
    for (const std::string& name : os::FindFiles(kClientSaveFolder, kClientSavePattern)) {
        // FindFiles gives names without their folder, so it is put back in front.
        const std::string path = std::string(kClientSaveFolder) + "/" + name;
        // fRemoveFile, when set, takes the place of the real deletion; only deletions that succeed
        // are counted.
        if (fRemoveFile ? fRemoveFile(path) : os::RemoveFile(path)) ++deleted;
    }
    return deleted;
}

// ---- Timers ----

void TAssetMgr::SetAppTimer(TimerCallback callback, uint32_t milliseconds, int32_t slot)
{
    if (slot < 0 || slot >= kAppTimerCount) {
        ReportAssertion("WAssetMgr");
        return;
    }
    os::SetMessageHandler(kAssetTimerTarget, [this](const os::Message& m) -> intptr_t {
        if (m.fMessage == os::WM_TIMER) DispatchAppTimer(uint32_t(m.fWParam));
        return 0;
    });
    TimerSlot& s = fTimers[slot];
    s.fCallback = std::move(callback);
    // The identifier is the first one plus the slot, which DispatchAppTimer undoes. A non-zero
    // fTimerId also marks the slot as in use for the destructor.
    s.fTimerId = kAppTimerFirstId + uint32_t(slot);
    os::SetTimer(kAssetTimerTarget, s.fTimerId, milliseconds);
}

void TAssetMgr::DispatchAppTimer(uint32_t identifier)
{
    // The range is checked before the subtraction below, which would wrap round for a smaller
    // unsigned identifier.
    if (identifier < kAppTimerFirstId || identifier >= kAppTimerFirstId + kAppTimerCount) {
        ReportAssertion("WAssetMgr");
        return;
    }
    TimerSlot& s = fTimers[identifier - kAppTimerFirstId];
    if (!s.fCallback) {
        ReportAssertion("WAssetMgr");
        return;
    }
    // The callback may reuse its own slot; keep it alive while it runs.
    const TimerCallback callback = s.fCallback;
    // True keeps the timer running; false stops it and empties the slot. A callback that sets its
    // own slot again must therefore return true, or the new timer is stopped as well.
    if (!callback()) {
        os::KillTimer(kAssetTimerTarget, identifier);
        s = TimerSlot{};
    }
}

// ---- Version ----

std::string TAssetMgr::FormatVersionText(const uint16_t parts[4])
{
    std::string text = "(v. " + std::to_string(parts[0]) + "." + std::to_string(parts[1]);
    if (parts[3] != 0)
        text += "." + std::to_string(parts[2]) + "." + std::to_string(parts[3]);
    else if (parts[2] != 0)
        text += "." + std::to_string(parts[2]);
    return text + ")";
}

void TAssetMgr::GetVersionText(std::string& out) const
{
    out = FormatVersionText(kProductVersion);
}
