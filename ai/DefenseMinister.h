// The computer power's defence ministers: five personalities with their figures and the weight they give
// a friendly power's forces; in the military phase the power's missions issue their orders.
#pragma once

#include "world/countries/Ministers.h"

class TPersonalityDefenseMinister : public TDefenseMinister {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    // Init, then the personality's figures.
    void InitPersonality(int power);
    void RunMilitaryTurn() override;
    float GetAllyThreatFactor(bool army) const override;
};

#define TV_DEFENCE_PERSONALITY(Name)                                                                         \
    class Name : public TPersonalityDefenseMinister {                                                        \
    public:                                                                                                  \
        static const os::RuntimeClass kRuntimeClass;                                                         \
        const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }                  \
    };
TV_DEFENCE_PERSONALITY(TDravekMinister)
TV_DEFENCE_PERSONALITY(THolvardMinister)
TV_DEFENCE_PERSONALITY(TPirateMinister)
TV_DEFENCE_PERSONALITY(TDefenderMinister)
TV_DEFENCE_PERSONALITY(TBullyMinister)
#undef TV_DEFENCE_PERSONALITY

// The defence minister of a personality kind 0-4, its kind stored; null for any other kind.
TPersonalityDefenseMinister* MakeDefenseMinister(int kind);
