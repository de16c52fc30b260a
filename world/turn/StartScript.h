// The start-state script of a scenario, "Scenario/s<n>.scn": records of a four-character tag and its
// fixed number of 32-bit arguments (high byte first), three tags with a 64-byte text after them, played
// once before the first turn of a scenario game. Also its text form (one record a line, "tag 1 2 3" or
// "zone 4 Name"), which the data-set tool compiles and the world's dump writes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class TMapMgr;

constexpr int kStartScriptTextSize = 64; // the text field of zone, cnam and pnam, with its NUL
constexpr int kNumStartScriptTags = 27;

struct StartScriptTag {
    const char* fName; // the four characters
    int fArguments;    // 32-bit arguments
    bool fText;        // a 64-byte text follows the arguments
};
// The tags in the order they are searched.
extern const StartScriptTag kStartScriptTags[kNumStartScriptTags];

// What a script run did: the records applied and, when it stopped on an error, the reason.
struct StartScriptOutcome {
    int fRecords = 0;     // records applied (TERM not counted)
    bool fError = false;  // an unknown tag or a bad argument stopped it
    std::string fMessage; // the reason, naming the record
};

// Plays the script's bytes on the world as it stands (the countries exist, their capitals are
// founded). Sea zones are named by their numbers first. A record whose arguments would run past the
// end is not played. An unknown tag or an argument that names no country, province, tile, commodity,
// building, technology, unit kind, ship class, decade or sea zone of its kind stops the script there.
StartScriptOutcome PlayStartScript(std::span<const uint8_t> script);

// The text form compiled to records, "TERM" at the end. Blank lines and lines starting with '#' are
// skipped. False, with the line and the reason in `error`, for an unknown tag, a wrong number of
// arguments, a number outside 32 bits or a text longer than 63 characters.
bool CompileStartScript(const std::string& text, std::vector<uint8_t>& out, std::string* error = nullptr);

// The world as start-state script lines (the developer's dump): the zones, the ships, the armies per
// province and kind, the first civilian of each tile, ports and depots outside the national capitals,
// the building capacities, workforces and embassies of each great power, and the year. The map is
// stripped of what was written as it goes (topology, land groups, ports, depots, service marks),
// as the dump does; the units and civilians stay where they stand.
std::string DumpStartScript(TMapMgr& map);
// The developer's operation: the dump written as the text file at `path` ("script" in the working folder).
// False, with the reason, when the file cannot be written.
bool WriteStartScript(TMapMgr& map, const std::string& path = "script", std::string* error = nullptr);
