// The multiplayer manager's record in a saved network game: written after the network role when the
// writer played a network game, read whenever the file holds one (so a file never reads out of step,
// whatever the reader's own role), handed to the re-attach only once the whole game was read, and absent
// from the files of older versions.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "oslayer/Bytes.h"
#include "platform/McAppStream.h"
#include "tests/support/GameFixture.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/savedgame/NetworkGameRecord.h"
#include "world/savedgame/ReadVersion.h"
#include "world/savedgame/USavedGame.h"

using gametest::TGame;

namespace {

std::optional<NetworkGameRecord> sRestored;

NetworkGameRecord SessionRecord()
{
    NetworkGameRecord r;
    r.fPlayerIds = {11, 0, 13, 0, 0, 0, 0};
    r.fSlotNames[0] = "Ida";
    r.fSlotDisplayNames[0] = "Ida of the North";
    r.fSlotNames[2] = "Olaf";
    r.fSlotDisplayNames[2] = "Olaf";
    r.fPlayerName = "Ida";
    r.fGameName = "Evening";
    r.fGameId = 4711;
    r.fSeatSecrets[2] = 0xC0FFEE42;
    return r;
}

// Installs the manager's two hooks as a network game has them, for the test's lifetime.
struct SessionHooks {
    SessionHooks()
    {
        sRestored.reset();
        gMakeNetworkGameRecord = [] { return SessionRecord(); };
        gRestoreNetworkGame = [](const NetworkGameRecord& r) { sRestored = r; };
    }
    ~SessionHooks()
    {
        gMakeNetworkGameRecord = nullptr;
        gRestoreNetworkGame = nullptr;
    }
};

std::vector<uint8_t> SavedWithRole(int16_t role)
{
    gSimMgr->fNetworkRole = role;
    std::vector<uint8_t> bytes = MakeSavedGameBytes();
    gSimMgr->fNetworkRole = 0;
    return bytes;
}

TEST(NetworkRecord, AHostsSaveReattachesAMachineOfTheSessionOnly)
{
    struct Case {
        const char* name;
        int16_t writerRole;
        int16_t readerRole;
        bool restored;
    };
    for (const Case& c : {Case{"the host reads its save", 1, 1, true}, Case{"a client reads its copy", 2, 2, true},
                          Case{"single play reads a network save in step", 1, 0, false},
                          Case{"a network machine reads a single game's save", 0, 1, false}}) {
        TGame game;
        SessionHooks hooks;
        const std::vector<uint8_t> bytes = SavedWithRole(c.writerRole);
        gSimMgr->fNetworkRole = c.readerRole;
        ASSERT_EQ(LoadGameFromBytes(bytes), LoadResult::kLoaded) << c.name;
        EXPECT_EQ(gSimMgr->fNetworkRole, c.readerRole) << c.name; // the machine keeps its own role
        EXPECT_EQ(sRestored.has_value(), c.restored) << c.name;
        if (sRestored) {
            const NetworkGameRecord want = SessionRecord();
            EXPECT_EQ(sRestored->fPlayerIds, want.fPlayerIds) << c.name;
            EXPECT_EQ(sRestored->fSlotDisplayNames, want.fSlotDisplayNames) << c.name;
            EXPECT_EQ(sRestored->fPlayerName, "Ida") << c.name;
            EXPECT_EQ(sRestored->fGameId, 4711u) << c.name;
            EXPECT_EQ(sRestored->fSeatSecrets, want.fSeatSecrets) << c.name;
        }
        // The record is not kept once it has been handed on.
        EXPECT_FALSE(gSimMgr->fNetworkRecord.has_value()) << c.name;
    }
}

TEST(NetworkRecord, AFileWhoseRecordCannotBeReadLeavesTheRunningGame)
{
    TGame game;
    SessionHooks hooks;
    // A writer's role outside single play, host and client: the record's place cannot be trusted.
    const std::vector<uint8_t> bytes = SavedWithRole(5);
    gSimMgr->fNetworkRole = 1;
    gSimMgr->fTurn = 17;
    TSimMgr* running = gSimMgr;
    EXPECT_EQ(LoadGameFromBytes(bytes), LoadResult::kDamaged);
    EXPECT_EQ(gSimMgr, running);
    EXPECT_EQ(gSimMgr->fTurn, 17);
    EXPECT_FALSE(sRestored.has_value());
}

// The bytes a writer of the running game gives.
template <class Write> std::vector<uint8_t> Written(Write write)
{
    std::vector<uint8_t> bytes;
    THandleStream out;
    out.Init(&bytes, 0);
    write(out);
    bytes.resize(size_t(out.GetPosition()));
    return bytes;
}

// A saved game of a machine in that role as a program before the council's standings, the name generator's state
// and the zones' links and the units' chains were saved wrote it, labelled with that version: the diplomacy record
// without its last part, the game state's record without its last four bytes, no record of the zones' links after
// the ocean's and none of the chains at the end (the game has no part after the countries).
std::vector<uint8_t> AsOlderFile(int16_t role, int32_t version)
{
    std::vector<uint8_t> bytes = SavedWithRole(role);
    const std::vector<uint8_t> chains = gMapMgr && gMapMgr->IsAllocated()
                                            ? Written([](TStream& s) { gMapMgr->WriteChainOrder(s); })
                                            : std::vector<uint8_t>(4, 0);
    EXPECT_TRUE(bytes.size() >= chains.size() && std::equal(chains.begin(), chains.end(), bytes.end() - std::ptrdiff_t(chains.size())));
    bytes.resize(bytes.size() - chains.size());
    // The zones' links follow the ocean's record. The game's ocean has no zone: the file holds its three counts
    // of 0, then the links' count of 0, just before the first country's record (no navy nor army part is
    // there). Two of those zero bytes go: which two of the run does not change the bytes.
    EXPECT_EQ(gZoneList, nullptr);
    const std::string& name = gCountries[0]->fName;
    const auto nameAt = std::search(bytes.begin() + std::ptrdiff_t(bytes.size() / 2), bytes.end(), name.begin(), name.end());
    EXPECT_NE(nameAt, bytes.end());
    size_t end = size_t(nameAt - bytes.begin());
    while (end >= 8 && !std::all_of(bytes.begin() + std::ptrdiff_t(end - 8), bytes.begin() + std::ptrdiff_t(end),
                                    [](uint8_t b) { return b == 0; }))
        --end;
    EXPECT_GE(end, 8u);
    if (end >= 8) bytes.erase(bytes.begin() + std::ptrdiff_t(end - 2), bytes.begin() + std::ptrdiff_t(end));
    std::vector<uint8_t> sim;
    THandleStream simOut;
    simOut.Init(&sim, 0);
    gSimMgr->fNetworkRole = role;
    gSimMgr->Write(simOut);
    gSimMgr->fNetworkRole = 0;
    sim.resize(size_t(simOut.GetPosition()));
    std::vector<uint8_t> record;
    THandleStream out;
    out.Init(&record, 0);
    gDiplomacyMgr->Write(out);
    record.resize(size_t(out.GetPosition()));
    const size_t council = 7 * 4 * 4 + 384 * 2 + 2;
    const auto at = std::search(bytes.begin(), bytes.end(), record.begin(), record.end());
    EXPECT_NE(at, bytes.end());
    if (at != bytes.end()) {
        const auto end = at + std::ptrdiff_t(record.size());
        bytes.erase(end - std::ptrdiff_t(council), end);
    }
    // The record ends with the run-time generator's and the name generator's states: found by those eight bytes,
    // the last four go.
    const std::vector<uint8_t> states(sim.end() - std::ptrdiff_t(std::min<size_t>(sim.size(), 8)), sim.end());
    const auto statesAt = std::search(bytes.begin(), bytes.end(), states.begin(), states.end());
    EXPECT_NE(statesAt, bytes.end());
    if (statesAt != bytes.end()) bytes.erase(statesAt + 4, statesAt + 8);
    os::StoreU32LE(bytes.data() + 4, uint32_t(version));
    return bytes;
}

TEST(NetworkRecord, OlderFilesHoldNoRecord)
{
    TGame game;
    SessionHooks hooks;
    // A single game's file is the same before and after the record came; as an older version it still loads
    // on a network machine, and nothing is re-attached.
    std::vector<uint8_t> bytes = AsOlderFile(0, kVersionNetworkRecord - 2);
    gSimMgr->fNetworkRole = 1;
    ASSERT_EQ(LoadGameFromBytes(bytes), LoadResult::kLoaded);
    EXPECT_FALSE(sRestored.has_value());
    // A network save marked as older is read without its record, out of step: refused, not misread.
    bytes = AsOlderFile(1, kVersionNetworkRecord - 2);
    EXPECT_EQ(LoadGameFromBytes(bytes), LoadResult::kDamaged);
    EXPECT_FALSE(sRestored.has_value());
}

TEST(NetworkRecord, WithoutTheManagerAnEmptyRecordKeepsTheFileReadable)
{
    TGame game;
    gSimMgr->fNetworkRole = 1;
    const std::vector<uint8_t> bytes = MakeSavedGameBytes();
    EXPECT_EQ(LoadGameFromBytes(bytes), LoadResult::kLoaded);
    EXPECT_EQ(gSimMgr->fNetworkRole, 1);
}

TEST(NetworkRecord, ARecordOlderThanTheSeatsSecretsHoldsNone)
{
    std::vector<uint8_t> block;
    THandleStream out;
    out.Init(&block, 256);
    SessionRecord().Write(out);
    // The older form ends where the secrets begin.
    block.resize(size_t(out.GetPosition()) - sizeof(uint32_t) * kNetworkRecordSlots);
    THandleStream in;
    in.Init(&block, 1);
    NetworkGameRecord read;
    read.fSeatSecrets.fill(9);
    ASSERT_TRUE(read.Read(in, kVersionSeatSecrets - 1));
    EXPECT_EQ(in.GetPosition(), in.GetSize());
    EXPECT_EQ(read.fSeatSecrets, (std::array<uint32_t, kNetworkRecordSlots>{}));
    EXPECT_EQ(read.fGameId, 4711u);
}

} // namespace
