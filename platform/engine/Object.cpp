#include "platform/engine/Object.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace eng {

// ---- Transform ----

Transform* Transform::parent() const { return owner_->parent() ? &owner_->parent()->transform : nullptr; }

Mat4 Transform::localToWorld() const {
    Mat4 m = glm::translate(Mat4(1.f), localPosition) * glm::mat4_cast(localRotation) * glm::scale(Mat4(1.f), localScale);
    if (auto* p = parent()) return p->localToWorld() * m;
    return m;
}

Vec3 Transform::position() const {
    if (auto* p = parent()) return Vec3(p->localToWorld() * Vec4(localPosition, 1.f));
    return localPosition;
}

void Transform::setPosition(const Vec3& world) {
    if (auto* p = parent()) localPosition = Vec3(glm::inverse(p->localToWorld()) * Vec4(world, 1.f));
    else localPosition = world;
}

Quat Transform::rotation() const {
    if (auto* p = parent()) return p->rotation() * localRotation;
    return localRotation;
}

void Transform::setRotation(const Quat& world) {
    if (auto* p = parent()) localRotation = glm::normalize(glm::inverse(p->rotation()) * world);
    else localRotation = glm::normalize(world);
}

Vec3 Transform::lossyScale() const {
    if (auto* p = parent()) return p->lossyScale() * localScale;
    return localScale;
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
    const Quat r = AngleAxis(degrees, axis);
    if (space == Space::Self) localRotation = glm::normalize(localRotation * r);
    else setRotation(r * rotation());
}

// ---- GameObject ----

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) { transform.owner_ = this; }

GameObject::~GameObject() = default;

Engine& GameObject::engine() const { return scene_->engine(); }

void GameObject::setName(std::string n) {
    if (n == name_) return;
    if (!destroyed_) scene_->Unindex(scene_->byName_, name_, this);
    name_ = std::move(n);
    if (!destroyed_) scene_->Index(scene_->byName_, name_, this);
}

void GameObject::setTag(std::string t) {
    if (t == tag_) return;
    if (!destroyed_) scene_->Unindex(scene_->byTag_, tag_, this);
    tag_ = std::move(t);
    if (!destroyed_) scene_->Index(scene_->byTag_, tag_, this);
}

std::string GameObject::Path() const {
    if (!parent_) return name_;
    return parent_->Path() + "/" + name_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    if (live_) RefreshHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::SetParent(GameObject* p) {
    if (p == parent_ || p == this) return;
    if (parent_) {
        auto& s = parent_->children_;
        s.erase(std::remove(s.begin(), s.end(), this), s.end());
    }
    parent_ = p;
    if (p) p->children_.push_back(this);
    if (live_ && !destroyed_) RefreshHierarchy(p ? p->activeInHierarchy_ : true);
}

void GameObject::RefreshHierarchy(bool parentActive) {
    // Two phases, as engines do: the whole subtree takes its new state first, then its components hear of it,
    // so an Awake or OnEnable that looks for a neighbour by name finds every object that is now shown.
    Engine& e = engine();
    std::vector<GameObject*>& changed = e.AcquireActivationBuffer();
    MarkHierarchy(parentActive, changed);
    for (std::size_t i = 0; i < changed.size(); ++i) changed[i]->NotifyHierarchyChange();
    e.ReleaseActivationBuffer();
}

void GameObject::MarkHierarchy(bool parentActive, std::vector<GameObject*>& changed) {
    const bool now = parentActive && activeSelf_ && !destroyed_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        changed.push_back(this);
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->MarkHierarchy(activeInHierarchy_, changed);
}

void GameObject::NotifyHierarchyChange() {
    // A hook may change this object's state again; each call reads the state as it is then.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (activeInHierarchy_ && !c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        c->RefreshEnabledState();
    }
    if (!activeInHierarchy_) engine().StopRoutines(nullptr, this);
}

Component* GameObject::GetComponentByType(std::string_view typeName) const {
    for (auto& c : components_)
        if (c->type_ && c->type_->name == typeName) return c.get();
    return nullptr;
}

Component& GameObject::AddComponentOfType(const TypeInfo& type) {
    if (!type.create) throw std::runtime_error("component " + type.name + " cannot be made from a scene");
    auto c = type.create();
    Component& ref = *c;
    AttachComponent(std::move(c), type);
    return ref;
}

bool GameObject::SendMessage(std::string_view method) {
    bool any = false;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (const MethodInfo* m = c->type_->FindMethod(method)) {
            any = true;
            m->call(*c);
        }
    }
    return any;
}

bool GameObject::SendMessage(std::string_view method, const std::string& argument) {
    bool any = false;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (const MethodInfo* m = c->type_->FindMethod(method)) {
            any = true;
            if (m->callWithString) m->callWithString(*c, argument);
            else m->call(*c);
        }
    }
    return any;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, const TypeInfo& type) {
    c->owner_ = this;
    c->type_ = &type;
    Component& ref = *c;
    components_.push_back(std::move(c));
    engine().RegisterComponent(ref);
    if (live_ && activeInHierarchy_) {
        ref.awoken_ = true;
        ref.Awake();
        ref.RefreshEnabledState();
    }
}

// ---- Component ----

void Component::DebugLog(std::string line) const { engine().WriteLog(std::move(line)); }

void Component::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    RefreshEnabledState();
}

bool Component::isActiveAndEnabled() const { return enabledState_; }

void Component::RefreshEnabledState() {
    const bool want = enabled_ && awoken_ && owner_->live_ && owner_->activeInHierarchy_ && !owner_->destroyed_;
    if (want == enabledState_) return;
    enabledState_ = want;
    if (want) {
        engine().ComponentBecameActive(*this);
        OnEnable();
    } else {
        OnDisable();
    }
}

static const MethodInfo& MethodOrThrow(const Component& c, std::string_view name) {
    const MethodInfo* m = c.type().FindMethod(name);
    if (!m)
        throw std::runtime_error("component " + c.type().name + " on \"" + c.gameObject().Path() +
                                 "\" has no schedulable method \"" + std::string(name) + "\"");
    return *m;
}

void Component::Invoke(std::string_view method, float delay) {
    engine().Schedule(*this, MethodOrThrow(*this, method), delay, 0.f, false);
}

void Component::InvokeRepeating(std::string_view method, float delay, float interval) {
    engine().Schedule(*this, MethodOrThrow(*this, method), delay, interval, true);
}

void Component::CancelInvoke(std::string_view method) {
    if (const MethodInfo* m = type().FindMethod(method)) engine().CancelScheduled(*this, m);
}

void Component::CancelInvoke() { engine().CancelScheduled(*this, nullptr); }

bool Component::IsInvoking(std::string_view method) const {
    const MethodInfo* m = type().FindMethod(method);
    return m && engine().IsScheduled(*this, *m);
}

void Component::StartCoroutine(Routine r) { engine().StartRoutine(*this, std::move(r)); }

void Component::StopAllCoroutines() { engine().StopRoutines(this, nullptr); }

}  // namespace eng
