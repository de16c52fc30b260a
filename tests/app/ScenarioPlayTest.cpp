// Our own scenario as the program plays it: the data set's scenario files built from data/scenarios/, the
// --scenario switch, a computer-only game of the scenario run off headless (twice, to the same hash), the
// state its start-state script leaves, and the refusal of a damaged scenario.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

#include "ai/TAutoGreatPower.h"
#include "app/GameMain.h"
#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "oslayer/Bytes.h"
#include "oslayer/Fs.h"
#include "tools/ScenarioSources.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/StrengthHooks.h"
#include "world/industry/UCity.h"
#include "world/managers/TTechMgr.h"
#include "world/map/ScenarioMap.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/savedgame/USavedGame.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/StartScript.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivUnit.h"
#include "worldgen/GameMapMaker.h"

namespace {

namespace fs = std::filesystem;

int RunProgram(std::vector<std::string> args)
{
    args.insert(args.begin(), "talvorensia");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return RunTalvorensia(int(argv.size()), argv.data());
}

StartOptions Parse(std::vector<std::string> args)
{
    args.insert(args.begin(), "talvorensia");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return ParseStartOptions(int(argv.size()), argv.data());
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A game folder holding the data set's scenarios, built from the sources for the tests of this file.
class ScenarioFolder {
public:
    ScenarioFolder()
    {
        fPath = fs::temp_directory_path() / ("tv_scenarios_" + std::to_string(::getpid()));
        fs::create_directories(fPath / "Scenario");
        std::string error;
        fBuilt = tools::BuildScenarios(std::string(TV_SOURCE_DIR) + "/data", fPath.string(), nullptr, &error);
        fError = error;
    }
    ~ScenarioFolder() { fs::remove_all(fPath); }
    fs::path fPath;
    bool fBuilt = false;
    std::string fError;
};

ScenarioFolder& Folder()
{
    static ScenarioFolder folder;
    return folder;
}

// The game's managers and hooks a scenario game in this process plays with, over the scenario's folder; the
// running game is freed and everything put back when it goes.
class ScenarioGameHooks {
public:
    ScenarioGameHooks() : fOldFolder(os::GameFolder())
    {
        os::SetGameFolder(Folder().fPath.string());
        InstallGameMapMaker(true);
        InstallArmyManager();
        InstallComputerPlayers();
        InstallNavy();
    }
    ~ScenarioGameHooks()
    {
        FreeRunningGame();
        RemoveNavy();
        RemoveArmyManager();
        InstallComputerPlayers(false);
        InstallGameMapMaker(false);
        gTurnEngineHooks.fMakeRandomMap = nullptr;
        gTurnEngineHooks.fMakeSeaZones = nullptr;
        os::SetGameFolder(fOldFolder);
    }
    ScenarioGameHooks(const ScenarioGameHooks&) = delete;
    ScenarioGameHooks& operator=(const ScenarioGameHooks&) = delete;

private:
    std::string fOldFolder;
};

std::string HashOf(const std::string& report)
{
    const size_t at = report.find("\"hash\": \"");
    return at == std::string::npos ? std::string() : report.substr(at + 9, 16);
}

TEST(ScenarioOptionTest, TheSwitchNamesAScenarioOfTheGameFolder)
{
    const StartOptions o = Parse({"--game-dir", "g", "--scenario", "3", "--turns", "5"});
    EXPECT_TRUE(o.fError.empty()) << o.fError;
    EXPECT_TRUE(o.fAutoPlay);
    EXPECT_EQ(o.fAutoPlayScenario, 3);
    EXPECT_EQ(o.fAutoPlayTurns, 5);
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--game-dir", "g", "--scenario"},
             {"--game-dir", "g", "--scenario", "64"},
             {"--game-dir", "g", "--scenario", "-1"},
             {"--game-dir", "g", "--scenario", "x"},
             {"--scenario", "0"},                                       // no game folder to read it from
             {"--game-dir", "g", "--scenario", "0", "--autoplay", "x"}, // one kind of game at a time
         })
        EXPECT_FALSE(Parse(args).fError.empty()) << args.back();
    EXPECT_NE(HelpText().find("--scenario"), std::string::npos);
}

TEST(ScenarioDataSetTest, OurScenarioHasItsMapScriptAndDescription)
{
    ASSERT_TRUE(Folder().fBuilt) << Folder().fError;
    const fs::path scenario = Folder().fPath / "Scenario";
    EXPECT_EQ(fs::file_size(scenario / "s0.map"), size_t(kScenarioMapSize));
    const std::string script = ReadText(scenario / "s0.scn");
    EXPECT_EQ(script.substr(script.size() - 4), "TERM");
    // Every kind of record the script knows is used.
    std::set<std::string> used;
    for (size_t at = 0; at + 4 <= script.size();) {
        const std::string tag = script.substr(at, 4);
        at += 4;
        if (tag == "TERM") break;
        const StartScriptTag* kind = nullptr;
        for (const StartScriptTag& t : kStartScriptTags)
            if (tag == t.fName) kind = &t;
        ASSERT_NE(kind, nullptr) << tag;
        used.insert(tag);
        at += size_t(kind->fArguments) * 4 + (kind->fText ? kStartScriptTextSize : 0);
    }
    EXPECT_EQ(used.size(), size_t(kNumStartScriptTags));
    // The description: its title line, a general part and seven powers' parts, then the difficulties and
    // the power shown first.
    const std::string info = ReadText(scenario / "s0.inf");
    EXPECT_EQ(info.substr(0, info.find('\n')), "The Concert of Powers, 1830");
    EXPECT_EQ(std::count(info.begin(), info.end(), '#'), 9);
    std::istringstream numbers(info.substr(info.rfind('#') + 1));
    int value = 0;
    int count = 0;
    while (numbers >> value) {
        EXPECT_GE(value, count < 7 ? -1 : 0);
        EXPECT_LE(value, count < 7 ? 4 : 6);
        ++count;
    }
    EXPECT_EQ(count, 8);
}

// The game the scenario starts: its world from the map, its start-state script played at the kick-off.
TEST(ScenarioGameTest, OurScenarioStartsAsItsScriptSays)
{
    ASSERT_TRUE(Folder().fBuilt) << Folder().fError;
    ScenarioGameHooks hooks;
    {
        THeadlessGame game;
        std::string error;
        ASSERT_TRUE(game.NewScenarioGame(0, 2, &error)) << error;
        EXPECT_EQ(gSimMgr->GetTurn(), 60); // 1830, before its first turn starts
        EXPECT_TRUE(gSimMgr->fScenario);
        EXPECT_EQ(gSimMgr->fEndYear, 1905);
        const std::array<int, kNumGreatPowers> capitals = {2176, 585, 4051, 3857, 4387, 631, 453};
        for (int p = 0; p < kNumGreatPowers; ++p) {
            ASSERT_NE(gGreatPowers[p], nullptr);
            EXPECT_EQ(gGreatPowers[p]->fCapitalTile, capitals[size_t(p)]) << p;
            // The capital's port opens onto the sea: its new ships can sail.
            const TPortZone* port = FindPortZoneByTile(capitals[size_t(p)]);
            ASSERT_NE(port, nullptr) << p;
            EXPECT_FALSE(port->fNeighbours.empty()) << "the port of great power " << p << " opens onto no sea zone";
        }
        std::string name;
        EXPECT_EQ(gSimMgr->GetCountryName(name, 0), "Westmark");
        EXPECT_EQ(gGreatPowers[0]->fTreasury, 22000);
        EXPECT_EQ(gGreatPowers[0]->fCity->fPopulation->fAll.fUntrained, 14);
        EXPECT_TRUE(gCountries[8]->IsInEmpireOf(1));
        EXPECT_EQ(gDiplomacyMgr->GetTreatyState(3, 4), 3);
        EXPECT_EQ(gMapMgr->fProvinces[93].fOwner, 18);
        EXPECT_EQ(gMapMgr->fProvinces[45].fName, "Westmark Home");
        EXPECT_TRUE(gTechMgr->Owns(0, 1));
        EXPECT_EQ(FindZoneByNumber(4)->fName, "The Northern Reach");
        EXPECT_EQ(FindZoneByNumber(5)->fName, "5"); // zones the script does not name answer to their numbers
        EXPECT_TRUE(gMapMgr->fTiles[2062].fFlags & kTilePort);
        EXPECT_TRUE(gMapMgr->fTiles[580].fFlags & kTileDepot);
        std::vector<ShipFigureRec> ships;
        gListShipsOf(0, ships);
        int inReach = 0;
        for (const ShipFigureRec& s : ships) inReach += s.fClass == 3 && s.fZone == 4;
        EXPECT_EQ(inReach, 2);
        EXPECT_GE(gGreatPowers[0]->fCity->fShipCounts[3], 2);
        // And it plays on.
        AutoPlayResult result;
        game.RunTurns(8, result, AutoPlayOptions{});
        EXPECT_EQ(result.fTurnsPlayed, 8);
        EXPECT_EQ(gSimMgr->GetTurn(), 68);
    }
}

// A hundred turns of a computer-only game of our scenario: the technologies of its years come, every power
// puts its civilians to work and rails are laid; the council first meets when the description says.
TEST(ScenarioGameTest, AHundredTurnsOfOurScenarioBringItsTechnologiesCiviliansAndRails)
{
    ASSERT_TRUE(Folder().fBuilt) << Folder().fError;
    ScenarioGameHooks hooks;
    {
        THeadlessGame game;
        std::string error;
        ASSERT_TRUE(game.NewScenarioGame(0, 2, &error)) << error;
        // The start: the technologies invented before 1830 exist and every power owns them; each power has
        // its engineer and prospector and two traders; the names keep their classes; the map's set is 1.
        for (int t = 0; t <= 9; ++t) {
            EXPECT_TRUE(gTechMgr->ExistsInWorld(t)) << t;
            for (int p = 0; p < kNumGreatPowers; ++p) EXPECT_TRUE(gTechMgr->Owns(p, t)) << p << " " << t;
        }
        for (int p = 0; p < kNumGreatPowers; ++p) {
            std::set<int> kinds;
            for (const TCivUnit* unit : gGreatPowers[p]->fCivilians) kinds.insert(unit->fKind);
            EXPECT_TRUE(kinds.count(1) && kinds.count(4)) << p;
            EXPECT_GE(gGreatPowers[p]->fCity->fShipCounts[1], 2) << p;
        }
        std::string stored;
        EXPECT_EQ(gSimMgr->CopyStoredCountryName(stored, 0), "mWestmark");
        EXPECT_EQ(gSimMgr->CopyStoredCountryName(stored, 9), "nFree Cities");
        EXPECT_EQ(gSimMgr->fWorldPictureSet, 1);
        EXPECT_EQ(gSimMgr->fDecadeVotes[2], 0); // no council in 1835
        EXPECT_EQ(gSimMgr->fDecadeVotes[3], 1); // the first in 1845
        auto railTiles = [] {
            int n = 0;
            for (const TileRec& t : gMapMgr->fTiles) n += t.fRails != 0;
            return n;
        };
        const int railsAtStart = railTiles();

        std::array<bool, kNumGreatPowers> worked{};
        int firstCouncilTurn = -1;
        AutoPlayOptions options;
        options.fAfterStep = [&](int32_t phase) {
            for (int p = 0; p < kNumGreatPowers; ++p)
                if (gGreatPowers[p])
                    for (const TCivUnit* unit : gGreatPowers[p]->fCivilians)
                        worked[size_t(p)] = worked[size_t(p)] || unit->fJobTurns > 0;
            if (phase == kPhCouncilVoting && firstCouncilTurn < 0 && gSimMgr->GetTurn() % kTurnsPerDecade == 0 &&
                gSimMgr->fDecadeVotes[size_t(gSimMgr->GetTurn() / kTurnsPerDecade)] != 0)
                firstCouncilTurn = gSimMgr->GetTurn();
            return true;
        };
        AutoPlayResult result;
        game.RunTurns(100, result, options);
        ASSERT_EQ(result.fTurnsPlayed, 100) << result.fError;
        const int lastTurn = gSimMgr->GetTurn();
        for (int t = 0; t < kNumTechnologies; ++t) {
            int first = 0, last = 0;
            TTechMgr::GetInventionSpan(t, first, last);
            EXPECT_TRUE(4 * last >= lastTurn || gTechMgr->ExistsInWorld(t)) << "technology " << t;
        }
        for (int p = 0; p < kNumGreatPowers; ++p) EXPECT_TRUE(worked[size_t(p)]) << "great power " << p;
        EXPECT_GT(railTiles(), railsAtStart);
        EXPECT_EQ(firstCouncilTurn, 120); // 1845
    }
}

// The program itself: a computer-only game of our scenario run off headless, the same both times.
TEST(ScenarioGameTest, TheProgramPlaysOurScenarioHeadlessAndItRepeats)
{
    ASSERT_TRUE(Folder().fBuilt) << Folder().fError;
    const fs::path report = Folder().fPath / "report.json";
    std::string first;
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(RunProgram({"--game-dir", Folder().fPath.string(), "--scenario", "0", "--turns", "12",
                              "--report", report.string()}),
                  0);
        const std::string text = ReadText(report);
        EXPECT_NE(text.find("\"turn\": 72"), std::string::npos) << text;
        EXPECT_NE(text.find("\"name\": \"Westmark\""), std::string::npos) << text;
        if (run == 0)
            first = HashOf(text);
        else
            EXPECT_EQ(HashOf(text), first);
    }
    EXPECT_EQ(first.size(), 16u);
    EXPECT_EQ(os::GameFolder(), "");
    gTurnEngineHooks.fMakeRandomMap = nullptr;
    gTurnEngineHooks.fMakeSeaZones = nullptr;
}

// The developer's dump: a saved game's world written as start-state script lines to "script" in the working
// folder, lines the data-set tool compiles again.
TEST(ScenarioGameTest, TheProgramWritesASavedGamesWorldAsAStartStateScript)
{
    ASSERT_TRUE(Folder().fBuilt) << Folder().fError;
    const fs::path dump = Folder().fPath / "dump";
    fs::create_directories(dump);
    const fs::path save = dump / "game.sav";
    {
        ScenarioGameHooks hooks;
        THeadlessGame game;
        std::string error;
        ASSERT_TRUE(game.NewScenarioGame(0, 2, &error)) << error;
        AutoPlayResult result;
        game.RunTurns(1, result, AutoPlayOptions{});
        ASSERT_TRUE(SaveGameToFile(save.string(), &error)) << error;
    }

    const fs::path start = fs::current_path();
    fs::current_path(dump);
    const int code = RunProgram({"--write-start-script", save.string()});
    const int missing = RunProgram({"--write-start-script", (dump / "none.sav").string()});
    fs::current_path(start);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(missing, 1);
    const std::string script = ReadText(dump / "script");
    for (const char* line : {"zone 4 The Northern Reach\n", "ship 0 3 4 1\n", "port 2062\n", "rail 580\n",
                             "labo 0 ", "capa 0 0 ", "emba 0 1 2\n", "\nyear 15\n"})
        EXPECT_NE(script.find(line), std::string::npos) << line << "\n" << script.substr(0, 400);
    EXPECT_EQ(script.find("rail 2176\n"), std::string::npos); // the national capital's own depot
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(CompileStartScript(script, bytes, &error)) << error;
    EXPECT_EQ(os::GameFolder(), "");
    gTurnEngineHooks.fMakeRandomMap = nullptr;
    gTurnEngineHooks.fMakeSeaZones = nullptr;
}

// The dump finds its saved game as --load finds FILE: a relative name from the working folder, or, where the
// working folder has none, the game folder's. What it cannot open is named with the reason: not there, not a
// saved game of ours, made by a newer version.
TEST(ScenarioGameTest, TheDumpFindsItsSavedGameInTheGameFolderAndNamesWhatItCannotOpen)
{
    ASSERT_TRUE(Folder().fBuilt) << Folder().fError;
    const fs::path game = Folder().fPath / "dumpgame";
    fs::create_directories(game / "Save");
    const fs::path save = game / "Save" / "found.tlv";
    {
        ScenarioGameHooks hooks;
        THeadlessGame headless;
        std::string error;
        ASSERT_TRUE(headless.NewScenarioGame(0, 2, &error)) << error;
        ASSERT_TRUE(SaveGameToFile(save.string(), &error)) << error;
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(os::ReadWholeFile(save.string(), bytes));
    ASSERT_GT(bytes.size(), size_t(kSavedGameHeaderSize));
    os::StoreU32LE(bytes.data() + 4, os::LoadU32LE(bytes.data() + 4) + 1);
    ASSERT_TRUE(os::WriteWholeFile((game / "Save" / "newer.tlv").string(), bytes));
    ASSERT_TRUE(os::WriteWholeFile((game / "Save" / "junk.tlv").string(), std::vector<uint8_t>(8000, 'x')));
    const fs::path working = Folder().fPath / "dumpwork";
    fs::create_directories(working);

    struct DumpCase {
        const char* what;
        std::vector<std::string> args;
        int code;
        std::string said; // stderr
    };
    const std::string gameDir = game.string();
    const DumpCase kCases[] = {
        {"the game folder's", {"--game-dir", gameDir, "--write-start-script", "Save/found.tlv"}, 0, ""},
        {"not there", {"--game-dir", gameDir, "--write-start-script", "Save/none.tlv"}, 1,
         "talvorensia: there is no saved game \"" + (working / "Save" / "none.tlv").string() +
             "\" (a relative name is looked for in the working folder, then in the game folder)\n"},
        {"without a game folder", {"--write-start-script", "Save/found.tlv"}, 1,
         "talvorensia: there is no saved game \"" + (working / "Save" / "found.tlv").string() +
             "\" (a relative name is looked for in the working folder, then in the game folder)\n"},
        {"newer", {"--game-dir", gameDir, "--write-start-script", "Save/newer.tlv"}, 1,
         "talvorensia: \"" + (game / "Save" / "newer.tlv").string() +
             "\" was made by a newer version of the game, which this one cannot load\n"},
        {"no saved game", {"--game-dir", gameDir, "--write-start-script", (game / "Save" / "junk.tlv").string()}, 1,
         "talvorensia: \"" + (game / "Save" / "junk.tlv").string() + "\" is not a saved game of this game\n"},
    };
    const fs::path start = fs::current_path();
    for (const DumpCase& c : kCases) {
        SCOPED_TRACE(c.what);
        fs::remove(working / "script");
        fs::current_path(working);
        testing::internal::CaptureStderr();
        const int code = RunProgram(c.args);
        const std::string printed = testing::internal::GetCapturedStderr();
        fs::current_path(start);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(printed, c.said);
        EXPECT_EQ(fs::exists(working / "script"), c.code == 0);
        if (c.code == 0) EXPECT_NE(ReadText(working / "script").find("\nyear "), std::string::npos);
        EXPECT_EQ(os::GameFolder(), "");
    }
    gTurnEngineHooks.fMakeRandomMap = nullptr;
    gTurnEngineHooks.fMakeSeaZones = nullptr;
}

// A scenario whose map or script is refused ends the run with the reason, not a game.
TEST(ScenarioGameTest, ADamagedScenarioEndsTheRunWithItsReason)
{
    ASSERT_TRUE(Folder().fBuilt) << Folder().fError;
    const fs::path scenario = Folder().fPath / "Scenario";
    std::string map = ReadText(scenario / "s0.map");
    std::ofstream(scenario / "s7.map", std::ios::binary) << map.substr(0, 1000);
    fs::copy_file(scenario / "s0.scn", scenario / "s7.scn", fs::copy_options::overwrite_existing);
    EXPECT_EQ(RunProgram({"--game-dir", Folder().fPath.string(), "--scenario", "7", "--turns", "1"}), 1);
    EXPECT_EQ(RunProgram({"--game-dir", Folder().fPath.string(), "--scenario", "8", "--turns", "1"}), 1);

    fs::copy_file(scenario / "s0.map", scenario / "s7.map", fs::copy_options::overwrite_existing);
    std::string script = ReadText(scenario / "s0.scn");
    script.insert(0, std::string("cash\0\0\0\x09\0\0\0\x01", 12)); // great power 9 does not exist
    std::ofstream(scenario / "s7.scn", std::ios::binary) << script;
    const std::string oldFolder = os::GameFolder();
    os::SetGameFolder(Folder().fPath.string());
    InstallGameMapMaker(true);
    {
        THeadlessGame game;
        std::string error;
        EXPECT_FALSE(game.NewScenarioGame(7, 2, &error));
        EXPECT_NE(error.find("record 1 (cash): country 9 is no great power"), std::string::npos) << error;
    }
    FreeRunningGame();
    InstallGameMapMaker(false);
    gTurnEngineHooks.fMakeRandomMap = nullptr;
    gTurnEngineHooks.fMakeSeaZones = nullptr;
    os::SetGameFolder(oldFolder);
}

} // namespace
