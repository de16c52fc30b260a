// The checks a scenario's start-state script passes before the data set ships it.
#include "tools/ScenarioChecks.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "screens/shell/ScenarioChooser.h"
#include "world/WorldHelpers.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/managers/TTechMgr.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/turn/StartScript.h"
#include "world/turn/TSimMgr.h"

namespace fs = std::filesystem;

namespace tools {

namespace {

// Years in the script's year and tyer records count from here, and turns count from 0 at four to a
// year. A year record of 5 therefore means turn 20, which the messages print as 1815 + 20 / 4 =
// 1820.
constexpr int kFirstYear = 1815;
constexpr int kTurnsPerYear = 4;
// These are the values the first argument of a civi record is compared with. The messages in
// CheckCivilians spell out the same 1 and 4 as text, so the two places have to change together.
constexpr int kCivilianProspector = 1;
constexpr int kCivilianEngineer = 4;

// The result is false in every case, so a check can report and leave with a single return
// statement. A caller that wants no message passes null for error.
bool Fail(std::string* error, std::string message)
{
    if (error) *error = std::move(message);
    return false;
}

// fLine is the line's place in the source text, counted by ReadScriptLines with blank and comment
// lines included, so the number matches what an editor shows.
std::string Where(const std::string& sourceName, const ScriptLine& line)
{
    return sourceName + " line " + std::to_string(line.fLine) + " (" + line.fTag + ")";
}

// A std::set iterates in ascending order, so {2, 0} reads "0, 2".
std::string SetList(const std::set<int>& sets)
{
    std::string list;
    for (int s : sets) list += (list.empty() ? "" : ", ") + std::to_string(s);
    return list.empty() ? "none" : list;
}

// The records' tiles, provinces and zones against the world they will be played on.
bool CheckAgainstMap(const std::vector<ScriptLine>& script, const TMapMgr& map, const std::string& sourceName,
                     std::string* error)
{
    // The sea test comes on top of the owner test, so a sea tile is refused whatever owner it
    // carries. A tile number the map does not know is refused through the null test.
    auto landOfGreatPower = [&](int tile) {
        const TileRec* t = map.GetTile(tile);
        return t && t->fTerrain != kSeaTerrain && t->fOwner >= 0 && t->fOwner < kNumGreatPowers;
    };
    auto landProvince = [&](int province) {
        const ProvinceRec* p = map.GetProvince(province);
        return p && p->fTileCount > 0;
    };
    // The arguments are indexed without a size test. That holds because ReadScriptLines fills
    // fArgs to the length kStartScriptTags gives for the tag, so a change to that table has to be
    // matched here.
    for (const ScriptLine& r : script) {
        const std::string where = Where(sourceName, r);
        const std::string& tag = r.fTag;
        if ((tag == "rail" || tag == "port") && !landOfGreatPower(r.fArgs[0]))
            return Fail(error, where + ": tile " + std::to_string(r.fArgs[0]) + " is no land of a great power");
        // A civi record has the civilian's kind in argument 0, so its tile is argument 1, unlike
        // rail and port.
        if (tag == "civi" && !landOfGreatPower(r.fArgs[1]))
            return Fail(error, where + ": tile " + std::to_string(r.fArgs[1]) + " is no land of a great power");
        if ((tag == "army" || tag == "prov" || tag == "pnam") && !landProvince(r.fArgs[0]))
            return Fail(error, where + ": province " + std::to_string(r.fArgs[0]) + " holds no land");
        if (tag == "ship" && !FindZoneByNumber(r.fArgs[2]))
            return Fail(error, where + ": there is no sea zone " + std::to_string(r.fArgs[2]));
    }
    return true;
}

// The game's first turn is the one after the start turn, and a technology is invented only in its own
// turn: one whose turn may be drawn at or before the start never comes unless the script gives it or
// re-dates it past the start.
bool CheckTechnologies(const std::vector<ScriptLine>& script, const std::string& sourceName, std::string* error)
{
    // Without a year record the game starts at turn 0, that is in 1815. If there are several, the
    // last one counts.
    int startTurn = 0;
    const ScriptLine* yearLine = nullptr;
    std::array<bool, kNumTechnologies> given{};
    // These pointers lead into script, so the vector must stay unchanged while they are in use.
    // When a technology is re-dated twice, the later record replaces the earlier one.
    std::array<const ScriptLine*, kNumTechnologies> redated{};
    for (const ScriptLine& r : script) {
        if (r.fTag == "year") {
            startTurn = kTurnsPerYear * r.fArgs[0];
            yearLine = &r;
        }
        // Argument 0 is not looked at, so one tech record is enough to settle the technology for
        // this check. Numbers out of range are passed over here, which also keeps the array index
        // valid.
        if (r.fTag == "tech" && r.fArgs[1] >= 0 && r.fArgs[1] < kNumTechnologies) given[size_t(r.fArgs[1])] = true;
        if (r.fTag == "tyer" && r.fArgs[0] >= 0 && r.fArgs[0] < kNumTechnologies) redated[size_t(r.fArgs[0])] = &r;
    }
    // Technologies numbered below kFirstInventedTech are not tested. For the rest, a tech record
    // settles the matter first, then a tyer record, and the default span is consulted last.
    for (int t = kFirstInventedTech; t < kNumTechnologies; ++t) {
        if (given[size_t(t)]) continue;
        if (const ScriptLine* r = redated[size_t(t)]) {
            // The turn tested is the one that opens the year after the re-dated one. With a start
            // at turn 20, a tyer year of 4 gives 4 * (4 + 1) = 20 and is refused, while 5 gives 24
            // and passes.
            const int turn = kTurnsPerYear * (r->fArgs[1] + 1);
            if (turn <= startTurn)
                return Fail(error, Where(sourceName, *r) + ": technology " + std::to_string(t) +
                                       " is re-dated to " + std::to_string(kFirstYear + turn / kTurnsPerYear) +
                                       ", not after the start in " +
                                       std::to_string(kFirstYear + startTurn / kTurnsPerYear) +
                                       ", so it never comes; give it with tech");
            // A re-dated technology must not fall through to the span test, which would judge it
            // by the default years that the script has replaced.
            continue;
        }
        // The earliest year decides, because the invention may be drawn anywhere in the span. With
        // a start at turn 20, a span of 4 to 7 fails since 16 <= 20, although its later years lie
        // after the start; a span beginning at 6 gives 24 and passes.
        int first = 0, last = 0;
        TTechMgr::GetInventionSpan(t, first, last);
        if (kTurnsPerYear * first <= startTurn)
            return Fail(error, (yearLine ? Where(sourceName, *yearLine) : sourceName) + ": the game starts in " +
                                   std::to_string(kFirstYear + startTurn / kTurnsPerYear) + ", but technology " +
                                   std::to_string(t) + " is invented in " + std::to_string(kFirstYear + first) +
                                   "-" + std::to_string(kFirstYear + last) +
                                   " and would never come; give it with tech or re-date it with tyer");
    }
    return true;
}

// Every great power starts with an engineer and a prospector on its own land, as in a random world.
bool CheckCivilians(const std::vector<ScriptLine>& script, const TMapMgr& map, const std::string& sourceName,
                    std::string* error)
{
    // A civilian is credited to the owner of the tile it stands on, as the map has it, since the
    // record itself is not asked for a power.
    std::array<bool, kNumGreatPowers> engineer{}, prospector{};
    for (const ScriptLine& r : script) {
        if (r.fTag != "civi") continue;
        const TileRec* t = map.GetTile(r.fArgs[1]);
        // Besides skipping tiles without a great power, this test keeps fOwner within the bounds
        // of the two arrays.
        if (!t || !IsGreatPowerId(t->fOwner)) continue;
        if (r.fArgs[0] == kCivilianEngineer) engineer[size_t(t->fOwner)] = true;
        if (r.fArgs[0] == kCivilianProspector) prospector[size_t(t->fOwner)] = true;
    }
    for (int p = 0; p < kNumGreatPowers; ++p) {
        if (!engineer[size_t(p)])
            return Fail(error, sourceName + ": great power " + std::to_string(p) +
                                   " has no engineer (\"civi 4 TILE\" on its land)");
        if (!prospector[size_t(p)])
            return Fail(error, sourceName + ": great power " + std::to_string(p) +
                                   " has no prospector (\"civi 1 TILE\" on its land)");
    }
    return true;
}

// No council vote the game holds may come before the first council year the description names.
bool CheckCouncil(const std::vector<ScriptLine>& script, const std::string& info, const std::string& sourceName,
                  std::string* error)
{
    // 0 means the description names no council year, and then there is nothing to hold the
    // calendar against.
    const int councilYear = CouncilYearOfDescription(info);
    if (councilYear == 0) return true;
    std::array<uint8_t, kNumDecades> votes = kDefaultDecadeVotes;
    // Remembers which coun record set each decade, so that the message can point to its line. A
    // decade left null still has its default vote.
    std::array<const ScriptLine*, kNumDecades> setBy{};
    int startTurn = 0;
    for (const ScriptLine& r : script) {
        if (r.fTag == "year") startTurn = kTurnsPerYear * r.fArgs[0];
        if (r.fTag == "coun" && r.fArgs[0] >= 0 && r.fArgs[0] < kNumDecades) {
            votes[size_t(r.fArgs[0])] = uint8_t(r.fArgs[1]);
            setBy[size_t(r.fArgs[0])] = &r;
        }
    }
    // The decades run upwards, so the earliest offending vote is the one reported. A vote in the
    // named council year itself is allowed, because the test lets year >= councilYear pass.
    for (int d = 0; d < kNumDecades; ++d) {
        const int year = kFirstYear + d * kTurnsPerDecade / kTurnsPerYear;
        // A decade whose vote turn lies before the first turn is never held.
        if (votes[size_t(d)] == 0 || d * kTurnsPerDecade <= startTurn || year >= councilYear) continue;
        const std::string where = setBy[size_t(d)] ? Where(sourceName, *setBy[size_t(d)])
                                                   : sourceName + " (the default calendar)";
        return Fail(error, where + ": the council meets in " + std::to_string(year) + ", before " +
                               std::to_string(councilYear) + ", the first council year info.txt names; set \"coun " +
                               std::to_string(d) + " 0\"");
    }
    return true;
}

// A span of years the description counts ("the next seventy-five years") runs from the start to the
// council's final vote, which decides the game.
bool CheckYearSpans(const std::vector<ScriptLine>& script, const std::string& info,
                    const std::string& sourceName, std::string* error)
{
    const std::vector<int> spans = YearSpansOfDescription(info);
    if (spans.empty()) return true;
    std::array<uint8_t, kNumDecades> votes = kDefaultDecadeVotes;
    int startTurn = 0;
    for (const ScriptLine& r : script) {
        if (r.fTag == "year") startTurn = kTurnsPerYear * r.fArgs[0];
        if (r.fTag == "coun" && r.fArgs[0] >= 0 && r.fArgs[0] < kNumDecades)
            votes[size_t(r.fArgs[0])] = uint8_t(r.fArgs[1]);
    }
    // Finds the first final vote after the start turn; the loop ends as soon as finalYear is set.
    // A final vote on the start turn itself does not count, and 0 stays as the sign that no such
    // vote exists.
    int finalYear = 0;
    for (int d = 0; d < kNumDecades && finalYear == 0; ++d)
        if (votes[size_t(d)] == kCouncilFinal && d * kTurnsPerDecade > startTurn)
            finalYear = kFirstYear + d * kTurnsPerDecade / kTurnsPerYear;
    const int startYear = kFirstYear + startTurn / kTurnsPerYear;
    // Each span has to hit the final year exactly: a start in 1820 and "the next 75 years" need
    // the final vote in 1895. Two different spans in one description therefore cannot both pass.
    for (const int span : spans)
        if (finalYear == 0 || startYear + span != finalYear)
            return Fail(error, sourceName + ": info.txt counts " + std::to_string(span) + " years from " +
                                   std::to_string(startYear) + ", but " +
                                   (finalYear == 0
                                        ? std::string("no council decides the game")
                                        : "the council decides the game in " + std::to_string(finalYear)));
    return true;
}

// Stored country names begin with their grammatical class letter.
bool CheckCountryNames(const std::vector<ScriptLine>& script, const std::string& classes,
                       const std::string& sourceName, std::string* error)
{
    for (const ScriptLine& r : script) {
        if (r.fTag != "cnam") continue;
        // An empty name yields '\0', which neither branch below accepts as a class letter.
        const char first = r.fText.empty() ? '\0' : r.fText[0];
        // With no class letters known, any lower-case letter will do. The cast is needed because
        // std::islower is undefined for negative char values.
        const bool isClass = classes.empty() ? std::islower(static_cast<unsigned char>(first)) != 0
                                             : first != '\0' && classes.find(first) != std::string::npos;
        // The size test refuses a class letter with no name after it.
        if (!isClass || r.fText.size() < 2)
            return Fail(error, Where(sourceName, r) + ": the name \"" + r.fText +
                                   "\" does not begin with its grammatical class letter (" +
                                   (classes.empty() ? std::string("a lower-case letter") : "one of " + classes) +
                                   ")");
    }
    return true;
}

// The set the scenario chooser opens and every set the script asks for are made, and they agree.
bool CheckPictureSets(const std::vector<ScriptLine>& script, const ScenarioSetting& setting,
                      const std::string& sourceName, std::string* error)
{
    // A negative scenario number gives -1, which switches off both comparisons with the chooser.
    // The flag records are then tested only against the sets that are made.
    const int chosen = setting.fNumber >= 0 ? ScenarioPictureSet(setting.fNumber) : -1;
    if (chosen >= 0 && !setting.fPictureSets.count(chosen))
        return Fail(error, sourceName + ": the scenario chooser draws scenario " + std::to_string(setting.fNumber) +
                               " in picture set " + std::to_string(chosen) +
                               ", which the data set does not make (it makes " + SetList(setting.fPictureSets) +
                               ")");
    for (const ScriptLine& r : script) {
        if (r.fTag != "flag") continue;
        if (!setting.fPictureSets.count(r.fArgs[0]))
            return Fail(error, Where(sourceName, r) + ": picture set " + std::to_string(r.fArgs[0]) +
                                   " is not made by the data set (it makes " + SetList(setting.fPictureSets) + ")");
        // Once the chooser has a set, every flag record must name that same one. Without it,
        // several flag records may name different sets.
        if (chosen >= 0 && r.fArgs[0] != chosen)
            return Fail(error, Where(sourceName, r) + ": picture set " + std::to_string(r.fArgs[0]) +
                                   ", but the scenario chooser opens set " + std::to_string(chosen) +
                                   " for this scenario");
    }
    return true;
}

} // namespace

// Turns the script text into records for the checks. Lines with a tag that kStartScriptTags does
// not list are dropped without a message, so a new tag must be in that table before a check can
// see it.
std::vector<ScriptLine> ReadScriptLines(const std::string& text)
{
    std::vector<ScriptLine> records;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before any line is skipped, so that fLine stays the true line number.
        ++number;
        // std::getline splits at '\n', so text with CR LF line ends leaves a '\r' that would
        // otherwise end up at the end of fText or make a blank line look filled.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream words(line.substr(first));
        ScriptLine r;
        r.fLine = number;
        words >> r.fTag;
        // Whatever follows TERM is not read, and TERM itself makes no record.
        if (r.fTag == "TERM") break;
        const StartScriptTag* kind = nullptr;
        for (const StartScriptTag& t : kStartScriptTags)
            if (r.fTag == t.fName) kind = &t;
        if (!kind) continue;
        // Pushes exactly as many values as the table asks for. A missing or unreadable number
        // becomes 0, as do those after it, because the stream stays in its failed state. The
        // checks rely on this fixed length when they index fArgs.
        for (int i = 0; i < kind->fArguments; ++i) {
            long long value = 0;
            words >> value;
            r.fArgs.push_back(int32_t(value));
        }
        // The text is the rest of the line after the last argument, inner and trailing blanks
        // included; leading blanks are cut so that fText[0] is the first real character.
        if (kind->fText) {
            std::getline(words, r.fText);
            const size_t start = r.fText.find_first_not_of(" \t");
            r.fText = start == std::string::npos ? std::string() : r.fText.substr(start);
        }
        records.push_back(std::move(r));
    }
    return records;
}

ScenarioSetting ReadScenarioSetting(const std::string& sources, int number)
{
    ScenarioSetting setting;
    setting.fNumber = number;
    // With the error code passed in, a folder that cannot be opened gives an empty loop instead of
    // an exception, and the matching part of the setting stays empty.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(sources) / "pictures", ec)) {
        const std::string name = entry.path().filename().string();
        // The 10 is the six characters of "PictWv" plus the four of ".txt". "PictWv12.txt" has 12
        // characters, so two are taken from position 6, giving "12".
        const std::string digits = name.size() > 10 ? name.substr(6, name.size() - 10) : std::string();
        // The cut above works by length alone, so prefix, ending and digits are tested here. The
        // limit of three digits also keeps std::stoi from overflowing.
        if (name.rfind("PictWv", 0) == 0 && name.ends_with(".txt") && !digits.empty() &&
            digits.find_first_not_of("0123456789") == std::string::npos && digits.size() < 4)
            setting.fPictureSets.insert(std::stoi(digits));
    }
    // The classes every grammar table knows: the "%[" line gives the ranges of class letters.
    bool firstTable = true;
    for (const auto& entry : fs::directory_iterator(fs::path(sources) / "grammar", ec)) {
        if (entry.path().filename().string().rfind("preplut.", 0) != 0) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // Declared inside the loop so that each table collects its own letters from nothing.
        std::string line, classes;
        while (std::getline(in, line)) {
            // The letters are read at fixed positions: 6 and 8 bound the first range, and after a
            // comma at 9, 10 and 12 bound the second. "a-f,k-m" beginning at position 6 gives a to
            // f and k to m. The length tests keep these reads inside the line.
            if (line.rfind("%[", 0) != 0 || line.size() < 9) continue;
            auto addRange = [&classes](unsigned char first, unsigned char last) {
                // The int counter lets a range ending at 255 finish, where an unsigned char would
                // wrap round to 0. A range whose first letter comes after its last adds nothing.
                for (int c = first; c <= last && c > 0; ++c) classes += char(c);
            };
            addRange(line[6], line[8]);
            if (line.size() >= 13 && line[9] == ',') addRange(line[10], line[12]);
        }
        // The first table supplies the letters and each further one strikes out those it lacks,
        // leaving the letters common to all. The flag is needed because an empty result may also
        // come from the striking out, and must not be filled again by the next table.
        if (firstTable) {
            setting.fClassLetters = classes;
            firstTable = false;
        } else {
            std::erase_if(setting.fClassLetters, [&](char c) { return classes.find(c) == std::string::npos; });
        }
    }
    return setting;
}

// Looks for the year in the part between the first two '#' signs, or up to the end when there is
// no second one. The result is the first year from 1815 on that follows the word "council", and 0
// if there is none.
int CouncilYearOfDescription(const std::string& info)
{
    const size_t open = info.find('#');
    if (open == std::string::npos) return 0;
    const size_t close = info.find('#', open + 1);
    std::string general = info.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    // Lower case lets "Council" at the head of a sentence match too.
    std::transform(general.begin(), general.end(), general.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    const size_t council = general.find("council");
    if (council == std::string::npos) return 0;
    for (size_t i = council; i + 4 <= general.size(); ++i) {
        const bool fourDigits = std::all_of(general.begin() + long(i), general.begin() + long(i + 4),
                                            [](unsigned char c) { return std::isdigit(c) != 0; });
        // Four digits inside a longer number are no year: "12345" matches neither as 1234 nor as
        // 2345.
        const bool alone = (i == 0 || !std::isdigit(static_cast<unsigned char>(general[i - 1]))) &&
                           (i + 4 == general.size() || !std::isdigit(static_cast<unsigned char>(general[i + 4])));
        if (fourDigits && alone) {
            const int year = std::stoi(general.substr(i, 4));
            // An earlier year does not end the search. In "the council of 1814 meets again in
            // 1845" the result is 1845.
            if (year >= kFirstYear) return year;
        }
    }
    return 0;
}

namespace {

// A count in figures or in words up to a hundred ("75", "seventy-five", "hundred"); 0 for any other word.
int CountOfWord(const std::string& word)
{
    // Figures are limited to four digits, which keeps std::stoi within range; longer ones count as
    // 0.
    if (!word.empty() &&
        std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isdigit(c); }))
        return word.size() <= 4 ? std::stoi(word) : 0;
    static const char* const kUnits[] = {"",        "one",     "two",       "three",    "four",
                                         "five",    "six",     "seven",     "eight",    "nine",
                                         "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                         "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    static const char* const kTens[] = {"",      "",      "twenty",  "thirty", "forty",
                                        "fifty", "sixty", "seventy", "eighty", "ninety"};
    if (word == "hundred") return 100;
    // "seventy-five" splits into "seventy" and "five" and gives 10 * 7 + 5 = 75. Without a dash,
    // substr takes the whole word as tens.
    const size_t dash = word.find('-');
    const std::string tens = word.substr(0, dash);
    const std::string units = dash == std::string::npos ? std::string() : word.substr(dash + 1);
    int unit = 0;
    if (!units.empty()) {
        // Stops at nine, so "seventy-eleven" is refused, as is "seventy-odd".
        for (int u = 1; u < 10; ++u)
            if (units == kUnits[u]) unit = u;
        if (unit == 0) return 0;
    }
    // Starts at 2 because the first two entries are empty and would match an empty word; the loop
    // over kUnits starts at 1 for the same reason.
    for (int t = 2; t < 10; ++t)
        if (tens == kTens[t]) return 10 * t + unit;
    // Units may follow a multiple of ten only, so "one-five" counts as 0.
    if (!units.empty()) return 0;
    for (int u = 1; u < 20; ++u)
        if (tens == kUnits[u]) return u;
    return 0;
}

} // namespace

std::vector<int> YearSpansOfDescription(const std::string& info)
{
    const size_t open = info.find('#');
    if (open == std::string::npos) return {};
    const size_t close = info.find('#', open + 1);
    // Begins with one empty word so that back() is valid from the first character on.
    std::vector<std::string> words(1);
    for (size_t i = open + 1; i < info.size() && i != close; ++i) {
        const unsigned char c = static_cast<unsigned char>(info[i]);
        // The hyphen belongs to the word, so that "seventy-five" reaches CountOfWord in one piece.
        if (std::isalnum(c) || c == '-')
            words.back() += char(std::tolower(c));
        else if (!words.back().empty())
            words.emplace_back();
    }
    std::vector<int> spans;
    // Exactly one word may stand between "next" and "years": "the next seventy-five years" gives
    // 75, while "the next one hundred years" gives nothing. Writing the bound as i + 2 avoids an
    // unsigned underflow for short texts.
    for (size_t i = 0; i + 2 < words.size(); ++i)
        if (words[i] == "next" && words[i + 2] == "years")
            if (const int count = CountOfWord(words[i + 1]); count > 0) spans.push_back(count);
    return spans;
}

// The checks run in this order and stop at the first that fails, so error receives one message at
// a time. The script should come from ReadScriptLines, because the checks index fArgs without
// testing its size.
bool CheckScenarioScript(const std::vector<ScriptLine>& script, const TMapMgr& map, const std::string& info,
                         const ScenarioSetting& setting, const std::string& sourceName, std::string* error)
{
    return CheckAgainstMap(script, map, sourceName, error) && CheckTechnologies(script, sourceName, error) &&
           CheckCivilians(script, map, sourceName, error) && CheckCouncil(script, info, sourceName, error) &&
           CheckYearSpans(script, info, sourceName, error) &&
           CheckCountryNames(script, setting.fClassLetters, sourceName, error) &&
           CheckPictureSets(script, setting, sourceName, error);
}

} // namespace tools
