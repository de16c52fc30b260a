// Fuzz target for the archive reader: strings, numbers and objects of a few classes, directly and
// through a file stream (C strings, record lists). Every failure must be an os::ArchiveError or the
// stream's failed flag, never a crash, an overrun or a huge allocation.
// Built with -DTV_FUZZ_WRITE_SEEDS and a main, the same file writes the seed files.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/TPtrList.h"
#include "oslayer/Archive.h"
#include "oslayer/MessageBox.h"
#include "oslayer/RuntimeClass.h"
#include "platform/McAppStream.h"
#include "platform/TObject.h"

namespace {

// A node with a number and a reference to another node (not owned: the archive's list of loaded
// objects is what frees them).
class TFuzzNode : public os::Object {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    void Serialize(os::Archive& ar) override
    {
        if (ar.IsStoring()) {
            ar.WriteU32(fValue);
            ar.WriteObject(fNext);
        } else {
            fValue = ar.ReadU32();
            fNext = ar.ReadObject(&kRuntimeClass);
        }
    }
    uint32_t fValue = 0;
    os::Object* fNext = nullptr;
};

// A class of schema 1 holding a string in the archive's own format.
class TFuzzLabel : public os::Object {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    void Serialize(os::Archive& ar) override
    {
        if (ar.IsStoring())
            ar.WriteString(fText);
        else
            fText = ar.ReadString();
    }
    std::string fText;
};

// A game object: its fields through a file stream, including a record list.
class TFuzzRecord : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    void Write(TStream& s) const override
    {
        TObject::Write(s);
        s.WriteShort(fCode);
        s.WriteCString(fName);
        fRecords.Write(s);
    }
    void Read(TStream& s) override
    {
        TObject::Read(s);
        fCode = s.ReadShort();
        s.ReadCString(fName);
        fRecords.Read(s);
    }
    int16_t fCode = 0;
    char fName[16] = {};
    TSortedPtrList fRecords{6};
};

const os::RuntimeClass TFuzzNode::kRuntimeClass = os::DeclareClass<TFuzzNode, os::Object>("TFuzzNode");
const os::RuntimeClass TFuzzLabel::kRuntimeClass = os::DeclareClass<TFuzzLabel, os::Object>("TFuzzLabel", 1);
const os::RuntimeClass TFuzzRecord::kRuntimeClass = os::DeclareClass<TFuzzRecord, TObject>("TFuzzRecord");
const os::ClassRegistrar sRegisterTFuzzNode(TFuzzNode::kRuntimeClass);
const os::ClassRegistrar sRegisterTFuzzLabel(TFuzzLabel::kRuntimeClass);
const os::ClassRegistrar sRegisterTFuzzRecord(TFuzzRecord::kRuntimeClass);

// What the next value of the input is: one byte names it.
enum FuzzOp : uint8_t {
    kOpString, kOpShort, kOpLong, kOpAnyObject, kOpNode, kOpStreamCString, kOpStreamString,
    kOpStreamObject, kOpStreamRecords, kOpCount
};

constexpr int kMaxOps = 4096;

void ReadAll(os::Archive& ar)
{
    TArchiveHolder holder(&ar);
    TFileStream stream;
    stream.SetArchive(&holder);
    for (int i = 0; i < kMaxOps && ar.BytesLeft() > 0; ++i) {
        switch (ar.ReadU8() % kOpCount) {
        case kOpString: ar.ReadString(); break;
        case kOpShort: ar.ReadU16(); break;
        case kOpLong: ar.ReadU32(); break;
        case kOpAnyObject: ar.ReadObject(); break;
        case kOpNode: ar.ReadObject(&TFuzzNode::kRuntimeClass); break;
        case kOpStreamCString: {
            char buffer[8];
            stream.ReadCString(buffer);
            break;
        }
        case kOpStreamString: {
            std::string text;
            stream.ReadString(text);
            break;
        }
        case kOpStreamObject: {
            TObject* object = nullptr;
            stream.ReadObject(object);
            break;
        }
        case kOpStreamRecords: {
            TSortedPtrList records(6);
            records.Read(stream);
            break;
        }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    os::ClearShownMessageBoxes(); // what a message box of the last input left recorded
    os::MemoryArchiveFile file(data, size);
    os::Archive ar(file, os::Archive::Mode::kLoad);
    try {
        ReadAll(ar);
    } catch (const os::ArchiveError&) {
        // A damaged archive: the clean error the saved-game reader reports.
    }
    for (os::Object* o : ar.LoadedObjects()) delete o;
    return 0;
}

#ifdef TV_FUZZ_WRITE_SEEDS
#include <cstdio>
#include <functional>
#include <vector>

namespace {

void WriteSeed(const char* folder, const char* name, const std::function<void(os::Archive&)>& write)
{
    os::MemoryArchiveFile file;
    {
        os::Archive ar(file, os::Archive::Mode::kStore);
        write(ar);
        ar.Close();
    }
    const std::string path = std::string(folder) + "/" + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(file.Bytes().data(), 1, file.Bytes().size(), f);
        std::fclose(f);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const char* folder = argc > 1 ? argv[1] : ".";
    WriteSeed(folder, "strings", [](os::Archive& ar) {
        ar.WriteU8(kOpString);
        ar.WriteString("Talvorensia");
        ar.WriteU8(kOpString);
        ar.WriteString(std::string(300, 'x'));
        ar.WriteU8(kOpShort);
        ar.WriteU16(0xFFFE);
        ar.WriteU8(kOpLong);
        ar.WriteU32(1815);
    });
    WriteSeed(folder, "objects", [](os::Archive& ar) {
        TFuzzNode a, b;
        a.fValue = 1;
        b.fValue = 2;
        a.fNext = &b;
        b.fNext = &a;
        TFuzzLabel label;
        label.fText = "Rhine";
        ar.WriteU8(kOpNode);
        ar.WriteObject(&a);
        ar.WriteU8(kOpAnyObject);
        ar.WriteObject(&label);
        ar.WriteU8(kOpAnyObject);
        ar.WriteObject(&b);
        ar.WriteU8(kOpAnyObject);
        ar.WriteObject(nullptr);
    });
    WriteSeed(folder, "stream", [](os::Archive& ar) {
        TArchiveHolder holder(&ar);
        TFileStream s;
        s.SetArchive(&holder);
        TFuzzRecord record;
        record.fCode = 7;
        std::snprintf(record.fName, sizeof record.fName, "%s", "Bavaria");
        const uint8_t rec[6] = {1, 2, 3, 4, 5, 6};
        record.fRecords.Append(rec);
        record.fRecords.Append(rec);
        ar.WriteU8(kOpStreamObject);
        s.WriteObject(&record);
        ar.WriteU8(kOpStreamCString);
        s.WriteCString("abc");
        ar.WriteU8(kOpStreamString);
        s.WriteString("Prussia");
        ar.WriteU8(kOpStreamRecords);
        record.fRecords.Write(s);
    });
    return 0;
}
#endif
