#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace eng {

class Engine;
class Scene;
class GameObject;
class Component;
class Collider;
struct TypeInfo;

enum class Space { Self, World };

class Transform {
public:
    GameObject* gameObject() const { return owner_; }
    Transform* parent() const;

    Vec3 localPosition{0.f};
    Quat localRotation{1.f, 0.f, 0.f, 0.f};
    Vec3 localScale{1.f};

    Vec3 position() const;
    void setPosition(const Vec3& world);
    Quat rotation() const;
    void setRotation(const Quat& world);
    Vec3 localEulerAngles() const { return QuatToEuler(localRotation); }
    void setLocalEulerAngles(const Vec3& deg) { localRotation = EulerToQuat(deg); }
    Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    Vec3 lossyScale() const;

    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }

    // Turns by `degrees` about `axis`, in the object's own axes (Self) or the world's.
    void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    Mat4 localToWorld() const;

private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void setName(std::string n);
    const std::string& tag() const { return tag_; }
    void setTag(std::string t);
    bool CompareTag(std::string_view t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool destroyed() const { return destroyed_; }

    Transform transform;
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    void SetParent(GameObject* parent);  // keeps local values
    // The path of names from the root, joined by "/", for messages.
    std::string Path() const;

    Scene& scene() const { return *scene_; }
    Engine& engine() const;

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    Component* GetComponentByType(std::string_view typeName) const;
    template <class T>
    T* GetComponentInChildren() const;

    template <class T>
    T& AddComponent();
    Component& AddComponentOfType(const TypeInfo& type);
    // Calls the method of that name on every component of this object whose type lists it; false if none does.
    bool SendMessage(std::string_view method);
    bool SendMessage(std::string_view method, const std::string& argument);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Engine;
    friend class Component;
    GameObject(Scene& scene, std::string name);
    void AttachComponent(std::unique_ptr<Component> c, const TypeInfo& type);
    void RefreshHierarchy(bool parentActive);
    void MarkHierarchy(bool parentActive, std::vector<GameObject*>& changed);
    void NotifyHierarchyChange();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when the object enters the live scene
    bool destroyed_ = false;
    bool live_ = false;  // its scene has finished building it; lifecycle calls apply
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    uint32_t id_ = 0;
};

// Scene references the editor may leave empty: showing or hiding an unset one is skipped.
inline void Show(GameObject* o, bool shown = true) {
    if (o) o->SetActive(shown);
}
inline void Hide(GameObject* o) { Show(o, false); }

// Base of every component. Copying a component copies its settings only; the engine state starts fresh.
class Component {
public:
    Component() = default;
    Component(const Component& o) : enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // Hooks. A class pays per frame only for the ones it overrides.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnDestroy() {}
    virtual void OnRectTransformDimensionsChange() {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isActiveAndEnabled() const;
    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform; }
    const std::string& name() const { return owner_->name(); }
    const TypeInfo& type() const { return *type_; }
    Engine& engine() const { return owner_->engine(); }
    void DebugLog(std::string line) const;  // a line in the engine log

    // Scheduled calls of the methods the component's type lists by name; delays count scaled game time.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float interval);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;

    // Timed sequences.
    void StartCoroutine(Routine r);
    void StopAllCoroutines();

private:
    friend class GameObject;
    friend class Engine;
    friend class Scene;
    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledState_ = false;  // last value reported through OnEnable/OnDisable
    void RefreshEnabledState();
};

}  // namespace eng
