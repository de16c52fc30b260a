// The --autoplay, --turns and --report switches, --help and --version: parsing, refusals, a short
// headless game that repeats from any working folder, the report it writes, and a computer-only
// century's first hundred turns in which every power founds its capital and feeds its people.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "app/GameMain.h"
#include "oslayer/App.h"
#include "oslayer/Fs.h"
#include "oslayer/Window.h"
#include "tests/support/Unprivileged.h"
#include "world/countries/UGreatPower.h"
#include "world/industry/UCity.h"
#include "world/industry/UPopulation.h"
#include "world/map/TTown.h"
#include "world/map/UMap.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/GameMapMaker.h"

namespace {

namespace fs = std::filesystem;

StartOptions Parse(std::vector<std::string> args)
{
    args.insert(args.begin(), "talvorensia");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return ParseStartOptions(int(argv.size()), argv.data());
}

int RunProgram(std::vector<std::string> args)
{
    args.insert(args.begin(), "talvorensia");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return RunTalvorensia(int(argv.size()), argv.data());
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A fresh folder under the system's temporary folder, removed with the object.
struct TempFolder {
    TempFolder()
    {
        static int serial = 0;
        fPath = fs::temp_directory_path() /
                ("tv_autoplay_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        fs::create_directories(fPath);
    }
    ~TempFolder() { fs::remove_all(fPath); }
    fs::path fPath;
};

TEST(AutoPlayOptionTest, SwitchesAreTakenOutOfTheGameArguments)
{
    const StartOptions o = Parse({"--autoplay", "Old World", "--turns", "12", "--report", "r.json"});
    EXPECT_TRUE(o.fError.empty()) << o.fError;
    EXPECT_TRUE(o.fAutoPlay);
    EXPECT_EQ(o.fAutoPlaySeed, "Old World");
    EXPECT_EQ(o.fAutoPlayTurns, 12);
    EXPECT_EQ(o.fReportPath, "r.json");
    EXPECT_TRUE(o.fGameArgs.empty());
    // The game's switches are left for the game's own start (--autoplay, which runs without it, refuses them).
    const StartOptions game = Parse({"--quit-after", "500", "/lang:English", "--game-dir", "g"});
    EXPECT_TRUE(game.fError.empty()) << game.fError;
    EXPECT_EQ(game.fGameArgs, std::vector<std::string>{"/lang:English"});
    EXPECT_EQ(Parse({"--autoplay", "x"}).fAutoPlayTurns, 400);
    EXPECT_EQ(Parse({"--autoplay", "x", "--report=out/r.json"}).fReportPath, "out/r.json");
    EXPECT_TRUE(Parse({"--help"}).fShowHelp);
    EXPECT_TRUE(Parse({"/C", "--version"}).fShowVersion);
    EXPECT_EQ(Parse({"--battle", "Front", "--headless"}).fBattleSeed, "Front");
    EXPECT_FALSE(Parse({"--battle", "Front"}).fBattleAtSea);
    const StartOptions sea = Parse({"--sea-battle", "Harbour"});
    EXPECT_TRUE(sea.fError.empty()) << sea.fError;
    EXPECT_EQ(sea.fBattleSeed, "Harbour");
    EXPECT_TRUE(sea.fBattleAtSea);
    const StartOptions council = Parse({"--council", "Assembly"});
    EXPECT_TRUE(council.fError.empty()) << council.fError;
    EXPECT_EQ(council.fCouncilSeed, "Assembly");
    EXPECT_TRUE(council.fBattleSeed.empty());
    EXPECT_TRUE(Parse({"--battle", "Front"}).fCouncilSeed.empty());
    const StartOptions compare = Parse({"--compare-saves", "a.tlv", "b.tlv", "c.tlv", "--headless"});
    EXPECT_TRUE(compare.fError.empty()) << compare.fError;
    EXPECT_EQ(compare.fCompareSaves, (std::vector<std::string>{"a.tlv", "b.tlv", "c.tlv"}));
    EXPECT_TRUE(compare.fHeadless);
}

TEST(AutoPlayOptionTest, BadSwitchesAreRefused)
{
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--autoplay"},
             {"--turns"},
             {"--turns", "-1"},
             {"--turns", "40000"},
             {"--turns", "12x"},
             {"--autoplay", "x", "--report"},
             {"--autoplay", "x", "--report="},
             {"--report", "r.json"}, // a report belongs to a game run off
             {"--wars"},             // so do the wars
             {"--battle"},
             {"--battle", ""},
             {"--autoplay", "x", "--battle", "y"}, // a person's battle needs a person
             {"--sea-battle"},
             {"--autoplay", "x", "--sea-battle", "y"},
             {"--council"},
             {"--council", ""},
             {"--autoplay", "x", "--council", "y"},
             {"--council", "x", "--battle", "y"}, // each makes its own game
             {"--host", "game", "--council", "y"},
             {"--difficulty", "2"},  // and the difficulty
             {"--autoplay", "x", "--difficulty", "5"},
             {"--autoplay", "x", "--difficulty"},
             {"--compare-saves"},               // two saved games at least
             {"--compare-saves", "a.tlv"},
             {"--compare-saves", "a.tlv", "--headless", "b.tlv"},
         })
        EXPECT_FALSE(Parse(args).fError.empty()) << args.back();
}

// --help and --version answer and end before anything starts.
TEST(AutoPlayOptionTest, HelpAndVersionEndAtOnce)
{
    EXPECT_EQ(RunProgram({"--version"}), 0);
    EXPECT_EQ(RunProgram({"--help", "--game-dir", "/no/such/folder"}), 0);
    EXPECT_EQ(os::CurrentBackend(), os::BackendKind::kNone);
    EXPECT_EQ(VersionText().rfind("talvorensia ", 0), 0u);
    for (const char* option :
         {"--headless", "--game-dir", "--autoplay", "--turns", "--report", "--difficulty", "--wars", "--frame-bmp",
          "--frame-bmp-after", "--quit-after", "--help", "--version", "--battle", "--sea-battle", "--council",
          "/L!", "/R", "/S", "/T", "/C"})
        EXPECT_NE(HelpText().find(option), std::string::npos) << option;
}

TEST(AutoPlayOptionTest, AShortGameRunsAndRepeats)
{
    StartOptions o = Parse({"--autoplay", "Old World", "--turns", "6"});
    ASSERT_TRUE(o.fError.empty());
    EXPECT_EQ(RunAutoPlay(o), 0);
    EXPECT_EQ(gSimMgr, nullptr); // the game is freed when the run ends
    gTurnEngineHooks.fMakeRandomMap = nullptr;
}

// The state hash of a seed is the same from any working folder: only the game folder named with
// --game-dir is read (its refused words change the names drawn, and with them the game).
TEST(AutoPlayOptionTest, TheSameSeedGivesTheSameHashFromAnyFolder)
{
    TempFolder plain;
    TempFolder gameFolder;
    fs::create_directories(gameFolder.fPath / "Data");
    std::ofstream(gameFolder.fPath / "Data" / "refused.txt") << "K\nB\nS\nT\nM\nL\nR\n";
    const fs::path report = plain.fPath / "report.json";
    const fs::path start = fs::current_path();
    auto hashFrom = [&](const fs::path& where, std::vector<std::string> extra) {
        fs::current_path(where);
        std::vector<std::string> args{"--autoplay", "Kelvo", "--turns", "1", "--report", report.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const int code = RunProgram(args);
        fs::current_path(start);
        EXPECT_EQ(code, 0);
        const std::string text = ReadText(report);
        const size_t at = text.find("\"hash\": \"");
        return at == std::string::npos ? std::string() : text.substr(at + 9, 16);
    };
    const std::string fromPlain = hashFrom(plain.fPath, {});
    ASSERT_EQ(fromPlain.size(), 16u);
    EXPECT_EQ(hashFrom(gameFolder.fPath, {}), fromPlain);
    const std::string withWords = hashFrom(plain.fPath, {"--game-dir", gameFolder.fPath.string()});
    EXPECT_NE(withWords, fromPlain);
    EXPECT_EQ(hashFrom(fs::path("/"), {"--game-dir", gameFolder.fPath.string()}), withWords);
    EXPECT_EQ(os::GameFolder(), ""); // the run leaves the game folder as it found it
    gTurnEngineHooks.fMakeRandomMap = nullptr;
}

// --wars: the powers are at war with every other country from the first turn (instead of when they choose
// their wars), and the run repeats to the same report.
TEST(AutoPlayOptionTest, AWarsRunIsAtWarFromTheStartAndRepeats)
{
    TempFolder folder;
    std::vector<std::string> reports;
    for (int run = 0; run < 2; ++run) {
        const fs::path path = folder.fPath / ("wars" + std::to_string(run) + ".json");
        StartOptions o =
            Parse({"--autoplay", "Old World", "--turns", "12", "--wars", "--report", path.string()});
        ASSERT_TRUE(o.fError.empty()) << o.fError;
        EXPECT_TRUE(o.fWars);
        EXPECT_EQ(RunAutoPlay(o), 0);
        reports.push_back(ReadText(path));
    }
    gTurnEngineHooks.fMakeRandomMap = nullptr;
    EXPECT_EQ(reports[0], reports[1]);
    // The great powers only: the minor nations (7 and up) stay at peace.
    EXPECT_NE(reports[0].find("\"at_war_with\": [1, 2, 3, 4, 5, 6]"), std::string::npos) << reports[0];
}

TEST(AutoPlayOptionTest, TheReportIsJsonOfTheRun)
{
    AutoPlayResult result;
    result.fFinalTurn = 12;
    result.fStateHash = 0x00ab0000000000cdull;
    // Six battles: one on land, two of fleets and three raids on shipping, the last two counted apart.
    result.fTotals = {3, 6, 2, 3, 0, 0, 2, 1, 2, 1, {0, 1, 2}};
    result.fComputer.fPurchasesByTurn = {0, 3};
    result.fComputer.fMissionsStaffed = 14;
    result.fComputer.fTurnsBelowMoneyFloor = 5;
    result.fComputer.fLongestPurchaseList = 9;
    result.fComputer.fDefenceUnitTurns = 40;
    result.fComputer.fDefenceUnitTurnsFar = 3;
    result.fComputer.fLongestFarRun = 2;
    result.fComputer.fMarkTurnsWithoutMission = 6;
    result.fComputer.fLongestMarkWithoutMission = 4;
    result.fComputer.fLongestRichArmsHold = 7;
    result.fComputer.fLongestLastProvinceHold = 11;
    result.fComputer.fLongestIdleByKind = {12, 3, 0, 0, 5, 0, 0, 40, 0};
    result.fComputer.fCivilianJobs = 31;
    result.fComputer.fJobsOffOwnLand = 4;
    result.fComputer.fJobsOnRivalLand = 1;
    result.fComputer.fCivilianTurnsOnRivalLand = 17;
    result.fComputer.fLongestStandOnRivalLand = 13;
    // Only the checkpoints reached are written.
    result.fComputer.fCheckpoints[1] = {200, 7, 30, 250, 400, 21, 1, 60, 45, 2, 180};
    result.fEnd = GameEnd::kOrdinaryVote;
    result.fEndReason = "the council of nations elected Rar\xFC (4) at the ordinary vote of turn 12";
    result.fGameOver = true;
    PowerSummary first;
    first.fId = 0;
    first.fName = "Caf\xE9 \"Q\"";
    first.fCapitalTile = 1234;
    first.fProvinces = 8;
    first.fTreasury = -250;
    first.fArmyUnits = 35;
    first.fAtWarWith = {3, 12};
    first.fScore = 1894;
    PowerSummary second;
    second.fId = 4;
    second.fName = "Rar\xFC";
    result.fPowers = {first, second};
    EXPECT_EQ(
        FormatAutoPlayReport(result),
        "{\n"
        "  \"turn\": 12,\n"
        "  \"hash\": \"00ab0000000000cd\",\n"
        "  \"game_over\": true,\n"
        "  \"end\": {\"how\": \"ordinary vote\", \"why\": \"the council of nations elected Rar\xC3\xBC (4) at the "
        "ordinary vote of turn 12\"},\n"
        "  \"powers\": [\n"
        "    {\"id\": 0, \"name\": \"Caf\xC3\xA9 \\\"Q\\\"\", \"capital_tile\": 1234, \"provinces\": 8, "
        "\"treasury\": -250, \"army_units\": 35, \"ships\": 0, \"at_war_with\": [3, 12], \"score\": 1894},\n"
        "    {\"id\": 4, \"name\": \"Rar\xC3\xBC\", \"capital_tile\": -1, \"provinces\": 0, \"treasury\": 0, "
        "\"army_units\": 0, \"ships\": 0, \"at_war_with\": [], \"score\": 0}\n"
        "  ],\n"
        "  \"totals\": {\"deals\": 3, \"battles\": 6, \"sea_battles\": 2, \"raids\": 3, \"rallies\": 0, "
        "\"engineer_works\": 0, "
        "\"province_changes\": 2, \"wars_declared\": 1, "
        "\"embassies\": 2, \"first_embassy_turn\": 1, \"deals_by_turn\": [0, 1, 2]},\n"
        "  \"computer\": {\"purchases_by_turn\": [0, 3], \"provinces_without_one_defence\": 0, "
        "\"free_forces_wanted\": 0, \"missions_staffed\": 14, \"turns_below_money_floor\": 5, "
        "\"longest_purchase_list\": 9, \"defence_unit_turns\": 40, \"defence_unit_turns_far\": 3, "
        "\"longest_far_run\": 2, \"mark_turns_without_mission\": 6, \"longest_mark_without_mission\": 4, "
        "\"longest_rich_arms_hold\": 7, \"longest_last_province_hold\": 11, "
        "\"longest_idle_by_kind\": [12, 3, 0, 0, 5, 0, 0, 40, 0], \"civilian_jobs\": 31, "
        "\"civilian_jobs_off_own_land\": 4, \"civilian_jobs_on_rival_land\": 1, "
        "\"civilian_turns_on_rival_land\": 17, \"longest_stand_on_rival_land\": 13, "
        "\"checkpoints\": [\n"
        "    {\"turn\": 200, \"powers_in_play\": 7, \"towns\": 30, \"rail_tiles\": 250, \"goods\": 400, "
        "\"warships\": 21, \"powers_without_warship\": 1, \"powers_building_no_warship\": 2, "
        "\"army_units\": 180, \"mineral_tiles\": 60, \"mineral_tiles_open\": 45}\n"
        "  ]}\n"
        "}\n");
}

TEST(AutoPlayOptionTest, AReportThatCannotBeWrittenFailsTheRun)
{
    TempFolder folder;
    const fs::path blocked = folder.fPath / "file";
    std::ofstream(blocked) << "x";
    EXPECT_EQ(RunProgram({"--autoplay", "Kelvo", "--turns", "0", "--report", (blocked / "r.json").string()}),
              1);
    gTurnEngineHooks.fMakeRandomMap = nullptr;
}

// A report named through a link is written to the file the link leads to, and the link stays (it was replaced
// by a plain file, and the file it named kept the old report); a link that names no file yet makes it.
TEST(AutoPlayOptionTest, AReportThroughALinkIsWrittenWhereTheLinkLeads)
{
    TempFolder folder;
    fs::create_directories(folder.fPath / "reports");
    std::ofstream(folder.fPath / "reports" / "old.json") << "old";
    fs::create_symlink("reports/old.json", folder.fPath / "to-old.json");
    fs::create_symlink("reports/new.json", folder.fPath / "to-new.json");
    for (const char* link : {"to-old.json", "to-new.json"}) {
        SCOPED_TRACE(link);
        testing::internal::CaptureStdout();
        const std::string report = (folder.fPath / link).string();
        EXPECT_EQ(RunProgram({"--autoplay", "Kelvo", "--turns", "0", "--report", report}), 0);
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(fs::is_symlink(folder.fPath / link));
        EXPECT_EQ(ReadText(folder.fPath / link).rfind("{", 0), 0u);
    }
    EXPECT_EQ(ReadText(folder.fPath / "reports" / "old.json").rfind("{", 0), 0u);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.fPath / "reports" / "new.json")));
    gTurnEngineHooks.fMakeRandomMap = nullptr;
}

// A run whose game folder holds no data set, or only part of one, says what it lacks and what that changes,
// and plays on; one whose folder holds what it cannot use (a damaged language module, a refused-word list that
// is no list) is refused with the reason and exit 1: played on, it would be another game than the folder's.
TEST(AutoPlayOptionTest, ARunWithoutTheGameFoldersDataSetSaysSoOrIsRefused)
{
    TempFolder empty, words, damaged, noList;
    fs::create_directories(words.fPath / "Data");
    std::ofstream(words.fPath / "Data" / "refused.txt") << "K\n";
    fs::create_directories(damaged.fPath / "Data");
    std::ofstream(damaged.fPath / "Data" / "refused.txt") << "K\n";
    std::ofstream(damaged.fPath / "Data" / "English.irg") << "not a module";
    fs::create_directories(noList.fPath / "Data" / "refused.txt"); // a folder in the list's place
    struct FolderCase {
        const char* what;
        fs::path folder;
        int code;
        std::string said;
    };
    const FolderCase kCases[] = {
        {"an empty folder", empty.fPath, 0,
         "talvorensia: the game folder \"" + empty.fPath.string() + "\" holds no data set (no language module, "
         "Data/*.irg, nor refused-word list, Data/refused.txt): the game is played on without them, so its names, "
         "its reports' words and its hash are not those of the data set's game\n"},
        {"refused words alone", words.fPath, 0,
         "talvorensia: the game folder \"" + words.fPath.string() + "\" holds no language module (Data/*.irg): "
         "the game is played on without texts, so the names they make, the reports' words and the hash are not "
         "those of the data set's game\n"},
        {"a damaged language module", damaged.fPath, 1,
         "talvorensia: A file required by the program, 'Data/English.irg', is there but cannot be read: it is "
         "damaged, too large or not a plain file.\n"},
        {"a folder for the refused words", noList.fPath, 1,
         "talvorensia: the game folder's refused-word list cannot be used: "},
    };
    for (const FolderCase& c : kCases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const int code = RunProgram({"--autoplay", "Kelvo", "--turns", "0", "--game-dir", c.folder.string()});
        const std::string printed = testing::internal::GetCapturedStderr();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(printed.rfind(c.said, 0), 0u) << printed;
        EXPECT_EQ(printed.find("Unable to start"), c.code == 0 ? std::string::npos : printed.find("Unable to start"))
            << printed;
        // A refused run plays nothing: no hash is printed.
        EXPECT_EQ(out.find("hash"), c.code == 0 ? out.find("hash") : std::string::npos) << out;
        if (c.code == 0) EXPECT_NE(out.find("hash"), std::string::npos) << out;
        EXPECT_EQ(os::GameFolder(), "");
    }
    gTurnEngineHooks.fMakeRandomMap = nullptr;
}

// A game folder whose data this user may not read is refused with that reason, not told as one with no
// language files, and the run ends with 1 before it plays. Run as "nobody" where the tests run as root.
TEST(AutoPlayOptionTest, ARunWhoseGameFolderThisUserMayNotReadIsRefused)
{
    TempFolder folder;
    fs::create_directories(folder.fPath / "Data");
    std::ofstream(folder.fPath / "Data" / "refused.txt") << "K\n";
    if (::geteuid() == 0) ASSERT_EQ(std::system(("chown -R 65534:65534 '" + folder.fPath.string() + "'").c_str()), 0);
    const fs::path data = folder.fPath / "Data";
    TV_EXPECT_PASSES_UNPRIVILEGED([&folder, &data] {
        if (::chmod(data.c_str(), 0) != 0) return std::string("the data folder could not be closed");
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const int code = RunProgram({"--autoplay", "Kelvo", "--turns", "0", "--game-dir", folder.fPath.string()});
        const std::string printed = testing::internal::GetCapturedStderr();
        const std::string out = testing::internal::GetCapturedStdout();
        ::chmod(data.c_str(), 0755);
        std::string report;
        if (code != 1) report += "exit " + std::to_string(code) + "; ";
        const std::string wanted = "talvorensia: The game's data folder, '" + (folder.fPath / "Data").string() +
                                   "', may not be read: the system denies this user permission to read it. "
                                   "Unable to start Talvorensia.\n";
        if (printed != wanted) report += "said \"" + printed + "\", wanted \"" + wanted + "\"; ";
        if (!out.empty()) report += "printed \"" + out + "\"; ";
        return report;
    });
    ::chmod(data.c_str(), 0755);
    gTurnEngineHooks.fMakeRandomMap = nullptr;
}

// A hundred turns of a computer-only game: every power founds its capital on its own coast, its
// territory is collected and transported to its industry, and no worker ever starves.
TEST(AutoPlayEconomyTest, EveryPowerFoundsItsCapitalAndFeedsItsPeople)
{
    InstallGameMapMaker(true);
    int cityPhases = 0;
    std::vector<int> capitals;
    std::vector<int32_t> foodTransported;
    AutoPlayOptions options;
    options.fTurns = 100;
    options.fAfterStep = [&](int32_t phase) {
        if (phase != kPhEverybodyDoCity) return true;
        ++cityPhases;
        for (int p = 0; p < kNumGreatPowers; ++p) {
            const TGreatPower& power = *gGreatPowers[p];
            EXPECT_EQ(power.fCity->fStarved, 0) << "power " << p << " turn " << gSimMgr->GetTurn();
            EXPECT_GE(power.fCity->fPopulation->fHeadCount, 7) << "power " << p;
        }
        if (gSimMgr->GetTurn() < 100) return true;
        for (int p = 0; p < kNumGreatPowers; ++p) {
            const TGreatPower& power = *gGreatPowers[p];
            capitals.push_back(power.fCapitalTile);
            const TileRec* tile = gMapMgr->GetTile(power.fCapitalTile);
            EXPECT_TRUE(tile && tile->fOwner == p) << p;
            EXPECT_TRUE(tile && (tile->fFlags & 0x17) == 0x17) << p; // capital, city, port, depot
            EXPECT_TRUE(power.fTowns.front()->fConnected) << p;
            foodTransported.push_back(power.fTransport[kGrain] + power.fTransport[kProduce] +
                                      power.fTransport[kFish] + power.fTransport[kLivestock]);
        }
        return true;
    };
    const AutoPlayResult result = RunComputerOnlyGame("Old World", options);
    gTurnEngineHooks.fMakeRandomMap = nullptr;
    ASSERT_TRUE(result.fOk) << result.fError;
    EXPECT_EQ(cityPhases, 100);
    ASSERT_EQ(capitals.size(), size_t(kNumGreatPowers));
    for (int p = 0; p < kNumGreatPowers; ++p) EXPECT_GT(foodTransported[size_t(p)], 0) << p;
    ASSERT_EQ(result.fPowers.size(), size_t(kNumGreatPowers));
    for (const PowerSummary& power : result.fPowers) {
        EXPECT_EQ(power.fCapitalTile, capitals[size_t(power.fId)]);
        EXPECT_GT(power.fProvinces, 0);
        EXPECT_FALSE(power.fName.empty());
    }
}

} // namespace
