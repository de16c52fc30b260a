// What a scenario's start-state script must hold to play as its description promises: its tiles and
// provinces fit the world, every technology of the years before the start comes, every great power can
// build (an engineer and a prospector), the council does not meet before the year the description names
// and decides the game when the description's count of years ends, every country name has its grammatical
// class, and the picture set it is drawn in is in the data set.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class TMapMgr;

namespace tools {

// One record of a script's text form, with the line it stands on.
struct ScriptLine {
    int fLine = 0;
    std::string fTag;
    std::vector<int32_t> fArgs;
    std::string fText; // zone, cnam and pnam
};

// The records of a script text that CompileStartScript accepted (blank and '#' lines skipped).
std::vector<ScriptLine> ReadScriptLines(const std::string& text);

// What the data set around the scenario offers.
struct ScenarioSetting {
    int fNumber = -1;            // the scenario's number; -1: no scenario chooser opens it
    std::set<int> fPictureSets;  // the picture sets the data set makes ("Data/PictWv<n>.gob")
    std::string fClassLetters;   // the grammatical classes of names; empty: any lower-case letter
};

// The picture sets the data set at `sources` makes (pictures/PictWv<n>.txt) and the name classes of its
// grammar tables (grammar/preplut.*: the class letters every table knows).
ScenarioSetting ReadScenarioSetting(const std::string& sources, int number);

// The first year after the word "council" in the scenario's general description (the part between its
// first and second '#'), 0 when it names none.
int CouncilYearOfDescription(const std::string& info);

// Each span of years the general description counts as "the next N years" (N in figures or in words up to
// a hundred: "seventy-five"), in the order they stand; the span must reach the council's final vote.
std::vector<int> YearSpansOfDescription(const std::string& info);

// All checks of the script against its world and setting. False, with the file, the line and the reason
// in `error`, at the first that fails.
bool CheckScenarioScript(const std::vector<ScriptLine>& script, const TMapMgr& map, const std::string& info,
                         const ScenarioSetting& setting, const std::string& sourceName, std::string* error);

} // namespace tools
