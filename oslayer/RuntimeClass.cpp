// Runtime-class records: creation by record and lookup by class name.
#include "oslayer/RuntimeClass.h"

#include <map>
#include <string>

namespace os {

namespace {

// Registration fills one name-keyed map that lookup by name reads; creation and ancestry tests
// need only the record itself.
std::map<std::string, const RuntimeClass*, std::less<>>& Registry()
{
    // Built on first use, so registrars running during static initialisation can fill it in any
    // order.
    static std::map<std::string, const RuntimeClass*, std::less<>> registry;
    return registry;
}

} // namespace

const RuntimeClass Object::kRuntimeClass{"CObject", sizeof(Object), 0xFFFF, nullptr, nullptr, nullptr};

Object* RuntimeClass::CreateObject() const
{
    return fCreateObject ? fCreateObject() : nullptr;
}

bool RuntimeClass::IsDerivedFrom(const RuntimeClass* base) const
{
    // Starts at this record, so a class counts as derived from itself.
    for (const RuntimeClass* c = this; c; c = c->fBaseClass)
        if (c == base) return true;
    return false;
}

const RuntimeClass* RuntimeClass::FromName(std::string_view name)
{
    auto& registry = Registry();
    auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second;
}

void detail::RegisterClass(const RuntimeClass* cls)
{
    // A repeated name replaces the earlier record; only the pointer is kept, so the record must
    // outlive its lookups.
    Registry()[cls->fClassName] = cls;
}

} // namespace os
