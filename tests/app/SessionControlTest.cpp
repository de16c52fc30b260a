// The multiplayer manager's slots: a dropped player's slot goes 'awol' and its power owes the phase, an
// unknown id changes nothing, a power handed to the computer frees its slot, the slots reset, and the local
// slot's status is none of the words when this machine holds no slot.
#include "net/TMultiplayerMgr.h"
#include "net/TNetMgr.h"
#include "screens/shell/LoungeViews.h"

#include <gtest/gtest.h>

namespace {

class SessionControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fSaved = gMultiplayerMgr;
        gMultiplayerMgr = &fMgr;
        fMgr.Init(0);
        gNetLoopback.clear();
    }
    void TearDown() override
    {
        gNetLoopback.clear();
        gMultiplayerMgr = fSaved;
    }
    TMultiplayerMgr fMgr;
    TMultiplayerMgr* fSaved = nullptr;
};

TEST_F(SessionControlTest, AnUnknownIdChangesNothingAndSendsNothing)
{
    fMgr.fPlayerIds = {0, 41, 0, 42, 0, 0, 0};
    fMgr.fSlotStatus[1] = kSlotBusy;
    fMgr.fSlotStatus[3] = kSlotBusy;
    const auto ids = fMgr.fPlayerIds;
    const auto status = fMgr.fSlotStatus;
    fMgr.DropPlayer(77);
    fMgr.DropPlayer(0); // nobody's id: the free slots are not "dropped"
    EXPECT_EQ(fMgr.fPlayerIds, ids);
    EXPECT_EQ(fMgr.fSlotStatus, status);
    EXPECT_EQ(fMgr.fPlayerMask, 0u);
    EXPECT_TRUE(gNetLoopback.empty());
}

TEST_F(SessionControlTest, ADroppedPlayersSlotGoesAwolAndItsPowerOwesThePhase)
{
    fMgr.fPlayerIds = {0, 41, 0, 42, 0, 0, 0};
    fMgr.fSlotStatus[3] = kSlotBusy;
    fMgr.fSaveFlag = 1; // the game goes on
    fMgr.DropPlayer(42);
    EXPECT_EQ(fMgr.fSlotStatus[3], kSlotAwol);
    EXPECT_EQ(fMgr.fPlayerIds[3], uint32_t(-2));
    EXPECT_EQ(fMgr.fPlayerMask, 1u << 3);
    EXPECT_EQ(fMgr.fPlayerIds[1], 41u);
    // The lounge shows the gone light whatever the word.
    EXPECT_EQ(SlotStateIndex(kSlotPlayerGone, kSlotBusy), 3);
}

TEST_F(SessionControlTest, AComputerPlayerFreesTheSlotAndTheSlotsReset)
{
    fMgr.fPlayerIds = {5, 6, 0, 0, 0, 0, 0};
    fMgr.fSlotStatus[1] = kSlotReady;
    fMgr.MakeComputerPlayer(1);
    EXPECT_EQ(fMgr.fPlayerIds[1], 0u);
    EXPECT_EQ(fMgr.fSlotStatus[1], kSlotUnassigned);
    EXPECT_EQ(fMgr.fPlayerMask, 0u); // not the host: no mask

    fMgr.fPhaseCode = 19;
    fMgr.fNextPhase = 20;
    fMgr.fGameIdentifier = 1234;
    fMgr.ReturnToSetup();
    for (int slot = 0; slot < 7; ++slot) {
        EXPECT_EQ(fMgr.fPlayerIds[size_t(slot)], 0u);
        EXPECT_EQ(fMgr.fSlotStatus[size_t(slot)], kSlotUnassigned);
        EXPECT_EQ(fMgr.fSlotNames[size_t(slot)], fMgr.fSlotDisplayNames[size_t(slot)]);
    }
    EXPECT_EQ(fMgr.fPhaseCode, -1);
    EXPECT_EQ(fMgr.fNextPhase, -1);
    EXPECT_EQ(fMgr.fGameIdentifier, 0u);
}

TEST_F(SessionControlTest, WithoutASlotTheLocalStatusIsNoneOfTheWords)
{
    const uint32_t status = fMgr.GetSlotStatus(-1);
    for (uint32_t word : {kSlotBusy, kSlotReady, kSlotDead, kSlotAwol, kSlotUnassigned, kSlotDeca})
        EXPECT_NE(status, word);
    EXPECT_EQ(fMgr.GetSlotStatus(7), status);
}

} // namespace
