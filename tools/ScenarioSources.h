// The scenarios of the default data set: data/scenarios/s<n>/ holds, as text, the world (the seed text
// of a random world), the start-state script (one record a line) and the description the scenario
// chooser lists; they become Scenario/s<n>.map, s<n>.scn and s<n>.inf of the game folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/ScenarioChecks.h"

namespace tools {

struct ScenarioFiles {
    std::vector<uint8_t> fMap;    // Scenario/s<n>.map
    std::vector<uint8_t> fScript; // Scenario/s<n>.scn
    std::string fInfo;            // Scenario/s<n>.inf, Windows-1252
};

// One scenario from its three sources' texts. The world text holds "seed TEXT" (the random world of that
// seed text, made flat as scenario worlds are) and "capital POWER TILE" for each great power 0-6 (a tile
// of its own land, marked as its national capital); '#' lines are comments. The script is checked against
// that world and the data set around it (tools/ScenarioChecks.h). False, with the source, the line and the
// reason, otherwise.
bool BuildScenario(const std::string& worldText, const std::string& scriptText, const std::string& infoText,
                   const ScenarioSetting& setting, const std::string& sourceName, ScenarioFiles& out,
                   std::string* error);

// Every data/scenarios/s<n>/ folder (n 0-63) with world.txt, script.txt and info.txt, written to
// <out>/Scenario/, checked against the picture sets and grammar tables of the same sources. A folder
// without the three files is refused.
bool BuildScenarios(const std::string& sources, const std::string& out, std::vector<std::string>* written,
                    std::string* error);

} // namespace tools
