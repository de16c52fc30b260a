// The root of every framework and game class: runtime class, persistence through a TStream,
// explicit Free and Clone; and the two abstract document classes the saved game derives from.
#pragma once

#include <cstdint>

#include "oslayer/RuntimeClass.h"

class TStream;

namespace os {
class Archive;
}

// The framework's assertion hook: code that finds a broken internal rule reports its source
// file's name ("McAppUI", "McAppStream", ...). It has no effect; execution goes on.
void ReportAssertion(const char* sourceName);
void ReportAssertion(const char* sourceName, int line);
// How many reports the hook has had since start-up (for tests; the game never looks).
int32_t ReportedAssertionCount();

// A null-pointer check that failed: the "Nil Pointer" warning box under "Failure", then the hook.
void ReportNilPointer(const char* sourceName);

class TObject : public os::Object {
public:
    static const os::RuntimeClass kRuntimeClass;   // schema 1
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    // The archive entry point: reads when the archive is loading, writes when it is storing.
    void Serialize(os::Archive& ar) override;
    virtual void Dump() const {}

    // Persistence: an override calls its base class first, then its own fields in a fixed order.
    virtual void Write(TStream& s) const {}
    virtual void Read(TStream& s) {}

    // Tears the object down and deletes it. Call as TObject::Free(p) or p->Free(); never delete.
    virtual void Free() { delete this; }
    // A new object equal to this one; classes that own other objects override it.
    virtual TObject* Clone() const { return ShallowClone(); }
    // A new object of the same class whose fields are copies of these (pointers shared). A class whose copy
    // constructor leaves out what it shares (a view's tree) puts that back in its override.
    virtual TObject* ShallowClone() const;

    // Free of a null object does nothing.
    static void Free(TObject* obj)
    {
        if (obj) obj->Free();
    }
};

class TArchiveHolder;

class TDocument : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    virtual void ReadDocument(TArchiveHolder& holder, int flag) {}
    virtual void WriteDocument(TArchiveHolder& holder, int flag) {}
};

class TFileBasedDocument : public TDocument {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
};

// Points a TFileStream at the class library's archive for one load or save.
class TArchiveHolder : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    explicit TArchiveHolder(os::Archive* archive = nullptr) : fArchive(archive) {}

    os::Archive* fArchive;
};
