// The saved bytes of a game cut into their parts (the simulation manager, the map, the ocean and its zones, each
// country ...), so that the copies the machines of one network game keep can be compared part by part, with
// what each machine keeps for itself by design set aside.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SavedWorldPart {
    std::string fName;           // "simulation", "map", "ocean", "zone links", "country 7" ...
    std::vector<uint8_t> fBytes;
};

// The running game as its saved game holds it, part by part.
std::vector<SavedWorldPart> SavedWorldParts();

// The parts the machines of a network game must hold alike. Each machine keeps some things for itself by
// design, and these are set aside (set to fixed values in the running game, which is therefore changed: load
// a copy for this and free it after):
// - the file's title, the power at the controls and its name, the player kinds, the network role and this
//   machine's player name and seat secrets, the computer players' personalities, the run-time generator (the
//   host's computer players draw on it);
// - the turn's screen flags: which of the screens the person at this machine opened this turn (the map's
//   buttons and the advisers read them), with the technology book's mark of nothing new, which its opening
//   sets as well;
// - what only the host draws on, since it alone makes the things they number or name and sends them made: the
//   name generator (ships, admirals and units), the units' serial numbers and the served areas' next number
//   (depots and ports);
// - the map screen's bytes of each tile (selection, move arrow, site marker, fleet markers and presence), each
//   sea zone's mark of the powers with ships there (rebuilt with the fleet markers), the map view's place, the
//   computer players' province figures, which the host alone reckons, and the provinces' development markers,
//   which the machine that plays a power sets as it reckons its economy (they time its advisers' notices);
// - the trade round's working figures (bids, offers and the largest offer of each country): the round runs on
//   the host;
// - the invasions the battles carried out this turn, which only the host's battles and orders read;
// - the order in which units stand in a province (a joining machine links them as the host's streams bring
//   them; which units stand where is each unit's own record);
// - of each country, the computer's ministers, the advisers' notices, the trade round's lists, the ordinals
//   that name new units, and the money and the stocks: a person's power reckons its own on its machine, and
//   after a turn's last meeting each machine runs the money lenders of the powers it plays on its own (the
//   turn's digest compares money and stocks when all hold the same figures). A country's part holds its name,
//   status, capital, trade policies, military units and provinces, and of a great power its towns (of each its
//   name, place, owner, turn founded, port and depot, not what its last tally counted, which the machine that
//   plays the power reckons) and its civilians.
std::vector<SavedWorldPart> SharedWorldPartsOfLoadedGame();

// A part that two sets hold otherwise: its name and the first byte (from the part's start) that differs, or
// the shorter part's length; a part one set lacks counts at byte 0.
struct SavedWorldDifference {
    std::string fPart;
    size_t fFirstByte = 0;
};
std::vector<SavedWorldDifference> CompareSavedWorldParts(const std::vector<SavedWorldPart>& a,
                                                         const std::vector<SavedWorldPart>& b);
