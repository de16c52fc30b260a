// The network hooks, empty until the multiplayer work installs them.
#include "world/hooks/NetworkHooks.h"

// Every pointer here starts null, so a caller tests it before calling through it.
void (*gSendCountryEvent)(int country, int to, int mode) = nullptr;
// A depth, not a flag: each CountryEventScope adds one and takes it back, so with one scope inside
// another it goes 1, 2, 1, 0 and reaches 0 only when the outermost ends.
int gCountryEventDepth = 0;
void (*gSendTileRecord)(int tile) = nullptr;
void (*gSendTaggedObject)(uint32_t tag, const TObject& object, int target) = nullptr;
void (*gSendProvinceRecord)(int province) = nullptr;
void (*gSendProvinceOwner)(int province, int owner) = nullptr;
void (*gSendNewsItem)(int power, const unsigned char* notice) = nullptr;
void (*gSendNewsEvent)(int kind, int a, int b) = nullptr;
void (*gSendNewsEvent15)(int country, int other, int value) = nullptr;
void (*gSendNewsEvent17)(int country, int story) = nullptr;
void (*gSendGameControl)(unsigned int kind, int value, int receiver) = nullptr;
void (*gSendDiplomacyTables)() = nullptr;
void (*gSendProceed)() = nullptr;
// Works as a pair with gFinishPhaseSync, so both belong installed together.
void (*gOpenPhaseSync)(int finishedPhase, int nextPhase) = nullptr;
bool (*gHostPlaysNoMoreTurns)() = nullptr;
int (*gFinishPhaseSync)() = nullptr;
TGreatPower* (*gMakeNetworkPower)(int power, int playerKind) = nullptr;
bool (*gPersonPlaysElsewhere)(int power) = nullptr;
TMinor* (*gMakeNetworkMinor)(int country) = nullptr;
void (*gRemotePowerLeftPlay)(int power) = nullptr;
