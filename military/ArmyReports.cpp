// Battle results: the turn's battle reports and their saved form, experience, the loss of invading units
// the fleet can no longer carry, and the quick resolution of two stacks.
#include <algorithm>
#include <cstring>

#include "military/UArmyMgr.h"
#include "military/UTacBattle.h"
#include "oslayer/Bytes.h"
#include "platform/McAppStream.h"
#include "platform/RunTimeRandom.h"
#include "world/countries/UCountry.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/map/UMap.h"
#include "world/savedgame/ReadVersion.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TMilitaryUnit.h"

// Turns fought battles into report records, keeps them in the army manager, and saves and loads
// them with the game. A battle's two stacks are counted and copied into a record that
// AddBattleReport takes over, so later changes to the units do not alter the report. Quick
// resolution runs apart from reporting: it prepares both stacks, trades fire in rounds through the
// units' strength and battle flags, then awards experience. The stacks must be prepared first,
// because the test for a broken unit compares its strength with the one stored at the start.
// Invasion losses at sea are written into a report the caller supplies.
int (*gGetInvasionCapacity)(int power, int province) = nullptr;

namespace {

constexpr int kListBattleTexts = 10045;
constexpr int kEntryLost = 11;
constexpr int kEntryTitleSide0 = 16;
constexpr int kEntryTitleSide1 = 17;
constexpr uint32_t kTagArmy = os::MakeFourCC("army");
constexpr int kMaxLinesPerSide = 4096; // more than any battle holds: a larger count is damage
// Files below this version hold no battle reports, and TArmyMgr::Read takes nothing from the
// stream for them.
constexpr int32_t kVersionBattleReports = 37;
// Below this version texts are stored with a length in front; from it on they fill their whole
// fixed field.
constexpr int32_t kVersionFixedReportFields = 44;

// Indexed by fort level 0 to 3: the share of enemy fire that reaches the stack, so a level 3 fort
// lets 65 percent through before siege weight is added.
constexpr std::array<int32_t, 4> kFortDamagePercent = {100, 85, 75, 65};
constexpr std::array<uint8_t, 30> kDigsInByKind = {1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 1,
                                                   1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 0, 0};
// Each unbroken unit adds its weight to the percentage the enemy's fort lets through. Seven units
// of weight 5 add 35 and cancel a level 3 fort: 65 + 35 = 100.
constexpr std::array<int32_t, 30> kSiegeWeightByKind = {0, 0, 0, 0, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0, 2,
                                                        2, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 5, 0, 0, 0};
constexpr std::array<uint8_t, 30> kHalfLossByKind = {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1,
                                                     1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0};
constexpr int16_t kDugIn = kBattleFlagDugIn;
constexpr int16_t kRouted = kBattleFlagRouted;

// Keeps a kind inside the 30-entry tables: -1 reads entry 0 and 30 reads entry 29.
size_t KindIndex(int kind)
{
    return size_t(std::clamp(kind, 0, 29));
}

std::string ListText(int list, int index)
{
    std::string text;
    if (gSimMgr) gSimMgr->GetListString(list, index, text);
    return text;
}

// A unit breaks once it is down to half its starting strength, rounded down, or has routed. From a
// start of 5 it holds at 3 and is broken at 2; a unit that started with 0 is never unbroken.
// fBattleStartStrength must therefore be set before the fight.
bool IsUnbroken(const TMilitaryUnit* unit)
{
    return unit->fStrength > unit->fBattleStartStrength / 2 && (unit->fBattleFlags & kRouted) == 0;
}

bool HasUnbroken(const TArmyStack* stack)
{
    return std::any_of(stack->Units().begin(), stack->Units().end(), IsUnbroken);
}

// Without a map or a province record the place counts as unfortified; the clamp keeps the level
// within kFortDamagePercent.
int FortLevelAt(int province)
{
    const ProvinceRec* record = gMapMgr ? gMapMgr->GetProvince(province) : nullptr;
    return record ? std::clamp(int(record->fFortLevel), 0, 3) : 0;
}

// The strength is passed in because the report may show another figure than the unit holds, as
// with units lost at sea. The level is whole hundreds of experience, so 250 gives 2. Rout takes
// precedence over withdrawal, and a unit with no strength left is marked as neither.
BattleUnitLineRec LineOf(const TMilitaryUnit* unit, int16_t strength)
{
    BattleUnitLineRec line;
    line.fKind = unit->fKind;
    line.fStrength = strength;
    CopyToField(line.fName, unit->fName);
    line.fLevel = int16_t(unit->fExperience / 100);
    line.fTag = kTagArmy;
    if (strength > 0 && (unit->fBattleFlags & kRouted) != 0)
        line.fLeftField = kLineFled;
    else if (strength > 0 && (unit->fBattleFlags & kBattleFlagWithdrew) != 0)
        line.fLeftField = kLineWithdrew;
    return line;
}

// For these kinds fPlace is a province number and Read insists that it is valid; for other kinds
// Read leaves the place unchecked.
bool IsLandPlace(int32_t kind)
{
    return kind == kReportLandBattle || kind == kReportNotAtWar || kind == kReportTakenUnopposed;
}

// A fixed field: its bytes as stored, refused when no terminator ends them.
template <size_t N> void ReadField(TStream& s, std::array<char, N>& field)
{
    s.ReadBytes(field.data(), int32_t(N));
    // Later code treats the field as terminated text, so one without a zero byte fails the stream
    // here.
    if (!s.Failed() && std::memchr(field.data(), 0, N) == nullptr) s.SetFailed();
}

// An old file's counted string: a 16-bit length and that many bytes, bounded by the field.
template <size_t N> void ReadCounted(TStream& s, std::array<char, N>& field)
{
    field.fill(0);
    const int16_t length = s.ReadShort();
    if (s.Failed() || length < 0) {
        s.SetFailed();
        return;
    }
    // The full stored length is read even when the field is shorter, so the stream stays at the
    // start of the next item. A 40-byte string for a 32-byte field is consumed whole, and 31 bytes
    // plus the terminator are kept.
    std::vector<char> bytes(static_cast<size_t>(length));
    if (length > 0) s.ReadBytes(bytes.data(), length);
    if (s.Failed()) return;
    const size_t kept = std::min(size_t(length), N - 1);
    std::memcpy(field.data(), bytes.data(), kept);
    field[kept] = 0;
}

template <size_t N> void ReadText(TStream& s, std::array<char, N>& field)
{
    if (EffectiveReadVersion() < kVersionFixedReportFields)
        ReadCounted(s, field);
    else
        ReadField(s, field);
}

} // namespace

// --- Report record ---------------------------------------------------------------------------------

std::string BattleName(int province, int owner)
{
    constexpr int kItemBattleName = 7;
    std::string provinceName;
    if (gMapMgr && gMapMgr->IsAllocated()) gMapMgr->GetProvinceName(province, provinceName);
    std::string ownerName;
    if (owner >= 0 && owner < kNumCountries) TCountry::GetDisplayName(gCountries[owner], ownerName);
    std::string name;
    FormatText(name, ListText(kTacBattleStrings, kItemBattleName), {provinceName, ownerName});
    return name;
}

// A negative owner means none was recorded, and the side that did not attack stands in: with
// attacking side 0, the country of side 1.
int ReportPlaceOwner(const BattleReportRec& report)
{
    if (report.fPlaceOwner >= 0) return report.fPlaceOwner;
    return report.fSideCountry[size_t(1 - (report.fAttackingSide & 1))];
}

// Order and widths here must match Read exactly. Texts go out as whole fixed fields, the newest
// form, so a change of layout needs a new version test in Read.
void BattleReportRec::Write(TStream& s) const
{
    s.WriteChar(fWinner);
    s.WriteChar(fAttackingSide);
    s.WriteLong(fKind);
    s.WriteShort(fPlace);
    s.WriteChar(fPlaceOwner);
    for (int side = 0; side < 2; ++side) {
        s.WriteChar(fSideCountry[size_t(side)]);
        s.WriteBytes(fTitle[size_t(side)].data(), kArmyTitleSize);
        s.WriteBytes(fSummary[size_t(side)].data(), kArmySummarySize);
        const auto& lines = fLines[size_t(side)];
        s.WriteShort(int32_t(lines.size()));
        for (const BattleUnitLineRec& line : lines) {
            s.WriteShort(line.fKind);
            s.WriteShort(line.fStrength);
            s.WriteBytes(line.fName.data(), kArmyNameSize);
            s.WriteShort(line.fLevel);
            s.WriteLong(int32_t(line.fTag));
            s.WriteChar(line.fLeftField);
        }
    }
}

void BattleReportRec::Read(TStream& s)
{
    // Everything is read into a local record and moved over at the end, so a damaged file leaves
    // this record as it was.
    BattleReportRec r;
    r.fWinner = int8_t(s.ReadChar());
    r.fAttackingSide = int8_t(s.ReadChar());
    r.fKind = s.ReadLong();
    r.fPlace = s.ReadShort();
    // Older files name no owner: the report names the side that held the province (ReportPlaceOwner).
    const bool owners = EffectiveReadVersion() >= kVersionReportOwners;
    if (owners) r.fPlaceOwner = int8_t(s.ReadChar());
    // The values are checked before they serve as indexes or country numbers; -1 is allowed for no
    // winner and no owner.
    if (s.Failed() || r.fWinner < -1 || r.fWinner > 1 || r.fAttackingSide < 0 || r.fAttackingSide > 1 ||
        r.fKind < kReportLandBattle || r.fKind > kReportTakenUnopposed ||
        (IsLandPlace(r.fKind) && !IsValidProvince(r.fPlace)) || r.fPlaceOwner < -1 ||
        r.fPlaceOwner >= kNumCountries) {
        s.SetFailed();
        return;
    }
    for (int side = 0; side < 2 && !s.Failed(); ++side) {
        const int8_t country = int8_t(s.ReadChar());
        if (!s.Failed() && (country < -1 || country >= kNumCountries)) s.SetFailed();
        r.fSideCountry[size_t(side)] = country;
        ReadText(s, r.fTitle[size_t(side)]);
        ReadText(s, r.fSummary[size_t(side)]);
        const int16_t count = s.ReadShort();
        if (s.Failed() || count < 0 || count > kMaxLinesPerSide) {
            s.SetFailed();
            return;
        }
        auto& lines = r.fLines[size_t(side)];
        for (int i = 0; i < count && !s.Failed(); ++i) {
            BattleUnitLineRec line;
            line.fKind = s.ReadShort();
            line.fStrength = s.ReadShort();
            ReadText(s, line.fName);
            line.fLevel = s.ReadShort();
            line.fTag = uint32_t(s.ReadLong());
            if (owners) line.fLeftField = uint8_t(s.ReadChar());
            // The highest mark accepted depends on the file's age: before withdrawals were
            // recorded, anything above fled is damage.
            const uint8_t last = EffectiveReadVersion() >= kVersionReportWithdrawals ? kLineWithdrew : kLineFled;
            if (!s.Failed() && line.fLeftField > last) s.SetFailed();
            lines.push_back(line);
        }
    }
    if (s.Failed()) return;
    *this = std::move(r);
}

bool BattleReportRec::SameRecord(const BattleReportRec& o) const
{
    return fSideCountry == o.fSideCountry && fWinner == o.fWinner && fAttackingSide == o.fAttackingSide &&
           fKind == o.fKind && fPlace == o.fPlace && fPlaceOwner == o.fPlaceOwner && fTitle == o.fTitle &&
           fSummary == o.fSummary && fLines == o.fLines;
}

// --- Reports of the manager --------------------------------------------------------------------------

void TArmyMgr::RecordBattleReport(TArmyStack* attacker, TArmyStack* defender, bool attackerWon, int province)
{
    BattleReportRec report;
    report.fSideCountry = {attacker->fOwner, defender->fOwner};
    report.fAttackingSide = 0;
    report.fPlace = province;
    if (const ProvinceRec* place = gMapMgr ? gMapMgr->GetProvince(province) : nullptr)
        report.fPlaceOwner = place->fOwner;
    // War must predate this turn. Lack of it decides the kind first, so an empty defending stack
    // counts as taken unopposed only between countries already at war; without a diplomacy manager
    // the report says not at war.
    const bool atWar =
        gDiplomacyMgr && gDiplomacyMgr->AtWarBeforeThisTurn(attacker->fOwner, defender->fOwner);
    report.fKind =
        !atWar ? kReportNotAtWar : (defender->IsEmpty() ? kReportTakenUnopposed : kReportLandBattle);

    std::array<std::array<int, 30>, 2> count{};
    std::array<std::array<int, 30>, 2> alive{};
    const std::array<TArmyStack*, 2> sides = {attacker, defender};
    for (size_t side = 0; side < 2; ++side) {
        for (const TMilitaryUnit* unit : sides[side]->Units()) {
            const size_t k = KindIndex(unit->fKind);
            ++count[side][k];
            if (unit->fStrength > 0) ++alive[side][k];
            // The lost-at-sea marker is not a real strength, so the line shows 0 in its place.
            const int16_t strength = unit->fStrength == kLostAtSeaStrength ? int16_t(0) : unit->fStrength;
            report.fLines[side].push_back(LineOf(unit, strength));
        }
        std::string name;
        TCountry::GetDisplayName(
            report.fSideCountry[side] >= 0 ? gCountries[report.fSideCountry[side]] : nullptr, name);
        std::string title;
        FormatText(title, ListText(kListBattleTexts, side == 0 ? kEntryTitleSide0 : kEntryTitleSide1),
                   {name});
        CopyToField(report.fTitle[side], title);
    }
    // Going through the kinds in order joins units of one kind into a single entry and lists both
    // sides in the same sequence.
    for (int k = 0; k < 30; ++k) {
        AppendUnitCountText(report.fSummary[0], count[0][size_t(k)], alive[0][size_t(k)], k);
        AppendUnitCountText(report.fSummary[1], count[1][size_t(k)], alive[1][size_t(k)], k);
    }
    report.fWinner = attackerWon ? 0 : 1;
    AddBattleReport(report);
    // The rout and the withdrawal are this battle's: a later report of these units does not tell them again.
    for (TArmyStack* stack : sides)
        for (TMilitaryUnit* unit : stack->Units())
            unit->fBattleFlags = int16_t(unit->fBattleFlags & ~(kRouted | kBattleFlagWithdrew));
}

// Takes the unit lines out of the caller's record, which comes back with both lists empty and its
// other fields intact. Read comes through here too, so a loaded game with reports also has them
// pending.
void TArmyMgr::AddBattleReport(BattleReportRec& report)
{
    fReports.push_back(report);
    BattleReportRec& copy = fReports.back();
    copy.fLines[0] = std::move(report.fLines[0]);
    copy.fLines[1] = std::move(report.fLines[1]);
    report.fLines[0].clear();
    report.fLines[1].clear();
    fReportsPending = 1;
}

void TArmyMgr::ClearBattleReports()
{
    fReports.clear();
    fReportsPending = 0;
}

// Adds one kind to the comma-separated summary and skips a kind with no units. With 3 units of
// which 2 live, the entry reads "Regulars: 3" followed by 1 and the word for lost in brackets.
void AppendUnitCountText(std::array<char, kArmySummarySize>& summary, int count, int alive, int kind)
{
    if (count == 0) return;
    const std::string kindName = ListText(kListUnitKinds, kind);
    // The kinds' names are collective ("Regulars", "Militia"): the count follows the name, so that one unit
    // reads "Regulars: 1", not "1 Regulars".
    std::string entry;
    if (count == alive)
        FormatText(entry, "[2]: [1]", {std::to_string(count), kindName});
    else
        FormatText(entry, "[2]: [1] ([3] [4])",
                   {std::to_string(count), kindName, std::to_string(count - alive),
                    ListText(kListBattleTexts, kEntryLost)});
    std::string text = FieldText(summary);
    if (!text.empty()) text += ", ";
    text += entry;
    CopyToField(summary, text);
}

// Only the two sides count; a country that merely owned the place is not matched.
bool CountryHasBattleReport(int country)
{
    if (!gArmyMgr) return false;
    for (const BattleReportRec& report : gArmyMgr->fReports)
        if (report.fSideCountry[0] == country || report.fSideCountry[1] == country) return true;
    return false;
}

// Compares the arms cost of the units that must cross water with the fleet's capacity and removes
// random units until the rest fit. Nothing happens when the fleet can carry them all.
void LoseInvasionUnitsAtSea(int country, int province, BattleReportRec& report)
{
    TCountry* owner = country >= 0 && country < kNumCountries ? gCountries[country] : nullptr;
    if (!owner || !gMapMgr) return;
    int need = 0;
    std::vector<TMilitaryUnit*> candidates;
    // Units in a province next to the target walk there and use no capacity.
    for (TMilitaryUnit* unit : owner->fUnits)
        if (unit->fTarget == province && !gMapMgr->AreProvincesAdjacent(unit->fLocation, province)) {
            need += unit->GetArmsCost();
            candidates.push_back(unit);
        }
    // Without the navy's hook the capacity is 0. Costs of 3, 2 and 2 against a capacity of 4 leave
    // a need of 3.
    need -= gGetInvasionCapacity ? gGetInvasionCapacity(country, province) : 0;
    if (need <= 0) return;
    // Whole units are lost, so the loss can exceed the need: with 3 to cover, losing a unit of
    // cost 2 leaves 1, and another must go. Erasing the pick keeps a unit from being drawn twice.
    while (need > 0 && !candidates.empty()) {
        const size_t at = size_t(RunTimeRand() % int(candidates.size()));
        TMilitaryUnit* unit = candidates[at];
        candidates.erase(candidates.begin() + long(at));
        unit->fStrength = kLostAtSeaStrength;
        need -= unit->GetArmsCost();
    }
    auto& lines = report.fLines[report.fSideCountry[0] == country ? 0 : 1];
    // The loop walks a copy of the list, because units are detached and freed on the way. Each
    // line is made before its unit is freed, and keeps the marker as its strength.
    const std::vector<TMilitaryUnit*> units = owner->fUnits;
    for (TMilitaryUnit* unit : units) {
        if (unit->fStrength != kLostAtSeaStrength) continue;
        lines.push_back(LineOf(unit, kLostAtSeaStrength));
        unit->fStrength = 0;
        unit->Detach();
        unit->Free();
    }
}

// --- Quick resolution --------------------------------------------------------------------------------

void PrepareAutoStack(TArmyStack* stack, bool digsIn)
{
    const TMilitaryUnit* front = stack->IsEmpty() ? nullptr : stack->Units().front();
    stack->fFortPercent = int8_t(kFortDamagePercent[size_t(front ? FortLevelAt(front->fLocation) : 0)]);
    for (TMilitaryUnit* unit : stack->Units()) {
        unit->fBattleStartStrength = unit->fStrength;
        unit->fBattleFlags = digsIn && kDigsInByKind[KindIndex(unit->fKind)] == 1 ? kDugIn : int16_t(0);
    }
}

// Sums the fire and siege weight of unbroken units only; broken ones can still be hit but no
// longer shoot.
void TArmyStack::ComputeFire(int& fire, int& siege, int round) const
{
    static constexpr int kRangeWeight[4] = {100, 75, 50, 25};
    static constexpr int kMoveWeight[4] = {0, 25, 50, 75};
    const int i = std::min(round, 3);
    fire = 0;
    siege = 0;
    for (const TMilitaryUnit* unit : fUnits) {
        if (!IsUnbroken(unit)) continue;
        const size_t k = KindIndex(unit->fKind);
        // Range counts fully in round 0 and fades to a quarter by round 3, while movement gains
        // weight. In round 2 a range of 60 and a move allowance of 400 give 30 + 20 = 50; with
        // firepower 20 and strength 100 that adds 50 * 20 * 100 / 500 = 200 fire.
        const int weight =
            kRangeWeight[i] * kTacRange[k] / 100 + kMoveWeight[i] * kTacMoveAllowance[k] / 1000;
        // The product is formed in 64 bits so that it cannot overflow before the division.
        fire += int(int64_t(weight) * int64_t(kTacFirepower[k]) * unit->fStrength / 500);
        siege += kSiegeWeightByKind[k];
    }
}

// Spreads the enemy's fire over the standing units, an unbroken one drawing two shares and a
// broken one a single share. Two unbroken and one broken make n = 5, so 1000 fire gives shares of
// 200.
void TArmyStack::TakeFire(int enemyFire, int enemySiege, int round)
{
    static constexpr int kDugInPercent[4] = {70, 80, 90, 90};
    const int i = std::min(round, 3);
    int n = 0;
    for (const TMilitaryUnit* unit : fUnits)
        if (unit->fStrength > 0 && (unit->fBattleFlags & kRouted) == 0) n += IsUnbroken(unit) ? 2 : 1;
    // Nobody is left standing, and the division below would be by zero.
    if (n == 0) return;
    const int share = enemyFire / n;
    // Siege weight wears the fort down but cannot raise damage above 100 percent. At 65 percent
    // with 10 siege, a share of 200 becomes 150.
    const int d = share * std::min(fFortPercent + enemySiege, 100) / 100;
    for (TMilitaryUnit* unit : fUnits) {
        if (unit->fStrength <= 0 || (unit->fBattleFlags & kRouted) != 0) continue;
        const size_t k = KindIndex(unit->fKind);
        int u = IsUnbroken(unit) ? 2 * d : d;
        // The roll scales the hit to between 70 and 130 percent: 300 becomes 210 at the lowest and
        // 390 at the highest.
        u = u * (7 + RunTimeRand() % 7) / 10;
        if (kHalfLossByKind[k] == 1) u /= 2;
        int loss = int(kTacVulnerability[k] * 100.0f * float(u));
        // Digging in takes 30 percent off the loss in round 0, but only 10 percent from round 2
        // on.
        if (unit->fBattleFlags & kDugIn) loss = loss * kDugInPercent[i] / 100;
        unit->fStrength = unit->fStrength > loss ? int16_t(unit->fStrength - loss) : int16_t(0);
    }
}

bool FightAutoRounds(TArmyStack* a, TArmyStack* b)
{
    for (int r = 0; r < kMaxAutoResolveRounds; ++r) {
        if (!HasUnbroken(a) || !HasUnbroken(b)) break;
        int fireA = 0, siegeA = 0, fireB = 0, siegeB = 0;
        // Both sides' fire is worked out before either takes losses, so the exchange is
        // simultaneous and the order of the stacks gives no advantage.
        a->ComputeFire(fireA, siegeA, r);
        b->ComputeFire(fireB, siegeB, r);
        a->TakeFire(fireB, siegeB, r);
        b->TakeFire(fireA, siegeA, r);
    }
    // A fight that reaches the round limit with both sides standing goes to the defender.
    return HasUnbroken(a) && !HasUnbroken(b);
}

// The first stack attacks and the second defends, and only the defender may dig in. An empty
// attacker loses at once; an empty defender loses to any attacker with an unbroken unit.
bool TArmyMgr::AutoResolveBattle(TArmyStack* a, TArmyStack* b)
{
    PrepareAutoStack(a, false);
    PrepareAutoStack(b, true);
    const bool aWins = FightAutoRounds(a, b);
    a->AddExperience(aWins);
    b->AddExperience(!aWins);
    return aWins;
}

// --- Saved form ----------------------------------------------------------------------------------------

void TArmyMgr::Write(TStream& s) const
{
    s.WriteShort(int32_t(fReports.size()));
    for (const BattleReportRec& report : fReports) report.Write(s);
}

void TArmyMgr::Read(TStream& s)
{
    fReports.clear();
    fReportsPending = 0;
    if (EffectiveReadVersion() < kVersionBattleReports) return;
    const int16_t count = s.ReadShort();
    if (s.Failed() || count < 0) {
        s.SetFailed();
        return;
    }
    for (int i = 0; i < count && !s.Failed(); ++i) {
        BattleReportRec report;
        report.Read(s);
        if (s.Failed()) break;
        AddBattleReport(report);
    }
    // One damaged report discards them all, so no partial list stays behind from a failed load.
    if (s.Failed()) {
        fReports.clear();
        fReportsPending = 0;
    }
}
