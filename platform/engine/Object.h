#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Turn.h"

namespace eng {

class Engine;
class Scene;
class SceneObject;
class Component;
class Collider;
struct TypeInfo;

enum class Axes { Local, World };

class Transform {
public:
    SceneObject* object() const { return owner_; }
    inline Transform* parent() const;

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p) {
        localPosition_ = p;
        MarkChanged(kPlaceWrite);
    }
    void setLocalRotation(const Quat& q) {
        localRotation_ = q;
        MarkChanged(kTurnWrite);
    }
    void setLocalScale(const Vec3& s) {
        localScale_ = s;
        MarkChanged(kPlaceWrite);
    }

    // Change tracking: every write of a local value, and a new parent, counts one more change, so whoever kept
    // the count (the trigger step, for a collider it looks at) knows whether the transform was written since by
    // comparing two numbers, without keeping or comparing the values.
    uint64_t changes() const { return changes_; }

    Vec3 position() const;
    inline void setPosition(const Vec3& world);
    Quat rotation() const;
    inline void setRotation(const Quat& world);
    Vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
    void setLocalEulerAngles(const Vec3& deg) { setLocalRotation(EulerToQuat(deg)); }
    Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    Vec3 worldScale() const;

    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }

    // Turns by `degrees` about `axis`, in the object's own axes (Self) or the world's.
    void Rotate(const Vec3& axis, float degrees, Axes axes = Axes::Local);
    Mat4 localToWorld() const;
    // A point given in this object's space, in the world's: localToWorld() * point, without building matrices.
    Vec3 TransformPoint(const Vec3& local) const;

private:
    friend class SceneObject;
    friend class Collider;
    friend class TriggerWorld;
    // The colliders on the object hear of the writes they care for, so the trigger step need not look at a
    // still one to learn it stayed still.
    enum : uint8_t { kPlaceWrite = 1, kTurnWrite = 2 };
    void MarkChanged(uint8_t what) {
        ++changes_;
        if (listening_ & what) TellColliders();
    }
    void TellColliders();
    // Out of line, so the usual writes of a root object (a rider placed on its path) cost their callers no call.
    [[gnu::noinline]] void SetPositionUnderParent(const Vec3& world);
    [[gnu::noinline]] void SetRotationUnderParent(const Quat& world);

    Vec3 localPosition_{0.f};
    Quat localRotation_{1.f, 0.f, 0.f, 0.f};
    Vec3 localScale_{1.f};
    SceneObject* owner_ = nullptr;
    uint64_t changes_ = 0;
    Collider* colliders_ = nullptr;  // the object's colliders, linked through each
    uint8_t watched_ = 0;            // the writes they care for
    // The writes that must still tell them: none once all of them wait for the next step anyway, so a rider
    // turned and then moved tells its collider once a step.
    uint8_t listening_ = 0;
};

class SceneObject {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& name() const { return name_; }
    void setName(std::string n);
    const std::string& tag() const { return tag_; }
    void setTag(std::string t);
    bool HasTag(std::string_view t) const { return tag_ == t; }

    bool shown() const { return shown_; }
    bool shownInTree() const { return shownInTree_; }
    void SetShown(bool active);
    bool destroyed() const { return destroyed_; }

    Transform transform;

private:
    friend class Transform;
    SceneObject* parent_ = nullptr;  // beside the transform: reading a world position reads both

public:
    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    void SetParent(SceneObject* parent);  // keeps local values
    // The path of names from the root, joined by "/", for messages.
    std::string Path() const;

    Scene& scene() const { return *scene_; }
    Engine& engine() const { return *engine_; }

    template <class T>
    T* Find() const {
        for (auto& c : components_)
            if (auto* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void FindAll(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = As<T>(c.get())) out.push_back(t);
    }
    // `c` as a T, or nullptr (dynamic_cast, answered from the component's type after the first time).
    template <class T>
    static T* As(Component* c);
    Component* FindByType(std::string_view typeName) const;
    Component* FindByType(const TypeInfo& type) const;
    template <class T>
    T* FindInChildren() const;

    template <class T>
    T& Attach();
    Component& AttachOfType(const TypeInfo& type);
    // Room for this many components in all, for a builder that knows how many it will attach.
    void ReserveComponents(std::size_t n) { components_.reserve(n); }
    // Calls the method of that name on every component of this object whose type lists it; false if none does.
    bool CallByName(std::string_view method);
    bool CallByName(std::string_view method, const std::string& argument);
    const std::vector<InPool<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Engine;
    friend class Component;
    SceneObject(Scene& scene, std::string name);
    void* ComponentMemory(const TypeInfo& type) const;
    void Adopt(Component* c, const TypeInfo& type);
    void RefreshTree(bool parentActive);
    void MarkTree(bool parentActive, std::vector<SceneObject*>& changed);
    void NotifyTreeChange();

    Scene* scene_;
    Engine* engine_;  // the scene's, kept here since components ask for it every frame
    std::string name_;
    std::string tag_ = "Untagged";
    bool shown_ = true;
    bool shownInTree_ = false;  // set when the object enters the live scene
    bool destroyed_ = false;
    bool live_ = false;  // its scene has finished building it; lifecycle calls apply
    std::vector<SceneObject*> children_;
    std::vector<InPool<Component>> components_;
    uint32_t id_ = 0;
};

inline Transform* Transform::parent() const { return owner_->parent_ ? &owner_->parent_->transform : nullptr; }

inline void Transform::setPosition(const Vec3& world) {
    if (owner_->parent_) return SetPositionUnderParent(world);
    localPosition_ = world;
    MarkChanged(kPlaceWrite);
}

inline void Transform::setRotation(const Quat& world) {
    if (owner_->parent_) return SetRotationUnderParent(world);
    localRotation_ = turn::Unit(world);
    MarkChanged(kTurnWrite);
}

// Scene references the editor may leave empty: showing or hiding an unset one is skipped.
inline void Show(SceneObject* o, bool shown = true) {
    if (o) o->SetShown(shown);
}
inline void Hide(SceneObject* o) { Show(o, false); }

// Base of every component. Copying a component copies its settings only; the engine state starts fresh.
class Component {
public:
    Component() = default;
    Component(const Component& o) : enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // Hooks. A class pays per frame only for the ones it overrides.
    virtual void Wake() {}
    virtual void Enabled() {}
    virtual void Begin() {}
    virtual void Tick() {}
    virtual void FixedTick() {}
    virtual void DrawGui() {}
    virtual void Disabled() {}
    virtual void TriggerEntered(Collider& /*other*/) {}
    virtual void Destroyed() {}
    virtual void RectResized() {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    // Whether the component is a T. Every component of one registered type is of one class, so the answer is
    // found with dynamic_cast once per type and kept with it: finding components costs no cast each time.
    // (`Info` is always TypeInfo: as a parameter, it need only be complete where Is is used.)
    template <class T, class Info = TypeInfo>
    bool Is() const {
        static const int kind = NewKindId();
        const auto at = static_cast<std::size_t>(kind);
        if (const Info* info = type_; info && at < info->kinds.size() && info->kinds[at] >= 0) return info->kinds[at] == 1;
        return IsKind(kind, [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    }
    bool enabledAndShown() const { return enabledState_; }
    SceneObject& object() const { return *owner_; }
    Transform& transform() const { return owner_->transform; }
    const std::string& name() const { return owner_->name(); }
    const TypeInfo& type() const { return *type_; }
    Engine& engine() const { return *engine_; }
    void Log(std::string_view line) const;  // a line in the engine log

    // Scheduled calls of the methods the component's type lists by name; delays count scaled game time.
    void CallLater(std::string_view method, float delay);
    void CallEvery(std::string_view method, float delay, float interval);
    void CancelCalls(std::string_view method);
    void CancelCalls();
    bool HasCallPending(std::string_view method) const;

    // Timed sequences.
    void RunSequence(Sequence r);
    void StopSequences();

private:
    friend class SceneObject;
    friend class Engine;
    friend class Scene;
    friend class HookList;
    static int NewKindId();
    bool IsKind(int kind, bool (*test)(const Component&)) const;
    SceneObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    // The object's, kept here too: a component's hook that asks for it then reads no line of its object's
    // but the transform's.
    Engine* engine_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledState_ = false;  // last value reported through Enabled/Disabled
    bool due_ = false;  // started_ and enabledState_: the one flag a hook pass reads of each member
    void RefreshEnabledState();
};

template <class T>
T* SceneObject::As(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) return c->Is<T>() ? static_cast<T*>(c) : nullptr;
    else return dynamic_cast<T*>(c);  // an interface beside Component: the cast moves the pointer
}

}  // namespace eng
