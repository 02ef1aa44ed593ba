#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Object.h"

namespace eng {

// The objects of one loaded scene, with indexes by name and tag.
class Scene {
public:
    explicit Scene(Engine& e, std::string name, int buildIndex) : engine_(e), name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Engine& engine() const { return engine_; }

    // A new object (active, under `parent` if given). During a scene build its lifecycle waits for the build's end.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    SceneObject* Find(std::string_view name) const;  // active objects only
    SceneObject* FindTagged(std::string_view tag) const;
    void FindAllTagged(std::string_view tag, std::vector<SceneObject*>& out) const;
    // Every object with that name, active or not, in creation order (tools, scene checks).
    const std::vector<SceneObject*>* AllNamed(std::string_view name) const;
    const std::vector<InPool<SceneObject>>& objects() const { return objects_; }
    std::size_t liveObjectCount() const { return objects_.size() - destroyedCount_; }

private:
    friend class SceneObject;
    friend class Engine;
    // Transparent, so finding by a string_view builds no string.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using ObjectIndex = std::unordered_map<std::string, std::vector<SceneObject*>, NameHash, std::equal_to<>>;
    void Index(ObjectIndex& idx, const std::string& key, SceneObject* o);
    void Unindex(ObjectIndex& idx, const std::string& key, SceneObject* o);
    // The objects with a tag, or nullptr. The tag asked for last is kept: a component asking for the same tag
    // every frame pays a comparison, not a hash. Entries of the index are never removed, so the kept one lasts.
    const std::vector<SceneObject*>* Tagged(std::string_view tag) const;

    Engine& engine_;
    std::string name_;
    int buildIndex_;
    // Memory for the scene's objects, and for its components by type, in creation order (see Pool.h).
    void* ComponentMemory(const TypeInfo& type);
    Pool objectPool_{sizeof(SceneObject), kCacheLine};
    std::unordered_map<const TypeInfo*, Pool> componentPools_;
    // Destroyed objects stay allocated until the scene unloads, so a reference to one is never left dangling.
    // Declared after the pools, so they are destroyed, in creation order, while their memory is still there.
    std::vector<InPool<SceneObject>> objects_;
    std::size_t destroyedCount_ = 0;
    ObjectIndex byName_, byTag_;
    mutable const ObjectIndex::value_type* lastTag_ = nullptr;
    uint32_t nextId_ = 1;
};

}  // namespace eng
