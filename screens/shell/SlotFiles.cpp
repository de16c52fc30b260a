// The saved-game slot files: names, the game id a file carries, and saving into a slot.
#include "screens/shell/SlotFiles.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "oslayer/Bytes.h"
#include "oslayer/File.h"
#include "oslayer/Fs.h"
#include "net/NetBuilders.h"
#include "net/TMultiplayerMgr.h"
#include "platform/WAssetMgr.h"
#include "world/savedgame/ReadVersion.h"
#include "world/savedgame/USavedGame.h"
#include "world/turn/TSimMgr.h"
#include "world/WorldHelpers.h"
#include "world/countries/UCountry.h"
#include "world/text/TLanguageMgr.h"
#include "world/text/TextFormat.h"

namespace {

constexpr int32_t kSlotGameIdOffset = 8;
constexpr int32_t kTurnsPerYear = 4;
constexpr int32_t kFirstYear = 1815;

int16_t NetworkRole()
{
    return gSimMgr ? gSimMgr->fNetworkRole : kRoleSingle;
}

std::string TextOfField(const char* bytes, size_t size, size_t limit)
{
    size_t n = 0;
    while (n < size && n < limit && bytes[n] != 0) ++n;
    return std::string(bytes, n);
}

} // namespace

void SetSaveTitle(const std::string& title)
{
    gSaveTitle.fill(0);
    // The field keeps a terminator: at most 31 characters.
    std::memcpy(gSaveTitle.data(), title.data(), std::min(title.size(), gSaveTitle.size() - 1));
}

std::string SlotHead::Title() const
{
    return TextOfField(fHeader.fTitle.data(), fHeader.fTitle.size(), size_t(kSaveTitleSize - 1));
}

std::string SlotHead::CountryName() const
{
    return TextOfField(fHeader.fCountryName.data(), fHeader.fCountryName.size(), size_t(kHeaderNameSize));
}

SlotHead ParseSlotHead(std::span<const uint8_t> bytes)
{
    SlotHead head;
    head.fState = SlotState::kUnusable;
    const auto refused = [&head](SlotFault fault) {
        head.fFault = fault;
        return head;
    };
    // A file too short to hold a tag is no saved game of this game; one with the tag is a game cut short.
    if (bytes.size() < 4 || os::LoadU32LE(bytes.data()) != kSavedGameTag) return refused(SlotFault::kNotOurs);
    if (bytes.size() < size_t(kSavedGameHeaderSize)) return refused(SlotFault::kCutShort);
    if (!UnpackSavedGameHeader(bytes.data(), size_t(kSavedGameHeaderSize), head.fHeader))
        return refused(SlotFault::kCutShort);
    if (head.fHeader.fVersion < kOldestReadableVersion) return refused(SlotFault::kTooOld);
    if (head.fHeader.fVersion > kSavedGameVersion) return refused(SlotFault::kNewer);
    head.fState = SlotState::kUsable;
    return head;
}

SlotHead ReadSlotHead(const std::string& path)
{
    // A folder in the file's place is no empty slot: nothing can be saved there either.
    if (os::DirectoryExists(path)) {
        SlotHead head;
        head.fState = SlotState::kUnusable;
        head.fFault = SlotFault::kFolder;
        return head;
    }
    if (!os::FileExists(path)) return SlotHead{};
    // The head alone is read, whatever the file's size.
    std::vector<uint8_t> bytes(static_cast<size_t>(kSavedGameHeaderSize));
    os::File file;
    int64_t got = 0;
    if (file.Open(path, os::FileMode::kRead)) got = std::max<int64_t>(0, file.Read(bytes.data(), bytes.size()));
    bytes.resize(size_t(got));
    return ParseSlotHead(bytes);
}

std::string MakeUntitledSaveTitle()
{
    if (!gSimMgr) return {};
    const int16_t power = gSimMgr->GetCurrentPower();
    std::string name;
    if (IsGreatPowerId(power) && gCountries[size_t(power)]) TCountry::GetStoredName(gCountries[size_t(power)], name);
    const int32_t turn = gSimMgr->GetTurn();
    std::string templ, season;
    gSimMgr->GetListString(kListSaveTexts, kUntitledSaveEntry - 1, templ);
    gSimMgr->GetListString(kListSeasonNames, turn % kTurnsPerYear, season);
    const std::string year = std::to_string(turn / kTurnsPerYear + kFirstYear);
    // A long name gives way to the date: the title must fit the head's field.
    std::string title;
    for (;;) {
        FormatText(title, templ, {name, season, year}, LanguageWordForms());
        if (title.size() <= size_t(kSaveTitleSize - 1) || name.size() <= 1) break;
        name.pop_back();
    }
    return title.substr(0, size_t(kSaveTitleSize - 1));
}

std::string MakeSlotPath(int32_t slot, const char* prefix)
{
    std::string path = "Save/";
    if (prefix)
        path += prefix;
    else
        path += NetworkRole() != kRoleSingle ? "mult" : "slot";
    if (slot == kAutosaveSlot || slot == kQuietAutosaveSlot)
        path += 'A';
    else
        path += std::to_string(slot);
    return path + ".tlv";
}

int32_t ReadSlotGameId(const std::string& path)
{
    os::File file;
    if (!file.Open(path, os::FileMode::kRead)) return kSlotGameIdUnreadable;
    uint8_t head[kSlotGameIdOffset + 4];
    if (file.Read(head, sizeof(head)) != int64_t(sizeof(head))) return kSlotGameIdUnreadable;
    return int32_t(os::LoadU32LE(head + kSlotGameIdOffset));
}

bool SaveGameToSlot(int32_t slot, const char* prefix)
{
    // The host's quiet autosave is the only save of a network game the clients do not copy.
    const bool announce = slot != kQuietAutosaveSlot;
    if (slot == kQuietAutosaveSlot) slot = kAutosaveSlot;
    // A network game keeps saving over its own numbered slot, and its autosave goes there too.
    if (NetworkRole() == kRoleHost && slot == kAutosaveSlot)
        for (int32_t i = 0; i < kNumSaveSlots; ++i) {
            const std::string path = MakeSlotPath(i, "mult");
            if (os::FileExists(path) && ReadSlotGameId(path) == gMultiplayerGameId) slot = i;
        }
    if (slot == kAutosaveSlot) {
        std::string title;
        if (gSimMgr) gSimMgr->GetListString(kListSaveTexts, kAutosaveTitleEntry - 1, title);
        SetSaveTitle(title);
    }
    const bool saved = gAssetMgr && gAssetMgr->SaveGameDocument(MakeSlotPath(slot, prefix));
    AnnounceNetworkSave(saved, announce);
    // A numbered slot of a hosted game makes the game's autosave file needless.
    const std::string autosave = MakeSlotPath(kAutosaveSlot, "mult");
    if (NetworkRole() == kRoleHost && saved && slot != kAutosaveSlot && os::FileExists(autosave) &&
        ReadSlotGameId(autosave) == gMultiplayerGameId)
        os::RemoveFile(autosave);
    return saved;
}

void AnnounceNetworkSave(bool saved, bool announce)
{
    if (NetworkRole() != kRoleHost || !gMultiplayerMgr) return;
    gMultiplayerMgr->fSaveFlag = saved && announce ? 1 : 0;
    // Each client then saves its own copy of the game under the game id.
    if (saved) SendGameControl(os::MakeFourCC("save"), announce ? 1 : 0, kDestAll);
}

bool LoadGameFromSlot(int32_t slot, const char* prefix)
{
    const std::string path = MakeSlotPath(slot, prefix);
    if (!os::FileExists(path)) return false;
    return gAssetMgr && gAssetMgr->OpenGameDocument(path);
}
