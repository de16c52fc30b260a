// Battle units: the pieces a tactical battle moves, with the rule tables of their kinds; the comparison
// that fixes the turn order; and the command that runs the next unit's turn from the event loop.
#pragma once

#include <array>
#include <cstdint>

#include "framework/McAppUI.h"
#include "platform/TObject.h"

class TMilitaryUnit;
class TTacticalBattle;

constexpr int kTacKindCount = 30;

// Unit status on the field.
enum TacUnitStatus : int32_t {
    kTacGoodOrder = 0,
    kTacRouted = 1,
    kTacLeftField = 2,
    kTacDestroyed = 3,
};
constexpr int32_t kTacNotDeployed = -2; // also a unit that left the field
constexpr int32_t kTacOffField = -1;    // a destroyed unit

// Battle categories of a kind.
enum TacCategory : int16_t {
    kTacFoot = 0,
    kTacMounted = 1,
    kTacGuns = 2,
    kTacHeavyGuns = 3, // kind 21 alone
    kTacSupport = 4,   // engineers and commanders
};

extern const std::array<int32_t, kTacKindCount> kTacRange;
extern const std::array<int16_t, kTacKindCount> kTacMoveAllowance;
extern const std::array<int16_t, kTacKindCount> kTacKindCategory;

// Whether a value read from a unit is a kind the tables cover.
inline bool IsTacKind(int kind)
{
    return kind >= 0 && kind < kTacKindCount;
}
// The unit class of a kind (0-9); -1 for a kind outside the tables.
int TacUnitClass(int kind);
// The category of a kind; -1 outside the tables.
int TacCategory(int kind);

class TTacticalUnit : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t fStrength = 0;
    int32_t fHex = kTacNotDeployed;
    int32_t fKind = 0;
    int32_t fExperienceLevel = 0;
    int32_t fOwner = -1;
    uint8_t fMayFire = 0;
    int32_t fStatus = kTacGoodOrder;
    uint8_t fRoutedOff = 0; // it left the field in rout (its status is then kTacLeftField)
    int32_t fSide = 0; // 0 attacker, 1 defender
    int16_t fInitiative = 0;
    int32_t fMovesLeft = 0;
    int32_t fWorkValue = 0;
    TTacticalUnit* fRememberedTarget = nullptr;

    virtual int GetMoveAllowance() const { return 0; }
    virtual int GetRange() const { return 0; }
    virtual float GetFirepower() const { return 0.0f; }
    virtual float GetVulnerability() const { return 0.0f; }
    // Strength falls by the casualties (at 0: destroyed); the base ignores the shock.
    virtual void TakeFire(int casualties, int shock);
    virtual void ToggleSide() { fSide = 1 - fSide; }

    void Init();
    int GetUnitClass() const { return TacUnitClass(fKind); }
    bool InGoodOrder() const { return fStatus == kTacGoodOrder; }
    bool OnField() const { return fStatus == kTacGoodOrder || fStatus == kTacRouted; }
};

class TArmyTacUnit : public TTacticalUnit {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t fMorale = 0; // 0 routed
    TMilitaryUnit* fMapUnit = nullptr;
    uint8_t fFortFlag = 0; // a foot unit on garrison duty
    int32_t fMineTarget = -1;
    std::array<float, 5> fStrengthFigures{};

    void Init(TMilitaryUnit* mapUnit);
    void ComputeStrengthFigures();

    int GetMoveAllowance() const override;
    int GetRange() const override;
    float GetFirepower() const override;
    float GetVulnerability() const override;
    // Morale falls by the shock (at 0: routed), then strength by the casualties (at 0: destroyed).
    void TakeFire(int casualties, int shock) override;
};

// The land unit behind a battle unit, or null for another kind of unit.
TArmyTacUnit* AsArmyTacUnit(TTacticalUnit* unit);
const TArmyTacUnit* AsArmyTacUnit(const TTacticalUnit* unit);

// The turn order: -1 a first, 1 b first, 0 the same unit. Larger move allowance, then higher experience
// level, then higher initiative; on a full tie b comes first.
int16_t CompareTacticalUnits(const TTacticalUnit* a, const TTacticalUnit* b);

constexpr int32_t kCmdNextMove = 9002;

// Runs the next unit's turn of the battle it was posted for; does nothing when that battle is over and
// freed or another battle is in play.
class TNextMoveCommand : public TCommand {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TTacticalBattle* fBattle = nullptr;
    uint32_t fBattleSerial = 0;

    void Init(TTacticalBattle* battle);
    void DoIt() override;
};
