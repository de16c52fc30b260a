// Ship classes, ships and admirals: the class accessors and ratings, the global ship and admiral lists,
// flagships, names, experience, sinking, saved records and the sighting estimate of a foreign fleet.
#include <algorithm>

#include "military/UNavy.h"
#include "platform/McAppStream.h"
#include "platform/RunTimeRandom.h"
#include "world/countries/UCountry.h"
#include "world/managers/TTechMgr.h"
#include "world/map/UOcean.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TMilitaryUnit.h"

const os::RuntimeClass TShip::kRuntimeClass = os::DeclareClass<TShip, TObject>("TShip");
const os::RuntimeClass TAdmiral::kRuntimeClass = os::DeclareClass<TAdmiral, TObject>("TAdmiral");

// Heads of the linked lists of all ships and admirals. New objects go in at the front, so the
// newest is at position 0 and positions shift with each creation or deletion.
TShip* gFirstShip = nullptr;
TAdmiral* gFirstAdmiral = nullptr;
std::array<int32_t, 4> gShipRatingNorms{};
// One row for each kind asked of GetMissionValue, one column for each rating of GetRating. Every
// row sums to 100, so a ship with average ratings scores about 10000.
const std::array<std::array<int16_t, 4>, 5> kNavyMixTable = {{
    {40, 40, 20, 0},
    {40, 30, 30, 0},
    {35, 35, 0, 30},
    {0, 20, 80, 0},
    {40, 30, 30, 0},
}};
std::array<std::array<int16_t, kNumShipClasses>, 3> gShipClassOrders{};
// The row is the observer's level: 0 without an observer, 1 to 5 by admiral skill. The first three
// weights decide whether a ship is counted 0, 1 or 2 times; the last three whether its category is
// recognised, unknown or drawn at random. Each group of three sums to 100, matching the rolls of 0
// to 99 in ScoutFleet.
const std::array<std::array<int16_t, 6>, 6> kSightingOdds = {{
    {50, 20, 30, 40, 30, 30},
    {50, 20, 30, 50, 30, 20},
    {40, 35, 25, 55, 30, 15},
    {30, 50, 20, 65, 20, 15},
    {20, 65, 15, 70, 20, 10},
    {10, 80, 10, 80, 10, 10},
}};

namespace {

const ShipClassRec& Row(int c)
{
    static const ShipClassRec kNone{};
    return IsShipClassNumber(c) ? kShipClassTable[size_t(c)] : kNone;
}

bool ClassInWorld(int c)
{
    return gTechMgr && gTechMgr->IsShipClassInWorld(c);
}

std::string ListText(int list, int index)
{
    std::string out;
    if (gSimMgr) gSimMgr->GetListString(list, index, out);
    return out;
}

TCountry* Country(int c)
{
    return c >= 0 && c < kNumCountries ? gCountries[c] : nullptr;
}

} // namespace

// --- Class accessors ------------------------------------------------------------------------------

int GetShipClassAttack(int c)
{
    return Row(c).fAttack;
}
int GetShipClassGunnery(int c)
{
    return Row(c).fGunnery;
}
int GetShipClassDamagePercent(int c)
{
    return Row(c).fDamagePercent;
}
int GetShipClassHull(int c)
{
    return Row(c).fHull;
}
int GetShipClassTacticalSpeed(int c)
{
    return Row(c).fTacticalSpeed;
}
// The -1 for an unknown class is what CreateShip and TShip::Read test to reject a bad class
// number.
int GetShipClassCategory(int c)
{
    return IsShipClassNumber(c) ? Row(c).fCategory : -1;
}
int GetShipClassSpeed(int c)
{
    return Row(c).fSpeed;
}
int GetShipClassRange(int c)
{
    return Row(c).fRange;
}

// Raw strength of a class before scaling. Measure 0 with attack 4 and gunnery 30 is 4 * 900 =
// 3600; measure 1 with gunnery 30, hull 40 and damage percent 50 is 120000 / 50 = 2400. The
// products are 64-bit because they grow quickly.
int64_t GetShipClassMeasure(int k, int c)
{
    const ShipClassRec& r = Row(c);
    switch (k) {
    case 0:
        return int64_t(r.fAttack) * r.fGunnery * r.fGunnery;
    case 1:
        return r.fDamagePercent ? int64_t(r.fGunnery) * r.fHull * 100 / r.fDamagePercent : 0;
    case 2:
        return r.fTacticalSpeed;
    case 3:
        return IsShipClassNumber(c) ? kShipTroopCapacity[size_t(c)] : 0;
    default:
        return 0;
    }
}

int GetShipClassRating(int k, int c)
{
    if (k < 0 || k > 3 || gShipRatingNorms[size_t(k)] == 0) return 0;
    return int(GetShipClassMeasure(k, c) * 100 / gShipRatingNorms[size_t(k)]);
}

// Sets each norm to the rounded average over the armed classes now in the world, so that a rating
// of 100 means average. A sum of 10 over 4 classes gives (10 + 2) / 4 = 3. With no such class the
// norms become 0, and so do all ratings; without a tech manager the old norms stay.
void ComputeShipRatingNorms()
{
    if (!gTechMgr) return;
    std::array<int64_t, 4> sums{};
    int64_t count = 0;
    for (int c = 1; c < kNumShipClasses; ++c) {
        if (Row(c).fAttack <= 0 || !ClassInWorld(c)) continue;
        for (int k = 0; k < 4; ++k) sums[size_t(k)] += GetShipClassMeasure(k, c);
        ++count;
    }
    for (int k = 0; k < 4; ++k)
        gShipRatingNorms[size_t(k)] = count ? int32_t((sums[size_t(k)] + count / 2) / count) : 0;
}

int GetShipRatingNorm(int k)
{
    return k >= 0 && k < 4 ? gShipRatingNorms[size_t(k)] : 0;
}

// Searches downwards, so a higher class number counts as better. Class 0 is never tried, which
// leaves 0 free to mean that there is none.
int BestShipClassOfCategory(int category)
{
    for (int c = kNumShipClasses - 1; c >= 1; --c)
        if (Row(c).fCategory == category && ClassInWorld(c)) return c;
    return 0;
}

void FormatShipClassName(std::string& out, int c, bool plural)
{
    out = ListText(plural ? kListShipClassPlural : kListShipClassName, c);
}

void FormatShipCount(std::string& out, int c, int count)
{
    std::string name;
    FormatShipClassName(name, c, count >= 2);
    out = count >= 0 ? std::to_string(count) + " " + name : name;
}

// Sorts class numbers by falling value, one order for each column. If classes 0, 1 and 2 have
// values 3, 5 and 4, the order becomes 1, 2, 0.
void SortShipClassOrders()
{
    static constexpr int kColumns[3] = {0, 1, 4}; // attack, gunnery, tactical speed
    for (size_t a = 0; a < 3; ++a) {
        auto& order = gShipClassOrders[a];
        for (int i = 0; i < kNumShipClasses; ++i) order[size_t(i)] = int16_t(i);
        for (int i = 0; i < kNumShipClasses - 1; ++i)
            for (int j = i + 1; j < kNumShipClasses; ++j)
                if (GetShipClassField(order[size_t(j)], kColumns[a]) >
                    GetShipClassField(order[size_t(i)], kColumns[a]))
                    std::swap(order[size_t(i)], order[size_t(j)]);
    }
}

// --- Ships ---------------------------------------------------------------------------------------

TShip::TShip()
{
    fNext = gFirstShip;
    if (gFirstShip) gFirstShip->fPrevious = this;
    gFirstShip = this;
}

// Tells the mission first, while the ship is still in the list, then unlinks it. Task force and
// admiral are not released here, so a ship in play must go through Free.
TShip::~TShip()
{
    if (fMission && gForceLeavesMission) gForceLeavesMission(fMission, this);
    if (fPrevious) fPrevious->fNext = fNext;
    if (fNext) fNext->fPrevious = fPrevious;
    if (gFirstShip == this) gFirstShip = fNext;
    fNext = fPrevious = nullptr;
}

// The owner must be set before the name is drawn, because DrawUniqueName asks the owner's country
// for it. A name passed in is taken without a check for duplicates.
void TShip::Init(int shipClass, TZone* zone, int owner, const std::string* name)
{
    fClass = int16_t(shipClass);
    fZone = zone;
    fOwner = int16_t(owner);
    if (name) {
        fName = *name;
    } else {
        DrawUniqueName();
    }
    fCondition = int16_t(GetShipClassHull(shipClass));
    if (zone) zone->MarkPresenceOf(owner);
}

void TShip::DrawUniqueName()
{
    const TCountry* country = Country(fOwner);
    // Bounded: a name generator that keeps repeating itself gives a numbered name.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        if (country) {
            country->MakePlaceName(fName);
        } else {
            fName = "Ship";
        }
        // The last attempt adds a number, and its name is kept even if another ship has it.
        if (attempt >= 999) fName += " " + std::to_string(GetShipIndex(this));
        bool taken = false;
        // The constructor has already listed this ship, so it must not be compared with itself.
        for (const TShip* s = gFirstShip; s && !taken; s = s->fNext) taken = s != this && s->fName == fName;
        if (!taken) return;
    }
}

void TShip::SetOwner(int owner)
{
    if (fTaskForce && fTaskForce->fOwner != owner) LeaveTaskForce();
    fOwner = int16_t(owner);
}

// Sets only the ship's side of the link; the force's own ship list is not touched. The ship takes
// over the posture, and any mission but the four tested below also clears its hold state.
void TShip::SetTaskForce(TTaskForce* taskForce)
{
    fTaskForce = taskForce;
    if (!taskForce) return;
    fPosture = taskForce->fPosture;
    const int m = taskForce->fMission;
    if (m != kMissionNone && m != kMissionStay && m != kMissionEscort && m != kMissionRepair) fHoldState = 0;
}

void TShip::LeaveTaskForce()
{
    if (fTaskForce) fTaskForce->RemoveShip(this);
    fTaskForce = nullptr;
}

void TShip::MoveToTaskForce(TTaskForce* taskForce)
{
    LeaveTaskForce();
    if (taskForce) taskForce->AddShip(this);
}

TTaskForce* TShip::SplitFromTaskForce()
{
    if (fTaskForce && fTaskForce->GetShipCount() == 1) return fTaskForce;
    LeaveTaskForce();
    auto* t = new TTaskForce(fZone, fOwner);
    t->AddShip(this);
    return t;
}

// Works in whole points: hull 30 regains 7, so condition 25 ends at 30, not 32. A hull below 4
// regains nothing.
void TShip::RepairQuarter()
{
    const int hull = GetShipClassHull(fClass);
    fCondition = int16_t(std::min(hull, fCondition + hull / 4));
}

int TShip::AddExperience(int points)
{
    fExperience = int16_t(std::min(kMaxShipExperience, fExperience + points));
    return points;
}

// A ship in a task force is left to RemoveSunkShips, one without is deleted at once. Callers
// should treat the ship as gone afterwards.
void TShip::Sink()
{
    fCondition = kScrappedCondition;
    if (!fTaskForce) {
        Free();
        return;
    }
    fTaskForce->RemoveSunkShips();
}

// The admiral goes down with his ship. Both pointers between them are cleared first, so that the
// admiral's own Free finds no flagship to release or recompute. The object deletes itself, so no
// pointer to it may be used after this.
void TShip::Free()
{
    LeaveTaskForce();
    if (fAdmiral) {
        TAdmiral* admiral = fAdmiral;
        fAdmiral = nullptr;
        admiral->fFlagship = nullptr;
        admiral->Free();
    }
    delete this;
}

int TShip::GetTroopCapacity() const
{
    return fCondition > 0 && IsShipClassNumber(fClass) ? kShipTroopCapacity[size_t(fClass)] : 0;
}

bool TShip::IsInPort() const
{
    return fZone && fZone->IsPortZone();
}

// Rounds up: distance 7 at speed 3 takes (7 + 2) / 3 = 3 turns, and distance 0 takes none. Speed
// counts as at least 1 to keep the division valid.
int TShip::TurnsToReach(TZone* zone) const
{
    const int speed = std::max(1, GetSpeed());
    const int d = ZoneDistance(fZone, zone);
    return (d + speed - 1) / speed;
}

int TShip::GetRating(int k) const
{
    if (k < 0 || k > 3 || gShipRatingNorms[size_t(k)] == 0) return 0;
    const int64_t norm = gShipRatingNorms[size_t(k)];
    const ShipClassRec& r = Row(fClass);
    switch (k) {
    case 0: {
        // Each 100 experience adds a tenth of an attack point, rounded to whole points. Attack 4
        // stays 4 at experience 300, (3 + 40 + 5) / 10, and becomes 5 at experience 500.
        const int16_t v = int16_t((fExperience / 100 + 10 * r.fAttack + 5) / 10);
        return int(int64_t(v) * r.fGunnery * r.fGunnery * 100 / norm);
    }
    case 1:
        // Uses the present condition where the class measure uses the full hull. Gunnery 30,
        // condition 20, damage percent 50 and norm 2400 give 6000000 / 120000 = 50, half of what
        // the ship rates at hull 40.
        return r.fDamagePercent ? int(int64_t(r.fGunnery) * fCondition * 10000 / (r.fDamagePercent * norm))
                                : 0;
    case 2:
        return int(int64_t(r.fTacticalSpeed) * 100 / norm);
    default:
        return int(int64_t(GetTroopCapacity()) * 100 / norm);
    }
}

// Stores the ratings and value together with the class, experience, condition and norms they were
// worked out from. A rating that came to depend on another changing field would need that field
// recorded here too.
const TShip::Figures& TShip::WorkOutFigures() const
{
    Figures& m = fFigures;
    m.fClass = fClass;
    m.fExperience = fExperience;
    m.fCondition = fCondition;
    m.fNorms = gShipRatingNorms;
    for (int k = 0; k < 4; ++k) m.fRatings[size_t(k)] = GetRating(k);
    m.fValue = WorkOutValue();
    return m;
}

// Ratings 120, 80, 100 and 0 under the first row give 4800 + 3200 + 2000 = 10000. The sum is not
// divided by 100, and an unknown kind gives 0.
int TShip::GetMissionValue(int kind) const
{
    if (kind < 0 || kind >= int(kNavyMixTable.size())) return 0;
    const std::array<int32_t, 4>& rating = GetRatings();
    int sum = 0;
    for (int k = 0; k < 4; ++k)
        sum += int(int16_t(rating[size_t(k)])) * kNavyMixTable[size_t(kind)][size_t(k)];
    return sum;
}

// Effective attack 400, speed 5, gunnery 30, condition 40 and damage percent 50 give (400 + 3500 +
// 40) / 50 = 78. A smaller damage percent makes the ship worth more.
int TShip::WorkOutValue() const
{
    const int dp = GetDamagePercent();
    if (dp <= 0) return 0;
    return (GetEffectiveAttack() + 100 * (GetEffectiveTacticalSpeed() + GetGunnery()) + fCondition) / dp;
}

// Order and widths must match Read. Task force and admiral are not written here; the admiral's
// record holds the link to his flagship.
void TShip::Write(TStream& s) const
{
    TObject::Write(s);
    s.WriteShort(fClass);
    s.WriteLong(fPosture);
    s.WriteShort(fOwner);
    s.WriteString(fName);
    s.WriteShort(fCondition);
    s.WriteLong(fHoldState);
    s.WriteShort(fExperience);
    s.WriteShort(fZone ? GetZoneNumber(fZone) : -1);
}

void TShip::Read(TStream& s)
{
    TObject::Read(s);
    fClass = s.ReadShort();
    fPosture = s.ReadLong();
    fOwner = s.ReadShort();
    s.ReadBoundedString(fName, 255);
    fCondition = s.ReadShort();
    fHoldState = s.ReadLong();
    fExperience = s.ReadShort();
    const int16_t zone = s.ReadShort();
    fZone = zone >= 0 ? FindZoneByNumber(zone) : nullptr;
    // A class, owner, posture, hold state or experience no writer produces is damage.
    if (GetShipClassCategory(fClass) < 0 || fOwner < 0 || fOwner >= kNumGreatPowers || fPosture < 0 ||
        fPosture > 2 || fHoldState < 0 || fHoldState > 2 || fExperience < 0 ||
        fExperience > kMaxShipExperience)
        s.SetFailed();
}

TShip* CreateShip(int shipClass, TZone* zone, int owner, const std::string* name)
{
    if (GetShipClassCategory(shipClass) < 0) return nullptr;
    auto* ship = new TShip;
    ship->Init(shipClass, zone, owner, name);
    return ship;
}

int GetShipHull(const TShip* ship)
{
    return ship ? GetShipClassHull(ship->fClass) : 0;
}
TShip* GetFirstShip()
{
    return gFirstShip;
}

TShip* GetLastShip()
{
    TShip* s = gFirstShip;
    while (s && s->fNext) s = s->fNext;
    return s;
}

// A ship not in the list, null included, gives the list's length. GetShipAt turns that back into
// null, so an admiral without a flagship survives saving and loading.
int GetShipIndex(const TShip* ship)
{
    int n = 0;
    for (const TShip* s = gFirstShip; s; s = s->fNext, ++n)
        if (s == ship) return n;
    return n;
}

TShip* GetShipAt(int position)
{
    if (position < 0) return nullptr;
    TShip* s = gFirstShip;
    for (int n = 0; s && n < position; ++n) s = s->fNext;
    return s;
}

void FreeAllShips()
{
    while (gFirstShip) gFirstShip->Free();
}

// Compares admiral skill, then class number, then full hundreds of experience, then condition; a
// complete tie goes to b. Experience 290 and 210 are equal here, both at 2. With skipAdmiralled
// set, a ship that has an admiral gives way to the other argument, which may be null.
TShip* BetterFlagship(TShip* a, TShip* b, bool skipAdmiralled)
{
    if (skipAdmiralled) {
        if (a && a->fAdmiral) return b;
        if (!b || b->fAdmiral) return a;
    }
    if (!b) return a;
    if (!a) return b;
    if (HasHigherSkill(a->fAdmiral, b->fAdmiral)) return a;
    if (HasHigherSkill(b->fAdmiral, a->fAdmiral)) return b;
    if (a->fClass != b->fClass) return a->fClass > b->fClass ? a : b;
    if (a->fExperience / 100 != b->fExperience / 100)
        return a->fExperience / 100 > b->fExperience / 100 ? a : b;
    return a->fCondition > b->fCondition ? a : b;
}

// --- Admirals ------------------------------------------------------------------------------------

TAdmiral::TAdmiral(int owner) : fOwner(int16_t(owner))
{
    fNext = gFirstAdmiral;
    if (gFirstAdmiral) gFirstAdmiral->fPrevious = this;
    gFirstAdmiral = this;
    if (owner != -1) DrawUniqueName();
}

TAdmiral::~TAdmiral()
{
    if (fPrevious) fPrevious->fNext = fNext;
    if (fNext) fNext->fPrevious = fPrevious;
    if (gFirstAdmiral == this) gFirstAdmiral = fNext;
    fNext = fPrevious = nullptr;
    if (fFlagship && fFlagship->fAdmiral == this) fFlagship->fAdmiral = nullptr;
}

// Both links are cut before the force recomputes its flagship, so the choice no longer counts this
// admiral.
void TAdmiral::Free()
{
    TShip* ship = fFlagship;
    fFlagship = nullptr;
    if (ship) {
        ship->fAdmiral = nullptr;
        if (ship->fTaskForce) ship->fTaskForce->RecomputeFlagship();
    }
    delete this;
}

void TAdmiral::DrawUniqueName()
{
    const TCountry* country = Country(fOwner);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        if (country) {
            country->MakePlaceName(fName);
        } else {
            fName = "Admiral";
        }
        if (attempt >= 999) fName += " " + std::to_string(attempt);
        bool taken = false;
        for (const TAdmiral* a = gFirstAdmiral; a && !taken; a = a->fNext)
            taken = a != this && a->fName == fName;
        if (!taken) return;
    }
}

// Releases the old flagship before taking the new one, and lets each affected force choose again.
// The new ship must not carry another admiral, whose own pointer would still name it; ChooseAmong
// and Read check this before calling. Null just takes the admiral ashore.
void TAdmiral::SetFlagship(TShip* ship)
{
    if (fFlagship) {
        TShip* old = fFlagship;
        old->fAdmiral = nullptr;
        fFlagship = nullptr;
        if (old->fTaskForce) old->fTaskForce->RecomputeFlagship();
    }
    fFlagship = ship;
    if (ship) {
        ship->fAdmiral = this;
        if (ship->fTaskForce) ship->fTaskForce->RecomputeFlagship();
    }
}

namespace {
// The present flagship is given up first, so it competes again with the owner's other ships that
// have no admiral. If none is found the admiral is deleted, so callers must not use him afterwards
// without knowing that he got a ship.
void ChooseAmong(TAdmiral& admiral, const TZone* zone)
{
    admiral.SetFlagship(nullptr);
    TShip* candidate = nullptr;
    for (TShip* s = gFirstShip; s; s = s->fNext)
        if (s->fOwner == admiral.fOwner && (!zone || s->fZone == zone))
            candidate = BetterFlagship(s, candidate, true);
    if (candidate && !candidate->fAdmiral) {
        admiral.SetFlagship(candidate);
    } else {
        admiral.Free();
    }
}
} // namespace

void TAdmiral::ChooseFlagship()
{
    ChooseAmong(*this, nullptr);
}
void TAdmiral::ChooseFlagshipInZone(TZone* zone)
{
    ChooseAmong(*this, zone);
}

void TAdmiral::AddSkill(int points)
{
    fSkill = int16_t(std::min(kMaxAdmiralSkill, fSkill + points));
}

void TAdmiral::Write(TStream& s) const
{
    TObject::Write(s);
    s.WriteShort(fOwner);
    s.WriteString(fName);
    s.WriteShort(fSkill);
    s.WriteShort(GetShipIndex(fFlagship));
}

void TAdmiral::Read(TStream& s)
{
    TObject::Read(s);
    fOwner = s.ReadShort();
    s.ReadBoundedString(fName, 255);
    fSkill = s.ReadShort();
    const int16_t position = s.ReadShort();
    if (fOwner < 0 || fOwner >= kNumGreatPowers || fSkill < 0 || fSkill > kMaxAdmiralSkill) {
        s.SetFailed();
        return;
    }
    // The flagship was saved as a position, so the ships must already be loaded and stand in the
    // same order as when saved.
    TShip* ship = GetShipAt(position);
    // A ship that already carries an admiral keeps its own.
    SetFlagship(ship && !ship->fAdmiral ? ship : nullptr);
}

TAdmiral* NewAdmiral(int owner)
{
    return new TAdmiral(owner);
}

void FreeAllAdmirals()
{
    while (gFirstAdmiral) gFirstAdmiral->Free();
}

// Any admiral beats none. Equal skill is false both ways, which lets BetterFlagship go on to
// compare the ships.
bool HasHigherSkill(const TAdmiral* a, const TAdmiral* b)
{
    return a && (!b || b->fSkill < a->fSkill);
}

// Takes three weights. A roll of 60 on 50, 20, 30 leaves 10 after the first and -10 after the
// second, so the result is 1.
int PickFromDistribution(const int16_t* weights, int roll)
{
    int index = -1;
    // At most as many steps as there are weights: a roll past their sum takes the last.
    do {
        roll -= weights[++index];
    } while (roll > 0 && index < 2);
    return index;
}

// Fills slots 0 to 3 with sightings by category and slot 4 with unknown ships, and returns their
// sum, which can differ from the true number. Skill 250 gives level 3; 400 or more gives level 5.
int ScoutFleet(const TAdmiral* admiral, std::array<int, 5>& counts, TZone* zone, int country)
{
    const int c = admiral ? std::clamp(admiral->fSkill / 100 + 1, 1, 5) : 0;
    // The estimate draws from a generator of its own, seeded from the turn, the observer (its place in
    // the admiral list), the zone's number and the country: looking at a fleet never moves the game's
    // generator, and the same observer sees the same fleet the same way all turn.
    int admiralId = 0;
    if (admiral) {
        int n = 1;
        for (const TAdmiral* a = gFirstAdmiral; a; a = a->fNext, ++n)
            if (a == admiral) admiralId = n;
    }
    RunTimeRandom random;
    random.Seed(uint32_t((gSimMgr ? gSimMgr->GetTurn() : 0) + admiralId * 1009 +
                         (zone ? GetZoneNumber(zone) : 0) * 31 + country));
    counts.fill(0);
    int total = 0;
    const auto& row = kSightingOdds[size_t(c)];
    for (const TShip* s = gFirstShip; s; s = s->fNext) {
        if (s->fOwner != country || s->fZone != zone) continue;
        const int h = PickFromDistribution(&row[0], random.Next() % 100);
        const int i = PickFromDistribution(&row[3], random.Next() % 100);
        int slot = 4;
        if (i == 0) slot = std::clamp(s->GetCategory(), 0, 3);
        if (i == 2) slot = random.Next() % 4;
        counts[size_t(slot)] += h;
        total += h;
    }
    return total;
}

void TAdmiral::GetFleetText(std::string& out, TZone* zone, int country) const
{
    ::GetFleetText(this, out, zone, country);
}

void GetFleetText(const TAdmiral* observer, std::string& out, TZone* zone, int country)
{
    std::array<int, 5> counts{};
    const int total = ScoutFleet(observer, counts, zone, country);
    // Without an observer the sighting is hearsay, the least sure of the report's sentences.
    const int c = observer ? std::clamp(observer->fSkill / 100 + 1, 1, 5) : 0;
    if (total == 0) {
        out = ListText(kListAdmiralReport, 30 - 1);
        return;
    }
    // A category with no class in the world has no name to print, so its sightings join the
    // unknown ships. The total stays the same.
    for (int k = 0; k < 4; ++k)
        if (BestShipClassOfCategory(k) == 0) {
            counts[4] += counts[size_t(k)];
            counts[size_t(k)] = 0;
        }
    std::string list;
    // Counts the sightings still to be listed, unknown ones included, to choose the joining text.
    // With 2, 1 and 3 unknown, the second item is joined by text 31 because 3 remain, and the
    // unknown ships by text 32, the last joint.
    int remaining = total;
    for (int k = 0; k < 4; ++k) {
        const int n = counts[size_t(k)];
        if (n <= 0) continue;
        remaining -= n;
        if (!list.empty()) list += ListText(kListAdmiralReport, (remaining > 0 ? 31 : 32) - 1);
        std::string name;
        std::string part;
        FormatShipClassName(name, BestShipClassOfCategory(k), n != 1);
        FormatText(part, ListText(kListAdmiralReport, 33 - 1), {std::to_string(n), name});
        list += part;
    }
    if (counts[4] > 0) {
        if (!list.empty()) list += ListText(kListAdmiralReport, 32 - 1);
        std::string part;
        FormatText(part, ListText(kListAdmiralReport, (counts[4] == 1 ? 34 : 35) - 1),
                   {std::to_string(counts[4])});
        list += part;
    }
    // The closing sentence follows the observer's level, from text 36 for hearsay to 41 for the
    // most skilled admiral. Text numbers count from 1, list positions from 0, hence the - 1.
    FormatText(out, ListText(kListAdmiralReport, 36 + c - 1), {list});
}
