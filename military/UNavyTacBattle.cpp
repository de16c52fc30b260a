/*
 * Runs a sea fight between two task forces on a hex field: each fit ship becomes a battle unit,
 * the sides deploy, then ships sail, fire and take damage until one side has won. SetUp prepares
 * the field and wind; ComputeMoveRange then fills fMoveCost for a unit, and both OrderMove and the
 * computer's PlayShipTurn read those costs, so they must belong to the ship being moved. Sailing
 * goes step by step and may draw fire from the other side, and each shot passes through
 * ResolveFire, which updates the target and checks for the end. Until FinishBattle writes the
 * losses back, damage stays on the battle units and the ships themselves are unchanged.
 */
#include "military/UNavyTacBattle.h"

#include <algorithm>
#include <cmath>

#include "military/UNavy.h"
#include "platform/RunTimeRandom.h"
#include "world/map/UOcean.h"

// The second template argument names the parent class, which the IsKindOf tests behind the AsNavy
// functions depend on. Each registrar stands below the class it takes because objects in one
// source file are initialized in the order they are written.
const os::RuntimeClass TNavyTacUnit::kRuntimeClass =
    os::DeclareClass<TNavyTacUnit, TTacticalUnit>("TNavyTacUnit");
static const os::ClassRegistrar sRegisterTNavyTacUnit(TNavyTacUnit::kRuntimeClass);
const os::RuntimeClass TNavyPlayer::kRuntimeClass =
    os::DeclareClass<TNavyPlayer, TTacticalPlayer>("TNavyPlayer");
static const os::ClassRegistrar sRegisterTNavyPlayer(TNavyPlayer::kRuntimeClass);
const os::RuntimeClass TNavyHumanPlayer::kRuntimeClass =
    os::DeclareClass<TNavyHumanPlayer, TNavyPlayer>("TNavyHumanPlayer");
static const os::ClassRegistrar sRegisterTNavyHumanPlayer(TNavyHumanPlayer::kRuntimeClass);
const os::RuntimeClass TNavyAutoPlayer::kRuntimeClass =
    os::DeclareClass<TNavyAutoPlayer, TNavyPlayer>("TNavyAutoPlayer");
static const os::ClassRegistrar sRegisterTNavyAutoPlayer(TNavyAutoPlayer::kRuntimeClass);
const os::RuntimeClass TNavyBattle::kRuntimeClass =
    os::DeclareClass<TNavyBattle, TTacticalBattle>("TNavyBattle");
static const os::ClassRegistrar sRegisterTNavyBattle(TNavyBattle::kRuntimeClass);

// The position in this array is the sea unit type, and the two tables below use the same
// positions, so all three must be changed together. Ship class 7, for example, is type 2, with
// firepower 4.0 and vulnerability 0.04.
const std::array<int16_t, kSeaTypeCount> kSeaTypeShipClass = {3, 4, 7, 8, 9, 11, 12, 13};
const std::array<float, kSeaTypeCount> kSeaFirepower = {3.0f, 3.5f, 4.0f, 4.0f, 8.0f, 8.0f, 15.0f, 15.0f};
const std::array<float, kSeaTypeCount> kSeaVulnerability = {0.045f, 0.04f,  0.04f,  0.022f,
                                                            0.02f,  0.025f, 0.015f, 0.022f};
// ComputeMoveRange relies on each cost here being a multiple of 5 and at least 10; another value
// would break its bucket order.
const std::array<int32_t, 6> kSailingCostByWind = {15, 10, 20, 40, 20, 10};

int SeaTypeOfShipClass(int shipClass)
{
    // The index found is the type. Callers test for a negative result before they use it in the
    // tables.
    for (int type = 0; type < kSeaTypeCount; ++type)
        if (kSeaTypeShipClass[size_t(type)] == shipClass) return type;
    return -1;
}

// Both hexes must be valid indexes, as nothing is checked here. From hex 0 to hex 9 (row 1, column
// 3) the columns are 0 and 7: one row down covers one half-hex, the remaining 6 are three sideways
// steps, and the distance is 1 + 3 = 4.
int SeaHexDistance(int a, int b)
{
    // Doubled columns: odd rows stand half a hex to the right, as the neighbours of the field have it.
    const int ra = a / kSeaRowLength, rb0 = b / kSeaRowLength;
    const int xa = 2 * (a % kSeaRowLength) + (ra & 1);
    int xb = 2 * (b % kSeaRowLength) + (rb0 & 1);
    int rb = rb0;
    // Distance is the same in each direction, so the second hex is mirrored to lie right of and
    // below the first. The mirrored point may fall outside the field, which does no harm because
    // only the differences are used.
    if (xb < xa) xb = 2 * xa - xb;
    if (rb < ra) rb = 2 * ra - rb;
    const int dy = rb - ra;
    // A doubled column has the same parity as its row, so this remainder is even and halving it
    // loses nothing. At zero or below, the diagonal steps down the rows already cover the sideways
    // part.
    const int e = xb - xa - dy;
    return e > 0 ? dy + e / 2 : dy;
}

namespace {

bool IsSeaType(int type)
{
    // fKind is -1 for a unit without a ship or with an unsuited class; this test keeps that value
    // from becoming a huge index after the cast to size_t.
    return type >= 0 && type < kSeaTypeCount;
}

} // namespace

// --- Battle units ---

void TNavyTacUnit::Init(TShip* ship)
{
    fShip = ship;
    fKind = ship ? SeaTypeOfShipClass(ship->fClass) : -1;
    fHex = kTacNotDeployed;
    fMayFire = 0;
    fStatus = kTacGoodOrder;
    fStrength = ship ? ship->fCondition : 0;
    fHull = fStrength;
    // Ten points per unit of speed match kSeaStepCost, so a steamer with speed 4 gets 40 points
    // and sails four steps. A sailing ship spends the same points at the wind's prices.
    fSail = ship ? 10 * ship->GetEffectiveTacticalSpeed() : 0;
    // Each full 100 points of experience give one level, held between 0 and 4: 250 gives level 2
    // and 900 gives level 4.
    fExperienceLevel = ship ? std::clamp(ship->fExperience / 100, 0, 4) : 0;
    fOwner = ship ? ship->fOwner : -1;
    fMovesLeft = GetMoveAllowance(); // after the sail is known
    fWorkValue = 0;
    fRememberedTarget = nullptr;
}

int TNavyTacUnit::GetRange() const
{
    return fShip ? fShip->GetGunnery() : 0;
}

float TNavyTacUnit::GetFirepower() const
{
    return IsSeaType(fKind) ? kSeaFirepower[size_t(fKind)] : 0.0f;
}

float TNavyTacUnit::GetVulnerability() const
{
    return IsSeaType(fKind) ? kSeaVulnerability[size_t(fKind)] : 0.0f;
}

int TNavyTacUnit::GetHullMaximum() const
{
    return fShip ? GetShipClassHull(fShip->fClass) : 0;
}

// The casts drop fractions. A damage of 10 costs 10 hull and 2 strength when aimed at the hull, 2
// hull and 7 strength at the crew, and 2 hull at the sails; a quarter share of less than 4 points
// costs nothing.
void TNavyTacUnit::TakeDamage(float amount, int aimingMode)
{
    switch (aimingMode) {
    case kAimCrew:
        fHull -= int(0.25f * amount);
        fStrength -= int(0.75f * amount);
        break;
    case kAimSails:
        fHull -= int(0.25f * amount);
        // The damage is also the chance in tenths of losing one steamer step of sail: an amount of
        // 4 succeeds on rolls 0 to 3, and 10 or more succeeds on each roll. The moves already left
        // this turn are not reduced here.
        if (float(RunTimeRand() % 10) < amount) fSail = std::max(0, fSail - 10);
        break;
    default:
        fHull -= int(amount);
        fStrength -= int(0.25f * amount);
        break;
    }
    // Either value running out sinks the ship. Strength is zeroed even when only the hull gave
    // way, because FinishBattle takes the ship's final condition from strength alone.
    if (fStrength <= 0 || fHull <= 0) {
        fStrength = 0;
        fHull = 0;
        fStatus = kTacDestroyed;
    }
}

TNavyBattle* AsNavyBattle(TTacticalBattle* battle)
{
    // Null and battles of another class both give null, so callers need a single test before using
    // the sea members.
    return battle && battle->IsKindOf(&TNavyBattle::kRuntimeClass) ? static_cast<TNavyBattle*>(battle)
                                                                   : nullptr;
}

TNavyTacUnit* AsNavyTacUnit(TTacticalUnit* unit)
{
    return unit && unit->IsKindOf(&TNavyTacUnit::kRuntimeClass) ? static_cast<TNavyTacUnit*>(unit) : nullptr;
}

// --- The sides ---

TNavyPlayer* AsNavyPlayer(TTacticalPlayer* player)
{
    return player && player->IsKindOf(&TNavyPlayer::kRuntimeClass) ? static_cast<TNavyPlayer*>(player)
                                                                   : nullptr;
}

void TNavyPlayer::Init(TTaskForce* taskForce, bool attacker, bool person, int country)
{
    TTacticalPlayer::Init(attacker, person, country);
    fTaskForce = taskForce;
    fAimingMode = kAimHull;
    // A side without a person starts under the computer; PlayAutomatically can switch a person's
    // side over later.
    fAutomatic = person ? 0 : 1;
    if (!taskForce) return;
    fUnits.reserve(taskForce->fShips.size());
    for (const ShipNode& node : taskForce->fShips) {
        if (!node.fShip || SeaTypeOfShipClass(node.fShip->fClass) < 0) continue;
        auto* unit = new TNavyTacUnit;
        unit->Init(node.fShip);
        // A defending ship can answer with SeaReactionFire from the start, while an attacking one
        // has no shot until its fMayFire is set.
        unit->fMayFire = attacker ? 0 : 1;
        fUnits.push_back(unit);
    }
}

void TNavyPlayer::FinishBattle(bool won)
{
    (void)won;
    // Units in reserve are written back as well as those in fUnits, so the result does not depend
    // on which list holds a ship.
    for (const std::vector<TTacticalUnit*>* list : {&fUnits, &fReserve}) {
        for (TTacticalUnit* unit : *list) {
            TNavyTacUnit* ship = AsNavyTacUnit(unit);
            if (!ship || !ship->fShip) continue;
            // The ship takes the difference between its condition and the strength left: condition
            // 80 and strength 55 make 25 damage. Hull damage on a ship still afloat is not carried
            // over.
            ship->fShip->TakeDamage(ship->fShip->fCondition - ship->fStrength);
            // A sunk ship is freed with the task force's sunk ships below.
            if (ship->fShip->fCondition <= 0 && ship->fShip->fTaskForce == fTaskForce) ship->fShip = nullptr;
        }
    }
    if (!fTaskForce) return;
    fTaskForce->fDone = 1;
    // This must follow the loop, which reads the ships and clears the units' pointers to the sunk
    // ones of this task force.
    fTaskForce->RemoveSunkShips();
}

void TNavyPlayer::ReleaseUnit(TTacticalUnit* unit)
{
    TTacticalPlayer::ReleaseUnit(unit);
}

void TNavyPlayer::AdoptUnit(TTacticalUnit* unit)
{
    TTacticalPlayer::AdoptUnit(unit);
    TNavyTacUnit* ship = AsNavyTacUnit(unit);
    // The ship changes country together with its unit; a unit that has no ship is only moved
    // between the sides by the base class.
    if (ship && ship->fShip) ship->fShip->SetOwner(fCountry);
}

void TNavyHumanPlayer::DeployNextShipAt(int hex)
{
    for (TTacticalUnit* unit : fUnits) {
        if (unit->fHex != kTacNotDeployed) continue;
        // DeployAt may refuse the hex, for instance when it is occupied. The ship then stays
        // unplaced and the next call offers the same one again.
        if (fBattle) fBattle->DeployAt(unit, hex);
        return;
    }
    fDeploymentDone = 1;
}

void TNavyPlayer::BeginTurn()
{
    if (fAutomatic) AutoDeploy();
}

void TNavyPlayer::TakeTurn()
{
    if (fAutomatic) PlayShipTurn(); // a person's side waits for the clicks
}

void TNavyPlayer::PlayAutomatically()
{
    // Retreat is tested first, so a retreating side withdraws even while ships are still being
    // deployed.
    if (fRetreat) {
        BreakOff();
        return;
    }
    // During the deployment the computer only places the ships left unplaced (the person's "done
    // deploying"): the person still commands them in the fight.
    if (!fDeploymentDone && !(fBattle && fBattle->fFighting)) {
        AutoDeploy();
        return;
    }
    // The flag stays set, so BeginTurn and TakeTurn go on playing this side in later turns too.
    fAutomatic = 1;
    // The side hands over in its own turn: the computer plays the current ship at once.
    if (InOwnMove()) TakeTurn();
}

void TNavyPlayer::BreakOff()
{
    auto* battle = AsNavyBattle(fBattle);
    if (!battle) return;
    // Ships cannot sail off the field: the whole fleet withdraws at once, damaged as it is, and the battle
    // goes to the other side.
    for (TTacticalUnit* unit : fUnits) {
        if (!unit->OnField()) continue;
        if (battle->IsHex(unit->fHex)) {
            if (battle->fView) battle->fView->InvalidateUnit(unit);
            // The hex is emptied only if it still names this unit, so that another ship's place is
            // never wiped.
            if (battle->fHexes[size_t(unit->fHex)].fUnit == unit)
                battle->fHexes[size_t(unit->fHex)].fUnit = nullptr;
        }
        unit->fHex = kTacNotDeployed;
        unit->fStatus = kTacLeftField;
    }
    // The end is checked after the loop, when the whole fleet has left the field, and not after
    // each ship.
    battle->CheckBattleEnd();
    battle->PostNextMove();
}

void TNavyPlayer::AutoDeploy()
{
    auto* battle = AsNavyBattle(fBattle);
    if (!battle) return;
    // Down from the last hex of the side's second row, through both rows.
    const int first =
        fAttacker ? kSeaRowLength * battle->fFieldWidth - 25 : 6 * kSeaRowLength + kSeaRowLength - 1;
    // The walk covers twelve hexes. With a field width of 20 the attacker starts at 6 * 20 - 25 =
    // 95, the last hex of row 15, and stops after 84, the first of row 14; the defender goes from
    // 41 down to 30, rows 6 and 5. The bounds must agree with IsSeaDeployHex.
    for (int hex = first; hex > first - 2 * kSeaRowLength; --hex) {
        TTacticalUnit* unit = nullptr;
        for (TTacticalUnit* u : fUnits)
            if (u->fHex == kTacNotDeployed) {
                unit = u;
                break;
            }
        if (!unit) break;
        // An unsuitable or occupied hex is passed over without using up the ship, which is found
        // again for the next hex.
        if (!battle->IsSeaDeployHex(hex, fAttacker ? 0 : 1)) continue;
        battle->DeployAt(unit, hex);
        if (fDeploymentDone) return; // the last ship placed handed the deployment on
    }
    // No ship at all, or more ships than the rows hold: the rest stay in reserve.
    fDeploymentDone = 1;
    battle->SwitchDeployingSide();
}

void TNavyPlayer::PlayShipTurn()
{
    auto* battle = AsNavyBattle(fBattle);
    if (!battle) return;
    TTacticalUnit* ship = battle->fCurrentUnit;
    if (!ship) {
        // A turn without a ship to play must still pass on, or the battle would stand still.
        battle->PostNextMove();
        return;
    }
    TTacticalUnit* enemy = battle->NearestEnemy(ship);
    if (!enemy) {
        battle->CheckBattleEnd();
        battle->PostNextMove();
        return;
    }
    const int enemyHex = enemy->fHex;
    int best = ship->fHex;
    int bestDistance = battle->Distance(ship->fHex, enemyHex);
    for (int h = 0; h < battle->fHexCount; ++h) {
        // Costs above 0 mark hexes the ship can reach; -1 is out of reach and 0 is its own hex,
        // already taken as the starting best.
        if (battle->fMoveCost[size_t(h)] <= 0) continue;
        const int d = battle->Distance(h, enemyHex);
        // The strict comparison keeps the ship where it is unless a hex is really nearer, and
        // among equally near hexes takes the lowest number.
        if (d < bestDistance) {
            best = h;
            bestDistance = d;
        }
    }
    if (best != ship->fHex) battle->OrderMove(ship, best);
    // Sailing can draw fire that sinks the ship or ends the battle, and OrderMove may already have
    // passed the turn on, so nothing known before the move is trusted here.
    if (battle->fBusy && battle->fCurrentUnit == ship && ship->InGoodOrder() && ship->fMayFire &&
        enemy->OnField() && enemy->fHex == enemyHex && battle->InGunRange(ship, enemyHex))
        battle->Attack(ship, enemyHex);
    // Attack and OrderMove leave the turn open for a ship that can still act. The computer has
    // finished with it, so the turn is closed here.
    if (battle->fBusy && battle->fCurrentUnit == ship) battle->PostNextMove();
}

void TNavyAutoPlayer::BeginTurn()
{
    // This side plays itself without asking fAutomatic, unlike the base class.
    AutoDeploy();
}

void TNavyAutoPlayer::TakeTurn()
{
    PlayShipTurn();
}

// --- The battle ---

TNavyBattle::~TNavyBattle()
{
    // The battle screen's view outlives the battle: it lets go of it and its ships.
    if (fView) fView->ForgetBattle();
    fView = nullptr;
}

void TNavyBattle::SetUp(TNavyPlayer* attacker, TNavyPlayer* defender)
{
    fZone = attacker && attacker->fTaskForce ? attacker->fTaskForce->fZone : nullptr;
    fRowLength = kSeaRowLength;
    fHexCount = kSeaHexCount;
    SetPlayers(attacker, defender);
    const size_t n = size_t(fHexCount);
    // Bucket heads and entry links are indexes into the entry arrays, with -1 as the end of a
    // chain. With 64 buckets of 5 points, costs up to 319 can be queued.
    fSeaBucketHead.assign(64, -1);
    // The walk expands a hex once and queues at most its six neighbours, so 180 hexes need no more
    // than 180 * 6 + 1 = 1081 entries; the 1268 allotted here are enough.
    fSeaEntryNext.assign(n * 7 + 8, -1);
    fSeaEntryHex.assign(n * 7 + 8, 0);
    fSeaEntryValue.assign(n * 7 + 8, 0);
    SetWind(RunTimeRand() % 6);
}

void TNavyBattle::SetWind(int wind)
{
    // The remainder of a negative number is negative in C++, so 6 is added before the second
    // remainder: -1 becomes direction 5.
    fWind = ((wind % 6) + 6) % 6;
    // With wind 2, direction 2 costs 15, its neighbours 1 and 3 cost 10, directions 0 and 4 cost
    // 20, and direction 5, straight against the wind, costs 40.
    for (int k = 0; k < 6; ++k) fSailingCost[size_t((fWind + k) % 6)] = kSailingCostByWind[size_t(k)];
    if (fView) fView->ShowWind(fWind);
}

void TNavyBattle::SetTargetingMode(int mode)
{
    if (mode < kAimHull || mode > kAimSails) return;
    // While the other side moves, the person's choice is still the aim of the side at this machine: it never
    // goes to the side the person does not command.
    TTacticalPlayer* side = fSides[size_t(fSideToMove & 1)];
    if (side && !side->IsLocal())
        for (TTacticalPlayer* other : fSides)
            if (other && other->IsLocal()) side = other;
    if (TNavyPlayer* navy = AsNavyPlayer(side)) navy->fAimingMode = mode;
}

int TNavyBattle::TargetingMode() const
{
    // The side is chosen exactly as in SetTargetingMode, so that the mode read is the one just
    // set; a change to one choice must be made in the other.
    const TTacticalPlayer* side = fSides[size_t(fSideToMove & 1)];
    if (side && !side->IsLocal())
        for (const TTacticalPlayer* other : fSides)
            if (other && other->IsLocal()) side = other;
    // AsNavyPlayer takes a pointer to a non-const player, so the class test is written out for
    // this const method.
    const auto* navy =
        side && side->IsKindOf(&TNavyPlayer::kRuntimeClass) ? static_cast<const TNavyPlayer*>(side) : nullptr;
    return navy ? navy->fAimingMode : kAimHull;
}

bool TNavyBattle::IsDeployHex(int hex) const
{
    return IsSeaDeployHex(hex, fSideToMove & 1);
}

int TNavyBattle::DeploymentZoneHex(int side) const
{
    // The middle of the side's first row.
    const int row = side == 0 ? fFieldWidth - 6 : 5;
    // With a field width of 20 this gives hex 87 in row 14 for the attacker, and hex 33 in row 5
    // for the defender at any width.
    return row * kSeaRowLength + kSeaRowLength / 2;
}

bool TNavyBattle::CanHit(const TTacticalUnit* unit, int hex) const
{
    return InGunRange(unit, hex);
}

std::string TNavyBattle::PlaceName() const
{
    // As the battle reports name a sea battle: after its sea zone.
    std::string name;
    if (fZone) fZone->GetName(name);
    return name;
}

int TNavyBattle::LossesItem(int lost) const
{
    return lost == 0 ? kItemNoShipLost : lost == 1 ? kItemOneShipLost : kItemShipsLost;
}

void TNavyBattle::UpdateFieldWidth()
{
    int largest = 0;
    for (const TTacticalUnit* unit : fUnits) largest = std::max(largest, unit->GetRange());
    // A longest range of 9 gives 20 rows: the fleets then deploy in rows 5 and 6 and rows 14 and
    // 15, from 8 to 10 rows apart. The upper bound also keeps the rows in play inside the 30 that
    // exist.
    fFieldWidth = std::clamp(largest + 11, kTacMinFieldWidth, std::min(kTacMaxFieldWidth, kSeaRows));
}

int TNavyBattle::StepCost(const TTacticalUnit* unit, int direction) const
{
    const auto* ship = unit && unit->IsKindOf(&TNavyTacUnit::kRuntimeClass)
                           ? static_cast<const TNavyTacUnit*>(unit)
                           : nullptr;
    // The wind prices apply to sailing ships alone; a steamer, another kind of unit or a direction
    // outside 0 to 5 pays the flat cost.
    if (ship && ship->IsSailingShip() && direction >= 0 && direction < 6)
        return fSailingCost[size_t(direction)];
    return kSeaStepCost;
}

bool TNavyBattle::IsSeaDeployHex(int hex, int side) const
{
    // The size test guards the lookup after it in case the hexes have not been set up yet.
    if (!IsHex(hex) || fHexes.size() != size_t(fHexCount) || fHexes[size_t(hex)].fUnit) return false;
    const int row = RowOf(hex);
    if (side == 0) return row >= fFieldWidth - 6 && row <= fFieldWidth - 5;
    return row >= 5 && row <= 6;
}

void TNavyBattle::ComputeMoveRange(TTacticalUnit* unit)
{
    // The old range is cleared before the checks, so a missing or unplaced unit leaves no hex
    // reachable and no costs of an earlier ship behind.
    std::fill(fMoveCost.begin(), fMoveCost.end(), int16_t(-1));
    std::fill(fThreat.begin(), fThreat.end(), int8_t(0));
    if (!unit || !IsHex(unit->fHex) || fSeaBucketHead.empty()) return;
    // Every step costs 10 or more and every cost is a multiple of 5: a cheapest-first walk over buckets
    // of 5 points gives the costs that passes over the whole field would.
    constexpr int kBucketSize = 5;
    const int budget = unit->fMovesLeft;
    // The clamp keeps the last bucket within the array for large budgets, and at 0 for a negative
    // one, where just the unit's own hex is looked at.
    const int lastBucket = std::clamp(budget / kBucketSize, 0, int(fSeaBucketHead.size()) - 1);
    std::fill(fSeaBucketHead.begin(), fSeaBucketHead.begin() + lastBucket + 1, -1);
    int entries = 0;
    auto push = [&](int hex, int cost) {
        const int b = cost / kBucketSize;
        if (b > lastBucket || size_t(entries) >= fSeaEntryHex.size()) return;
        fSeaEntryHex[size_t(entries)] = hex;
        fSeaEntryValue[size_t(entries)] = cost;
        // The new entry goes to the head of its bucket's chain. The order inside a bucket does not
        // matter, as all its entries have the same cost.
        fSeaEntryNext[size_t(entries)] = fSeaBucketHead[size_t(b)];
        fSeaBucketHead[size_t(b)] = entries++;
    };
    fMoveCost[size_t(unit->fHex)] = 0;
    push(unit->fHex, 0);
    std::array<int, 6> n{};
    for (int b = 0; b <= lastBucket; ++b) {
        // A step costs at least two buckets, so entries added while this bucket is emptied land in
        // later ones, and a cost is final when its entry is taken out.
        while (fSeaBucketHead[size_t(b)] >= 0) {
            const int entry = fSeaBucketHead[size_t(b)];
            fSeaBucketHead[size_t(b)] = fSeaEntryNext[size_t(entry)];
            const int h = fSeaEntryHex[size_t(entry)];
            const int cost = fSeaEntryValue[size_t(entry)];
            // A hex queued at 40 and then reached for 20 has two entries; the one with 40 no
            // longer matches fMoveCost and is dropped.
            if (fMoveCost[size_t(h)] != cost) continue; // improved since it was queued
            GetNeighbours(h, n);
            for (int d = 0; d < 6; ++d) {
                const int to = n[size_t(d)];
                if (to < 0 || RowOf(to) >= fFieldWidth || fHexes[size_t(to)].fUnit) continue;
                // The index d serves as both neighbour position and wind direction, so the order
                // of GetNeighbours must be that of fSailingCost.
                const int newCost = cost + StepCost(unit, d);
                if (newCost > budget) continue;
                const int old = fMoveCost[size_t(to)];
                if (old != -1 && old <= newCost) continue;
                fMoveCost[size_t(to)] = int16_t(newCost);
                push(to, newCost);
            }
        }
    }
}

void TNavyBattle::DeployAt(TTacticalUnit* unit, int hex)
{
    if (!unit || unit->fHex != kTacNotDeployed || !IsSeaDeployHex(hex, unit->fSide)) return;
    DeployUnit(unit, hex, false);
    TTacticalPlayer* side = fSides[size_t(unit->fSide & 1)];
    if (!side) return;
    fCurrentUnit = side->NextUndeployedUnit();
    if (fView) fView->SetToolbarUnit(fCurrentUnit);
    // AutoDeploy reads the same flag after this call, so the deployment is not handed over a
    // second time.
    if (side->fDeploymentDone) SwitchDeployingSide();
}

void TNavyBattle::OrderMove(TTacticalUnit* unit, int hex)
{
    if (!unit) return;
    MoveAlongSeaPath(unit, hex);
    // A ship that can still fire or sail keeps the turn, even if the move itself was refused. A
    // sunk or exhausted one passes it on.
    if (fOutcome == kTacUndecided && unit->InGoodOrder()) {
        if (unit->fMayFire) return; // it may still fire
        if (CanStillMove()) return; // it may still sail
    }
    PostNextMove();
}

void TNavyBattle::MoveAlongSeaPath(TTacticalUnit* unit, int target)
{
    // The costs must have been computed for this unit from its present hex. The test refuses its
    // own hex, at cost 0, as well as hexes out of reach.
    if (!IsHex(target) || !IsHex(unit->fHex) || fMoveCost[size_t(target)] <= 0) return;
    const int k = FindPath(target, 0, unit->fHex, fSeaPath);
    if (k < 0) return;
    int stopped = unit->fHex;
    // The path is stored backwards, with the target at 0 and the start at k, so a path of three
    // steps is sailed from 3 to 2, 2 to 1 and 1 to 0.
    for (int i = k; i >= 1; --i) {
        MoveUnit(unit, fSeaPath[size_t(i)], fSeaPath[size_t(i - 1)], false);
        stopped = fSeaPath[size_t(i - 1)];
        // Being fired at stops the ship even when each shot misses.
        if (SeaReactionFire(stopped)) break;
    }
    // The costs count from the starting hex, so a steamer with 40 points stopped after two steps
    // pays 20. This must come before ComputeMoveRange, which overwrites the costs and uses the
    // points left as its budget. The hex is kept in its own variable because sinking changes the
    // unit's fHex.
    unit->fMovesLeft -= std::max<int>(fMoveCost[size_t(stopped)], 0);
    if (fView) {
        fView->InvalidateUnit(unit);
        fView->Update();
    }
    ComputeMoveRange(unit);
    if (fView) fView->RefreshMarks();
}

bool TNavyBattle::SeaReactionFire(int hex)
{
    TTacticalUnit* target = fHexes[size_t(hex)].fUnit;
    if (!target) return false;
    TTacticalPlayer* enemies = fSides[size_t(1 - (target->fSide & 1))];
    if (!enemies) return false;
    bool fired = false;
    for (TTacticalUnit* enemy : enemies->fUnits) {
        // The target is tested before each shot, so once it sinks the remaining enemies keep their
        // fire. Those that do shoot lose fMayFire in ResolveFire and cannot react again on the
        // next step.
        if (!target->InGoodOrder()) break;
        if (!enemy->InGoodOrder() || !enemy->fMayFire || !InGunRange(enemy, hex)) continue;
        ResolveFire(enemy, hex);
        fired = true;
    }
    return fired;
}

void TNavyBattle::Attack(TTacticalUnit* unit, int hex)
{
    ResolveFire(unit, hex);
    // The shot is spent, but a ship with moves left may still sail, so its turn stays open.
    if (fOutcome == kTacUndecided && unit && unit->InGoodOrder() && CanStillMove()) return;
    PostNextMove();
}

bool TNavyBattle::InGunRange(const TTacticalUnit* ship, int hex) const
{
    return ship && IsHex(ship->fHex) && IsHex(hex) && Distance(ship->fHex, hex) <= ship->GetRange();
}

// At level 2 and range 8, a target 4 hexes away gives q = 1 and 10 + 40 = 50 percent; at 8 hexes q
// is 2 and the chance falls to about 19. A range of 0 leaves the experience part alone and avoids
// a division by zero.
float TNavyBattle::HitChance(const TTacticalUnit* ship, int hex) const
{
    if (!ship || !IsHex(ship->fHex) || !IsHex(hex)) return 0.0f;
    const float chance = 5.0f * float(ship->fExperienceLevel);
    const int range = ship->GetRange();
    if (range <= 0) return chance;
    const float q = float(Distance(ship->fHex, hex)) / (0.5f * float(range));
    return chance + 80.0f / (q * q * q + 1.0f);
}

void TNavyBattle::ResolveFire(TTacticalUnit* ship, int hex)
{
    // Range and fMayFire are not tested here; PlayShipTurn and SeaReactionFire check both before a
    // shot.
    if (!ship || !IsHex(hex) || !IsHex(ship->fHex)) return;
    TNavyTacUnit* target = AsNavyTacUnit(fHexes[size_t(hex)].fUnit);
    if (!target || target->fSide == ship->fSide) return;
    if (fView) fView->PlayHexAnimation(ship->fHex, kSeaAnimShipFires + std::max(ship->fKind, 0), 1);
    if (float(RunTimeRand() % 100) < HitChance(ship, hex)) {
        // Damage grows with the firing ship's remaining strength, so a battered ship hits less
        // hard: firepower 15 at strength 50 against vulnerability 0.04 makes about 30.
        const float damage = target->GetVulnerability() * ship->GetFirepower() * float(ship->fStrength);
        const TNavyPlayer* side = AsNavyPlayer(fSides[size_t(ship->fSide & 1)]);
        target->TakeDamage(damage, side ? side->fAimingMode : kAimHull);
        if (fView) fView->InvalidateUnit(target);
        if (target->fStatus == kTacDestroyed) {
            // The sunk ship leaves both the hex and its own record of it, so that neither points
            // to the other; the animation uses the hex passed in.
            fHexes[size_t(hex)].fUnit = nullptr;
            target->fHex = kTacOffField;
            if (fView) fView->PlayHexAnimation(hex, kSeaAnimSunk, 12);
        }
    } else if (fView) {
        fView->PlayHexAnimation(hex, kSeaAnimMiss, 6);
    }
    // Hit or miss, the shot is used up. The early returns above, for an empty hex or a ship of the
    // same side, leave it unspent.
    ship->fMayFire = 0;
    CheckBattleEnd();
}

TTacticalUnit* TNavyBattle::NearestEnemy(const TTacticalUnit* unit) const
{
    if (!unit || !IsHex(unit->fHex)) return nullptr;
    const TTacticalPlayer* enemies = fSides[size_t(1 - (unit->fSide & 1))];
    if (!enemies) return nullptr;
    TTacticalUnit* nearest = nullptr;
    int best = 0;
    for (TTacticalUnit* enemy : enemies->fUnits) {
        if (!enemy->OnField() || !IsHex(enemy->fHex)) continue;
        const int d = Distance(unit->fHex, enemy->fHex);
        // The first enemy found sets the distance to beat, and on a tie the earlier one in the
        // list stays.
        if (!nearest || d < best) {
            nearest = enemy;
            best = d;
        }
    }
    return nearest;
}

void TNavyBattle::EndBattle(bool attackerWon)
{
    // The battle keeps its outcome until its owner frees it; whoever started it goes on from here.
    fOutcome = attackerWon ? kTacAttackerWon : kTacDefenderWon;
    fEnded = 1;
    fBusy = 0;
    if (fView) {
        fView->SetToolbarSecondUnit(nullptr);
        fView->SetToolbarUnit(nullptr);
    }
    if (fAfterEnd) {
        // The callback is moved out and the member cleared before the call, so it runs once, and
        // it stays alive even if it sets a new fAfterEnd or frees the battle. Nothing of the
        // battle may be used after the call.
        const std::function<void(TNavyBattle&)> then = std::move(fAfterEnd);
        fAfterEnd = nullptr;
        then(*this);
    }
}
