// The saved-game file: header, object order, refusals, and a read that swaps the game in whole.
#include "world/savedgame/USavedGame.h"
#include "world/savedgame/LoadErrors.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <stdexcept>
#include <utility>
#include <vector>

#include "framework/UAnimator.h"
#include "framework/UViewMgr.h"
#include "oslayer/Archive.h"
#include "oslayer/Fs.h"
#include "oslayer/ReadAccess.h"
#include "platform/McAppStream.h"
#include "platform/RunTimeRandom.h"
#include "world/countries/UGreatPower.h"
#include "world/countries/UMinor.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/WorldHooks.h"
#include "world/hooks/WorldPromptHooks.h"
#include "world/industry/UCity.h"
#include "world/managers/TNewsMgr.h"
#include "world/managers/TTechMgr.h"
#include "world/managers/TTradeMgr.h"
#include "world/map/TOcean.h"
#include "world/map/TTown.h"
#include "world/map/UMap.h"
#include "world/savedgame/ReadVersion.h"
#include "world/text/PlaceNames.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivMgr.h"
#include "world/units/TUnit.h"

const os::RuntimeClass TKelvoFileBasedDocument::kRuntimeClass =
    os::DeclareClass<TKelvoFileBasedDocument, TFileBasedDocument>("TKelvoFileBasedDocument");
static const os::ClassRegistrar sRegisterTKelvoFileBasedDocument(TKelvoFileBasedDocument::kRuntimeClass);

std::array<char, kSaveTitleSize> gSaveTitle{};
int32_t gGameLanguageCode = 0;
int32_t gMultiplayerGameId = 0;
// The animator's record is the game's own; the other parts' owners install theirs.
constexpr SavedGamePartHooks kAnimatorPart{&WriteAnimatorRecord, &ReadAnimatorRecord, &CommitAnimatorRecord,
                                           &DiscardAnimatorRecord};
SavedGamePartHooks gSavedGameParts[kNumSavedGameParts] = {kAnimatorPart};
static_assert(kPartAnimator == 0, "the animator's record is the first part");

void ResetSavedGameParts()
{
    for (SavedGamePartHooks& part : gSavedGameParts) part = SavedGamePartHooks{};
    gSavedGameParts[kPartAnimator] = kAnimatorPart;
}

namespace {

constexpr int kHeaderFixedPart = 44; // tag, version, game identifier, title
constexpr int kHeaderTailSize = 36;  // year index, difficulty, current power, country name
constexpr int32_t kVersionFullLanguageCode = 42;
constexpr int kMessagePicture = 2;

// --- The game's objects as one set ------------------------------------------------------------

struct GameSet {
    TSimMgr* fSim = nullptr;
    TTradeMgr* fTrade = nullptr;
    TDiplomacyMgr* fDiplomacy = nullptr;
    TTechMgr* fTech = nullptr;
    TMapMgr* fMap = nullptr;
    TOcean* fOcean = nullptr;
    TZone* fZoneList = nullptr; // the zones live on a global list beside the ocean
    int16_t fZoneCounter = 0;
    std::array<TCountry*, kNumCountries> fCountries{};
};

GameSet CaptureGlobals()
{
    GameSet set;
    set.fSim = gSimMgr;
    set.fTrade = gTradeMgr;
    set.fDiplomacy = gDiplomacyMgr;
    set.fTech = gTechMgr;
    set.fMap = gMapMgr;
    set.fOcean = gOcean;
    set.fZoneList = gZoneList;
    set.fZoneCounter = gZoneCounter;
    for (int c = 0; c < kNumCountries; ++c) set.fCountries[size_t(c)] = gCountries[c];
    return set;
}

void InstallGlobals(const GameSet& set)
{
    gSimMgr = set.fSim;
    gTradeMgr = set.fTrade;
    gDiplomacyMgr = set.fDiplomacy;
    gTechMgr = set.fTech;
    gMapMgr = set.fMap;
    gOcean = set.fOcean;
    gZoneList = set.fZoneList;
    gZoneCounter = set.fZoneCounter;
    for (int c = 0; c < kNumCountries; ++c) {
        TCountry* country = set.fCountries[size_t(c)];
        gCountries[c] = country;
        if (c < kNumGreatPowers)
            gGreatPowers[c] = country && country->IsKindOf(&TGreatPower::kRuntimeClass)
                                  ? static_cast<TGreatPower*>(country)
                                  : nullptr;
        else
            gMinors[c - kFirstMinor] = country && country->IsKindOf(&TMinor::kRuntimeClass)
                                           ? static_cast<TMinor*>(country)
                                           : nullptr;
    }
}

// The zone list as the set's ocean left it (its reads and frees move the globals).
void TakeZoneGlobals(GameSet& set)
{
    set.fZoneList = gZoneList;
    set.fZoneCounter = gZoneCounter;
}

// Frees every object of the set with the set installed, so that what the objects' frees reach
// (the map's unit lists, the zone list) is their own; the caller installs the set to keep after.
void FreeGameSet(GameSet& set)
{
    // The navy is a saved part of its own that commits or discards itself; freeing an ocean here
    // must not reset whichever navy is current.
    const auto resetNavy = gNavalHooks.fResetNavy;
    gNavalHooks.fResetNavy = nullptr;
    InstallGlobals(set);
    for (TCountry*& country : set.fCountries) {
        if (country) country->Free();
        country = nullptr;
        for (int c = 0; c < kNumCountries; ++c) gCountries[c] = set.fCountries[size_t(c)];
    }
    for (auto*& p : gGreatPowers) p = nullptr;
    for (auto*& m : gMinors) m = nullptr;
    if (set.fOcean) set.fOcean->Free();
    if (set.fMap) set.fMap->Free();
    if (set.fDiplomacy) set.fDiplomacy->Free();
    TObject::Free(set.fTech);
    TObject::Free(set.fTrade);
    delete set.fSim;
    set = GameSet{};
    gNavalHooks.fResetNavy = resetNavy;
}

// Fresh, empty managers for a load, installed; the countries follow once the game state is read.
GameSet MakeFreshSet(const GameSet& current)
{
    GameSet set;
    // The string lists and settings of this machine carry over; the saved fields are read over them.
    set.fSim = current.fSim ? new TSimMgr(*current.fSim) : new TSimMgr;
    set.fTrade = new TTradeMgr;
    set.fDiplomacy = new TDiplomacyMgr;
    set.fTech = new TTechMgr;
    set.fMap = new TMapMgr;
    set.fMap->Reset();
    set.fOcean = new TOcean;
    InstallGlobals(set);
    return set;
}

// The country objects the file holds: those of the slots its game state (just read into the set's
// state) keeps, each made empty as a load makes them, so that each reads its own record.
void MakeCountriesOfFile(GameSet& set)
{
    const uint8_t loading = gLoadingSavedGame;
    gLoadingSavedGame = 1;
    set.fSim->CreateCountries(false);
    gLoadingSavedGame = loading;
    for (int c = 0; c < kNumCountries; ++c) set.fCountries[size_t(c)] = gCountries[c];
}

// --- Header ------------------------------------------------------------------------------------

void CopyText(std::array<char, kHeaderNameSize>& out, const std::string& text)
{
    out.fill(0);
    std::memcpy(out.data(), text.data(), std::min(text.size(), out.size()));
}

SavedGameHeaderRec MakeHeader()
{
    SavedGameHeaderRec header;
    header.fVersion = kSavedGameVersion;
    header.fGameId = gMultiplayerGameId;
    header.fTitle = gSaveTitle;
    if (gMapMgr && gMapMgr->IsAllocated())
        for (int t = 0; t < kNumTiles; ++t)
            header.fPreview[size_t(t)] = uint8_t(gMapMgr->fTiles[size_t(t)].fOwner);
    if (gSimMgr) {
        header.fYearIndex = int16_t(gSimMgr->fTurn / 4);
        header.fDifficulty = int8_t(gSimMgr->fDifficulty & 0xFF);
        header.fCurrentPower = int8_t(gSimMgr->GetCurrentPower());
    }
    const int power = header.fCurrentPower;
    if (power >= 0 && power < kNumCountries && gCountries[power]) {
        std::string name;
        TCountry::GetDisplayName(gCountries[power], name);
        CopyText(header.fCountryName, name);
    }
    return header;
}

void ShowListMessage(int list, int index)
{
    std::string text;
    if (gSimMgr) gSimMgr->GetListString(list, index, text);
    WorldPromptHooks().ShowMessageBox(text, kMessagePicture);
}

void MarkTownsOfLocalPowers()
{
    for (int p = 0; p < kNumGreatPowers; ++p) {
        TGreatPower* power = gGreatPowers[p];
        const bool active = gSimMgr ? gSimMgr->IsCountryActive(p) : power != nullptr;
        if (power && active && !power->IsRemote() && gMapMgr && gMapMgr->IsAllocated())
            power->MarkConnectedTowns(nullptr);
    }
}

void CallParts(void (*SavedGamePartHooks::*member)())
{
    for (SavedGamePartHooks& part : gSavedGameParts)
        if (part.*member) (part.*member)();
}

// Reads every object after the header into the installed (fresh) set. False on damage.
bool ReadObjects(TStream& s, int32_t version, int32_t& languageCode, GameSet& set)
{
    if (version >= kVersionFullLanguageCode) {
        languageCode = s.ReadLong();
    } else {
        // Older files hold two bytes of it; the code then becomes the bytes 's', 'u', 'e', 0.
        s.ReadShort();
        languageCode = int32_t(uint32_t('s') | uint32_t('u') << 8 | uint32_t('e') << 16);
    }
    auto part = [&](SavedGamePart p) {
        if (gSavedGameParts[p].fRead && !s.Failed()) gSavedGameParts[p].fRead(s);
        return !s.Failed();
    };
    gSimMgr->Read(s);
    if (s.Failed()) return false;
    MakeCountriesOfFile(set);
    if (!part(kPartAnimator)) return false;
    gTradeMgr->Read(s);
    if (s.Failed()) return false;
    gDiplomacyMgr->Read(s);
    if (s.Failed()) return false;
    gTechMgr->Read(s);
    if (s.Failed()) return false;
    gMapMgr->Read(s);
    if (s.Failed()) return false;
    gOcean->Read(s);
    if (!s.Failed() && version >= kVersionTurnCarryOver) ReadZoneLinkOrder(s);
    if (s.Failed() || !part(kPartNavy) || !part(kPartArmy)) return false;
    for (int c = 0; c < kNumCountries; ++c) {
        if (!gCountries[c]) continue;
        gCountries[c]->Read(s);
        if (s.Failed() || gCountries[c]->fID != c) return false;
    }
    if (version >= kVersionTurnCarryOver) {
        gMapMgr->ReadChainOrder(s);
        if (s.Failed()) return false;
    }
    KeepUnitSerialsAhead();
    // The view manager's place holds nothing: its Read, which only resets the screen state, runs once the
    // whole file has been read (a damaged file leaves the screen shown as it is).
    if (!part(kPartMapViews)) return false;
    // The newspaper's place holds nothing either; its Read takes no byte and changes nothing, so the running
    // game's newspaper may read it before the file is known whole (it is emptied once the file is read).
    if (gNewsMgr)
        gNewsMgr->Read(s);
    else
        TNewsMgr().Read(s);
    return !s.Failed() && part(kPartHelp);
}

} // namespace

// --- Header packing ------------------------------------------------------------------------------

void PackSavedGameHeader(const SavedGameHeaderRec& h, uint8_t out[kSavedGameHeaderSize])
{
    std::memset(out, 0, kSavedGameHeaderSize);
    os::StoreU32LE(out + 0, h.fTag);
    os::StoreU32LE(out + 4, uint32_t(h.fVersion));
    os::StoreU32LE(out + 8, uint32_t(h.fGameId));
    std::memcpy(out + 12, h.fTitle.data(), kSaveTitleSize);
    std::memcpy(out + 44, h.fPreview.data(), kPreviewSize);
    os::StoreU16LE(out + 6524, uint16_t(h.fYearIndex));
    out[6526] = uint8_t(h.fDifficulty);
    out[6527] = uint8_t(h.fCurrentPower);
    std::memcpy(out + 6528, h.fCountryName.data(), kHeaderNameSize);
}

bool UnpackSavedGameHeader(const uint8_t* in, size_t size, SavedGameHeaderRec& h)
{
    if (!in || size < size_t(kSavedGameHeaderSize)) return false;
    h.fTag = os::LoadU32LE(in + 0);
    h.fVersion = int32_t(os::LoadU32LE(in + 4));
    h.fGameId = int32_t(os::LoadU32LE(in + 8));
    std::memcpy(h.fTitle.data(), in + 12, kSaveTitleSize);
    std::memcpy(h.fPreview.data(), in + 44, kPreviewSize);
    h.fYearIndex = int16_t(os::LoadU16LE(in + 6524));
    h.fDifficulty = int8_t(in[6526]);
    h.fCurrentPower = int8_t(in[6527]);
    std::memcpy(h.fCountryName.data(), in + 6528, kHeaderNameSize);
    return true;
}

// --- Writing -------------------------------------------------------------------------------------

namespace {

// The towns' connected flags as a load gives them. A load marks anew the towns of every power in play that
// this machine plays (MarkTownsOfLocalPowers), so the file holds those marks: the flags of the running game
// may stand from before a change of the map (a game that ends after the combat phase is saved before its
// city phase marks them again), and a game loaded and saved again was then not the same file. The running
// game's own flags are put back after the writing: saving changes nothing in play.
class TTownMarksAsLoaded {
public:
    TTownMarksAsLoaded()
    {
        for (TGreatPower* power : gGreatPowers)
            if (power)
                for (TTown* town : power->fTowns) fKept.emplace_back(town, town->fConnected);
        MarkTownsOfLocalPowers();
    }
    ~TTownMarksAsLoaded()
    {
        for (const auto& [town, connected] : fKept) town->fConnected = connected;
    }
    TTownMarksAsLoaded(const TTownMarksAsLoaded&) = delete;
    TTownMarksAsLoaded& operator=(const TTownMarksAsLoaded&) = delete;

private:
    std::vector<std::pair<TTown*, uint8_t>> fKept;
};

} // namespace

void WriteSavedGame(TStream& s)
{
    WriteSavedGame(s, {});
}

void WriteSavedGame(TStream& s, const std::function<void(const std::string& part)>& partBegins)
{
    const TTownMarksAsLoaded marks;
    const auto begin = [&](const char* name) {
        if (partBegins) partBegins(name);
    };
    begin("header");
    uint8_t header[kSavedGameHeaderSize];
    PackSavedGameHeader(MakeHeader(), header);
    s.WriteBytes(header, kSavedGameHeaderSize);

    auto part = [&](SavedGamePart p) {
        if (gSavedGameParts[p].fWrite) gSavedGameParts[p].fWrite(s);
    };
    begin("language");
    s.WriteLong(gGameLanguageCode);
    // A manager that does not exist is written as a new one, so that the file always reads back.
    begin("simulation");
    if (gSimMgr)
        gSimMgr->Write(s);
    else
        TSimMgr().Write(s);
    begin("animator");
    part(kPartAnimator);
    begin("trade");
    if (gTradeMgr)
        gTradeMgr->Write(s);
    else
        TTradeMgr().Write(s);
    begin("diplomacy");
    if (gDiplomacyMgr) {
        gDiplomacyMgr->Write(s);
    } else {
        auto* blank = new TDiplomacyMgr;
        blank->Write(s);
        blank->Free();
    }
    begin("technology");
    if (gTechMgr)
        gTechMgr->Write(s);
    else
        TTechMgr().Write(s);
    begin("map");
    if (gMapMgr && gMapMgr->IsAllocated()) {
        gMapMgr->Write(s);
    } else {
        auto* blank = new TMapMgr;
        blank->Reset();
        blank->Write(s);
        blank->Free();
    }
    begin("ocean");
    if (gOcean) {
        gOcean->Write(s);
        begin("zone links");
        WriteZoneLinkOrder(s);
    } else {
        // An ocean without zones, ports or segments, and no zone's links.
        for (int i = 0; i < 4; ++i) s.WriteShort(0);
    }
    begin("navy");
    part(kPartNavy);
    begin("army");
    part(kPartArmy);
    for (int c = 0; c < kNumCountries; ++c)
        if (TCountry* country = gCountries[c]) {
            if (partBegins) partBegins("country " + std::to_string(c));
            country->Write(s);
        }
    begin("unit chains");
    if (gMapMgr && gMapMgr->IsAllocated()) {
        gMapMgr->WriteChainOrder(s);
    } else {
        s.WriteShort(0); // no chains of units, nor of civilians
        s.WriteShort(0);
    }
    begin("views");
    if (gViewMgr) gViewMgr->Write(s); // nothing: the screen shown is not part of the game
    begin("map views");
    part(kPartMapViews);
    begin("news");
    if (gNewsMgr)
        gNewsMgr->Write(s); // nothing: the next turn makes the newspaper anew
    else
        TNewsMgr().Write(s);
    begin("help");
    part(kPartHelp);
}

namespace {

// The whole game stored through an archive over `file`.
void StoreSavedGame(os::ArchiveFile& file)
{
    os::Archive archive(file, os::Archive::Mode::kStore);
    TArchiveHolder holder(&archive);
    TFileStream stream;
    stream.SetArchive(&holder);
    WriteSavedGame(stream);
    archive.Close();
}

} // namespace

void MakeSavedGameBytes(std::vector<uint8_t>& out)
{
    // The last save's size is the next one's good guess: the block grows once, not a dozen times.
    static size_t lastSize = 0;
    out.clear();
    os::MemoryArchiveFile file(std::move(out));
    file.Reserve(lastSize + lastSize / 8);
    StoreSavedGame(file);
    lastSize = file.Bytes().size();
    out = file.TakeBytes();
}

std::vector<uint8_t> MakeSavedGameBytes()
{
    std::vector<uint8_t> bytes;
    MakeSavedGameBytes(bytes);
    return bytes;
}

bool GameSavesAs(std::span<const uint8_t> bytes)
{
    os::ComparingArchiveFile file(bytes.data(), bytes.size());
    StoreSavedGame(file);
    return file.AllMatched();
}

bool SaveGameToFile(const std::string& path, std::string* error, os::WriteFailure* why)
{
    std::vector<uint8_t> bytes;
    try {
        bytes = MakeSavedGameBytes();
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        if (why) *why = os::WriteFailure::kOther;
        return false; // nothing reached the disk: the old file stands
    }
    return os::WriteWholeFile(path, bytes, error, why);
}

// --- Reading -------------------------------------------------------------------------------------

LoadResult ReadSavedGame(TStream& s)
{
    LoadResult result = LoadResult::kDamaged;
    uint8_t fixed[kHeaderFixedPart];
    s.ReadBytes(fixed, kHeaderFixedPart);
    const uint32_t tag = os::LoadU32LE(fixed);
    const int32_t version = int32_t(os::LoadU32LE(fixed + 4));
    const int32_t gameId = int32_t(os::LoadU32LE(fixed + 8));

    if (s.Failed()) {
        result = LoadResult::kDamaged;
    } else if (tag != kSavedGameTag) {
        result = LoadResult::kRefusedTag;
    } else if (version < kOldestReadableVersion) {
        result = LoadResult::kRefusedVersion;
    } else if (version > kSavedGameVersion) {
        // Its layout is one this program does not know: the player is told to use the newer version.
        result = LoadResult::kRefusedNewer;
    } else if (gSimMgr && gSimMgr->fNetworkRole == 2 && gameId != gMultiplayerGameId) {
        result = LoadResult::kRefusedGame;
    } else {
        const GameSet running = CaptureGlobals();
        // Reading a world may draw on the name generator; a file that is refused leaves the running game's as it was.
        const uint32_t runningNames = PlaceNameState();
        GameSet fresh;
        int32_t languageCode = gGameLanguageCode;
        bool read = false;
        gNetworkSaveRefused = false;
        {
            TReadVersionScope scope(version);
            try {
                std::vector<uint8_t> skipped(size_t(kPreviewSize + kHeaderTailSize));
                s.ReadBytes(skipped.data(), int32_t(skipped.size()));
                if (s.Failed()) throw std::runtime_error("the header is cut short");
                fresh = MakeFreshSet(running);
                gZoneList = nullptr;
                gZoneCounter = 0;
                read = !s.Failed() && ReadObjects(s, version, languageCode, fresh);
            } catch (const std::exception&) {
                read = false; // the archive's errors for a cut or damaged file
            }
        }
        TakeZoneGlobals(fresh);
        if (read) {
            CallParts(&SavedGamePartHooks::fCommit);
            // The next screen is built anew, for the loaded game.
            if (gViewMgr) gViewMgr->Read(s);
            std::memcpy(gSaveTitle.data(), fixed + 12, kSaveTitleSize);
            gGameLanguageCode = languageCode;
            GameSet old = running;
            FreeGameSet(old);
            InstallGlobals(fresh);
            // The game goes on drawing where the saved one stood (older files leave the generator alone).
            if (gSimMgr->fSavedRandomState) SetRunTimeRandState(*gSimMgr->fSavedRandomState);
            // So does the name generator: the next ships, commanders and towns take the names the saved game's
            // would have.
            if (gSimMgr->fSavedNameState) RestorePlaceNameState(*gSimMgr->fSavedNameState);
            // The managers the file holds nothing of start as a new game's do, made here when this process
            // had no game before: an empty newspaper, whose next pages the turn makes, and the civilians'
            // orders with no unit in hand (a unit of the game let go would be a dangling one).
            if (gNewsMgr)
                gNewsMgr->Setup();
            else
                gNewsMgr = new TNewsMgr;
            if (gCivMgr)
                gCivMgr->fCurrent = nullptr;
            else
                new TCivMgr; // makes itself current
            // The map's art is the saved game's picture set, whatever set was open before.
            gSimMgr->SetWorldPictureSet(gSimMgr->fWorldPictureSet);
            result = LoadResult::kLoaded;
        } else {
            CallParts(&SavedGamePartHooks::fDiscard);
            FreeGameSet(fresh);
            InstallGlobals(running);
            RestorePlaceNameState(runningNames);
            result = gNetworkSaveRefused ? LoadResult::kRefusedNetwork : LoadResult::kDamaged;
        }
        ResetZoneNumbering(); // drops the distance cache of whichever zones went away
        gZoneCounter = result == LoadResult::kLoaded ? fresh.fZoneCounter : running.fZoneCounter;
        if (result == LoadResult::kLoaded && gAfterGameLoaded) gAfterGameLoaded();
    }

    switch (result) {
    case LoadResult::kRefusedTag:
    case LoadResult::kRefusedGame:
        ShowListMessage(kListLoadRefusals, kRefusalNotOurs);
        break;
    case LoadResult::kRefusedVersion:
        ShowListMessage(kListLoadRefusals, kRefusalTooOld);
        break;
    case LoadResult::kRefusedNewer:
        ShowListMessage(kListLoadRefusals, kRefusalNewer);
        break;
    case LoadResult::kRefusedNetwork:
        ShowListMessage(kListLoadRefusals, kRefusalNetworkSave);
        break;
    case LoadResult::kDamaged:
        ShowListMessage(kListLoadErrors, kLoadErrorNotLoaded);
        break;
    default:
        break;
    }
    MarkTownsOfLocalPowers();
    gReadVersion = -1;
    // A saved network game re-attaches this machine to its session only once the whole game stands.
    if (result == LoadResult::kLoaded && gSimMgr && gSimMgr->fNetworkRecord) {
        const NetworkGameRecord record = *gSimMgr->fNetworkRecord;
        gSimMgr->fNetworkRecord.reset();
        if (gSimMgr->fNetworkRole != 0 && gRestoreNetworkGame) gRestoreNetworkGame(record);
    }
    return result;
}

LoadResult LoadGameFromBytes(std::span<const uint8_t> bytes)
{
    os::MemoryViewArchiveFile file(bytes.data(), bytes.size());
    try {
        os::Archive archive(file, os::Archive::Mode::kLoad);
        TArchiveHolder holder(&archive);
        TFileStream stream;
        stream.SetArchive(&holder);
        return ReadSavedGame(stream);
    } catch (const std::exception&) {
        ShowListMessage(kListLoadErrors, kLoadErrorNotLoaded);
        return LoadResult::kDamaged;
    }
}

bool ReadSavedGameFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    // Refused unread: the file may not be read by this user, or it is no plain file or too large.
    if (os::ReadWholeFile(path, bytes, nullptr, kMaxSavedGameSize)) return true;
    ShowListMessage(kListLoadErrors, os::ReadForbidden(path) ? kLoadErrorForbidden : kLoadErrorNotLoaded);
    return false;
}

std::string LoadRefusalText(LoadResult result)
{
    int list = kListLoadErrors, index = kLoadErrorDamaged;
    switch (result) {
    case LoadResult::kLoaded:
        return std::string();
    case LoadResult::kRefusedTag:
    case LoadResult::kRefusedGame:
        list = kListLoadRefusals, index = kRefusalNotOurs;
        break;
    case LoadResult::kRefusedVersion:
        list = kListLoadRefusals, index = kRefusalTooOld;
        break;
    case LoadResult::kRefusedNewer:
        list = kListLoadRefusals, index = kRefusalNewer;
        break;
    case LoadResult::kRefusedNetwork:
        list = kListLoadRefusals, index = kRefusalNetworkSave;
        break;
    case LoadResult::kDamaged:
    case LoadResult::kNoFile:
        break;
    }
    std::string text;
    if (gSimMgr) gSimMgr->GetListString(list, index, text);
    return text;
}

LoadResult LoadGameFromFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!ReadSavedGameFile(path, bytes)) return LoadResult::kNoFile;
    return LoadGameFromBytes(std::move(bytes));
}

// --- The document --------------------------------------------------------------------------------

void TKelvoFileBasedDocument::ReadDocument(TArchiveHolder& holder, int)
{
    TFileStream stream;
    stream.SetArchive(&holder);
    fLastResult = ReadSavedGame(stream);
}

void TKelvoFileBasedDocument::WriteDocument(TArchiveHolder& holder, int)
{
    TFileStream stream;
    stream.SetArchive(&holder);
    WriteSavedGame(stream);
}
