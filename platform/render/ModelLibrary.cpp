/*
 * Finds or builds the model for a renderer and caches it, measuring bounds and triangles on the
 * way. Meshes that follow a path are cached by renderer address, the others by a text key of name
 * and size. Named models also get a chain of coarser builds; path models do not.
 */
#include "platform/render/ModelLibrary.h"

#include <cstdio>

#include "platform/engine/Media.h"
#include "platform/path/SplinePath.h"

namespace render {

using eng::Vec3;

std::unique_ptr<LoadedModel> LoadModel(Model model) {
    auto m = std::make_unique<LoadedModel>();
    Vec3 lo(1e30f), hi(-1e30f);
    for (const auto& part : model.parts) {
        for (const auto& v : part.mesh.vertices) {
            lo = glm::min(lo, v.position + part.pivot);
            hi = glm::max(hi, v.position + part.pivot);
        }
        m->triangles += part.mesh.triangleCount();
        if (part.role != PartRole::Body) m->fixed = false;
    }
    m->center = (lo + hi) * 0.5f;
    // Half the box diagonal, widened for models with legs, plus a margin: a unit cube gives 0.866
    // + 0.1 = 0.966, or about 1.226 with legs.
    m->radius = glm::length(hi - lo) * 0.5f * (model.legs ? 1.3f : 1.f) + 0.1f;
    m->model = std::move(model);
    return m;
}

void ModelLibrary::Warn(const std::string& key, const std::string& message) {
    if (warned_.insert(key).second) std::fprintf(stderr, "render: %s\n", message.c_str());
}

const LoadedModel* ModelLibrary::ModelOf(const eng::MeshRenderer& r) {
    if (NeedsOf(r.mesh).alongPath) {
        auto it = alongPath_.find(&r);
        if (it != alongPath_.end()) return it->second.get();
        // The empty slot is made before building, so a failure below leaves nullptr cached and
        // later calls return it without trying again.
        auto& slot = alongPath_[&r];
        auto* spline = r.object().Find<eng::SplinePath>();
        const std::string where = r.object().Path();
        if (!spline) {
            Warn("track:" + where, where + ": mesh \"" + r.mesh + "\" needs an eng::SplinePath on the same object");
            return nullptr;
        }
        Model m;
        try {
            // In the path's own space: world positions, or the object's space for a local path.
            BuildTrack(spline->path(), r.size, m);
        } catch (const std::exception& e) {
            Warn("track:" + where, e.what());
            return nullptr;
        }
        slot = LoadModel(std::move(m));
        return slot.get();
    }
    char key[160];
    std::snprintf(key, sizeof key, "%s|%g|%g|%g", r.mesh.c_str(), r.size.x, r.size.y, r.size.z);
    auto it = byName_.find(key);
    if (it != byName_.end()) return it->second.get();
    Model m;
    if (!BuildModel(r.mesh, r.size, m)) {
        Warn("mesh:" + r.mesh, "unknown mesh \"" + r.mesh + "\" on \"" + r.object().Path() + "\" (drawn as a magenta cube)");
        // The substitute is stored under the unknown name's own key, so it is built once per name
        // and size.
        BuildModel("cube", Vec3(1.f), m);
    }
    auto& slot = byName_[key];
    slot = LoadModel(std::move(m));
    AddCoarserBuilds(*slot, r.mesh, r.size);
    return slot.get();
}

void AddCoarserBuilds(LoadedModel& model, std::string_view name, Vec3 size) {
    LoadedModel* finer = &model;
    for (float detail : {ModelLibrary::kFarDetail, ModelLibrary::kDistantDetail})
        if (Model coarse; BuildModel(name, size, coarse, detail)) {
            auto far = LoadModel(std::move(coarse));
            // Each build is weighed against the previous one: from 1000 triangles, 799 is kept but
            // 800 ends the chain, and no lower detail is tried.
            if (far->triangles * 5 >= finer->triangles * 4) break;
            finer->far = std::move(far);
            finer = finer->far.get();
        }
}

}  // namespace render
