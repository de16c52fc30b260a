// Hooks into other parts of the game that the great powers' economy and the diplomacy manager
// call: the map's resource output, sea access and development markers, the navy, civilian jobs,
// the turn engine's next step, the automated play of turns, and a minor nation's war set-up. Each
// is a hook with a plain default; the map, navy, civilian, turn-engine and minor-nation work install
// the real answers.
#pragma once

#include <cstdint>

class TCivUnit;
class TCountry;
class TGreatPower;

// The output of a tile's resource in slot 0 or 1 at its level; 0 for an empty slot. Default: the map's
// own rule (TMapMgr::GetResourceOutput); tests put fixed outputs in its place.
extern int (*gGetResourceOutput)(int tile, int slot);
int GetResourceOutput(int tile, int slot);

// Whether the sea zone a coastal tile opens onto is free of blockade against the tile's country.
// Default: the map's own rule (TMapMgr::HasOpenSeaAccess); tests put their own blockades in its place.
extern bool (*gHasOpenSeaAccess)(int tile);
bool HasOpenSeaAccess(int tile);

// The development marker of a province (0 none, 1 first stage, 2 second stage). The default keeps
// them in the map manager (saved with the map, cleared with a new map or ClearDevelopmentMarkers).
extern int (*gGetDevelopmentMarker)(int province);
extern void (*gSetDevelopmentMarker)(int province, int level);
int GetDevelopmentMarker(int province);
void SetDevelopmentMarker(int province, int level);
void ClearDevelopmentMarkers();

// What the map forgets of a country that left the game; what the navy frees of it. Default nothing.
extern void (*gForgetCountry)(int country);
extern void (*gRemoveNavyOf)(int country);


// The battles of the turn's combat, land and sea, as the army and navy managers keep their battle
// reports for the report screen and the newspaper. Default none.
extern int (*gCountBattleReports)();
// One of the turn's battle reports (0-based, below the count) as the newspaper tells of it: its kind
// (0, 3 or 4 on land; 1 or 2 at sea), the province or the sea zone's number, the countries of sides 0
// and 1 and the side that won. False when there is no such report. Default none.
struct NewsBattleRec {
    int16_t fKind = 0;
    int16_t fPlace = 0;
    int16_t fSide0 = -1;
    int16_t fSide1 = -1;
    int16_t fWinner = 0;
};
extern bool (*gGetBattleReport)(int index, NewsBattleRec& out);
// The commanders' rallies and the engineers' works (trenches dug, walls mined) of the land battles
// fought since the last call, which starts the count afresh. Default none.
struct BattleDeedsRec {
    int64_t fRallies = 0;
    int64_t fEngineerWorks = 0;
};
extern BattleDeedsRec (*gTakeBattleDeeds)();
// The computer players' army and navy strength tables of every great power in play, recomputed
// after each turn's moves. Default nothing (no computer players keep tables).
extern void (*gComputeNationalStrengths)();
// Run once a saved game has been read and installed: the computer powers' missions take back their
// ships and units (set by the computer players).
extern void (*gAfterGameLoaded)();

// Asks the turn engine to post its next step. Default nothing.
extern void (*gPostNextPhase)();

// A minor nation drawn into a war with the enemy sets itself up for war. Default: the nation's own answer to
// a declaration of war on it (a minor expels the enemy's civilians and confiscates the land it bought).
extern void (*gMinorWarSetup)(TCountry& nation, int enemy);

// Turns still to be played automatically (program-wide). While it is above 0 no message boxes or
// questions are shown and offers are refused without asking.
extern int16_t gAutoPlayTurns;
extern int16_t gAutoPlayStopped; // set to 1 when the automated play is found finished
bool IsAutoPlayRunning();

// The player kind of a computer-played great power in the game's settings.
constexpr int kPlayerComputerKind = 2;
// Makes the great power the computer plays, with its ministers of the three personality kinds, already
// initialised for the country. Installed by the computer players; default null: a plain great power.
extern TGreatPower* (*gMakeComputerPower)(int power, int interiorKind, int foreignKind, int defenceKind);
