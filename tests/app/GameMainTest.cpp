// Start-up: our own flags, and the headless run that has nothing to do and ends with 0.
#include "app/GameMain.h"

#include "oslayer/App.h"
#include "oslayer/Clock.h"
#include "oslayer/Fs.h"
#include "oslayer/Headless.h"
#include "oslayer/MessageBox.h"
#include "oslayer/Settings.h"
#include "oslayer/Window.h"
#include "oslayer/WindowSurface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// argv as main gets it, from a list of words.
struct Args {
    explicit Args(std::vector<std::string> words) : fWords(std::move(words))
    {
        for (std::string& w : fWords) fPointers.push_back(w.data());
        fPointers.push_back(nullptr);
    }
    int Count() const { return static_cast<int>(fWords.size()); }
    char** Values() { return fPointers.data(); }

    std::vector<std::string> fWords;
    std::vector<char*> fPointers;
};

struct ParseCase {
    std::vector<std::string> words;
    bool headless;
    std::string gameDir;
    std::vector<std::string> gameArgs;
    bool error;
};

TEST(GameMainTest, OwnFlagsAreTakenTheRestIsLeftForTheGame)
{
    const ParseCase kCases[] = {
        {{"talvorensia"}, false, "", {}, false},
        {{"talvorensia", "--headless"}, true, "", {}, false},
        {{"talvorensia", "/L!", "--game-dir", "/tmp/g", "-T", "Title", "--headless"},
         true,
         "/tmp/g",
         {"/L!", "-T", "Title"},
         false},
        {{"talvorensia", "--game-dir=/x y"}, false, "/x y", {}, false},
        // Ours are exact: a word written as ours are, with "--", that is none of them is refused, not passed over
        // as a switch of the game (none of which is written so).
        {{"talvorensia", "save1.sav", "--HEADLESS"}, false, "", {"save1.sav"}, true},
        {{"talvorensia", "--bogus"}, false, "", {}, true},
        {{"talvorensia", "--headless", "--bogus"}, true, "", {}, true},
        {{"talvorensia", "--autoplay", "Seed", "--turn", "5"}, false, "", {}, true},
        // ... but a saved game's name may start with "--", and the game's own switches pass to the game.
        {{"talvorensia", "--headless", "--old.TLV"}, true, "", {"--old.TLV"}, false},
        {{"talvorensia", "-bogus", "/X", "--"}, false, "", {"-bogus", "/X", "--"}, false},
        {{"talvorensia", "--game-dir"}, false, "", {}, true},
        // An empty name names no folder (it is not the working folder).
        {{"talvorensia", "--game-dir", ""}, false, "", {}, true},
        {{"talvorensia", "--game-dir="}, false, "", {}, true},
        {{"talvorensia", "--quit-after", "500", "/C"}, false, "", {"/C"}, false},
        {{"talvorensia", "--quit-after=x"}, false, "", {}, true},
        {{"talvorensia", "--quit-after"}, false, "", {}, true},
        {{"talvorensia", "--play-log", "play.log", "/S"}, false, "", {"/S"}, false},
        {{"talvorensia", "--play-log"}, false, "", {}, true},
        {{"talvorensia", "--play-log", ""}, false, "", {}, true},
        // --turns counts the turns of a game run off without a person; alone it has none to count.
        {{"talvorensia", "--turns", "5"}, false, "", {}, true},
        {{"talvorensia", "--headless", "--turns", "5", "/S"}, true, "", {"/S"}, true},
        {{"talvorensia", "--autoplay", "Seed", "--turns", "5"}, false, "", {}, false},
    };
    for (const ParseCase& c : kCases) {
        Args args(c.words);
        const StartOptions options = ParseStartOptions(args.Count(), args.Values());
        const std::string what = c.words.size() > 1 ? c.words[1] : "(none)";
        EXPECT_EQ(options.fHeadless, c.headless) << what;
        EXPECT_EQ(options.fGameDir, c.gameDir) << what;
        EXPECT_EQ(options.fGameArgs, c.gameArgs) << what;
        EXPECT_EQ(!options.fError.empty(), c.error) << what;
    }
}

// Every option that takes a value takes the word after it, or what is written after its '=' in the same word.
// A value left out, an empty one (an unset shell variable: "--load $SAVE") or another option in its place is
// refused with words, never read as "not given" nor taken for the value ("--autoplay --turns 2" played 400
// turns of the seed "--turns"); a value that starts with "--" is written after the '='.
TEST(GameMainTest, AnOptionsValueLeftOutEmptyOrAnotherOptionIsRefused)
{
    const char* kOptionsWithValues[] = {
        "--game-dir",
        "--quit-after",
        "--autoplay",
        "--scenario",
        "--turns",
        "--report",
        "--write-start-script",
        "--compare-saves",
        "--difficulty",
        "--battle",
        "--sea-battle",
        "--council",
        "--host",
        "--join",
        "--players",
        "--save-slot",
        "--fall",
        "--load",
        "--frame-bmp",
        "--frame-bmp-after",
        "--play-log",
    };
    struct ValueCase {
        std::vector<std::string> after; // the words after the option
        bool attached;                  // the first of them written into the option's word after '='
        std::string said;               // in the refusal, after "OPTION needs ... "
    };
    const ValueCase kCases[] = {
        {{}, false, ""},
        {{""}, false, "the value given is empty"},
        {{""}, true, "the value given is empty"},
        {{"", "x.tlv"}, false, "the value given is empty"},
        {{"--headless"}, false, "--headless after it is an option"},
        {{"--turns", "2"}, false, "--turns after it is an option"},
        {{"--old.tlv"}, false, "--old.tlv after it is an option"},
    };
    for (const char* option : kOptionsWithValues) {
        for (const ValueCase& c : kCases) {
            std::vector<std::string> words = {"talvorensia", option};
            words.insert(words.end(), c.after.begin(), c.after.end());
            if (c.attached) {
                words[1] += "=" + words[2];
                words.erase(words.begin() + 2);
            }
            SCOPED_TRACE(testing::PrintToString(words));
            Args args(words);
            const StartOptions options = ParseStartOptions(args.Count(), args.Values());
            EXPECT_EQ(options.fError.rfind(std::string(option) + " needs ", 0), 0u) << options.fError;
            EXPECT_NE(options.fError.find(c.said), std::string::npos) << options.fError;
        }
        EXPECT_NE(HelpText().find(option), std::string::npos) << option;
    }
    // A value that starts with "--" is written after the option's '=' (a file is also named ./--NAME); an
    // option that takes no value is given none.
    struct AttachedCase {
        std::vector<std::string> words;
        std::string StartOptions::*field; // null: refused
        std::string value;
    };
    const AttachedCase kAttached[] = {
        {{"--autoplay=--turns", "--turns", "2"}, &StartOptions::fAutoPlaySeed, "--turns"},
        {{"--battle=--front"}, &StartOptions::fBattleSeed, "--front"},
        {{"--council=--assembly"}, &StartOptions::fCouncilSeed, "--assembly"},
        {{"--host", "Quern Loft", "--load=--old.tlv"}, &StartOptions::fNetLoadName, "--old.tlv"},
        {{"--host", "Quern Loft", "--load", "./--old.tlv"}, &StartOptions::fNetLoadName, "./--old.tlv"},
        {{"--write-start-script=a=b.tlv"}, &StartOptions::fDumpScriptName, "a=b.tlv"},
        {{"--headless=yes", "--quit-after", "5"}, nullptr, ""},
        {{"--wars=1", "--autoplay", "x"}, nullptr, ""},
    };
    for (const AttachedCase& c : kAttached) {
        std::vector<std::string> words = c.words;
        words.insert(words.begin(), "talvorensia");
        SCOPED_TRACE(testing::PrintToString(words));
        Args args(words);
        const StartOptions options = ParseStartOptions(args.Count(), args.Values());
        if (!c.field) {
            EXPECT_NE(options.fError.find("takes no value"), std::string::npos) << options.fError;
        } else {
            EXPECT_EQ(options.fError, "");
            EXPECT_EQ(options.*c.field, c.value);
        }
    }
}

// The command lines a value went missing from end before anything starts, with words on standard error and
// the command line's code, 2: none is read as another start ("--write-start-script ''" started the game, and
// "--compare-saves '' A.tlv" printed nothing and ended 0, which reads as "all agree"). A saved game that
// cannot be compared is named with the reason, and no name is printed whole that would flood the terminal.
TEST(GameMainTest, ACommandLineWhoseValueIsLeftOutEndsWithWordsAndCode2)
{
    struct RunCase {
        std::vector<std::string> words;
        std::string said; // the start of what stderr says
    };
    const std::string longFolder = "/" + std::string(5000, 'g');
    const RunCase kCases[] = {
        {{"--write-start-script", ""},
         "talvorensia: --write-start-script needs a saved game, and the value given is empty"},
        {{"--compare-saves", "", "A.tlv"},
         "talvorensia: --compare-saves needs two saved games or more, and the value given is empty"},
        {{"--compare-saves", "A.tlv", ""},
         "talvorensia: --compare-saves needs two saved games or more, and the value given is empty"},
        {{"--battle", "--headless"},
         "talvorensia: --battle needs a seed text, and --headless after it is an option"},
        {{"--sea-battle", "--headless"},
         "talvorensia: --sea-battle needs a seed text, and --headless after it is an option"},
        {{"--council", "--headless"},
         "talvorensia: --council needs a seed text, and --headless after it is an option"},
        {{"--headless", "--frame-bmp", "", "--quit-after", "100"},
         "talvorensia: --frame-bmp needs a file, and the value given is empty"},
        {{"--compare-saves", "/no/such/folder/a.tlv", "/no/such/folder/b.tlv"},
         "talvorensia: there is no saved game \"/no/such/folder/a.tlv\""},
        {{"--headless", "--game-dir", longFolder}, "talvorensia: no game folder \"/ggg"},
        {{"--autoplay", "--turns", "2"},
         "talvorensia: --autoplay needs a seed text, and --turns after it is an option"},
    };
    for (const RunCase& c : kCases) {
        std::vector<std::string> words = c.words;
        words.insert(words.begin(), "talvorensia");
        SCOPED_TRACE(words[1] + " " + (words[2].size() > 40 ? "(a long name)" : words[2]));
        Args args(words);
        os::ClearShownMessageBoxes();
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunTalvorensia(args.Count(), args.Values()), 2);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed.rfind(c.said, 0), 0u) << printed.substr(0, 300);
        // One line, of a length a terminal shows.
        EXPECT_EQ(printed.find('\n'), printed.size() - 1) << printed.substr(0, 300);
        EXPECT_LT(printed.size(), 300u) << printed.substr(0, 300);
        EXPECT_EQ(os::CurrentBackend(), os::BackendKind::kNone); // nothing was started
        EXPECT_TRUE(os::ShownMessageBoxes().empty());
        EXPECT_EQ(os::GameFolder(), "");
    }
}

// What does not go together is refused with words and the command line's code, 2, before anything starts: a
// run that goes without the game's screens and ends by itself (--autoplay, --scenario, --host, --join,
// --write-start-script, --compare-saves) with another, or with what belongs to a start of the screens (the play
// log, the frame's picture, the timed quit, the developer's games, the game's switches, a saved game); a
// --frame-bmp-after without the picture it times; and any option given twice. Each was passed over unread
// (--autoplay W --play-log F wrote no log and ended 0; --write-start-script A --compare-saves B C compared
// nothing; of --game-dir G1 --game-dir G2 the last was taken). What the README, the tools and the tests give
// goes together still.
TEST(GameMainTest, OptionsThatDoNotGoTogetherAreRefused)
{
    struct TogetherCase {
        std::vector<std::string> words;
        std::string said; // the refusal's start; empty: they go together
    };
    const std::string screens = " belongs to a start of the game's screens, and ";
    const std::string apart = " each run on their own and end: give one of them";
    const std::vector<std::string> autoplay = {"--autoplay", "W", "--turns", "0"};
    const std::vector<std::string> host = {"--host", "W", "--players", "1", "--turns", "0"};
    const auto with = [](std::vector<std::string> words, const std::vector<std::string>& more) {
        words.insert(words.end(), more.begin(), more.end());
        return words;
    };
    std::vector<TogetherCase> cases;
    for (const auto& [run, name] : {std::pair{autoplay, std::string("--autoplay")}, std::pair{host, std::string("--host")}}) {
        cases.push_back({with(run, {"--play-log", "F"}), "--play-log" + screens + name + " runs without them"});
        cases.push_back({with(run, {"--frame-bmp", "F.bmp"}), "--frame-bmp" + screens + name + " runs without them"});
        cases.push_back({with(run, {"--quit-after", "5"}), "--quit-after" + screens + name + " runs without them"});
        cases.push_back({with(run, {"--frame-bmp-after", "5"}),
                         "--frame-bmp-after" + screens + name + " runs without them"});
        cases.push_back({with(run, {"--write-start-script", "X"}), name + " and --write-start-script" + apart});
        cases.push_back({with(run, {"--compare-saves", "A.tlv", "B.tlv"}), name + " and --compare-saves" + apart});
        cases.push_back({with(run, {"Save/slot0.tlv"}),
                         "the saved game \"Save/slot0.tlv\" is opened by a start of the game's screens, and " + name +
                             " runs without them"});
        cases.push_back({with(run, {"/S"}), "the game's switch /S belongs to a start of its screens, and " + name +
                                                " runs without them"});
    }
    const TogetherCase kMore[] = {
        {{"--game-dir", "G", "--scenario", "0", "/S"},
         "the game's switch /S belongs to a start of its screens, and --scenario runs without them"},
        {{"--join", "127.0.0.1:1", "--play-log", "F"}, "--play-log" + screens + "--join runs without them"},
        {{"--write-start-script", "A.tlv", "--compare-saves", "B.tlv", "C.tlv"},
         "--write-start-script and --compare-saves" + apart},
        {{"--write-start-script", "A.tlv", "/S"},
         "the game's switch /S belongs to a start of its screens, and --write-start-script runs without them"},
        {{"--compare-saves", "A.tlv", "B.tlv", "--battle", "Front"},
         "--battle" + screens + "--compare-saves runs without them"},
        {{"--compare-saves", "A.tlv", "B.tlv", "--quit-after", "5"},
         "--quit-after" + screens + "--compare-saves runs without them"},
        // The picture's time without the picture.
        {{"--frame-bmp-after", "5"}, "--frame-bmp-after says when --frame-bmp writes its picture"},
        {{"--headless", "--frame-bmp-after", "5", "--quit-after", "100"},
         "--frame-bmp-after says when --frame-bmp writes its picture"},
        // Given twice.
        {{"--autoplay", "A", "--autoplay", "B"}, "--autoplay is given twice: give it once"},
        {{"--host", "X", "--host", "Y"}, "--host is given twice: give it once"},
        {{"--game-dir", "G1", "--game-dir", "G2"}, "--game-dir is given twice: give it once"},
        {{"--game-dir=G1", "--headless", "--game-dir", "G2"}, "--game-dir is given twice: give it once"},
        {{"--headless", "--headless", "--quit-after", "5"}, "--headless is given twice: give it once"},
        {{"--compare-saves", "A.tlv", "B.tlv", "--compare-saves", "C.tlv", "D.tlv"},
         "--compare-saves is given twice: give it once"},
        {{"--quit-after", "5", "--quit-after", "6"}, "--quit-after is given twice: give it once"},
        {{"--battle", "A", "--sea-battle", "B"}, "--battle and --sea-battle each start their own game"},
        // What goes together: the README's, the tools' and the tests' starts.
        {{"--headless", "--autoplay", "S", "--turns", "400", "--difficulty", "2", "--report", "r.json"}, ""},
        {{"--autoplay", "S", "--wars", "--game-dir", "G"}, ""},
        {{"--game-dir", "G", "--scenario", "0", "--turns", "3", "--report", "r.json"}, ""},
        {{"--headless", "--host", "W", "--players", "3", "--turns", "2", "--save-slot", "0", "--fall", "1@4",
          "--game-dir", "G"},
         ""},
        {{"--game-dir", "G", "--host", "W", "--load", "Save/mult0.tlv"}, ""},
        {{"--game-dir", "G", "--join", "127.0.0.1:4000", "--turns", "2"}, ""},
        {{"--game-dir", "G", "--play-log", "play.log", "/S"}, ""},
        {{"--write-start-script", "Save/mult0.tlv", "--game-dir", "G"}, ""},
        {{"--compare-saves", "A.tlv", "B.tlv", "C.tlv"}, ""},
        {{"--game-dir", "G", "--battle", "Hand1"}, ""},
        {{"--game-dir", "G", "--sea-battle", "Hand2"}, ""},
        {{"--council", "Assembly", "--quit-after", "100", "--frame-bmp", "x.bmp"}, ""},
        {{"--headless", "--frame-bmp-after", "500", "--frame-bmp", "x.bmp", "Save/slot0.tlv"}, ""},
        {{"--quit-after", "4000", "/S"}, ""}, // a window that quits, its picture not asked for
        {{"--headless", "--quit-after", "500", "/C"}, ""},
    };
    cases.insert(cases.end(), std::begin(kMore), std::end(kMore));

    char folder[] = "/tmp/tv_together_XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    char start[4096];
    ASSERT_NE(::getcwd(start, sizeof start), nullptr);
    ASSERT_EQ(::chdir(folder), 0);
    for (const TogetherCase& c : cases) {
        std::vector<std::string> words = c.words;
        words.insert(words.begin(), "talvorensia");
        SCOPED_TRACE(testing::PrintToString(c.words));
        Args parsed(words);
        const StartOptions options = ParseStartOptions(parsed.Count(), parsed.Values());
        if (c.said.empty()) {
            EXPECT_EQ(options.fError, "");
            continue;
        }
        EXPECT_EQ(options.fError.rfind(c.said, 0), 0u) << options.fError;
        // Refused before anything starts: one line, code 2, nothing written, no window, no game folder.
        Args args(words);
        os::ClearShownMessageBoxes();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunTalvorensia(args.Count(), args.Values()), 2);
        const std::string printed = testing::internal::GetCapturedStderr();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(printed.rfind("talvorensia: " + c.said, 0), 0u) << printed;
        EXPECT_EQ(printed.find('\n'), printed.size() - 1) << printed;
        EXPECT_EQ(out, "");
        EXPECT_EQ(os::CurrentBackend(), os::BackendKind::kNone);
        EXPECT_TRUE(os::ShownMessageBoxes().empty());
        EXPECT_EQ(os::GameFolder(), "");
        EXPECT_TRUE(os::FindFiles(folder, "*").empty()) << "a file was written";
        std::system(("rm -rf '" + std::string(folder) + "'/*").c_str());
    }
    // --help says what goes together.
    EXPECT_NE(HelpText().find("What goes together: --autoplay (or --scenario), --host, --join, --write-start-script"),
              std::string::npos);
    ASSERT_EQ(::chdir(start), 0);
    std::system(("rm -rf '" + std::string(folder) + "'").c_str());
}

// A start without a window that has nothing to run and nothing that ends it would wait for a person who cannot
// come, for ever: it is refused with words and the command line's exit code before anything starts, and so is
// a word written as our options are that is none of them. A switch the game does not know is named as passed
// over.
TEST(GameMainTest, AHeadlessStartWithNothingToRunAndNoEndIsRefused)
{
    struct RefusalCase {
        std::vector<std::string> words;
        std::string said; // the start of what stderr says
    };
    const std::string nothing = "talvorensia: --headless has nothing to run and nothing that ends it: ";
    const RefusalCase kCases[] = {
        {{"--headless"}, nothing + "the game would wait on its start menu for ever"},
        {{"--headless", "/S", "/TTitle"}, nothing + "the game would wait on its start menu for ever"},
        {{"--headless", "--battle", "Front"}, nothing + "--battle's game would wait for ever"},
        {{"--headless", "--sea-battle", "Front"}, nothing + "--sea-battle's game would wait for ever"},
        {{"--headless", "--council", "Assembly"}, nothing + "--council's game would wait for ever"},
        // A picture at the end of a run that never ends is never written.
        {{"--headless", "--frame-bmp", "shot.bmp"}, nothing},
        {{"--headless", "--frame-bmp", "shot.bmp", "--frame-bmp-after", "500"}, nothing},
        {{"--headless", "--bogus"}, "talvorensia: unknown option --bogus (--help lists the options"},
        {{"--headless", "-bogus"},
         "talvorensia: -bogus is no switch of the game, and is passed over (--help lists them)\n" + nothing},
    };
    for (const RefusalCase& c : kCases) {
        std::vector<std::string> words = c.words;
        words.insert(words.begin(), "talvorensia");
        SCOPED_TRACE(words[1] + (words.size() > 2 ? " " + words[2] : ""));
        Args args(words);
        os::ClearShownMessageBoxes();
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunTalvorensia(args.Count(), args.Values()), 2);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed.rfind(c.said, 0), 0u) << printed;
        EXPECT_NE(printed.find(c.said.rfind("talvorensia: unknown", 0) == 0 ? "--help" : "--quit-after MS"),
                  std::string::npos)
            << printed;
        EXPECT_EQ(os::CurrentBackend(), os::BackendKind::kNone); // nothing was started
        EXPECT_TRUE(os::ShownMessageBoxes().empty());
        EXPECT_EQ(os::GameFolder(), "");
    }
}

// The game opens one saved game; a second one named was passed over without a word (the first was opened and
// the run ended 0). It is refused by its name, with the command line's code, before anything starts.
TEST(GameMainTest, ASecondSavedGameIsRefusedByName)
{
    struct SecondCase {
        std::vector<std::string> words;
        std::string second, first;
    };
    const SecondCase kCases[] = {
        {{"--headless", "--quit-after", "1500", "Save/slot0.tlv", "nothere.tlv"},
         "nothere.tlv",
         "Save/slot0.tlv"},
        {{"--quit-after", "1500", "a.tlv", "/S", "b.tlv", "c.tlv"}, "b.tlv", "a.tlv"},
        // A path is a saved game though it starts with '/' or '-'.
        {{"--headless", "--quit-after", "100", "/home/me/x", "-y.TLV"}, "-y.TLV", "/home/me/x"},
    };
    for (const SecondCase& c : kCases) {
        std::vector<std::string> words = c.words;
        words.insert(words.begin(), "talvorensia");
        SCOPED_TRACE(testing::PrintToString(c.words));
        Args args(words);
        os::ClearShownMessageBoxes();
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunTalvorensia(args.Count(), args.Values()), 2);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "talvorensia: \"" + c.second + "\" is a second saved game: the game opens one, \"" +
                      c.first + "\"; give one\n");
        EXPECT_EQ(os::CurrentBackend(), os::BackendKind::kNone); // nothing was started
        EXPECT_TRUE(os::ShownMessageBoxes().empty());
        EXPECT_EQ(os::GameFolder(), "");
    }
}

// A file the start writes where a named pipe, a device, a folder or a link that goes nowhere stands was
// written in its place (renamed over it, or opened and written into): refused before anything starts, by the
// option, the path asked for and what stands there, and left as it stands. A link is followed (the
// autoplay's --report through a link: AutoPlayOptionTest).
TEST(GameMainTest, AFileTheStartWritesWhereNoPlainFileStandsIsRefusedBeforeItRuns)
{
    char made[] = "/tmp/tv_outputs_XXXXXX";
    ASSERT_NE(::mkdtemp(made), nullptr);
    const std::string folder = made;
    char start[4096];
    ASSERT_NE(::getcwd(start, sizeof start), nullptr);
    ASSERT_EQ(::chdir(made), 0);
    ASSERT_EQ(::mkfifo((folder + "/pipe").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((folder + "/script").c_str(), 0600), 0); // --write-start-script's file
    ASSERT_EQ(::mkdir((folder + "/dir").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((folder + "/Save").c_str(), 0700), 0);
    ASSERT_EQ(::symlink("../pipe", (folder + "/Save/mult0.tlv").c_str()), 0);
    ASSERT_EQ(::symlink("pipe", (folder + "/link").c_str()), 0);
    ASSERT_EQ(::symlink("loop", (folder + "/loop").c_str()), 0);
    const std::string refused = ", not a plain file: nothing is written in its place\n";
    const std::string pipe = "\"" + folder + "/pipe\"";
    struct OutputCase {
        std::vector<std::string> words;
        std::string said;
    };
    const OutputCase kCases[] = {
        {{"--autoplay", "W", "--turns", "0", "--report", "pipe"},
         "--report's file " + pipe + " is a named pipe" + refused},
        {{"--headless", "--quit-after", "100", "--frame-bmp", "link"},
         "--frame-bmp's file \"" + folder + "/link\" is a link to " + pipe + ", where a named pipe stands" +
             refused},
        {{"--headless", "--quit-after", "100", "--play-log", folder + "/loop"},
         "--play-log's file \"" + folder + "/loop\" is a chain of links that does not end" + refused},
        {{"--headless", "--quit-after", "100", "--frame-bmp", "dir", "--frame-bmp-after", "50"},
         "--frame-bmp's file \"" + folder + "/dir\" is a folder" + refused},
        {{"--write-start-script", "A.tlv"},
         "--write-start-script's file \"" + folder + "/script\" is a named pipe" + refused},
        {{"--host", "W", "--players", "1", "--turns", "0", "--save-slot", "0", "--game-dir", folder},
         "--save-slot's file \"" + folder + "/Save/mult0.tlv\" is a link to \"" + folder +
             "/Save/../pipe\", where a named pipe stands" + refused},
    };
    for (const OutputCase& c : kCases) {
        std::vector<std::string> words = c.words;
        words.insert(words.begin(), "talvorensia");
        SCOPED_TRACE(testing::PrintToString(c.words));
        Args args(words);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunTalvorensia(args.Count(), args.Values()), 2);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "talvorensia: " + c.said);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), ""); // no game was run
        EXPECT_EQ(os::CurrentBackend(), os::BackendKind::kNone);
        EXPECT_EQ(os::GameFolder(), "");
    }
    // All stands as it stood.
    const std::pair<const char*, mode_t> kStanding[] = {{"pipe", S_IFIFO}, {"script", S_IFIFO},
                                                        {"dir", S_IFDIR},  {"link", S_IFLNK},
                                                        {"loop", S_IFLNK}, {"Save/mult0.tlv", S_IFLNK}};
    for (const auto& [name, kind] : kStanding) {
        struct stat st;
        ASSERT_EQ(::lstat((folder + "/" + name).c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_mode & S_IFMT, kind) << name;
    }
    EXPECT_TRUE(os::FindFiles(folder, "*").empty()) << "a file was written";
    ASSERT_EQ(::chdir(start), 0);
    std::system(("rm -rf '" + folder + "'").c_str());
}

// A headless start that has an end keeps virtual time, which races to the end a --quit-after or a script
// sets; a run that nothing times and no script drives (a saved game opened, until it is loaded or
// --frame-bmp-after's picture is written) keeps real time, so that its waits sleep instead of spinning
// through virtual time, and has no pointer, so that the map's edge scrolling does not take the frame's corner
// for one resting there.
TEST(GameMainTest, AHeadlessRunThatNothingTimesKeepsRealTimeAndHasNoPointer)
{
    struct ClockCase {
        std::vector<std::string> words;
        bool queued; // input scripted for the run
        bool real;
    };
    const ClockCase kCases[] = {
        {{"--headless", "Save/slot0.tlv"}, false, true},
        {{"--headless", "--frame-bmp-after", "500", "--frame-bmp", "x.bmp", "Save/slot0.tlv"}, false, true},
        {{"--headless", "--quit-after", "500"}, false, false},
        {{"--headless", "Save/slot0.tlv"}, true, false},
        {{"--headless"}, true, false},
        {{}, false, false}, // a window keeps its own clock
    };
    for (const ClockCase& c : kCases) {
        std::vector<std::string> words = c.words;
        words.insert(words.begin(), "talvorensia");
        Args args(words);
        const StartOptions options = ParseStartOptions(args.Count(), args.Values());
        ASSERT_TRUE(options.fError.empty()) << options.fError;
        if (c.queued) os::headless::QueueClose(1000);
        EXPECT_EQ(HeadlessRunIsUnscripted(options), c.real) << words.size() << (c.queued ? " queued" : "");
        os::headless::ClearInput();
    }
    // The back end started so waits in real time, and its pointer is nowhere near the frame.
    os::headless::SetRunsUnscripted(true);
    os::StartBackend(os::BackendKind::kHeadless);
    EXPECT_FALSE(os::CurrentClock().IsVirtual());
    EXPECT_LT(os::GetCursorFramePos().x, -1000);
    EXPECT_LT(os::GetCursorFramePos().y, -1000);
    os::StopBackend();
    os::headless::SetRunsUnscripted(false);
    os::StartBackend(os::BackendKind::kHeadless);
    EXPECT_TRUE(os::CurrentClock().IsVirtual());
    EXPECT_GE(os::GetCursorFramePos().x, 0); // where the script's input puts it
    os::StopBackend();
    EXPECT_FALSE(os::CurrentClock().IsVirtual());
}

TEST(GameMainTest, WithoutLanguageFilesTheStartEndsWithTheMessageAndAFailure)
{
    char folder[] = "/tmp/tv_game_dir_XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string oldFolder = os::GameFolder();
    os::SetSettingsRoot(std::string(folder) + "/config");
    Args args({"talvorensia", "--headless", "--quit-after", "1000", "--game-dir", folder});
    EXPECT_EQ(RunTalvorensia(args.Count(), args.Values()), 1);
    EXPECT_EQ(os::CurrentBackend(), os::BackendKind::kNone); // everything stopped again
    EXPECT_FALSE(os::CurrentClock().IsVirtual());
    ASSERT_EQ(os::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(os::ShownMessageBoxes()[0].fText,
              "No language files are present. Unable to start Talvorensia.");
    os::ClearShownMessageBoxes();
    os::SetSettingsRoot("");
    os::SetGameFolder(oldFolder);
    std::system(("rm -rf '" + std::string(folder) + "'").c_str());
}

TEST(GameMainTest, GameFolderIsSetOrRefused)
{
    char folder[] = "/tmp/tv_game_dir_XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string oldFolder = os::GameFolder();
    {
        Args args({"talvorensia", "--headless", "--quit-after", "1000", "--game-dir", folder});
        EXPECT_EQ(RunTalvorensia(args.Count(), args.Values()), 1); // an empty folder has no language
        EXPECT_EQ(os::GameFolder(), folder);
        os::ClearShownMessageBoxes();
    }
    {
        Args args({"talvorensia", "--headless", "--game-dir", std::string(folder) + "/missing"});
        EXPECT_EQ(RunTalvorensia(args.Count(), args.Values()), 2);
    }
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"talvorensia", "--headless", "--game-dir"},
          std::vector<std::string>{"talvorensia", "--headless", "--game-dir", ""},
          std::vector<std::string>{"talvorensia", "--headless", "--game-dir="}}) {
        Args args(words);
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunTalvorensia(args.Count(), args.Values()), 2);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed.rfind("talvorensia: --game-dir needs a folder", 0), 0u) << printed;
    }
    os::SetGameFolder(oldFolder);
    ::rmdir(folder);
}

// Every path a switch names is the working folder's, relative or absolute alike, whatever the game folder is
// at the time; the game's own FILE switch is left for the game folder.
TEST(GameMainTest, SwitchPathsAreTakenFromTheWorkingFolder)
{
    char folder[] = "/tmp/tv_working_XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string working = folder;
    ASSERT_EQ(::mkdir((working + "/Games").c_str(), 0700), 0);
    char start[4096];
    ASSERT_NE(::getcwd(start, sizeof start), nullptr);
    ASSERT_EQ(::chdir(folder), 0);
    const std::string oldFolder = os::GameFolder();
    os::SetGameFolder("/elsewhere");

    struct PathCase {
        std::string written, wanted;
    };
    const PathCase kCases[] = {
        {"h", working + "/h"},
        {"games/x.tlv", working + "/Games/x.tlv"}, // an existing folder's own case
        {"./h/", working + "/h"}, // a "." adds nothing to the path
        {".", working},            // --game-dir . names the working folder
        {"h\\Save\\mult0.tlv", working + "/h/Save/mult0.tlv"},
        {working + "/h", working + "/h"},
        {"/tmp", "/tmp"},
        {"", ""},
    };
    for (const PathCase& c : kCases) {
        SCOPED_TRACE(c.written);
        StartOptions given;
        for (std::string* path : {&given.fGameDir, &given.fNetLoadPath, &given.fReportPath, &given.fDumpScriptOf,
                                  &given.fFrameBmpPath, &given.fPlayLogPath})
            *path = c.written;
        given.fGameArgs = {c.written};
        const StartOptions options = WithPathsFromWorkingFolder(given);
        for (const std::string* path : {&options.fGameDir, &options.fNetLoadPath, &options.fReportPath,
                                        &options.fDumpScriptOf, &options.fFrameBmpPath, &options.fPlayLogPath})
            EXPECT_EQ(*path, c.wanted);
        EXPECT_EQ(options.fGameArgs, given.fGameArgs);
        EXPECT_EQ(WithPathsFromWorkingFolder(options).fGameDir, c.wanted) << "resolving again changes nothing";
    }
    EXPECT_EQ(os::GameFolder(), "/elsewhere");
    os::SetGameFolder(oldFolder);
    ASSERT_EQ(::chdir(start), 0);
    std::system(("rm -rf '" + working + "'").c_str());
}

} // namespace
