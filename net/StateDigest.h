// The state every machine of a network game must hold alike, as a SHA-256 in hex: the world's tiles (but the
// bytes each machine's map screen keeps for itself: the selection mask, the move arrow, the site marker and
// the sea zones' fleet markers with the task force an invasion marker names)
// and provinces (but the computer players' figure, which only the host computes), the sea zones (each zone's
// number, name, name pattern and places, the port zones in their order, every zone's neighbours and coasts in
// their order), the countries' capitals
// and names, the slots, the countries' trade policies, the diplomacy's synchronised values and its council
// tables, the game's name and identifier, the turn, every great power's stocks, the money of the powers
// the host plays (a client reckons its own power's money alone), the military units, the civilians and the
// navies.
// The saved-game bytes differ between machines by design (each records its own power, the player kinds as
// it sees them and its own random generator), so they cannot serve.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TStream;

// The whole shared state above; an empty world or manager adds nothing.
std::string NetworkStateDigest();
// The first 32 bits of a digest, as the end of a turn sends them.
uint32_t DigestWord(const std::string& digest);
// The bytes the digest is made of, for finding where two machines part.
std::vector<uint8_t> NetworkStateBytes();
// The world's tile records alone, as they were made or restored (SHA-256 hex), but the bytes each machine keeps
// for itself (`SetAsideMachineOwnBytes`), as in the whole digest: the selection mask a saved game holds is the
// one each machine's own searches and screens left.
std::string WorldTilesDigest();
// The diplomacy manager's council tables: the per-province thresholds, votes and figures, then the last
// vote's candidates and counts, the winner and the council's turn.
void WriteCouncilTables(TStream& s);
