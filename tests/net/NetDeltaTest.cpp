// The state-delta message: when it goes whole and when as records, its size at the edge, and how a
// receiver applies it (a later record of the same entry wins; a damaged message changes nothing).
#include <gtest/gtest.h>

#include <vector>

#include "net/NetDelta.h"
#include "world/diplomacy/TDiplomacyMgr.h"

namespace {

constexpr size_t kN = kSyncValueCount; // 2204 values, 4408 bytes

// The remainder keeps each value within 0 to 976, so adding one in Changed cannot overflow, and
// the seed shifts the pattern.
std::vector<int16_t> Values(int seed)
{
    std::vector<int16_t> v(kN);
    for (size_t i = 0; i < kN; ++i) v[i] = int16_t((i * 31 + size_t(seed)) % 977);
    return v;
}

// Takes its vector by value, so the caller's base stays as it was. Stepping by two over an even
// block size touches separate entries for counts up to 1102 (indices 0 to 2202); a larger count
// would come round and raise the same entries again.
std::vector<int16_t> Changed(std::vector<int16_t> v, size_t count)
{
    for (size_t i = 0; i < count; ++i) v[i * 2 % kN] = int16_t(v[i * 2 % kN] + 1);
    return v;
}

TEST(NetDeltaTest, BuildsWholeOrRecordsByWhatIsSmaller)
{
    const std::vector<int16_t> base = Values(1);
    struct Row {
        const char* name;
        std::vector<int16_t> current;
        std::vector<int16_t> copy;
        uint8_t encoding;
        size_t length;
    };
    // A record costs 4 bytes and a whole value 2, after 36 bytes of header. 1101 records make 36 +
    // 4404 = 4440 bytes, under the 4444 of the whole block; 1102 make exactly 4444, and the tie
    // goes to the whole form. A copy that is empty or of another size cannot be compared entry by
    // entry, so that also goes whole.
    const std::vector<Row> table = {
        {"the first message", base, {}, kDeltaWhole, 36 + 2 * kN},
        {"nothing changed", base, base, kDeltaRecords, 36},
        {"one change", Changed(base, 1), base, kDeltaRecords, 40},
        {"1101 changes still as records", Changed(base, 1101), base, kDeltaRecords, 36 + 4 * 1101},
        {"1102 changes go whole", Changed(base, 1102), base, kDeltaWhole, 36 + 2 * kN},
        {"a copy of another size", base, std::vector<int16_t>(10), kDeltaWhole, 36 + 2 * kN},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        const NetMessage m = BuildDeltaMessage16(row.current, row.copy, 21);
        EXPECT_EQ(m.Type(), uint32_t(kMsgDiplomacyDelta));
        EXPECT_EQ(m.To(), kNetToAll);
        EXPECT_EQ(m.PhaseCode(), 21);
        EXPECT_EQ(m.U8At(kStateDeltaTarget), 0);
        EXPECT_EQ(m.U8At(kStateDeltaEncoding), row.encoding);
        EXPECT_EQ(m.Bytes().size(), row.length);
        EXPECT_EQ(m.Length(), row.length);
        EXPECT_EQ(CheckNetMessage(m.Bytes()), NetMsgCheck::kOk);
        // Applied to the copy (or to anything, when whole) it gives the current values.
        std::vector<int16_t> target = row.copy.size() == kN ? row.copy : std::vector<int16_t>(kN, -5);
        // Where the copy has another size the target starts filled with -5, a value the generated
        // data never holds, so an entry left unwritten would show in the comparison.
        EXPECT_TRUE(ApplyDeltaMessage(m, target));
        EXPECT_EQ(target, row.current);
    }
}

TEST(NetDeltaTest, RecordsInAscendingOrder)
{
    std::vector<int16_t> copy(kN, 0), current(kN, 0);
    // The higher index is set first, yet the message must list entry 7 before entry 900.
    current[900] = -3;
    current[7] = 12;
    const NetMessage m = BuildDeltaMessage16(current, copy, 2);
    ASSERT_EQ(m.Bytes().size(), 36u + 8u);
    EXPECT_EQ(m.U16At(36), 7);
    // Values are read back unsigned, so the cast is needed for -3, which otherwise reads as 65533.
    EXPECT_EQ(int16_t(m.U16At(38)), 12);
    EXPECT_EQ(m.U16At(40), 900);
    EXPECT_EQ(int16_t(m.U16At(42)), -3);
}

// A message of the record form with the given records.
NetMessage Records(const std::vector<std::pair<uint16_t, int16_t>>& records, uint8_t encoding = kDeltaRecords)
{
    // The zero fill leaves the target byte at 0, the one a receiver accepts here; the rows below
    // spoil one thing at a time.
    NetMessage m(std::vector<uint8_t>(36 + 4 * records.size(), 0));
    m.SetU32At(kNetHeaderType, kMsgDiplomacyDelta);
    m.SetLength(uint32_t(m.Bytes().size()));
    m.SetU8At(kStateDeltaEncoding, encoding);
    size_t at = 36;
    for (auto [index, value] : records) {
        m.SetI16At(at, int16_t(index));
        m.SetI16At(at + 2, value);
        at += 4;
    }
    return m;
}

TEST(NetDeltaTest, AppliesOrRefusesWhole)
{
    struct Row {
        const char* name;
        NetMessage message;
        bool applied;
        std::vector<int16_t> after; // the first four entries
    };
    NetMessage otherTarget = Records({{1, 9}});
    otherTarget.SetU8At(kStateDeltaTarget, 1);
    // Three bytes after the header are one and a half values.
    NetMessage oddWhole(std::vector<uint8_t>(36 + 3, 0));
    oddWhole.SetU32At(kNetHeaderType, kMsgDiplomacyDelta);
    oddWhole.SetLength(39);
    // 40 bytes arrive but the header claims 36, which alone would pass for a message without
    // records.
    NetMessage shortLength = Records({{1, 9}});
    shortLength.SetLength(36);
    NetMessage partRecord = Records({{1, 9}});
    partRecord.Bytes().push_back(0);
    // The length is brought up to 41 to match the bytes, so the refusal rests on the stray fifth
    // byte after the header.
    partRecord.SetLength(uint32_t(partRecord.Bytes().size()));
    std::vector<Row> table;
    table.push_back({"records in order, the later one wins", Records({{1, 9}, {3, -2}, {1, 4}}), true, {0, 4, 0, -2}});
    table.push_back({"no records", Records({}), true, {0, 0, 0, 0}});
    // Index kN is one past the last entry. The valid record before it must not be written either,
    // so entry 1 stays 0 instead of becoming 9.
    table.push_back({"an entry beyond the block", Records({{1, 9}, {uint16_t(kN), 5}}), false, {0, 0, 0, 0}});
    table.push_back({"another encoding", Records({{1, 9}}, 1), false, {0, 0, 0, 0}});
    table.push_back({"another target", otherTarget, false, {0, 0, 0, 0}});
    table.push_back({"a whole form of odd length", oddWhole, false, {0, 0, 0, 0}});
    table.push_back({"a length field short of what arrived", shortLength, false, {0, 0, 0, 0}});
    table.push_back({"a part of a record", partRecord, false, {0, 0, 0, 0}});
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        std::vector<int16_t> target(kN, 0);
        EXPECT_EQ(ApplyDeltaMessage(row.message, target), row.applied);
        EXPECT_EQ(std::vector<int16_t>(target.begin(), target.begin() + 4), row.after);
    }
}

TEST(NetDeltaTest, AWholeFormShorterThanTheBlockWritesItsPart)
{
    const std::vector<int16_t> part = {5, 6, 7};
    // The empty copy forces the whole form, here with just three values.
    const NetMessage m = BuildDeltaMessage16(part, {}, 0);
    std::vector<int16_t> target(kN, 1);
    EXPECT_TRUE(ApplyDeltaMessage(m, target));
    EXPECT_EQ(target[2], 7);
    // Entries past the end of the message keep what they held.
    EXPECT_EQ(target[3], 1);
    // Longer than the destination: refused, nothing written.
    std::vector<int16_t> small(2, 1);
    EXPECT_FALSE(ApplyDeltaMessage(m, small));
    EXPECT_EQ(small, (std::vector<int16_t>{1, 1}));
}

} // namespace
