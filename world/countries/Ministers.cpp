// The ministers' class records and the interior minister's capital rules: the site of a random
// world's capital and the first transport of the territory it serves.
#include "world/countries/Ministers.h"

#include <algorithm>
#include <string>

#include "platform/McAppStream.h"
#include "world/WorldHelpers.h"
#include "world/countries/UGreatPower.h"
#include "world/hooks/WorldHooks.h"
#include "world/hooks/WorldPromptHooks.h"
#include "world/industry/UCity.h"
#include "world/map/TTown.h"
#include "world/map/UMap.h"
#include "world/savedgame/ReadVersion.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TMilitaryUnit.h"

// Rates capital sites, hands out the first transport, ranks powers for the ministers and moves the
// ministers' state to and from saved games. ChooseCapitalSite tallies each candidate tile through
// a temporary town and keeps the best value; CapitalFounded later shares out the transport.
// RankPowers fills fRanks with scores from the virtual GetCountryScore, so a minister class can
// rank by its own measure, and the rank lookups read that list until the next ranking. Each
// derived Write and Read begins with TMinister's, and both must handle the fields in the same
// order.
const os::RuntimeClass TMinister::kRuntimeClass = os::DeclareClass<TMinister, TObject>("TMinister");
const os::RuntimeClass TForeignMinister::kRuntimeClass =
    os::DeclareClass<TForeignMinister, TMinister>("TForeignMinister");
const os::RuntimeClass TCityInteriorMinister::kRuntimeClass =
    os::DeclareClass<TCityInteriorMinister, TMinister>("TCityInteriorMinister");
const os::RuntimeClass TDefenseMinister::kRuntimeClass =
    os::DeclareClass<TDefenseMinister, TMinister>("TDefenseMinister");
// The registrars stand below the class records because statics in one source file are initialised
// in order, and each registrar takes one of those records.
static const os::ClassRegistrar sRegisterTForeignMinister(TForeignMinister::kRuntimeClass);
static const os::ClassRegistrar sRegisterTCityInteriorMinister(TCityInteriorMinister::kRuntimeClass);
static const os::ClassRegistrar sRegisterTDefenseMinister(TDefenseMinister::kRuntimeClass);

namespace {

// Stands well above what food can bring: full grain and produce with every capped extra come to
// 8023, leaving only fibres, gold and ores to add to that.
constexpr int kMarkedCapitalSiteValue = 32000;
constexpr uint16_t kCapitalSiteMark = 1; // bit 0 of the flag byte
constexpr int kMessagePicture = 0;

// The terrains a capital may stand on: plain, forest, desert and farmland.
constexpr bool IsCapitalTerrain(int terrain)
{
    return terrain == 0 || terrain == 1 || terrain == 6 || terrain == 7;
}

// The order in which the first transport is handed out.
constexpr Commodity kInitialTransportOrder[] = {kGrain, kProduce, kLivestock, kFish, kTimber,
                                                kCoal,  kIron,    kCotton,    kWool, kHorses};

} // namespace

SiteTally TallySitePotential(int tile, int owner)
{
    // A temporary town on the site tallies what it could gather. What the area yields now would leave out
    // every mine not yet opened, and a site whose only wealth is a mineral deposit would never be chosen:
    // miners work only near towns, so that deposit would stay shut for good.
    TTown town;
    town.Init("", tile, false, owner);
    town.TallyPotentialOutput();
    SiteTally tally{};
    // Copied out because the town and its tallies end with this function.
    std::copy(town.fTallies.begin(), town.fTallies.end(), tally.begin());
    return tally;
}

int32_t RateCapitalSite(const SiteTally& t)
{
    const int32_t grain = t[kGrain];
    const int32_t produce = t[kProduce];
    // The thousands make food decide first, while the small clamped terms only separate sites with
    // similar food. Grain 7, produce 3, cotton 2 and timber 4 give 6 + 6000 + 2000 + 1 + 2 + 8 =
    // 8017. Cotton, wool, gold, coal and iron have no cap.
    return 3 * (t[kCotton] + t[kWool] + t[kGold]) + t[kCoal] + t[kIron] + 1000 * std::clamp(grain, 0, 6) +
           1000 * std::clamp(produce, 0, 2) + std::clamp(grain - 6, 0, 3) +
           std::clamp(2 * produce - 4, 0, 4) + std::clamp(2 * (t[kFish] + t[kLivestock]), 0, 4) +
           std::clamp(2 * int32_t(t[kTimber]), 0, 12);
}

int ChooseCapitalSite(int power)
{
    // Without an allocated map the answer is -1 at once, and no message is shown.
    if (!gMapMgr || !gMapMgr->IsAllocated()) return -1;
    int best = -1;
    int32_t bestValue = 0;
    for (int tile = 0; tile < kNumTiles; ++tile) {
        const TileRec& t = gMapMgr->fTiles[size_t(tile)];
        // These tests come before the rating, so a temporary town is built only for tiles that
        // could really be chosen.
        if (t.fOwner != power || !IsCapitalTerrain(t.fTerrain) || !gMapMgr->CanHaveOwnWatersPort(tile))
            continue;
        // A marked tile takes the fixed value and skips the tally.
        const int32_t value = (t.fFlags & kCapitalSiteMark)
                                  ? kMarkedCapitalSiteValue
                                  : RateCapitalSite(TallySitePotential(tile, power));
        // The test on best lets the first candidate in even when its value is 0. The strict
        // comparison then keeps the lowest-numbered tile among equals.
        if (best < 0 || value > bestValue) {
            best = tile;
            bestValue = value;
        }
    }
    if (best < 0) {
        std::string text;
        if (gSimMgr) gSimMgr->GetListString(kListCapitalSiteMessages, kNoCapitalSiteItem, text);
        WorldPromptHooks().ShowMessageBox(text, kMessagePicture);
    }
    return best;
}

void AllocateInitialTransport(TGreatPower& power)
{
    for (const Commodity c : kInitialTransportOrder) {
        // Worked out anew for each commodity, which relies on SetTransport keeping fTransportUsed
        // up to date. With 5 free, a grain supply of 3 and a produce supply of 4, grain gets 3,
        // produce gets 2 and the rest get nothing.
        const int free = power.fTransportCapacity - power.fTransportUsed;
        if (free <= 0) return;
        power.SetTransport(c, std::min<int>(free, power.fSupply[size_t(c)]));
    }
}

int TCityInteriorMinister::ChooseCapitalTile(TCity&)
{
    return ChooseCapitalSite(fPower);
}

void TCityInteriorMinister::CapitalFounded()
{
    // fPower is -1 until Init, so the range is tested before it indexes the table.
    if (fPower >= 0 && fPower < kNumGreatPowers && gGreatPowers[fPower])
        AllocateInitialTransport(*gGreatPowers[fPower]);
}

// --- The minister base and its ranking -------------------------------------------------------------

void TIndexAndRankList::Insert(const IndexAndRankRec& record)
{
    // Keeps the records in falling order of score, which RankPowers needs because it compares only
    // neighbours. A new 7 put into 9, 7, 5 lands between the old 7 and the 5.
    auto at = fRecords.begin();
    while (at != fRecords.end() && at->fScore >= record.fScore) ++at;
    fRecords.insert(at, record);
}

const IndexAndRankRec* TIndexAndRankList::At(int32_t position) const
{
    // The pointer leads into the vector, so it holds only until the next Insert or Clear.
    return position >= 1 && position <= GetCount() ? &fRecords[size_t(position - 1)] : nullptr;
}

TGreatPower* TMinister::GetOwner() const
{
    return fPower >= 0 && fPower < kNumGreatPowers ? gGreatPowers[fPower] : nullptr;
}

int16_t TMinister::GetCountryScore(int country) const
{
    const TGreatPower* power = country >= 0 && country < kNumGreatPowers ? gGreatPowers[country] : nullptr;
    return power ? power->GetStock(kArms) : 0;
}

void TMinister::RankPowers()
{
    // Cleared first, or a second ranking would list each power twice.
    fRanks.Clear();
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (gCountries[p]) fRanks.Insert({int16_t(p), GetCountryScore(p), 0});
    // With fewer than two records no rank is given, so GetRankOf answers 0 for a lone power.
    if (fRanks.GetCount() < 2) return;
    fRanks.fRecords[0].fRank = 1;
    // The rank rises by one only where the score drops: scores 9, 9, 7, 4 get ranks 1, 1, 2, 3.
    for (size_t i = 1; i < fRanks.fRecords.size(); ++i) {
        const IndexAndRankRec& previous = fRanks.fRecords[i - 1];
        fRanks.fRecords[i].fRank =
            int16_t(previous.fRank + (fRanks.fRecords[i].fScore < previous.fScore ? 1 : 0));
    }
}

int16_t TMinister::GetRankOf(int country) const
{
    for (const IndexAndRankRec& r : fRanks.fRecords)
        if (r.fIndex == country) return r.fRank;
    // Before any ranking the list is empty, so country 3 answers 3.
    return int16_t(country);
}

int16_t TMinister::GetCountryAtRank(int rank) const
{
    for (const IndexAndRankRec& r : fRanks.fRecords)
        if (r.fRank == rank) return r.fIndex;
    return int16_t(rank);
}

int16_t TMinister::GetIndexAt(int position) const
{
    const IndexAndRankRec* r = fRanks.At(position);
    // 0 is also a real country number, so a caller must keep the position within 1 to the count to
    // tell the two apart.
    return r ? r->fIndex : 0;
}

int16_t TMinister::GetRankAt(int position) const
{
    const IndexAndRankRec* r = fRanks.At(position);
    return r ? r->fRank : 0;
}

int16_t TMinister::GetScoreAt(int position) const
{
    const IndexAndRankRec* r = fRanks.At(position);
    return r ? r->fScore : 0;
}

void TMinister::Write(TStream& s) const
{
    s.WriteShort(fPersonality);
}

void TMinister::Read(TStream& s)
{
    // Older files hold no such record; returning before any read leaves the stream where the next
    // data begins.
    if (EffectiveReadVersion() < kVersionMinisterRecords) return;
    fPersonality = s.ReadShort();
}

void TForeignMinister::Init(int power)
{
    TMinister::Init(power);
    fUrgentImport = kNoCommodity;
    fUrgentQuantity = 0;
    fMoneyTrouble = 0;
    fRoundsWithoutCargo = 0;
    fNeeds.fill(0);
    fImportChoices.fill(kNoCommodity);
    // Cleared along with fNeeds, from which these flags are derived.
    fBuyCoal = fBuyIron = fBuyHorses = 0;
}

void TForeignMinister::AddCommodityNeed(int commodity, int amount)
{
    if (commodity < 0 || commodity >= kNumTradedCommodities) return;
    int16_t& need = fNeeds[size_t(commodity)];
    // Adds to the need already noted, and a negative amount lowers it; the sum is clamped to 16
    // bits.
    need = Clamp16(need + amount);
    // Derived again from the totals rather than just switched on, so a need brought back to 0 also
    // clears its flag.
    fBuyCoal = fNeeds[kCoal] > 0;
    fBuyIron = fNeeds[kIron] > 0;
    fBuyHorses = fNeeds[kHorses] > 0;
}

void TForeignMinister::SetUrgentImport(int commodity, int amount)
{
    // kNoCommodity is let through although it is negative, so that a caller can withdraw the
    // urgent import.
    if (commodity != kNoCommodity && (commodity < 0 || commodity >= kNumTradedCommodities)) return;
    fUrgentImport = int16_t(commodity);
    fUrgentQuantity = Clamp16(amount);
}

void TForeignMinister::Write(TStream& s) const
{
    TMinister::Write(s);
    // Read takes these seven shorts back in the same order; a field added or moved here must be
    // changed there too.
    for (int16_t v : {fUrgentImport, fUrgentQuantity, fMoneyTrouble, fRoundAllowance, fRoundsWithoutCargo,
                      fShippingInterval, fShippingLevel})
        s.WriteShort(v);
    WriteShortsBE(s, fNeeds.data(), kNumTradedCommodities);
    WriteShortsBE(s, fImportChoices.data(), kNumImportChoices);
    s.WriteChar(fTradeStyle);
    s.WriteBytes(fFirstOffer.data(), kNumRawMaterials);
    WriteShortsBE(s, fAidGiven.data(), kNumCountries);
}

void TForeignMinister::Read(TStream& s)
{
    TMinister::Read(s);
    // This record has its own version gate, apart from the base's; an older file leaves the fields
    // below as they were.
    if (EffectiveReadVersion() < kVersionForeignMinister) return;
    for (int16_t* v : {&fUrgentImport, &fUrgentQuantity, &fMoneyTrouble, &fRoundAllowance, &fRoundsWithoutCargo,
                       &fShippingInterval, &fShippingLevel})
        *v = s.ReadShort();
    ReadShortsBE(s, fNeeds.data(), kNumTradedCommodities);
    ReadShortsBE(s, fImportChoices.data(), kNumImportChoices);
    fTradeStyle = s.ReadChar();
    s.ReadBytes(fFirstOffer.data(), kNumRawMaterials);
    ReadShortsBE(s, fAidGiven.data(), kNumCountries);
    // A commodity outside the traded ones is damage; the minister forgets it rather than act on it.
    auto valid = [](int16_t c) { return c == kNoCommodity || (c >= 0 && c < kNumTradedCommodities); };
    if (!valid(fUrgentImport)) s.SetFailed();
    for (int16_t c : fImportChoices)
        if (!valid(c)) s.SetFailed();
    // The flags are not in the file, so they are rebuilt from the needs just read, by the same
    // rule as in AddCommodityNeed.
    fBuyCoal = fNeeds[kCoal] > 0;
    fBuyIron = fNeeds[kIron] > 0;
    fBuyHorses = fNeeds[kHorses] > 0;
}

int16_t TCityInteriorMinister::GetCountryScore(int country) const
{
    const TGreatPower* power = country >= 0 && country < kNumGreatPowers ? gGreatPowers[country] : nullptr;
    if (!power || !power->fCity) return 0;
    // Summed in 32 bits and clamped only at the end: transport 20 and seven buildings of capacity
    // 8 give 76.
    int32_t sum = power->fTransportCapacity;
    for (int b = 0; b <= 6; ++b) sum += power->fCity->GetBuildingCapacity(int16_t(b));
    return Clamp16(sum);
}

// --- The defence minister's record -------------------------------------------------------------------

void TDefenseMinister::Init(int power)
{
    TMinister::Init(power);
    fCounters.fill(0);
    fUnitsGiven.fill(0);
    fKindFigures.fill(0);
    fPersonalityFigures.fill(0);
}

int16_t TDefenseMinister::GetCountryScore(int country) const
{
    // Covers every country number, not just the great powers, since units belong to TCountry.
    const TCountry* c = country >= 0 && country < kNumCountries ? gCountries[country] : nullptr;
    if (!c) return 0;
    int32_t sum = 0;
    // The division is done per unit and drops each remainder: strengths 250 and 199 give 2 + 1 =
    // 3, not the 4 of their joint 449.
    for (const TMilitaryUnit* unit : c->fUnits) sum += unit->fStrength / 100;
    return Clamp16(sum);
}

void TDefenseMinister::Write(TStream& s) const
{
    TMinister::Write(s);
    for (int16_t v : fCounters) s.WriteShort(v);
    WriteShortsBE(s, fUnitsGiven.data(), kNumUnitKinds);
    WriteShortsBE(s, fKindFigures.data(), kNumUnitKinds);
    for (int16_t v : fPersonalityFigures) s.WriteShort(v);
}

void TDefenseMinister::Read(TStream& s)
{
    TMinister::Read(s);
    // The same gate as in TMinister::Read, so the base's part and this one are either both read or
    // both skipped.
    if (EffectiveReadVersion() < kVersionMinisterRecords) return;
    for (int16_t& v : fCounters) v = s.ReadShort();
    ReadShortsBE(s, fUnitsGiven.data(), kNumUnitKinds);
    ReadShortsBE(s, fKindFigures.data(), kNumUnitKinds);
    for (int16_t& v : fPersonalityFigures) v = s.ReadShort();
}
