// Byte streams: the bytes each typed operation writes and reads, memory-block growth, counting,
// padding, and refused lengths.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "oslayer/Archive.h"
#include "oslayer/MessageBox.h"
#include "platform/McAppStream.h"
#include "platform/TObject.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Runs a writer on a fresh memory stream and returns the bytes written up to the position.
Bytes WrittenBy(const std::function<void(TStream&)>& write)
{
    // The vector stands outside the stream, which only gets its address, so the written bytes can
    // be taken from it directly.
    Bytes block;
    THandleStream s;
    s.Init(&block, 16);
    write(s);
    // With a step of 16 the block grows past what is written, so it is cut to the position.
    // WriteShort(-2) leaves a 16-byte block with the position at 2, and just FE FF is returned.
    block.resize(static_cast<size_t>(s.GetPosition()));
    return block;
}

// One row pairs a writer with the bytes it must give. The memory stream test and the file stream
// test both use it, so a difference between the two formats shows as different expected bytes for
// the same call.
struct WriteCase {
    const char* name;
    std::function<void(TStream&)> write;
    Bytes expected;
};

TEST(StreamTest, TypedWritesGiveTheseBytes)
{
    // Numbers go out low byte first, and arguments wider than their field are cut without failing.
    // WriteByte differs from WriteChar: it stores the high half of a 16-bit value, so 0x1234 gives
    // 0x12, while WriteChar(0x1FF) gives 0xFF. Strings carry a 16-bit length and no terminator,
    // and a null C string is written like an empty one.
    const WriteCase kCases[] = {
        {"short -2", [](TStream& s) { s.WriteShort(-2); }, {0xFE, 0xFF}},
        {"short keeps low 16 bits", [](TStream& s) { s.WriteShort(0x12345); }, {0x45, 0x23}},
        {"long 1", [](TStream& s) { s.WriteLong(1); }, {0x01, 0x00, 0x00, 0x00}},
        {"long -2", [](TStream& s) { s.WriteLong(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"byte is bits 8-15", [](TStream& s) { s.WriteByte(0x1234); }, {0x12}},
        {"char is the low byte", [](TStream& s) { s.WriteChar(0x1FF); }, {0xFF}},
        {"boolean is the low byte", [](TStream& s) { s.WriteBoolean(0x100); }, {0x00}},
        {"cstring abc", [](TStream& s) { s.WriteCString("abc"); }, {0x03, 0x00, 'a', 'b', 'c'}},
        {"cstring empty", [](TStream& s) { s.WriteCString(""); }, {0x00, 0x00}},
        {"cstring null", [](TStream& s) { s.WriteCString(nullptr); }, {0x00, 0x00}},
        {"string empty", [](TStream& s) { s.WriteString(std::string()); }, {0x00, 0x00}},
        {"string xy", [](TStream& s) { s.WriteString("xy"); }, {0x02, 0x00, 'x', 'y'}},
        {"point h then v", [](TStream& s) { s.WritePoint({1, -1}); },
         {0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"point from", [](TStream& s) { s.WritePointFrom({2, 3}); }, {2, 0, 0, 0, 3, 0, 0, 0}},
        {"rect left top right bottom", [](TStream& s) { s.WriteRect({1, 2, 3, 4}); },
         {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}},
        {"rect2 same as rect", [](TStream& s) { s.WriteRect2({5, 6, 7, 8}); },
         {5, 0, 0, 0, 6, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0}},
        {"long from and long2", [](TStream& s) { s.WriteLongFrom(0x01020304); s.WriteLong2(5); },
         {4, 3, 2, 1, 5, 0, 0, 0}},
        {"pad at odd position", [](TStream& s) { s.WriteChar(9); s.WritePad(); }, {9, 0}},
        {"no pad at even position", [](TStream& s) { s.WriteShort(9); s.WritePad(); }, {9, 0}},
    };
    for (const auto& c : kCases) EXPECT_EQ(WrittenBy(c.write), c.expected) << c.name;
}

TEST(StreamTest, TypedReadsTakeTheseBytes)
{
    // The 42 bytes follow the order of the reads below: a short, a long, a byte, a char, a
    // boolean, the counted strings "abc" and "xy", a point and a rectangle. Adding or moving a
    // read means changing this block at the same place.
    Bytes block = {0xFE, 0xFF, 0x01, 0x00, 0x00, 0x80, 0x12, 0x07, 0x00, 0x03, 0x00, 'a', 'b', 'c',
                   0x02, 0x00, 'x', 'y', 1, 0, 0, 0, 2, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0, 9, 0, 0, 0, 10, 0, 0, 0};
    THandleStream s;
    s.Init(&block, 1);
    EXPECT_EQ(s.ReadShort(), -2);
    EXPECT_EQ(s.ReadLong(), static_cast<int32_t>(0x80000001u));
    // The preset low bits show that ReadByte replaces the whole value: the byte 0x12 goes to bits
    // 8-15 and the low half is cleared, giving 0x1200 and not 0x1255.
    int16_t byteValue = 0x55;
    s.ReadByte(byteValue);
    EXPECT_EQ(byteValue, 0x1200);
    EXPECT_EQ(s.ReadChar(), 7);
    EXPECT_FALSE(s.ReadBoolean());
    char text[8];
    // The stream holds no terminator, so the buffer starts without a zero byte. EXPECT_STREQ can
    // then match "abc" only if ReadCString ended the text itself.
    std::memset(text, 'z', sizeof text);
    s.ReadCString(text);
    EXPECT_STREQ(text, "abc");
    std::string str;
    s.ReadString(str);
    EXPECT_EQ(str, "xy");
    EXPECT_EQ(s.ReadPoint(), (Point{1, 2}));
    Rect r;
    s.ReadRect(r);
    EXPECT_EQ(r, (Rect{7, 8, 9, 10}));
    // This holds only if each read above consumed exactly its own size, so it also catches a read
    // that returned the right value but moved too far.
    EXPECT_TRUE(s.IsAtEnd());
    EXPECT_FALSE(s.Failed());
}

TEST(StreamTest, ReadByteOfHighByteIsNegativeShort)
{
    Bytes block = {0xFF};
    THandleStream s;
    s.Init(&block, 1);
    int16_t v = 0;
    s.ReadByte(v);
    // The cast is needed because v is negative here: as an int16_t, 0xFF00 is -256, which would
    // not compare equal to the positive constant.
    EXPECT_EQ(static_cast<uint16_t>(v), 0xFF00);
}

TEST(StreamTest, HandleStreamGrowsByItsStepAndFreeTrims)
{
    // Both writers put 12 bytes into a block of 10, once in a single call and once in pieces. The
    // third long is the one that crosses the end, since it covers bytes 8 to 11.
    struct GrowCase {
        const char* name;
        std::function<void(TStream&)> write;
    };
    const uint8_t twelve[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const GrowCase kCases[] = {
        {"one write of 12", [&](TStream& s) { s.WriteBytes(twelve, 12); }},
        {"three longs", [](TStream& s) { s.WriteLong(1); s.WriteLong(2); s.WriteLong(3); }},
    };
    for (const auto& c : kCases) {
        Bytes block(10, 0xAA);
        // The stream is made with new because Free ends its life. The block belongs to the test
        // and is looked at again afterwards.
        auto* s = new THandleStream;
        s->Init(&block, 256);
        EXPECT_EQ(s->GetSize(), 10) << c.name;
        c.write(*s);
        // Two bytes are missing but the step is 256, so the block goes from 10 to 266. Size and
        // position are separate things: the position stands at 12, after the last byte written.
        EXPECT_EQ(block.size(), 266u) << c.name;
        EXPECT_EQ(s->GetSize(), 266) << c.name;
        EXPECT_EQ(s->GetPosition(), 12) << c.name;
        // Free cuts the block back to the position, which removes the 254 spare bytes of the last
        // growth. A caller that moved the position back before Free would lose what lies after it.
        s->Free();
        EXPECT_EQ(block.size(), 12u) << c.name;
    }
}

TEST(StreamTest, HandleStreamGrowsByWhatIsNeededWhenMoreThanTheStep)
{
    Bytes block;
    THandleStream s;
    s.Init(&block, 4);
    const uint8_t data[20] = {};
    // The write needs 20 bytes and the step is only 4, so the block grows by the need itself.
    // GrowAmount gives the larger of the two: 4 for a need of 3, and 30 for a need of 30.
    s.WriteBytes(data, 20);
    EXPECT_EQ(s.GetSize(), 20);
    EXPECT_EQ(s.GrowAmount(3), 4);
    EXPECT_EQ(s.GrowAmount(30), 30);
}

TEST(StreamTest, HandleStreamSetSizeMovesThePositionBack)
{
    Bytes block(20, 0);
    THandleStream s;
    s.Init(&block, 1);
    s.SetPosition(15);
    // The position, 15, would lie beyond the new end, so SetSize pulls it to 8 as well as
    // shortening the block.
    s.SetSize(8);
    EXPECT_EQ(s.GetPosition(), 8);
    EXPECT_EQ(block.size(), 8u);
}

TEST(StreamTest, HandleStreamShortReadKeepsTheRestAndFails)
{
    // Starting at position 1, two of the five bytes asked for exist. They are copied, the position
    // stops at the end and the stream is marked as failed.
    Bytes block = {1, 2, 3};
    THandleStream s;
    s.Init(&block, 1);
    s.SetPosition(1);
    uint8_t out[5] = {9, 9, 9, 9, 9};
    s.ReadBytes(out, 5);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 3);
    EXPECT_EQ(out[2], 9);  // bytes beyond those copied are left as they were
    EXPECT_EQ(s.GetPosition(), 3);
    EXPECT_TRUE(s.Failed());
    EXPECT_EQ(s.ReadLong(), 0);  // a read past the end gives zero, not stale memory
}

TEST(StreamTest, HandleStreamWithoutBlockNeitherReadsNorWrites)
{
    THandleStream s;
    s.Init(nullptr, 16);
    // The count goes on from whatever was reported before, so the test compares against a value
    // taken here and not against a fixed number.
    const int32_t before = ReportedAssertionCount();
    s.WriteLong(5);
    EXPECT_GT(ReportedAssertionCount(), before);
    EXPECT_EQ(s.GetSize(), 0);
    EXPECT_EQ(s.ReadLong(), 0);
    EXPECT_TRUE(s.Failed());
}

TEST(StreamTest, HandleStreamBeyondPositionGapIsZeroFilled)
{
    Bytes block;
    THandleStream s;
    s.Init(&block, 1);
    s.SetPosition(4);
    // Writing one byte at position 4 of an empty block needs five bytes. With a step of 1 the
    // block becomes exactly that long, which lets the whole of it be compared.
    s.WriteChar(7);
    EXPECT_EQ(block, (Bytes{0, 0, 0, 0, 7}));
    s.SetPosition(-3);
    s.WriteChar(1);  // refused, not written before the block
    EXPECT_EQ(block, (Bytes{0, 0, 0, 0, 7}));
}

TEST(StreamTest, CountingStreamCountsWithoutKeeping)
{
    TCountingStream s;
    s.Init();
    // The size is the sum of the encoded lengths: 4 for the long, 2 for the short, and 2 + 2 for
    // the C string with its length word, 10 in all.
    s.WriteLong(1);
    s.WriteShort(2);
    s.WriteCString("ab");
    EXPECT_EQ(s.GetSize(), 10);
    EXPECT_EQ(s.GetPosition(), 10);
    s.SetPosition(50);
    EXPECT_EQ(s.GetPosition(), 10);  // never beyond the size
    s.SetPosition(3);
    // Four bytes from position 3 end at 7, still inside the counted 10, so overwriting adds
    // nothing to the size. It leaves the position at 7, which SetSize(4) then pulls back to 4.
    s.WriteLong(0);
    EXPECT_EQ(s.GetSize(), 10);
    s.SetSize(4);
    EXPECT_EQ(s.GetPosition(), 4);
    EXPECT_EQ(s.ReadLong(), 0);
    EXPECT_TRUE(s.Failed());  // a counting stream cannot be read
}

TEST(StreamTest, PadOperationsFollowThePosition)
{
    struct PadCase {
        int32_t position;
        int32_t padBytes;
    };
    // Padding brings an odd position to the next even one: 7 moves to 8 with one byte, while 8
    // stays where it is. Position 0 counts as even.
    const PadCase kCases[] = {{7, 1}, {8, 0}, {0, 0}, {1, 1}};
    for (const auto& c : kCases) {
        // The block reaches beyond the position, so the pad byte falls on existing data, and the
        // 0x55 filling makes the zero that WritePad stores visible.
        Bytes block(static_cast<size_t>(c.position) + 4, 0x55);
        THandleStream w;
        w.Init(&block, 1);
        w.SetPosition(c.position);
        w.WritePad();
        EXPECT_EQ(w.GetPosition(), c.position + c.padBytes) << c.position;
        if (c.padBytes) {
            EXPECT_EQ(block[static_cast<size_t>(c.position)], 0) << c.position;
        }
        THandleStream r;
        r.Init(&block, 1);
        r.SetPosition(c.position);
        // SkipPad has to move exactly as WritePad did from the same position, or a reader would
        // lose step with the writer after the first odd length.
        r.SkipPad();
        EXPECT_EQ(r.GetPosition(), c.position + c.padBytes) << c.position;
    }
}

// ---- lengths taken from the stream ----

struct CStringCase {
    const char* name;
    // The first two bytes are the length, low byte first, and the text follows.
    Bytes bytes;
    // The room in the buffer counts the terminator, so 4 holds at most three characters.
    int32_t bufferSize;
    const char* expected;
    bool failed;
    // The position expected afterwards tells whether the next read would start in the right place,
    // even when this one failed.
    int32_t consumed;
};

TEST(StreamTest, ReadCStringBoundsTheLength)
{
    // A text that is too long is still consumed whole: with a length of 5 and room for 4, "abc" is
    // kept and the position is 7, just before the X. A negative length, FE FF being -2, consumes
    // only the length itself. A truncated text keeps the characters that were there.
    const CStringCase kCases[] = {
        {"fits", {3, 0, 'a', 'b', 'c'}, 4, "abc", false, 5},
        {"empty", {0, 0}, 1, "", false, 2},
        {"too long for the buffer: cut, consumed, failed", {5, 0, 'a', 'b', 'c', 'd', 'e', 'X'}, 4, "abc", true, 7},
        {"negative length", {0xFE, 0xFF, 'a', 'b'}, 8, "", true, 2},
        {"truncated", {6, 0, 'a', 'b'}, 16, "ab", true, 4},
        {"no length at all", {7}, 16, "", true, 1},
    };
    for (const auto& c : kCases) {
        Bytes block = c.bytes;
        THandleStream s;
        s.Init(&block, 1);
        // Four bytes beyond the size passed to ReadCString act as a guard. The first of them must
        // still be 'z' after the read, whatever the length in the stream claimed.
        std::vector<char> buffer(static_cast<size_t>(c.bufferSize) + 4, 'z');
        s.ReadCString(buffer.data(), c.bufferSize);
        EXPECT_STREQ(buffer.data(), c.expected) << c.name;
        EXPECT_EQ(s.Failed(), c.failed) << c.name;
        EXPECT_EQ(s.GetPosition(), c.consumed) << c.name;
        EXPECT_EQ(buffer[static_cast<size_t>(c.bufferSize)], 'z') << c.name << ": wrote past the buffer";
    }
}

TEST(StreamTest, ReadStringRefusesNegativeAndTruncatedLengths)
{
    struct StringCase {
        const char* name;
        Bytes bytes;
        std::string expected;
        bool failed;
    };
    // The bytes 00 80 are -32768, which empties the string. FF 7F is 32767, of which just two
    // characters exist, so these are kept and the stream fails.
    const StringCase kCases[] = {
        {"fits", {2, 0, 'h', 'i'}, "hi", false},
        {"negative", {0x00, 0x80, 'h', 'i'}, "", true},
        {"longer than the stream", {0xFF, 0x7F, 'h', 'i'}, "hi", true},
    };
    for (const auto& c : kCases) {
        Bytes block = c.bytes;
        THandleStream s;
        s.Init(&block, 1);
        // The old text must not survive a refused length, so the string starts with something in
        // it.
        std::string text = "old";
        s.ReadString(text);
        EXPECT_EQ(text, c.expected) << c.name;
        EXPECT_EQ(s.Failed(), c.failed) << c.name;
    }
}

TEST(StreamTest, ReadBoundedStringCutsAndFails)
{
    Bytes block = WrittenBy([](TStream& s) { s.WriteString("abcdef"); s.WriteString("ab"); });
    THandleStream s;
    s.Init(&block, 1);
    std::string text;
    // The limit counts characters, with no place for a terminator, so 4 keeps "abcd". The rest of
    // the string is consumed too, which is why the second read finds the length of "ab".
    s.ReadBoundedString(text, 4);
    EXPECT_EQ(text, "abcd");
    EXPECT_TRUE(s.Failed());
    // The mark left by the cut string is cleared so that the last check speaks for the second read
    // alone.
    s.ClearFailed();
    s.ReadBoundedString(text, 4);
    EXPECT_EQ(text, "ab");
    EXPECT_FALSE(s.Failed());
}

// ---- the archive stream ----

Bytes StoredBy(const std::function<void(TStream&)>& write)
{
    // The file outlives the archive, the holder and the stream, which point to one another in that
    // order and go away in reverse at the end of the inner block. Its bytes are taken only after
    // the archive has been closed.
    os::MemoryArchiveFile file;
    {
        os::Archive ar(file, os::Archive::Mode::kStore);
        TArchiveHolder holder(&ar);
        TFileStream s;
        s.SetArchive(&holder);
        write(s);
        ar.Close();
    }
    return file.Bytes();
}

// A game-side object written through a file stream's object operations.
class TArcRecord : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    void Write(TStream& s) const override
    {
        // The base part goes first, and Read takes the same parts in the same order. A field added
        // to one of them has to be added to the other at the same place.
        TObject::Write(s);
        s.WriteShort(fCode);
        s.WriteString(fName);
    }
    void Read(TStream& s) override
    {
        TObject::Read(s);
        fCode = s.ReadShort();
        s.ReadString(fName);
    }
    int16_t fCode = 0;
    std::string fName;
};

const os::RuntimeClass TArcRecord::kRuntimeClass = os::DeclareClass<TArcRecord, TObject>("TArcRecord");
// This must stay below the definition of kRuntimeClass: objects at namespace scope in one source
// file are initialized in the order they are defined, and the registrar takes the record.
const os::ClassRegistrar sRegisterTArcRecord(TArcRecord::kRuntimeClass);

TEST(StreamTest, FileStreamStringsUseTheArchiveFormat)
{
    // Only WriteString changes its form here: "ab" takes a one-byte length, where the memory
    // stream writes two. A string written by one kind of stream therefore cannot be read by the
    // other.
    const WriteCase kCases[] = {
        {"empty string is one zero byte", [](TStream& s) { s.WriteString(std::string()); }, {0x00}},
        {"short string", [](TStream& s) { s.WriteString("ab"); }, {0x02, 'a', 'b'}},
        {"cstring keeps the 16-bit form", [](TStream& s) { s.WriteCString("abc"); }, {3, 0, 'a', 'b', 'c'}},
        {"numbers as on any stream", [](TStream& s) { s.WriteShort(-2); s.WriteLong(1); },
         {0xFE, 0xFF, 1, 0, 0, 0}},
    };
    for (const auto& c : kCases) EXPECT_EQ(StoredBy(c.write), c.expected) << c.name;
}

TEST(StreamTest, FileStreamReadsBackWhatItWrote)
{
    const Bytes bytes = StoredBy([](TStream& s) {
        s.WriteString("name");
        s.WriteCString("abc");
        s.WriteLong(-7);
        s.WriteRect({1, 2, 3, 4});
    });
    os::MemoryArchiveFile file(bytes);
    os::Archive ar(file, os::Archive::Mode::kLoad);
    TArchiveHolder holder(&ar);
    TFileStream s;
    s.SetArchive(&holder);
    std::string name;
    s.ReadString(name);
    // Four characters are just enough for "abc" and its terminator.
    char text[4];
    s.ReadCString(text);
    EXPECT_EQ(name, "name");
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(s.ReadLong(), -7);
    Rect r;
    s.ReadRect2(r);
    EXPECT_EQ(r, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(s.BytesLeft(), 0);
    EXPECT_FALSE(s.Failed());
    EXPECT_EQ(s.ReadLong(), 0);  // past the end: a short raw read fails the stream, no exception
    EXPECT_TRUE(s.Failed());
    EXPECT_THROW(s.ReadString(name), os::ArchiveError);  // the archive's own string read raises
}

TEST(StreamTest, FileStreamObjectsRoundTrip)
{
    TArcRecord record;
    record.fCode = -3;
    record.fName = "Bavaria";
    const Bytes bytes = StoredBy([&](TStream& s) {
        s.WriteObject(&record);
        // A null object is written as well, so that the second ReadObject has an entry of its own
        // to take.
        s.WriteObject(nullptr);
    });
    os::MemoryArchiveFile file(bytes);
    os::Archive ar(file, os::Archive::Mode::kLoad);
    TArchiveHolder holder(&ar);
    TFileStream s;
    s.SetArchive(&holder);
    TObject* back = nullptr;
    EXPECT_TRUE(s.ReadObject(back));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetRuntimeClass(), &TArcRecord::kRuntimeClass);
    EXPECT_EQ(static_cast<TArcRecord*>(back)->fCode, -3);
    EXPECT_EQ(static_cast<TArcRecord*>(back)->fName, "Bavaria");
    // The pointer starts as non-null, which shows that ReadObject sets it to null and does not
    // merely leave it alone.
    TObject* none = back;
    EXPECT_TRUE(s.ReadObject(none));  // a null object still reports success
    EXPECT_EQ(none, nullptr);
    // The object that was read belongs to the caller, who has to free it. The record that was
    // written is a local of the test.
    back->Free();
}

TEST(StreamTest, FileStreamWithoutArchiveWarnsAndTransfersNothing)
{
    os::ClearShownMessageBoxes();
    TFileStream s;
    s.WriteLong(3);
    EXPECT_EQ(s.ReadLong(), 0);
    EXPECT_TRUE(s.Failed());
    // Any non-null value will do here: the pointer is never followed by the test, and ReadObject
    // has to put null in its place.
    TObject* object = reinterpret_cast<TObject*>(&s);
    EXPECT_FALSE(s.ReadObject(object));
    EXPECT_EQ(object, nullptr);
    ASSERT_FALSE(os::ShownMessageBoxes().empty());
    EXPECT_EQ(os::ShownMessageBoxes().front().fTitle, "Failure");
    EXPECT_EQ(os::ShownMessageBoxes().front().fText, "Nil Pointer");
    EXPECT_EQ(os::ShownMessageBoxes().front().fKind, os::BoxKind::kWarning);
    os::ClearShownMessageBoxes();
}

TEST(StreamTest, UnsupportedOperationsOnlyReport)
{
    Bytes block;
    THandleStream s;
    s.Init(&block, 1);
    const int32_t before = ReportedAssertionCount();
    s.UnsupportedOperation(1);
    s.UnsupportedOperation2(1, 2);
    // Each call adds exactly one report and otherwise leaves the stream as it was, so the position
    // and the failed mark stay untouched.
    EXPECT_EQ(ReportedAssertionCount(), before + 2);
    EXPECT_EQ(s.GetPosition(), 0);
    EXPECT_FALSE(s.Failed());
}

TEST(StreamTest, StreamsHaveTheirClassRecords)
{
    struct ClassCase {
        const char* name;
        const os::RuntimeClass* cls;
    };
    const ClassCase kCases[] = {
        {"TStream", &TStream::kRuntimeClass},
        {"TFileStream", &TFileStream::kRuntimeClass},
        {"THandleStream", &THandleStream::kRuntimeClass},
        {"TCountingStream", &TCountingStream::kRuntimeClass},
    };
    for (const auto& c : kCases) {
        // The lookup by name has to give the very same record, not an equal one, because classes
        // are compared by the address of their record.
        EXPECT_EQ(os::RuntimeClass::FromName(c.name), c.cls) << c.name;
        EXPECT_EQ(c.cls->fSchema, 0xFFFFu) << c.name;
        os::Object* o = c.cls->CreateObject();
        ASSERT_NE(o, nullptr) << c.name;
        EXPECT_EQ(o->GetRuntimeClass(), c.cls) << c.name;
        // CreateObject hands out an os::Object, so the cast is needed to reach Free. It holds
        // because the stream classes in the table derive from TObject.
        static_cast<TObject*>(o)->Free();
    }
}

} // namespace
