// The high-score file: reading whole, short, damaged and foreign files; entering scores; the exact layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "oslayer/Bytes.h"
#include "oslayer/Fs.h"
#include "tests/support/FileSizeLimit.h"
#include "world/savedgame/HighScores.h"

namespace {

constexpr std::string_view kDefault = "Nobody";

class HighScoresTest : public testing::Test {
protected:
    void SetUp() override
    {
        fFolder =
            std::filesystem::temp_directory_path() /
            ("tv_highscores_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) +
             "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(fFolder);
        std::filesystem::create_directories(fFolder / "Data");
        fPath = (fFolder / "Data" / "scores.dat").string();
    }
    void TearDown() override { std::filesystem::remove_all(fFolder); }

    std::vector<uint8_t> FileBytes() const
    {
        std::vector<uint8_t> bytes;
        os::ReadWholeFile(fPath, bytes);
        return bytes;
    }
    void WriteBytes(const std::vector<uint8_t>& bytes) const
    {
        ASSERT_TRUE(os::WriteWholeFile(fPath, bytes));
    }
    // What the Data folder holds: each entry's name, kind and size, and a small file's bytes.
    std::string Listing() const
    {
        std::string out;
        namespace fs = std::filesystem;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(fFolder / "Data")) {
            const fs::file_status st = e.symlink_status();
            out += e.path().string() + " " + std::to_string(int(st.type()));
            if (st.type() == fs::file_type::regular) {
                out += " " + std::to_string(e.file_size());
                if (e.file_size() <= 4096) {
                    std::vector<uint8_t> bytes;
                    os::ReadWholeFile(e.path().string(), bytes);
                    out.append(bytes.begin(), bytes.end());
                }
            }
            out += "\n";
        }
        return out;
    }

    std::filesystem::path fFolder;
    std::string fPath;
};

HighScoreTable TableOf(std::initializer_list<int32_t> scores)
{
    HighScoreTable table;
    int i = 0;
    for (int32_t s : scores) {
        table[i].fScore = s;
        table[i].fName = "Player " + std::to_string(i);
        ++i;
    }
    for (; i < kNumHighScores; ++i) table[i] = {0, std::string(kDefault)};
    return table;
}

TEST_F(HighScoresTest, NoFileGivesTenDefaultsAndAWinEntersFirst)
{
    EXPECT_EQ(RecordHighScore(fPath, 500, "Xandria", kDefault), 0);
    const std::vector<uint8_t> bytes = FileBytes();
    ASSERT_EQ(bytes.size(), 360u);
    EXPECT_EQ(os::LoadI32LE(bytes.data()), 500);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 4)), "Xandria");
    for (int i = 1; i < kNumHighScores; ++i) {
        const uint8_t* rec = bytes.data() + i * kHighScoreRecBytes;
        EXPECT_EQ(os::LoadI32LE(rec), 0);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec + 4)), kDefault);
    }
}

TEST_F(HighScoresTest, LayoutIsExact)
{
    HighScoreTable table = TableOf({-7, 0x01020304});
    table[2].fName = std::string(40, 'n'); // cut to 31
    const std::vector<uint8_t> bytes = SerialiseHighScores(table);
    ASSERT_EQ(bytes.size(), static_cast<size_t>(kHighScoreFileBytes));
    EXPECT_EQ(bytes[0], 0xF9); // -7 little-endian
    EXPECT_EQ(bytes[3], 0xFF);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[4])), "Player 0");
    for (int i = 4 + 8; i < 36; ++i) EXPECT_EQ(bytes[i], 0) << "filler " << i; // nothing after the zero
    EXPECT_EQ(bytes[36], 0x04);
    EXPECT_EQ(bytes[39], 0x01);
    const uint8_t* third = &bytes[2 * kHighScoreRecBytes + 4];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(third)), std::string(31, 'n'));
    EXPECT_EQ(third[31], 0);

    const HighScoreTable back = ParseHighScores(bytes, kDefault);
    EXPECT_EQ(back[0].fScore, -7);
    EXPECT_EQ(back[1].fScore, 0x01020304);
    EXPECT_EQ(back[2].fName, std::string(31, 'n'));
}

struct EntryCase {
    const char* what;
    std::vector<int32_t> scores; // the table before (padded with default records of 0)
    int32_t score;
    int expectedPlace;
};

const EntryCase kEntryCases[] = {
    {"equal to place 3 enters behind it", {900, 800, 700, 600, 500, 400, 300, 200, 100, 50}, 600, 4},
    {"best of all", {900, 800, 700, 600, 500, 400, 300, 200, 100, 50}, 901, 0},
    {"just above the last", {900, 800, 700, 600, 500, 400, 300, 200, 100, 50}, 51, 9},
    {"lower than all ten", {900, 800, 700, 600, 500, 400, 300, 200, 100, 50}, 50, -1},
    {"negative below the zero defaults", {900, 800}, -5, -1},
    {"negative above lower negatives", {900, 800, 0, -3, -10, -20, -30, -40, -50, -60}, -5, 4},
    {"zero behind zeros", {900}, 0, -1},
};

TEST_F(HighScoresTest, EnteringScores)
{
    for (const EntryCase& c : kEntryCases) {
        SCOPED_TRACE(c.what);
        HighScoreTable table;
        for (int i = 0; i < kNumHighScores; ++i) {
            table[i].fScore = i < int(c.scores.size()) ? c.scores[i] : 0;
            table[i].fName = "P" + std::to_string(i);
        }
        const HighScoreTable before = table;
        const int place = EnterHighScore(table, c.score, "New");
        EXPECT_EQ(place, c.expectedPlace);
        if (place < 0) {
            for (int i = 0; i < kNumHighScores; ++i) EXPECT_EQ(table[i].fName, before[i].fName);
            continue;
        }
        EXPECT_EQ(table[place].fScore, c.score);
        EXPECT_EQ(table[place].fName, "New");
        for (int i = 0; i < place; ++i) EXPECT_EQ(table[i].fName, before[i].fName);
        for (int i = place + 1; i < kNumHighScores; ++i) EXPECT_EQ(table[i].fName, before[i - 1].fName);
    }
}

TEST_F(HighScoresTest, ALowScoreLeavesTheFileUntouched)
{
    const HighScoreTable table = TableOf({900, 800, 700, 600, 500, 400, 300, 200, 100, 50});
    ASSERT_TRUE(WriteHighScores(fPath, table));
    std::vector<uint8_t> bytes = FileBytes();
    bytes.push_back(0xAB); // a trailing byte shows whether the file was rewritten
    WriteBytes(bytes);
    EXPECT_EQ(RecordHighScore(fPath, 10, "Late", kDefault), -1);
    EXPECT_EQ(FileBytes(), bytes);
}

TEST_F(HighScoresTest, RecordingReplacesTheFileWithTenRecords)
{
    ASSERT_TRUE(WriteHighScores(fPath, TableOf({900, 600, 300})));
    EXPECT_EQ(RecordHighScore(fPath, 600, "Second600", kDefault), 2);
    const HighScoreTable table = ReadHighScores(fPath, kDefault);
    EXPECT_EQ(table[1].fName, "Player 1");
    EXPECT_EQ(table[2].fName, "Second600");
    EXPECT_EQ(table[3].fScore, 300);
    EXPECT_EQ(FileBytes().size(), 360u);
}

// The scores of the full file the damaged ones are cut from.
int32_t FullScore(int i)
{
    return i == 9 ? 50 : 900 - 100 * i;
}

struct DamagedCase {
    const char* what;
    size_t keep;          // bytes of a full ten-record file kept
    int wholeRecords;     // records read from the file
    const char* lastName; // the name of record `wholeRecords` when it was cut inside its name
};

const DamagedCase kDamagedCases[] = {
    {"empty", 0, 0, nullptr},
    {"three bytes", 3, 0, nullptr},
    {"score only", 4, 0, ""},
    {"cut inside the first name", 7, 0, "Pla"},
    {"one whole record", 36, 1, nullptr},
    {"cut inside the sixth name", 5 * 36 + 4 + 5, 5, "Playe"},
    {"one byte short", 359, 9, "Player 9"},
};

TEST_F(HighScoresTest, ShortFilesAreReadAsFarAsTheyGo)
{
    const std::vector<uint8_t> full =
        SerialiseHighScores(TableOf({900, 800, 700, 600, 500, 400, 300, 200, 100, 50}));
    for (const DamagedCase& c : kDamagedCases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes(full.begin(), full.begin() + c.keep);
        WriteBytes(bytes);
        const HighScoreTable table = ReadHighScores(fPath, kDefault);
        int i = 0;
        for (; i < c.wholeRecords; ++i) {
            EXPECT_EQ(table[i].fScore, FullScore(i));
            EXPECT_EQ(table[i].fName, "Player " + std::to_string(i));
        }
        if (c.lastName) {
            EXPECT_EQ(table[i].fScore, FullScore(i));
            EXPECT_EQ(table[i].fName, c.lastName);
            ++i;
        }
        for (; i < kNumHighScores; ++i) {
            EXPECT_EQ(table[i].fScore, 0);
            EXPECT_EQ(table[i].fName, kDefault);
        }
    }
}

TEST_F(HighScoresTest, ForeignAndDamagedBytesNeverOverrun)
{
    // A name without its zero is read with its 32 characters and no more; bytes past the tenth record are
    // ignored.
    std::vector<uint8_t> bytes(5000, 'Z');
    os::StoreU32LE(bytes.data(), 0x7FFFFFFF);
    const HighScoreTable table = ParseHighScores(bytes, kDefault);
    EXPECT_EQ(table[0].fScore, 0x7FFFFFFF);
    EXPECT_EQ(table[0].fName, std::string(32, 'Z'));
    EXPECT_EQ(table[9].fName, std::string(32, 'Z'));

    // Any byte pattern parses without touching memory past the input.
    for (size_t size = 0; size <= 400; size += 7) {
        std::vector<uint8_t> noise(size);
        for (size_t i = 0; i < size; ++i) noise[i] = static_cast<uint8_t>(i * 131 + 7);
        const HighScoreTable t = ParseHighScores(noise, kDefault);
        for (const HighScoreRec& rec : t) EXPECT_LE(rec.fName.size(), 32u);
    }
}

// One record of the file: the score, then the name's bytes (at most 32; zero-filled after a shorter one).
std::vector<uint8_t> Record(int32_t score, const std::string& name)
{
    std::vector<uint8_t> record(kHighScoreRecBytes, 0);
    os::StoreU32LE(record.data(), uint32_t(score));
    std::copy_n(name.begin(), std::min<size_t>(name.size(), kHighScoreNameBytes), record.begin() + 4);
    return record;
}

std::vector<uint8_t> Records(std::initializer_list<std::pair<int32_t, std::string>> records)
{
    std::vector<uint8_t> bytes;
    for (const auto& [score, name] : records) {
        const std::vector<uint8_t> r = Record(score, name);
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    return bytes;
}

// The bytes padded with records of score 0 to the table's 360.
std::vector<uint8_t> Whole(std::vector<uint8_t> bytes)
{
    while (bytes.size() < size_t(kHighScoreFileBytes)) {
        const std::vector<uint8_t> r = Record(0, "");
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    return bytes;
}

struct ScreenCase {
    const char* what;
    std::optional<std::vector<uint8_t>> file; // none: no file at all
    int rows;                                 // the rows the high-score screen shows
    std::vector<std::string> names;           // their names, as shown
    int winPlace;                             // where a won game's 600 enters (-1: not among the best)
};

// The high-score screen's cases: what the screen reads from the file (through the one reader a win reads
// through too) and shows; a table of the right size is read whatever its order, its list ends at the first
// score not above 0, and a name of 32 bytes without its zero shows all 32.
TEST_F(HighScoresTest, TheScreenShowsWhatTheFileHolds)
{
    const std::vector<uint8_t> three = Records({{900, "Osterlund"}, {700, "Kaldoria"}, {650, "Varn"}});
    const auto withCutFourth = [&three](size_t keep) {
        std::vector<uint8_t> bytes = three;
        const std::vector<uint8_t> fourth = Record(610, "Brenmark");
        bytes.insert(bytes.end(), fourth.begin(), fourth.begin() + std::ptrdiff_t(keep));
        return bytes;
    };
    const std::string name32(32, 'N');
    const ScreenCase kCases[] = {
        {"no file: the picture alone", std::nullopt, 0, {}, 0},
        {"three records and a fourth cut in its score", withCutFourth(2), 3,
         {"Osterlund", "Kaldoria", "Varn"}, 3},
        {"three records and a fourth cut in its name", withCutFourth(4 + 5), 4,
         {"Osterlund", "Kaldoria", "Varn", "Brenm"}, 4},
        {"500, 0, 900: the zero ends the list", Whole(Records({{500, "Aster"}, {0, "Nobody"}, {900, "Corve"}})),
         1, {"Aster"}, 0},
        {"-5 before 900: no rows", Whole(Records({{-5, "Low"}, {900, "High"}})), 0, {}, 0},
        {"a 32-byte name without its zero", Whole(Records({{800, name32}, {700, "Kaldoria"}})), 2,
         {name32, "Kaldoria"}, 2},
        {"a name of 31 and its zero", Whole(Records({{800, std::string(31, 'M')}})), 1, {std::string(31, 'M')},
         1},
        {"ten records best first", Whole(Records({{900, "A"}, {800, "B"}, {700, "C"}, {600, "D"}, {500, "E"},
                                                   {400, "F"}, {300, "G"}, {200, "H"}, {100, "I"}, {50, "J"}})),
         10, {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}, 4},
    };
    for (const ScreenCase& c : kCases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(fPath);
        if (c.file) WriteBytes(*c.file);
        HighScoreFileState state = HighScoreFileState::kUnreadable;
        const HighScoreTable table = ReadHighScores(fPath, kDefault, &state);
        EXPECT_EQ(state, c.file ? HighScoreFileState::kRead : HighScoreFileState::kNoFile);
        const int shown = ShownHighScores(table);
        EXPECT_EQ(shown, c.rows);
        for (int r = 0; r < std::min(shown, c.rows); ++r)
            EXPECT_EQ(table[r].fName, c.names[size_t(r)]) << "row " << r + 1;

        // A win enters into a table read, and writes it whole; a name it moves is cut to 31 characters.
        HighScoreRecording outcome;
        EXPECT_EQ(RecordHighScore(fPath, 600, "Winner", kDefault, &outcome), c.winPlace);
        EXPECT_EQ(outcome.fEntry, HighScoreEntry::kEntered);
        const HighScoreTable after = ReadHighScores(fPath, kDefault);
        EXPECT_EQ(after[c.winPlace].fName, "Winner");
        for (const HighScoreRec& rec : after) EXPECT_LE(rec.fName.size(), size_t(kHighScoreNameMax));
    }
}

// Bytes of random-looking noise, the same on every run.
std::vector<uint8_t> Noise(size_t size, uint32_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = uint8_t(seed >> 16);
    }
    return bytes;
}

// Random bytes in the file's place, of the table's size or shorter: a table read as it stands (its scores
// in whatever order the bytes give), never written over unless a win enters into it.
TEST_F(HighScoresTest, RandomBytesAreReadAsTheRecordsTheyHold)
{
    for (const size_t size : {size_t(360), size_t(200)}) {
        SCOPED_TRACE(size);
        const std::vector<uint8_t> bytes = Noise(size, uint32_t(size));
        WriteBytes(bytes);
        HighScoreFileState state = HighScoreFileState::kUnreadable;
        const HighScoreTable table = ReadHighScores(fPath, kDefault, &state);
        EXPECT_EQ(state, HighScoreFileState::kRead);
        for (size_t i = 0; i * kHighScoreRecBytes + 4 <= size; ++i)
            EXPECT_EQ(table[i].fScore, os::LoadI32LE(bytes.data() + i * kHighScoreRecBytes)) << i;
        EXPECT_EQ(FileBytes(), bytes);
    }
}

struct KeptCase {
    const char* what;
    std::function<void(const std::string& path)> make; // puts it in the file's place
};

// What stands in the file's place and cannot be read as the table (larger than it, not a plain file, not
// this user's to read): the screen and a win read ten default records, told apart from a missing file, and
// a win neither enters its score nor writes over it.
TEST_F(HighScoresTest, AFileThatCannotBeReadIsKeptAndNothingIsEnteredIntoIt)
{
    const std::vector<uint8_t> table = SerialiseHighScores(TableOf({900, 600, 300}));
    std::vector<KeptCase> cases = {
        {"the table and one byte more",
         [&table](const std::string& p) {
             std::vector<uint8_t> bytes = table;
             bytes.push_back(0);
             os::WriteWholeFile(p, bytes);
         }},
        {"a sparse file of 2 GB",
         [&table](const std::string& p) {
             os::WriteWholeFile(p, table);
             ASSERT_EQ(::truncate(p.c_str(), int64_t(2) << 30), 0);
         }},
        {"a folder", [](const std::string& p) { std::filesystem::create_directories(p + "/inside"); }},
        {"a named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link to nothing",
         [](const std::string& p) { std::filesystem::create_symlink("nowhere.dat", p); }},
    };
    if (::geteuid() != 0) // root reads any file
        cases.push_back({"a file this user may not read", [&table](const std::string& p) {
                             os::WriteWholeFile(p, table);
                             ::chmod(p.c_str(), 0);
                         }});
    for (const KeptCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(fPath);
        c.make(fPath);
        const std::string before = Listing();
        HighScoreFileState state = HighScoreFileState::kRead;
        const HighScoreTable read = ReadHighScores(fPath, kDefault, &state);
        EXPECT_EQ(state, HighScoreFileState::kUnreadable);
        for (const HighScoreRec& rec : read) {
            EXPECT_EQ(rec.fScore, 0);
            EXPECT_EQ(rec.fName, kDefault);
        }
        HighScoreRecording outcome;
        EXPECT_EQ(RecordHighScore(fPath, 5000, "Winner", kDefault, &outcome), -1);
        EXPECT_EQ(outcome.fEntry, HighScoreEntry::kFileKept);
        EXPECT_EQ(Listing(), before); // the same file, the same bytes, nothing beside it
        ::chmod(fPath.c_str(), 0600);
    }
}

// The states a readable file and no file at all are read in: both are entered into and written.
TEST_F(HighScoresTest, AReadableOrMissingFileIsToldApartAndEnteredInto)
{
    HighScoreFileState state = HighScoreFileState::kUnreadable;
    ReadHighScores(fPath, kDefault, &state);
    EXPECT_EQ(state, HighScoreFileState::kNoFile);
    HighScoreRecording outcome;
    EXPECT_EQ(RecordHighScore(fPath, 700, "First", kDefault, &outcome), 0);
    EXPECT_EQ(outcome.fEntry, HighScoreEntry::kEntered);
    ReadHighScores(fPath, kDefault, &state);
    EXPECT_EQ(state, HighScoreFileState::kRead);
    EXPECT_EQ(RecordHighScore(fPath, -3, "Low", kDefault, &outcome), -1);
    EXPECT_EQ(outcome.fEntry, HighScoreEntry::kNotAmongBest);

    // A short file (its records best first) is read as far as it goes and entered into.
    std::vector<uint8_t> bytes = SerialiseHighScores(TableOf({900, 600, 300}));
    bytes.resize(2 * kHighScoreRecBytes + 6);
    WriteBytes(bytes);
    ReadHighScores(fPath, kDefault, &state);
    EXPECT_EQ(state, HighScoreFileState::kRead);
    EXPECT_EQ(RecordHighScore(fPath, 800, "Second", kDefault, &outcome), 1);
    EXPECT_EQ(FileBytes().size(), 360u);
}

// A write that fails is told with its reason, and the old file stands; the texts name the score and file.
TEST_F(HighScoresTest, AFailedWriteIsToldWithItsReason)
{
    const std::vector<uint8_t> old = SerialiseHighScores(TableOf({900, 600, 300}));
    WriteBytes(old);
    HighScoreRecording outcome;
    {
        FileSizeLimit limit(100); // the table's 360 bytes pass it
        ASSERT_TRUE(limit.InForce());
        EXPECT_EQ(RecordHighScore(fPath, 700, "Lost", kDefault, &outcome), 1);
    }
    EXPECT_EQ(outcome.fEntry, HighScoreEntry::kWriteFailed);
    EXPECT_EQ(outcome.fWhy, os::WriteFailure::kTooLarge);
    EXPECT_EQ(FileBytes(), old);

    const std::string noFolder = (fFolder / "Gone" / "scores.dat").string();
    EXPECT_EQ(RecordHighScore(noFolder, 700, "Lost", kDefault, &outcome), 0);
    EXPECT_EQ(outcome.fEntry, HighScoreEntry::kWriteFailed);
    EXPECT_EQ(outcome.fWhy, os::WriteFailure::kNoFolder);

    const auto entry = [](int n) {
        return n == 68 ? "[1] not written to [2] as [3]" : n == 67 ? "[1] kept [2]" : "R" + std::to_string(n);
    };
    const struct {
        HighScoreEntry fEntry;
        os::WriteFailure fWhy;
        const char* fExpected;
    } kTexts[] = {
        {HighScoreEntry::kEntered, os::WriteFailure::kNone, ""},
        {HighScoreEntry::kNotAmongBest, os::WriteFailure::kNone, ""},
        {HighScoreEntry::kFileKept, os::WriteFailure::kNone, "42 kept F"},
        {HighScoreEntry::kWriteFailed, os::WriteFailure::kDiskFull, "42 not written to F as R69"},
        {HighScoreEntry::kWriteFailed, os::WriteFailure::kNotWritable, "42 not written to F as R70"},
        {HighScoreEntry::kWriteFailed, os::WriteFailure::kNoFolder, "42 not written to F as R71"},
        {HighScoreEntry::kWriteFailed, os::WriteFailure::kTooLarge, "42 not written to F as R72"},
        {HighScoreEntry::kWriteFailed, os::WriteFailure::kOther, "42 not written to F as R73"},
    };
    for (const auto& t : kTexts)
        EXPECT_EQ(HighScoreFailureText({t.fEntry, t.fWhy}, 42, "F", entry), t.fExpected) << int(t.fEntry);
}

TEST_F(HighScoresTest, DefaultNameIsCut)
{
    const HighScoreTable table = ParseHighScores({}, std::string(50, 'd'));
    EXPECT_EQ(table[0].fName, std::string(31, 'd'));
}

} // namespace
