#pragma once
// The models a scene's mesh renderers name, built once and kept with their bounds: one per name and size, and a
// road once per renderer, along the path on its object. No GL: the GPU's copy hangs off each model, made by the
// first pass that draws it.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/MeshCatalogue.h"

namespace eng {
class MeshRenderer;
}

namespace render {

struct GpuMesh;

struct LoadedModel {
    Model model;
    eng::Vec3 center{0.f};  // a sphere round every pose of the model, in its own space
    float radius = 0.f;
    bool fixed = true;      // no part moves by itself: the model can be merged into still scenery
    std::size_t triangles = 0;
    mutable std::shared_ptr<GpuMesh> gpu;
    // The same model built coarser, drawn when it is seen from afar (DrawItem::coarser), itself with a coarser build
    // for seeing it from further off; nullptr when that would not spare many triangles.
    std::unique_ptr<LoadedModel> far;
    // The build `levels` coarser, or the coarsest there is.
    const LoadedModel& Coarser(int levels) const {
        const LoadedModel* m = this;
        for (; levels > 0 && m->far; --levels) m = m->far.get();
        return *m;
    }
};

class ModelLibrary {
public:
    // The details a model seen from afar, and from further off, is built at (MeshBuilder::Detail).
    static constexpr float kFarDetail = 0.5f;
    static constexpr float kDistantDetail = 0.25f;
    // The model a renderer names, or nullptr when it cannot be drawn (a road without a path: reported once).
    // An unknown name gives a cube, reported once.
    const LoadedModel* ModelOf(const eng::MeshRenderer& renderer);
    // Forgets the roads, which belong to the old scene's renderers.
    void OnSceneChanged() { alongPath_.clear(); }
    // Says a problem once per key on standard error.
    void Warn(const std::string& key, const std::string& message);

private:
    std::unordered_map<std::string, std::unique_ptr<LoadedModel>> byName_;
    std::unordered_map<const eng::MeshRenderer*, std::unique_ptr<LoadedModel>> alongPath_;  // nullptr: not drawable
    std::set<std::string> warned_;
};

// Bounds, triangle count and whether anything in it moves.
std::unique_ptr<LoadedModel> LoadModel(Model model);
// Hangs the coarser builds of the named model off it (LoadedModel::far), those that spare a fifth of the
// triangles at least.
void AddCoarserBuilds(LoadedModel& model, std::string_view name, eng::Vec3 size);

}  // namespace render
