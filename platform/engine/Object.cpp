/*
 * Implements the scene object: its name and tag, its place in the tree, and the components it
 * owns. Showing, hiding and reparenting all lead to RefreshTree, which recomputes shownInTree_
 * down the subtree and then lets the changed objects' components wake, enable or disable.
 * Components enter through Adopt, which links them to their owner, type and engine before any hook
 * can run. Until the object is live, changes are only stored and no hook is called.
 */
#include "platform/engine/Object.h"

#include <algorithm>
#include <cassert>
#include <typeinfo>

#include "platform/engine/Engine.h"

namespace eng {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), engine_(&scene.engine()), name_(std::move(name)) {
    transform.owner_ = this;
}

SceneObject::~SceneObject() = default;

void SceneObject::setName(std::string n) {
    if (n == name_) return;
    // The index is keyed by the current name, so the entry must go before name_ changes.
    if (!destroyed_) scene_->Unindex(scene_->byName_, name_, this);
    name_ = std::move(n);
    if (!destroyed_) scene_->Index(scene_->byName_, name_, this);
}

void SceneObject::setTag(std::string t) {
    if (t == tag_) return;
    if (!destroyed_) scene_->Unindex(scene_->byTag_, tag_, this);
    tag_ = std::move(t);
    if (!destroyed_) scene_->Index(scene_->byTag_, tag_, this);
}

std::string SceneObject::Path() const {
    if (!parent_) return name_;
    return parent_->Path() + "/" + name_;
}

void SceneObject::SetShown(bool active) {
    if (shown_ == active || destroyed_) return;
    shown_ = active;
    if (live_) RefreshTree(parent_ ? parent_->shownInTree_ : true);
}

// Local values are kept, so the object may jump in the world: local x 2 moved from a root at x 10
// to one at x 0, both unturned and unscaled, goes from 12 to 2.
void SceneObject::SetParent(SceneObject* p) {
    if (p == parent_ || p == this) return;
    if (parent_) {
        auto& s = parent_->children_;
        s.erase(std::remove(s.begin(), s.end(), this), s.end());
    }
    parent_ = p;
    if (p) p->children_.push_back(this);
    transform.MarkChanged(Transform::kPlaceWrite);  // the same local values now place it elsewhere
    if (live_ && !destroyed_) RefreshTree(p ? p->shownInTree_ : true);
}

void SceneObject::RefreshTree(bool parentActive) {
    // Two phases, as engines do: the whole subtree takes its new state first, then its components hear of it,
    // so a Wake or Enabled that looks for a neighbour by name finds every object that is now shown.
    Engine& e = engine();
    std::vector<SceneObject*>& changed = e.AcquireActivationBuffer();
    MarkTree(parentActive, changed);
    for (std::size_t i = 0; i < changed.size(); ++i) changed[i]->NotifyTreeChange();
    e.ReleaseActivationBuffer();
}

void SceneObject::MarkTree(bool parentActive, std::vector<SceneObject*>& changed) {
    // Shown needs the whole chain: a child with shown_ true under a hidden parent gets false here,
    // and returns with the parent without its own flag being touched.
    const bool now = parentActive && shown_ && !destroyed_;
    if (now != shownInTree_) {
        shownInTree_ = now;
        changed.push_back(this);
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->MarkTree(shownInTree_, changed);
}

void SceneObject::NotifyTreeChange() {
    // A hook may change this object's state again; each call reads the state as it is then.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        // Indexing and a raw pointer survive a hook that attaches a component, which may
        // reallocate components_.
        Component* c = components_[i].get();
        if (shownInTree_ && !c->awoken_) {
            // Set before the call, so a Wake that hides and shows its own object does not wake
            // twice.
            c->awoken_ = true;
            c->Wake();
        }
        c->RefreshEnabledState();
    }
    // Read after the hooks, so an object that one of them showed again keeps its sequences.
    if (!shownInTree_) engine().StopSequencesOf(nullptr, this);
}

Component* SceneObject::FindByType(std::string_view typeName) const {
    for (auto& c : components_)
        if (c->type_ && c->type_->name == typeName) return c.get();
    return nullptr;
}

Component* SceneObject::FindByType(const TypeInfo& type) const {
    for (auto& c : components_)
        if (c->type_ == &type) return c.get();
    return nullptr;
}

Component& SceneObject::AttachOfType(const TypeInfo& type) {
    if (!type.create) throw std::runtime_error("component " + type.name + " cannot be made from a scene");
    Component* c = type.create(ComponentMemory(type));
    Adopt(c, type);
    return *c;
}

bool SceneObject::CallByName(std::string_view method) {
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

bool SceneObject::CallByName(std::string_view method, const std::string& argument) {
    bool any = false;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (const MethodInfo* m = c->type_->FindMethod(method)) {
            any = true;
            // A method that takes no string is still called, and the argument is dropped.
            if (m->callWithString) m->callWithString(*c, argument);
            else m->call(*c);
        }
    }
    return any;
}

void* SceneObject::ComponentMemory(const TypeInfo& type) const { return scene_->ComponentMemory(type); }

void SceneObject::Adopt(Component* made, const TypeInfo& type) {
    // Takes ownership first, so the component is released if a later step throws.
    InPool<Component> c(made);
    // The type's hook loops call its own class's hooks directly.
    assert(type.type == typeid(*c));
    c->owner_ = this;
    c->type_ = &type;
    c->engine_ = engine_;
    Component& ref = *c;
    components_.push_back(std::move(c));
    engine().RegisterComponent(ref);
    // On a hidden or not yet live object Wake waits for NotifyTreeChange, which finds awoken_
    // still false.
    if (live_ && shownInTree_) {
        ref.awoken_ = true;
        ref.Wake();
        ref.RefreshEnabledState();
    }
}

}  // namespace eng
