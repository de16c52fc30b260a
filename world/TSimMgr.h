// The simulation manager as the countries and the map see it: the calendar, the game settings,
// the stored country names and the string lists. The turn engine's own work (the phase machine,
// creating worlds and countries, the saved form) is added by the turn engine itself.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TStream;

constexpr int kNumStoredCountryNames = 23;

class TSimMgr {
public:
    int16_t fTurn = 0;                 // 0 = first season of 1815; year = turn / 4 + 1815
    int16_t fCurrentPower = -1;        // great power at the controls on this machine, -1 none
    int16_t fDifficulty = 2;           // 0-4, 0 the easiest
    int16_t fNetworkRole = 0;          // 0 single game, 1 host, 2 network client
    bool fScenario = false;            // set in a scenario game, clear in a random world
    int16_t fActiveGreatPowers = 7;    // great powers still in play
    int16_t fRunningPhase = -1;        // the phase whose work the latest step ran (TurnPhase numbers)
    std::array<std::string, kNumStoredCountryNames> fCountryNames;   // stored form, with class letter

    // The texts of the language's string module, by list id; item n of a list is element n here.
    std::map<int, std::vector<std::string>> fStringLists;

    // One step of the turn-phase machine, run only by the main frame's phase pump. Does nothing until the
    // phase machine exists.
    void Step() {}

    int16_t GetTurn() const { return fTurn; }
    int16_t GetCurrentPower() const { return fCurrentPower; }
    // False for -1, an empty country slot and a great power out of play (status 100-199).
    bool IsCountryActive(int country) const;

    // Item index (from 0) of a string list; empty when missing.
    void GetListString(int list, int index, std::string& out) const;
    // n followed by its ordinal suffix from string list 10079.
    void FormatOrdinal(int n, std::string& out) const;
    // The stored name without its grammatical class letter; empty for an id outside 0-22.
    std::string& GetCountryName(std::string& out, int country) const;
    std::string& CopyStoredCountryName(std::string& out, int country) const;
    void SetStoredCountryName(int country, const std::string& name);

    // The saved form of the calendar, settings and stored names (the network role is this machine's
    // own and is not saved).
    void Write(TStream& s) const;
    void Read(TStream& s);
};

// The display form of a stored name: a leading class letter (a lower-case letter, or a blank for a
// class not yet known) is dropped; names without a class begin with an upper-case letter or "(".
std::string DisplayFormOfName(const std::string& stored);

// Turn phases the countries and the diplomacy manager test (the turn engine's numbers).
constexpr int16_t kPhKickOff = 2;
constexpr int16_t kPhEverybodyDoDiplomacy = 6;

constexpr int kListSeasons = 10000;
constexpr int kListCountryNames = 10005;
constexpr int kListUnitKinds = 10007;
constexpr int kListUnitNamePrefix = 10052;
constexpr int kListOrdinals = 10079;

extern TSimMgr* gSimMgr;
