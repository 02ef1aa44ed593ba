#pragma once
// What the engine knows of each component class: its name, how to make and copy one, the settings a scene may
// give it (fields), and the methods that scheduled calls and buttons may name. Registration is explicit, once
// per folder, so a static library never drops a type.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/FieldTraitsFwd.h"
#include "platform/engine/HookList.h"
#include "platform/engine/JsonDoc.h"
#include "platform/engine/Object.h"

namespace eng {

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

template <class M>
concept HasRemap = requires(M& m, const RemapTable& t) { FieldTraits<M>::Remap(m, t); };

// A value type read straight from a flat document: FromView sets the value and returns true, or returns false (or
// throws FieldError) leaving the message to FromJson, which reads the same value as a tree and says what is wrong.
template <class M>
concept HasFromView = requires(JsonView j, M& m, const RefResolver& r) {
    { FieldTraits<M>::FromView(j, m, r) } -> std::same_as<bool>;
};

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(Component&, const Json&, const RefResolver&)> set;
    std::function<void(Component&, JsonView, const RefResolver&)> setView;  // as `set`, from a flat document
    std::function<Json(const Component&)> get;
    // The field in place, for a reader that reads it every frame without going through Json (see Read).
    std::function<const void*(const Component&)> address;
    std::type_index valueType = typeid(void);
    std::function<void(Component&, const RemapTable&)> remap;  // empty when the field holds no reference
    std::function<std::size_t(const Component&)> size;         // lists only
    // What every scene that places the component must give the field, declared where the field is registered.
    bool required = false;      // a reference must be set; a list of them must hold no empty entry
    std::size_t atLeast = 0;    // a list needs this many entries
    std::string atLeastWhy;     // shown with a list that is too short

    // The value of `c`'s field when it is held as a V, else nullptr.
    template <class V>
    const V* Read(const Component& c) const {
        return valueType == typeid(V) ? static_cast<const V*>(address(c)) : nullptr;
    }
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
    // The loops that call this type's per-frame hooks on a run of its components; empty for a hook it lacks.
    HookList::Loop tickLoop = nullptr, fixedTickLoop = nullptr, guiLoop = nullptr;
    // Make a new component, or a copy of one, in the memory given (`size` bytes aligned to `align`, from the
    // scene's pool for the type); null when the class cannot be made that way.
    Component* (*create)(void* at) = nullptr;
    Component* (*clone)(void* at, const Component& original) = nullptr;
    std::size_t size = 0, align = 0;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;

    // Component::Is<T> answers kept per asked kind: -1 not asked yet, else 0 or 1.
    mutable std::vector<int8_t> kinds;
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
        if (Registered(name)) return *this;
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = FieldTraits<M>::Name();
        // Each of these holds no more than the member's offset, so none of them allocates.
        f.set = [member](Component& c, const Json& j, const RefResolver& r) {
            FieldTraits<M>::FromJson(j, static_cast<T&>(c).*member, r);
        };
        f.setView = [member](Component& c, JsonView j, const RefResolver& r) {
            M& m = static_cast<T&>(c).*member;
            if constexpr (HasFromView<M>) {
                try {
                    if (FieldTraits<M>::FromView(j, m, r)) return;
                } catch (const FieldError&) {
                }
            }
            FieldTraits<M>::FromJson(j.ToJson(), m, r);
        };
        f.get = [member](const Component& c) { return FieldTraits<M>::ToJson(static_cast<const T&>(c).*member); };
        f.address = [member](const Component& c) -> const void* { return &(static_cast<const T&>(c).*member); };
        f.valueType = typeid(M);
        if constexpr (HasRemap<M>)
            f.remap = [member](Component& c, const RemapTable& t) {
                FieldTraits<M>::Remap(static_cast<T&>(c).*member, t);
            };
        if constexpr (requires(const M& m) { m.size(); m.begin(); })
            if constexpr (!std::is_same_v<M, std::string>)
                f.size = [member](const Component& c) { return (static_cast<const T&>(c).*member).size(); };
        return Add(std::move(f));
    }

    // A setting read and written through the class's own getter and setter (a class that must hear of every
    // change to it). A value that does not fit leaves the setting as it was.
    template <class G, class S, class C, class D>
    TypeBuilder& Field(std::string name, G (C::*getter)() const, void (D::*setter)(S)) {
        static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<D, T>);
        using M = std::remove_cvref_t<S>;
        static_assert(std::is_same_v<std::remove_cvref_t<G>, M>);
        if (Registered(name)) return *this;
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = FieldTraits<M>::Name();
        f.set = [getter, setter](Component& c, const Json& j, const RefResolver& r) {
            T& t = static_cast<T&>(c);
            M m = (t.*getter)();
            FieldTraits<M>::FromJson(j, m, r);
            (t.*setter)(m);
        };
        f.setView = [getter, setter](Component& c, JsonView j, const RefResolver& r) {
            T& t = static_cast<T&>(c);
            M m = (t.*getter)();
            bool done = false;
            if constexpr (HasFromView<M>) {
                try {
                    done = FieldTraits<M>::FromView(j, m, r);
                } catch (const FieldError&) {
                }
            }
            if (!done) FieldTraits<M>::FromJson(j.ToJson(), m, r);
            (t.*setter)(m);
        };
        f.get = [getter](const Component& c) { return FieldTraits<M>::ToJson((static_cast<const T&>(c).*getter)()); };
        if constexpr (std::is_reference_v<G>) {
            f.address = [getter](const Component& c) -> const void* { return &(static_cast<const T&>(c).*getter)(); };
            f.valueType = typeid(M);
        }
        return Add(std::move(f));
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
    bool Registered(const std::string& name) {
        for (std::size_t i = 0; i < info_.fields.size(); ++i)
            if (info_.fields[i].name == name) {
                last_ = i;  // registering twice is harmless
                return true;
            }
        return false;
    }
    TypeBuilder& Add(FieldInfo f) {
        if (info_.fields.empty()) info_.fields.reserve(kFieldsReserved);
        info_.fields.push_back(std::move(f));
        last_ = info_.fields.size() - 1;
        return *this;
    }
    FieldInfo& Last(const char* demand) {
        if (last_ >= info_.fields.size()) throw std::logic_error(info_.name + ": " + demand + " before any field");
        return info_.fields[last_];
    }

    // Room for the fields of nearly every type at once, so registering one moves no field it registered before.
    static constexpr std::size_t kFieldsReserved = 16;
    TypeInfo& info_;
    std::size_t last_ = static_cast<std::size_t>(-1);
};

class TypeRegistry {
public:
    static TypeRegistry& Global();

    template <class T>
    TypeBuilder<T> Add(std::string name) {
        TypeInfo& info = Ensure<T>(name);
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
    // A type seen first where it is registered takes its name at once; one seen first elsewhere a placeholder.
    template <class T>
    TypeInfo& Ensure(std::string_view name = {}) {
        auto it = byType_.find(typeid(T));
        if (it != byType_.end()) return *it->second;
        auto info = std::make_unique<TypeInfo>();
        info->type = typeid(T);
        info->name = name.empty() ? std::string("<") + typeid(T).name() + ">" : std::string(name);
        info->hooks = HooksOf<T>();
        if constexpr ((HooksOf<T>() & kHookTick) != 0) info->tickLoop = &HookList::LoopOf<T, Hook::Tick>;
        if constexpr ((HooksOf<T>() & kHookFixedTick) != 0)
            info->fixedTickLoop = &HookList::LoopOf<T, Hook::FixedTick>;
        if constexpr ((HooksOf<T>() & kHookGui) != 0) info->guiLoop = &HookList::LoopOf<T, Hook::DrawGui>;
        info->size = sizeof(T);
        info->align = alignof(T);
        if constexpr (std::is_default_constructible_v<T>) info->create = [](void* at) -> Component* { return new (at) T(); };
        if constexpr (std::is_copy_constructible_v<T>)
            info->clone = [](void* at, const Component& c) -> Component* { return new (at) T(static_cast<const T&>(c)); };
        TypeInfo& ref = *info;
        byType_[typeid(T)] = &ref;
        byName_[ref.name] = &ref;
        storage_.push_back(std::move(info));
        return ref;
    }
    std::vector<std::unique_ptr<TypeInfo>> storage_;
    // Transparent, so a lookup by string_view builds no string.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::unordered_map<std::string, TypeInfo*, NameHash, std::equal_to<>> byName_;
};

template <class T>
T& SceneObject::Attach() {
    static_assert(std::is_base_of_v<Component, T>);
    const TypeInfo& type = TypeRegistry::Global().Of<T>();
    T* c = new (ComponentMemory(type)) T();
    Adopt(c, type);
    return *c;
}

template <class T>
T* SceneObject::FindInChildren() const {
    if (shownInTree_)
        if (auto* c = Find<T>()) return c;
    for (auto* ch : children_)
        if (auto* c = ch->FindInChildren<T>()) return c;
    return nullptr;
}

}  // namespace eng
