#include "platform/render/StillScenery.h"

#include <algorithm>
#include <cmath>

namespace render {

using eng::Mat4;
using eng::Vec3;
using eng::Vec4;

namespace {

bool MayMerge(const DrawItem& item) { return item.model->fixed && !item.model->model.glowing && item.alpha >= 1.f; }

}  // namespace

StillScenery::CellKey StillScenery::CellOf(Vec3 p, float extent, bool underlay) {
    const bool wide = extent >= 0.5f * kCellSize;
    const float size = wide ? kWideCellSize : kCellSize;
    const auto x = static_cast<int64_t>(std::floor(p.x / size));
    const auto z = static_cast<int64_t>(std::floor(p.z / size));
    // The lowest bit tells the two sizes apart, the next what lies under the rest.
    return static_cast<CellKey>((static_cast<uint64_t>(x) << 34) ^ ((static_cast<uint64_t>(z) & 0xffffffffu) << 2)) |
           (underlay ? 2 : 0) | (wide ? 1 : 0);
}

void StillScenery::Clear() {
    tracked_.clear();
    cells_.clear();
    dirty_.clear();
    rebuilt_.clear();
}

void StillScenery::Update(std::vector<DrawItem>& items) {
    ++frame_;
    rebuilt_.clear();
    for (DrawItem& item : items) {
        if (!MayMerge(item)) continue;
        Tracked& t = tracked_[item.renderer];
        if (t.model == item.model && t.world == item.world && t.tint == item.tint && t.glow == item.glow) {
            ++t.still;
        } else {
            if (t.merged) Release(item.renderer, t);
            t.model = item.model;
            t.world = item.world;
            t.tint = item.tint;
            t.glow = item.glow;
            t.still = 0;
        }
        t.seen = frame_;
        if (!t.merged && t.still >= kSettleDraws) Merge(item.renderer, t);
        item.merged = t.merged;
    }
    for (auto it = tracked_.begin(); it != tracked_.end();) {
        if (it->second.seen == frame_) {
            ++it;
            continue;
        }
        if (it->second.merged) Release(it->first, it->second);
        it = tracked_.erase(it);
    }
    std::sort(dirty_.begin(), dirty_.end());
    dirty_.erase(std::unique(dirty_.begin(), dirty_.end()), dirty_.end());
    for (CellKey key : dirty_) {
        auto it = cells_.find(key);
        if (it == cells_.end()) continue;
        if (it->second.members.empty()) cells_.erase(it);
        else Rebuild(key, it->second);
        rebuilt_.push_back(key);
    }
    dirty_.clear();
}

void StillScenery::Merge(const eng::MeshRenderer* key, Tracked& t) {
    const Model& model = t.model->model;
    for (const ModelPart& part : model.parts) {
        const Mat4 m = t.world * glm::translate(Mat4(1.f), part.pivot);
        const glm::mat3 normals(m);
        const float glow = model.lit ? std::max(t.glow, part.glow) : 1.f;
        const MeshData& mesh = part.mesh;
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            Vertex corner[3];
            for (std::size_t k = 0; k < 3; ++k) {
                const render::Vertex& v = mesh.vertices[mesh.indices[i + k]];
                const Vec3 rgb = Vec3(v.rgba[0], v.rgba[1], v.rgba[2]) / 255.f;
                const Vec3 base = rgb * glm::mix(Vec3(1.f), Vec3(t.tint), static_cast<float>(v.rgba[3]) / 255.f);
                const Vec3 n = glm::normalize(normals * v.normal);
                corner[k] = {Vec3(m * Vec4(v.position, 1.f)), Vec4(LitColour(base, n, glow), model.fogged ? 1.f : 0.f)};
            }
            const Vec3 lo = glm::min(glm::min(corner[0].position, corner[1].position), corner[2].position);
            const Vec3 hi = glm::max(glm::max(corner[0].position, corner[1].position), corner[2].position);
            auto& piece = t.pieces[CellOf((corner[0].position + corner[1].position + corner[2].position) / 3.f,
                                          std::max(hi.x - lo.x, hi.z - lo.z), part.underlay)];
            piece.insert(piece.end(), corner, corner + 3);
        }
    }
    for (const auto& [cellKey, piece] : t.pieces) {
        cells_[cellKey].members.push_back(key);
        dirty_.push_back(cellKey);
    }
    t.merged = true;
}

void StillScenery::Release(const eng::MeshRenderer* key, Tracked& t) {
    for (const auto& [cellKey, piece] : t.pieces) {
        std::erase(cells_[cellKey].members, key);
        dirty_.push_back(cellKey);
    }
    t.pieces.clear();
    t.merged = false;
}

void StillScenery::Rebuild(CellKey key, Cell& cell) {
    cell.vertices.clear();
    for (const eng::MeshRenderer* member : cell.members) {
        const auto& piece = tracked_.at(member).pieces.at(key);
        cell.vertices.insert(cell.vertices.end(), piece.begin(), piece.end());
    }
    cell.lo = Vec3(1e30f);
    cell.hi = Vec3(-1e30f);
    for (const Vertex& v : cell.vertices) {
        cell.lo = glm::min(cell.lo, v.position);
        cell.hi = glm::max(cell.hi, v.position);
    }
}

}  // namespace render
