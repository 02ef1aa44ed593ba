/*
 * Holds the lookups of the type registry: fields and methods by a linear scan within one type,
 * types by hashed name. A miss gives nullptr.
 */
#include "platform/engine/TypeRegistry.h"

namespace eng {

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    for (const auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry r;
    return r;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    // Ensure gives placeholder names a leading '<', so types seen but not registered by name stay
    // out.
    for (auto& t : storage_)
        if (t->name.empty() || t->name[0] != '<') out.push_back(t.get());
    return out;
}

}  // namespace eng
