// The slot files: their names by slot, network role and prefix; the game id a file carries; the head the
// load and save screen reads, with short, foreign, too old and too new files shown as unusable; the preview
// text of a head.
#include "screens/shell/SlotFiles.h"

#include "oslayer/File.h"
#include "oslayer/Fs.h"
#include "screens/shell/LoadSavePicture.h"
#include "world/savedgame/ReadVersion.h"
#include "world/turn/TSimMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The fixture gives each test a fresh temporary game folder with an empty Save folder, so no test
// sees slot files left by another. Tests build the bytes of a file, with Head() where a whole head
// is needed, put them there with Write() and check what the slot functions read back. The game
// folder and the gSimMgr pointer are global, so both are remembered beforehand and put back in
// TearDown().
class SlotFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/tv_slots_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        fFolder = pattern;
        // Read before SetGameFolder() replaces it, otherwise TearDown() would restore the
        // temporary folder.
        fOldFolder = os::GameFolder();
        os::SetGameFolder(fFolder);
        ASSERT_TRUE(os::MakeDirectories("Save"));
    }
    void TearDown() override
    {
        // Put back before the removal, so that the game folder never names a deleted directory.
        os::SetGameFolder(fOldFolder);
        std::system(("rm -rf '" + fFolder + "'").c_str());
        gSimMgr = fOldSim;
    }
    void Write(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        // A failed ASSERT returns only from this helper; the calling test is marked as failed but
        // runs on.
        ASSERT_TRUE(os::WriteWholeFile(path, bytes));
    }
    // A head of a saved game of this program: the tag, the version and the fields the screen shows.
    static std::vector<uint8_t> Head(int32_t version, const std::string& title, int16_t yearIndex,
                                     int8_t difficulty, int8_t power, const std::string& country)
    {
        SavedGameHeaderRec h;
        h.fVersion = version;
        h.fGameId = 4242;
        // Copies at most 32 characters and adds no terminator, so a longer title fills all 32
        // bytes and lets a test check how the reader copes with that.
        std::copy(title.begin(), title.begin() + std::ptrdiff_t(std::min<size_t>(title.size(), 32)),
                  h.fTitle.begin());
        h.fYearIndex = yearIndex;
        h.fDifficulty = difficulty;
        h.fCurrentPower = power;
        std::copy(country.begin(), country.begin() + std::ptrdiff_t(std::min<size_t>(country.size(), 32)),
                  h.fCountryName.begin());
        std::vector<uint8_t> bytes(static_cast<size_t>(kSavedGameHeaderSize));
        PackSavedGameHeader(h, bytes.data());
        return bytes;
    }

    std::string fFolder;
    std::string fOldFolder;
    // Initialized when the fixture object is constructed, which happens anew for each test and
    // before its body can change gSimMgr.
    TSimMgr* fOldSim = gSimMgr;
};

TEST_F(SlotFilesTest, SlotPathsFollowTheSlotTheNetworkRoleAndThePrefix)
{
    TSimMgr sim;
    gSimMgr = &sim;
    struct Case {
        int32_t slot;
        int16_t role;
        const char* prefix;
        const char* path;
    };
    // Without a prefix, role 0 gives "slot" and roles 1 and 2 both give "mult", while slots 161
    // and 162 share the letter A. A given prefix overrides the role, and the number follows in
    // plain decimal, minus sign included: -7 with "cli_" becomes "cli_-7".
    const Case kCases[] = {
        {0, 0, nullptr, "Save/slot0.tlv"},   {7, 0, nullptr, "Save/slot7.tlv"},
        {5, 0, nullptr, "Save/slot5.tlv"},   {5, 1, nullptr, "Save/mult5.tlv"},
        {5, 2, nullptr, "Save/mult5.tlv"},   {161, 0, nullptr, "Save/slotA.tlv"},
        {162, 0, nullptr, "Save/slotA.tlv"}, {161, 1, nullptr, "Save/multA.tlv"},
        {162, 2, nullptr, "Save/multA.tlv"}, {3, 0, "slot", "Save/slot3.tlv"},
        {3, 1, "slot", "Save/slot3.tlv"},    {123456, 2, "cli_", "Save/cli_123456.tlv"},
        {-7, 2, "cli_", "Save/cli_-7.tlv"},
    };
    for (const Case& c : kCases) {
        sim.fNetworkRole = c.role;
        EXPECT_EQ(MakeSlotPath(c.slot, c.prefix), c.path) << c.slot << " role " << c.role;
    }
    // Without a turn engine the game is a single game.
    gSimMgr = nullptr;
    EXPECT_EQ(MakeSlotPath(2, nullptr), "Save/slot2.tlv");
}

TEST_F(SlotFilesTest, TheGameIdIsReadOnlyFromTwelveBytesOrMore)
{
    struct Case {
        size_t size;
        int32_t id;
    };
    // The id is the little-endian number in bytes 8 to 11: 0x39 + 0x30 * 256 = 57 + 12288 = 12345.
    std::vector<uint8_t> bytes = {'O', 'V', 'L', 'K', 70, 0, 0, 0, 0x39, 0x30, 0, 0, 1, 2, 3};
    // Eleven bytes lack the id's last byte and twelve just hold it; bytes after it make no
    // difference.
    for (const Case c : {Case{0, kSlotGameIdUnreadable}, Case{11, kSlotGameIdUnreadable}, Case{12, 12345},
                         Case{15, 12345}}) {
        Write("Save/slot1.tlv", std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(c.size)));
        EXPECT_EQ(ReadSlotGameId("Save/slot1.tlv"), c.id) << c.size;
    }
    // Four 0xFF bytes read as a signed 32-bit number give -1.
    bytes[8] = 0xFF, bytes[9] = 0xFF, bytes[10] = 0xFF, bytes[11] = 0xFF;
    Write("Save/slot1.tlv", bytes);
    EXPECT_EQ(ReadSlotGameId("Save/slot1.tlv"), -1);
    EXPECT_EQ(ReadSlotGameId("Save/slot2.tlv"), kSlotGameIdUnreadable); // missing
}

TEST_F(SlotFilesTest, OnlyAWholeHeadOfAReadableVersionMakesAUsableSlot)
{
    const std::vector<uint8_t> good = Head(kSavedGameVersion, "Harvest", 12, 3, 4, "Osterlund");
    // Differs from the good head in the first tag byte alone, so the tag must be what rejects it.
    std::vector<uint8_t> foreign = good;
    foreign[0] = 'X';
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        SlotState state;
        SlotFault fault; // why an unusable slot cannot be loaded, as the load screen tells it
    };
    // The fault depends on how much can be recognized. With 3 bytes the tag itself is incomplete,
    // so the file counts as not ours, while 6559 bytes hold tag and version but not the whole
    // head, so it is cut short. Versions compare as signed numbers: -1 is too old and 0x7FFFFFFF
    // is newer. Both ends of the readable range are tested together with their neighbours just
    // outside.
    const Case kCases[] = {
        {"a saved game of this version", good, SlotState::kUsable, SlotFault::kNone},
        {"the oldest readable version", Head(kOldestReadableVersion, "Old", 0, 0, 0, ""), SlotState::kUsable,
         SlotFault::kNone},
        {"cut inside the head", std::vector<uint8_t>(good.begin(), good.begin() + 6559), SlotState::kUnusable,
         SlotFault::kCutShort},
        {"cut inside the tag", std::vector<uint8_t>(good.begin(), good.begin() + 3), SlotState::kUnusable,
         SlotFault::kNotOurs},
        {"empty", {}, SlotState::kUnusable, SlotFault::kNotOurs},
        {"not a saved game", foreign, SlotState::kUnusable, SlotFault::kNotOurs},
        {"too old", Head(kOldestReadableVersion - 1, "Old", 0, 0, 0, ""), SlotState::kUnusable,
         SlotFault::kTooOld},
        {"newer than this program", Head(kSavedGameVersion + 1, "New", 0, 0, 0, ""), SlotState::kUnusable,
         SlotFault::kNewer},
        {"far newer", Head(0x7FFFFFFF, "New", 0, 0, 0, ""), SlotState::kUnusable, SlotFault::kNewer},
        {"a negative version", Head(-1, "Odd", 0, 0, 0, ""), SlotState::kUnusable, SlotFault::kTooOld},
    };
    for (const Case& c : kCases) {
        Write("Save/slot4.tlv", c.bytes);
        const SlotHead head = ReadSlotHead("Save/slot4.tlv");
        EXPECT_EQ(head.fState, c.state) << c.what;
        EXPECT_EQ(head.fFault, c.fault) << c.what;
    }
    // Nothing has written slot 5 in this test's folder. A missing file has a state of its own,
    // unlike the empty file above, which is unusable.
    EXPECT_EQ(ReadSlotHead("Save/slot5.tlv").fState, SlotState::kMissing);
    // A folder where the slot's file would be is no empty slot: nothing can be saved in its place.
    ASSERT_TRUE(os::MakeDirectories("Save/slot6.tlv"));
    EXPECT_EQ(ReadSlotHead("Save/slot6.tlv").fState, SlotState::kUnusable);
    EXPECT_EQ(ReadSlotHead("Save/slot6.tlv").fFault, SlotFault::kFolder);
}

TEST_F(SlotFilesTest, TheHeadsTextsKeepToTheirFieldsAndThePreviewShowsThemWithTheYear)
{
    // Head() cuts both 40-character texts to 32, so neither field contains a terminator and the
    // reader has to stop at the field's end by itself.
    Write("Save/slot0.tlv", Head(kSavedGameVersion, std::string(40, 't'), 21, 4, 2, std::string(40, 'c')));
    const SlotHead head = ReadSlotHead("Save/slot0.tlv");
    // The texts and numbers below mean something only for a usable head, so the test stops here
    // otherwise.
    ASSERT_EQ(head.fState, SlotState::kUsable);
    // The title keeps its terminator's place; the country name may fill its field.
    EXPECT_EQ(head.Title(), std::string(31, 't'));
    EXPECT_EQ(head.CountryName(), std::string(32, 'c'));
    EXPECT_EQ(head.fHeader.fYearIndex, 21);
    EXPECT_EQ(head.fHeader.fCurrentPower, 2);

    Write("Save/slot0.tlv", Head(kSavedGameVersion, "Harvest", 21, 7, 2, "Osterlund"));
    // Without a string module the difficulty's name is empty; the year is the year index from 1815.
    EXPECT_EQ(SlotPreviewText(ReadSlotHead("Save/slot0.tlv")), "Harvest\rOsterlund\r, 1836");
}

TEST_F(SlotFilesTest, TheSaveTitleKeepsThirtyOneCharactersAndItsTerminator)
{
    SetSaveTitle(std::string(50, 'z'));
    EXPECT_EQ(std::string(gSaveTitle.data()), std::string(31, 'z'));
    // Set over the longer title on purpose: the z characters from index 5 on must not show
    // through, so a terminator has to follow the five letters.
    SetSaveTitle("Short");
    EXPECT_EQ(std::string(gSaveTitle.data()), "Short");
    EXPECT_EQ(gSaveTitle[5], 0);
    EXPECT_EQ(gSaveTitle[31], 0);
}

TEST_F(SlotFilesTest, AMissingSlotIsNotLoaded)
{
    // The Save folder is still empty here, so slot 3 has no file and the load must report failure.
    EXPECT_FALSE(LoadGameFromSlot(3, nullptr));
}

} // namespace
