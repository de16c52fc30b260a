// The archive: its string format at each length boundary, the object format byte for byte, round
// trips, and clean errors for truncated and damaged archives.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "oslayer/Archive.h"
#include "oslayer/Fs.h"
#include "oslayer/RuntimeClass.h"

namespace {

using Bytes = std::vector<uint8_t>;
using os::Archive;
using os::ArchiveError;

// A node of an object graph: a number and a reference to another node (not owned; the test frees
// every object the archive made through LoadedObjects).
class TArcNode : public os::Object {
public:
    // Pointer to this descriptor is what ReadObject takes to demand a particular class, so the
    // static_casts in these tests depend on passing the matching one or on knowing the stored
    // order.
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    void Serialize(Archive& ar) override
    {
        // The format holds no field names or tags, so both branches must handle the same fields in
        // the same order and widths. Writing fNext runs the next node's Serialize inside this one,
        // which puts a chain of nodes on disk nested rather than side by side.
        if (ar.IsStoring()) {
            ar.WriteU32(fValue);
            ar.WriteObject(fNext);
        } else {
            fValue = ar.ReadU32();
            // The cast holds because ReadObject is given the node class and refuses an object of
            // another class with kBadClass. A null reference comes back as nullptr and ends the
            // chain.
            fNext = static_cast<TArcNode*>(ar.ReadObject(&kRuntimeClass));
        }
    }
    uint32_t fValue = 0;
    TArcNode* fNext = nullptr;
};

// A second class, with schema 1, to see classes and schemas kept apart.
class TArcLabel : public os::Object {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    void Serialize(Archive& ar) override
    {
        // The label has no references, so it takes one index in the archive's map besides the one
        // for its class.
        if (ar.IsStoring())
            ar.WriteString(fText);
        else
            fText = ar.ReadString();
    }
    std::string fText;
};

// No schema is given here, and the archive then stores 65535 for the class. TArcLabel passes 1, so
// its two schema bytes differ and a mix-up of the two would show.
const os::RuntimeClass TArcNode::kRuntimeClass = os::DeclareClass<TArcNode, os::Object>("TArcNode");
const os::RuntimeClass TArcLabel::kRuntimeClass = os::DeclareClass<TArcLabel, os::Object>("TArcLabel", 1);
// Loading finds a class by its stored name, so each class has to be registered before an archive
// that names it is read. The registrars stand after the descriptors because statics in one source
// file are initialised in the order of their definitions.
const os::ClassRegistrar sRegisterTArcNode(TArcNode::kRuntimeClass);
const os::ClassRegistrar sRegisterTArcLabel(TArcLabel::kRuntimeClass);

// Runs the writer on a storing archive over memory and returns what reached the file. The file is
// declared before the archive, so it outlives it.
Bytes Stored(const std::function<void(Archive&)>& write)
{
    os::MemoryArchiveFile file;
    Archive ar(file, Archive::Mode::kStore);
    write(ar);
    // The archive buffers its output, so it is closed before the bytes are taken; otherwise the
    // tail could still be sitting in the buffer.
    ar.Close();
    return file.Bytes();
}

// LoadedObjects lists each object once, however many references lead to it, so a cycle such as a
// -> b -> a is freed without a double delete. The nodes themselves never delete fNext. Pointers
// obtained from the archive are dead after this call.
void FreeLoaded(const Archive& ar)
{
    for (os::Object* o : ar.LoadedObjects()) delete o;
}

// Runs a reader over bytes; returns the error kind, or -1 when it read without an error.
int ErrorOf(const Bytes& bytes, const std::function<void(Archive&)>& read)
{
    os::MemoryArchiveFile file(bytes);
    Archive ar(file, Archive::Mode::kLoad);
    int kind = -1;
    try {
        read(ar);
    } catch (const ArchiveError& e) {
        // Only ArchiveError is turned into a kind. Another exception, such as a failed allocation
        // for an absurd length, leaves this function and fails the calling test.
        kind = e.GetKind();
    }
    // Runs after an error too, since objects made before the damaged spot are already in the
    // archive's list and have no other owner.
    FreeLoaded(ar);
    return kind;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The bare characters, with no length and no terminator; callers spell out the length bytes
// themselves.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// ---- strings ----

TEST(ArchiveTest, StringLengthFormAtEachBoundary)
{
    struct LengthCase {
        size_t length;
        Bytes prefix;
    };
    // Up to 254 the length is one byte. From 255 it is 0xFF and a 16-bit number, low byte first:
    // 255 gives FF FF 00. The 16-bit values 0xFFFE and 0xFFFF are taken, one by the wide-character
    // marker and one to announce a 32-bit length, so the middle form ends at 65533. 70000 is
    // 0x11170, hence 70 11 01 00 after the three FF bytes.
    const LengthCase kCases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const auto& c : kCases) {
        std::string text(c.length, '\0');
        // A running alphabet rather than one repeated letter, so that lost or shifted characters
        // change the text.
        for (size_t i = 0; i < c.length; ++i) text[i] = static_cast<char>('a' + i % 26);
        const Bytes bytes = Stored([&](Archive& ar) { ar.WriteString(text); });
        // Has to stop the test on failure: the next check builds a range of prefix.size() bytes,
        // which would run past the end of a shorter result.
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size())), c.prefix) << c.length;
        // The size computed in advance must agree with what WriteString really puts out.
        EXPECT_EQ(Archive::StringLengthBytes(c.length), c.prefix.size()) << c.length;

        os::MemoryArchiveFile file(bytes);
        Archive ar(file, Archive::Mode::kLoad);
        EXPECT_EQ(ar.ReadString(), text) << c.length;
        EXPECT_EQ(ar.BytesLeft(), 0) << c.length;
    }
}

TEST(ArchiveTest, DamagedStringLengthsAreRefused)
{
    struct BadString {
        const char* name;
        Bytes bytes;
        int kind;
    };
    // A length is checked against what is left in the file. The 16-bit case claims 0x0100 = 256
    // characters and has one; the 4 GB case has none, and must end in kEndOfFile instead of an
    // attempt to fill such a string. The marker FF FE FF is complete, so it counts as damage and
    // not as a short file.
    const BadString kCases[] = {
        {"empty file", {}, ArchiveError::kEndOfFile},
        {"one-byte length past the end", {0x05, 'a', 'b'}, ArchiveError::kEndOfFile},
        {"16-bit length cut", {0xFF, 0x10}, ArchiveError::kEndOfFile},
        {"16-bit length past the end", {0xFF, 0x00, 0x01, 'a'}, ArchiveError::kEndOfFile},
        {"32-bit length of 4 GB", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, ArchiveError::kEndOfFile},
        {"32-bit length cut", {0xFF, 0xFF, 0xFF, 0x01}, ArchiveError::kEndOfFile},
        {"wide-character marker", {0xFF, 0xFE, 0xFF, 0x01, 'a', 0}, ArchiveError::kDamaged},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(ErrorOf(c.bytes, [](Archive& ar) { ar.ReadString(); }), c.kind) << c.name;
}

TEST(ArchiveTest, NumbersAndRawReads)
{
    const Bytes bytes = Stored([](Archive& ar) {
        ar.WriteU8(0x12);
        ar.WriteU16(0x3456);
        ar.WriteU32(0x789ABCDE);
    });
    // Numbers are stored low byte first whatever their width, with no padding between them.
    EXPECT_EQ(bytes, (Bytes{0x12, 0x56, 0x34, 0xDE, 0xBC, 0x9A, 0x78}));
    os::MemoryArchiveFile file(bytes);
    Archive ar(file, Archive::Mode::kLoad);
    EXPECT_EQ(ar.ReadU8(), 0x12);
    EXPECT_EQ(ar.ReadU16(), 0x3456);
    uint8_t out[8] = {};
    // Seven bytes were stored and three are read, so four of the eight asked for remain. Unlike
    // Read, the typed reads throw when they cannot be filled, as the next line checks.
    EXPECT_EQ(ar.Read(out, 8), 4u);  // a raw read stops short at the end without an error
    EXPECT_THROW(ar.ReadU8(), ArchiveError);
}

TEST(ArchiveTest, LargeTransfersCrossTheBuffer)
{
    // Several buffers and an odd remainder. The single byte written ahead of the block also keeps
    // its start off a buffer boundary, in storing and in loading.
    Bytes big(3 * Archive::kBufferSize + 17);
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7);
    const Bytes bytes = Stored([&](Archive& ar) {
        ar.WriteU8(1);
        ar.Write(big.data(), big.size());
    });
    ASSERT_EQ(bytes.size(), big.size() + 1);
    os::MemoryArchiveFile file(bytes);
    Archive ar(file, Archive::Mode::kLoad);
    EXPECT_EQ(ar.ReadU8(), 1);
    // Counts the bytes not yet handed to the caller, so what the archive has read ahead into its
    // buffer still belongs to it.
    EXPECT_EQ(ar.BytesLeft(), static_cast<int64_t>(big.size()));
    EXPECT_LE(ar.FilePosition(), static_cast<int64_t>(Archive::kBufferSize));  // the buffer is not counted
    Bytes back(big.size());
    ar.ReadExact(back.data(), back.size());
    EXPECT_EQ(back, big);
}

TEST(ArchiveTest, MemoryFileWritesOverAppendsAndFillsAGapWithZeros)
{
    struct Case {
        const char* name;
        Bytes before;
        int64_t at;
        Bytes written;
        Bytes after;
    };
    // Overwriting never shortens the file, and a write that runs over the end extends it. With {1}
    // and position 3, offsets 1 and 2 become zeros before 5 and 6 land. The last case shows that
    // the gap is filled by written bytes only: an empty write past the end leaves the size at 1.
    const Case kCases[] = {
        {"into an empty file", {}, 0, {1, 2}, {1, 2}},
        {"at the end", {1, 2}, 2, {3}, {1, 2, 3}},
        {"over the middle", {1, 2, 3, 4}, 1, {8, 9}, {1, 8, 9, 4}},
        {"over the end and on", {1, 2, 3}, 2, {8, 9, 7}, {1, 2, 8, 9, 7}},
        {"past the end", {1}, 3, {5, 6}, {1, 0, 0, 5, 6}},
        {"nothing past the end", {1}, 3, {}, {1}},
    };
    for (const Case& c : kCases) {
        os::MemoryArchiveFile file(c.before);
        // Seeking past the end is allowed and returns the position asked for; it does not grow the
        // file by itself.
        ASSERT_EQ(file.Seek(c.at), c.at) << c.name;
        EXPECT_EQ(file.Write(c.written.data(), c.written.size()), int64_t(c.written.size())) << c.name;
        EXPECT_EQ(file.Bytes(), c.after) << c.name;
        EXPECT_EQ(file.Tell(), c.at + int64_t(c.written.size())) << c.name;
    }
}

TEST(ArchiveTest, MemoryViewIsReadWhereItIsAndRefusesWriting)
{
    const Bytes bytes = Stored([](Archive& ar) {
        ar.WriteU16(0x1234);
        ar.WriteString("view");
    });
    os::MemoryViewArchiveFile file(bytes.data(), bytes.size());
    {
        Archive ar(file, Archive::Mode::kLoad);
        EXPECT_EQ(ar.ReadU16(), 0x1234);
        EXPECT_EQ(ar.ReadString(), "view");
        EXPECT_EQ(ar.BytesLeft(), 0);
        EXPECT_THROW(ar.ReadU8(), ArchiveError);
    }
    uint8_t one = 0;
    // The file classes report refusal through return values, -1 or false; exceptions come from the
    // archive above them.
    EXPECT_EQ(file.Write(&one, 1), -1);
    EXPECT_FALSE(file.SetSize(0));
    EXPECT_EQ(file.Seek(-1), -1);
    ASSERT_EQ(file.Seek(1), 1);
    EXPECT_EQ(file.Read(&one, 1), 1);
    // 0x1234 is stored as 34 12, so the byte at offset 1 is 0x12.
    EXPECT_EQ(one, 0x12);
    ASSERT_EQ(file.Seek(100), 100); // past the end: nothing more to read
    EXPECT_EQ(file.Read(&one, 1), 0);
    EXPECT_EQ(file.Size(), int64_t(bytes.size()));
}

TEST(ArchiveTest, AComparingStoreTellsWhetherExactlyTheKeptBytesWereWritten)
{
    const Bytes kept = Stored([](Archive& ar) {
        ar.WriteString(std::string(5000, 'k')); // more than one bufferful
        ar.WriteU32(7);
    });
    struct Case {
        const char* name;
        std::function<void(Archive&)> write;
        bool matches, all;
    };
    // Matches says that nothing written so far differs from the kept bytes; AllMatched also wants
    // every kept byte covered. The kept run is 3 + 5000 + 4 = 5007 bytes. Cut short, 5003 agree,
    // hence true and false. One byte too many has nothing to be compared with and counts as a
    // difference. With 4999 letters the length bytes already differ at offset 1, and the many
    // equal letters after it must not hide that.
    const Case kCases[] = {
        {"the same", [](Archive& ar) { ar.WriteString(std::string(5000, 'k')); ar.WriteU32(7); }, true, true},
        {"the last byte other", [](Archive& ar) { ar.WriteString(std::string(5000, 'k')); ar.WriteU32(8); },
         false, false},
        {"a byte at the start other", [](Archive& ar) { ar.WriteString(std::string(4999, 'k')); ar.WriteU32(7); },
         false, false},
        {"cut short", [](Archive& ar) { ar.WriteString(std::string(5000, 'k')); }, true, false},
        {"a byte too many", [](Archive& ar) { ar.WriteString(std::string(5000, 'k')); ar.WriteU32(7); ar.WriteU8(0); },
         false, false},
        {"nothing", [](Archive&) {}, true, false},
    };
    for (const Case& c : kCases) {
        os::ComparingArchiveFile file(kept.data(), kept.size());
        {
            Archive ar(file, Archive::Mode::kStore);
            c.write(ar);
            // The verdict is only complete once the last partly filled buffer has been handed to
            // the comparing file.
            ar.Close();
        }
        EXPECT_EQ(file.Matches(), c.matches) << c.name;
        EXPECT_EQ(file.AllMatched(), c.all) << c.name;
        uint8_t one = 0;
        // The comparing file takes writes only; a read is refused, not answered from the kept
        // bytes.
        EXPECT_EQ(file.Read(&one, 1), -1) << c.name;
    }
}

TEST(ArchiveTest, WrongDirectionIsAnError)
{
    os::MemoryArchiveFile file;
    Archive store(file, Archive::Mode::kStore);
    try {
        store.ReadU8();
        // FAIL returns from the test instead of throwing, so the handler below cannot swallow it.
        FAIL() << "read from a storing archive";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.GetKind(), ArchiveError::kIo);
    }
    Archive load(file, Archive::Mode::kLoad);
    EXPECT_THROW(load.WriteU8(1), ArchiveError);
}

// ---- objects ----

TEST(ArchiveTest, ObjectFormatByteForByte)
{
    TArcNode a, b;
    a.fValue = 0x11;
    b.fValue = 0x22;
    a.fNext = &b;
    b.fNext = &a;
    TArcLabel label;
    label.fText = "hi";
    const Bytes bytes = Stored([&](Archive& ar) {
        ar.WriteObject(&a);
        ar.WriteObject(&a);
        ar.WriteObject(nullptr);
        ar.WriteObject(&label);
    });
    // Classes and objects draw their indices from one sequence starting at 1, and 0 stands for
    // null. A 16-bit tag with the top bit set names a known class: 0x8001 is class 1, and a new
    // object follows. Without that bit it names a known object. FFFF brings a new class: schema,
    // name length, name. An object gets its index before its fields are written, which is why b
    // can refer to a as 2 while a is still unfinished.
    const Bytes expected = Concat({
        {0xFF, 0xFF, 0xFF, 0xFF, 0x08, 0x00}, Text("TArcNode"),  // new class, schema 65535: index 1
        {0x11, 0, 0, 0},                                         // a (index 2)
        {0x01, 0x80},                                            // b's class, seen before
        {0x22, 0, 0, 0},                                         // b (index 3)
        {0x02, 0x00},                                            // b.fNext = a, seen before
        {0x02, 0x00},                                            // a again
        {0x00, 0x00},                                            // null
        {0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00}, Text("TArcLabel"), // new class, schema 1: index 4
        {0x02, 'h', 'i'},                                        // label (index 5)
    });
    EXPECT_EQ(bytes, expected);

    os::MemoryArchiveFile file(bytes);
    Archive ar(file, Archive::Mode::kLoad);
    auto* a2 = static_cast<TArcNode*>(ar.ReadObject());
    ASSERT_NE(a2, nullptr);
    EXPECT_EQ(a2->fValue, 0x11u);
    ASSERT_NE(a2->fNext, nullptr);
    EXPECT_EQ(a2->fNext->fValue, 0x22u);
    EXPECT_EQ(a2->fNext->fNext, a2);  // the cycle comes back as a cycle
    // A repeated reference gives back the same pointer and makes no second object.
    EXPECT_EQ(ar.ReadObject(), a2);
    EXPECT_EQ(ar.ReadObject(), nullptr);
    auto* label2 = static_cast<TArcLabel*>(ar.ReadObject(&TArcLabel::kRuntimeClass));
    ASSERT_NE(label2, nullptr);
    EXPECT_EQ(label2->fText, "hi");
    // a, b and the label; the repeated reference and the null add nothing.
    EXPECT_EQ(ar.LoadedObjects().size(), 3u);
    FreeLoaded(ar);
}

TEST(ArchiveTest, IndicesPastTheShortFormUseTheLongTag)
{
    // 0x7FFF entries and more: the 16-bit tag 0x7FFF announces a 32-bit index.
    const size_t kCount = 0x8002;
    // The vector gets its full size at once, so the nodes stay at the addresses by which the
    // archive recognises them when they are written again.
    std::vector<TArcNode> nodes(kCount);
    for (size_t i = 0; i < kCount; ++i) nodes[i].fValue = static_cast<uint32_t>(i);
    const Bytes bytes = Stored([&](Archive& ar) {
        for (auto& n : nodes) ar.WriteObject(&n);
        ar.WriteObject(&nodes.back());
        ar.WriteObject(&nodes[3]);
    });
    // The last object has index kCount + 1 (the class took index 1).
    const Bytes tail(bytes.end() - 8, bytes.end());
    // Node i has index i + 2, so the last one, i = 0x8001, has 0x8003: tag 7FFF, then 03 80 00 00.
    // Node 3 has index 5 and still takes the two-byte form, so the form depends on the index and
    // not on how full the map is.
    EXPECT_EQ(tail, (Bytes{0xFF, 0x7F, 0x03, 0x80, 0x00, 0x00, 0x05, 0x00}));

    os::MemoryArchiveFile file(bytes);
    Archive ar(file, Archive::Mode::kLoad);
    std::vector<os::Object*> read;
    for (size_t i = 0; i < kCount; ++i) read.push_back(ar.ReadObject());
    EXPECT_EQ(static_cast<TArcNode*>(read.back())->fValue, kCount - 1);
    EXPECT_EQ(ar.ReadObject(), read.back());
    EXPECT_EQ(ar.ReadObject(), read[3]);
    FreeLoaded(ar);
}

// A saved game goes to disk as the game does it: the archive stores into memory, the file is written whole,
// and a load reads the whole file back into memory first.
TEST(ArchiveTest, DiskFileRoundTrip)
{
    // The process id keeps test runs at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("tv_archive_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "save.tlv").string();
    {
        os::MemoryArchiveFile file;
        Archive ar(file, Archive::Mode::kStore);
        ar.WriteString(std::string(300, 'x'));
        TArcLabel label;
        label.fText = "on disk";
        ar.WriteObject(&label);
        ar.Close();
        ASSERT_TRUE(os::WriteWholeFile(path, file.Bytes()));
    }
    {
        Bytes bytes;
        ASSERT_TRUE(os::ReadWholeFile(path, bytes));
        // The string takes 3 length bytes and 300 characters, the new class 6 bytes and its
        // 9-letter name, the label one length byte and 7 characters: 326 in all. Checked before
        // the vector is moved into the file.
        EXPECT_EQ(bytes.size(), 3u + 300 + 6 + 9 + 8);
        os::MemoryArchiveFile file(std::move(bytes));
        Archive ar(file, Archive::Mode::kLoad);
        EXPECT_EQ(ar.ReadString(), std::string(300, 'x'));
        auto* label = static_cast<TArcLabel*>(ar.ReadObject());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->fText, "on disk");
        EXPECT_THROW(ar.ReadU8(), ArchiveError);
        FreeLoaded(ar);
    }
    std::filesystem::remove_all(dir);
}

struct BadObject {
    const char* name;
    Bytes bytes;
    int kind;
};

TEST(ArchiveTest, DamagedObjectsAreRefused)
{
    // Class header alone, which takes index 1. Cases that add a value and a null reference after
    // it make a complete node with index 2.
    const Bytes nodeClass = Concat({{0xFF, 0xFF, 0xFF, 0xFF, 0x08, 0x00}, Text("TArcNode")});
    // In the long form the top bit of the 32-bit number marks a class, so 0x80000010 asks for
    // class 16 of a nearly empty map. The two cases whose index names the wrong sort of entry
    // begin with a sound node and fail on the second read; the others fail on the first. The last
    // case is well formed and is refused only because the reader asks for a TArcNode.
    const BadObject kCases[] = {
        {"unknown class", Concat({{0xFF, 0xFF, 0xFF, 0xFF, 0x08, 0x00}, Text("TUnknown")}), ArchiveError::kBadClass},
        {"wrong schema", Concat({{0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00}, Text("TArcNode")}), ArchiveError::kBadClass},
        {"schema 65535 for a schema-1 class", Concat({{0xFF, 0xFF, 0xFF, 0xFF, 0x09, 0x00}, Text("TArcLabel")}),
         ArchiveError::kBadClass},
        {"name longer than the class library allows", Concat({{0xFF, 0xFF, 0xFF, 0xFF, 0x40, 0x00}, Bytes(64, 'T')}),
         ArchiveError::kBadClass},
        {"name cut short", {0xFF, 0xFF, 0xFF, 0xFF, 0x08, 0x00, 'T', 'A'}, ArchiveError::kEndOfFile},
        {"class index never seen", {0x05, 0x80}, ArchiveError::kDamaged},
        {"class index zero", {0x00, 0x80}, ArchiveError::kDamaged},
        {"object index never seen", {0x07, 0x00}, ArchiveError::kDamaged},
        {"object index naming a class", Concat({nodeClass, {1, 0, 0, 0}, {0x00, 0x00}, {0x01, 0x00}}),
         ArchiveError::kDamaged},
        {"class index naming an object", Concat({nodeClass, {1, 0, 0, 0}, {0x00, 0x00}, {0x02, 0x80}}),
         ArchiveError::kDamaged},
        {"long index past the map", {0xFF, 0x7F, 0x10, 0x00, 0x00, 0x00}, ArchiveError::kDamaged},
        {"long class index past the map", {0xFF, 0x7F, 0x10, 0x00, 0x00, 0x80}, ArchiveError::kDamaged},
        {"object fields cut short", Concat({nodeClass, {1, 0}}), ArchiveError::kEndOfFile},
        {"tag cut short", {0xFF}, ArchiveError::kEndOfFile},
        {"an object of an unexpected class", Concat({{0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00}, Text("TArcLabel"), {0}}),
         ArchiveError::kBadClass},
    };
    for (const auto& c : kCases) {
        // The reader asks for the first object of the archive, then a second one.
        EXPECT_EQ(ErrorOf(c.bytes, [](Archive& ar) { ar.ReadObject(&TArcNode::kRuntimeClass); ar.ReadObject(); }), c.kind)
            << c.name;
    }
}

TEST(ArchiveTest, DeepNestingIsRefused)
{
    // A chain of objects each inside the one before, deeper than any real file.
    Bytes bytes = Concat({{0xFF, 0xFF, 0xFF, 0xFF, 0x08, 0x00}, Text("TArcNode"), {1, 0, 0, 0}});
    // Each round adds a known-class tag and a value of 1, and stands where the node before it has
    // its fNext. Reading recurses once for each level, so without a limit the file would decide
    // how much stack is used. The bytes are otherwise correct, so depth is the only ground for
    // kDamaged.
    for (int i = 0; i < Archive::kMaxObjectDepth + 10; ++i) bytes.insert(bytes.end(), {0x01, 0x80, 1, 0, 0, 0});
    bytes.insert(bytes.end(), {0x00, 0x00});
    EXPECT_EQ(ErrorOf(bytes, [](Archive& ar) { ar.ReadObject(); }), ArchiveError::kDamaged);

    // ... while a chain within the limit reads.
    Bytes fine = Concat({{0xFF, 0xFF, 0xFF, 0xFF, 0x08, 0x00}, Text("TArcNode"), {1, 0, 0, 0}});
    // The same layout with 101 nodes in all, closed by a null reference.
    for (int i = 0; i < 100; ++i) fine.insert(fine.end(), {0x01, 0x80, 1, 0, 0, 0});
    fine.insert(fine.end(), {0x00, 0x00});
    EXPECT_EQ(ErrorOf(fine, [](Archive& ar) { ar.ReadObject(); }), -1);
}

TEST(ArchiveTest, EveryTruncationGivesAnError)
{
    TArcNode a, b;
    a.fValue = 1;
    a.fNext = &b;
    TArcLabel label;
    label.fText = std::string(300, 'q');
    // b is already written inside a, so the last call stores just the two-byte index 3. The
    // 300-character label needs a three-byte length, which lets cuts fall inside that as well.
    const Bytes whole = Stored([&](Archive& ar) {
        ar.WriteString("header");
        ar.WriteObject(&a);
        ar.WriteObject(&label);
        ar.WriteObject(&b);
    });
    auto readAll = [](Archive& ar) {
        ar.ReadString();
        ar.ReadObject(&TArcNode::kRuntimeClass);
        ar.ReadObject(&TArcLabel::kRuntimeClass);
        ar.ReadObject(&TArcNode::kRuntimeClass);
    };
    // The uncut bytes must read without error first, or the failures below would prove nothing
    // about the cuts.
    EXPECT_EQ(ErrorOf(whole, readAll), -1);
    for (size_t n = 0; n < whole.size(); ++n) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<long>(n));
        // A cut at any place must show as kEndOfFile, not as kDamaged: a half-read tag or length
        // may not be interpreted. The longest cut leaves one byte of the final tag. Objects
        // completed or begun before the cut are freed by ErrorOf.
        EXPECT_EQ(ErrorOf(cut, readAll), ArchiveError::kEndOfFile) << "cut at " << n;
    }
}

} // namespace
