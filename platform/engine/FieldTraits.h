/*
 * Converts single field values between JSON and C++, with one specialization per type. FromJson
 * reads a Json tree and throws FieldError with a message, while FromView reads a flat JsonView and
 * answers false, leaving the target as it was. Composite types build on simpler ones: a list calls
 * its element's traits, and transform and component references go through the object reference,
 * which asks the resolver for a path. ToJson gives the form the readers take, and Remap swaps
 * references by way of a table.
 */
#pragma once
// How the engine's own value types are read from a scene file's settings and written back, and how a reference
// is moved into a copy. A folder that registers a field of its own type adds its FieldTraits beside the type.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Gui.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/TypeRegistry.h"

namespace eng {

template <>
struct FieldTraits<bool> {
    static std::string Name() { return "bool"; }
    static void FromJson(const Json& j, bool& v, const RefResolver&) {
        if (!j.is_boolean()) throw FieldError("expected true or false, got " + j.dump());
        v = j.get<bool>();
    }
    // A false return says only that the value did not fit, without a message; v is assigned after
    // the check, so a refused value leaves it alone.
    static bool FromView(JsonView j, bool& v, const RefResolver&) {
        if (!j.is_boolean()) return false;
        v = j.boolean();
        return true;
    }
    static Json ToJson(bool v) { return v; }
};

template <>
struct FieldTraits<int> {
    static std::string Name() { return "int"; }
    static void FromJson(const Json& j, int& v, const RefResolver&) {
        if (!j.is_number_integer()) throw FieldError("expected an integer, got " + j.dump());
        auto x = j.get<int64_t>();
        // The value is held in 64 bits first, so that 2147483648, one past INT32_MAX, is refused
        // here rather than narrowed to a negative int.
        if (x < INT32_MIN || x > INT32_MAX) throw FieldError("integer out of range: " + j.dump());
        v = static_cast<int>(x);
    }
    static bool FromView(JsonView j, int& v, const RefResolver&) {
        if (!j.is_number_integer()) return false;
        // A view keeps signed and unsigned integers as separate kinds and is_number_integer()
        // admits both, so the kind decides which accessor reads the bits.
        const auto x = j.kind() == JsonView::Kind::Integer ? j.integer() : static_cast<int64_t>(j.unsignedInteger());
        if (x < INT32_MIN || x > INT32_MAX) return false;
        v = static_cast<int>(x);
        return true;
    }
    static Json ToJson(int v) { return v; }
};

template <>
struct FieldTraits<float> {
    static std::string Name() { return "float"; }
    static void FromJson(const Json& j, float& v, const RefResolver&) {
        // Integers count as numbers too, so a field written as 1 reads as 1.0f.
        if (!j.is_number()) throw FieldError("expected a number, got " + j.dump());
        v = j.get<float>();
    }
    static bool FromView(JsonView j, float& v, const RefResolver&) {
        if (!j.is_number()) return false;
        v = j.number<float>();
        return true;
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
    static bool FromView(JsonView j, std::string& v, const RefResolver&) {
        if (!j.is_string()) return false;
        // Copies the bytes out, since the view's text belongs to the document and the field may
        // outlive it.
        v = j.string();
        return true;
    }
    static Json ToJson(const std::string& v) { return v; }
};

template <>
struct FieldTraits<std::optional<std::string>> {
    static std::string Name() { return "string?"; }
    static void FromJson(const Json& j, std::optional<std::string>& v, const RefResolver&) {
        // Null is a value here, not an error: it empties the optional, which stays distinct from a
        // present string of no characters.
        if (j.is_null()) v.reset();
        else if (j.is_string()) v = j.get<std::string>();
        else throw FieldError("expected a string or null, got " + j.dump());
    }
    static bool FromView(JsonView j, std::optional<std::string>& v, const RefResolver&) {
        if (j.is_null()) v.reset();
        else if (j.is_string()) v = std::string(j.string());
        else return false;
        return true;
    }
    static Json ToJson(const std::optional<std::string>& v) { return v ? Json(*v) : Json(nullptr); }
};

// Writes N floats starting at out, so the caller's components must lie next to each other in
// memory. Each is stored as soon as it is checked: for N = 2, [5, "a"] throws with out[0] already
// 5.
template <int N>
inline void VecFromJson(const Json& j, float* out) {
    if (!j.is_array() || j.size() != N) throw FieldError("expected " + std::to_string(N) + " numbers, got " + j.dump());
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) throw FieldError("expected numbers, got " + j.dump());
        out[i] = j[i].get<float>();
    }
}

template <int N>
inline bool VecFromView(JsonView j, float* out) {
    if (!j.is_array() || j.size() != N) return false;
    // All entries are checked before the first is stored, so that a refusal at the last one still
    // leaves out untouched.
    for (int i = 0; i < N; ++i)
        if (!j[i].is_number()) return false;
    for (int i = 0; i < N; ++i) out[i] = j[i].number<float>();
    return true;
}

template <>
struct FieldTraits<Vec2> {
    static std::string Name() { return "vec2"; }
    // Passing the address of x relies on y following it directly; the larger vectors rely on the
    // same layout.
    static void FromJson(const Json& j, Vec2& v, const RefResolver&) { VecFromJson<2>(j, &v.x); }
    static bool FromView(JsonView j, Vec2& v, const RefResolver&) { return VecFromView<2>(j, &v.x); }
    static Json ToJson(const Vec2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldTraits<Vec3> {
    static std::string Name() { return "vec3"; }
    static void FromJson(const Json& j, Vec3& v, const RefResolver&) { VecFromJson<3>(j, &v.x); }
    static bool FromView(JsonView j, Vec3& v, const RefResolver&) { return VecFromView<3>(j, &v.x); }
    static Json ToJson(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldTraits<Vec4> {
    static std::string Name() { return "vec4"; }
    static void FromJson(const Json& j, Vec4& v, const RefResolver&) { VecFromJson<4>(j, &v.x); }
    static bool FromView(JsonView j, Vec4& v, const RefResolver&) { return VecFromView<4>(j, &v.x); }
    static Json ToJson(const Vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
};

// An object reference is written as the object's path, or null for none. A path that resolves to
// nothing is an error, so a null pointer after a successful read means that null was written.
template <>
struct FieldTraits<SceneObject*> {
    static std::string Name() { return "object"; }
    static void FromJson(const Json& j, SceneObject*& v, const RefResolver& r) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) throw FieldError("expected an object path, got " + j.dump());
        // Assigned before the check, so v is already null when the error for an unknown path is
        // thrown.
        v = r.ResolveObject(j.get<std::string>());
        if (!v) throw FieldError("no object \"" + j.get<std::string>() + "\"");
    }
    static bool FromView(JsonView j, SceneObject*& v, const RefResolver& r) {
        if (j.is_null()) {
            v = nullptr;
            return true;
        }
        if (!j.is_string()) return false;
        // Resolved into a local first, so that an unknown path leaves the old reference in v.
        SceneObject* o = r.ResolveObject(j.string());
        if (!o) return false;
        v = o;
        return true;
    }
    static Json ToJson(SceneObject* v) { return v ? Json(v->Path()) : Json(nullptr); }
    static void Remap(SceneObject*& v, const RemapTable& t) { v = t.Map(v); }
};

// A transform has no path of its own: it is written as the path of the object that holds it, and
// read back by resolving that object and taking the address of its member.
template <>
struct FieldTraits<Transform*> {
    static std::string Name() { return "transform"; }
    static void FromJson(const Json& j, Transform*& v, const RefResolver& r) {
        SceneObject* o = nullptr;
        FieldTraits<SceneObject*>::FromJson(j, o, r);
        // o is null here only when the JSON was null, since an unknown path has already thrown.
        v = o ? &o->transform : nullptr;
    }
    static bool FromView(JsonView j, Transform*& v, const RefResolver& r) {
        SceneObject* o = nullptr;
        if (!FieldTraits<SceneObject*>::FromView(j, o, r)) return false;
        v = o ? &o->transform : nullptr;
        return true;
    }
    static Json ToJson(Transform* v) { return v ? Json(v->object()->Path()) : Json(nullptr); }
    static void Remap(Transform*& v, const RemapTable& t) {
        // The null check comes first because the owner is reached through v. The table maps
        // objects, so the owner is mapped and its transform taken; Map must give an object for the
        // owner.
        if (v) v = &t.Map(v->object())->transform;
    }
};

// A reference to a component: written as the path of its object, which must carry one of that type.
template <class T>
struct FieldTraits<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    // The name includes the registered name of T, so T has to be known to the TypeRegistry.
    static std::string Name() { return std::string("component:") + TypeRegistry::Global().Of<T>().name; }
    static void FromJson(const Json& j, T*& v, const RefResolver& r) {
        SceneObject* o = nullptr;
        FieldTraits<SceneObject*>::FromJson(j, o, r);
        if (!o) {
            v = nullptr;
            return;
        }
        // The path names only the object, and the component is then looked up by type. v is
        // already null when the error below is thrown.
        v = o->Find<T>();
        if (!v)
            throw FieldError("object \"" + j.get<std::string>() + "\" has no " + TypeRegistry::Global().Of<T>().name);
    }
    static bool FromView(JsonView j, T*& v, const RefResolver& r) {
        SceneObject* o = nullptr;
        if (!FieldTraits<SceneObject*>::FromView(j, o, r)) return false;
        T* found = o ? o->Find<T>() : nullptr;
        // A null object is a valid empty reference; an object without a T is a refusal. Keeping
        // the result in a local until here preserves v in that case.
        if (o && !found) return false;
        v = found;
        return true;
    }
    static Json ToJson(T* v) { return v ? Json(v->object().Path()) : Json(nullptr); }
    static void Remap(T*& v, const RemapTable& t) {
        if (!v) return;
        SceneObject* o = t.Map(&v->object());
        // An object that maps to itself keeps the exact component pointer. Only when the table
        // gives another object is the component looked up there by type.
        if (o != &v->object()) v = o->Find<T>();
    }
};

// Lists work for any element type with traits, lists included, so nested lists read and write by
// recursion. Reading replaces the whole list and never merges with the old entries.
template <class E>
struct FieldTraits<std::vector<E>> {
    static std::string Name() { return "list<" + FieldTraits<E>::Name() + ">"; }
    static void FromJson(const Json& j, std::vector<E>& v, const RefResolver& r) {
        if (!j.is_array()) throw FieldError("expected a list, got " + j.dump());
        // Entries are read into a fresh list, so a failure part way leaves v as it was. Each
        // starts from its type's default, which matters for an element that keeps its absent
        // members, such as a GuiStyle.
        std::vector<E> out(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                FieldTraits<E>::FromJson(j[i], out[i], r);
            } catch (const FieldError& e) {
                // Prefixes the index, counted from 0, at each level of nesting: reading [1, "x"]
                // as integers gives: entry 1: expected an integer, got "x".
                throw FieldError("entry " + std::to_string(i) + ": " + e.what());
            }
        }
        v = std::move(out);
    }
    // Offered only where HasFromView holds for the element, since not every type has that reader:
    // GuiStyle has none.
    static bool FromView(JsonView j, std::vector<E>& v, const RefResolver& r)
        requires HasFromView<E>
    {
        if (!j.is_array()) return false;
        std::vector<E> out(j.size());
        for (std::size_t i = 0; i < out.size(); ++i)
            if (!FieldTraits<E>::FromView(j[i], out[i], r)) return false;
        v = std::move(out);
        return true;
    }
    static Json ToJson(const std::vector<E>& v) {
        // Starting from an explicit array makes an empty list come out as [] and not as null,
        // which FromJson would refuse.
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldTraits<E>::ToJson(e));
        return a;
    }
    // Present only for elements that can themselves be remapped; a list of plain numbers holds
    // nothing that points into a scene.
    static void Remap(std::vector<E>& v, const RemapTable& t)
        requires HasRemap<E>
    {
        for (auto& e : v) FieldTraits<E>::Remap(e, t);
    }
};

// The bodies stand in FieldTraits.cpp, next to the name table they share.
template <>
struct FieldTraits<GuiStyle::Align> {
    static std::string Name() { return "alignment"; }
    static void FromJson(const Json& j, GuiStyle::Align& a, const RefResolver&);
    static bool FromView(JsonView j, GuiStyle::Align& a, const RefResolver&);
    static Json ToJson(GuiStyle::Align a);
};

// Written as {"fontSize": 40, "color": [1,1,1,1], "alignment": "MiddleCenter", "bold": true, "wordWrap": false}.
template <>
struct FieldTraits<GuiStyle> {
    static std::string Name() { return "style"; }
    // Changes s in place, so the caller's values serve as defaults for absent members; an unknown
    // member name throws.
    static void FromJson(const Json& j, GuiStyle& s, const RefResolver& r);
    static Json ToJson(const GuiStyle& s);
};

}  // namespace eng
