// What the turn engine asks of the army manager, which lives above the game state: a new game's manager,
// the land-combat phase, the turn's battle reports, and freeing the battles that ended at the step after
// the combat phase. With nothing installed the combat phase does only what the manager does after its
// last battle (SettleUnitsAfterCombat) and there are no reports.
#pragma once

struct ArmyHooks {
    void (*fNewGame)() = nullptr;            // a new world's army manager
    void (*fRunCombatPhase)() = nullptr;     // the manager posts the next step after its last battle
    void (*fClearBattleReports)() = nullptr; // last turn's reports go
    bool (*fHasBattleReports)() = nullptr;
    void (*fAfterCombat)() = nullptr; // the step after combat: ended battles are freed
};
extern ArmyHooks gArmyHooks;
