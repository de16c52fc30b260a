/*
 * Runs a turn-based land battle on a field of hexes, from deployment to the last round. SetPlayers
 * collects both sides' units and sizes the maps, the sides deploy in turn, and BeginFighting sorts
 * the units into one turn order. From then on NextMove picks a unit, SelectUnit renews its moves
 * and its shot, and the side's player acts; OrderMove and Attack post the following move once the
 * unit has nothing left to do. The cost and threat maps belong to the unit they were last computed
 * for, and path finding, target checks and move accounting read them, so they must be rebuilt
 * whenever that unit has moved. Both maps are built with the same bucket arrays and so are
 * computed one after the other.
 */
#include "military/UTacBattle.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "framework/TList.h"
#include "military/UTacPlayer.h"
#include "platform/RunTimeRandom.h"
#include "world/units/TMilitaryUnit.h"
#include "world/units/UnitTables.h"

const os::RuntimeClass TTacticalBattle::kRuntimeClass =
    os::DeclareClass<TTacticalBattle, TObject>("TTacticalBattle");
static const os::ClassRegistrar sRegisterTTacticalBattle(TTacticalBattle::kRuntimeClass);

TTacticalBattle* gTacticalBattle = nullptr;
// When this is null, PostNextMove falls back on RunNextMoveHere and the battle runs without an
// event loop.
void (*gPostNextMoveCommand)(TNextMoveCommand* command) = nullptr;

namespace {

uint32_t sNextBattleSerial = 0;

// Without an event loop the posted commands wait here and run one after another once the running one
// has returned; the list is made once and reused.
std::vector<TNextMoveCommand*>& PendingCommands()
{
    static std::vector<TNextMoveCommand*> pending = [] {
        std::vector<TNextMoveCommand*> v;
        v.reserve(16);
        return v;
    }();
    return pending;
}
bool sRunningCommands = false;

} // namespace

// Running a command usually posts the next one, which comes back here. The inner call only queues
// its command and returns, so a long battle is a loop in the outermost call and not a recursion
// that deepens with each turn.
void RunNextMoveHere(TNextMoveCommand* command)
{
    std::vector<TNextMoveCommand*>& pending = PendingCommands();
    pending.push_back(command);
    if (sRunningCommands) return;
    sRunningCommands = true;
    size_t next = 0;
    // The size is read again on each pass and the pointer is copied out first, because DoIt may
    // append to the list and move its storage.
    while (next < pending.size()) {
        TNextMoveCommand* run = pending[next++];
        run->DoIt();
        run->Free();
    }
    pending.clear();
    sRunningCommands = false;
}


// clang-format off
const std::array<std::array<int16_t, kTacTerrainCount>, kTacClassCount> kTacMoveCost = {{
    {10, 20, 30, 15, 999}, {10, 10, 10, 10, 999}, {10, 20, 30, 15, 999}, {10, 20, 30, 15, 999},
    {10, 10, 10, 10, 999}, {10, 20, 30, 15, 999}, {10, 20, 30, 15, 999}, {10, 20, 30, 15, 999},
    {10, 20, 30, 15, 999}, {10, 20, 30, 15, 999},
}};
// Rows are unit classes and columns terrains. The factor scales a shot by the ground the shooter
// stands on: classes 1 and 4 keep full strength in the second and third columns, where the others
// fall to 0.75.
const std::array<std::array<float, kTacTerrainCount>, kTacClassCount> kTacShooterTerrain = {{
    {1.0f, 0.75f, 0.75f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f, 0.0f}, {1.0f, 0.75f, 0.75f, 1.0f, 0.0f},
    {1.0f, 0.75f, 0.75f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f, 0.0f}, {1.0f, 0.75f, 0.75f, 1.0f, 0.0f},
    {1.0f, 0.75f, 0.75f, 1.0f, 0.0f}, {1.0f, 0.75f, 0.75f, 1.0f, 0.0f}, {1.0f, 0.75f, 0.75f, 1.0f, 0.0f},
    {1.0f, 0.75f, 0.75f, 1.0f, 0.0f},
}};
// Scales casualties by the ground under the target. Of all classes only class 1 gains cover here,
// 0.8 in the second and third columns.
const std::array<std::array<float, kTacTerrainCount>, kTacClassCount> kTacTargetTerrain = {{
    {1.0f, 1.0f, 1.0f, 1.0f, 0.0f}, {1.0f, 0.8f, 0.8f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f, 0.0f},
    {1.0f, 1.0f, 1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f, 0.0f},
    {1.0f, 1.0f, 1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f, 0.0f},
    {1.0f, 1.0f, 1.0f, 1.0f, 0.0f},
}};
// Indexed by the target's class and a fort value. Column 1 is for a target on a hex of fort value
// 1 fired at from more than one hex away, columns 2 to 4 for a standing wall in the line of fire.
// A factor of 0.7 turns 20 casualties into 14.
const std::array<std::array<float, kTacFortValues>, kTacClassCount> kTacFortCover = {{
    {1.0f, 0.8f, 0.7f, 0.6f, 0.5f}, {1.0f, 0.8f, 0.7f, 0.6f, 0.5f}, {1.0f, 0.8f, 0.7f, 0.6f, 0.5f},
    {1.0f, 0.8f, 0.7f, 0.6f, 0.5f}, {1.0f, 1.0f, 0.7f, 0.6f, 0.5f}, {1.0f, 1.0f, 0.7f, 0.6f, 0.5f},
    {1.0f, 0.8f, 0.7f, 0.6f, 0.5f}, {1.0f, 0.8f, 0.7f, 0.6f, 0.5f}, {1.0f, 0.8f, 0.7f, 0.6f, 0.5f},
    {1.0f, 0.8f, 0.7f, 0.6f, 0.5f},
}};
// Applied when shooter and target are neighbours with no standing wall between: classes 4 and 5
// gain, while classes 6 and 7 drop to a fifth.
const std::array<float, kTacClassCount> kTacAdjacentFactor = {1.0f, 1.0f, 1.0f, 1.0f, 1.3f,
                                                             1.3f, 0.2f, 0.2f, 1.0f, 1.0f};
// Classes 6 and 7 have no need of a clear line: a wall does not stop their shots, and such a shot
// wears the wall down on its way to a unit behind it.
const std::array<float, kTacClassCount> kTacLineOfFire = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                                                         1.0f, 0.0f, 0.0f, 1.0f, 1.0f};
// Indexed by kind, not by class. The last six kinds have none, so their fire causes no casualties.
const std::array<float, kTacKindCount> kTacFirepower = {
    50, 50, 100, 125, 75, 150, 100, 160, 75, 100, 150, 175, 100, 200, 175,
    300, 100, 150, 225, 250, 225, 450, 250, 500, 0, 0, 0, 0, 0, 0};
const std::array<float, kTacKindCount> kTacVulnerability = {
    0.0025f, 0.0015f, 0.002f, 0.002f, 0.0015f, 0.002f, 0.004f, 0.005f, 0.0025f, 0.0015f,
    0.0015f, 0.0015f, 0.0015f, 0.002f, 0.003f, 0.0035f, 0.001f, 0.0005f, 0.0005f, 0.0005f,
    0.001f, 0.0005f, 0.0005f, 0.0005f, 0.003f, 0.0025f, 0.001f, 0.002f, 0.0015f, 0.0005f};
const std::array<int16_t, kTacKindCount> kTacFireSound = {
    15000, 15000, 15000, 15000, 15001, 15001, 15003, 15003, 15000, 15000,
    15000, 15000, 15001, 15001, 15003, 15003, 15014, 15014, 15014, 15004,
    15014, 15002, 15003, 15003, 15005, 15005, 15005, 15000, 15000, 15014};
// clang-format on

namespace {

// A class the tables cover; an unknown kind counts as class 0 for the tables and never as a gun.
size_t TableClass(const TTacticalUnit* unit)
{
    const int c = unit ? unit->GetUnitClass() : -1;
    return c >= 0 && c < kTacClassCount ? size_t(c) : 0;
}

// An unknown terrain is read as impassable, so a bad value closes a hex instead of opening it.
size_t TableTerrain(int terrain)
{
    return terrain >= 0 && terrain < kTacTerrainCount ? size_t(terrain) : size_t(kTacImpassable);
}

// Unknown fort values fall back on column 0, which gives no cover.
size_t TableFort(int fort)
{
    return fort >= 0 && fort < kTacFortValues ? size_t(fort) : 0;
}

size_t TableKind(const TTacticalUnit* unit)
{
    return IsTacKind(unit->fKind) ? size_t(unit->fKind) : 0;
}

// Unlike the table lookups, which fall back on kind 0, an unknown kind has no firepower at all.
float Firepower(const TTacticalUnit* unit)
{
    return IsTacKind(unit->fKind) ? kTacFirepower[size_t(unit->fKind)] : 0.0f;
}

} // namespace

int TacLineOfFireFlag(const TTacticalUnit* unit)
{
    return int(kTacLineOfFire[TableClass(unit)]);
}

TTacticalBattle::TTacticalBattle() = default;

// The battle owns its two players and deletes them. The global pointer is cleared only if it still
// names this battle, so that ending an old battle does not hide a newer one.
TTacticalBattle::~TTacticalBattle()
{
    for (TTacticalPlayer*& side : fSides) {
        delete side;
        side = nullptr;
    }
    if (gTacticalBattle == this) gTacticalBattle = nullptr;
}

void TTacticalBattle::Free()
{
    delete this;
}

// --- Geometry ---

void TTacticalBattle::FindNeighbourTable() const
{
    // The shapes of field seen so far (the land's and the sea's), each with its table.
    struct Shape {
        int32_t fHexes = 0;
        int32_t fRow = 0;
        std::vector<std::array<int, 6>> fTable;
    };
    // Shapes are held by pointer and never removed, because battles keep the address of a table:
    // adding another shape must not move the ones already handed out.
    static std::vector<std::unique_ptr<Shape>> shapes;
    const Shape* found = nullptr;
    for (const auto& shape : shapes)
        if (shape->fHexes == fHexCount && shape->fRow == fRowLength) found = shape.get();
    if (!found) {
        auto shape = std::make_unique<Shape>();
        shape->fHexes = fHexCount;
        shape->fRow = fRowLength;
        shape->fTable.resize(size_t(std::max(fHexCount, 0)));
        for (int hex = 0; hex < fHexCount; ++hex) WorkOutNeighbours(hex, shape->fTable[size_t(hex)]);
        found = shape.get();
        shapes.push_back(std::move(shape));
    }
    fNeighbourTable = found->fTable.data();
    fNeighbourTableHexes = fHexCount;
    fNeighbourTableRow = fRowLength;
}

// Lists the six neighbours in a fixed order: up right, right, down right, down left, left, up
// left, with -1 where the field ends. Directions d + 1 and d + 5, modulo 6, are therefore the two
// beside d, which IsFlanked and ComputeMoveRange rely on. With rows of 10, hex 25 in row 2 has 15,
// 26, 35, 34, 24, 14.
void TTacticalBattle::WorkOutNeighbours(int hex, std::array<int, 6>& out) const
{
    const int w = fRowLength;
    const int row = hex / w;
    const int column = hex % w;
    const int lastRow = fHexCount / w - 1;
    // Odd rows lie half a hex to the right of even ones, so their diagonal neighbours sit one
    // column further right. For the same reason an odd row loses three neighbours at the right
    // edge but only one at the left, and an even row the reverse.
    if (row & 1) {
        out = {hex - w + 1, hex + 1, hex + w + 1, hex + w, hex - 1, hex - w};
        if (column == w - 1) out[0] = out[1] = out[2] = -1;
        if (column == 0) out[4] = -1;
    } else {
        out = {hex - w, hex + 1, hex + w, hex + w - 1, hex - 1, hex - w - 1};
        if (column == w - 1) out[1] = -1;
        if (column == 0) out[3] = out[4] = out[5] = -1;
    }
    if (row == lastRow) out[2] = out[3] = -1;
    if (row == 0) out[0] = out[5] = -1;
}

bool TTacticalBattle::IsNeighbour(int hex, int other) const
{
    return DirectionTo(hex, other) < 6;
}

// Returns 6 when the hexes are not neighbours, when either is off the field, or when both are the
// same hex; IsNeighbour tests for exactly that.
int TTacticalBattle::DirectionTo(int hex, int other) const
{
    if (!IsHex(hex) || !IsHex(other)) return 6;
    std::array<int, 6> n{};
    GetNeighbours(hex, n);
    for (int d = 0; d < 6; ++d)
        if (n[size_t(d)] == other) return d;
    return 6;
}

// Gates do not depend on a wall being there. They matter where a standing wall would block the
// way: side 1 may pass through them, side 0 may not.
bool TTacticalBattle::IsGateHex(int hex) const
{
    if (!IsHex(hex) || ColumnOf(hex) != WallColumn()) return false;
    const int row = RowOf(hex);
    return row == 5 || row == 7 || row == 9;
}

bool TTacticalBattle::IsStandingWall(int hex) const
{
    if (!IsHex(hex) || fHexes.size() != size_t(fHexCount) || fHexes[size_t(hex)].fFort < 2) return false;
    // One wall segment covers two rows. With rows of 20, hex 130 lies in row 6 and 130 / 40 gives
    // segment 3, which rows 6 and 7 share; bringing it down opens both. Rows beyond the last
    // segment have no standing wall.
    const int segment = hex / (2 * fRowLength);
    return segment < kTacWallSegments && fWallStrength[size_t(segment)] > 0;
}

// One fallen segment is enough, and a field without a fort counts as breached from the start.
bool TTacticalBattle::IsWallBreached() const
{
    if (fFortLevel == 0) return true;
    for (int strength : fWallStrength)
        if (strength <= 0) return true;
    return false;
}

bool TTacticalBattle::IsFlanked(int hex, int direction, int side) const
{
    if (!IsHex(hex)) return false;
    std::array<int, 6> n{};
    GetNeighbours(hex, n);
    // Only the two hexes beside the given direction are looked at, not the one straight ahead: for
    // direction 0 these are directions 1 and 5.
    for (int d : {(direction + 1) % 6, (direction + 5) % 6}) {
        const int h = n[size_t(d)];
        if (h >= 0 && fHexes[size_t(h)].fUnit && fHexes[size_t(h)].fUnit->fSide != side) return true;
    }
    return false;
}

bool TTacticalBattle::EnemyOn(int hex, int side) const
{
    if (hex < 0) return false;
    const TTacticalUnit* unit = fHexes[size_t(hex)].fUnit;
    return unit && unit->fSide != side;
}

// --- Set-up ---

void TTacticalBattle::AllocateMaps()
{
    // Every hex is reset here, so units, terrain and walls must be put on the field after this
    // call.
    const size_t n = size_t(fHexCount);
    fMoveCost.assign(n, -1);
    fThreat.assign(n, 0);
    fWorkMap.assign(n, 0);
    fEdgeDistance.assign(n, 0);
    fHexes.assign(n, BattleHexRec{});
    // The three entry arrays form linked lists: a bucket head holds the index of its first entry
    // and fEntryNext leads to the next, with -1 at the end. There is room for more entries than
    // hexes because a hex is queued again whenever its cost improves.
    fBucketHead.assign(64, -1);
    fEntryNext.assign(n * 7 + 8, -1);
    fEntryHex.assign(n * 7 + 8, 0);
    fEntryValue.assign(n * 7 + 8, 0);
    // One place per hex is enough, since ComputeEdgeDistance queues a hex at most once.
    fQueue.assign(n, 0);
}

void TTacticalBattle::SetPlayers(TTacticalPlayer* attacker, TTacticalPlayer* defender)
{
    // Index 0 is the attacker and index 1 the defender; the rest of the battle reads a unit's side
    // as this index. The units are appended to fUnits without clearing it, so this is called once
    // for a battle.
    fSides = {attacker, defender};
    for (int side = 0; side < 2; ++side) {
        TTacticalPlayer* player = fSides[size_t(side)];
        if (!player) continue;
        player->fBattle = this;
        for (TTacticalUnit* unit : player->fUnits) {
            unit->fSide = side;
            // A random value that settles the turn order between units otherwise equal.
            unit->fInitiative = int16_t(RunTimeRand());
            fUnits.push_back(unit);
        }
    }
    fFighting = 0;
    fSideToMove = 1;
    fOutcome = kTacUndecided;
    fRound = 0;
    fSerial = ++sNextBattleSerial;
    fCurrentUnit = defender ? defender->NextUndeployedUnit() : nullptr;
    // The width is worked out from the units' ranges, so it must follow the loop that collects
    // them.
    UpdateFieldWidth();
    AllocateMaps();
    gTacticalBattle = this;
}

void TTacticalBattle::UpdateFieldWidth()
{
    int largest = 0;
    for (const TTacticalUnit* unit : fUnits) largest = std::max(largest, unit->GetRange());
    // Eleven more than the longest range keeps the fronts apart at the start. With a longest range
    // of 8 the width is 19, the front deployment columns are 5 and 14, and their distance of 9 is
    // one more than any unit can shoot. The upper limits can narrow this. The row length must not
    // be below kTacMinFieldWidth, or the clamp has its bounds the wrong way round.
    fFieldWidth = std::clamp(largest + 11, kTacMinFieldWidth, std::min(kTacMaxFieldWidth, fRowLength));
}

void TTacticalBattle::BuildWall(int fortLevel, int segmentStrength)
{
    // Needs the hexes that SetPlayers allocates; called earlier it does nothing. Levels 0 and 1
    // have no wall and leave fFortLevel as it was.
    if (fortLevel < 2 || fortLevel >= kTacFortValues || fHexes.size() != size_t(fHexCount)) return;
    fFortLevel = uint8_t(fortLevel);
    for (int row = 0; row < fHexCount / fRowLength; ++row)
        fHexes[size_t(row * fRowLength + WallColumn())].fFort = fortLevel;
    fWallStrength.fill(segmentStrength);
}

void TTacticalBattle::Start()
{
    // The defender deploys first: a person sees the zone to deploy in, or the ground the enemy takes.
    if (fView) {
        ShowFront(PersonSide());
        fView->Update();
    }
    if (fSides[1]) fSides[1]->BeginTurn();
}

// The side whose view matters: the moving side if a person plays it, otherwise the other side if a
// person plays that, and the moving side when neither is a person.
int TTacticalBattle::PersonSide() const
{
    const int moving = fSideToMove & 1;
    auto person = [this](int side) { return fSides[size_t(side)] && fSides[size_t(side)]->fPerson != 0; };
    if (person(moving)) return moving;
    return person(1 - moving) ? 1 - moving : moving;
}

void TTacticalBattle::ShowFront(int side)
{
    if (!fView || side < 0 || side > 1 || fRowLength <= 0) return;
    // The column of a side nearest the other side: the attacker's (side 0) largest, the defender's
    // smallest; its units on the field and, while deploying, its zone's front column. -1 none.
    auto front = [this](int s, bool withZone) {
        int best = -1;
        auto take = [&](int column) {
            if (best < 0 || (s == 0 ? column > best : column < best)) best = column;
        };
        for (const TTacticalUnit* unit : fUnits)
            if (unit && (unit->fSide & 1) == s && unit->OnField() && IsHex(unit->fHex)) take(ColumnOf(unit->fHex));
        if (withZone) take(s == 0 ? 5 : fFieldWidth - 5);
        return best;
    };
    const bool deploying = fFighting == 0;
    const int own = front(side, deploying);
    int enemy = front(1 - side, false);
    // While deploying, an enemy not yet on the field is stood in for by the front column of its
    // zone; once the fight is on, no enemy simply means -1.
    if (enemy < 0 && deploying) enemy = front(1 - side, true);
    if (own < 0) return;
    // A deploying side must see its whole zone, three columns from its front back. A fighting side sees
    // its rearmost unit two columns inside the view: the current unit's scroll (ScrollToHex) leaves such a
    // view as it is when one of them acts.
    int back = side == 0 ? 3 : fFieldWidth - 3;
    if (!deploying) {
        back = own;
        for (const TTacticalUnit* unit : fUnits)
            if (unit && (unit->fSide & 1) == side && unit->OnField() && IsHex(unit->fHex))
                back = side == 0 ? std::min(back, ColumnOf(unit->fHex)) : std::max(back, ColumnOf(unit->fHex));
        // A side 0 with units in columns 4 and 8 has its front at 8 and its back at 4 - 2 = 2. For
        // side 1 the margin is added instead, and both are kept on the field.
        back = std::clamp(side == 0 ? back - 2 : back + 2, 0, std::max(0, fFieldWidth - 1));
    } else {
        back = side == 0 ? std::min(own, back) : std::max(own, back);
    }
    const int row = (fHexCount / fRowLength) / 2;
    fView->ScrollToFront(row * fRowLength + back, row * fRowLength + own,
                         enemy < 0 ? -1 : row * fRowLength + enemy, !deploying);
}

bool TTacticalBattle::IsFollowed(const TTacticalUnit* unit) const
{
    // Without a view nothing is followed, which lets callers use fView unchecked once this has
    // returned true.
    if (!fView || !unit) return false;
    if (unit->fStatus == kTacRouted) return true; // it runs on its own, whoever commands its side
    const TTacticalPlayer* side = fSides[size_t(unit->fSide & 1)];
    return !side || !side->fPerson || side->fAutomatic || !side->IsLocal();
}

void TTacticalBattle::PostNextMove()
{
    // Cleared before the command is handed over, since without an event loop the next move may run
    // before this function returns.
    fBusy = 0;
    fMovePosted = 1;
    auto* command = new TNextMoveCommand;
    command->Init(this);
    if (gPostNextMoveCommand)
        gPostNextMoveCommand(command);
    else
        RunNextMoveHere(command);
}

void TTacticalBattle::NextMove()
{
    const int count = int(fUnits.size());
    if (count == 0) {
        CheckBattleEnd();
        PostNextMove();
        return;
    }
    // Positions count from 1. BeginFighting makes the last unit current, so the first call wraps
    // round, raises the round to 1 and starts with the first unit.
    int p = 1;
    for (int i = 0; i < count; ++i)
        if (fUnits[size_t(i)] == fCurrentUnit) p = i + 1;
    TTacticalUnit* unit = nullptr;
    for (;;) {
        if (p == count) {
            ++fRound;
            // Counting rounds here also ends the search: if no unit is in good order or routed,
            // the loop goes round until the limit is reached.
            if (fRound >= kTacRoundLimit) {
                CheckBattleEnd();
                PostNextMove();
                return;
            }
            p = 1;
        } else {
            ++p;
        }
        unit = fUnits[size_t(p - 1)];
        if (unit->fStatus == kTacGoodOrder || unit->fStatus == kTacRouted) break;
    }
    SelectUnit(unit, false);
    TArmyTacUnit* army = AsArmyTacUnit(unit);
    if (unit->fStatus == kTacRouted) {
        FleeTurn(unit);
    } else if (army && army->GetUnitClass() == kTacEngineerClass && army->fMineTarget >= 0) {
        const int target = army->fMineTarget;
        // Read before ContinueMine runs, so that a wall which that call changes still counts as
        // this turn's work.
        const bool wallGone = !IsHex(target) || fHexes[size_t(target)].fFort <= 1;
        ContinueMine(unit);
        // PostNextMove clears fBusy, so a set flag means the turn is still open. Without the test,
        // a turn that ContinueMine had already ended would be given twice.
        if (wallGone && fCurrentUnit == unit && fBusy) {
            // The wall was already gone: the engineer acts as any other unit.
            if (fSides[size_t(unit->fSide)]) fSides[size_t(unit->fSide)]->TakeTurn();
        } else if (fBusy) {
            PostNextMove(); // the mine work took the turn
        }
    } else if (fSides[size_t(unit->fSide)]) {
        fSides[size_t(unit->fSide)]->TakeTurn();
    }
}

void TTacticalBattle::SelectUnit(TTacticalUnit* unit, bool fromNetwork)
{
    (void)fromNetwork; // battles are not shared between machines: nothing is sent
    fSideToMove = unit->fSide;
    fMovePosted = 0; // a unit's turn begins: the move posted before has run
    if (fView) {
        fView->ShowSideCoat(fSideToMove);
        // The unit whose turn is over is redrawn here, while fCurrentUnit still names it.
        if (fCurrentUnit) fView->InvalidateUnit(fCurrentUnit);
        fView->InvalidateUnit(unit);
    }
    // Must be set before SetCurrentUnit, which computes the move range with fMovesLeft as its
    // budget.
    unit->fMovesLeft = unit->GetMoveAllowance();
    // The shot comes back only when the unit's own turn begins. A unit that fires in its turn has
    // none left for reaction fire, and one that used it in reaction cannot fire again until it is
    // selected.
    unit->fMayFire = 1;
    SetCurrentUnit(unit);
}

void TTacticalBattle::SetCurrentUnit(TTacticalUnit* unit)
{
    fCurrentUnit = unit;
    // Computed before the view refreshes its marks, so that they are drawn for the new unit.
    if (unit) ComputeMoveRange(unit);
    if (fView) {
        fView->RefreshMarks();
        fView->SetToolbarUnit(unit);
        if (unit && IsHex(unit->fHex) && ColumnOf(unit->fHex) < fFieldWidth) fView->ScrollToHex(unit->fHex);
        if (unit) fView->InvalidateUnit(unit);
        fView->BlinkCurrentUnit();
    }
}

void TTacticalBattle::SwitchDeployingSide()
{
    fSideToMove = 1 - fSideToMove;
    TTacticalPlayer* side = fSides[size_t(fSideToMove)];
    fCurrentUnit = side ? side->NextUndeployedUnit() : nullptr;
    if (fView) {
        fView->ShowSideCoat(fSideToMove);
        fView->SetToolbarUnit(fCurrentUnit);
        // The field stays where the other side's last unit took it; a side deploying its units must see
        // its own zone, or its clicks fall outside the zone, and on land as much of the enemy as the view
        // holds.
        fView->ScrollToHex(DeploymentZoneHex(fSideToMove));
        ShowFront(fSideToMove);
        fView->RefreshMarks(); // the other side's free hexes are marked now
        fView->Update();
    }
    // Deployment passes back and forth until it reaches a side that has finished or is absent;
    // that call opens the fight.
    if (!side || side->fDeploymentDone)
        BeginFighting();
    else
        side->BeginTurn();
}

void TTacticalBattle::BeginFighting()
{
    for (TTacticalPlayer* side : fSides)
        if (side) side->PrepareForBattle();
    // The turn order is sorted by the framework's list sort, whose pivots are drawn from the run-time
    // generator: units that tie in allowance, experience and initiative come in the order the draws give.
    TList order;
    for (TTacticalUnit* unit : fUnits) order.AddTail(unit);
    order.Sort(
        [](TObject* a, TObject* b, void*) {
            return CompareTacticalUnits(static_cast<TTacticalUnit*>(a), static_cast<TTacticalUnit*>(b));
        },
        nullptr);
    // The list counts from 1, the vector from 0.
    for (size_t i = 0; i < fUnits.size(); ++i) fUnits[i] = static_cast<TTacticalUnit*>(order.At(int32_t(i + 1)));
    fFighting = 1;
    if (fView) {
        fView->SetToolbarMode(true);
        ShowFront(PersonSide()); // the fight opens with both fronts in sight where the view holds them
        fView->RefreshMarks(); // the deployment marks go
        fView->HoldFrame();    // a look at the enemy before the first unit's turn takes the view
    }
    // NextMove looks for the unit after the current one, so naming the last makes the first in the
    // sorted order begin.
    fCurrentUnit = fUnits.empty() ? nullptr : fUnits.back();
    PostNextMove();
}

void TTacticalBattle::RemoveFromTurnOrder(TTacticalUnit* unit)
{
    // Takes the unit out of the turn order only; its hex and its player's list keep it, and the
    // unit is not deleted.
    const auto at = std::find(fUnits.begin(), fUnits.end(), unit);
    if (at != fUnits.end()) fUnits.erase(at);
    if (fCurrentUnit == unit) fCurrentUnit = nullptr;
}

void TTacticalBattle::ResumeDeployment()
{
    for (TTacticalPlayer* side : fSides)
        if (side && !side->fDeploymentDone) side->BeginTurn();
}

// --- The move range, the threat map and the edge distance ---

void TTacticalBattle::ComputeMoveRange(TTacticalUnit* unit)
{
    // A cost of -1 means the hex cannot be reached. The map is cleared before the checks, so with
    // no unit, or one not on the field, nothing is reachable.
    std::fill(fMoveCost.begin(), fMoveCost.end(), int16_t(-1));
    if (!unit || !IsHex(unit->fHex)) return;
    const size_t unitClass = TableClass(unit);
    const int side = unit->fSide;
    // The far edge is the enemy's home edge and may not be entered: the last column for side 0,
    // column 0 for side 1.
    const int barred = side == 0 ? fFieldWidth - 1 : 0;
    const int budget = unit->fMovesLeft;
    // Every step costs 10 or more, so a cheapest-first walk over buckets of 5 points finds the same
    // costs as relaxing the whole field pass after pass.
    constexpr int kBucketSize = 5;
    // A budget of 60 uses buckets 0 to 12, and a cost of 35 goes into bucket 7. No step is cheaper
    // than a bucket is wide, so a step always lands in a later bucket and a bucket is finished
    // before the walk goes on.
    const int lastBucket = std::clamp(budget / kBucketSize, 0, int(fBucketHead.size()) - 1);
    std::fill(fBucketHead.begin(), fBucketHead.begin() + lastBucket + 1, -1);
    int entries = 0;
    auto push = [&](int hex, int cost) {
        const int b = cost / kBucketSize;
        if (b > lastBucket) return;
        fEntryHex[size_t(entries)] = hex;
        fEntryValue[size_t(entries)] = cost;
        fEntryNext[size_t(entries)] = fBucketHead[size_t(b)];
        fBucketHead[size_t(b)] = entries++;
    };
    fMoveCost[size_t(unit->fHex)] = 0;
    push(unit->fHex, 0);
    const auto& stepCost = kTacMoveCost[unitClass];
    // A neighbour whose cost is already no more than the cheapest step beyond this hex gains nothing from
    // it: the walk passes it over before the dearer tests (most neighbours of a reached hex are reached).
    const int cheapest = *std::min_element(stepCost.begin(), stepCost.end());
    const std::array<int, 6>* rows = NeighbourRows();
    auto enemyOn = [&](int hex) {
        if (hex < 0) return false;
        const TTacticalUnit* there = fHexes[size_t(hex)].fUnit;
        return there && there->fSide != side;
    };
    for (int b = 0; b <= lastBucket; ++b) {
        while (fBucketHead[size_t(b)] >= 0) {
            const int entry = fBucketHead[size_t(b)];
            fBucketHead[size_t(b)] = fEntryNext[size_t(entry)];
            const int h = fEntryHex[size_t(entry)];
            const int cost = fEntryValue[size_t(entry)];
            if (fMoveCost[size_t(h)] != cost) continue; // improved since it was queued
            if (h < fRowLength) continue;               // row 0
            const int column = ColumnOf(h);
            if (column >= fFieldWidth || column == barred) continue;
            const std::array<int, 6>& n = rows[size_t(h)];
            for (int d = 0; d < 6; ++d) {
                const int to = n[size_t(d)];
                if (to < fRowLength) continue; // no neighbour (-1), or row 0
                const int old = fMoveCost[size_t(to)];
                // At cost 20 with a cheapest step of 10, a neighbour already reached for 30 or
                // less is skipped.
                if (old != -1 && old <= cost + cheapest) continue;
                const BattleHexRec& rec = fHexes[size_t(to)];
                if (rec.fUnit) continue;
                // A standing wall blocks both sides except at the gates, which let side 1 through.
                // A fallen segment no longer counts and is entered like open ground.
                if (rec.fFort >= 2 && IsStandingWall(to) && !(side == 1 && IsGateHex(to))) continue;
                // Entering a hex costs by its own terrain, not by that of the hex left. Going from
                // cost 20 into terrain of cost 15 makes 35, which must fit the budget.
                const int newCost = stepCost[TableTerrain(rec.fTerrain)] + cost;
                if (newCost > budget) continue;
                if (old != -1 && old <= newCost) continue;
                // The hexes beside the direction of the step touch both its start and its end. An
                // enemy on either one closes the step, so a unit cannot slip past at arm's length
                // and has to go round.
                if (enemyOn(n[size_t((d + 5) % 6)]) || enemyOn(n[size_t((d + 1) % 6)])) continue;
                if (ColumnOf(to) == barred) continue;
                fMoveCost[size_t(to)] = int16_t(newCost);
                // If the entry arrays are full the hex keeps its cost and can be entered, but the
                // walk does not spread from it.
                if (size_t(entries) < fEntryHex.size()) push(to, newCost);
            }
        }
    }
    // Left until the walk is over because spreading the threat overwrites the same buckets and
    // entries.
    ComputeThreatMap(unit);
}

namespace {

// The last threat map of each side, with what it was spread from: the field's shape, the room of the
// queue, and each enemy's hex and level in list order. A map spread from the same is the same, and a
// unit's turn asks for it again and again while the enemy stands still. Kept between battles, so that
// a battle allocates nothing for it.
struct ThreatCache {
    std::vector<int32_t> fSeeds; // empty: none kept
    std::vector<int8_t> fMap;
};
// Indexed by the side that is threatened, not by the side that threatens.
std::array<ThreatCache, 2> sThreatCache;
std::vector<int32_t> sThreatSeeds;

} // namespace

void TTacticalBattle::ComputeThreatMap(TTacticalUnit* unit)
{
    std::fill(fThreat.begin(), fThreat.end(), int8_t(0));
    if (!unit) return;
    constexpr int kTopLevel = 19;
    const TTacticalPlayer* enemies = fSides[size_t(1 - (unit->fSide & 1))];
    if (!enemies) return;
    std::vector<int32_t>& seeds = sThreatSeeds;
    seeds.clear();
    seeds.push_back(fHexCount);
    seeds.push_back(fRowLength);
    seeds.push_back(int32_t(fEntryHex.size()));
    for (const TTacticalUnit* enemy : enemies->fUnits) {
        // Only enemies in good order threaten; routed, destroyed and undeployed ones leave no
        // trace on the map.
        if (enemy->fSide == unit->fSide || enemy->fStatus != kTacGoodOrder || !IsHex(enemy->fHex)) continue;
        seeds.push_back(enemy->fHex);
        // One more than the range, so that the level falls to 0 just out of reach: range 3 gives 4
        // on the enemy's own hex, 1 at distance 3 and 0 at distance 4. A hex that is not 0 is thus
        // within range of some enemy, walls and lines of fire left aside. The cap of 19 covers
        // ranges up to 18.
        seeds.push_back(std::clamp(enemy->GetRange() + 1, 0, kTopLevel));
    }
    ThreatCache& cache = sThreatCache[size_t(unit->fSide & 1)];
    // The seeds are compared in order and in full, so an enemy that moves, routs or changes range
    // makes the map be spread again. The size check keeps a copy from running past the map.
    if (cache.fSeeds == seeds && cache.fMap.size() == fThreat.size()) {
        std::copy(cache.fMap.begin(), cache.fMap.end(), fThreat.begin());
        return;
    }
    SpreadThreat(seeds);
    cache.fSeeds = seeds;
    cache.fMap = fThreat;
}

void TTacticalBattle::SpreadThreat(const std::vector<int32_t>& seeds)
{
    constexpr int kTopLevel = 19;
    std::fill(fBucketHead.begin(), fBucketHead.begin() + kTopLevel + 1, -1);
    int entries = 0;
    auto push = [&](int hex, int level) {
        fEntryHex[size_t(entries)] = hex;
        fEntryNext[size_t(entries)] = fBucketHead[size_t(level)];
        fBucketHead[size_t(level)] = entries++;
    };
    // The first three numbers describe the field and the queue; pairs of hex and level follow.
    for (size_t i = 3; i + 1 < seeds.size(); i += 2) {
        const int hex = seeds[i];
        const int level = seeds[i + 1];
        if (level > fThreat[size_t(hex)]) {
            fThreat[size_t(hex)] = int8_t(level);
            push(hex, level);
        }
    }
    const std::array<int, 6>* rows = NeighbourRows();
    // Highest level first: a hex gets its strongest threat before weaker ones arrive, and those
    // are then passed over. Overlapping threats are not added, the greater one stands.
    for (int level = kTopLevel; level >= 1; --level) {
        while (fBucketHead[size_t(level)] >= 0) {
            const int entry = fBucketHead[size_t(level)];
            fBucketHead[size_t(level)] = fEntryNext[size_t(entry)];
            const int h = fEntryHex[size_t(entry)];
            if (fThreat[size_t(h)] != level) continue;
            for (int to : rows[size_t(h)]) {
                if (to < 0 || fThreat[size_t(to)] >= level - 1) continue;
                fThreat[size_t(to)] = int8_t(level - 1);
                if (size_t(entries) < fEntryHex.size()) push(to, level - 1);
            }
        }
    }
}

// Counts steps from the chosen edge inwards, breadth first, so the first distance written to a hex
// is its shortest. Hexes that cannot reach the edge keep -1.
void TTacticalBattle::ComputeEdgeDistance(bool toLeftEdge)
{
    std::fill(fEdgeDistance.begin(), fEdgeDistance.end(), -1);
    const int edge = toLeftEdge ? 0 : fFieldWidth - 1;
    const int rows = fHexCount / fRowLength;
    size_t head = 0, tail = 0;
    for (int row = 0; row < rows; ++row) {
        const int h = row * fRowLength + edge;
        if (fHexes[size_t(h)].fTerrain == kTacImpassable) continue;
        fEdgeDistance[size_t(h)] = 0;
        fQueue[tail++] = h;
    }
    const std::array<int, 6>* neighbours = NeighbourRows();
    while (head < tail) {
        const int h = fQueue[head++];
        const int next = fEdgeDistance[size_t(h)] + 1;
        for (int to : neighbours[size_t(h)]) {
            if (to < 0 || fEdgeDistance[size_t(to)] != -1) continue;
            const BattleHexRec& rec = fHexes[size_t(to)];
            // Occupied hexes are closed, including that of the unit that wants to leave: away from
            // the edge its own hex reads -1, and its way out must be read from the hexes around
            // it.
            if (rec.fUnit || rec.fTerrain == kTacImpassable) continue;
            // The gates are open only on the way to the right edge, the defender's; towards the
            // left edge a standing wall has no opening.
            if (rec.fFort >= 2 && IsStandingWall(to) && !(!toLeftEdge && IsGateHex(to))) continue;
            fEdgeDistance[size_t(to)] = next;
            fQueue[tail++] = to;
        }
    }
}

// --- Moving ---

void TTacticalBattle::OrderMove(TTacticalUnit* unit, int hex)
{
    MoveAlongPath(unit, hex);
    // Class 7 cannot move and fire in the same turn: an order to move costs it the shot.
    if (unit->GetUnitClass() == 7) unit->fMayFire = 0;
    // HasTarget and CanStillMove look at fCurrentUnit and at the costs MoveAlongPath has just
    // rebuilt, so the unit ordered must be the current one.
    if (unit->fStatus == kTacGoodOrder && fOutcome == kTacUndecided &&
        ((unit->fMayFire && HasTarget()) || CanStillMove()))
        return; // the unit's turn goes on
    PostNextMove();
}

void TTacticalBattle::MoveAlongPath(TTacticalUnit* unit, int target)
{
    if (!IsHex(target) || !IsHex(unit->fHex)) return;
    // The cost map must still be the one computed from the unit's present hex. The path comes back
    // with the target at index 0 and the start at index k, which is why the loop below counts
    // down.
    const int k = FindPath(target, 0, unit->fHex, fPath);
    if (k < 0) return;
    const bool followed = IsFollowed(unit);
    if (followed) fView->FollowAction(unit->fHex, target); // where it stands and where it goes
    int stopped = unit->fHex;
    {
        // Its reach is not marked while it goes (its cost is read when it stops).
        struct Moving {
            uint8_t& flag;
            explicit Moving(uint8_t& f) : flag(f) { flag = 1; }
            ~Moving() { flag = 0; }
        } moving(fUnitMoving);
        for (int i = k; i >= 1; --i) {
            MoveUnit(unit, fPath[size_t(i)], fPath[size_t(i - 1)], false);
            stopped = fPath[size_t(i - 1)];
            // Any reaction shot ends the march, even one that does little harm; the rest of the
            // path is given up and only the way covered so far is paid for.
            if (ReactionFire(stopped)) break;
        }
    }
    // The costs still count from the hex the unit started on, so the stopping hex holds the price
    // of the whole way: 60 moves less a cost of 25 leaves 35. This must come before
    // ComputeMoveRange overwrites the map.
    unit->fMovesLeft -= std::max<int>(fMoveCost[size_t(stopped)], 0);
    if (fView) {
        fView->InvalidateUnit(unit);
        fView->Update();
        if (followed) fView->FollowAction(stopped, -1); // where it came to stand
    }
    if (unit->OnField() && IsHex(unit->fHex)) {
        const int column = ColumnOf(unit->fHex);
        // Stopping on its own side's edge column can take a unit off the field: column 0 for side
        // 0, the last column for side 1.
        const bool onHomeEdge = unit->fSide == 0 ? column == 0 : column >= fFieldWidth - 1;
        if (onHomeEdge) {
            TTacticalPlayer* side = fSides[size_t(unit->fSide & 1)];
            // A routed unit leaves without question. Otherwise the player is asked, but only when
            // there is a view and a player.
            const bool leaves = unit->fStatus == kTacRouted || !fView || !side || side->MayLeaveField(unit);
            if (leaves) {
                const int left = unit->fHex;
                // Noted before the status is overwritten, since afterwards a rout could not be
                // told from an orderly withdrawal.
                unit->fRoutedOff = unit->fStatus == kTacRouted ? 1 : 0;
                fHexes[size_t(left)].fUnit = nullptr;
                unit->fStatus = kTacLeftField;
                unit->fHex = kTacNotDeployed;
                if (fView) fView->InvalidateHex(left); // the hex it left is drawn empty before anything else
                CheckBattleEnd();
            }
        }
    }
    // From the new hex and with the moves left; for a unit no longer on the field this only clears
    // the map.
    ComputeMoveRange(unit);
    if (fView) {
        fView->RefreshMarks();
        fView->Update();
    }
}

// Works back from the target to the start through neighbours of strictly lower cost, so it cannot
// run in circles. Returns the index of the start in the path, or -1 when there is no way or it
// would need more than 64 hexes.
int TTacticalBattle::FindPath(int hex, int depth, int start, std::array<int, 64>& path)
{
    if (depth >= int(path.size())) return -1;
    if (hex == start) {
        path[size_t(depth)] = hex;
        return depth;
    }
    std::array<int, 6> n{};
    GetNeighbours(hex, n);
    std::array<int, 6> candidates{};
    int count = 0;
    const int here = fMoveCost[size_t(hex)];
    for (int to : n)
        if (to >= 0 && fMoveCost[size_t(to)] != -1 && fMoveCost[size_t(to)] < here)
            candidates[size_t(count++)] = to;
    // Puts the candidates in order of preference: lower cost first, at equal cost a hex outside
    // enemy range before one inside it, and otherwise a coin toss. Neighbours costing 20, 30 and
    // 30 are tried with the 20 first, and threat or chance decides between the others.
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            const int ci = candidates[size_t(i)], cj = candidates[size_t(j)];
            const int costI = fMoveCost[size_t(ci)], costJ = fMoveCost[size_t(cj)];
            bool swap = false;
            if (costJ < costI) {
                swap = true;
            } else if (costJ == costI) {
                const bool threatI = fThreat[size_t(ci)] != 0, threatJ = fThreat[size_t(cj)] != 0;
                if (!threatJ && threatI)
                    swap = true;
                else if (threatI == threatJ)
                    swap = (RunTimeRand() & 1) == 1;
            }
            if (swap) std::swap(candidates[size_t(i)], candidates[size_t(j)]);
        }
    }
    // A candidate that leads nowhere returns -1 and the next one is tried. The path is filled in
    // only on the way back from a success, so failed attempts leave nothing behind that counts.
    for (int i = 0; i < count; ++i) {
        const int result = FindPath(candidates[size_t(i)], depth + 1, start, path);
        if (result != -1) {
            path[size_t(depth)] = hex;
            return result;
        }
    }
    return -1;
}

void TTacticalBattle::MoveUnit(TTacticalUnit* unit, int from, int to, bool fromNetwork)
{
    (void)fromNetwork;
    if (!IsHex(from) || !IsHex(to)) return;
    if (fView) fView->InvalidateUnit(unit);
    // The hex's unit pointer and the unit's fHex must agree whenever other code looks at them. The
    // old hex is cleared only if it still holds this unit, so another unit standing there is not
    // wiped out.
    if (fHexes[size_t(from)].fUnit == unit) fHexes[size_t(from)].fUnit = nullptr;
    if (fView) {
        fView->StopBlinking();
        if (fLastAction != kTacClickDig) fView->AnimateMove(unit, from, to);
    }
    fHexes[size_t(to)].fUnit = unit;
    unit->fHex = to;
    if (fView) {
        fView->InvalidateUnit(unit);
        fView->InvalidateHex(to);
        fView->BlinkCurrentUnit();
    }
}

// Every enemy in good order that still has its shot and can reach the hex fires at the unit there,
// one after another, until it has no strength left. ResolveFire uses up each shooter's shot, so a
// second unit passing by meets only those who have not fired.
bool TTacticalBattle::ReactionFire(int hex)
{
    if (!IsHex(hex)) return false;
    TTacticalUnit* target = fHexes[size_t(hex)].fUnit;
    if (!target) return false;
    TTacticalPlayer* enemies = fSides[size_t(1 - (target->fSide & 1))];
    if (!enemies) return false;
    bool fired = false;
    for (TTacticalUnit* enemy : enemies->fUnits) {
        if (target->fStrength <= 0) break;
        if (enemy->fStatus != kTacGoodOrder || !enemy->fMayFire || !IsHex(enemy->fHex)) continue;
        if (!InRange(enemy->fHex, hex, TacLineOfFireFlag(enemy), enemy->GetRange())) continue;
        ResolveFire(enemy, hex);
        if (fView) fView->InvalidateUnit(enemy);
        fired = true;
    }
    return fired;
}

// --- Fire ---

bool TTacticalBattle::InRange(int from, int to, int lineOfFireFlag, int range) const
{
    if (!IsHex(from) || !IsHex(to)) return false;
    if (HexDistance(from, to) > range) return false;
    return InRangeWithin(from, to, lineOfFireFlag);
}

bool TTacticalBattle::InRangeWithin(int from, int to, int lineOfFireFlag) const
{
    if (!IsHex(from) || !IsHex(to)) return false;
    const BattleHexRec& target = fHexes[size_t(to)];
    // An engineer on a hex with fTrench set can be fired at only from a neighbouring hex, whatever
    // the shooter's range.
    if (target.fUnit && target.fUnit->GetUnitClass() == kTacEngineerClass && target.fTrench != 0 &&
        !IsNeighbour(from, to))
        return false;
    if (lineOfFireFlag && fFortLevel >= 2) { // only a fort of level 2 or more has a wall
        const int w = FindWallCrossing(to, from);
        // A standing wall in the line stops the shot, with two exceptions: the target is no
        // further back than the column just behind the wall, or the shooter stands in that column.
        // On a field 20 wide the wall is column 14 and the column behind it 15.
        if (w != 0 && IsStandingWall(w))
            return ColumnOf(to) <= fFieldWidth - 5 || ColumnOf(from) == fFieldWidth - 5;
    }
    return true;
}

int TTacticalBattle::FindWallCrossing(int hexA, int hexB) const
{
    if (!IsHex(hexA) || !IsHex(hexB)) return 0;
    int r1 = RowOf(hexA), r2 = RowOf(hexB);
    // Doubled coordinates turn the half-hex shift of odd rows into whole numbers: column 16 in row
    // 7 has x = 33 and y = 14.
    int x1 = 2 * ColumnOf(hexA) + (r1 & 1), x2 = 2 * ColumnOf(hexB) + (r2 & 1);
    int y1 = 2 * r1, y2 = 2 * r2;
    const int wallX = 2 * fFieldWidth - 12;
    // 0 stands for no crossing. It cannot be mistaken for a wall hex, because the wall does not
    // run through column 0.
    if (x1 == x2) return 0;
    // Ordered by x, so the crossing comes out the same whichever end fires.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (wallX < x1 || wallX > x2) return 0;
    if (y1 == y2) return (y1 / 2) * fRowLength + WallColumn();
    // From x 20, y 8 to x 33, y 14 with the wall at x 28, the line meets it at y = 8 + 8 * 6 / 13,
    // about 11.7. Half of that is 5.8, and the cut to a whole number gives row 5.
    const float y = float(y1) + float(wallX - x1) * float(y2 - y1) / float(x2 - x1);
    const int row = -int(-0.5f * y);
    return row * fRowLength + WallColumn();
}

void TTacticalBattle::ResolveFire(TTacticalUnit* attacker, int hex)
{
    if (!attacker || !IsHex(hex) || !IsHex(attacker->fHex)) return;
    TTacticalUnit* target = fHexes[size_t(hex)].fUnit;
    // An empty hex with a standing wall is a target in itself; with a unit on it, the unit is
    // fired at.
    const bool wallShot = IsStandingWall(hex) && !target;
    const int w = FindWallCrossing(hex, attacker->fHex);
    const bool adjacent = IsNeighbour(attacker->fHex, hex) && !IsStandingWall(w);
    const size_t attackerClass = TableClass(attacker);
    // Each experience level adds a tenth: firepower 100 at level 3 counts as 130. With strength
    // 100 on ground of factor 1 the shot is then 13000.
    float f = (1.0f + 0.1f * float(attacker->fExperienceLevel)) * Firepower(attacker);
    if (adjacent) f *= kTacAdjacentFactor[attackerClass];
    const float shot =
        float(attacker->fStrength) * f *
        kTacShooterTerrain[attackerClass][TableTerrain(fHexes[size_t(attacker->fHex)].fTerrain)];
    if (wallShot) {
        // A shot whose line meets no wall column has no segment to lower.
        if (w != 0) DamageWall(w, int(0.001f * shot));
        if (fView) {
            fView->ScrollToHex(hex);
            fView->PlaySound(kTacFireSound[TableKind(attacker)]);
            fView->PlayRaisedHexAnimation(hex, kTacAnimWallHit, 6);
        }
        return;
    }
    if (!target) return;
    const size_t targetClass = TableClass(target);
    // Taking that shot of 13000 at a vulnerability of 0.002 on open ground gives 26 casualties.
    float casualties = kTacTargetTerrain[targetClass][TableTerrain(fHexes[size_t(hex)].fTerrain)] *
                       target->GetVulnerability() * shot;
    if (IsStandingWall(w)) {
        // The wall is worn by a thousandth of the shot, here 13. The cover below still applies if
        // this very shot brings the segment down, because the wall was tested before.
        if (TacLineOfFireFlag(attacker) == 0) DamageWall(w, int(0.001f * shot));
        casualties *= kTacFortCover[targetClass][TableFort(fHexes[size_t(w)].fFort)];
    }
    // Fort value 1 shelters the unit on the hex itself, but not from a neighbour, who fires at it
    // from close by.
    if (fHexes[size_t(hex)].fFort == 1 && HexDistance(attacker->fHex, hex) > 1)
        casualties *= kTacFortCover[targetClass][1];
    const float shock = GetShockFactor(target->fSide) * casualties;
    const TArmyTacUnit* armyTarget = AsArmyTacUnit(target);
    const bool overrun = adjacent && (targetClass == 6 || targetClass == 7) && attackerClass < 4 &&
                         armyTarget && float(armyTarget->fMorale) < shock;
    ApplyFire(attacker, target, hex, int(casualties), int(shock), overrun, false);
    if (TTacticalPlayer* side = fSides[size_t(target->fSide & 1)]) side->fSkip = 0;
}

float TTacticalBattle::GetShockFactor(int side) const
{
    float m = 2.0f;
    const TTacticalPlayer* player = fSides[size_t(side & 1)];
    if (!player) return m;
    for (const TTacticalUnit* unit : player->fUnits) {
        if (unit->fKind < kFirstCommanderKind || unit->fStatus != kTacGoodOrder) continue;
        const float lowered = 1.8f - 0.2f * float(unit->fExperienceLevel);
        if (lowered < m) m = lowered;
    }
    return m;
}

void TTacticalBattle::ApplyFire(TTacticalUnit* attacker, TTacticalUnit* target, int hex, int casualties,
                                int shock, bool overrun, bool fromNetwork)
{
    (void)overrun, (void)fromNetwork; // only a network notice would carry them
    if (!target) return;
    // A shot of the computer's is seen from the shooter to the target before it strikes; the person's own
    // shots, at the target.
    const bool followed = fView && IsFollowed(attacker) && IsHex(attacker->fHex);
    if (followed) fView->FollowAction(attacker->fHex, hex);
    target->TakeFire(casualties, shock);
    if (fView) {
        if (!followed) fView->ScrollToHex(hex);
        fView->PlaySound(kTacFireSound[TableKind(attacker)]);
        const int attackerClass = attacker->GetUnitClass();
        if (attackerClass == 6 || attackerClass == 7 || attacker->fKind == 21)
            fView->PlayHexAnimation(hex, kTacAnimHeavyBlast, 6);
        else
            fView->PlayHexAnimation(hex, kTacAnimMusketry, 3);
        fView->InvalidateHex(hex);
    }
    if (target->fStatus == kTacDestroyed) {
        if (fView) {
            fView->InvalidateHex(hex);
            fView->InvalidateUnit(target);
        }
        // The hex is freed at once, so that later moves and shots do not meet a unit that is gone.
        if (IsHex(hex) && fHexes[size_t(hex)].fUnit == target) fHexes[size_t(hex)].fUnit = nullptr;
        target->fHex = kTacOffField;
    }
    // Covers ordered and reaction fire alike, since both arrive here through ResolveFire.
    attacker->fMayFire = 0;
    CheckBattleEnd();
}

void TTacticalBattle::Attack(TTacticalUnit* unit, int hex)
{
    ResolveFire(unit, hex);
    const int unitClass = unit->GetUnitClass();
    // Classes 4 and 5 may fire and then move on; for the other classes a shot ends the turn.
    if ((unitClass == 4 || unitClass == 5) && CanStillMove() && fOutcome == kTacUndecided) return;
    PostNextMove();
}

bool TTacticalBattle::HasTarget() const
{
    const TTacticalUnit* c = fCurrentUnit;
    if (!c || !IsHex(c->fHex)) return false;
    const int unitClass = c->GetUnitClass();
    // A commander does not shoot: its targets are units of its own side on neighbouring hexes.
    if (unitClass == kTacCommanderClass) {
        std::array<int, 6> n{};
        GetNeighbours(c->fHex, n);
        for (int h : n)
            if (h >= 0 && fHexes[size_t(h)].fUnit && fHexes[size_t(h)].fUnit->fSide == c->fSide) return true;
        return false;
    }
    if (unitClass == kTacEngineerClass || !c->fMayFire) return false;
    const TTacticalPlayer* enemies = fSides[size_t(1 - (c->fSide & 1))];
    if (!enemies) return false;
    for (const TTacticalUnit* enemy : enemies->fUnits)
        if (IsHex(enemy->fHex) && InRange(c->fHex, enemy->fHex, TacLineOfFireFlag(c), c->GetRange()))
            return true;
    return false;
}

// Looking at the neighbours is enough, because a longer way has to begin with one of them. Relies
// on a cost map computed for the current unit where it stands now.
bool TTacticalBattle::CanStillMove() const
{
    const TTacticalUnit* c = fCurrentUnit;
    if (!c || !IsHex(c->fHex)) return false;
    std::array<int, 6> n{};
    GetNeighbours(c->fHex, n);
    for (int h : n)
        if (h >= 0 && fMoveCost[size_t(h)] != -1 && fMoveCost[size_t(h)] <= c->fMovesLeft) return true;
    return false;
}

// Tells whether the hex is within reach at all, even if the unit has already used its shot;
// CanFireAt asks for the shot as well.
bool TTacticalBattle::CanHit(const TTacticalUnit* unit, int hex) const
{
    return unit && InRange(unit->fHex, hex, TacLineOfFireFlag(unit), unit->GetRange());
}

bool TTacticalBattle::CanFireAt(const TTacticalUnit* unit, int hex) const
{
    return unit && unit->fMayFire && InRange(unit->fHex, hex, TacLineOfFireFlag(unit), unit->GetRange());
}

// --- Deployment ---

void TTacticalBattle::DeployUnit(TTacticalUnit* unit, int hex, bool fromNetwork)
{
    (void)fromNetwork;
    if (!unit || !IsHex(hex)) return;
    // The hex the unit held before is not cleared, so a unit being placed anew must first go
    // through TakeUnitOffField.
    fHexes[size_t(hex)].fUnit = unit;
    unit->fHex = hex;
    const TArmyTacUnit* army = AsArmyTacUnit(unit);
    // A unit with fFortFlag brings its own cover, fort value 1, but only on a field without a
    // fort. The hexes around are redrawn along with it.
    if (army && army->fFortFlag && fFortLevel == 0) {
        fHexes[size_t(hex)].fFort = 1;
        if (fView) {
            std::array<int, 6> n{};
            GetNeighbours(hex, n);
            for (int h : n)
                if (h >= 0) fView->InvalidateHex(h);
        }
    }
    if (fView) fView->InvalidateUnit(unit);
}

bool TTacticalBattle::IsDeployHex(int hex) const
{
    if (!IsHex(hex) || RowOf(hex) < 1) return false;
    const BattleHexRec& rec = fHexes[size_t(hex)];
    if (rec.fTerrain == kTacImpassable || rec.fUnit) return false;
    const int column = ColumnOf(hex);
    // Depends on whose turn it is to deploy. On a field 20 wide, side 0 has columns 3 to 5 and
    // side 1 has columns 15 to 17.
    if (fSideToMove == 0) return column >= 3 && column <= 5;
    return column >= fFieldWidth - 5 && column <= fFieldWidth - 3;
}

int TTacticalBattle::DeploymentZoneHex(int side) const
{
    // The middle row, the middle of the side's three columns.
    const int zoneColumn = side == 0 ? 4 : fFieldWidth - 4;
    return (fHexCount / fRowLength / 2) * fRowLength + zoneColumn;
}

// Counts free hexes only, and only for the side now deploying, so the number falls as its units
// are placed.
int TTacticalBattle::CountDeployHexes() const
{
    int count = 0;
    for (int h = 0; h < fHexCount; ++h)
        if (IsDeployHex(h)) ++count;
    return count;
}

void TTacticalBattle::TakeUnitOffField(int hex)
{
    if (!IsHex(hex)) return;
    TTacticalUnit* unit = fHexes[size_t(hex)].fUnit;
    if (!unit) return;
    // Redrawn while the unit still knows its hex; afterwards its old place could not be found.
    if (fView) fView->InvalidateUnit(unit);
    unit->fHex = kTacNotDeployed;
    fHexes[size_t(hex)].fUnit = nullptr;
}

TTacticalUnit* TTacticalBattle::FindUnitBySerial(int32_t serial) const
{
    // 0 stands for no serial, so it must not match a map unit that has none.
    if (serial == 0) return nullptr;
    for (TTacticalUnit* unit : fUnits) {
        const TArmyTacUnit* army = AsArmyTacUnit(unit);
        if (army && army->fMapUnit && army->fMapUnit->fSerial == serial) return unit;
    }
    return nullptr;
}
