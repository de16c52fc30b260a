// The object root: class records of the base classes, the assertion hook, Serialize and ShallowClone.
#include "platform/TObject.h"

#include "oslayer/Archive.h"
#include "oslayer/MessageBox.h"
#include "platform/McAppStream.h"

const os::RuntimeClass TObject::kRuntimeClass = os::DeclareClass<TObject, os::Object>("TObject", 1);
const os::RuntimeClass TDocument::kRuntimeClass = os::DeclareClass<TDocument, TObject>("TDocument");
const os::RuntimeClass TFileBasedDocument::kRuntimeClass =
    os::DeclareClass<TFileBasedDocument, TDocument>("TFileBasedDocument");
const os::RuntimeClass TArchiveHolder::kRuntimeClass = os::DeclareClass<TArchiveHolder, TObject>("TArchiveHolder");

static const os::ClassRegistrar sRegisterTObject(TObject::kRuntimeClass);
static const os::ClassRegistrar sRegisterTDocument(TDocument::kRuntimeClass);
static const os::ClassRegistrar sRegisterTFileBasedDocument(TFileBasedDocument::kRuntimeClass);
static const os::ClassRegistrar sRegisterTArchiveHolder(TArchiveHolder::kRuntimeClass);

namespace {
int32_t sAssertionCount = 0;
}

void ReportAssertion(const char* sourceName)
{
    // The game's hook has no effect; counting the calls lets tests see that a check fired.
    ++sAssertionCount;
}

void ReportAssertion(const char* sourceName, int line) { ReportAssertion(sourceName); }

int32_t ReportedAssertionCount() { return sAssertionCount; }

void ReportNilPointer(const char* sourceName)
{
    os::ShowMessageBox("Failure", "Nil Pointer", os::BoxKind::kWarning);
    ReportAssertion(sourceName);
}

void TObject::Serialize(os::Archive& ar)
{
    TArchiveHolder holder(&ar);
    TFileStream stream;
    stream.SetArchive(&holder);
    if (ar.IsLoading())
        Read(stream);
    else
        Write(stream);
}

TObject* TObject::ShallowClone() const
{
    // The copy constructor of the object's own class: every field copied, pointers shared.
    const os::RuntimeClass* cls = GetRuntimeClass();
    if (!cls || !cls->fCloneObject) return nullptr;
    return static_cast<TObject*>(cls->fCloneObject(*this));
}
