// The object root: class records and their schemas, creation by record, Free, ShallowClone and the
// archive entry point.
#include <gtest/gtest.h>

#include <vector>

#include "oslayer/Archive.h"
#include "oslayer/MessageBox.h"
#include "platform/McAppStream.h"
#include "platform/TObject.h"

namespace {

// A persistent class that counts which persistence operation ran.
class TProbe : public TObject {
public:
    // Each class has one static record, and GetRuntimeClass returns its address, so the tests
    // identify a class by comparing record pointers and never names.
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    // Write and Read must mirror each other: the base part goes first, then fValue as one long.
    // Swapping the two steps in only one of them would make Read take its value from the wrong
    // place in the stream.
    void Write(TStream& s) const override
    {
        TObject::Write(s);
        ++sWrites;
        s.WriteLong(fValue);
    }
    void Read(TStream& s) override
    {
        TObject::Read(s);
        ++sReads;
        fValue = s.ReadLong();
    }
    void Free() override
    {
        ++sFrees;
        TObject::Free();
    }

    int32_t fValue = 0;
    TObject* fShared = nullptr;           // not owned
    std::vector<int>* fTable = nullptr;   // not owned

    // Static, so that a write by one probe and a read by another land in the same set, and so that
    // a count can still be read after its object has been freed. They carry over from test to
    // test, so a test that checks exact totals calls ResetCounts first.
    static inline int sWrites = 0;
    static inline int sReads = 0;
    static inline int sFrees = 0;
};

// The pure virtual Must keeps this class from being instantiated, which gives CreationByRecord a
// record whose CreateObject has to return null.
class TAbstractProbe : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    virtual void Must() = 0;
};

const os::RuntimeClass TProbe::kRuntimeClass = os::DeclareClass<TProbe, TObject>("TObjectTestProbe");
const os::RuntimeClass TAbstractProbe::kRuntimeClass =
    os::DeclareClass<TAbstractProbe, TObject>("TObjectTestAbstractProbe");
// Defined after the record it takes, since statics in one source file are initialised in order of
// definition. SchemasOfTheRootAndOtherClasses looks the probe up by name; the abstract probe gets
// no registrar, and no test looks it up.
const os::ClassRegistrar sRegisterTProbe(TProbe::kRuntimeClass);

void ResetCounts() { TProbe::sWrites = TProbe::sReads = TProbe::sFrees = 0; }

// The root has schema 1, while the other classes listed expect 65535, the largest 16-bit value.
// The probe gets it without naming a schema in its DeclareClass call.
TEST(ObjectTest, SchemasOfTheRootAndOtherClasses)
{
    struct SchemaCase {
        const char* name;
        const os::RuntimeClass* cls;
        uint32_t schema;
    };
    const SchemaCase kCases[] = {
        {"TObject", &TObject::kRuntimeClass, 1},
        {"TDocument", &TDocument::kRuntimeClass, 65535},
        {"TFileBasedDocument", &TFileBasedDocument::kRuntimeClass, 65535},
        {"TArchiveHolder", &TArchiveHolder::kRuntimeClass, 65535},
        {"TObjectTestProbe", &TProbe::kRuntimeClass, 65535},
    };
    for (const auto& c : kCases) {
        EXPECT_STREQ(c.cls->fClassName, c.name);
        EXPECT_EQ(c.cls->fSchema, c.schema) << c.name;
        // Compares addresses: the lookup must hand back the class's own record, not an equal copy.
        EXPECT_EQ(os::RuntimeClass::FromName(c.name), c.cls) << c.name;
        // TObject itself is in the table, so a class has to count as derived from itself.
        EXPECT_TRUE(c.cls->IsDerivedFrom(&TObject::kRuntimeClass)) << c.name;
    }
    EXPECT_EQ(TFileBasedDocument::kRuntimeClass.fBaseClass, &TDocument::kRuntimeClass);
    EXPECT_EQ(TObject::kRuntimeClass.fBaseClass, &os::Object::kRuntimeClass);
    EXPECT_EQ(TProbe::kRuntimeClass.fObjectSize, static_cast<int32_t>(sizeof(TProbe)));
    EXPECT_EQ(os::RuntimeClass::FromName("tobject"), nullptr);  // names are exact
}

TEST(ObjectTest, CreationByRecord)
{
    os::Object* made = TProbe::kRuntimeClass.CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(&TObject::kRuntimeClass));
    EXPECT_EQ(made->GetRuntimeClass(), &TProbe::kRuntimeClass);
    EXPECT_EQ(static_cast<TProbe*>(made)->fValue, 0);  // the default constructor and nothing else
    TObject::Free(static_cast<TObject*>(made));
    EXPECT_EQ(TAbstractProbe::kRuntimeClass.CreateObject(), nullptr);
}

TEST(ObjectTest, FreeOfNullDoesNothing)
{
    // CreationByRecord also frees a probe, so without the reset the total could be 2 here. The
    // null call must add nothing, and the static Free must reach the virtual override once for p.
    ResetCounts();
    TObject::Free(nullptr);
    auto* p = new TProbe;
    TObject::Free(p);
    EXPECT_EQ(TProbe::sFrees, 1);
}

TEST(ObjectTest, ShallowCloneSharesPointers)
{
    TObject shared;
    std::vector<int> table = {1, 2, 3};
    TProbe original;
    original.fValue = 42;
    original.fShared = &shared;
    original.fTable = &table;

    // TProbe overrides neither method, so Clone has to give the same result as ShallowClone: the
    // value 42 copied and both pointers still aimed at the original's targets. Each copy is freed
    // in the loop, while the original lives on the stack and is not.
    TObject* copies[] = {original.ShallowClone(), original.Clone()};
    for (TObject* copy : copies) {
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, &original);
        EXPECT_EQ(copy->GetRuntimeClass(), &TProbe::kRuntimeClass);
        auto* probe = static_cast<TProbe*>(copy);
        EXPECT_EQ(probe->fValue, 42);
        EXPECT_EQ(probe->fShared, &shared);
        EXPECT_EQ(probe->fTable, &table);
        copy->Free();
    }
}

TEST(ObjectTest, SerializeLoadingReadsAndStoringWrites)
{
    ResetCounts();
    os::MemoryArchiveFile file;
    {
        os::Archive ar(file, os::Archive::Mode::kStore);
        TProbe probe;
        probe.fValue = 0x01020304;
        probe.Serialize(ar);
        ar.Close();
    }
    EXPECT_EQ(TProbe::sWrites, 1);
    EXPECT_EQ(TProbe::sReads, 0);
    // The long is stored low byte first, so 0x01020304 becomes 4, 3, 2, 1. Exactly four bytes also
    // means that TObject::Write adds none of its own and that Serialize puts no class tag before
    // the data.
    EXPECT_EQ(file.Bytes(), (std::vector<uint8_t>{4, 3, 2, 1}));

    // Storing left the file position behind the data, so loading has to start again from the first
    // byte.
    file.Seek(0);
    os::Archive ar(file, os::Archive::Mode::kLoad);
    TProbe back;
    back.Serialize(ar);
    EXPECT_EQ(TProbe::sWrites, 1);
    EXPECT_EQ(TProbe::sReads, 1);
    EXPECT_EQ(back.fValue, 0x01020304);
}

TEST(ObjectTest, AssertionHookCountsAndNilPointerWarns)
{
    os::ClearShownMessageBoxes();
    // The count runs on across tests, so the checks use the difference from this starting value.
    const int32_t before = ReportedAssertionCount();
    ReportAssertion("McAppUI");
    ReportAssertion("WAssetMgr", 12);
    EXPECT_EQ(ReportedAssertionCount(), before + 2);
    EXPECT_TRUE(os::ShownMessageBoxes().empty());
    // Unlike the two plain reports above, this one also shows a message box, besides raising the
    // count by one.
    ReportNilPointer("McAppStream");
    EXPECT_EQ(ReportedAssertionCount(), before + 3);
    ASSERT_EQ(os::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(os::ShownMessageBoxes()[0].fTitle, "Failure");
    EXPECT_EQ(os::ShownMessageBoxes()[0].fText, "Nil Pointer");
    os::ClearShownMessageBoxes();
}

} // namespace
