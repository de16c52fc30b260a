// A saved network game opened in the window. Opened as a game played alone (a file named on the command line),
// it is refused with the data set's word and the running game stays as it was: its powers are the network's
// stand-ins, which would leave the treasury, the Board of Trade and the turns empty. Opened by its host (Network
// Game, Host a Saved Game), it waits in the lounge, where its players come back to their seats, and goes on only
// when the host's player presses Start, without an order to proceed to the others (who already play their turns
// and wait for the host at its first meeting).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "ai/TAutoGreatPower.h"
#include "app/KelvoDocument.h"
#include "net/NetMsg.h"
#include "net/TMultiplayerMgr.h"
#include "net/TNetMgr.h"
#include "oslayer/Fs.h"
#include "support/GameFixture.h"
#include "world/hooks/WorldHooks.h"
#include "world/savedgame/NetworkGameRecord.h"
#include "world/savedgame/USavedGame.h"
#include "world/turn/TSimMgr.h"

namespace {

namespace fs = std::filesystem;

int sSteps = 0;

class NetworkSaveInWindowTest : public ::testing::Test {
protected:
    gametest::TGame fGame;
    fs::path fFolder;
    void (*fPostBefore)() = nullptr;
    bool fComputerPlayersBefore = false;

    void SetUp() override
    {
        // The saves here are of the test game's plain powers: read back as the application reads (its
        // computer players installed, as a running program earlier in this process leaves them) the
        // computer's powers would be made as the computer's players, which read more than a plain power
        // wrote.
        fComputerPlayersBefore = gMakeComputerPower != nullptr;
        InstallComputerPlayers(false);
        fFolder = fs::temp_directory_path() / ("tv_netsave_" + std::to_string(::getpid()));
        fs::create_directories(fFolder);
        fPostBefore = gPostNextPhase;
        sSteps = 0;
        gPostNextPhase = [] { ++sSteps; };
        gMultiplayerMgr = new TMultiplayerMgr();
        gMultiplayerMgr->Init(0);
        gDirectPlay.fOwnPlayerId = 100;
        gDirectPlay.fHostPlayerId = 100;
        gSimMgr->fCurrentPower = 0;
        gSimMgr->fTurn = 41;
    }
    void TearDown() override
    {
        gPostNextPhase = fPostBefore;
        gMultiplayerMgr->Free();
        gDirectPlay.fOwnPlayerId = 0;
        gDirectPlay.fHostPlayerId = 0;
        gNetLoopback.clear();
        gSimMgr->fNetworkRole = 0;
        // A game opened leaves the mark of a loaded game, which a new world made later in this process (a
        // machine forked by a later test) would take for a load and refuse to make.
        gLoadingSavedGame = 0;
        if (fComputerPlayersBefore) InstallComputerPlayers();
        fs::remove_all(fFolder);
    }
    // The running game saved as a machine in that role saves it.
    std::string SavedAs(int16_t role, const char* name)
    {
        gSimMgr->fNetworkRole = role;
        gMultiplayerMgr->fPlayerIds = {100, 201, 0, 0, 0, 0, 0};
        const std::vector<uint8_t> bytes = MakeSavedGameBytes();
        const std::string path = (fFolder / name).string();
        EXPECT_TRUE(os::WriteWholeFile(path, bytes));
        return path;
    }
};

TEST_F(NetworkSaveInWindowTest, ANetworkSaveOpenedAsAGamePlayedAloneIsRefusedWithItsWord)
{
    const std::string network = SavedAs(kRoleHost, "mult3.tlv");
    const std::string alone = SavedAs(0, "slot3.tlv");
    gSimMgr->fNetworkRole = 0;
    gSimMgr->fTurn = 7;
    CKelvoDocument document;
    EXPECT_FALSE(document.OnOpenDocument(network));
    EXPECT_EQ(document.fSavedGame->fLastResult, LoadResult::kRefusedNetwork);
    EXPECT_EQ(gSimMgr->fTurn, 7) << "the running game stays";
    EXPECT_EQ(gLoadingSavedGame, 0) << "a world made next is a new one, not a loaded one";
    EXPECT_EQ(sSteps, 0);
    std::string word;
    gSimMgr->GetListString(kListLoadRefusals, kRefusalNetworkSave, word);
    EXPECT_EQ(LoadRefusalText(LoadResult::kRefusedNetwork), word);
    // The tools that read files still take it; a game played alone opens its own saves.
    EXPECT_TRUE(gSingleGameTakesNetworkSaves);
    EXPECT_TRUE(document.OnOpenDocument(alone));
    EXPECT_EQ(gSimMgr->fTurn, 41);
    EXPECT_EQ(sSteps, 1);
}

TEST_F(NetworkSaveInWindowTest, ItsHostOpensItInTheLoungeAndItGoesOnAtStart)
{
    const std::string network = SavedAs(kRoleHost, "mult3.tlv");
    gSimMgr->fTurn = 7;
    gNetLoopback.clear();
    CKelvoDocument document;
    ASSERT_TRUE(document.OnOpenDocument(network));
    TMultiplayerMgr& mp = *gMultiplayerMgr;
    EXPECT_EQ(gSimMgr->fTurn, 41);
    // The host holds its seat; the other player's is awaited.
    EXPECT_EQ(mp.fPlayerIds[0], 100u);
    EXPECT_EQ(mp.fPlayerIds[1], kPlayerGone);
    EXPECT_TRUE(mp.fAwaitingStart);
    EXPECT_EQ(sSteps, 0) << "nothing plays before Start";
    // Start: the game goes on here, and no order to proceed reaches the others.
    gNetLoopback.clear();
    EXPECT_TRUE(mp.StartFromLounge());
    EXPECT_FALSE(mp.fAwaitingStart);
    EXPECT_EQ(sSteps, 1);
    EXPECT_EQ(gSimMgr->fPhase, kPhMap);
    for (const auto& bytes : gNetLoopback) EXPECT_NE(NetMessage(bytes).Type(), kMsgProceed);
    // A client's copy opened in its window resumes at once.
    gMultiplayerMgr->fAwaitingStart = false;
    sSteps = 0;
    const std::string copy = SavedAs(kRoleClient, "cli_1.tlv");
    gMultiplayerGameId = int32_t(mp.fGameIdentifier);
    ASSERT_TRUE(document.OnOpenDocument(copy));
    EXPECT_FALSE(mp.fAwaitingStart);
    EXPECT_EQ(sSteps, 1);
}

} // namespace
