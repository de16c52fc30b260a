// What the countries tell the other machines of a network game; the multiplayer work installs it.
#pragma once

#include <cstdint>

class TGreatPower;
class TMinor;
class TObject;

// A country surrendered or was conquered: sent to all machines by the host before it takes effect here. The
// mode is a surrender's (0 conquered, 1 into the great power's empire, 2 independent again) or
// kCountryEventConquered.
extern void (*gSendCountryEvent)(int country, int to, int mode);
// The country event's mode for a conquest without a surrender: the land battles took the capital of a
// country that had already fallen to another (its capital province's first owner), which now falls to the
// conqueror (TCountry::BeConquered).
constexpr int kCountryEventConquered = 3;
// Above 0 while a country's surrender or conquest is applied, on any machine. Every machine makes the same
// change (the host as it tells the others with the country event, the others from that event), so what it moves
// of a power's money (a grant given back as the war with the fallen country embargoes it) each machine reckons
// itself: the host sends it to no power's machine as well.
extern int gCountryEventDepth;
struct CountryEventScope {
    CountryEventScope() { ++gCountryEventDepth; }
    ~CountryEventScope() { --gCountryEventDepth; }
    CountryEventScope(const CountryEventScope&) = delete;
    CountryEventScope& operator=(const CountryEventScope&) = delete;
};

// A changed tile record, sent to the other machines.
extern void (*gSendTileRecord)(int tile);
// An object sent as a tagged event ('town': a town built; target -2: every machine).
extern void (*gSendTaggedObject)(uint32_t tag, const TObject& object, int target);
// A changed province record, sent to the other machines.
extern void (*gSendProvinceRecord)(int province);
// On the host: a province passed to another owner, sent to the clients.
extern void (*gSendProvinceOwner)(int province, int owner);
// A 36-byte notice for a power played on another machine.
extern void (*gSendNewsItem)(int power, const unsigned char* notice);
// The newspaper's items for every machine, this one included: a general event, a trade wish and a story.
// Each receiver posts the item with fromNetwork set.
extern void (*gSendNewsEvent)(int kind, int a, int b);
extern void (*gSendNewsEvent15)(int country, int other, int value);
extern void (*gSendNewsEvent17)(int country, int story);
// A game-control message ('name' with the conquered power, receiver -3: every machine).
extern void (*gSendGameControl)(unsigned int kind, int value, int receiver);
// On the host after a council vote: the diplomacy manager's tables to every machine.
extern void (*gSendDiplomacyTables)();
// On the host when the diplomacy phase's war queue is empty: every machine goes on.
extern void (*gSendProceed)();
// The phase machine's synchronisation in a network game, installed by the multiplayer manager: a
// synchronisation opened at the end of a phase (the finished phase and the one to run after it), and the
// waiting step's report of this machine's part, which returns the phase to run once the host says so.
extern void (*gOpenPhaseSync)(int finishedPhase, int nextPhase);
extern int (*gFinishPhaseSync)();
// A joining machine at the start of a turn: whether its host plays no more turns (a host run from the command
// line tells how many it plays, counted from where this machine's play of the game began). The machine then
// meets the host once more, as the machines run from the command line do after their turns, instead of
// beginning a turn the host never plays.
extern bool (*gHostPlaysNoMoreTurns)();
// The countries of a network game: a new, not yet set-up great power of the class its player kind asks for
// on this machine, or null for the ordinary class; a client's minor nation likewise.
extern TGreatPower* (*gMakeNetworkPower)(int power, int playerKind);
// Whether a person at another machine plays the great power: its seat is held there. On a joining machine
// this is the only way to tell another person's power from the computer's, since the host decides for both.
extern bool (*gPersonPlaysElsewhere)(int power);
extern TMinor* (*gMakeNetworkMinor)(int country);
// On the host, at the check for losses: a great power whose person plays at another machine left play with
// its last province. The multiplayer manager tells every machine ('lost', so that its person's machine learns
// its part has ended) and frees the seat.
extern void (*gRemotePowerLeftPlay)(int power);
