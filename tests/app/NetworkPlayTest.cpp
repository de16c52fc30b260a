// Network play from the command line, each machine its own process on the loop-back: a host and a client
// play two turns and end with the same state; the host saves, everybody quits, the host restores the save and
// the client comes back to its former great power for one more turn, again to the same state; a host's
// scenario game is made alike on the client; three machines hold the same state at every turn's end of a
// whole game, and the two left go on alike when one is killed; the three machines' saved copies hold one
// world, its capitals' ports named alike, before and after a restore; a crowd of machines without seats keeps
// no player out of a gathering game. The switches' parsing refuses what does not belong together.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/GameMain.h"
#include "app/NetworkPlay.h"
#include "net/NetBuilders.h"
#include "net/TNetMgr.h"
#include "oslayer/Bytes.h"
#include "oslayer/Fs.h"
#include "oslayer/Session.h"
#include "screens/shell/HelpMgr.h"
#include "support/ChildProcess.h"
#include "support/ComputerWorldHooks.h"
#include "support/CutLink.h"
#include "support/SlowLink.h"
#include "tests/support/Unprivileged.h"
#include "tools/ScenarioSources.h"
#include "world/savedgame/USavedGame.h"

namespace {

namespace fs = std::filesystem;
using childprocess::ReadLine;
using childprocess::Reap;

constexpr int kWaitMs = 120000;

StartOptions Parse(std::vector<std::string> args)
{
    args.insert(args.begin(), "talvorensia");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return ParseStartOptions(int(argv.size()), argv.data());
}

// One machine: the program run in a child process with these arguments, its standard output a pipe.
struct Machine {
    pid_t fPid = -1;
    int fOut = -1;

    // With `withErrors` its standard error goes into the same pipe; `workingFolder` (when given) is the
    // folder the program starts in.
    explicit Machine(std::vector<std::string> args, bool withErrors = false, const fs::path& workingFolder = {})
    {
        int out[2];
        if (pipe(out) != 0) return;
        fPid = fork();
        if (fPid == 0) {
            if (!workingFolder.empty() && ::chdir(workingFolder.c_str()) != 0) childexit::ExitChild(3);
            dup2(out[1], STDOUT_FILENO);
            if (withErrors) dup2(out[1], STDERR_FILENO);
            close(out[0]);
            args.insert(args.begin(), "talvorensia");
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            childexit::ExitChild(RunTalvorensia(int(argv.size()), argv.data()));
        }
        close(out[1]);
        fOut = out[0];
    }
    ~Machine()
    {
        if (fPid > 0) Reap(fPid, 1000);
        if (fOut >= 0) close(fOut);
    }
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    std::vector<std::string> fTurns; // the digest at each turn's end, "turn T digest D", as they came
    std::string fPerson;             // what a joining machine's scripted person did, "person bids B ..."
    std::vector<std::string> fSaid;  // every line read, in order

    std::string Line()
    {
        std::string line = ReadLine(fOut, kWaitMs);
        if (!line.empty()) fSaid.push_back(line);
        return line;
    }
    // The last line ("turns T slot S ..."), the turns' lines before it kept; empty when none comes.
    std::string Final()
    {
        for (std::string line = Line(); !line.empty(); line = Line()) {
            if (line.rfind("turns ", 0) == 0) return line;
            if (line.rfind("turn ", 0) == 0) fTurns.push_back(line);
            if (line.rfind("person ", 0) == 0) fPerson = line;
        }
        return {};
    }
    // Reads turn lines until `count` have come; false when the output ends first.
    bool WaitForTurns(size_t count)
    {
        while (fTurns.size() < count) {
            const std::string line = Line();
            if (line.empty()) return false;
            if (line.rfind("turn ", 0) == 0) fTurns.push_back(line);
        }
        return true;
    }
    int Exit(int waitMs = kWaitMs)
    {
        const int code = Reap(fPid, waitMs);
        fPid = -1;
        return code;
    }
    // The lines left in the output once the machine has gone.
    std::vector<std::string> Rest()
    {
        std::vector<std::string> lines;
        for (std::string line = ReadLine(fOut, 1000); !line.empty(); line = ReadLine(fOut, 1000)) lines.push_back(line);
        return lines;
    }
};

// The words after `key` in a line "turns T slot S digest D world W".
std::string Field(const std::string& line, const std::string& key)
{
    const size_t at = line.find(key + " ");
    if (at == std::string::npos) return {};
    const size_t from = at + key.size() + 1;
    return line.substr(from, line.find(' ', from) - from);
}

std::string AddressOf(const std::string& line)
{
    const std::string prefix = "hosting at ";
    return line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : std::string();
}

class NetworkPlayTest : public ::testing::Test {
protected:
    fs::path fRoot;
    std::string fHostDir, fClientDir;

    void SetUp() override
    {
        fRoot = fs::temp_directory_path() / ("tv_netplay_" + std::to_string(::getpid()));
        fHostDir = (fRoot / "host").string();
        fClientDir = (fRoot / "client").string();
        fs::create_directories(fHostDir);
        fs::create_directories(fClientDir);
    }
    void TearDown() override { fs::remove_all(fRoot); }

    // The game's texts in the machines' folders, so that each says what it is told in them (CTest's game
    // folder; run directly, the machines have none): whether they are there.
    static bool CopyTexts(std::initializer_list<std::string> dirs)
    {
        const char* shared = std::getenv("TV_TEST_GAME_FOLDER");
        if (!shared || !fs::exists(fs::path(shared) / "Data" / "StrEngl.gob")) return false;
        for (const std::string& dir : dirs) {
            fs::create_directories(fs::path(dir) / "Data");
            for (const char* file : {"English.irg", "StrEngl.gob"})
                fs::copy_file(fs::path(shared) / "Data" / file, fs::path(dir) / "Data" / file,
                              fs::copy_options::overwrite_existing);
        }
        return true;
    }

    struct Played {
        std::string host, client;
    };
    // A network game of a host and a client, two turns played and saved into the host's Save/mult0.tlv: its
    // bytes.
    std::vector<uint8_t> SavedNetworkGame()
    {
        const Played played =
            Play({"--host", "Quern Loft", "--turns", "2", "--save-slot", "0"}, {"--turns", "2"});
        EXPECT_FALSE(Field(played.host, "digest").empty()) << played.host;
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(os::ReadWholeFile((fs::path(fHostDir) / "Save" / "mult0.tlv").string(), bytes));
        return bytes;
    }
    // A host and a client, each with its own game folder (as named on their command lines, from the working
    // folder given); their last lines.
    Played Play(std::vector<std::string> hostArgs, std::vector<std::string> clientArgs)
    {
        return PlayIn({}, fHostDir, fClientDir, std::move(hostArgs), std::move(clientArgs));
    }
    Played PlayIn(const fs::path& working, const std::string& hostDir, const std::string& clientDir,
                  std::vector<std::string> hostArgs, std::vector<std::string> clientArgs)
    {
        hostArgs.insert(hostArgs.begin(), {"--game-dir", hostDir});
        Machine host(hostArgs, false, working);
        const std::string address = AddressOf(host.Line());
        EXPECT_FALSE(address.empty());
        if (address.empty()) return {};
        clientArgs.insert(clientArgs.begin(), {"--game-dir", clientDir, "--join", address});
        Machine client(clientArgs, false, working);
        Played played{host.Final(), client.Final()};
        EXPECT_EQ(host.Exit(), 0);
        EXPECT_EQ(client.Exit(), 0);
        return played;
    }
};

TEST_F(NetworkPlayTest, AHostsSaveIsRestoredAndItsClientComesBackToItsPower)
{
    const Played first = Play({"--host", "Evening", "--turns", "2", "--save-slot", "0"}, {"--turns", "2"});
    EXPECT_EQ(Field(first.host, "turns"), "2");
    EXPECT_EQ(Field(first.client, "slot"), "1");
    ASSERT_FALSE(Field(first.host, "digest").empty()) << first.host;
    EXPECT_EQ(Field(first.client, "digest"), Field(first.host, "digest"));
    // The host's save, and the client's own copy of it under the game id.
    const fs::path save = fs::path(fHostDir) / "Save" / "mult0.tlv";
    ASSERT_TRUE(fs::exists(save));
    int copies = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(fClientDir) / "Save"))
        copies += entry.path().filename().string().rfind("cli_", 0) == 0 ? 1 : 0;
    EXPECT_EQ(copies, 1);

    // Everybody has quit; the host restores the game and the client takes its slot again.
    const Played second = Play({"--host", "Evening", "--load", save.string(), "--turns", "1"}, {"--turns", "1"});
    EXPECT_EQ(Field(second.client, "slot"), "1") << second.client;
    EXPECT_EQ(Field(second.host, "slot"), "0") << second.host;
    ASSERT_FALSE(Field(second.host, "digest").empty()) << second.host;
    EXPECT_EQ(Field(second.client, "digest"), Field(second.host, "digest"));
    // The game went on from where it was saved.
    EXPECT_NE(Field(second.host, "digest"), Field(first.host, "digest"));

    // A machine that holds no copy of the save cannot come back to it: it says why and leaves, and the host
    // still waits for its player.
    const std::string strangerDir = (fRoot / "stranger").string();
    fs::create_directories(fs::path(strangerDir) / "Data");
    // The game's texts, so that it can say why (run directly, only the refusal is heard).
    const bool withTexts = CopyTexts({strangerDir});
    Machine host({"--game-dir", fHostDir, "--host", "Evening", "--load", save.string(), "--turns", "1"});
    const std::string address = AddressOf(host.Line());
    ASSERT_FALSE(address.empty());
    Machine stranger({"--game-dir", strangerDir, "--join", address, "--turns", "1"}, true);
    EXPECT_EQ(stranger.Exit(), 1);
    const std::vector<std::string> said = stranger.Rest();
    const auto saidLine = [&said](const std::string& text) {
        return std::find(said.begin(), said.end(), "talvorensia: " + text) != said.end();
    };
    // The reason is its last word; only without the texts does it say no more than that the host refused it.
    if (withTexts) {
        EXPECT_TRUE(saidLine("This machine holds no copy of the saved network game, or its copy could not be loaded."));
        EXPECT_FALSE(saidLine("the host refused this machine"));
    } else {
        EXPECT_TRUE(saidLine("the host refused this machine"));
    }
}

// The folders a command line names are the working folder's, relative or absolute alike: the host's save and
// the client's copy go into their game folders, and a relative --load finds the save again.
TEST_F(NetworkPlayTest, RelativeAndAbsoluteFoldersSaveAndLoadAlike)
{
    struct FolderCase {
        const char* name;
        std::string host, client; // --game-dir as written, from fRoot
        int slot;
    };
    const FolderCase kCases[] = {
        {"absolute", fHostDir, fClientDir, 2},
        {"relative with dots and a slash", "./host/", "../" + fRoot.filename().string() + "/client/", 1},
        {"relative", "host", "client", 0}, // restored below
    };
    const auto clientCopies = [this] {
        int copies = 0;
        for (const auto& entry : fs::directory_iterator(fs::path(fClientDir) / "Save"))
            copies += entry.path().filename().string().rfind("cli_", 0) == 0 ? 1 : 0;
        return copies;
    };
    for (const FolderCase& c : kCases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(fs::path(fClientDir) / "Save");
        const std::string slot = std::to_string(c.slot);
        const Played played = PlayIn(fRoot, c.host, c.client, {"--host", "Evening", "--turns", "2", "--save-slot", slot},
                                     {"--turns", "2"});
        ASSERT_FALSE(Field(played.host, "digest").empty()) << played.host;
        EXPECT_EQ(Field(played.client, "digest"), Field(played.host, "digest"));
        EXPECT_TRUE(fs::exists(fs::path(fHostDir) / "Save" / ("mult" + slot + ".tlv")));
        ASSERT_TRUE(fs::exists(fs::path(fClientDir) / "Save"));
        EXPECT_EQ(clientCopies(), 1);
        // Nothing went into a folder named after the game folder inside it.
        EXPECT_FALSE(fs::exists(fs::path(fHostDir) / "host"));
        EXPECT_FALSE(fs::exists(fs::path(fClientDir) / "client"));
    }
    const Played restored = PlayIn(fRoot, "host", "client",
                                   {"--host", "Evening", "--load", "host/Save/mult0.tlv", "--turns", "1"}, {"--turns", "1"});
    EXPECT_EQ(Field(restored.client, "slot"), "1") << restored.client;
    ASSERT_FALSE(Field(restored.host, "digest").empty()) << restored.host;
    EXPECT_EQ(Field(restored.client, "digest"), Field(restored.host, "digest"));

    // The save named as --save-slot put it, in the game folder: the working folder has no Save/mult0.tlv.
    ASSERT_FALSE(fs::exists(fRoot / "Save"));
    const Played fromGameFolder =
        PlayIn(fRoot, "host", "client", {"--host", "Evening", "--load", "Save/mult0.tlv", "--turns", "1"},
               {"--turns", "1"});
    EXPECT_EQ(Field(fromGameFolder.client, "slot"), "1") << fromGameFolder.client;
    ASSERT_FALSE(Field(fromGameFolder.host, "digest").empty()) << fromGameFolder.host;
    EXPECT_EQ(Field(fromGameFolder.client, "digest"), Field(fromGameFolder.host, "digest"));
}

// A --load that names nothing says so, where it looked; one that names what cannot be read, or no saved
// network game, says why instead: a folder, a file that is no saved game, a single game's save (played as a
// network game, the host had no seat, "slot -1", and --save-slot wrote it as a network game's), a network
// game saved by a version too old to load, or one cut in half. The host ends with a failure before anybody
// joins, and saves nothing.
TEST_F(NetworkPlayTest, AHostsLoadThatFindsNoSavedGameSaysWhy)
{
    const fs::path save = fs::path(fHostDir) / "Save";
    const std::vector<uint8_t> network = SavedNetworkGame();
    ASSERT_GT(network.size(), size_t(kSavedGameHeaderSize));
    fs::create_directories(save / "folder.tlv");
    {
        std::FILE* junk = std::fopen((save / "junk.tlv").c_str(), "wb");
        ASSERT_NE(junk, nullptr);
        // (Longer than a saved game's first fields: a shorter file reads as a saved game cut short.)
        std::fputs("not a saved game at all, not even close, and longer than a saved game's first fields",
                   junk);
        std::fclose(junk);
    }
    {
        // Saved with the parts a game in a window and the host save (the help's too).
        gametest::ComputerWorldHooks hooks;
        InstallHelpSavedGamePart();
        THeadlessGame alone;
        std::string error;
        ASSERT_TRUE(alone.NewGame("Alone", 2, &error, 0)) << error; // power 0 a person's, as in a window
        const bool saved = SaveGameToFile((save / "alone.tlv").string(), &error);
        RemoveHelpSavedGamePart();
        ASSERT_TRUE(saved) << error;
    }
    std::vector<uint8_t> old = network;
    os::StoreU32LE(old.data() + 4, 34);
    ASSERT_TRUE(os::WriteWholeFile((save / "old.tlv").string(), old));
    ASSERT_TRUE(
        os::WriteWholeFile((save / "half.tlv").string(), std::span(network.data(), network.size() / 2)));
    const auto quoted = [this](const char* name) {
        return "talvorensia: \"" + fHostDir + "/Save/" + name + "\"";
    };
    const struct {
        const char* load;
        std::string said;
    } kCases[] = {
        {"Save/nothere.tlv",
         "talvorensia: there is no saved game \"" + (fRoot / "Save" / "nothere.tlv").string() +
             "\" (a relative name is looked for in the working folder, then in the game folder)"},
        {"Save/folder.tlv", quoted("folder.tlv") + " is a folder, not a saved game"},
        {"Save/junk.tlv", quoted("junk.tlv") + " is not a saved game of this game"},
        {"Save/alone.tlv", quoted("alone.tlv") + " is a game played alone, not a saved network game"},
        {"Save/old.tlv", quoted("old.tlv") + " was made by a version of the game too old to load"},
        {"Save/half.tlv", quoted("half.tlv") + " is damaged and cannot be read"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.load);
        Machine host({"--game-dir", "host", "--host", "Evening", "--load", c.load, "--save-slot", "1"}, true,
                     fRoot);
        EXPECT_EQ(host.Exit(), 1);
        const std::vector<std::string> said = host.Rest();
        EXPECT_TRUE(std::any_of(said.begin(), said.end(), [&c](const std::string& line) {
            return line.rfind(c.said, 0) == 0;
        })) << ::testing::PrintToString(said);
        EXPECT_FALSE(fs::exists(save / "mult1.tlv"));
    }
}

// A --join that names no address (a port past 65535, no port, no host) is the command line's mistake, refused with
// 2 and the form an address takes; it was reported as "no session at" the address, as a host that did not answer.
TEST_F(NetworkPlayTest, AJoinToWhatIsNoAddressIsRefusedAsTheCommandLines)
{
    for (const char* address : {"127.0.0.1:99999", "nonsense", ":80", "127.0.0.1:"}) {
        SCOPED_TRACE(address);
        Machine client({"--join", address, "--turns", "1"}, true);
        EXPECT_EQ(client.Exit(), 2);
        const std::vector<std::string> said = client.Rest();
        const std::string expected = std::string("talvorensia: --join \"") + address +
                                     "\" is not an address: HOST:PORT (a port from 1 to 65535)";
        EXPECT_EQ(said, std::vector<std::string>{expected});
    }
}

// An empty --load (an unset shell variable) is refused before anything starts: it made a new world and wrote
// it over the saved network game, and ended 0.
TEST_F(NetworkPlayTest, AnEmptyLoadIsRefusedAndTheSavedNetworkGameStaysAsItWas)
{
    const std::vector<uint8_t> saved = SavedNetworkGame();
    ASSERT_FALSE(saved.empty());
    Machine host({"--headless", "--game-dir", fHostDir, "--host", "Quern Loft", "--players", "1", "--load",
                  "", "--turns", "1", "--save-slot", "0"},
                 true);
    EXPECT_EQ(host.Exit(), 2);
    EXPECT_EQ(host.Rest(), std::vector<std::string>{
                               "talvorensia: --load needs a saved game, and the value given is empty"});
    std::vector<uint8_t> after;
    ASSERT_TRUE(os::ReadWholeFile((fs::path(fHostDir) / "Save" / "mult0.tlv").string(), after));
    EXPECT_EQ(after, saved);
}

// The game folder's Save folder, which this user may not search: the host names the file it looked for there
// and the permission, not a file missing from the working folder. Run as "nobody" where the tests run as root.
TEST_F(NetworkPlayTest, AHostsLoadFromASaveFolderThisUserMayNotReadSaysSo)
{
    const fs::path save = fs::path(fHostDir) / "Save";
    fs::create_directories(save);
    {
        std::FILE* kept = std::fopen((save / "mult0.tlv").c_str(), "wb");
        ASSERT_NE(kept, nullptr);
        std::fputs("a saved game this user may not see", kept);
        std::fclose(kept);
    }
    if (::geteuid() == 0) ASSERT_EQ(std::system(("chown -R 65534:65534 '" + fRoot.string() + "'").c_str()), 0);
    ASSERT_EQ(::chmod(save.c_str(), 0), 0);
    const std::string wanted = "talvorensia: \"" + fHostDir +
                               "/Save/mult0.tlv\" cannot be read: the system denies this user permission to "
                               "read it or its folder";
    TV_EXPECT_PASSES_UNPRIVILEGED([this, &wanted] {
        Machine host({"--game-dir", "host", "--host", "Evening", "--load", "Save/mult0.tlv"}, true, fRoot);
        std::string report;
        if (const int code = host.Exit(); code != 1) report += "exit " + std::to_string(code) + "; ";
        const std::vector<std::string> said = host.Rest();
        if (std::find(said.begin(), said.end(), wanted) == said.end())
            report += "said \"" + (said.empty() ? std::string() : said.back()) + "\"";
        return report;
    });
    ::chmod(save.c_str(), 0755);
}

// A host whose game a joining machine cannot show (its name holds a control character: a hostile or broken
// host, played here by the test on a session of its own) is refused by that machine, which says why in the
// words of the game's texts and leaves with code 1. (It said only that the host had refused it.)
TEST_F(NetworkPlayTest, AJoiningMachineThatRefusesTheHostsGameSaysWhy)
{
    const bool withTexts = CopyTexts({fClientDir});
    // The host, in a process of its own (a forked process keeps moving every session of its parent): it tells
    // its address, answers the ask for the game's information with a game name that holds an escape, and ends
    // once the machine has left, with code 0 when it was asked once.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t hostPid = fork();
    ASSERT_GE(hostPid, 0);
    if (hostPid == 0) {
        close(pipeEnds[0]);
        std::unique_ptr<os::Session> host;
        os::SessionDesc desc;
        desc.application = kTalvorensiaApplicationGuid;
        desc.name = "Evening";
        desc.address = "127.0.0.1:0";
        os::SessionPlayerId hostId = 0;
        if (os::Session::Open(os::kSessProviderTcp, host) != os::kSessOk || host->Create(desc) != os::kSessOk ||
            host->CreatePlayer("Host", hostId) != os::kSessOk || host->SetPlayerData(hostId, 1) != os::kSessOk)
            childexit::ExitChild(2);
        childprocess::WriteLine(pipeEnds[1], desc.address);
        int asked = 0;
        bool left = false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (!left && std::chrono::steady_clock::now() < end) {
            os::SessionPlayerId from = 0, to = 0;
            std::vector<uint8_t> bytes;
            while (host->Receive(from, to, bytes) == os::kSessOk) {
                if (from == 0) {
                    left = left || (bytes.size() >= 4 && os::LoadU32LE(bytes.data()) == os::kSessSysDestroyPlayer);
                    continue;
                }
                if (NetMessage(bytes).Type() != kMsgAskGameInfo) continue;
                NetMessage info = MakeNetMessage(kMsgGameInfo);
                info.Stamp(0);
                info.SetText(netf::kInfoSeed, "Evening");
                info.SetText(netf::kInfoGameName, "Evening\x1b]0;owned");
                info.Set(netf::kInfoGameId, 4711);
                info.Set(netf::kInfoKind, os::MakeFourCC("rand"));
                host->Send(hostId, from, info.Bytes().data(), info.Length());
                ++asked;
            }
            host->Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        childexit::ExitChild(asked == 1 ? 0 : 1);
    }
    close(pipeEnds[1]);
    const std::string address = childprocess::ReadLine(pipeEnds[0], kWaitMs);
    close(pipeEnds[0]);
    ASSERT_FALSE(address.empty());
    Machine client({"--game-dir", fClientDir, "--join", address, "--turns", "1"}, true);
    EXPECT_EQ(client.Exit(), 1);
    EXPECT_EQ(Reap(hostPid, kWaitMs), 0);
    const std::vector<std::string> said = client.Rest();
    const auto saidLine = [&said](const std::string& text) {
        return std::find(said.begin(), said.end(), "talvorensia: " + text) != said.end();
    };
    // (Run directly, without the game's texts, the machine has no words for why.)
    if (withTexts) {
        EXPECT_TRUE(saidLine("That name cannot be used: it may hold no line breaks, tabs or other control characters."))
            << ::testing::PrintToString(said);
        EXPECT_FALSE(saidLine("the host refused this machine")) << ::testing::PrintToString(said);
    }
}

// A machine of a network game reads its game folder as a run off without a person does: a folder whose data set
// is damaged is refused with the reason and code 1 before the machine hosts or joins, as played on it would hold
// another world than the other machines' (each hosted, ended 0, said nothing and reported a digest of its own);
// one that lacks the data set is told, and the host plays on.
class DamagedGameFolderTest : public NetworkPlayTest {
protected:
    // The data set's language module, string module and refused words in a folder of the root's, the given
    // folder name's.
    std::string IntactFolder(const std::string& name) const
    {
        const fs::path data = fRoot / name / "Data";
        fs::create_directories(data);
        const fs::path shared = fs::path(std::getenv("TV_TEST_GAME_FOLDER")) / "Data";
        for (const char* file : {"English.irg", "StrEngl.gob", "refused.txt"})
            fs::copy_file(shared / file, data / file, fs::copy_options::overwrite_existing);
        return (fRoot / name).string();
    }
    static void CutInHalf(const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }
    // What a machine on the folder says and its code: each line of its standard output and error.
    struct Outcome {
        int fCode = -1;
        std::vector<std::string> fSaid;
    };
    static Outcome RunMachine(const std::string& folder, bool host)
    {
        // A joining machine is refused before it looks for the host, whose address here answers nothing.
        const std::vector<std::string> args =
            host ? std::vector<std::string>{"--game-dir", folder, "--host", "Evening", "--players", "1", "--turns", "1"}
                 : std::vector<std::string>{"--game-dir", folder, "--join", "127.0.0.1:1"};
        Machine machine(args, true);
        Outcome outcome;
        outcome.fCode = machine.Exit();
        outcome.fSaid = machine.Rest();
        return outcome;
    }
};

const char* const kDamagedLanguage = "talvorensia: A file required by the program, 'Data/English.irg', is there but "
                                     "cannot be read: it is damaged, too large or not a plain file.";

TEST_F(DamagedGameFolderTest, AHostOrAJoiningMachineOnADamagedGameFolderRefusesWithTheReason)
{
    if (!std::getenv("TV_TEST_GAME_FOLDER")) GTEST_SKIP() << "the data set to damage is CTest's game folder";
    struct FolderCase {
        const char* what;
        std::function<void(const fs::path& data)> damage;
        int code;          // both machines'; 0: the host plays on (a joining machine is not tried)
        std::string said;  // the first line either says
    };
    const FolderCase kCases[] = {
        {"a language module cut short", [](const fs::path& data) { CutInHalf(data / "English.irg"); }, 1,
         kDamagedLanguage},
        {"a language module with a bit flipped",
         [](const fs::path& data) {
             std::fstream module(data / "English.irg", std::ios::in | std::ios::out | std::ios::binary);
             module.seekg(0x40); // the header's signature
             const char c = char(module.get());
             module.seekp(0x40);
             module.put(char(c ^ 0x01));
         },
         1, kDamagedLanguage},
        {"a string module missing", [](const fs::path& data) { fs::remove(data / "StrEngl.gob"); }, 1,
         "talvorensia: A file required by the program, 'Data/StrEngl.gob', is missing."},
        {"a string module cut short", [](const fs::path& data) { CutInHalf(data / "StrEngl.gob"); }, 1,
         "talvorensia: A file required by the program, 'Data/StrEngl.gob', is there but cannot be read: it is "
         "damaged, too large or not a plain file."},
        {"a folder in the refused words' place",
         [](const fs::path& data) {
             fs::remove(data / "refused.txt");
             fs::create_directories(data / "refused.txt");
         },
         1, "talvorensia: the game folder's refused-word list cannot be used: "},
        {"an empty folder", [](const fs::path& data) { fs::remove_all(data); }, 0,
         "talvorensia: the game folder \"" + (fRoot / "an empty folder").string() +
             "\" holds no data set (no language module, Data/*.irg, nor refused-word list, Data/refused.txt): the "
             "game is played on without them, so its names, its reports' words and its digest are not those of the "
             "data set's game"},
    };
    for (const FolderCase& c : kCases) {
        const std::string folder = IntactFolder(c.what);
        c.damage(fs::path(folder) / "Data");
        for (const bool host : {true, false}) {
            if (!host && c.code == 0) continue;
            SCOPED_TRACE(std::string(c.what) + (host ? ", --host" : ", --join"));
            const Outcome outcome = RunMachine(folder, host);
            EXPECT_EQ(outcome.fCode, c.code);
            ASSERT_FALSE(outcome.fSaid.empty());
            EXPECT_EQ(outcome.fSaid.front().rfind(c.said, 0), 0u) << ::testing::PrintToString(outcome.fSaid);
            // Refused, it neither hosted nor played a turn.
            const bool played = std::any_of(outcome.fSaid.begin(), outcome.fSaid.end(), [](const std::string& line) {
                return line.rfind("hosting at ", 0) == 0 || line.rfind("turns ", 0) == 0;
            });
            EXPECT_EQ(played, c.code == 0) << ::testing::PrintToString(outcome.fSaid);
        }
    }
}

// A language module this user may not read is refused so, by a host and by a joining machine. Run as "nobody"
// where the tests run as root.
TEST_F(DamagedGameFolderTest, AGameFolderWhoseLanguageModuleThisUserMayNotReadIsRefused)
{
    if (!std::getenv("TV_TEST_GAME_FOLDER")) GTEST_SKIP() << "the data set to damage is CTest's game folder";
    const std::string folder = IntactFolder("unread");
    const fs::path module = fs::path(folder) / "Data" / "English.irg";
    if (::geteuid() == 0) ASSERT_EQ(std::system(("chown -R 65534:65534 '" + fRoot.string() + "'").c_str()), 0);
    ASSERT_EQ(::chmod(module.c_str(), 0), 0);
    TV_EXPECT_PASSES_UNPRIVILEGED([&folder] {
        const std::string wanted = "talvorensia: A file required by the program, 'Data/English.irg', may not be "
                                   "read: the system denies this user permission to read it or its folder.";
        std::string report;
        for (const bool host : {true, false}) {
            const Outcome outcome = RunMachine(folder, host);
            const std::string which = host ? "--host: " : "--join: ";
            if (outcome.fCode != 1) report += which + "exit " + std::to_string(outcome.fCode) + "; ";
            if (outcome.fSaid.empty() || outcome.fSaid.front() != wanted)
                report += which + "said " + ::testing::PrintToString(outcome.fSaid) + "; ";
        }
        return report;
    });
    ::chmod(module.c_str(), 0644);
}

// A crowd of machines, each in the session with a player of its own, taking no seat and only keeping its link
// alive, in a process of its own: it says "crowd N" once all are in, and ends once the host's session has
// ended for every one of them.
struct Crowd {
    pid_t fPid = -1;
    int fOut = -1;

    Crowd(const std::string& address, int count)
    {
        int out[2];
        if (pipe(out) != 0) return;
        fPid = fork();
        if (fPid == 0) {
            close(out[0]);
            childexit::ExitChild(Run(address, count, out[1]));
        }
        close(out[1]);
        fOut = out[0];
    }
    ~Crowd()
    {
        if (fPid > 0) Reap(fPid, 1000);
        if (fOut >= 0) close(fOut);
    }
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    static int Run(const std::string& address, int count, int out)
    {
        std::vector<std::unique_ptr<os::Session>> links;
        os::SessionDesc query;
        query.application = kTalvorensiaApplicationGuid;
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<os::Session> link;
            std::vector<os::SessionDesc> found;
            os::SessionPlayerId id = 0;
            if (os::Session::Open(os::kSessProviderTcp, link) != os::kSessOk ||
                link->EnumSessions(query, address, 2000, found) != os::kSessOk || found.empty())
                return 2;
            if (link->Join(found[0]) != os::kSessOk ||
                link->CreatePlayer("Stranger " + std::to_string(i), id) != os::kSessOk)
                return 3;
            links.push_back(std::move(link));
        }
        childprocess::WriteLine(out, "crowd " + std::to_string(links.size()));
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        const auto anyIn = [&links] {
            return std::any_of(links.begin(), links.end(), [](const auto& l) { return l->InSession(); });
        };
        while (anyIn() && std::chrono::steady_clock::now() < end) {
            for (const auto& link : links) {
                os::SessionPlayerId from = 0, to = 0;
                std::vector<uint8_t> bytes;
                while (link->Receive(from, to, bytes) == os::kSessOk) {
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return anyIn() ? 4 : 0;
    }
};

// A gathering game whose every place beside the host's is taken by such a crowd: a player who joins still
// gets in (the machine longest without a seat gives way), takes a seat and plays, and the host starts and
// ends its game. (The player was told "no session at ..." and ended with 1, and the host waited for its
// players in vain.)
TEST_F(NetworkPlayTest, ACrowdWithoutSeatsKeepsNoPlayerOutOfAGatheringGame)
{
    Machine host({"--game-dir", fHostDir, "--host", "Crowded Evening", "--players", "2", "--turns", "1"});
    const std::string address = AddressOf(host.Line());
    ASSERT_FALSE(address.empty());
    Crowd crowd(address, int(os::kSessMaxPlayers) - 1);
    ASSERT_EQ(ReadLine(crowd.fOut, kWaitMs), "crowd 6");
    Machine client({"--game-dir", fClientDir, "--join", address}, true);
    const std::string last = client.Final();
    EXPECT_EQ(Field(last, "slot"), "1") << ::testing::PrintToString(client.fSaid);
    EXPECT_EQ(client.Exit(), 0);
    const std::string hostLast = host.Final();
    EXPECT_EQ(Field(hostLast, "turns"), "1") << hostLast;
    EXPECT_EQ(Field(hostLast, "digest"), Field(last, "digest")) << hostLast;
    EXPECT_EQ(host.Exit(), 0);
    EXPECT_EQ(Reap(crowd.fPid, kWaitMs), 0);
    crowd.fPid = -1;
}

TEST_F(NetworkPlayTest, AHostsScenarioGameIsMadeAlikeOnTheClient)
{
    for (const std::string& dir : {fHostDir, fClientDir}) {
        fs::create_directories(fs::path(dir) / "Scenario");
        std::string error;
        ASSERT_TRUE(tools::BuildScenarios(std::string(TV_SOURCE_DIR) + "/data", dir, nullptr, &error)) << error;
    }
    const Played played = Play({"--host", "Concert", "--scenario", "0", "--turns", "2"}, {"--turns", "2"});
    ASSERT_FALSE(Field(played.host, "world").empty()) << played.host;
    EXPECT_EQ(Field(played.client, "world"), Field(played.host, "world"));
    EXPECT_EQ(Field(played.client, "digest"), Field(played.host, "digest"));
    EXPECT_EQ(Field(played.client, "slot"), "1");
}

// Three machines in step for a whole game: a host and two clients that play as many turns as the host, each
// turn's end compared; with `killAfter` the second client is killed once it has ended that many turns and the
// other two play on.
class ThreeMachinesTest : public NetworkPlayTest {
protected:
    std::string fSecondDir;

    void SetUp() override
    {
        NetworkPlayTest::SetUp();
        fSecondDir = (fRoot / "second").string();
        fs::create_directories(fSecondDir);
    }

    // The game's texts in every machine's folder.
    bool WithTexts() { return CopyTexts({fHostDir, fClientDir, fSecondDir}); }

    // A client that played on to the end holds the host's last state; one whose power lost (a player who
    // only ends turns can be ruined or conquered) leaves with the host's word. Either way every turn's end it
    // reported, `atLeast` of them or more, is the host's.
    static void ExpectFollowed(Machine& client, const std::string& last, const Machine& host,
                               const std::string& hostLast, size_t atLeast)
    {
        if (last.size() >= 5 && last.substr(last.size() - 5) == " lost") {
            EXPECT_GE(client.fTurns.size(), atLeast) << last;
            ASSERT_LE(client.fTurns.size(), host.fTurns.size()) << last;
            for (size_t i = 0; i < client.fTurns.size(); ++i) EXPECT_EQ(client.fTurns[i], host.fTurns[i]);
        } else {
            EXPECT_EQ(Field(last, "turns"), Field(hostLast, "turns")) << last;
            EXPECT_EQ(Field(last, "world"), Field(hostLast, "world"));
            EXPECT_EQ(Field(last, "digest"), Field(hostLast, "digest"));
            EXPECT_EQ(client.fTurns, host.fTurns);
        }
        EXPECT_EQ(client.Exit(), 0);
    }

    // Three machines play two turns of the game named, and the host saves it in its slot 0; the game turn it
    // saved at. The folder that holds seat 1's copy is fClientDir after, seat 2's fSecondDir.
    void PlayTwoTurnsAndSave(const std::string& game, std::string& savedTurn)
    {
        Machine host({"--game-dir", fHostDir, "--host", game, "--players", "3", "--turns", "2", "--save-slot", "0"});
        const std::string address = AddressOf(host.Line());
        ASSERT_FALSE(address.empty());
        Machine first({"--game-dir", fClientDir, "--join", address});
        Machine second({"--game-dir", fSecondDir, "--join", address});
        const std::string hostLast = host.Final();
        ASSERT_FALSE(Field(hostLast, "digest").empty()) << hostLast;
        // The two take the first free seats in the order their claims reach the host.
        const std::string a = Field(first.Final(), "slot"), b = Field(second.Final(), "slot");
        EXPECT_TRUE((a == "1" && b == "2") || (a == "2" && b == "1")) << a << " " << b;
        if (a == "2") std::swap(fClientDir, fSecondDir);
        ASSERT_FALSE(host.fTurns.empty());
        savedTurn = Field(host.fTurns.back(), "turn");
        EXPECT_EQ(first.Exit(), 0);
        EXPECT_EQ(second.Exit(), 0);
        EXPECT_EQ(host.Exit(), 0);
    }

    // The saved copies of one game: the host's slot file and each joining machine's own copy (Save/cli_ID.tlv).
    std::vector<std::string> SavedCopies(const std::string& hostSlotFile)
    {
        std::vector<std::string> files{(fs::path(fHostDir) / "Save" / hostSlotFile).string()};
        for (const std::string& dir : {fClientDir, fSecondDir})
            for (const auto& entry : fs::directory_iterator(fs::path(dir) / "Save"))
                if (entry.path().filename().string().rfind("cli_", 0) == 0) files.push_back(entry.path().string());
        return files;
    }

    // Every machine keeps the host's world: the saved copies differ in no part but what each machine keeps for
    // itself (the sea zones, their order, numbers and names among the parts), and each copy's start-state
    // script lists the host's zones, by number and name, in the host's order.
    void ExpectOneWorld(const std::string& hostSlotFile)
    {
        const std::vector<std::string> files = SavedCopies(hostSlotFile);
        ASSERT_EQ(files.size(), 3u);
        std::vector<std::string> args{"--game-dir", fHostDir, "--compare-saves"};
        args.insert(args.end(), files.begin(), files.end());
        Machine compare(args, true);
        for (size_t i = 1; i < files.size(); ++i) {
            const std::string line = compare.Line();
            EXPECT_EQ(line, files[i] + ": agrees with " + files[0]);
        }
        EXPECT_EQ(compare.Exit(), 0);
        std::vector<std::vector<std::string>> zones(files.size());
        for (size_t i = 0; i < files.size(); ++i) {
            const fs::path working = fRoot / ("script" + std::to_string(i));
            fs::create_directories(working);
            Machine write({"--game-dir", fHostDir, "--write-start-script", files[i]}, true, working);
            EXPECT_EQ(write.Exit(), 0) << files[i];
            std::ifstream in(working / "script", std::ios::binary);
            for (std::string line; std::getline(in, line);)
                if (line.rfind("zone ", 0) == 0) zones[i].push_back(line);
        }
        // Every zone of the world, newest first: the port zones of the capitals on the coast (seven great powers'
        // and most of the sixteen minor nations'), then the open sea's.
        EXPECT_GT(zones[0].size(), 23u) << files[0];
        EXPECT_EQ(zones[1], zones[0]) << files[1];
        EXPECT_EQ(zones[2], zones[0]) << files[2];
    }

    void PlayInStep(std::vector<std::string> hostArgs, size_t turns, size_t killAfter = 0)
    {
        hostArgs.insert(hostArgs.begin(), {"--game-dir", fHostDir, "--players", "3", "--turns", std::to_string(turns)});
        Machine host(hostArgs);
        const std::string address = AddressOf(host.Line());
        ASSERT_FALSE(address.empty());
        // Neither client is told how many turns: each takes the host's.
        Machine first({"--game-dir", fClientDir, "--join", address});
        Machine second({"--game-dir", fSecondDir, "--join", address});
        if (killAfter > 0) {
            ASSERT_TRUE(second.WaitForTurns(killAfter));
            kill(second.fPid, SIGKILL);
            EXPECT_EQ(second.Exit(), -1);
        }
        const std::string hostLast = host.Final();
        EXPECT_EQ(Field(hostLast, "turns"), std::to_string(turns)) << hostLast;
        ASSERT_FALSE(Field(hostLast, "digest").empty()) << hostLast;
        // Every turn's end, equal on every machine still playing.
        // (The turn the game opens with is reported with the next one.)
        EXPECT_GE(host.fTurns.size() + 1, turns);
        // Most of the game in step, whatever becomes of the clients' powers.
        const size_t atLeast = std::max(killAfter + 1, turns / 2);
        const std::string firstLast = first.Final();
        ExpectFollowed(first, firstLast, host, hostLast, atLeast);
        if (killAfter == 0) {
            const std::string secondLast = second.Final();
            ExpectFollowed(second, secondLast, host, hostLast, atLeast);
            // The joining machines' persons traded and answered: bids and sales on the Board of Trade, goods
            // sold, the trade round's offers, the other powers' proposals and an ally's question to join its
            // war; and every machine that played to the end refused none of what it heard, a power lost on
            // the way or not (what a fallen power's machine still sent is late, not hostile).
            EXPECT_EQ(Field(hostLast, "refused"), "0") << hostLast;
            for (const std::string* last : {&firstLast, &secondLast})
                if (last->find(" lost") == std::string::npos) EXPECT_EQ(Field(*last, "refused"), "0") << *last;
            if (turns > 12)
                for (const char* what : {"bids", "sales", "sold", "offers", "proposals", "wars"}) {
                    const std::string a = Field(first.fPerson, what), b = Field(second.fPerson, what);
                    EXPECT_GT((a.empty() ? 0 : std::stoi(a)) + (b.empty() ? 0 : std::stoi(b)), 0)
                        << what << ": " << first.fPerson << " / " << second.fPerson;
                }
        } else {
            ASSERT_GE(second.fTurns.size(), killAfter);
            for (size_t i = 0; i < killAfter; ++i) EXPECT_EQ(second.fTurns[i], host.fTurns[i]);
        }
        EXPECT_EQ(host.Exit(), 0);
    }
};

// A whole game of three machines, on a random world and on a scenario: every turn's end alike everywhere.
// The clients' powers are played by the scripted person: they bid, sell, buy from the trade round's offers,
// seek an ally and answer the other powers' proposals and questions. A client's power may be ruined or
// conquered; the host then plays on with the computer in its place.
// (Its own suite, so that it runs beside the shorter one.)
class ThreeMachinesWholeGameTest : public ThreeMachinesTest {};

TEST_F(ThreeMachinesWholeGameTest, ARandomWorldAndAScenarioStayInStepEveryTurn)
{
    for (const std::string& dir : {fHostDir, fClientDir, fSecondDir}) {
        fs::create_directories(fs::path(dir) / "Scenario");
        std::string error;
        ASSERT_TRUE(tools::BuildScenarios(std::string(TV_SOURCE_DIR) + "/data", dir, nullptr, &error)) << error;
    }
    struct Row {
        const char* what;
        std::vector<std::string> host;
    };
    const Row rows[] = {
        {"a random world", {"--host", "Long Evening"}},
        {"scenario 0", {"--host", "Concert", "--scenario", "0"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PlayInStep(row.host, 61);
    }
}

// One world on every machine, whatever order each founds the capitals in (the host founds the computer's and
// its own before the joining machines' sites come; a joining machine its own first, then the others' from the
// host's table): the three machines' saved copies after two turns are the host's world, the capitals' port
// zones with the same names in the same order; restored, each machine's world is the host's as it restored it,
// at every turn's end (the digest holds the zones) and in its copy saved again. (The ports took their name
// patterns from the running name draw: "Port of Marah" on the host was "Marah Harbour" on a joining machine,
// and the zone list ran in another order. The restored world's tiles held each machine's own selection mask,
// which the search beside the capital it founded last had marked: one joining machine's differed.)
TEST_F(ThreeMachinesTest, EveryMachineKeepsTheHostsWorldWithItsPortsNamedAlikeAndAfterARestore)
{
    // (With the game's texts the zones' names hold their patterns' words: "Port of ...", "... Harbour".)
    WithTexts();
    std::string savedTurn;
    ASSERT_NO_FATAL_FAILURE(PlayTwoTurnsAndSave("Lantern Quay", savedTurn));
    ASSERT_NO_FATAL_FAILURE(ExpectOneWorld("mult0.tlv"));

    Machine host({"--game-dir", fHostDir, "--host", "Lantern Quay", "--load", "Save/mult0.tlv", "--turns", "2",
                  "--save-slot", "1"});
    const std::string address = AddressOf(host.Line());
    ASSERT_FALSE(address.empty());
    Machine first({"--game-dir", fClientDir, "--join", address});
    Machine second({"--game-dir", fSecondDir, "--join", address});
    const std::string hostLast = host.Final();
    EXPECT_EQ(Field(hostLast, "turns"), "2") << hostLast;
    ASSERT_FALSE(Field(hostLast, "digest").empty()) << hostLast;
    ASSERT_FALSE(Field(hostLast, "world").empty()) << hostLast;
    EXPECT_EQ(Field(hostLast, "refused"), "0") << hostLast;
    EXPECT_GE(host.fTurns.size(), 1u);
    for (Machine* client : {&first, &second}) {
        const std::string last = client->Final();
        EXPECT_EQ(Field(last, "world"), Field(hostLast, "world")) << last;
        EXPECT_EQ(Field(last, "digest"), Field(hostLast, "digest")) << last;
        EXPECT_EQ(Field(last, "refused"), "0") << last;
        EXPECT_EQ(client->fTurns, host.fTurns);
        for (const std::string& turn : client->fTurns) EXPECT_EQ(turn.find("differs"), std::string::npos) << turn;
        EXPECT_EQ(client->Exit(), 0);
    }
    EXPECT_EQ(host.Exit(), 0);
    ASSERT_NO_FATAL_FAILURE(ExpectOneWorld("mult1.tlv"));
}

// A restored game in which a joining machine's great power loses its last province: the host tells that machine
// its part has ended (it says so and leaves with code 0, every turn it reported the host's), and the host and the
// other machine play on in step to the end. The machine's own word that its power lost comes after the power has
// gone on the host, and is dropped there as late, not refused.
TEST_F(ThreeMachinesTest, APowerThatFallsInARestoredGameIsToldAndTheOthersPlayOnInStep)
{
    const bool withTexts = WithTexts();
    std::string savedTurn;
    ASSERT_NO_FATAL_FAILURE(PlayTwoTurnsAndSave("Falling Evening", savedTurn));
    // Restored, the first joining machine's power loses every province in the second turn played after.
    const std::string fall = "1@" + std::to_string(std::stoi(savedTurn) + 1);
    Machine host({"--game-dir", fHostDir, "--host", "Falling Evening", "--load", "Save/mult0.tlv", "--turns", "4",
                  "--fall", fall});
    const std::string address = AddressOf(host.Line());
    ASSERT_FALSE(address.empty());
    Machine first({"--game-dir", fClientDir, "--join", address}, true);
    Machine second({"--game-dir", fSecondDir, "--join", address});
    const std::string hostLast = host.Final();
    EXPECT_EQ(Field(hostLast, "turns"), "4") << hostLast;
    ASSERT_FALSE(Field(hostLast, "digest").empty()) << hostLast;
    EXPECT_EQ(Field(hostLast, "refused"), "0") << hostLast;
    // The fallen power's machine: told, in the person's words, and gone with code 0.
    const std::string firstLast = first.Final();
    EXPECT_EQ(firstLast.rfind("turns ", 0), 0u) << firstLast;
    EXPECT_NE(firstLast.find("slot 1 lost"), std::string::npos) << firstLast;
    ASSERT_LE(first.fTurns.size(), host.fTurns.size());
    EXPECT_GE(first.fTurns.size(), 1u);
    for (size_t i = 0; i < first.fTurns.size(); ++i) EXPECT_EQ(first.fTurns[i], host.fTurns[i]);
    EXPECT_EQ(first.Exit(), 0);
    if (withTexts) {
        const std::vector<std::string> rest = first.Rest();
        std::vector<std::string> said = first.fSaid;
        said.insert(said.end(), rest.begin(), rest.end());
        EXPECT_TRUE(std::any_of(said.begin(), said.end(), [](const std::string& line) {
            return line.find("has lost the game. Your part in it ends here.") != std::string::npos;
        })) << ::testing::PrintToString(said);
    }
    // The other machine: every turn the host's, to the last, and nothing refused (the fallen machine's last
    // slot status, relayed after its seat was freed here, is late, not hostile).
    const std::string secondLast = second.Final();
    EXPECT_EQ(Field(secondLast, "digest"), Field(hostLast, "digest")) << secondLast;
    EXPECT_EQ(Field(secondLast, "refused"), "0") << secondLast;
    EXPECT_EQ(second.fTurns, host.fTurns);
    EXPECT_EQ(second.Exit(), 0);
    EXPECT_EQ(host.Exit(), 0);
}

// A restored game whose second returning machine comes back over a slow link: each game message is held 30 ms
// each way, and the host's question about its seat, at the link's worst moment, until the machine has sent its
// part of the first meeting (three seconds at most). The machine gets its seat back and the three play every
// turn in step, refusing nothing. (Its part reached the host before its seat was back and was refused there, and
// host and machine waited on each other for good; its status word, passed on to the other machine by the
// session, was refused there as from a machine without a seat.)
TEST_F(ThreeMachinesTest, ARestoredGameGoesOnInStepWhenAReturningMachinesLinkIsSlow)
{
    std::string savedTurn;
    ASSERT_NO_FATAL_FAILURE(PlayTwoTurnsAndSave("Slow Evening", savedTurn));
    Machine host({"--game-dir", fHostDir, "--host", "Slow Evening", "--load", "Save/mult0.tlv", "--turns", "3"});
    const std::string address = AddressOf(host.Line());
    ASSERT_FALSE(address.empty());
    Machine first({"--game-dir", fClientDir, "--join", address});
    const slowlink::SlowLink link(address, {.holdMs = 30, .questionAfterReport = true});
    ASSERT_FALSE(link.Address().empty());
    Machine second({"--game-dir", fSecondDir, "--join", link.Address()});
    const std::string hostLast = host.Final();
    EXPECT_EQ(Field(hostLast, "turns"), "3") << hostLast;
    ASSERT_FALSE(Field(hostLast, "digest").empty()) << hostLast;
    EXPECT_EQ(Field(hostLast, "refused"), "0") << hostLast;
    EXPECT_GE(host.fTurns.size(), 2u);
    // Each machine back in its own seat.
    const struct {
        Machine* machine;
        const char* slot;
    } clients[] = {{&first, "1"}, {&second, "2"}};
    for (const auto& c : clients) {
        const std::string last = c.machine->Final();
        EXPECT_EQ(Field(last, "slot"), c.slot) << last;
        EXPECT_EQ(Field(last, "digest"), Field(hostLast, "digest")) << last;
        EXPECT_EQ(Field(last, "refused"), "0") << last;
        EXPECT_EQ(c.machine->fTurns, host.fTurns);
        EXPECT_EQ(c.machine->Exit(), 0);
    }
    EXPECT_EQ(host.Exit(), 0);
}

// The host's own power loses every province: the host plays on for the others, every machine in step to the
// end, and none refuses anything. (The joining machine whose power gave the fallen one a grant had it given back
// twice, by the fall it applied itself and by the host's money for it, and the host refused its country state
// every turn after.)
TEST_F(ThreeMachinesTest, TheHostsPowerFallsAndEveryMachinePlaysOnInStepRefusingNothing)
{
    WithTexts();
    Machine host({"--game-dir", fHostDir, "--host", "Evening Turns", "--players", "3", "--turns", "8", "--fall", "0@4"});
    const std::string address = AddressOf(host.Line());
    ASSERT_FALSE(address.empty());
    Machine first({"--game-dir", fClientDir, "--join", address});
    Machine second({"--game-dir", fSecondDir, "--join", address});
    const std::string hostLast = host.Final();
    EXPECT_EQ(Field(hostLast, "turns"), "8") << hostLast;
    EXPECT_EQ(Field(hostLast, "refused"), "0") << hostLast;
    for (Machine* client : {&first, &second}) {
        const std::string last = client->Final();
        EXPECT_EQ(Field(last, "digest"), Field(hostLast, "digest")) << last;
        EXPECT_EQ(Field(last, "refused"), "0") << last;
        EXPECT_EQ(client->fTurns, host.fTurns);
        EXPECT_EQ(client->Exit(), 0);
    }
    EXPECT_EQ(host.Exit(), 0);
}

// A game hosted under a name longer than a game's name holds (typed as UTF-8, accented letters among its
// first 31): every machine makes the world of the name's first 31 letters, as the host keeps it, without
// splitting a letter, the host says the name it kept, and the three play in step with one world. (The host
// made the world of the whole name, the others of what the game information carries: they parted at once.)
TEST_F(ThreeMachinesTest, AGameNameLongerThanANameHoldsMakesOneWorldOnEveryMachine)
{
    const bool withTexts = WithTexts();
    const std::string typed = "Fr\xc3\xb6hliche Abendgesellschaft \xc3\xbc" "ber den D\xc3\xa4" "chern Wiens";
    const std::string kept = "Fr\xc3\xb6hliche Abendgesellschaft \xc3\xbc" "be"; // 31 letters, 33 bytes of UTF-8
    Machine host({"--game-dir", fHostDir, "--host", typed, "--players", "3", "--turns", "3"}, true);
    std::string address;
    while (address.empty()) {
        const std::string line = host.Line();
        if (line.empty()) break;
        address = AddressOf(line);
    }
    ASSERT_FALSE(address.empty());
    Machine first({"--game-dir", fClientDir, "--join", address});
    Machine second({"--game-dir", fSecondDir, "--join", address});
    const std::string hostLast = host.Final();
    EXPECT_EQ(Field(hostLast, "turns"), "3") << hostLast;
    ASSERT_FALSE(Field(hostLast, "world").empty()) << hostLast;
    EXPECT_EQ(Field(hostLast, "refused"), "0") << hostLast;
    for (Machine* client : {&first, &second}) {
        const std::string last = client->Final();
        EXPECT_EQ(Field(last, "world"), Field(hostLast, "world")) << last;
        EXPECT_EQ(Field(last, "digest"), Field(hostLast, "digest")) << last;
        EXPECT_EQ(Field(last, "refused"), "0") << last;
        EXPECT_EQ(client->fTurns, host.fTurns);
        EXPECT_EQ(client->Exit(), 0);
    }
    for (const std::string& turn : host.fTurns) EXPECT_EQ(turn.find("differs"), std::string::npos) << turn;
    if (withTexts) {
        EXPECT_NE(std::find(host.fSaid.begin(), host.fSaid.end(),
                            "talvorensia: A game's name holds at most 31 letters: this game is named \"" + kept + "\"."),
                  host.fSaid.end())
            << ::testing::PrintToString(host.fSaid);
    }
    EXPECT_EQ(host.Exit(), 0);
}

// A joining machine whose link is cut at a moment of a turn (before its report of the turn's end reaches the
// host, between that report and the host's order to proceed, after that order, by its next report), the host
// seeing the link close or not (the link silent: the machine is back before the host has found it lost). The
// machine joins again at once and asks for its seat; the host, which hands the power to the computer, tells
// it so: it never plays in that seat again, its person reads the true reason, last, and its game ends. The
// host and the other joining machine play every turn in step to the end, refusing nothing. (Back before the
// host found its link lost, the machine was told that its own player held the seat and it could not have it
// back.)
TEST_F(ThreeMachinesTest, AJoiningMachineWhoseLinkIsCutIsToldTheComputerPlaysItsPowerAndTheOthersPlayOn)
{
    const bool withTexts = WithTexts();
    using cutlink::Moment;
    const struct {
        const char* what;
        cutlink::CutOptions cut;
    } rows[] = {
        {"before the second turn's end", {Moment::kBeforeTurnEnd, 2, true}},
        {"during the first turn's end", {Moment::kDuringTurnEnd, 1, true}},
        {"after the second turn's end", {Moment::kAfterTurnEnd, 2, true}},
        {"during the second turn's end, the host not knowing", {Moment::kDuringTurnEnd, 2, false}},
        {"before the first turn's end, the host not knowing", {Moment::kBeforeTurnEnd, 1, false}},
    };
    const std::string kLost = "talvorensia: The connection to the network game was lost.";
    const std::string kWhileAwayEnd =
        ": your machine lost its link to the game, and the host handed your great power "
        "over meanwhile. Your part in the game ends here.";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Machine host({"--game-dir", fHostDir, "--host", "Severed Evening", "--players", "3", "--turns", "4"});
        const std::string address = AddressOf(host.Line());
        ASSERT_FALSE(address.empty());
        cutlink::CutLink link(address, row.cut);
        ASSERT_FALSE(link.Address().empty());
        Machine cut({"--game-dir", fClientDir, "--join", link.Address()}, true);
        Machine other({"--game-dir", fSecondDir, "--join", address});

        const std::string hostLast = host.Final();
        EXPECT_EQ(Field(hostLast, "turns"), "4") << hostLast;
        ASSERT_FALSE(Field(hostLast, "digest").empty()) << hostLast;
        EXPECT_EQ(Field(hostLast, "refused"), "0") << hostLast;
        const std::string otherLast = other.Final();
        EXPECT_EQ(Field(otherLast, "digest"), Field(hostLast, "digest")) << otherLast;
        EXPECT_EQ(Field(otherLast, "refused"), "0") << otherLast;
        EXPECT_EQ(other.fTurns, host.fTurns);
        EXPECT_EQ(other.Exit(), 0);
        EXPECT_EQ(host.Exit(), 0);
        EXPECT_TRUE(link.Cut(1000));

        // The machine cut off: its game ended, every turn it finished the host's, none played to the end.
        EXPECT_EQ(cut.Exit(), 1);
        std::vector<std::string> said = cut.fSaid;
        for (const std::string& line : cut.Rest()) said.push_back(line);
        std::vector<std::string> turns, words;
        for (const std::string& line : said) {
            EXPECT_NE(line.rfind("turns ", 0), 0u) << line;
            if (line.rfind("turn ", 0) == 0) turns.push_back(line);
            // (What it said of its game folder aside.)
            if (line.rfind("talvorensia: ", 0) == 0 && line.find("refused-word list") == std::string::npos)
                words.push_back(line);
        }
        ASSERT_LT(turns.size(), host.fTurns.size()) << ::testing::PrintToString(said);
        for (size_t i = 0; i < turns.size(); ++i) EXPECT_EQ(turns[i], host.fTurns[i]);
        if (!withTexts) continue;
        // Told the link was lost, then why its part ends: the computer plays its power. Nothing else.
        ASSERT_EQ(words.size(), 2u) << ::testing::PrintToString(said);
        EXPECT_EQ(words[0], kLost);
        EXPECT_EQ(words[1].rfind("talvorensia: The computer now plays ", 0), 0u) << words[1];
        EXPECT_EQ(words[1].size() > kWhileAwayEnd.size()
                      ? words[1].substr(words[1].size() - kWhileAwayEnd.size())
                      : std::string(),
                  kWhileAwayEnd);
    }
}

TEST_F(ThreeMachinesTest, AClientKilledMidGameLeavesTheOtherTwoInStep)
{
    PlayInStep({"--host", "Short Evening"}, 12, 4);
}

// The host is killed in the middle of a game: each joining machine tries once to join again, says why its
// game ends and leaves with the exit code of a lost session, within half a minute.
TEST_F(ThreeMachinesTest, AHostKilledMidGameEndsBothJoiningMachines)
{
    Machine host({"--game-dir", fHostDir, "--host", "Short Evening", "--players", "3", "--turns", "12"});
    const std::string address = AddressOf(host.Line());
    ASSERT_FALSE(address.empty());
    Machine first({"--game-dir", fClientDir, "--join", address}, true);
    Machine second({"--game-dir", fSecondDir, "--join", address}, true);
    ASSERT_TRUE(first.WaitForTurns(2));
    kill(host.fPid, SIGKILL);
    EXPECT_EQ(host.Exit(), -1);
    for (Machine* client : {&first, &second}) {
        EXPECT_EQ(client->Exit(30000), kExitSessionLost);
        const std::vector<std::string> said = client->Rest();
        const auto says = [&said](const std::string& text) {
            return std::any_of(said.begin(), said.end(),
                               [&text](const std::string& line) { return line.find(text) != std::string::npos; });
        };
        EXPECT_TRUE(says("joining it again failed")) << ::testing::PrintToString(said);
    }
}

// The host's player is named by the game's first twelve letters, each whole (an accented letter typed as two
// bytes of UTF-8 is one of the game's), without the blanks around them (twelve blanks were a name the host's
// own claim of its seat refused).
TEST(NetworkPlayOptionTest, TheHostsPlayerIsNamedByTheGamesFirstTwelveLettersWhole)
{
    const struct {
        const char* what;
        std::string typed, player;
    } rows[] = {
        {"a short name", "Evening", "Evening"},
        {"an accented twelfth letter", "Soir\xc3\xa9" "e dans\xc3\xa9" "e \xc3\xa0 Paris", "Soir\xe9" "e dans\xe9"},
        {"a blank after the twelfth letter", "Grand Tour o Europe", "Grand Tour o"},
        {"blanks at the twelfth letter", "Grand Tour   of Europe", "Grand Tour"},
        {"blanks before", "            \xc2\xa0" "Abendrunde am See", "Abendrunde a"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const StartOptions parsed = Parse({"--host", row.typed});
        ASSERT_TRUE(parsed.fError.empty()) << parsed.fError;
        EXPECT_EQ(HostPlayerNameOf(parsed.fHostName), row.player);
    }
}

TEST(NetworkPlayOptionTest, TheSwitchesGoTogetherOnlyAsTheyShould)
{
    StartOptions o = Parse({"--host", "Evening", "--players", "3", "--turns", "2", "--save-slot", "4"});
    EXPECT_TRUE(o.fError.empty()) << o.fError;
    EXPECT_EQ(o.fHostName, "Evening");
    EXPECT_EQ(o.fNetPlayers, 3);
    EXPECT_EQ(o.fNetSaveSlot, 4);
    EXPECT_FALSE(o.fAutoPlay);
    o = Parse({"--game-dir", "g", "--host", "Concert", "--scenario", "0"});
    EXPECT_TRUE(o.fError.empty()) << o.fError;
    EXPECT_FALSE(o.fAutoPlay); // the scenario is the hosted game's
    EXPECT_EQ(o.fAutoPlayScenario, 0);
    o = Parse({"--join", "127.0.0.1:47650"});
    EXPECT_TRUE(o.fError.empty()) << o.fError;
    EXPECT_EQ(o.fJoinAddress, "127.0.0.1:47650");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--host"},
             {"--join"},
             {"--host", "a", "--join", "b:1"},
             {"--host", "a", "--autoplay", "x"},
             {"--join", "b:1", "--save-slot", "1"},
             {"--join", "b:1", "--load", "f"},
             {"--host", "a", "--players", "8"},
             {"--host", "a", "--save-slot", "x"},
             {"--host", "a", "--scenario", "0"},          // no game folder
             {"--load", "f"},                             // without --host
             {"--host", "a", "--load", "--players", "1"}, // the file's name left out
             {"--host", "--players", "1"},
             {"--join", "b:1", "--fall", "1@4"},
             {"--host", "a", "--fall", "7@4"},
             {"--host", "a", "--fall", "1"},
             {"--host", "a", "--fall", "1@"},
             {"--host", "a", "--fall", "1@x"},
             {"--join", "b:1", "--difficulty", "0"}, // the host's difficulty is the game's
             {"--host", "a", "--difficulty", "5"},
             {"--note", "Hello"},                    // a note belongs to a network machine
             {"--host", "a", "--note"},
             {"--host", "a", "--note", ""},
             {"--host", "a", "--note", " "},
             {"--host", "a", "--note", "two\tparts"},
             {"--host", "a", "--note", std::string(256, 'x')},
             {"--host", "a", "--note", "\xe2\x82\xac\xe4\xb8\x80"}, // a sign the game's text lacks
         })
        EXPECT_FALSE(Parse(args).fError.empty()) << args.front() << " " << args.back();
    o = Parse({"--host", "a", "--difficulty", "0", "--note", "Caf\xc3\xa9 at noon?"});
    EXPECT_TRUE(o.fError.empty()) << o.fError;
    EXPECT_EQ(o.fDifficulty, 0);
    EXPECT_EQ(o.fNetNote, "Caf\xe9 at noon?"); // the game's single-byte text
    o = Parse({"--join", "b:1", "--note", std::string(255, 'x')});
    EXPECT_TRUE(o.fError.empty()) << o.fError;
    o = Parse({"--host", "a", "--fall", "2@136"});
    EXPECT_TRUE(o.fError.empty()) << o.fError;
    EXPECT_EQ(o.fNetFallPower, 2);
    EXPECT_EQ(o.fNetFallTurn, 136);
    // The game's name is listed on every machine as it is given, in the game's single-byte text: one they could
    // not show is refused, with why.
    struct NameRow {
        const char* what;
        std::string name;
        const char* why;     // in the error; empty when the name is usable
        std::string bytes{}; // the game's bytes of a usable name
    };
    const NameRow names[] = {
        {"blanks alone", "   ", "blank"},
        {"a line break", "Evening\nGame", "control characters"},
        {"a carriage return", "Evening\r", "control characters"},
        {"a tab", "Even\ting", "control characters"},
        {"an escape", "\x1b]0;Evening", "control characters"},
        {"bytes that are no text", "Even\xffing", "not UTF-8"},
        {"a letter the game cannot show", "\xc5\x81\xc3\xb3" "d\xc5\xba", "cannot show"},
        {"letters beyond ASCII", "\xc3\x89t\xc3\xa9 \xe2\x82\xac", "", "\xc9t\xe9 \x80"},
        // (The game is named by the first 31 letters of a longer name, less the blanks at their end, which must
        // still be a name; what the cut drops is not looked at.)
        {"longer than a game's name", std::string(30, 'a') + "\xc3\xa9xyz", "", std::string(30, 'a') + "\xe9"},
        {"cut after a blank", std::string(30, 'a') + " xyz", "", std::string(30, 'a')},
        {"a letter the game cannot show after the cut", std::string(31, 'a') + "\xc5\x81", "", std::string(31, 'a')},
        {"blanks for as many letters as a game's name holds", std::string(31, ' ') + "Evening", "blank"},
    };
    for (const NameRow& row : names) {
        SCOPED_TRACE(row.what);
        const StartOptions parsed = Parse({"--host", row.name});
        if (*row.why == '\0') {
            EXPECT_TRUE(parsed.fError.empty()) << parsed.fError;
            EXPECT_EQ(parsed.fHostName, row.bytes);
        } else {
            EXPECT_NE(parsed.fError.find(row.why), std::string::npos) << parsed.fError;
        }
    }
    for (const char* option : {"--host", "--join", "--load", "--save-slot", "--players", "--fall"})
        EXPECT_NE(HelpText().find(option), std::string::npos) << option;
}

} // namespace
