/*
 * Turns two army stacks and a province's battlefield type into a tactical land battle, and carries
 * its result back to the army manager. Setup makes the two sides, loads the terrain and wall, and
 * opens a battle screen only if a person commands a side. Deployment then runs through DeployAt,
 * and EndBattle passes both stacks to ApplyBattleResult at most once. The stacks belong to the
 * caller, except those that Read builds, which the battle frees itself. Write and Read must agree
 * on field order; a battle that is read back goes through Setup again and restarts from
 * deployment.
 */
#include "military/UArmyBattle.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "framework/USoundPlayer.h"
#include "military/UArmyMgr.h"
#include "military/UArmyPlayer.h"
#include "platform/McAppStream.h"
#include "platform/WAssetMgr.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/hooks/WorldHooks.h"
#include "world/hooks/WorldPromptHooks.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TMilitaryUnit.h"

const os::RuntimeClass TArmyBattle::kRuntimeClass =
    os::DeclareClass<TArmyBattle, TTacticalBattle>("TArmyBattle");
static const os::ClassRegistrar sRegisterTArmyBattle(TArmyBattle::kRuntimeClass);

// Indexed by the battle's fort value, not the province's fort level. Values 0 and 1 have no wall;
// StartLandBattle passes level + 1, so province levels 1, 2 and 3 give segments of 500, 750 and
// 1000.
const std::array<int32_t, 5> kFortWallStrength = {0, 0, 500, 750, 1000};

LandBattleScreenHooks gLandBattleScreenHooks;

namespace {

// Item of the battle strings: a damaged battlefield file ([1] its name).
constexpr int kItemDamagedBattlefield = 59;
constexpr int kMessagePicture = 1;
constexpr int kMaxRecordUnits = 4096; // more than any two stacks hold: a larger count is damage

// The range check keeps an owner of -1, which a missing stack gives, from indexing gGreatPowers. A
// power slot that is empty counts as not a person.
bool IsPersonPower(int country)
{
    if (country < 0 || country >= kNumGreatPowers) return false;
    const TGreatPower* power = gGreatPowers[country];
    return power && power->fHuman;
}

// Gives 0 for a null unit, a unit that is no army unit, or one without a map unit. Read takes 0 as
// "no unit" and looks nothing up for it.
int32_t SerialOf(const TTacticalUnit* unit)
{
    const TArmyTacUnit* army = AsArmyTacUnit(unit);
    return army && army->fMapUnit ? army->fMapUnit->fSerial : 0;
}

} // namespace

// --- Battlefield files ---------------------------------------------------------------------------------

std::string BattlefieldFileName(int battlefield)
{
    // A type out of range is clamped rather than refused: type 0 gives data/001.tab, and type 9 is
    // clamped to 3 and gives data/004.tab.
    char name[32];
    std::snprintf(name, sizeof name, "data/%03d.tab", std::clamp(battlefield, 0, kBattlefieldTypes - 1) + 1);
    return name;
}

bool ParseBattlefieldFile(std::span<const uint8_t> bytes, BattlefieldTerrain& terrain, std::string& error)
{
    // The caller's terrain is open ground from here on and is replaced only after the last byte
    // has passed, so a file that fails halfway leaves no partial field.
    terrain.fill(0);
    if (bytes.size() != size_t(kBattlefieldFileSize)) {
        error = "a battlefield file holds " + std::to_string(kBattlefieldFileSize) + " bytes, this one " +
                std::to_string(bytes.size());
        return false;
    }
    BattlefieldTerrain read{};
    for (int row = 0; row < kTacLandRows; ++row) {
        for (int column = 0; column < kTacLandRowLength; ++column) {
            // The signed cast makes bytes from 128 up negative, so the lower bound rejects them
            // too: 200 becomes -56.
            const int8_t value = int8_t(bytes[size_t(row * kBattlefieldFileRowSize + column)]);
            if (value < 0 || value > kTacImpassable) {
                error = "row " + std::to_string(row) + ", column " + std::to_string(column) +
                        " holds terrain " + std::to_string(value) + ", not 0-4";
                return false;
            }
            // File rows are 30 bytes long and terrain rows 29, so the two indexes drift apart: row
            // 2, column 3 is byte 63 of the file but entry 61 of the terrain. The separator in
            // column 29 is never looked at.
            read[size_t(row * kTacLandRowLength + column)] = value;
        }
    }
    terrain = read;
    return true;
}

BattlefieldRead ReadBattlefieldFile(int battlefield, BattlefieldTerrain& terrain, std::string& error)
{
    terrain.fill(0);
    const std::string name = BattlefieldFileName(battlefield);
    if (!gAssetMgr) {
        error = name + " is missing";
        return BattlefieldRead::kMissing;
    }
    std::unique_ptr<TDataTable> table = gAssetMgr->OpenDataTable(name);
    if (!table || !table->IsOpen()) {
        error = name + " is missing";
        return BattlefieldRead::kMissing;
    }
    const int64_t length = gAssetMgr->GetDataTableLength(table.get());
    // One byte more than a file holds tells a longer file from a whole one.
    std::vector<uint8_t> bytes(size_t(kBattlefieldFileSize + 1));
    // Goes in as the room in the buffer; afterwards it is taken as the number of bytes read, and
    // the buffer is cut to it. The exact size check in ParseBattlefieldFile depends on that cut.
    int32_t got = int32_t(bytes.size());
    if (length > 0)
        gAssetMgr->ReadDataTable(table.get(), bytes.data(), got);
    else
        got = 0;
    gAssetMgr->CloseDataTable(table);
    bytes.resize(size_t(std::max(0, got)));
    // A table with no length arrives here as zero bytes and fails the size check, so it is
    // reported as damaged, not as missing.
    if (!ParseBattlefieldFile(bytes, terrain, error)) {
        error = name + ": " + error;
        return BattlefieldRead::kDamaged;
    }
    return BattlefieldRead::kRead;
}

// --- The battle ---------------------------------------------------------------------------------------

TArmyBattle::~TArmyBattle()
{
    // The battle screen's view outlives the battle: it lets go of it and its units.
    if (fView) fView->ForgetBattle();
    fView = nullptr;
    // The sides (freed by the base) do not own the stacks.
    for (TArmyStack*& stack : fReadStacks) {
        if (stack) stack->Free();
        stack = nullptr;
    }
}

void TArmyBattle::Init()
{
    fUnits.clear();
    fUnits.reserve(20);
}

void TArmyBattle::Setup(TArmyStack* attacker, TArmyStack* defender, int battlefield, int fortLevel,
                        int province)
{
    // LayTerrain sizes the hex array from fHexCount and steps through it by fRowLength, so both
    // must be set before LoadBattlefield.
    fHexCount = kTacLandHexCount;
    fRowLength = kTacLandRowLength;
    bool attackerPerson = false;
    bool defenderPerson = false;
    // A side goes to a person only when option 0 is on, the network role is 0 and a screen hook is
    // installed. If one of these is missing, both flags stay false and no screen is opened.
    if (gSimMgr && gSimMgr->fOptions[0] != 0 && gSimMgr->fNetworkRole == 0 &&
        gLandBattleScreenHooks.fOpenBattleScreen) {
        attackerPerson = attacker && IsPersonPower(attacker->fOwner);
        defenderPerson = defender && IsPersonPower(defender->fOwner);
    }
    auto* attackerSide = new TArmyPlayer;
    attackerSide->Init(attacker, true, attackerPerson, attacker ? attacker->fOwner : -1);
    auto* defenderSide = new TArmyPlayer;
    defenderSide->Init(defender, false, defenderPerson, defender ? defender->fOwner : -1);
    SetPlayers(attackerSide, defenderSide);
    fProvince = province;
    LoadBattlefield(battlefield, fortLevel);
    fBattlefield = battlefield;
    // The stored value is clamped because the record writes it as a single byte and Read refuses
    // values from kTacFortValues up.
    fFortLevel = uint8_t(std::clamp(fortLevel, 0, kTacFortValues - 1));
    if (attackerPerson || defenderPerson) {
        gAutoPlayTurns = 0;
        // The hook receives the battle itself, so it is called last, once the sides, the field and
        // the fort value are in place.
        fView = gLandBattleScreenHooks.fOpenBattleScreen(*this);
        if (!fView) {
            // No screen to command from: the computer fights both sides.
            for (TTacticalPlayer* side : fSides) {
                side->fPerson = 0;
                side->fAutomatic = 1;
            }
        }
    }
}

void TArmyBattle::LoadBattlefield(int battlefield, int fortLevel)
{
    // Starts as open ground, which is what gets laid when the file cannot be used.
    BattlefieldTerrain terrain{};
    std::string error;
    // A missing file was already reported by the asset manager; a damaged one is told about. Either way
    // the battle is fought on open ground.
    if (ReadBattlefieldFile(battlefield, terrain, error) == BattlefieldRead::kDamaged) {
        std::string text;
        if (gSimMgr) gSimMgr->GetListString(kTacBattleStrings, kItemDamagedBattlefield, text);
        std::string shown;
        FormatText(shown, text, {BattlefieldFileName(battlefield)});
        WorldPromptHooks().ShowMessageBox(shown, kMessagePicture);
    }
    LayTerrain(terrain, fortLevel);
}

void TArmyBattle::LayTerrain(const BattlefieldTerrain& terrain, int fortLevel)
{
    if (fHexes.size() != size_t(fHexCount)) fHexes.assign(size_t(fHexCount), BattleHexRec{});
    const int w = fFieldWidth;
    // The file columns left out on the left. With a field 20 hexes wide, skip is 9: file column 9
    // lands in the first hex of the row, column 28 in the twentieth, and the other nine hexes of
    // the row are reset.
    const int skip = kTacLandRowLength - w;
    for (int row = 0; row < kTacLandRows; ++row) {
        int hex = row * fRowLength;
        for (int c = skip; c < kTacLandRowLength; ++c, ++hex) {
            BattleHexRec& rec = fHexes[size_t(hex)];
            rec = BattleHexRec{};
            // The test uses the file column, not the hex column, so the fort's inside is the same
            // five columns, 24 to 28, whatever the field's width.
            rec.fTerrain = (fortLevel >= 2 && c >= 24) ? 0 : terrain[size_t(row * kTacLandRowLength + c)];
        }
        for (; hex < (row + 1) * fRowLength; ++hex) fHexes[size_t(hex)] = BattleHexRec{};
    }
    // Cleared even when no wall follows, so a field laid again without a fort keeps no strength
    // from the earlier one.
    fWallStrength.fill(0);
    if (fortLevel >= 2 && fortLevel < kTacFortValues)
        BuildWall(fortLevel, kFortWallStrength[size_t(fortLevel)]);
}

// Places one unit for the deploying side and selects that side's next one. A null unit or a hex
// outside the deployment area changes nothing, so the same unit can be tried again.
void TArmyBattle::DeployAt(TTacticalUnit* unit, int hex)
{
    if (!unit || !IsDeployHex(hex)) return;
    TTacticalPlayer* side = fSides[size_t(fSideToMove & 1)];
    if (!side) return;
    DeployUnit(unit, hex, false);
    SetCurrentUnit(side->NextUndeployedUnit());
    // Move costs belong to the unit that was current before, so they are all reset to -1 once the
    // selection changes.
    std::fill(fMoveCost.begin(), fMoveCost.end(), int16_t(-1));
    if (fView) fView->RefreshMarks();
    // Checked only after the unit is placed and the next one looked up. A side that is done hands
    // deployment over; otherwise the toolbar shows the newly selected unit.
    if (side->fDeploymentDone)
        SwitchDeployingSide();
    else if (fView)
        fView->SetToolbarUnit(fCurrentUnit);
}

void TArmyBattle::EndBattle(bool attackerWon)
{
    fOutcome = kTacAttackerWon; // the battle has ended
    if (gSoundPlayer) gSoundPlayer->StopMusic(false);
    if (fView) {
        fView->SetToolbarSecondUnit(nullptr);
        fView->SetToolbarUnit(nullptr);
    }
    // The result goes to the manager once, and only while this is the battle it waits on.
    if (fResultHandedOver || !gArmyMgr || gArmyMgr->fPendingBattle != this) return;
    // Set before the call below, because ApplyBattleResult goes straight on to the next stack and
    // may start another battle before it returns; a second EndBattle on this battle then stops at
    // the check above.
    fResultHandedOver = true;
    const TArmyPlayer* attacker = AsArmyPlayer(fSides[0]);
    const TArmyPlayer* defender = AsArmyPlayer(fSides[1]);
    if (!attacker || !defender || !attacker->fStack || !defender->fStack) return;
    gArmyMgr->ApplyBattleResult(attacker->fStack, defender->fStack, attackerWon, fProvince);
}

// --- The battle record --------------------------------------------------------------------------------

void TArmyBattle::Write(TStream& s) const
{
    // Read takes these fields in exactly this order and width, so a change here needs the same
    // change there. Hex positions and wall strength are not recorded, since a battle read back
    // begins at deployment.
    s.WriteLong(fSideToMove);
    s.WriteLong(fFighting);
    for (int side = 0; side < 2; ++side) {
        const TArmyPlayer* player = AsArmyPlayer(fSides[size_t(side)]);
        const TArmyStack* stack = player ? player->fStack : nullptr;
        // A side without a stack still writes three values, all -1, which keeps the record's
        // layout fixed.
        s.WriteLong(stack ? stack->fOwner : -1);
        s.WriteLong(stack ? stack->fTarget : -1);
        s.WriteLong(stack ? stack->fOrigin : -1);
    }
    s.WriteShort(int32_t(fUnits.size()));
    for (const TTacticalUnit* unit : fUnits) {
        s.WriteLong(SerialOf(unit));
        s.WriteLong(unit->fSide);
        s.WriteShort(unit->fInitiative);
    }
    s.WriteLong(SerialOf(fCurrentUnit));
    s.WriteLong(fProvince);
    s.WriteLong(fOutcome);
    s.WriteChar(fFortLevel);
    s.WriteLong(fLastAction);
    s.WriteLong(fBattlefield);
}

void TArmyBattle::Read(TStream& s)
{
    struct Entry {
        TMilitaryUnit* fMapUnit;
        int32_t fSide;
        int16_t fInitiative;
    };
    const int32_t sideToMove = s.ReadLong();
    const int32_t fighting = s.ReadLong();
    std::array<std::array<int32_t, 3>, 2> stacks{};
    for (auto& stack : stacks)
        for (int32_t& value : stack) value = s.ReadLong();
    const int16_t count = s.ReadShort();
    // The count is checked before it sizes the vector, so a damaged record cannot ask for a huge
    // or negative reserve.
    if (s.Failed() || count < 0 || count > kMaxRecordUnits) {
        s.SetFailed();
        return;
    }
    std::vector<Entry> entries;
    entries.reserve(size_t(count));
    for (int i = 0; i < count && !s.Failed(); ++i) {
        const int32_t serial = s.ReadLong();
        const int32_t side = s.ReadLong();
        const int16_t initiative = s.ReadShort();
        // A unit that is gone since the record was made is left out: nothing refers to it.
        TMilitaryUnit* map = serial != 0 ? FindMilitaryUnitBySerial(serial) : nullptr;
        if (!s.Failed() && map) entries.push_back({map, side, initiative});
    }
    const int32_t currentSerial = s.ReadLong();
    const int32_t province = s.ReadLong();
    const int32_t outcome = s.ReadLong();
    const int fortLevel = s.ReadChar();
    const int32_t lastAction = s.ReadLong();
    const int32_t battlefield = s.ReadLong();
    // Everything has been read by now and nothing in the battle has changed yet, so a record
    // refused here leaves the battle as it was.
    if (s.Failed() || fortLevel >= kTacFortValues || outcome < kTacUndecided || outcome > kTacDefenderWon ||
        battlefield < 0 || battlefield >= kBattlefieldTypes) {
        s.SetFailed();
        return;
    }
    (void)sideToMove, (void)fighting;
    for (int side = 0; side < 2; ++side) {
        if (fReadStacks[size_t(side)]) fReadStacks[size_t(side)]->Free();
        auto* stack = new TArmyStack;
        stack->Init(stacks[size_t(side)][0], stacks[size_t(side)][1], stacks[size_t(side)][2]);
        fReadStacks[size_t(side)] = stack;
    }
    // A stack adds at its front: the entries go in from the last, so each side keeps the recorded order.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const Entry& entry = *it;
        const int owner = entry.fMapUnit->fOwner;
        // The side follows the map unit's present owner, not the recorded side. With recorded
        // owners 2 and 5, a unit of country 2 joins the first stack, and a unit of anyone else
        // joins the second.
        fReadStacks[owner == stacks[0][0] ? 0 : 1]->AddUnit(entry.fMapUnit);
    }
    // The battle starts again from deployment (side to move, fighting, outcome and current unit as a new
    // battle has them); the units keep their recorded initiatives.
    (void)currentSerial, (void)outcome;
    Setup(fReadStacks[0], fReadStacks[1], battlefield, fortLevel, province);
    // Comes after Setup so that nothing done there can replace the recorded value; the same goes
    // for the initiatives below.
    fLastAction = lastAction;
    for (TTacticalUnit* unit : fUnits) {
        // The tactical units come from the new Setup, so the map unit's serial is what ties each
        // one to its recorded entry.
        const int32_t serial = SerialOf(unit);
        for (const Entry& entry : entries)
            if (entry.fMapUnit->fSerial == serial) unit->fInitiative = entry.fInitiative;
    }
}
