// Start-up: our own flags, the window back end, then the application's start-up, message loop and shut-down.
#include "app/GameMain.h"

#include "ai/TAutoGreatPower.h"
#include "app/DeveloperBattle.h"
#include "app/DeveloperCouncil.h"
#include "app/EventLoopCommands.h"
#include "app/FrameShot.h"
#include "app/GameApp.h"
#include "app/PlayLog.h"
#include "framework/McAppUI.h"
#include "military/AutoPlayWars.h"
#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "oslayer/App.h"
#include "oslayer/BoxQuote.h"
#include "oslayer/CodePage.h"
#include "oslayer/CommandLineWords.h"
#include "oslayer/FileSizeSignal.h"
#include "oslayer/Fs.h"
#include "oslayer/Headless.h"
#include "oslayer/MessageBox.h"
#include "oslayer/ReadAccess.h"
#include "oslayer/Window.h"
#include "oslayer/WindowMessages.h"
#include "platform/MainFrm.h"
#include "platform/ResourceMgr.h"
#include "screens/shell/SlotFiles.h"
#include "world/map/UMap.h"
#include "app/SavedWorldParts.h"
#include "world/savedgame/USavedGame.h"
#include "world/text/NameCheck.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"
#include "world/turn/StartScript.h"
#include "worldgen/GameMapMaker.h"
#include "worldgen/SeedText.h"
#include "worldgen/UPlaceNames.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kExitBadCommandLine = 2;
constexpr int kExitFileNotWritten = 1;  // --frame-bmp or --play-log could not be written
constexpr int kExitNoDisplay = 1;       // a window was asked for and no display could be opened
constexpr os::TargetId kQuitTimerTarget = 0x7FFF0001; // our own receiver for --quit-after
constexpr int32_t kMaxQuitAfterMs = 24 * 60 * 60 * 1000;
constexpr std::string_view kMillisecondsNeeded = "milliseconds (0 to 86400000, a day)";
// A name our messages quote is shown whole up to this many bytes: a path a terminal line holds.
constexpr size_t kQuotedNameWidth = 160;

// The game's switches ask only for the settings to be deleted (/C), which needs no window.
bool OnlyClearsTheSettings(const std::vector<std::string>& gameArgs)
{
    CGameCommandLineInfo info;
    ParseGameCommandLine(gameArgs, info);
    return info.fClearSettings;
}

// Whether a start without a window has nothing but its saved game to end it: no timed quit, no input
// scripted for it, no switch that ends the start by itself. Once the game is loaded nobody could play it, so
// the run ends there (a refused saved game ends the start with its reason in any case).
bool HeadlessRunEndsAtLoad(const StartOptions& options)
{
    if (!options.fHeadless || options.fQuitAfterMs >= 0 || os::headless::PendingInputCount() > 0)
        return false;
    CGameCommandLineInfo info;
    ParseGameCommandLine(options.fGameArgs, info);
    return !info.fFileName.empty() && !info.fClearSettings && !info.fStoreLanguageAndExit;
}

// Why a start without a window would run for ever with nobody to play it, or empty when it has an end: a
// timed quit, input scripted for it (in-process runs), a saved game to open (the run ends once it is loaded,
// or with the reason it is refused), or a switch that ends the start by itself (/C, /L!). Every other start
// waits for a person's clicks, which never come without a window.
std::string HeadlessRunWithoutEnd(const StartOptions& options)
{
    if (!options.fHeadless || options.fQuitAfterMs >= 0 || os::headless::PendingInputCount() > 0) return {};
    CGameCommandLineInfo info;
    ParseGameCommandLine(options.fGameArgs, info);
    if (info.fClearSettings || info.fStoreLanguageAndExit || !info.fFileName.empty()) return {};
    const std::string what = !options.fBattleSeed.empty()
                                 ? std::string(options.fBattleAtSea ? "--sea-battle" : "--battle") + "'s game would wait"
                             : !options.fCouncilSeed.empty() ? "--council's game would wait"
                                                             : "the game would wait on its start menu";
    return "--headless has nothing to run and nothing that ends it: " + what +
           " for ever for a person, who cannot play without a window. Give --quit-after MS to end the run, a "
           "saved game to open, or --autoplay SEED, --scenario N, --host NAME or --join ADDRESS to play a game off "
           "without a person";
}

// A note holds what the message window's field holds.
constexpr size_t kNoteLetters = 255;

// --fall's POWER@TURN: a great power 0-6 and a game turn 0-30000.
bool ParsePowerAtTurn(const std::string& text, int32_t& power, int32_t& turn)
{
    char* end = nullptr;
    const long p = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '@' || p < 0 || p > 6) return false;
    char* turnEnd = nullptr;
    const long t = std::strtol(end + 1, &turnEnd, 10);
    if (turnEnd == end + 1 || *turnEnd != '\0' || t < 0 || t > 30000) return false;
    power = int32_t(p);
    turn = int32_t(t);
    return true;
}

bool EndsInSavedGameExtension(std::string_view word)
{
    constexpr std::string_view kExtension = ".tlv";
    if (word.size() <= kExtension.size()) return false;
    const std::string_view end = word.substr(word.size() - kExtension.size());
    return std::equal(end.begin(), end.end(), kExtension.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// The files the start would write at paths known before it runs (those named by --report, --frame-bmp and
// --play-log, --write-start-script's "script" and --save-slot's slot) where something other than a plain
// file stands, links followed: the first such, named as asked for with what stands there, or empty when
// each may be written. Written in its place, a pipe, a device or a link would be gone.
std::string UnwritableOutputs(const StartOptions& options)
{
    struct Output {
        std::string fPath;
        std::string fWhose;
    };
    std::vector<Output> outputs = {{options.fReportPath, "--report"},
                                   {options.fFrameBmpPath, "--frame-bmp"},
                                   {options.fPlayLogPath, "--play-log"}};
    // The script goes to the working folder's "script" (RunWriteStartScript), before --game-dir is taken.
    if (!options.fDumpScriptOf.empty())
        outputs.push_back({os::AbsolutePath(os::ResolvePath("script")), "--write-start-script"});
    if (options.fNetSaveSlot >= 0 && !options.fHostName.empty()) {
        const std::string slot = MakeSlotPath(options.fNetSaveSlot, "mult");
        outputs.push_back({options.fGameDir.empty() ? os::ResolvePath(slot) : options.fGameDir + "/" + slot,
                           "--save-slot"});
    }
    for (const Output& output : outputs) {
        if (output.fPath.empty()) continue;
        const os::WritePlace place = os::FindWritePlace(output.fPath);
        if (place.fWhy == os::WriteFailure::kNone) continue;
        const std::string where =
            place.fLinked ? " is a link to " + QuotedName(place.fPath) + ", where " + place.fWhat + " stands"
                          : " is " + place.fWhat;
        return output.fWhose + "'s file " + QuotedName(output.fPath) + where +
               ", not a plain file: nothing is written in its place";
    }
    return {};
}

void ArmQuitTimer(int32_t ms)
{
    os::SetMessageHandler(kQuitTimerTarget, [](const os::Message& m) -> intptr_t {
        if (m.fMessage == os::WM_TIMER) {
            os::KillTimer(kQuitTimerTarget, 1);
            os::PostMessage(os::kMainWindowId, os::WM_CLOSE);
        }
        return 0;
    });
    os::SetTimer(kQuitTimerTarget, 1, uint32_t(ms));
}

} // namespace

bool ReadRunFolder(const std::string& folder, bool& ownStrings, std::string& error, std::string& note,
                   std::string_view figure)
{
    const std::string data = CGameApp::GetDataFolder();
    if (os::ReadForbidden(data)) {
        error = ForbiddenFolderMessage(os::ResolvePath(data));
        return false;
    }
    bool words = LoadOffensiveWords(kOffensiveWordsPath, &error);
    if (!words) {
        SetOffensiveWords({});
        if (os::ReadForbidden(kOffensiveWordsPath)) {
            error = ForbiddenFileMessage(kOffensiveWordsPath);
            return false;
        }
        if (os::PathExists(kOffensiveWordsPath)) {
            error = "the game folder's refused-word list cannot be used: " + error;
            return false;
        }
    }
    error.clear();
    bool texts = true;
    if (!gResourceMgr) {
        ownStrings = OpenHeadlessStrings(error);
        if (!ownStrings) {
            // A language module whose string module cannot be opened, or modules none of which can be read:
            // a damaged data set, or one this user may not read.
            const bool there = gResourceMgr || !os::FindFiles(data, "*.irg").empty();
            delete gResourceMgr;
            gResourceMgr = nullptr;
            if (there) return false;
            texts = false;
            error.clear();
        }
    }
    const std::string quoted = QuotedName(folder);
    const std::string figured(figure);
    if (!texts && !words)
        note = "the game folder " + quoted + " holds no data set (no language module, Data/*.irg, nor refused-word "
               "list, Data/refused.txt): the game is played on without them, so its names, its reports' words and "
               "its " + figured + " are not those of the data set's game";
    else if (!texts)
        note = "the game folder " + quoted + " holds no language module (Data/*.irg): the game is played on "
               "without texts, so the names they make, the reports' words and the " + figured + " are not those "
               "of the data set's game";
    else if (!words)
        note = "the game folder " + quoted + " holds no refused-word list (Data/refused.txt): the game is played "
               "on with its place names unfiltered, so its " + figured +
               " may not be that of the data set's game";
    return true;
}

bool TakeRunFolder(const std::string& folder, std::string_view figure, bool& ownStrings)
{
    if (folder.empty()) {
        SetOffensiveWords({});
        return true;
    }
    const std::string previousFolder = os::GameFolder();
    os::SetGameFolder(folder);
    std::string error, note;
    if (!ReadRunFolder(folder, ownStrings, error, note, figure)) {
        os::SetGameFolder(previousFolder);
        std::fprintf(stderr, "talvorensia: %s\n", error.c_str());
        return false;
    }
    if (!note.empty()) std::fprintf(stderr, "talvorensia: %s\n", note.c_str());
    return true;
}

namespace {

// Our options, each of which is given once: given twice, the last would be taken and the first passed over.
constexpr std::string_view kOwnOptions[] = {
    "--headless", "--game-dir",   "--quit-after", "--autoplay", "--scenario",  "--write-start-script",
    "--turns",    "--report",     "--difficulty", "--wars",     "--battle",    "--compare-saves",
    "--council",  "--sea-battle", "--join",       "--host",     "--players",   "--save-slot",
    "--fall",     "--load",       "--help",       "--version",  "--frame-bmp", "--frame-bmp-after",
    "--play-log", "--note",
};

// What a start that runs without the game's screens and ends by itself (--autoplay or --scenario, --host or
// --join, --write-start-script, --compare-saves) is given besides that it would pass over unread: another
// such run, or what belongs to a start of the game's screens (in a window, or --headless): --play-log,
// --frame-bmp, --frame-bmp-after, --quit-after, --battle, --sea-battle, --council, the game's switches and a
// saved game to open. Also a --frame-bmp-after without the --frame-bmp it times. Why, or empty when all go
// together.
std::string OptionsApart(const StartOptions& o)
{
    const bool network = !o.fHostName.empty() || !o.fJoinAddress.empty();
    std::vector<std::string> runs;
    if (o.fAutoPlay) runs.emplace_back(o.fAutoPlayScenario >= 0 && !network ? "--scenario" : "--autoplay");
    if (network) runs.emplace_back(!o.fHostName.empty() ? "--host" : "--join");
    if (!o.fDumpScriptOf.empty()) runs.emplace_back("--write-start-script");
    if (!o.fCompareSaves.empty()) runs.emplace_back("--compare-saves");
    if (runs.size() > 1)
        return runs[0] + " and " + runs[1] + " each run on their own and end: give one of them";
    if (!runs.empty()) {
        const std::string without = ", and " + runs.front() + " runs without them";
        const struct {
            bool fGiven;
            const char* fName;
        } kScreensOnly[] = {
            {!o.fPlayLogPath.empty(), "--play-log"},
            {!o.fFrameBmpPath.empty(), "--frame-bmp"},
            {o.fFrameBmpAfterMs >= 0, "--frame-bmp-after"},
            {o.fQuitAfterMs >= 0, "--quit-after"},
            {!o.fBattleSeed.empty(), o.fBattleAtSea ? "--sea-battle" : "--battle"},
            {!o.fCouncilSeed.empty(), "--council"},
        };
        for (const auto& option : kScreensOnly)
            if (option.fGiven)
                return std::string(option.fName) + " belongs to a start of the game's screens" + without;
        if (!o.fGameArgs.empty()) {
            const std::string& word = o.fGameArgs.front();
            const bool isSwitch = (word.front() == '/' || word.front() == '-') && !NamesASavedGame(word);
            if (isSwitch)
                return "the game's switch " + os::ShortenForBox(word) + " belongs to a start of its screens" +
                       without;
            return "the saved game " + QuotedName(word) + " is opened by a start of the game's screens" +
                   without;
        }
    }
    if (o.fFrameBmpAfterMs >= 0 && o.fFrameBmpPath.empty())
        return "--frame-bmp-after says when --frame-bmp writes its picture: give --frame-bmp PATH with it";
    return {};
}

// The options of a start that is no network machine's: those that belong to --host refused, --scenario made a
// run off like --autoplay's, and the run-off's options refused without one.
void ReadRunOffOptions(StartOptions& options)
{
    if (options.fError.empty() && (!options.fNetLoadPath.empty() || options.fNetSaveSlot >= 0 ||
                                   options.fNetPlayers != 2 || options.fNetFallPower >= 0))
        options.fError = "--load, --save-slot, --players and --fall belong to --host";
    if (options.fError.empty() && !options.fNetNote.empty())
        options.fError = "--note belongs to --host and --join";
    if (options.fError.empty() && options.fAutoPlayScenario >= 0) {
        if (options.fAutoPlay)
            options.fError =
                "--scenario plays a scenario instead of --autoplay's random world: give one of them";
        else if (options.fGameDir.empty())
            options.fError = "--scenario needs --game-dir, the game folder that holds Scenario/";
        options.fAutoPlay = true;
    }
    if (options.fError.empty() && !options.fReportPath.empty() && !options.fAutoPlay)
        options.fError = "--report belongs to --autoplay";
    if (options.fError.empty() && options.fWars && !options.fAutoPlay)
        options.fError = "--wars belongs to --autoplay";
    if (options.fError.empty() && !options.fBattleSeed.empty() && options.fAutoPlay)
        options.fError = std::string(options.fBattleAtSea ? "--sea-battle" : "--battle") +
                         " starts a game a person plays; --autoplay and --scenario have none";
    if (options.fError.empty() && !options.fCouncilSeed.empty() && options.fAutoPlay)
        options.fError = "--council starts a game a person plays; --autoplay and --scenario have none";
    if (options.fError.empty() && !options.fCouncilSeed.empty() && !options.fBattleSeed.empty())
        options.fError = std::string("--council and ") + (options.fBattleAtSea ? "--sea-battle" : "--battle") +
                         " each start their own game: give one of them";
    if (options.fError.empty() && options.fDifficultyGiven && !options.fAutoPlay)
        options.fError = "--difficulty belongs to --autoplay and --host";
    if (options.fError.empty() && options.fTurnsGiven && !options.fAutoPlay)
        options.fError = "--turns belongs to --autoplay, --scenario, --host and --join";
}

} // namespace

std::string QuotedName(std::string_view name)
{
    return "\"" + os::ShortenForBox(name, kQuotedNameWidth) + "\"";
}

bool HeadlessRunIsUnscripted(const StartOptions& options)
{
    return options.fHeadless && options.fQuitAfterMs < 0 && os::headless::PendingInputCount() == 0;
}

StartOptions ParseStartOptions(int argc, char** argv)
{
    StartOptions options;
    // A word our refusal names is shown as a message box's text quotes it, so a long path keeps the line.
    constexpr os::CommandLineQuotes kQuotes = {[](std::string_view word) { return os::ShortenForBox(word); },
                                               QuotedName};
    os::CommandLineWords words(argc, argv, kOwnOptions, kQuotes);
    while (words.Next()) {
        const std::string_view name = words.Name();
        std::string value;
        if (name == "--headless") {
            options.fHeadless = words.Flag();
        } else if (name == "--game-dir") {
            // An empty name names no folder: taken as the working folder, it would start some other game.
            words.Value("a folder", options.fGameDir);
        } else if (name == "--quit-after") {
            words.Number(kMillisecondsNeeded, 0, kMaxQuitAfterMs, options.fQuitAfterMs);
        } else if (name == "--autoplay") {
            options.fAutoPlay = words.Value("a seed text", options.fAutoPlaySeed);
        } else if (name == "--scenario") {
            // Scenario numbers are the 0-63 the scenario folder may hold.
            words.Number("a scenario number from 0 to 63", 0, 63, options.fAutoPlayScenario);
        } else if (name == "--write-start-script") {
            if (words.Value("a saved game", value)) options.fDumpScriptOf = options.fDumpScriptName = value;
        } else if (name == "--compare-saves") {
            constexpr std::string_view kNeeds = "two saved games or more";
            if (!words.Value(kNeeds, value)) continue;
            options.fCompareSaves.push_back(value);
            if (words.MoreValues(kNeeds, options.fCompareSaves) && options.fCompareSaves.size() < 2)
                words.RefuseValue(kNeeds, "");
        } else if (name == "--turns") {
            // A run-off counts turns in 16 bits.
            options.fTurnsGiven =
                words.Number("a number of turns from 0 to 32767", 0, 32767, options.fAutoPlayTurns);
        } else if (name == "--report") {
            words.Value("a file", options.fReportPath);
        } else if (name == "--difficulty") {
            int32_t difficulty = 0;
            options.fDifficultyGiven = words.Number("a difficulty from 0 to 4", 0, 4, difficulty);
            options.fDifficulty = int16_t(difficulty);
        } else if (name == "--wars") {
            options.fWars = words.Flag();
        } else if (name == "--battle" || name == "--sea-battle") {
            if (!options.fBattleSeed.empty()) {
                words.Refuse("--battle and --sea-battle each start their own game: give one of them");
                continue;
            }
            options.fBattleAtSea = name == "--sea-battle";
            words.Value("a seed text", options.fBattleSeed);
        } else if (name == "--council") {
            words.Value("a seed text", options.fCouncilSeed);
        } else if (name == "--join") {
            words.Value("an address", options.fJoinAddress);
        } else if (name == "--host") {
            if (!words.Value("a game name", value)) continue;
            // Every joining machine lists the game by its name in the game's single-byte text: the first letters
            // that a game's name holds, without blanks at the end, which must still be a name (what the cut
            // drops is not looked at).
            const NameFault fault = GameNameFromUtf8(value, options.fHostName, options.fHostNameCut);
            if (fault != NameFault::kUsable) {
                words.Refuse(fault == NameFault::kEmpty     ? "--host needs a game name that is not blank"
                             : fault == NameFault::kControl ? "--host: a game name may hold no line breaks, "
                                                              "tabs or other control characters"
                             : fault == NameFault::kNotShown
                                 ? "--host: the game name holds a letter or sign the game cannot show"
                                 : "--host: the game name is not UTF-8 text");
            }
        } else if (name == "--players") {
            words.Number("a number from 1 to 7", 1, 7, options.fNetPlayers);
        } else if (name == "--save-slot") {
            words.Number("a slot from 0 to 7", 0, 7, options.fNetSaveSlot);
        } else if (name == "--fall") {
            constexpr std::string_view kNeeds = "a great power and a game turn, POWER@TURN (0-6, 0-30000)";
            if (words.Value(kNeeds, value) &&
                !ParsePowerAtTurn(value, options.fNetFallPower, options.fNetFallTurn))
                words.RefuseValue(kNeeds, ", not " + QuotedName(value));
        } else if (name == "--note") {
            if (!words.Value("a text", value)) continue;
            // A note is one line of the game's text, as a player writes it in the message window.
            std::string note;
            if (os::Utf8ToCp1252(value, note) != os::Utf8Conversion::kDone)
                words.Refuse("--note: the text is not UTF-8, or holds a letter or sign the game cannot show");
            else if (note.size() > kNoteLetters)
                words.Refuse("--note: a note holds at most " + std::to_string(kNoteLetters) + " letters");
            else if (os::CheckNameBytes(note) != os::NameBytes::kShown)
                words.Refuse("--note: the text is blank or holds a line break, a tab or another control character");
            else
                options.fNetNote = note;
        } else if (name == "--load") {
            if (words.Value("a saved game", value)) options.fNetLoadPath = options.fNetLoadName = value;
        } else if (name == "--help") {
            options.fShowHelp = words.Flag();
        } else if (name == "--version") {
            options.fShowVersion = words.Flag();
        } else if (name == "--frame-bmp") {
            words.Value("a file", options.fFrameBmpPath);
        } else if (name == "--play-log") {
            words.Value("a file", options.fPlayLogPath);
        } else if (name == "--frame-bmp-after") {
            words.Number(kMillisecondsNeeded, 0, kMaxQuitAfterMs, options.fFrameBmpAfterMs);
        } else if (os::IsOptionWord(words.Word()) && !EndsInSavedGameExtension(words.Word())) {
            // Every option of ours is written with "--", and no switch of the game is: this is one mistyped,
            // which the game would pass over and start another game than the one asked for.
            const std::string shown = os::ShortenForBox(words.Word());
            words.Refuse("unknown option " + shown + " (--help lists the options; a file of that name is named "
                         "as ./" + shown + ")");
        } else {
            options.fGameArgs.emplace_back(words.Word());
        }
    }
    options.fError = words.Error();
    const bool network = !options.fHostName.empty() || !options.fJoinAddress.empty();
    if (options.fError.empty() && network) {
        if (!options.fHostName.empty() && !options.fJoinAddress.empty())
            options.fError = "--host and --join: a machine either hosts or joins";
        else if (options.fAutoPlay || !options.fBattleSeed.empty() || !options.fCouncilSeed.empty() ||
                 !options.fReportPath.empty() || options.fWars)
            options.fError = "--host and --join play a network game; --autoplay, --battle, --sea-battle, --council "
                             "and their options another";
        else if (!options.fJoinAddress.empty() && (options.fAutoPlayScenario >= 0 || !options.fNetLoadPath.empty() ||
                                                   options.fNetSaveSlot >= 0 || options.fNetPlayers != 2 ||
                                                   options.fNetFallPower >= 0 || options.fDifficultyGiven))
            options.fError = "--scenario, --load, --save-slot, --players, --fall and --difficulty belong to --host "
                             "(a joining machine plays the host's game at the host's difficulty)";
        else if (options.fAutoPlayScenario >= 0 && options.fGameDir.empty())
            options.fError = "--scenario needs --game-dir, the game folder that holds Scenario/";
        // With --host, --scenario names the hosted game's scenario.
    }
    if (!network) ReadRunOffOptions(options);
    if (options.fError.empty()) options.fError = OptionsApart(options);
    return options;
}

std::string HelpText()
{
    return "Usage: talvorensia [OPTIONS] [GAME SWITCHES]\n"
           "\n"
           "Options:\n"
           "  --headless            run without a window (without it and without a display the game is "
           "refused);\n"
           "                        nobody can play there, so it needs an end (--quit-after) or a game to\n"
           "                        run or open (--autoplay, --scenario, --host, --join, a saved game);\n"
           "                        a saved game with nothing else to end the run is loaded, \"loaded\n"
           "                        the saved game\" printed, and the run ends (once --frame-bmp-after's\n"
           "                        picture is written, when given); one that cannot be loaded ends it\n"
           "                        with the reason (code 1)\n"
           "  --game-dir DIR        the game folder, with Data/, Save/ and Scenario/ (default: the working "
           "folder)\n"
           "  --autoplay SEED       play a new game on the random world of the seed text with no person "
           "playing,\n"
           "                        headless, and print the turns played and a hash of the game state; the "
           "same\n"
           "                        seed gives the same hash (only the folder of --game-dir is read; one that\n"
           "                        lacks the data set is told, one that cannot be read is refused)\n"
           "  --scenario N          like --autoplay, on scenario N (Scenario/sN.map and sN.scn of "
           "--game-dir)\n"
           "                        instead of a random world\n"
           "  --turns N             turns --autoplay or --scenario plays (0 to 32767, default 400)\n"
           "  --report FILE         with --autoplay or --scenario: write a summary of the game (JSON) to "
           "FILE\n"
           "  --write-start-script SAVE\n"
           "                        write the world of the saved game as start-state script lines to the "
           "file\n"
           "                        \"script\" in the working folder, and end; a relative SAVE is the working\n"
           "                        folder's, or the game folder's where the working folder has none\n"
           "  --compare-saves SAVE SAVE...\n"
           "                        developer: compare the world of each saved game with the first's, part\n"
           "                        by part, leaving out what each machine of a network game keeps for\n"
           "                        itself; print a line for each (\"agrees with\" or the parts that\n"
           "                        differ) and end (code 1 when one differs, 2 when one cannot be opened)\n"
           "  --difficulty N        the difficulty (0 to 4, default 2) of the --autoplay, --scenario or --host\n"
           "                        game (a joining machine plays at the host's)\n"
           "  --wars                with --autoplay: put the great powers at war with each other at the "
           "start\n"
           "  --battle SEED         developer: a new game on the random world of the seed text in which the\n"
           "                        person's great power is at war with a neighbour and marches on it at once,\n"
           "                        so the first turn opens the person's land battle\n"
           "  --sea-battle SEED     developer: the same with a sea battle: once the first turn's fleets have\n"
           "                        moved, a fleet of the person's meets an enemy fleet off the person's port\n"
           "                        and the person commands it on the sea battle screen\n"
           "  --council SEED        developer: a new game on the random world of the seed text whose first\n"
           "                        turn (1825's first) ends with the council's final vote, which the\n"
           "                        person's great power wins: the count, the final score, the high scores\n"
           "  --host NAME           developer: host a network game called NAME on the TCP provider without\n"
           "                        the screens, on the random world of the seed text NAME (or --scenario N;\n"
           "                        a name holds 31 letters, a longer NAME is cut there),\n"
           "                        print \"hosting at ADDRESS\", wait for --players N people (default 2, its\n"
           "                        own player included), play off --turns N turns (default 1) as absent\n"
           "                        players, print \"turns T slot S digest D\" and end the game for everybody\n"
           "  --join ADDRESS        developer: join the network game hosted at ADDRESS (HOST:PORT) and play\n"
           "                        it off the same way; the digests of all machines agree\n"
           "  --load FILE           with --host: restore that saved network game; its players --join again\n"
           "                        and take their former great powers; a relative FILE is the working\n"
           "                        folder's, or the game folder's where the working folder has none\n"
           "  --save-slot N         with --host: save the game into slot N of the game folder\n"
           "                        (Save/multN.tlv) after the turns; each client keeps its own copy\n"
           "                        (Save/cli_ID.tlv); --load Save/multN.tlv restores it\n"
           "  --fall POWER@TURN     with --host: in game turn TURN's military phase great power POWER (0-6)\n"
           "                        loses every province to another great power, its capital first, as\n"
           "                        the land battles hand provinces over\n"
           "  --note TEXT           with --host or --join: write TEXT to every other player once they are\n"
           "                        seated in the lounge and again from the first turn's map; every note\n"
           "                        that comes is printed as \"note from S: TEXT\" (S the sender's seat)\n"
           "  --play-log FILE       developer: in a window, write to FILE each network turn's digest\n"
           "                        (\"turn T digest D\") and what the window shows (screen, modal window,\n"
           "                        panes); a FILE that cannot be written ends the start (code 1)\n"
           "  --frame-bmp PATH      write the 640 x 480 frame as a BMP file at exit\n"
           "  --frame-bmp-after MS  write it after MS milliseconds instead\n"
           "  --quit-after MS       quit after MS milliseconds\n"
           "  --help                print this text and end\n"
           "  --version             print the version and end\n"
           "What goes together: --autoplay (or --scenario), --host, --join, --write-start-script and\n"
           "--compare-saves each run on their own, without the game's screens, and end by themselves; they\n"
           "take none of --play-log, --frame-bmp, --frame-bmp-after, --quit-after, --battle, --sea-battle,\n"
           "--council, the game's switches or a saved game to open, which belong to a start of the game's\n"
           "screens (in a window, or --headless). --frame-bmp-after goes with --frame-bmp. Each option is\n"
           "given once. What does not go together is refused.\n"
           "A file a start writes at a path known before it runs (--report, --frame-bmp, --play-log, the\n"
           "\"script\" of --write-start-script, the slot of --save-slot) is written through a link to the\n"
           "file it leads to; where a folder, a named pipe or a device stands, the start is refused\n"
           "(code 2).\n"
           "An option's value is the word after it, or follows its '=' in the same word (--load=FILE);\n"
           "every value is needed, the seeds too: one left out, empty, or with an option in its place is\n"
           "refused. A value that starts with \"--\" is written after the '=' (a file also as ./--NAME).\n"
           "\n"
           "Game switches (each starts with / or -; R, S, T and C are known by their first letter):\n"
           "  /LNAME   play in the language of the module Data/NAME.irg\n"
           "  /L       ask for the display mode at start\n"
           "  /L!      with /LNAME: keep that language for later starts and end; asks for the display mode\n"
           "  /R       show the game over the whole display\n"
           "  /S       show the game in a window\n"
           "  /TTITLE  the window's title (in capitals)\n"
           "  /C       delete the game's settings and end\n"
           "  /Embedding, /Automation, /dde\n"
           "           start without the splash picture\n"
           "  FILE     open that saved game at start (Save/slotA.tlv is the autosave, Save/slot0.tlv ...\n"
           "           the eight slots; a relative name is taken from the game folder); a word that\n"
           "           ends in .tlv, names a file that is there or is a path like /home/me/x is a\n"
           "           saved game, though it starts with / or -; one is opened, a second is refused\n"
           "A switch the game does not know is named and passed over; a word written as the options\n"
           "are (--WORD) that is none of them is refused.\n"
           "\n"
           "Saves are in the game folder's Save/, the settings in\n"
           "${XDG_CONFIG_HOME:-~/.config}/Orvane/Talvorensia/Settings. README.md tells how to play.\n";
}

std::string VersionText()
{
    return std::string("talvorensia ") + TV_VERSION + "\n";
}

StartOptions WithPathsFromWorkingFolder(StartOptions options)
{
    for (std::string* path : {&options.fGameDir, &options.fNetLoadPath, &options.fReportPath,
                              &options.fDumpScriptOf, &options.fFrameBmpPath, &options.fPlayLogPath})
        *path = os::AbsolutePath(*path);
    for (std::string& path : options.fCompareSaves) path = os::AbsolutePath(path);
    return options;
}

int RunAutoPlay(const StartOptions& given)
{
    const StartOptions options = WithPathsFromWorkingFolder(given);
    const std::string previousFolder = os::GameFolder();
    // The game folder named on the command line is the only folder read.
    bool ownStrings = false;
    if (!TakeRunFolder(options.fGameDir, "hash", ownStrings)) return 1;
    InstallGameMapMaker(true);
    InstallArmyManager(); // land combat and its reports, as the game has them
    InstallComputerPlayers();
    InstallNavy(); // the fleets, their turn and their battles
    AutoPlayOptions play;
    play.fTurns = options.fAutoPlayTurns;
    play.fDifficulty = options.fDifficulty;
    if (options.fWars) {
        // Wars at once, instead of when the powers choose them; their missions march on their enemies.
        play.fAfterStep = [declared = false](int32_t) mutable {
            if (!declared) DeclareWarsAmongGreatPowers();
            declared = true;
            return true;
        };
    }
    play.fScenario = int16_t(options.fAutoPlayScenario);
    const AutoPlayResult result = RunComputerOnlyGame(options.fAutoPlaySeed, play);
    RemoveNavy();
    RemoveArmyManager();
    InstallGameMapMaker(false);
    InstallComputerPlayers(false);
    // The run's world drew from the generators: a game started next in the process starts from their
    // first state, as in a fresh process.
    ForgetGameGenerators();
    if (ownStrings) {
        delete gResourceMgr;
        gResourceMgr = nullptr;
    }
    os::SetGameFolder(previousFolder);
    if (!result.fOk) {
        std::fprintf(stderr, "talvorensia: %s\n", result.fError.c_str());
        return 1;
    }
    std::printf("turns %d final-turn %d hash %016llx%s\n", int(result.fTurnsPlayed), int(result.fFinalTurn),
                static_cast<unsigned long long>(result.fStateHash), result.fGameOver ? " game-over" : "");
    std::printf("ended: %s: %s\n", GameEndName(result.fEnd), result.fEndReason.c_str());
    if (!options.fReportPath.empty()) {
        const std::string report = FormatAutoPlayReport(result);
        std::string error;
        if (!os::WriteWholeFile(options.fReportPath,
                                std::span(reinterpret_cast<const uint8_t*>(report.data()), report.size()),
                                &error)) {
            std::fprintf(stderr, "talvorensia: the report was not written: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

std::string SavedGamePathOf(const std::string& asGiven, const std::string& fromWorkingFolder)
{
    const std::string normal = os::NormalisePath(asGiven);
    if (normal.empty() || normal.front() == '/' || os::PathExists(fromWorkingFolder)) return fromWorkingFolder;
    const std::string inGameFolder = os::ResolvePath(normal);
    return os::PathExists(inGameFolder) || os::ReadForbidden(inGameFolder) ? inGameFolder : fromWorkingFolder;
}

namespace {

// The managers a saved game is read with outside a window (its map maker, armies, computer players and
// fleets), in the game folder given, for as long as the reader lives; then the game read is freed, the
// managers are taken down and the folder before is the game folder again.
class SavedGameReader {
public:
    explicit SavedGameReader(const std::string& gameDir) : fPreviousFolder(os::GameFolder())
    {
        if (!gameDir.empty()) os::SetGameFolder(gameDir);
        InstallGameMapMaker(true);
        InstallArmyManager();
        InstallComputerPlayers();
        InstallNavy();
    }
    ~SavedGameReader()
    {
        FreeRunningGame();
        RemoveNavy();
        RemoveArmyManager();
        InstallComputerPlayers(false);
        InstallGameMapMaker(false);
        ForgetGameGenerators(); // the games read drew from them (a loaded world's naming)
        os::SetGameFolder(fPreviousFolder);
    }
    SavedGameReader(const SavedGameReader&) = delete;
    SavedGameReader& operator=(const SavedGameReader&) = delete;
    const std::string& PreviousFolder() const { return fPreviousFolder; }

private:
    std::string fPreviousFolder;
};

} // namespace

std::string SavedGameNotOpenedReport(const std::string& path, LoadResult result, bool inGameFolderToo)
{
    const std::string quoted = QuotedName(path);
    // A folder this user may not search hides whether the file is there: the permission is what stops it.
    if (os::ReadForbidden(path))
        return quoted + " cannot be read: the system denies this user permission to read it or its folder";
    if (!os::PathExists(path))
        return "there is no saved game " + quoted +
               (inGameFolderToo
                    ? " (a relative name is looked for in the working folder, then in the game folder)"
                    : "");
    if (os::DirectoryExists(path)) return quoted + " is a folder, not a saved game";
    switch (result) {
    case LoadResult::kNoFile:
        return quoted + " cannot be read: it is not a plain file, or it is larger than any saved game";
    case LoadResult::kRefusedTag:
    case LoadResult::kRefusedGame:
        return quoted + " is not a saved game of this game";
    case LoadResult::kRefusedVersion:
        return quoted + " was made by a version of the game too old to load";
    case LoadResult::kRefusedNewer:
        return quoted + " was made by a newer version of the game, which this one cannot load";
    case LoadResult::kDamaged:
        return quoted + " is damaged and cannot be read";
    case LoadResult::kLoaded:
    case LoadResult::kRefusedNetwork:
        break;
    }
    return quoted + " is not a saved game that can be opened";
}

int RunWriteStartScript(const StartOptions& given)
{
    const StartOptions options = WithPathsFromWorkingFolder(given);
    int code = 0;
    std::string error;
    {
        const SavedGameReader reader(options.fGameDir);
        const std::string savePath = SavedGamePathOf(options.fDumpScriptName, options.fDumpScriptOf);
        if (const LoadResult result = LoadGameFromFile(savePath); result != LoadResult::kLoaded || !gMapMgr) {
            error = SavedGameNotOpenedReport(savePath, result, true);
            code = 1;
        } else {
            // The script goes to the working folder, not the game folder the game was read from.
            os::SetGameFolder(reader.PreviousFolder());
            if (!WriteStartScript(*gMapMgr, "script", &error)) code = 1;
        }
    }
    if (code != 0) {
        std::fprintf(stderr, "talvorensia: %s\n", error.c_str());
        return code;
    }
    std::printf("start-state script written to \"script\"\n");
    return 0;
}

int RunCompareSaves(const StartOptions& given)
{
    const StartOptions options = WithPathsFromWorkingFolder(given);
    std::vector<std::vector<SavedWorldPart>> worlds;
    std::string unread; // why a saved game could not be compared
    {
        const SavedGameReader reader(options.fGameDir);
        for (const std::string& path : options.fCompareSaves) {
            if (const LoadResult result = LoadGameFromFile(path); result != LoadResult::kLoaded || !gMapMgr) {
                unread = SavedGameNotOpenedReport(path, result, false);
                break;
            }
            worlds.push_back(SharedWorldPartsOfLoadedGame());
            FreeRunningGame();
        }
    }
    if (!unread.empty()) {
        std::fprintf(stderr, "talvorensia: %s\n", unread.c_str());
        return kExitBadCommandLine;
    }
    int code = 0;
    for (size_t i = 1; i < worlds.size(); ++i) {
        const std::vector<SavedWorldDifference> differences = CompareSavedWorldParts(worlds[0], worlds[i]);
        if (differences.empty()) {
            std::printf("%s: agrees with %s\n", options.fCompareSaves[i].c_str(), options.fCompareSaves[0].c_str());
            continue;
        }
        code = 1;
        std::printf("%s: differs from %s in", options.fCompareSaves[i].c_str(), options.fCompareSaves[0].c_str());
        for (size_t d = 0; d < differences.size(); ++d)
            std::printf("%s %s (byte %zu)", d == 0 ? "" : ",", differences[d].fPart.c_str(), differences[d].fFirstByte);
        std::printf("\n");
    }
    std::fflush(stdout);
    return code;
}

int RunTalvorensia(int argc, char** argv)
{
    // The game's own writes fail past a file-size limit (EFBIG, not the signal); so, for the whole run, do
    // the files the libraries under the window make of their own accord (the sound server's memory pool at
    // the audio's start, the graphics driver's caches), which would otherwise end the game with the signal.
    const os::FileSizeSignalIgnored wholeRun;
    const StartOptions options = WithPathsFromWorkingFolder(ParseStartOptions(argc, argv));
    if (!options.fError.empty()) {
        std::fprintf(stderr, "talvorensia: %s\n", options.fError.c_str());
        return kExitBadCommandLine;
    }
    if (options.fShowHelp || options.fShowVersion) {
        std::fputs((options.fShowHelp ? HelpText() : VersionText()).c_str(), stdout);
        return 0;
    }
    if (!options.fGameDir.empty() && !os::DirectoryExists(options.fGameDir)) {
        std::fprintf(stderr, "talvorensia: no game folder %s\n", QuotedName(options.fGameDir).c_str());
        return kExitBadCommandLine;
    }
    if (const std::string why = UnwritableOutputs(options); !why.empty()) {
        std::fprintf(stderr, "talvorensia: %s\n", why.c_str());
        return kExitBadCommandLine;
    }
    if (!options.fHostName.empty() || !options.fJoinAddress.empty()) return RunNetworkPlayOptions(options);
    if (options.fAutoPlay) return RunAutoPlay(options);
    if (!options.fDumpScriptOf.empty()) return RunWriteStartScript(options);
    if (!options.fCompareSaves.empty()) return RunCompareSaves(options);
    const std::string previousFolder = os::GameFolder();
    if (!options.fGameDir.empty()) os::SetGameFolder(options.fGameDir);
    // The game opens one saved game: a second would be passed over, and the person not know which was opened.
    if (const std::vector<std::string> saves = SavedGamesNamed(options.fGameArgs); saves.size() > 1) {
        os::SetGameFolder(previousFolder);
        std::fprintf(stderr, "talvorensia: %s is a second saved game: the game opens one, %s; give one\n",
                     QuotedName(saves[1]).c_str(), QuotedName(saves[0]).c_str());
        return kExitBadCommandLine;
    }
    // The game passes over a switch it does not know; the person who typed it hears so.
    for (const std::string& word : UnknownGameSwitches(options.fGameArgs))
        std::fprintf(stderr, "talvorensia: %s is no switch of the game, and is passed over (--help lists them)\n",
                     os::ShortenForBox(word).c_str());
    if (const std::string why = HeadlessRunWithoutEnd(options); !why.empty()) {
        os::SetGameFolder(previousFolder);
        std::fprintf(stderr, "talvorensia: %s\n", why.c_str());
        return kExitBadCommandLine;
    }
    const bool endsAtLoad = HeadlessRunEndsAtLoad(options);

    os::ResetApp();
    os::headless::SetRunsUnscripted(HeadlessRunIsUnscripted(options));
    os::StartBackend(options.fHeadless ? os::BackendKind::kHeadless : os::BackendKind::kAuto);
    if (!options.fHeadless && os::IsHeadless() && !OnlyClearsTheSettings(options.fGameArgs)) {
        // Nobody would see the game, and it would wait for a person for ever: a window is what was asked for.
        os::StopBackend();
        os::headless::SetRunsUnscripted(false);
        std::fprintf(stderr, "talvorensia: no display to open the game's window on (is DISPLAY set?); "
                             "--headless runs the game without one\n");
        return kExitNoDisplay;
    }
    int code = 0;
    // The log tells from the start what the window shows: a window the start opens (a refused saved game's
    // message) too. One that cannot be written ends the run before the game starts, as a run whose --report
    // or --frame-bmp is not written fails.
    std::string logError;
    if (!options.fPlayLogPath.empty() && !StartPlayLog(options.fPlayLogPath, &logError)) {
        std::fprintf(stderr, "talvorensia: the play log %s cannot be written: %s\n",
                     QuotedName(options.fPlayLogPath).c_str(), logError.c_str());
        code = kExitFileNotWritten;
    } else {
        CGameApp app(options.fGameArgs);
        app.fRefusedDocumentEnds = os::IsHeadless();
        try {
            if (app.InitInstance()) {
                std::string battleError;
                const DeveloperBattleKind kind =
                    options.fBattleAtSea ? DeveloperBattleKind::kSea : DeveloperBattleKind::kLand;
                if (!options.fBattleSeed.empty() && !StartDeveloperBattle(options.fBattleSeed, &battleError, kind))
                    std::fprintf(stderr, "talvorensia: %s\n", battleError.c_str());
                if (!options.fCouncilSeed.empty() && !StartDeveloperCouncil(options.fCouncilSeed, &battleError))
                    std::fprintf(stderr, "talvorensia: %s\n", battleError.c_str());
                if (options.fQuitAfterMs >= 0) ArmQuitTimer(options.fQuitAfterMs);
                const bool shotAtExit = !options.fFrameBmpPath.empty() && options.fFrameBmpAfterMs < 0;
                if (!options.fFrameBmpPath.empty() && !shotAtExit)
                    ArmFrameShot(options.fFrameBmpPath, options.fFrameBmpAfterMs, endsAtLoad);
                if (endsAtLoad) {
                    // Loaded (a refused game has ended the start with its reason): the verdict, then the end,
                    // at once or once the picture timed by --frame-bmp-after is written.
                    CGameCommandLineInfo info;
                    ParseGameCommandLine(options.fGameArgs, info);
                    std::printf("loaded the saved game %s (turn %d); nobody can play it without a window, "
                                "so the run ends\n",
                                QuotedName(os::ResolvePath(info.fFileName)).c_str(),
                                gSimMgr ? int(gSimMgr->GetTurn()) : 0);
                    std::fflush(stdout);
                    // The load posted the step it resumes (a save between turns begins the next one): nobody
                    // plays on, so it never runs. A picture timed by --frame-bmp-after shows the game going on
                    // to where it waits for the person, as a window would.
                    if (shotAtExit || options.fFrameBmpPath.empty()) {
                        ForgetPostedSteps();
                        ArmQuitTimer(0);
                    }
                }
                const int loopCode = os::RunLoop(FrameworkIdleFunc());
                // What was posted and not yet run when the game ended (a battle's next move) is let go.
                FreeUnrunPostedCommands();
                std::string shotError;
                bool shotFailed = false;
                if (!options.fFrameBmpPath.empty() && !shotAtExit) {
                    const FrameShotState state = ArmedFrameShotState();
                    if (state == FrameShotState::kDue)
                        std::fprintf(stderr, "talvorensia: frame picture not written: the game ended before it was due\n");
                    shotFailed = state != FrameShotState::kWritten;
                }
                if (shotAtExit && !WriteFrameShot(options.fFrameBmpPath, &shotError)) {
                    std::fprintf(stderr, "talvorensia: frame picture not written: %s\n", shotError.c_str());
                    shotFailed = true;
                }
                DisarmFrameShot();
                StopPlayLog();
                code = app.ExitInstance(loopCode);
                // The picture asked for is not there: the run failed, as one whose --report is not written.
                if (shotFailed && code == 0) code = kExitFileNotWritten;
            } else {
                StopPlayLog();
                code = app.fExitCode;
                app.ExitInstance(code);
                // Headless, nobody sees the box that said why.
                if (code != 0 && os::IsHeadless() && !os::ShownMessageBoxes().empty())
                    std::fprintf(stderr, "talvorensia: %s\n", os::ShownMessageBoxes().back().fText.c_str());
            }
        } catch (const std::bad_alloc&) {
            // The out-of-memory box has been shown; nothing sensible can go on.
            StopPlayLog();
            code = kExitOutOfMemory;
        }
    }
    os::SetMessageHandler(kQuitTimerTarget, {});
    os::CloseMainWindow();
    os::StopBackend();
    os::headless::SetRunsUnscripted(false);
    return code;
}
