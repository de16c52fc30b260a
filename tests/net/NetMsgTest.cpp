// The message layouts: one table gives, for every type the game sends, its length and each field's
// offset, width and count; the code's layouts must agree with it field for field, and a message built
// through the field accessors must carry each value at exactly those bytes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "net/NetBuilders.h"
#include "net/NetMsg.h"
#include "oslayer/Bytes.h"
#include "platform/McAppStream.h"

namespace {

// One expected field, spelled out by hand so that the table does not depend on the layouts it
// checks. The name is the key the tests look the field up by, and the offset counts from the
// message's first byte, header included.
struct F {
    const char* name;
    int offset;
    int width; // bytes of one element
    // A text counts its whole buffer, terminator included: 33 elements of width 1 hold at most 32
    // characters.
    int count;
};
// One message type as it must be. For a variable type the byte figure is the smallest length
// allowed, so type 2 is refused at 35 bytes and accepted at 40.
struct TypeCase {
    uint32_t type;
    uint32_t bytes;
    // A stamped message keeps its stamp from byte 16 on, which puts its payload at 24. The phase
    // flag goes with a phase code field at 24, and type 2 has that field there without being
    // stamped.
    bool variable, stamped, phase;
    std::vector<F> fields;
};

// Shared by the rows whose phase flag is set. The flag and the field are checked separately, so a
// new phase row needs both.
const F kPhaseF{"phase code", 24, 2, 1};

// Bytes that no field covers are padding: four-byte fields start on multiples of 4 and each length
// is a multiple of 4. Type 11 shows the sums: 28 + 23 x 2 = 74, 74 + 759 = 833, 833 + 759 = 1592,
// 1592 + 46 = 1638, rounded up to 1640. The 759 is 23 names of 33 bytes.
const std::vector<TypeCase> kTypes = {
    {1, 28, false, true, false, {{"player mask", 24, 4, 1}}},
    {2, 36, true, false, true, {kPhaseF, {"target", 32, 1, 1}, {"encoding", 33, 1, 1}}},
    {3, 24, false, true, false, {}},
    {8, 92, false, true, false, {{"slot", 24, 1, 1}, {"typed name", 25, 1, 33}, {"confirmed name", 58, 1, 33}}},
    {9, 100, false, true, false,
     {{"slot", 24, 1, 1}, {"player id", 28, 4, 1}, {"name", 32, 1, 33}, {"shown name", 65, 1, 33}}},
    {10, 68, false, true, true,
     {kPhaseF, {"slot", 28, 1, 1}, {"capital tile", 30, 2, 1}, {"province name", 32, 1, 33}}},
    {11, 1640, false, true, true,
     {kPhaseF, {"capital tiles", 28, 2, 23}, {"capital province names", 74, 1, 759}, {"country names", 833, 1, 759},
      {"port zones", 1592, 2, 23}}},
    {12, 284, false, true, false, {{"text", 24, 1, 256}, {"recipients mask", 280, 1, 1}, {"sender slot", 281, 1, 1}}},
    {13, 24, false, true, false, {}},
    {14, 104, false, true, false,
     {{"map seed", 24, 1, 33}, {"flat map", 57, 1, 1}, {"game name", 58, 1, 33}, {"game id", 92, 4, 1},
      {"game kind", 96, 4, 1}, {"difficulty", 100, 1, 1}, {"setting byte", 101, 1, 1}}},
    {15, 32, false, true, true, {kPhaseF, {"turn", 26, 2, 1}, {"slot", 28, 2, 1}}},
    {18, 28, false, true, false, {{"province", 24, 2, 1}, {"owner", 26, 2, 1}}},
    {19, 64, false, true, false, {{"great power", 24, 2, 1}, {"news record", 28, 1, 36}}},
    {20, 32, false, true, false, {{"country", 24, 2, 1}, {"amount", 28, 4, 1}}},
    {21, 1764, false, true, false,
     {{"great power", 24, 2, 1}, {"treasury", 28, 4, 1}, {"figure after trade figures", 32, 4, 1},
      {"banks 2-6", 36, 2, 115}, {"16 x 23 table", 268, 4, 368}, {"sales total", 1740, 4, 1},
      {"purchase total", 1744, 4, 1}, {"credit limit", 1748, 4, 1}, {"interest rate", 1752, 1, 1},
      {"interest", 1756, 4, 1}, {"debt counter", 1760, 1, 1}}},
    {22, 32, false, true, false, {{"great power", 24, 2, 1}, {"country", 26, 2, 1}, {"offer code", 28, 2, 1}}},
    {23, 32, false, true, false, {{"great power", 24, 2, 1}, {"accept", 26, 1, 1}, {"index", 28, 2, 1}}},
    {24, 996, false, true, true,
     {kPhaseF, {"bank 0", 28, 2, 161}, {"bank 1", 350, 2, 161}, {"war states", 672, 2, 161}}},
    {25, 280, false, true, true,
     {kPhaseF, {"great power", 28, 2, 1}, {"trade figure", 30, 2, 1}, {"ship counts", 32, 2, 14},
      {"stock", 60, 2, 23}, {"trade bids", 106, 2, 17}, {"bank 0", 140, 2, 23}, {"bank 1", 186, 2, 23},
      {"war states", 232, 2, 23}}},
    {26, 52, false, true, true,
     {kPhaseF, {"buyer", 28, 2, 1}, {"seller", 30, 2, 1}, {"quantity", 32, 2, 1}, {"price", 34, 2, 1},
      {"commodity", 36, 2, 1}, {"free merchant capacity", 38, 2, 7}}},
    {28, 40, false, true, true,
     {kPhaseF, {"first", 28, 2, 1}, {"second", 30, 2, 1}, {"fourth", 32, 2, 1}, {"fifth", 34, 2, 1},
      {"third", 36, 2, 1}, {"sixth", 38, 1, 1}}},
    {29, 32, false, true, true,
     {kPhaseF, {"kind", 28, 1, 1}, {"first", 29, 1, 1}, {"second", 30, 1, 1}, {"third", 31, 1, 1}}},
    {30, 36, false, true, true,
     {kPhaseF, {"answering power", 28, 1, 1}, {"first", 29, 1, 1}, {"second", 30, 1, 1}, {"kind", 31, 1, 1},
      {"side", 32, 1, 1}, {"yes", 33, 1, 1}}},
    {31, 32, false, true, false, {{"kind", 24, 4, 1}, {"value", 28, 4, 1}}},
    {32, 28, false, true, false, {{"kind", 24, 2, 1}, {"first", 26, 1, 1}, {"second", 27, 1, 1}}},
    {33, 28, false, true, false, {{"first", 24, 1, 1}, {"second", 25, 1, 1}, {"third", 26, 1, 1}}},
    {34, 28, false, true, false, {{"first", 24, 1, 1}, {"second", 26, 2, 1}}},
    {35, 68, false, true, true, {kPhaseF, {"tile", 28, 2, 1}, {"tile record", 32, 1, 36}}},
    {36, 200, false, true, true, {kPhaseF, {"province", 28, 2, 1}, {"province record", 32, 1, 164}}},
    {37, 52, false, true, false, {{"status words", 24, 4, 7}}},
    {38, 2068, false, true, false,
     {{"first province table", 24, 2, 384}, {"province byte table", 792, 1, 384},
      {"second province table", 1176, 2, 384}, {"value a", 1944, 4, 1}, {"value b", 1948, 4, 1},
      {"value c", 1952, 2, 1}, {"following block", 1956, 1, 112}}},
    {39, 36, false, true, false, {{"country", 24, 4, 1}, {"first", 28, 4, 1}, {"second", 32, 4, 1}}},
    {43, 28, false, true, false, {{"request", 24, 1, 1}, {"sender power", 25, 1, 1}, {"meeting", 26, 1, 1}}},
    {44, 396, false, true, true,
     {kPhaseF, {"great power", 28, 2, 1}, {"figure a", 32, 4, 1}, {"figure b", 36, 4, 1}, {"treasury", 40, 4, 1},
      {"first 30 figures", 46, 2, 30}, {"next 9 figures", 106, 2, 9}, {"ship counts", 124, 2, 14},
      {"32-bit figure", 152, 4, 1}, {"16-bit figure", 156, 2, 1}, {"stock", 158, 2, 23},
      {"building capacities", 204, 2, 16}, {"second building array", 236, 2, 16}, {"last 16-bit figure", 268, 2, 1},
      {"order amounts", 272, 4, 23}, {"population", 364, 2, 1}, {"population figure", 368, 4, 1},
      {"population a", 372, 2, 1}, {"population b", 374, 2, 1}, {"population c", 376, 2, 1},
      {"untrained", 378, 2, 3}, {"trained", 384, 2, 3}, {"expert", 390, 2, 3}}},
    {45, 76, false, true, true, {kPhaseF, {"minor nation", 28, 2, 1}, {"war states", 30, 2, 23}}},
    {46, 28, true, true, true, {kPhaseF}},
    {47, 28, true, true, true, {kPhaseF}},
    {48, 28, true, true, true, {kPhaseF}},
    {49, 28, true, true, true, {kPhaseF}},
    {50, 28, true, true, true, {kPhaseF}},
};

TEST(NetMsgLayout, EveryTypeHasItsLengthAndEveryFieldItsOffset)
{
    for (const TypeCase& c : kTypes) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        const NetMsgLayout* layout = FindNetMsgLayout(c.type);
        // The lines below read through the pointer, so a missing layout has to end the test here
        // instead of being noted and passed over.
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->bytes, c.bytes);
        EXPECT_EQ(layout->variable, c.variable);
        EXPECT_EQ(layout->stamped, c.stamped);
        EXPECT_EQ(layout->phase, c.phase);
        // The loop below looks only for the names expected, so this count is what catches a field
        // the layout has and the table lacks. The order of the fields is not compared.
        ASSERT_EQ(layout->fields.size(), c.fields.size());
        for (size_t i = 0; i < c.fields.size(); ++i) {
            const F& want = c.fields[i];
            const NetField* got = FindNetField(*layout, want.name);
            ASSERT_NE(got, nullptr) << want.name;
            EXPECT_EQ(got->offset, want.offset) << want.name;
            EXPECT_EQ(int(got->ElementBytes()), want.width) << want.name;
            EXPECT_EQ(got->count, want.count) << want.name;
            // Every field lies in the payload of its message.
            EXPECT_GE(got->offset, c.stamped ? 24 : 16) << want.name;
            EXPECT_LE(got->End(), c.bytes) << want.name;
        }
        // Fields never overlap.
        std::set<int> taken;
        // The set holds every byte already claimed by a field of this type. Inserting a byte a
        // second time gives false, so even an overlap of one byte is reported, under the name of
        // the later field.
        for (const NetField& f : layout->fields)
            for (size_t b = f.offset; b < f.End(); ++b) EXPECT_TRUE(taken.insert(int(b)).second) << f.name;
    }
    // The reserved numbers and those outside 1-50 have no layout; every other number has one.
    std::set<uint32_t> listed;
    for (const TypeCase& c : kTypes) listed.insert(c.type);
    // The range runs past both ends on purpose: 0, 51 and 52 must have no layout, just like the
    // unlisted numbers between 1 and 50.
    for (uint32_t t = 0; t <= 52; ++t) EXPECT_EQ(FindNetMsgLayout(t) != nullptr, listed.count(t) == 1) << t;
    // Catches what the loop above cannot see: a layout numbered above 52, or one type entered
    // twice.
    EXPECT_EQ(AllNetMsgLayouts().size(), kTypes.size());
}

// A value per element, different in every element and every field, written through the accessors and
// read back from the raw bytes at the table's offsets.
TEST(NetMsgLayout, ValuesLandAtTheirBytes)
{
    for (const TypeCase& c : kTypes) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        const NetMsgLayout& layout = *FindNetMsgLayout(c.type);
        NetMessage m(layout);
        // A new message has the type's full length, or the smallest one for a variable type, and
        // already carries its type at byte 0 and its length at byte 12. It must pass the check
        // before any field is set.
        EXPECT_EQ(m.Bytes().size(), c.bytes);
        EXPECT_EQ(os::LoadU32LE(m.Bytes().data()), c.type);
        EXPECT_EQ(os::LoadU32LE(m.Bytes().data() + 12), c.bytes);
        EXPECT_EQ(CheckNetMessage(m.Bytes()), NetMsgCheck::kOk);
        // Each type starts from its own value. For type 18 that is 17586, which goes to bytes
        // 24-25 as the province; the owner at 26 then gets 17586 + 7919 = 25505.
        uint32_t seed = c.type * 977;
        for (const F& f : c.fields) {
            const NetField& field = *FindNetField(layout, f.name);
            // The whole field is written before any of it is read back, so an element that spills
            // over its neighbour shows up. As 31 is odd, one-byte elements repeat a value only
            // after 256 steps.
            for (int i = 0; i < f.count; ++i) m.Set(field, int64_t(seed + 31u * uint32_t(i)), size_t(i));
            for (int i = 0; i < f.count; ++i) {
                // The address comes from the table's offset and width, not from the accessor, so a
                // mistake shared by writing and reading through the accessors cannot hide.
                const uint8_t* at = m.Bytes().data() + f.offset + f.width * i;
                const uint32_t want = seed + 31u * uint32_t(i);
                const uint32_t got = f.width == 1 ? at[0] : f.width == 2 ? os::LoadU16LE(at) : os::LoadU32LE(at);
                // Values wider than the field must keep their low bytes: in type 29 the kind is
                // given 36252 (0x8D9C) and holds 0x9C. Width 4 has its own case because shifting a
                // 32-bit value by 32 is undefined.
                const uint32_t mask = f.width == 4 ? 0xFFFFFFFFu : (1u << (8 * f.width)) - 1;
                ASSERT_EQ(got, want & mask) << f.name << " element " << i;
            }
            seed += 7919;
        }
        // Stamping comes last and is done to unstamped types too. The bytes read here lie below
        // 24, where the first field of any row starts, so no field value is disturbed.
        m.Stamp(5);
        EXPECT_EQ(os::LoadU32LE(m.Bytes().data() + 16), 0x74696D65u); // 'time'
        EXPECT_EQ(int8_t(m.Bytes()[20]), 5);
    }
}

TEST(NetMsgLayout, TextsAreCutToTheirBufferAndAlwaysTerminated)
{
    NetMessage table(*FindNetMsgLayout(kMsgCountryTable));
    // A 32-character country name fills its 33-byte slot whole and does not run into the next one.
    const NetField slot1{"country 1", uint16_t(netf::kTableCountryNames.offset + 33), NetFieldKind::kText, 33};
    const NetField slot2{"country 2", uint16_t(netf::kTableCountryNames.offset + 66), NetFieldKind::kText, 33};
    // The later slot is filled first, so that a name running out of slot 1 would overwrite it and
    // be seen.
    table.SetText(slot2, "Next");
    // Of the 40 characters 32 stay, and the 33rd byte is left for the terminator.
    table.SetText(slot1, std::string(40, 'A'));
    EXPECT_EQ(table.GetText(slot1), std::string(32, 'A'));
    EXPECT_EQ(table.GetText(slot2), "Next");

    NetMessage text(*FindNetMsgLayout(kMsgText));
    text.SetText(netf::kTextText, std::string(300, 'x'));
    EXPECT_EQ(text.GetText(netf::kTextText).size(), 255u);
    // Byte 279 is the last of the text buffer; the recipients mask follows at 280, so a terminator
    // one place further on would land in it.
    EXPECT_EQ(text.Bytes()[24 + 255], 0);
    // A received text without a terminator reads no further than its buffer.
    for (int i = 0; i < 256; ++i) text.Bytes()[24 + size_t(i)] = 'y';
    // All 256 bytes are now filled, the terminator's place too, yet the last one is still not
    // counted as text.
    EXPECT_EQ(text.GetText(netf::kTextText).size(), 255u);
}

TEST(NetMsgLayout, ReceivedBlocksAreChecked)
{
    // Builds a block whose stated length and real size can differ. Under 16 bytes there is no room
    // for the header and the block stays all zero, so the 10-byte case also shows that the size is
    // judged before the type.
    const auto block = [](uint32_t type, uint32_t length, size_t size) {
        std::vector<uint8_t> b(size, 0);
        if (size >= 16) {
            os::StoreU32LE(b.data(), type);
            os::StoreU32LE(b.data() + 12, length);
        }
        return b;
    };
    struct Case {
        std::vector<uint8_t> bytes;
        NetMsgCheck want;
    };
    // Each case breaks one rule at a time. Type 3 stating 28 in 24 bytes contradicts itself, while
    // 28 in 28 is consistent but wrong for a fixed type of 24. The last case is a variable type
    // with matching lengths, so only the upper limit can refuse it.
    const Case cases[] = {
        {block(3, 24, 24), NetMsgCheck::kOk},
        {block(3, 24, 10), NetMsgCheck::kTooShort},
        {block(3, 28, 24), NetMsgCheck::kLengthMismatch},
        {block(3, 28, 28), NetMsgCheck::kWrongLength},
        {block(5, 24, 24), NetMsgCheck::kUnknownType}, // reserved
        {block(51, 24, 24), NetMsgCheck::kUnknownType},
        {block(0, 24, 24), NetMsgCheck::kUnknownType},
        {block(47, 27, 27), NetMsgCheck::kTooShort},
        {block(47, 28, 28), NetMsgCheck::kOk},
        {block(47, 4000, 4000), NetMsgCheck::kOk},
        {block(2, 35, 35), NetMsgCheck::kTooShort},
        {block(2, 40, 40), NetMsgCheck::kOk},
        {block(47, uint32_t(kNetMaxMessageBytes + 1), kNetMaxMessageBytes + 1), NetMsgCheck::kTooLong},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckNetMessage(c.bytes), c.want) << int(c.want);
}

TEST(NetMsgBuilders, DestinationCodesGiveTheHeadersTo)
{
    NetBuilderContext().fSlotPlayerId = [](int slot) -> std::optional<int64_t> {
        if (slot == 2) return 0x5000;
        if (slot == 3) return -1;
        if (slot == 4) return -2;
        return std::nullopt;
    };
    EXPECT_EQ(NetTargetFor(kDestAllAndLocal), 0u);
    EXPECT_EQ(NetTargetFor(kDestAll), 0u);
    EXPECT_EQ(NetTargetFor(kDestHost), 0xFFFFFFFFu);
    EXPECT_EQ(NetTargetFor(2), 0x5000u);
    // A slot whose id is -1 is addressed exactly like the host: -1 as 32 bits is 0xFFFFFFFF.
    EXPECT_EQ(NetTargetFor(3), 0xFFFFFFFFu);
    // No target must stay distinct from target 0, which addresses everybody; otherwise a message
    // for a departed player would go to all.
    EXPECT_FALSE(NetTargetFor(4).has_value()); // gone
    EXPECT_FALSE(NetTargetFor(5).has_value()); // nobody
    EXPECT_FALSE(NetTargetFor(7).has_value());
    NetBuilderContext() = {};
}

TEST(NetMsgBuilders, PhaseStampedMessagesCarryThePhaseCodeAndTheSender)
{
    // The values 17 and 3 are not zero, so a builder that failed to ask the context could not pass
    // by leaving the bytes empty.
    NetBuilderContext().fPhaseCode = [] { return int16_t(17); };
    NetBuilderContext().fSenderSlot = [] { return 3; };
    NetMessage deal = MakeNetMessage(kMsgTradeDeal);
    EXPECT_EQ(deal.PhaseCode(), 17);
    EXPECT_EQ(deal.SenderSlot(), 3);
    NetMessage owner = MakeNetMessage(kMsgProvinceOwner);
    // The province lies at byte 24, the place of the phase code in phase types. A code written
    // there regardless of type would read as province 17.
    EXPECT_EQ(owner.Get(netf::kOwnerProvince), 0); // no phase code where the province goes
    NetMessage delta = MakeNetMessage(kMsgDiplomacyDelta);
    EXPECT_EQ(delta.U32At(16), 0u); // no stamp
    NetBuilderContext() = {};
}

} // namespace

// A stream message carries one block: a stream too large for the largest message, or a type that is no
// stream's, makes no message and nothing is sent.
TEST(NetMsg, AStreamTooLargeForOneMessageOrOfAFixedTypeIsNotSent)
{
    // The content alone is already the largest size allowed, so the header is what takes the
    // message over the limit.
    const std::vector<uint8_t> big(kNetMaxMessageBytes, 1);
    auto tooLarge = [&big](TStream& s) { s.WriteBytes(big.data(), int32_t(big.size())); };
    auto small = [](TStream& s) { s.WriteLong(7); };
    EXPECT_TRUE(MakeStreamMessage(kMsgUnitsStream, kDestAll, tooLarge).Bytes().empty());
    EXPECT_FALSE(SendStreamMessage(kMsgUnitsStream, kDestAll, tooLarge));
    // The content is small here, so the type is the only reason for refusal. An empty message is
    // how the builder reports that it made none.
    EXPECT_TRUE(MakeStreamMessage(kMsgProceed, kDestAll, small).Bytes().empty());
    // The counterpart that succeeds: the same type with one long of 4 bytes, giving the header
    // plus 4.
    const NetMessage fits = MakeStreamMessage(kMsgUnitsStream, kDestAll, small);
    EXPECT_EQ(fits.Bytes().size(), kStreamMsgHeaderBytes + 4);
}
