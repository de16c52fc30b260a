// Scripted network play without the screens (the --host and --join switches): a machine hosts or joins a
// network game on the TCP provider, the people at every machine answered as absent players, and plays off
// turns headless. The host may restore a saved network game, and save the game before it ends the session.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/NetworkPerson.h"

struct NetworkPlayOptions {
    bool fHost = false;
    std::string fGameName;     // host: the session's name; also the random world's seed text
    bool fGameNameCut = false; // host: the name given was longer, and was cut to fGameName
    std::string fAddress;      // join: the host's address, "HOST:PORT"
    std::string fListen = "127.0.0.1:0"; // host: where the session listens (port 0: any free port)
    int32_t fScenario = -1;    // host: a game of that scenario instead of the random world
    std::string fLoadPath;     // host: the saved network game to restore, instead of a new world
    int32_t fPlayers = 2;      // host of a new game: the people to wait for, its own player among them
    int32_t fTurns = 1;        // turns the host plays off; a client's 0 plays as many as the host
    int32_t fSaveSlot = -1;    // host: after the turns, save the game into that numbered slot
    int32_t fSlot = -1;        // join a new game: the slot to ask for; -1 the first free one
    int32_t fWaitSeconds = 60; // every wait for another machine ends after this
    bool fPerson = false;      // a scripted person plays this machine's power (app/NetworkPerson.h), else nobody
    int32_t fFallPower = -1;   // host: this great power loses every province ...
    int32_t fFallTurn = -1;    // ... in this game turn's military phase (a developer's way to end a power)
    int16_t fDifficulty = 2;   // host: the game's difficulty 0-4 (the joining machines take the host's)
    // A note this machine writes to every other player: once they are seated in the lounge and again from its
    // first turn's map (the game's text; empty none). Every note that comes is printed "note from S: TEXT".
    std::string fNote;
    // Hears every turn's end: the game turn, this machine's digest, and whether the host's agreed.
    std::function<void(int32_t turn, const std::string& digest, bool agrees)> fTurnChecked;
};

struct NetworkPlayResult {
    bool fOk = false;
    std::string fError;
    bool fErrorTold = false;    // the error is a note of the session this machine has told already
    std::string fAddress;   // host: the address the clients join
    int32_t fTurnsPlayed = 0;
    int32_t fOwnSlot = -1;
    std::string fDigest;    // the state every machine holds alike, as SHA-256 hex
    std::string fWorld;     // the world's tiles as they were made (or restored) here, as SHA-256 hex
    int32_t fTurnsOutOfStep = 0;     // a client: turns whose digest differed from the host's
    int32_t fFirstTurnOutOfStep = -1;
    bool fOwnPowerLost = false;      // a client: its power lost and the computer took it over
    bool fSessionLost = false;       // a client: the host's session was lost and joining again failed
    NetworkPersonCounts fPerson;     // what the scripted person did, when one played
    int32_t fRefused = 0;            // messages this machine refused
};

// The host's player is named by the game's first twelve letters (the game's text, one byte a letter: no letter is
// split), the blanks before and after them left out; a game's name is usable, so some letter is left.
constexpr size_t kHostPlayerNameLetters = 12;
std::string HostPlayerNameOf(const std::string& gameName);

// The exit code of a machine whose host's session was lost (it tried once to join again).
constexpr int kExitSessionLost = 4;

// Plays the network game; `announce` hears the host's address as soon as the session is open.
NetworkPlayResult RunNetworkPlay(const NetworkPlayOptions& options,
                                 const std::function<void(const std::string& address)>& announce = {});
