// A side of a tactical battle: it owns the battle units of one army, is told when its deployment begins
// and when one of its units is to act, and hands the outcome back when the battle is decided. This base
// answers every call with nothing; the land side builds on it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/TObject.h"

class TTacticalBattle;
class TTacticalUnit;

class TTacticalPlayer : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    std::vector<TTacticalUnit*> fUnits;   // in play, owned, in the order of the army
    std::vector<TTacticalUnit*> fReserve; // kept off the field, owned
    uint8_t fAttacker = 0;
    uint8_t fPerson = 0;
    uint8_t fAutomatic = 0;
    uint8_t fRetreat = 0;
    uint8_t fDeploymentDone = 0;
    TTacticalBattle* fBattle = nullptr;
    int32_t fCursor = 0; // 1-based position used by NextUndeployedUnit
    int32_t fCountry = -1;
    uint8_t fSkip = 0;

    ~TTacticalPlayer() override;

    // The side's deployment begins.
    virtual void BeginTurn() {}
    // One of the side's units is the battle's current unit and is to act.
    virtual void TakeTurn() {}
    virtual void UnitHook(TTacticalUnit* unit) { (void)unit; }
    // The outcome is known.
    virtual void FinishBattle(bool won) { (void)won; }
    virtual void ReleaseUnit(TTacticalUnit* unit);
    // The unit goes to the head of the unit list and changes side.
    virtual void AdoptUnit(TTacticalUnit* unit);
    virtual bool MayLeaveField(TTacticalUnit* unit)
    {
        (void)unit;
        return true;
    }
    // The computer commands the side from now on: at once in the side's own move, else from its next move.
    virtual void PlayAutomatically() {}

    void Init(bool attacker, bool person, int country);
    // The next unit with hex -2 after the cursor (wrapping); marks the deployment done when the unit found
    // is placed.
    TTacticalUnit* NextUndeployedUnit();
    // The side's country is the power at this machine.
    bool IsLocal() const;
    // One of the side's units is the battle's current unit and its move is not yet handed on.
    bool InOwnMove() const;
    void Skip();
    // Fighting begins: units not placed go to the reserve and leave the battle's unit list.
    void PrepareForBattle();
    // Frees every unit of both lists and the side.
    void Free() override;
};
