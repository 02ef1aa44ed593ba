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
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (auto& t : storage_)
        if (t->name.empty() || t->name[0] != '<') out.push_back(t.get());
    return out;
}

static const char* const kAlignNames[] = {"UpperLeft",  "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                          "MiddleRight", "LowerLeft",  "LowerCenter", "LowerRight"};

void FieldTraits<GuiStyle::Align>::FromJson(const Json& j, GuiStyle::Align& a, const RefResolver&) {
    for (int i = 0; i < 9; ++i)
        if (j.is_string() && j.get<std::string>() == kAlignNames[i]) {
            a = static_cast<GuiStyle::Align>(i);
            return;
        }
    throw FieldError("expected an alignment such as \"MiddleCenter\", got " + j.dump());
}

Json FieldTraits<GuiStyle::Align>::ToJson(GuiStyle::Align a) { return kAlignNames[static_cast<int>(a)]; }

void FieldTraits<GuiStyle>::FromJson(const Json& j, GuiStyle& s, const RefResolver& r) {
    if (!j.is_object()) throw FieldError("expected a style object, got " + j.dump());
    for (auto& [k, v] : j.items()) {
        if (k == "fontSize") FieldTraits<int>::FromJson(v, s.fontSize, r);
        else if (k == "color") FieldTraits<Vec4>::FromJson(v, s.color, r);
        else if (k == "alignment") FieldTraits<GuiStyle::Align>::FromJson(v, s.alignment, r);
        else if (k == "bold") FieldTraits<bool>::FromJson(v, s.bold, r);
        else if (k == "wordWrap") FieldTraits<bool>::FromJson(v, s.wordWrap, r);
        else throw FieldError("unknown style field \"" + k + "\"");
    }
}

Json FieldTraits<GuiStyle>::ToJson(const GuiStyle& s) {
    return Json{{"fontSize", s.fontSize},
                {"color", FieldTraits<Vec4>::ToJson(s.color)},
                {"alignment", FieldTraits<GuiStyle::Align>::ToJson(s.alignment)},
                {"bold", s.bold},
                {"wordWrap", s.wordWrap}};
}

}  // namespace eng
