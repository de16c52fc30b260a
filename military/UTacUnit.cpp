/*
 * Keeps the figures and condition of battle units and carries a battle from one move to the next.
 * A land unit is filled from its map unit by Init and then worn down by TakeFire, which sets the
 * status that tells whether it is still on the field; the map unit is only read here. Allowance,
 * range and category come from tables indexed by kind, and CompareTacticalUnits ranks units by
 * allowance first. TNextMoveCommand runs later than it is posted, so it first checks that its
 * battle is still the current one, then closes a decided battle or calls NextMove.
 */
#include "military/UTacUnit.h"

#include "military/UTacBattle.h"
#include "military/UTacPlayer.h"
#include "world/units/TMilitaryUnit.h"
#include "world/units/UnitTables.h"

const os::RuntimeClass TTacticalUnit::kRuntimeClass =
    os::DeclareClass<TTacticalUnit, TObject>("TTacticalUnit");
// Registers during static initialisation, and stands after the class record it takes because
// definitions in one file are initialised in order.
static const os::ClassRegistrar sRegisterTTacticalUnit(TTacticalUnit::kRuntimeClass);
const os::RuntimeClass TArmyTacUnit::kRuntimeClass =
    os::DeclareClass<TArmyTacUnit, TTacticalUnit>("TArmyTacUnit");
static const os::ClassRegistrar sRegisterTArmyTacUnit(TArmyTacUnit::kRuntimeClass);
const os::RuntimeClass TNextMoveCommand::kRuntimeClass =
    os::DeclareClass<TNextMoveCommand, TCommand>("TNextMoveCommand");
static const os::ClassRegistrar sRegisterTNextMoveCommand(TNextMoveCommand::kRuntimeClass);

// The tables share one index, the kind, so a kind is changed in the same place of each: kind 21
// has range 12, allowance 90 and category 3.
const std::array<int32_t, kTacKindCount> kTacRange = {5,  5,  5,  5,  3,  3,  9,  11, 8,  8, 8, 8,  5, 5, 12,
                                                      14, 10, 10, 10, 10, 10, 12, 15, 17, 5, 8, 10, 0, 0, 0};
const std::array<int16_t, kTacKindCount> kTacMoveAllowance = {40,  60, 40,  40, 110, 90, 50, 30, 40, 60,
                                                              40,  40, 110, 90, 60,  30, 50, 70, 50, 40,
                                                              110, 90, 80,  30, 40,  40, 50, 90, 90, 90};
const std::array<int16_t, kTacKindCount> kTacKindCategory = {0, 0, 0, 0, 1, 1, 2, 2, 0, 0, 0, 0, 1, 1, 2,
                                                             2, 0, 0, 0, 0, 1, 3, 2, 2, 4, 4, 4, 4, 4, 4};

int TacUnitClass(int kind)
{
    return IsTacKind(kind) ? kUnitClassByKind[kind] : -1;
}

int TacCategory(int kind)
{
    return IsTacKind(kind) ? kTacKindCategory[size_t(kind)] : -1;
}

void TTacticalUnit::TakeFire(int casualties, int shock)
{
    (void)shock;
    fStrength -= casualties;
    if (fStrength <= 0) {
        fStrength = 0;
        fStatus = kTacDestroyed;
    }
}

// The allowance is virtual and depends on fKind, so the kind must be set before this runs.
// Strength, side and initiative are left as they are.
void TTacticalUnit::Init()
{
    fHex = kTacNotDeployed;
    fMayFire = 0;
    fStatus = kTacGoodOrder;
    fMovesLeft = GetMoveAllowance();
    fWorkValue = 0;
    fRememberedTarget = nullptr;
}

void TArmyTacUnit::Init(TMilitaryUnit* mapUnit)
{
    fMapUnit = mapUnit;
    fKind = mapUnit ? mapUnit->fKind : 0;
    TTacticalUnit::Init();
    // Without a map unit this remains a kind 0 unit with its allowance of 40; strength, morale and
    // owner keep their earlier values.
    if (!mapUnit) return;
    fStrength = mapUnit->fStrength;
    // Morale starts level with strength, then falls by shock alone.
    fMorale = fStrength;
    // Whole hundreds only: 260 points make level 2.
    fExperienceLevel = mapUnit->fExperience / 100;
    fOwner = mapUnit->fOwner;
    fMineTarget = -1;
    fFortFlag = (mapUnit->fOrder == 2 && TacCategory(fKind) == kTacFoot) ? 1 : 0;
}

// The figures are a snapshot that TakeFire does not refresh, so they must be computed again after
// losses.
void TArmyTacUnit::ComputeStrengthFigures()
{
    // Strength 500 at level 2 gives 1.0 * 1.2 = 1.2.
    const float x = 0.002f * float(fStrength) * (1.0f + 0.1f * float(fExperienceLevel));
    std::array<float, 6> p{};
    for (int n = 0; n < 6; ++n)
        p[size_t(n)] = (fMapUnit && IsTacKind(fKind)) ? float(fMapUnit->GetAttributePercent(n)) : 0.0f;
    // The first figure takes strength twice, so it falls with its square: with 80 percent at level
    // 2 it is 96 at strength 500 and 24 at 250, where another figure of 80 percent still has 48.
    fStrengthFigures[0] = p[0] * x * (0.002f * float(fStrength));
    for (size_t n = 1; n < 5; ++n) fStrengthFigures[n] = p[n] * x;
}

int TArmyTacUnit::GetMoveAllowance() const
{
    return IsTacKind(fKind) ? kTacMoveAllowance[size_t(fKind)] : 0;
}

int TArmyTacUnit::GetRange() const
{
    if (!IsTacKind(fKind)) return 0;
    int range = kTacRange[size_t(fKind)];
    // Defending guns reach one hex further: kind 7 gets 12 instead of 11. Kind 21 has a category
    // of its own and gets no bonus.
    if (fSide == 1 && TacCategory(fKind) == kTacGuns) ++range;
    return range;
}

float TArmyTacUnit::GetFirepower() const
{
    return IsTacKind(fKind) ? kTacFirepower[size_t(fKind)] : 0.0f;
}

float TArmyTacUnit::GetVulnerability() const
{
    return IsTacKind(fKind) ? kTacVulnerability[size_t(fKind)] : 0.0f;
}

void TArmyTacUnit::TakeFire(int casualties, int shock)
{
    fMorale -= shock;
    if (fMorale <= 0) {
        fMorale = 0;
        fStatus = kTacRouted;
    }
    // Tested after morale so that destruction wins: a unit that loses both in one fire ends as
    // destroyed, not routed.
    fStrength -= casualties;
    if (fStrength <= 0) {
        fStrength = 0;
        fStatus = kTacDestroyed;
    }
}

TArmyTacUnit* AsArmyTacUnit(TTacticalUnit* unit)
{
    // IsKindOf is what makes the static cast valid; null passes through as null.
    return unit && unit->IsKindOf(&TArmyTacUnit::kRuntimeClass) ? static_cast<TArmyTacUnit*>(unit) : nullptr;
}

const TArmyTacUnit* AsArmyTacUnit(const TTacticalUnit* unit)
{
    return unit && unit->IsKindOf(&TArmyTacUnit::kRuntimeClass) ? static_cast<const TArmyTacUnit*>(unit)
                                                                : nullptr;
}

// On a full tie the result is 1 whichever way round the two are passed, so the caller's argument
// order decides. Two different units never compare as 0.
int16_t CompareTacticalUnits(const TTacticalUnit* a, const TTacticalUnit* b)
{
    if (a == b) return 0;
    const int ma = a->GetMoveAllowance();
    const int mb = b->GetMoveAllowance();
    if (ma != mb) return ma > mb ? -1 : 1;
    if (a->fExperienceLevel != b->fExperienceLevel) return a->fExperienceLevel > b->fExperienceLevel ? -1 : 1;
    if (a->fInitiative != b->fInitiative) return a->fInitiative > b->fInitiative ? -1 : 1;
    return 1;
}

void TNextMoveCommand::Init(TTacticalBattle* battle)
{
    TCommand::Init(kCmdNextMove, nullptr);
    fBattle = battle;
    // The serial tells battles apart when a later one is created at the address of a freed one.
    fBattleSerial = battle ? battle->fSerial : 0;
}

void TNextMoveCommand::DoIt()
{
    TTacticalBattle* battle = fBattle;
    // The pointer is compared with the current battle before it is followed, as it may point to a
    // freed battle; the order of these tests matters.
    if (!battle || battle != gTacticalBattle || battle->fSerial != fBattleSerial) return;
    // The battle's end dialog is up: the code that posed it goes on, and posts the move that ends the
    // battle, once the dialog is answered.
    if (battle->fEndDialogUp) return;
    battle->fMovePosted = 0;
    if (battle->fOutcome != kTacUndecided) {
        // The result is the attacker's: side 0 gets it as it is and side 1 its opposite. Both
        // sides are told before EndBattle, after which the battle is not touched again.
        const bool won = battle->fOutcome == kTacAttackerWon;
        if (battle->fSides[0]) battle->fSides[0]->FinishBattle(won);
        if (battle->fSides[1]) battle->fSides[1]->FinishBattle(!won);
        battle->EndBattle(won);
        return;
    }
    battle->fBusy = 1;
    battle->NextMove();
}
