// The game-state manager: construction and resets, options, state queries, string lists, the saved
// record and the freeing of a whole world.
#include "world/turn/TSimMgr.h"

#include <algorithm>
#include <chrono>

#include "framework/UAnimator.h"
#include "oslayer/Bytes.h"
#include "platform/McAppStream.h"
#include "platform/ResourceMgr.h"
#include "platform/RunTimeRandom.h"
#include "platform/WAssetMgr.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/countries/UMinor.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/MapViewHooks.h"
#include "world/hooks/TechHooks.h"
#include "world/managers/TNewsMgr.h"
#include "world/managers/TTechMgr.h"
#include "world/managers/TTradeMgr.h"
#include "world/map/TOcean.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/savedgame/ReadVersion.h"
#include "world/text/PlaceNames.h"
#include "world/text/TLanguageMgr.h"
#include "world/text/TextFormat.h"
#include "world/units/TCivMgr.h"

// Keeps the state of a running game between turn steps: it resets it, answers queries on it, saves
// and restores it, and tears the whole world down. Settings reach the option words through sPrefs,
// which has to be installed before SyncOptions can see any stored value. A load runs in two
// stages: Read replaces the state only when the record is complete and in range, then
// ResumeAfterLoad arranges the phase fields so that the next Step returns to the saved step.
// DestroyWorld ends the object itself, so it must be the last call made on it.
TSimMgr* gSimMgr = nullptr;
TurnEngineHooks gTurnEngineHooks;
uint8_t gSkipOpeningMovie = 0;
std::string gPlayerCountryName;
uint8_t gLoadingSavedGame = 0;

namespace {

constexpr int32_t kMaxStoredNameLength = 255;
constexpr int kFirstDecadeYear = 1815;
// File versions from which a field is present in the saved record, or has its present form. Read
// compares the file's version with them; changing one makes older files read out of step.
constexpr int32_t kVersionTurnCounter = 56;
constexpr int32_t kVersionDifficulty = 32;
constexpr int32_t kVersionScenarioInBlock = 45;
constexpr int32_t kVersionBriefingsWord = 36;
constexpr int32_t kVersionPictureSet = 52;
constexpr int32_t kVersionEndYear = 54;
constexpr int32_t kVersionDecadeVotes = 59;
constexpr int32_t kVersionCountryNames = 60;
// Files without a serial field continue unit numbering from here.
constexpr int32_t kOldSerialStart = 10001;

// Settings words: the shell's preference store, reached through these hooks (absent: defaults).
OptionSettingsHooks sPrefs;

} // namespace

// Copies the two function pointers only. No option word changes until the next SyncOptions call.
void InstallOptionSettingsHooks(const OptionSettingsHooks& hooks)
{
    sPrefs = hooks;
}

// The first great power is a person and the other six are computers; the new-map flag and the
// scenario stay 0 from the record's own defaults.
StartBlockRec DefaultStartBlock()
{
    StartBlockRec b;
    b.fPlayerKind = {1, 2, 2, 2, 2, 2, 2};
    b.fInterior = {2, 2, 1, 3, 3, 2, 0};
    b.fForeign = {3, 5, 4, 3, 2, 1, 4};
    b.fDefence = {3, 2, 1, 3, 4, 3, 0};
    return b;
}

// Layout of the 62 bytes: the network flag at 0, four arrays of seven 16-bit words at 2, 16, 30
// and 44 (14 bytes each), the new-map flag at 58 and the scenario at 60. Offsets are part of the
// file format and must match UnpackStartBlock.
void PackStartBlock(const StartBlockRec& b, uint8_t out[kStartBlockSize])
{
    // Bytes 1 and 59 belong to no field; clearing first keeps them 0 in the file instead of
    // leftover stack contents.
    std::fill(out, out + kStartBlockSize, uint8_t(0));
    out[0] = b.fNetworkGame;
    for (int i = 0; i < 7; ++i) {
        os::StoreU16LE(out + 2 + 2 * i, uint16_t(b.fPlayerKind[size_t(i)]));
        os::StoreU16LE(out + 16 + 2 * i, uint16_t(b.fInterior[size_t(i)]));
        os::StoreU16LE(out + 30 + 2 * i, uint16_t(b.fForeign[size_t(i)]));
        os::StoreU16LE(out + 44 + 2 * i, uint16_t(b.fDefence[size_t(i)]));
    }
    out[58] = b.fNewMap;
    os::StoreU16LE(out + 60, uint16_t(b.fScenario));
}

// With withScenario false the last two bytes are not looked at and the scenario becomes 0, the
// form older files have.
void UnpackStartBlock(const uint8_t in[kStartBlockSize], StartBlockRec& b, bool withScenario)
{
    b.fNetworkGame = in[0];
    for (int i = 0; i < 7; ++i) {
        b.fPlayerKind[size_t(i)] = int16_t(os::LoadU16LE(in + 2 + 2 * i));
        b.fInterior[size_t(i)] = int16_t(os::LoadU16LE(in + 16 + 2 * i));
        b.fForeign[size_t(i)] = int16_t(os::LoadU16LE(in + 30 + 2 * i));
        b.fDefence[size_t(i)] = int16_t(os::LoadU16LE(in + 44 + 2 * i));
    }
    b.fNewMap = in[58];
    b.fScenario = withScenario ? int16_t(os::LoadU16LE(in + 60)) : 0;
}

// Fills only the two arrays that need more than their in-class defaults. Stored preferences are
// not consulted here; that takes SyncOptions(false).
TSimMgr::TSimMgr()
{
    fActiveCountries.fill(1);
    fOptions.fill(257);
    fOptions[0] = 0;
    fOptions[1] = 0;
    fOptions[2] = 100;
    fOptions[3] = 255;
    fOptions[10] = 0;
    fOptions[11] = 0;
    fOptions[12] = 0;
}

// Leaves the start block, country names, network role, active countries and fRunningPhase as they
// are, so a caller wanting those fresh has to set them itself.
void TSimMgr::ResetGameFields()
{
    fTurn = 0;
    fCurrentPower = -1;
    fReservedFlag = 0;
    fPhase = kPhInitializeGame;
    fNoticeFlags = 0;
    fUnitSerial = 0;
    fDecadeVotes = kDefaultDecadeVotes;
    SeedRandom();
    fDifficulty = 0;
    SyncOptions(false);
    fWorldPictureSet = 0;
    fEndYear = 1914;
    fNoNews = 0;
}

// Loading lays down the defaults first, because each one is passed to fGetPref as the fallback for
// a word with no stored setting.
void TSimMgr::SyncOptions(bool store)
{
    if (store) {
        if (sPrefs.fSetPref)
            for (int w = 0; w < kNumOptionWords; ++w) sPrefs.fSetPref(w, fOptions[size_t(w)]);
    } else {
        fOptions.fill(257);
        fOptions[0] = 0;
        fOptions[10] = 0;
        fOptions[11] = 0;
        fOptions[3] = 255;
        fOptions[2] = 100;
        if (sPrefs.fGetPref)
            for (int w = 0; w < kNumOptionWords; ++w)
                fOptions[size_t(w)] = int16_t(sPrefs.fGetPref(w, fOptions[size_t(w)]));
        // A stored value may be anything, so these two words are forced into range: 300 becomes
        // 255 in word 3 and 100 in word 2. The other words are taken as they come.
        fOptions[3] = std::clamp<int16_t>(fOptions[3], 0, 255);
        fOptions[2] = std::clamp<int16_t>(fOptions[2], 0, 100);
    }
    // Done last and in both directions, so a stored value for word 1 or 12 does not survive a
    // load.
    fOptions[1] = 0;
    fOptions[12] = 0;
}

// Word 10 follows the level, being 1 only at level 0. The level itself is not checked here, while
// Read rejects a saved one above 4.
void TSimMgr::SetDifficulty(int level)
{
    fDifficulty = int16_t(level);
    fOptions[10] = level == 0 ? 1 : 0;
}

// Not a plain assignment: the scenario number is left untouched, and the new-map flag can be
// raised but not lowered, so a block with fNewMap 0 keeps an earlier request for a new map.
void TSimMgr::SetStartBlock(const StartBlockRec& block)
{
    fStartBlock.fNetworkGame = block.fNetworkGame;
    fStartBlock.fPlayerKind = block.fPlayerKind;
    fStartBlock.fInterior = block.fInterior;
    fStartBlock.fForeign = block.fForeign;
    fStartBlock.fDefence = block.fDefence;
    if (block.fNewMap) fStartBlock.fNewMap = 1;
}

// The module is opened before the map hook runs, so the reload comes after the new set has been
// asked for.
void TSimMgr::SetWorldPictureSet(int16_t n)
{
    fWorldPictureSet = n;
    // A missing module is told by the asset manager; the map then keeps the art it has.
    if (gAssetMgr) gAssetMgr->OpenPictWvModule(n);
    if (gMapViewHooks.fReloadWorldPictures) gMapViewHooks.fReloadWorldPictures();
}

// -1 is stored like any other value but loads no pictures, as no country stands behind it.
void TSimMgr::SetCurrentPower(int16_t power)
{
    fCurrentPower = power;
    if (power >= 0 && gTechnologyHooks.fLoadCountryPictures) gTechnologyHooks.fLoadCountryPictures();
}

// Uses the low 32 bits of a millisecond count from a monotonic clock, whose starting point is
// unspecified; the seed is not a time of day.
void TSimMgr::SeedRandom()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    RunTimeSrand(uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
}

// Phase steps dereference PowerAt(p) straight after a true answer for a great power, so this has
// to stay false for -1 and for an empty slot.
bool TSimMgr::IsCountryActive(int country) const
{
    return IsCountryInPlay(country);
}

// A list present in fStringLists answers alone: an index outside it gives an empty string and does
// not fall through to the language module.
void TSimMgr::GetListString(int list, int index, std::string& out) const
{
    out.clear();
    const auto it = fStringLists.find(list);
    if (it != fStringLists.end()) {
        if (index >= 0 && index < int(it->second.size())) out = it->second[size_t(index)];
        return;
    }
    // Item n of a list is its entry n + 1 in the language's string module.
    if (gResourceMgr && index >= 0 && index + 1 < kStringsPerList)
        gResourceMgr->GetIndString(out, list, index + 1);
}

// Templates are fetched through GetListString, so a list placed in fStringLists replaces the
// ordinals too. The leading :: is needed, since the member's name hides the free function.
void TSimMgr::FormatOrdinal(int n, std::string& out) const
{
    ::FormatOrdinal(
        [this](int list, int item) {
            std::string text;
            GetListString(list, item, text);
            return text;
        },
        n, out);
}

// The fallback drops one character at most: "aPrussia" gives "Prussia", while "Prussia" is
// returned whole. With a language manager the decision is entirely its own.
std::string DisplayFormOfName(const std::string& stored)
{
    if (gLanguageMgr) return gLanguageMgr->GetDisplayForm(stored);
    if (!stored.empty() && ((stored[0] >= 'a' && stored[0] <= 'z') || stored[0] == ' '))
        return stored.substr(1);
    return stored;
}

std::string StoredCountryName(int country)
{
    std::string name;
    if (gSimMgr) gSimMgr->CopyStoredCountryName(name, country);
    return name;
}

std::string& TSimMgr::GetCountryName(std::string& out, int country) const
{
    out.clear();
    if (country >= 0 && country < kNumStoredCountryNames)
        out = DisplayFormOfName(fCountryNames[size_t(country)]);
    return out;
}

// Keeps the class letter, so the result can be handed back to SetStoredCountryName without loss.
std::string& TSimMgr::CopyStoredCountryName(std::string& out, int country) const
{
    out.clear();
    if (country >= 0 && country < kNumStoredCountryNames) out = fCountryNames[size_t(country)];
    return out;
}

// Stores the text unchanged, so the caller supplies the class letter; an id outside 0-22 is
// ignored silently.
void TSimMgr::SetStoredCountryName(int country, const std::string& name)
{
    if (country >= 0 && country < kNumStoredCountryNames) fCountryNames[size_t(country)] = name;
}

// --- The saved record ---------------------------------------------------------------------------

void TSimMgr::Write(TStream& s) const
{
    // The order and width of these writes are the file format. Read must take them in the same
    // order, and a field added here needs a version test there.
    s.WriteShort(fTurn);
    s.WriteShort(fCurrentPower);
    s.WriteShort(int16_t(fPhase));
    s.WriteShort(fRunningPhase);
    s.WriteShort(int16_t(fInterruptedPhase));
    s.WriteShort(int16_t(fInterruptedPreviousPhase));
    s.WriteChar(int8_t(fReservedFlag));
    s.WriteLong(fActiveGreatPowers);
    s.WriteLong(fMinorCount);
    s.WriteLong(int32_t(fNoticeFlags));
    s.WriteChar(int8_t(fDifficulty & 0xFF));
    uint8_t block[kStartBlockSize];
    PackStartBlock(fStartBlock, block);
    s.WriteBytes(block, kStartBlockSize);
    s.WriteLong(fUnitSerial);
    s.WriteBytes(fActiveCountries.data(), int32_t(fActiveCountries.size()));
    s.WriteLong(fNetworkRole);
    // The role written just before tells the reader whether a record follows. Without a maker an
    // empty record is still written, otherwise the reader would take the next fields for it.
    if (fNetworkRole != 0) (gMakeNetworkGameRecord ? gMakeNetworkGameRecord() : NetworkGameRecord{}).Write(s);
    // Of the option words only this one travels with the game; the others stay with the machine.
    s.WriteShort(fOptions[10]);
    s.WriteShort(fWorldPictureSet);
    s.WriteShort(fEndYear);
    s.WriteBytes(fDecadeVotes.data(), int32_t(fDecadeVotes.size()));
    for (const std::string& name : fCountryNames) s.WriteString(name);
    s.WriteLong(int32_t(GetRunTimeRandState()));
    s.WriteLong(int32_t(PlaceNameState()));
}

// On failure the stream is marked failed and this object keeps its old state, so callers learn the
// outcome from the stream. Some fields missing from an older file, such as the difficulty or the
// end year, keep the running state's value because the copy starts from it.
void TSimMgr::Read(TStream& s)
{
    const int32_t version = EffectiveReadVersion();
    // Everything is read into a copy first: a damaged record leaves the running state alone.
    TSimMgr r(*this);
    if (version >= kVersionTurnCounter) {
        r.fTurn = s.ReadShort();
    } else {
        // Older files hold season and year apart, the year counted from 1815: season 2 of year 3
        // gives turn 2 + 4 * 3 = 14, which is in 1818.
        const int16_t season = s.ReadShort();
        const int16_t year = s.ReadShort();
        r.fTurn = int16_t(season + 4 * year);
    }
    r.fCurrentPower = s.ReadShort();
    r.fPhase = s.ReadShort();
    r.fRunningPhase = s.ReadShort();
    r.fInterruptedPhase = s.ReadShort();
    r.fInterruptedPreviousPhase = s.ReadShort();
    r.fReservedFlag = uint8_t(s.ReadChar());
    // Held in 32 bits until the range check below. Narrowed at once, 65543 would turn into 7 and
    // pass.
    const int32_t powers = s.ReadLong();
    r.fMinorCount = s.ReadLong();
    r.fNoticeFlags = uint32_t(s.ReadLong());
    // Read as unsigned because only the upper limit is tested later: a byte of 200 stays 200 and
    // is refused, where a signed one would be negative and slip through.
    if (version >= kVersionDifficulty) r.fDifficulty = int16_t(uint8_t(s.ReadChar()));
    uint8_t block[kStartBlockSize] = {};
    const bool withScenario = version >= kVersionScenarioInBlock;
    // Blocks older than the scenario field are 60 bytes long; asking for 62 would swallow the
    // start of the next field.
    s.ReadBytes(block, withScenario ? kStartBlockSize : kStartBlockSize - 2);
    UnpackStartBlock(block, r.fStartBlock, withScenario);
    r.fUnitSerial = version >= kVersionUnitSerial ? s.ReadLong() : kOldSerialStart;
    s.ReadBytes(r.fActiveCountries.data(), int32_t(r.fActiveCountries.size()));
    // The writer's network role: this machine keeps its own. The manager's record follows when the writer
    // played a network game, whatever this machine's role, so a file never reads out of step.
    const int32_t writerRole = s.ReadLong();
    // The copy may carry a record from an earlier load, which must not be attached to this game.
    r.fNetworkRecord.reset();
    if (version >= kVersionNetworkRecord && writerRole != 0) {
        NetworkGameRecord record;
        if (writerRole < 0 || writerRole > 2 || !record.Read(s, version)) {
            s.SetFailed();
            return;
        }
        r.fNetworkRecord = std::move(record);
    }
    // A network game's save, whole so far, opened by a machine that plays alone where it may not.
    if ((writerRole == 1 || writerRole == 2) && fNetworkRole == 0 && !gSingleGameTakesNetworkSaves) {
        // Both a refusal and a damaged file leave the stream failed; this flag is what tells them
        // apart.
        gNetworkSaveRefused = true;
        s.SetFailed();
        return;
    }
    if (version >= kVersionBriefingsWord) r.fOptions[10] = s.ReadShort();
    if (version >= kVersionPictureSet)
        r.fWorldPictureSet = s.ReadShort();
    else
        r.fWorldPictureSet = r.fStartBlock.fScenario != 0 ? 1 : 0;
    if (version >= kVersionEndYear) r.fEndYear = s.ReadShort();
    if (version >= kVersionDecadeVotes) {
        s.ReadBytes(r.fDecadeVotes.data(), int32_t(r.fDecadeVotes.size()));
    } else {
        // Older files carry no table, so one is built from the end year, which is why that is read
        // first. 1915 gives (1915 - 1815) / 10 = 10 and entry 10 becomes 2, the same as the
        // default table; 1935 gives 12, past the last entry, and marks none.
        r.fDecadeVotes = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        const int decade = (r.fEndYear - kFirstDecadeYear) / 10;
        // Only an end year set from a decade entry is expected; any other touches no entry.
        if (r.fEndYear >= kFirstDecadeYear && decade >= 0 && decade < kNumDecades)
            r.fDecadeVotes[size_t(decade)] = 2;
    }
    // The copy still holds the running game's names; a file older than the name field must end
    // with empty ones, not with those.
    for (std::string& name : r.fCountryNames) name.clear();
    if (version >= kVersionCountryNames)
        for (std::string& name : r.fCountryNames) s.ReadBoundedString(name, kMaxStoredNameLength);
    // An empty optional means the file has no such field, which a state of 0 could not express.
    r.fSavedRandomState.reset();
    if (version >= kVersionRunTimeRandom) r.fSavedRandomState = uint32_t(s.ReadLong());
    r.fSavedNameState.reset();
    if (version >= kVersionNameGenerator) r.fSavedNameState = uint32_t(s.ReadLong());
    if (s.Failed()) return;
    // Each of these indexes a table somewhere: out of range means a damaged file.
    const bool phaseOk = r.fPhase >= -1 && r.fPhase <= kOptPhMultiplayerLounge;
    // The two interrupted phases are not tested here: ComeBackToInterruptedStep checks them and
    // returns to the map when they name no step of the turn.
    if (r.fTurn < 0 || r.fCurrentPower < -1 || r.fCurrentPower > 6 || r.fDifficulty > 4 || powers < 0 ||
        powers > 7 || r.fMinorCount < 0 || r.fMinorCount > 16 || !phaseOk || r.fRunningPhase < -1 ||
        r.fRunningPhase > kOptPhMultiplayerLounge) {
        s.SetFailed();
        return;
    }
    r.fActiveGreatPowers = int16_t(powers);
    r.fScenario = r.fStartBlock.fScenario != 0;
    r.fNetworkRole = fNetworkRole;
    *this = std::move(r);
}

void TSimMgr::ResumeAfterLoad()
{
    // The load stands for a screen over the step the game was saved in: a save made on the save screen
    // already names the step that screen interrupted; any other (the autosave inside the newspaper's step)
    // was made in the step itself.
    if (!IsOptionalScreenPhase(fRunningPhase)) {
        // An autosave from the newspaper's step has fRunningPhase 15 and fPhase 18 already set, so
        // 18 becomes the phase left pending and 15 the step to come back to.
        fInterruptedPhase = fPhase;
        fInterruptedPreviousPhase = fRunningPhase;
    }
    // Step recognises a return by this pair, an optional screen just run and the map next, and
    // then calls ComeBackToInterruptedStep. Both must be set before the post.
    fRunningPhase = kOptPhLoadGame;
    fPhase = kPhMap;
    // Tells the return that no post for the pending phase is on its way, so that it makes one
    // itself where the step does not wait for the person.
    fResumingLoad = true;
    PostStep();
}

// --- Freeing a world ------------------------------------------------------------------------------

void TSimMgr::DestroyWorld()
{
    TObject::Free(gTradeMgr);
    gTradeMgr = nullptr;
    if (gDiplomacyMgr) gDiplomacyMgr->Free();
    gDiplomacyMgr = nullptr;
    // Countries first: their frees reach the map's unit lists and the zones.
    for (TCountry*& c : gCountries) {
        if (c) c->Free();
        c = nullptr;
    }
    // These tables point at countries already freed through gCountries, so they are only cleared;
    // freeing here would free the same objects twice.
    for (auto*& p : gGreatPowers) p = nullptr;
    for (auto*& m : gMinors) m = nullptr;
    // Ocean and map go only after the countries, whose frees still use them.
    if (gOcean) gOcean->Free();
    gOcean = nullptr;
    if (gMapMgr) gMapMgr->Free();
    gMapMgr = nullptr;
    TObject::Free(gTechMgr);
    gTechMgr = nullptr;
    TObject::Free(gNewsMgr);
    gNewsMgr = nullptr;
    delete gCivMgr; // clears gCivMgr itself
    FreeGameAnimator();
    // Another manager may already have taken the global's place, and that one must stay installed.
    if (gSimMgr == this) gSimMgr = nullptr;
    // The object has to come from new, and neither this method nor its caller may touch a member
    // afterwards.
    delete this;
}
