/*
 * Creates a scene's objects in pool memory and finds them again by name or tag. CreateObject
 * enters each new object in both indexes and links it to its parent; outside a scene build it also
 * makes it live at once. Find, FindTagged and FindAllTagged skip objects not shown in the tree,
 * while AllNamed returns the raw list.
 */
#include "platform/engine/Scene.h"

#include <algorithm>
#include <new>

#include "platform/engine/Engine.h"
#include "platform/engine/TypeRegistry.h"

namespace eng {

Scene::~Scene() = default;

void Scene::Index(ObjectIndex& idx, const std::string& key, SceneObject* o) {
    idx[key].push_back(o);
}

void Scene::Unindex(ObjectIndex& idx, const std::string& key, SceneObject* o) {
    auto it = idx.find(key);
    if (it == idx.end()) return;
    auto& v = it->second;
    // The rest keep their order, and an emptied list stays under its key.
    v.erase(std::remove(v.begin(), v.end(), o), v.end());
}

void* Scene::ComponentMemory(const TypeInfo& type) {
    auto it = componentPools_.find(&type);
    // The pool is made on a type's first component. Pool rounds the slot up to the alignment, so a
    // 72-byte type aligned to 64 takes 128 bytes.
    if (it == componentPools_.end()) it = componentPools_.emplace(&type, Pool(type.size, std::max(type.align, kCacheLine))).first;
    return it->second.Allocate();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    auto obj = InPool<SceneObject>(new (objectPool_.Allocate()) SceneObject(*this, std::move(name)));
    // Taken before `obj` is moved into the list; the object itself stays at its pool address.
    SceneObject& o = *obj;
    o.id_ = nextId_++;
    objects_.push_back(std::move(obj));
    Index(byName_, o.name_, &o);
    Index(byTag_, o.tag_, &o);
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
    }
    if (!engine_.building_) {
        o.live_ = true;
        // An object without a parent is treated as if under a shown one.
        o.RefreshTree(parent ? parent->shownInTree_ : true);
    }
    return o;
}

SceneObject* Scene::Find(std::string_view name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    for (SceneObject* o : it->second)
        if (o->shownInTree_) return o;
    return nullptr;
}

const std::vector<SceneObject*>* Scene::Tagged(std::string_view tag) const {
    if (lastTag_ && lastTag_->first == tag) return &lastTag_->second;
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return nullptr;
    // A pointer to a map element survives rehashing, so tags added later don't disturb it.
    lastTag_ = &*it;
    return &it->second;
}

SceneObject* Scene::FindTagged(std::string_view tag) const {
    if (const auto* tagged = Tagged(tag))
        for (SceneObject* o : *tagged)
            if (o->shownInTree_) return o;
    return nullptr;
}

void Scene::FindAllTagged(std::string_view tag, std::vector<SceneObject*>& out) const {
    // Cleared even when the tag is unknown, so no earlier results remain.
    out.clear();
    if (const auto* tagged = Tagged(tag))
        for (SceneObject* o : *tagged)
            if (o->shownInTree_) out.push_back(o);
}

const std::vector<SceneObject*>* Scene::AllNamed(std::string_view name) const {
    auto it = byName_.find(name);
    // Callers must expect both nullptr, for a name never indexed, and an empty list, once its
    // objects were unindexed.
    return it == byName_.end() ? nullptr : &it->second;
}

}  // namespace eng
