// Runtime-class records and the root object of the class library the game was written against:
// every framework and game class can be made knowing only its class record, by pointer or by name.
#pragma once

#include <cstdint>
#include <new>
#include <string_view>
#include <type_traits>

namespace os {

class Archive;
class Object;

// One record per class, made once at start-up (see DeclareClass below).
struct RuntimeClass {
    const char* fClassName;                  // the class's own name, e.g. "TView"
    int32_t fObjectSize;                     // sizeof a full object of the class
    uint32_t fSchema;                        // 1 for TObject, 0xFFFF for every other game class
    Object* (*fCreateObject)();              // default-constructed object on the heap, or null
    Object* (*fCloneObject)(const Object&);  // member-wise copy of an object of exactly this class
    const RuntimeClass* fBaseClass;          // null at the root

    // A new default object of the class; null when the class is abstract or memory runs out.
    Object* CreateObject() const;
    bool IsDerivedFrom(const RuntimeClass* base) const;

    // The record registered under a class name (exact, case-sensitive), or null.
    static const RuntimeClass* FromName(std::string_view name);
};

// The class library's root object: a runtime class and the archive entry point.
class Object {
public:
    static const RuntimeClass kRuntimeClass;

    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    virtual ~Object() = default;

    virtual const RuntimeClass* GetRuntimeClass() const { return &kRuntimeClass; }
    virtual void Serialize(Archive& ar) {}
    virtual void AssertValid() const {}

    bool IsKindOf(const RuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
};

namespace detail {
void RegisterClass(const RuntimeClass* cls);
}

// Makes and registers the record of class T with base class Base. Use it to define a class's
// kRuntimeClass in its source file:
//     const os::RuntimeClass TView::kRuntimeClass = os::DeclareClass<TView, TObject>("TView");
// Abstract classes get no creation or clone function. constexpr, so that every record is filled in
// before any code runs (no order of start-up between source files to worry about).
template <class T, class Base>
constexpr RuntimeClass DeclareClass(const char* name, uint32_t schema = 0xFFFF)
{
    RuntimeClass cls{name, static_cast<int32_t>(sizeof(T)), schema, nullptr, nullptr, &Base::kRuntimeClass};
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        cls.fCreateObject = []() -> Object* { return new (std::nothrow) T(); };
    if constexpr (!std::is_abstract_v<T> && std::is_copy_constructible_v<T>)
        cls.fCloneObject = [](const Object& o) -> Object* {
            return new (std::nothrow) T(static_cast<const T&>(o));
        };
    return cls;
}

// Registers a record under its class name for RuntimeClass::FromName (the archive's object reader).
// One static registrar beside each class's record:
//     static const os::ClassRegistrar sRegisterTView(TView::kRuntimeClass);
struct ClassRegistrar {
    explicit ClassRegistrar(const RuntimeClass& cls) { detail::RegisterClass(&cls); }
};

} // namespace os
