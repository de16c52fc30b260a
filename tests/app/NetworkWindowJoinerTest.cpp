// A person who joins a game hosted from the command line (`--host`, in a process of its own) from the game's
// window, and plays as a person does, plays to the end of the turns the host plays: a fall of the person's
// power in the host's last turn is seen through (the capital's fall, the loss, the final score, and the host
// says that the power lost), and without a fall the person reads that the host ended the game. The person's
// machine is never handed to the computer as out of step: it meets the host where the host's last turn ends,
// as the machines run from the command line do. (The host counted the meeting that opens the game as a turn
// and played one turn fewer than asked, so a fall in its last turn never came; and the window began the turn
// after the host's last, whose report the host, waiting at its last meeting, refused as out of step: the
// person read that its machine had not followed the game, and the host said nothing of a loss.)
#include "EndToEndScript.h"
#include "app/GameMain.h"
#include "framework/ScreenNumbers.h"
#include "net/TMultiplayerMgr.h"
#include "net/TNetMgr.h"
#include "oslayer/Settings.h"
#include "screens/shell/GameSetupPicture.h"
#include "support/ChildExit.h"
#include "support/ChildProcess.h"
#include "support/CutLink.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using childprocess::ReadLine;
using childprocess::Reap;

constexpr int kWaitMs = 120000;
constexpr int16_t kSeat = 1; // the lounge's row the person takes: the power the host's --fall names

struct EndCase {
    const char* fName;
    bool fFall; // the person's power loses every province in the host's last turn
};

class NetworkWindowJoinerTest : public EndToEndScript, public ::testing::WithParamInterface<EndCase> {
protected:
    pid_t fHost = -1;
    int fHostOut = -1;
    std::string fHostDir;
    std::vector<std::string> fHostSaid; // every line the host printed, in order

    void TearDown() override
    {
        if (fHost > 0) Reap(fHost, 1000);
        if (fHostOut >= 0) close(fHostOut);
        EndToEndScript::TearDown();
        std::error_code ignored;
        if (!fHostDir.empty()) std::filesystem::remove_all(fHostDir, ignored);
    }
    // The host on a copy of the game folder, its output a pipe; the address it hosts at (empty: none came).
    std::string StartHost(std::vector<std::string> args)
    {
        fHostDir = fGame + "-host";
        if (std::system(("cp -r '" + fGame + "' '" + fHostDir + "'").c_str()) != 0) return {};
        args.insert(args.begin(), {"talvorensia", "--game-dir", fHostDir});
        int out[2];
        if (pipe(out) != 0) return {};
        fHost = fork();
        if (fHost == 0) {
            dup2(out[1], STDOUT_FILENO);
            dup2(out[1], STDERR_FILENO);
            close(out[0]);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            childexit::ExitChild(RunTalvorensia(int(argv.size()), argv.data()));
        }
        close(out[1]);
        fHostOut = out[0];
        for (std::string line = ReadLine(fHostOut, kWaitMs); !line.empty();
             line = ReadLine(fHostOut, kWaitMs)) {
            fHostSaid.push_back(line);
            if (line.rfind("hosting at ", 0) == 0) return line.substr(11);
        }
        return {};
    }
    // The host's lines to its end; its exit code.
    int HostEnds()
    {
        for (std::string line = ReadLine(fHostOut, kWaitMs); !line.empty();
             line = ReadLine(fHostOut, kWaitMs))
            fHostSaid.push_back(line);
        const int code = Reap(fHost, kWaitMs);
        fHost = -1;
        return code;
    }
    bool HostSaid(const std::string& text) const
    {
        return std::any_of(fHostSaid.begin(), fHostSaid.end(),
                           [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    bool Told(const std::string& text) const
    {
        return std::any_of(fSeen.fTexts.begin(), fSeen.fTexts.end(),
                           [&text](const std::string& told) { return told.find(text) != std::string::npos; });
    }
    // From the start menu: Network Game, Join (the join dialog's OK takes the game found), the seat's row in
    // the lounge; true once the host has started the game.
    bool JoinFromTheStartMenu()
    {
        if (!ClickPane("mult")) return Fail("the start menu has no network game button");
        if (!RunUntil([] { return dynamic_cast<TGameSetupMultiplayerPicture*>(Main()) != nullptr; }))
            return Fail("no network set-up");
        Run(200);
        if (!ClickPane("join")) return Fail("the network set-up has no join button");
        const auto seatRow = [] {
            return gViewMgr->fCurrentScreen == kScreenLounge && gModalWindows.empty() && gMapMgr &&
                   gMapMgr->fMapMade && Main() && Main()->FindSubView(MakeFourCC("pik1"));
        };
        if (!RunUntil(seatRow, 1200)) return Fail("the lounge did not show the host's game");
        Run(500);
        if (!ClickPane("pik1")) return Fail("the lounge has no row for the seat");
        if (!RunUntil([] { return gMultiplayerMgr && gMultiplayerMgr->fSessionState == kSessionGoing; },
                      1200))
            return Fail("the host's game did not start");
        return true;
    }
    // The capital's site where the level asks for it, then turn after turn ended as a person ends it, until
    // the game is over for this machine (a bounded number of turns).
    void PlayToTheEnd()
    {
        const auto siteOrMap = [] { return gViewMgr->fCurrentScreen == kScreenCitySite || AtMap(); };
        if (!RunUntil(siteOrMap, 1200)) {
            Fail("neither the capital's site nor the map came");
            return;
        }
        if (gViewMgr->fCurrentScreen == kScreenCitySite && PlaceCapital(kSeat) < 0) return;
        if (!PlayOnToMap()) return;
        for (int turn = 0; turn < 6 && !fGameOver; ++turn)
            if (!EndTurn()) break;
    }
};

TEST_P(NetworkWindowJoinerTest, ThePersonPlaysToTheHostsEndAndIsNeverHandedToTheComputer)
{
    const EndCase& c = GetParam();
    std::vector<std::string> hostArgs = {"--host", "Hollin Sedge Three", "--players", "2", "--turns", "2"};
    if (c.fFall) hostArgs.insert(hostArgs.end(), {"--fall", "1@2"});
    const std::string address = StartHost(hostArgs);
    ASSERT_FALSE(address.empty()) << ::testing::PrintToString(fHostSaid);
    // Where the person's settings look for games.
    os::SettingsKey("Orvane", "Talvorensia").SetString(kNetSearchSetting, address);
    ASSERT_TRUE(StartWatched());
    ASSERT_TRUE(JoinFromTheStartMenu());
    EXPECT_EQ(gSimMgr->GetCurrentPower(), kSeat);
    PlayToTheEnd();
    EXPECT_TRUE(fGameOver) << "the game went on after the host's turns";

    const int hostCode = HostEnds();
    const std::string told = ::testing::PrintToString(fSeen.fTexts);
    const std::string said = ::testing::PrintToString(fHostSaid);
    EXPECT_FALSE(Told("was handed over to the computer")) << told;
    // The host played the turns it was asked to, and ended well.
    EXPECT_TRUE(HostSaid("turn 2 digest")) << said;
    EXPECT_TRUE(HostSaid("turns 2 slot 0")) << said;
    EXPECT_EQ(hostCode, 0) << said;
    if (c.fFall) {
        EXPECT_TRUE(Told("has taken our capital")) << told;
        EXPECT_TRUE(Told("has lost the game. Your part in it ends here.")) << told;
        EXPECT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenFinalScore; }))
            << "the screen stayed " << gViewMgr->fCurrentScreen;
        EXPECT_TRUE(HostSaid("has lost the game. The computer plays on for it.")) << said;
    } else {
        EXPECT_TRUE(Told("The host has ended the network game.")) << told;
        EXPECT_TRUE(RunUntil([] { return gViewMgr->fCurrentScreen == kScreenStartMenu; }))
            << "the screen stayed " << gViewMgr->fCurrentScreen;
        EXPECT_FALSE(HostSaid("has lost the game")) << said;
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, NetworkWindowJoinerTest,
                         ::testing::Values(EndCase{"TheFallInTheHostsLastTurn", true},
                                           EndCase{"TheHostsEnd", false}),
                         [](const ::testing::TestParamInfo<EndCase>& info) {
                             return std::string(info.param.fName);
                         });

// The person's link is cut as the host's order to proceed closes the first turn's end, and the host does not
// see it close (the link silent); the window joins again at once. The person reads that the link was lost,
// then that the computer plays the great power now (never that its own player holds the seat, and never
// seated again), each box the session's own note, with no coat of arms, and is back at the start menu. The
// host plays its turns to the end.
class WindowLinkCutTest : public NetworkWindowJoinerTest {};

TEST_F(WindowLinkCutTest, APersonWhoseLinkIsCutReadsThatTheComputerPlaysItsPowerAndGoesToTheStartMenu)
{
    const std::string address = StartHost({"--host", "Severed Sedge", "--players", "2", "--turns", "3"});
    ASSERT_FALSE(address.empty()) << ::testing::PrintToString(fHostSaid);
    cutlink::CutLink link(address, {cutlink::Moment::kDuringTurnEnd, 1, false});
    ASSERT_FALSE(link.Address().empty());
    os::SettingsKey("Orvane", "Talvorensia").SetString(kNetSearchSetting, link.Address());
    ASSERT_TRUE(StartWatched());
    ASSERT_TRUE(JoinFromTheStartMenu());
    std::string power;
    gSimMgr->GetCountryName(power, kSeat);
    ASSERT_FALSE(power.empty());
    PlayToTheEnd();
    EXPECT_TRUE(fGameOver) << "the game went on after the link was cut";
    EXPECT_TRUE(link.Cut(1000));
    EXPECT_TRUE(RunUntil([] {
        return gViewMgr->fCurrentScreen == kScreenStartMenu && gModalWindows.empty();
    })) << "the screen stayed "
        << gViewMgr->fCurrentScreen;
    EXPECT_EQ(gSimMgr->fNetworkRole, 0) << "the network game is over here";

    const std::string told = ::testing::PrintToString(fSeen.fTexts);
    const std::string lost = "The connection to the network game was lost.";
    const std::string whileAway =
        "The computer now plays " + power +
        ": your machine lost its link to the game, and the host handed your great power "
        "over meanwhile. Your part in the game ends here.";
    const auto at = [this](const std::string& text) {
        return size_t(std::find(fSeen.fTexts.begin(), fSeen.fTexts.end(), text) - fSeen.fTexts.begin());
    };
    ASSERT_LT(at(lost), fSeen.fTexts.size()) << told;
    ASSERT_LT(at(whileAway), fSeen.fTexts.size()) << told;
    EXPECT_LT(at(lost), at(whileAway)) << told;
    EXPECT_EQ(at(whileAway), fSeen.fTexts.size() - 1) << "the true reason is the last word: " << told;
    EXPECT_FALSE(Told("holds this great power")) << told;
    EXPECT_FALSE(Told("could not be given back")) << told;
    // The session's own notes: "A Note", no minister's title, no coat of arms of a power this machine no
    // longer plays.
    ASSERT_EQ(fSeen.fTitles.size(), fSeen.fTexts.size());
    for (const size_t i : {at(lost), at(whileAway)}) {
        EXPECT_EQ(fSeen.fTitles[i], "A Note\r\r") << fSeen.fTexts[i];
        EXPECT_FALSE(fSeen.fCoats[i]) << fSeen.fTexts[i];
    }

    const int hostCode = HostEnds();
    const std::string said = ::testing::PrintToString(fHostSaid);
    EXPECT_TRUE(HostSaid("turns 3 slot 0")) << said;
    EXPECT_EQ(hostCode, 0) << said;
}

} // namespace
