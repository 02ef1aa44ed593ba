#pragma once
// What the engine knows of each component class: its name, how to make and copy one, the settings a scene may
// give it (fields), and the methods that scheduled calls and buttons may name. Registration is explicit, once
// per folder, so a static library never drops a type.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Gui.h"

namespace eng {

using Json = nlohmann::json;

// A setting that does not fit its field; the scene loader adds the file and the object path.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Turns a reference written in a scene (an object path) into the object.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    virtual SceneObject* ResolveObject(std::string_view path) const = 0;
};

// Maps the objects of a template to the objects of its copy, so references inside a copy point into the copy.
struct RemapTable {
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    SceneObject* Map(SceneObject* o) const {
        auto it = objects.find(o);
        return it == objects.end() ? o : it->second;
    }
};

template <class M, class Enable = void>
struct FieldTraits;  // FromJson(json, M&, resolver), ToJson(const M&), Remap(M&, table), Name()

template <class M>
concept HasRemap = requires(M& m, const RemapTable& t) { FieldTraits<M>::Remap(m, t); };

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(Component&, const Json&, const RefResolver&)> set;
    std::function<Json(const Component&)> get;
    std::function<void(Component&, const RemapTable&)> remap;  // empty when the field holds no reference
    std::function<std::size_t(const Component&)> size;         // lists only
    // What every scene that places the component must give the field, declared where the field is registered.
    bool required = false;      // a reference must be set; a list of them must hold no empty entry
    std::size_t atLeast = 0;    // a list needs this many entries
    std::string atLeastWhy;     // shown with a list that is too short
};

struct MethodInfo {
    std::string name;
    std::function<void(Component&)> call;
    std::function<void(Component&, const std::string&)> callWithString;  // empty when it takes no argument
};

enum HookFlags : uint32_t {
    kHookTick = 1,
    kHookFixedTick = 2,
    kHookGui = 4,
    kHookRectChange = 8,
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    uint32_t hooks = 0;
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;
};

template <class T>
constexpr uint32_t HooksOf() {
    uint32_t h = 0;
    if constexpr (!std::is_same_v<decltype(&T::Tick), void (Component::*)()>) h |= kHookTick;
    if constexpr (!std::is_same_v<decltype(&T::FixedTick), void (Component::*)()>) h |= kHookFixedTick;
    if constexpr (!std::is_same_v<decltype(&T::DrawGui), void (Component::*)()>) h |= kHookGui;
    if constexpr (!std::is_same_v<decltype(&T::RectResized), void (Component::*)()>)
        h |= kHookRectChange;
    return h;
}

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        for (std::size_t i = 0; i < info_.fields.size(); ++i)
            if (info_.fields[i].name == name) {
                last_ = i;  // registering twice is harmless
                return *this;
            }
        FieldInfo f;
        f.name = name;
        f.typeName = FieldTraits<M>::Name();
        f.set = [member, name](Component& c, const Json& j, const RefResolver& r) {
            FieldTraits<M>::FromJson(j, static_cast<T&>(c).*member, r);
        };
        f.get = [member](const Component& c) { return FieldTraits<M>::ToJson(static_cast<const T&>(c).*member); };
        if constexpr (HasRemap<M>)
            f.remap = [member](Component& c, const RemapTable& t) {
                FieldTraits<M>::Remap(static_cast<T&>(c).*member, t);
            };
        if constexpr (requires(const M& m) { m.size(); m.begin(); })
            if constexpr (!std::is_same_v<M, std::string>)
                f.size = [member](const Component& c) { return (static_cast<const T&>(c).*member).size(); };
        info_.fields.push_back(std::move(f));
        last_ = info_.fields.size() - 1;
        return *this;
    }

    // The component cannot work without the reference registered last: every scene must set it (a list: every entry).
    TypeBuilder& Required() {
        FieldInfo& f = Last("Required");
        if (!f.remap) throw std::logic_error(info_.name + "." + f.name + ": only a reference can be required");
        f.required = true;
        return *this;
    }
    // The component indexes the list registered last up to `n` - 1: every scene must give it `n` entries or more.
    TypeBuilder& AtLeast(std::size_t n, std::string why) {
        FieldInfo& f = Last("AtLeast");
        if (!f.size) throw std::logic_error(info_.name + "." + f.name + ": only a list can need entries");
        f.atLeast = n;
        f.atLeastWhy = std::move(why);
        return *this;
    }

    template <class C>
    TypeBuilder& Method(std::string name, void (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        if (info_.FindMethod(name)) return *this;
        info_.methods.push_back({std::move(name), [fn](Component& c) { (static_cast<T&>(c).*fn)(); }, {}});
        return *this;
    }
    template <class C, class S>
        requires std::is_convertible_v<const std::string&, S>
    TypeBuilder& Method(std::string name, void (C::*fn)(S)) {
        static_assert(std::is_base_of_v<C, T>);
        if (info_.FindMethod(name)) return *this;
        info_.methods.push_back({std::move(name), [fn](Component& c) { (static_cast<T&>(c).*fn)(std::string()); },
                                 [fn](Component& c, const std::string& s) { (static_cast<T&>(c).*fn)(s); }});
        return *this;
    }

    const TypeInfo& info() const { return info_; }

private:
    FieldInfo& Last(const char* demand) {
        if (last_ >= info_.fields.size()) throw std::logic_error(info_.name + ": " + demand + " before any field");
        return info_.fields[last_];
    }

    TypeInfo& info_;
    std::size_t last_ = static_cast<std::size_t>(-1);
};

class TypeRegistry {
public:
    static TypeRegistry& Global();

    template <class T>
    TypeBuilder<T> Add(std::string name) {
        TypeInfo& info = Ensure<T>();
        if (info.name.empty() || info.name[0] == '<') {
            if (info.name != name) byName_.erase(info.name);
            info.name = name;
            byName_[info.name] = &info;
        }
        return TypeBuilder<T>(info);
    }

    // The type of T, registered under a placeholder name if no folder registered it (test fixtures).
    template <class T>
    const TypeInfo& Of() {
        return Ensure<T>();
    }
    const TypeInfo* Find(std::string_view name) const;
    std::vector<const TypeInfo*> All() const;

private:
    template <class T>
    TypeInfo& Ensure() {
        auto it = byType_.find(typeid(T));
        if (it != byType_.end()) return *it->second;
        auto info = std::make_unique<TypeInfo>();
        info->type = typeid(T);
        info->name = std::string("<") + typeid(T).name() + ">";
        info->hooks = HooksOf<T>();
        if constexpr (std::is_default_constructible_v<T>) info->create = [] { return std::make_unique<T>(); };
        if constexpr (std::is_copy_constructible_v<T>)
            info->clone = [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); };
        TypeInfo& ref = *info;
        byType_[typeid(T)] = &ref;
        byName_[ref.name] = &ref;
        storage_.push_back(std::move(info));
        return ref;
    }
    std::vector<std::unique_ptr<TypeInfo>> storage_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::unordered_map<std::string, TypeInfo*> byName_;
};

template <class T>
T& SceneObject::Attach() {
    static_assert(std::is_base_of_v<Component, T>);
    const TypeInfo& type = TypeRegistry::Global().Of<T>();
    auto c = std::make_unique<T>();
    T& ref = *c;
    Adopt(std::move(c), type);
    return ref;
}

template <class T>
T* SceneObject::FindInChildren() const {
    if (shownInTree_)
        if (auto* c = Find<T>()) return c;
    for (auto* ch : children_)
        if (auto* c = ch->FindInChildren<T>()) return c;
    return nullptr;
}

// ---- field traits for the engine's own value types ----

template <>
struct FieldTraits<bool> {
    static std::string Name() { return "bool"; }
    static void FromJson(const Json& j, bool& v, const RefResolver&) {
        if (!j.is_boolean()) throw FieldError("expected true or false, got " + j.dump());
        v = j.get<bool>();
    }
    static Json ToJson(bool v) { return v; }
};

template <>
struct FieldTraits<int> {
    static std::string Name() { return "int"; }
    static void FromJson(const Json& j, int& v, const RefResolver&) {
        if (!j.is_number_integer()) throw FieldError("expected an integer, got " + j.dump());
        auto x = j.get<int64_t>();
        if (x < INT32_MIN || x > INT32_MAX) throw FieldError("integer out of range: " + j.dump());
        v = static_cast<int>(x);
    }
    static Json ToJson(int v) { return v; }
};

template <>
struct FieldTraits<float> {
    static std::string Name() { return "float"; }
    static void FromJson(const Json& j, float& v, const RefResolver&) {
        if (!j.is_number()) throw FieldError("expected a number, got " + j.dump());
        v = j.get<float>();
    }
    static Json ToJson(float v) { return v; }
};

template <>
struct FieldTraits<std::string> {
    static std::string Name() { return "string"; }
    static void FromJson(const Json& j, std::string& v, const RefResolver&) {
        if (!j.is_string()) throw FieldError("expected a string, got " + j.dump());
        v = j.get<std::string>();
    }
    static Json ToJson(const std::string& v) { return v; }
};

template <>
struct FieldTraits<std::optional<std::string>> {
    static std::string Name() { return "string?"; }
    static void FromJson(const Json& j, std::optional<std::string>& v, const RefResolver&) {
        if (j.is_null()) v.reset();
        else if (j.is_string()) v = j.get<std::string>();
        else throw FieldError("expected a string or null, got " + j.dump());
    }
    static Json ToJson(const std::optional<std::string>& v) { return v ? Json(*v) : Json(nullptr); }
};

template <int N>
inline void VecFromJson(const Json& j, float* out) {
    if (!j.is_array() || j.size() != N) throw FieldError("expected " + std::to_string(N) + " numbers, got " + j.dump());
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) throw FieldError("expected numbers, got " + j.dump());
        out[i] = j[i].get<float>();
    }
}

template <>
struct FieldTraits<Vec2> {
    static std::string Name() { return "vec2"; }
    static void FromJson(const Json& j, Vec2& v, const RefResolver&) { VecFromJson<2>(j, &v.x); }
    static Json ToJson(const Vec2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldTraits<Vec3> {
    static std::string Name() { return "vec3"; }
    static void FromJson(const Json& j, Vec3& v, const RefResolver&) { VecFromJson<3>(j, &v.x); }
    static Json ToJson(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldTraits<Vec4> {
    static std::string Name() { return "vec4"; }
    static void FromJson(const Json& j, Vec4& v, const RefResolver&) { VecFromJson<4>(j, &v.x); }
    static Json ToJson(const Vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
};

template <>
struct FieldTraits<SceneObject*> {
    static std::string Name() { return "object"; }
    static void FromJson(const Json& j, SceneObject*& v, const RefResolver& r) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) throw FieldError("expected an object path, got " + j.dump());
        v = r.ResolveObject(j.get<std::string>());
        if (!v) throw FieldError("no object \"" + j.get<std::string>() + "\"");
    }
    static Json ToJson(SceneObject* v) { return v ? Json(v->Path()) : Json(nullptr); }
    static void Remap(SceneObject*& v, const RemapTable& t) { v = t.Map(v); }
};

template <>
struct FieldTraits<Transform*> {
    static std::string Name() { return "transform"; }
    static void FromJson(const Json& j, Transform*& v, const RefResolver& r) {
        SceneObject* o = nullptr;
        FieldTraits<SceneObject*>::FromJson(j, o, r);
        v = o ? &o->transform : nullptr;
    }
    static Json ToJson(Transform* v) { return v ? Json(v->object()->Path()) : Json(nullptr); }
    static void Remap(Transform*& v, const RemapTable& t) {
        if (v) v = &t.Map(v->object())->transform;
    }
};

// A reference to a component: written as the path of its object, which must carry one of that type.
template <class T>
struct FieldTraits<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static std::string Name() { return std::string("component:") + TypeRegistry::Global().Of<T>().name; }
    static void FromJson(const Json& j, T*& v, const RefResolver& r) {
        SceneObject* o = nullptr;
        FieldTraits<SceneObject*>::FromJson(j, o, r);
        if (!o) {
            v = nullptr;
            return;
        }
        v = o->Find<T>();
        if (!v)
            throw FieldError("object \"" + j.get<std::string>() + "\" has no " + TypeRegistry::Global().Of<T>().name);
    }
    static Json ToJson(T* v) { return v ? Json(v->object().Path()) : Json(nullptr); }
    static void Remap(T*& v, const RemapTable& t) {
        if (!v) return;
        SceneObject* o = t.Map(&v->object());
        if (o != &v->object()) v = o->Find<T>();
    }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static std::string Name() { return "list<" + FieldTraits<E>::Name() + ">"; }
    static void FromJson(const Json& j, std::vector<E>& v, const RefResolver& r) {
        if (!j.is_array()) throw FieldError("expected a list, got " + j.dump());
        std::vector<E> out(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                FieldTraits<E>::FromJson(j[i], out[i], r);
            } catch (const FieldError& e) {
                throw FieldError("entry " + std::to_string(i) + ": " + e.what());
            }
        }
        v = std::move(out);
    }
    static Json ToJson(const std::vector<E>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldTraits<E>::ToJson(e));
        return a;
    }
    static void Remap(std::vector<E>& v, const RemapTable& t)
        requires HasRemap<E>
    {
        for (auto& e : v) FieldTraits<E>::Remap(e, t);
    }
};

template <>
struct FieldTraits<GuiStyle::Align> {
    static std::string Name() { return "alignment"; }
    static void FromJson(const Json& j, GuiStyle::Align& a, const RefResolver&);
    static Json ToJson(GuiStyle::Align a);
};

// Written as {"fontSize": 40, "color": [1,1,1,1], "alignment": "MiddleCenter", "bold": true, "wordWrap": false}.
template <>
struct FieldTraits<GuiStyle> {
    static std::string Name() { return "style"; }
    static void FromJson(const Json& j, GuiStyle& s, const RefResolver& r);
    static Json ToJson(const GuiStyle& s);
};

}  // namespace eng
