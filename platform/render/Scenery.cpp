#include "platform/render/Scenery.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace render {

using eng::Mat4;
using eng::Vec3;
using eng::Vec4;

namespace {

int64_t CellOf(Vec3 p) {
    const auto x = static_cast<int64_t>(std::floor(p.x / Scenery::kCellSize));
    const auto z = static_cast<int64_t>(std::floor(p.z / Scenery::kCellSize));
    return (x << 32) ^ (z & 0xffffffff);
}

bool MayMerge(const DrawItem& item) {
    return item.model->fixed && !item.model->model.glowing && item.alpha >= 1.f;
}

}  // namespace

Scenery::~Scenery() { Clear(); }

void Scenery::Free(Cell& cell) {
    if (cell.vbo) glDeleteBuffers(1, &cell.vbo);
    if (cell.vao) glDeleteVertexArrays(1, &cell.vao);
    cell.vbo = cell.vao = 0;
}

void Scenery::Clear() {
    for (auto& [key, cell] : cells_) Free(cell);
    cells_.clear();
    tracked_.clear();
}

void Scenery::Update(std::vector<DrawItem>& items) {
    ++frame_;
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
    if (!dirty_) return;
    dirty_ = false;
    emptied_.clear();
    for (auto& [key, cell] : cells_)
        if (cell.dirty) {
            Rebuild(key, cell);
            if (cell.members.empty()) emptied_.push_back(key);
        }
    for (CellKey key : emptied_) {
        Free(cells_[key]);
        cells_.erase(key);
    }
}

void Scenery::Merge(const eng::MeshRenderer* key, Tracked& t) {
    const Model& model = t.model->model;
    for (const ModelPart& part : model.parts) {
        const Mat4 m = t.world * glm::translate(Mat4(1.f), part.pivot);
        const glm::mat3 normals(m);
        const float glow = model.lit ? std::max(t.glow, part.glow) : 1.f;
        const MeshData& mesh = part.mesh;
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            Baked corner[3];
            for (int k = 0; k < 3; ++k) {
                const Vertex& v = mesh.vertices[mesh.indices[i + static_cast<std::size_t>(k)]];
                const Vec3 rgb = Vec3(v.rgba[0], v.rgba[1], v.rgba[2]) / 255.f;
                const Vec3 base = rgb * glm::mix(Vec3(1.f), Vec3(t.tint), static_cast<float>(v.rgba[3]) / 255.f);
                const Vec3 n = glm::normalize(normals * v.normal);
                corner[k] = {Vec3(m * Vec4(v.position, 1.f)), Vec4(LitColour(base, n, glow), model.fogged ? 1.f : 0.f)};
            }
            auto& piece = t.pieces[CellOf((corner[0].position + corner[1].position + corner[2].position) / 3.f)];
            piece.insert(piece.end(), corner, corner + 3);
        }
    }
    for (const auto& [cellKey, piece] : t.pieces) {
        Cell& cell = cells_[cellKey];
        cell.members.push_back(key);
        cell.dirty = dirty_ = true;
    }
    t.merged = true;
}

void Scenery::Release(const eng::MeshRenderer* key, Tracked& t) {
    for (const auto& [cellKey, piece] : t.pieces) {
        Cell& cell = cells_[cellKey];
        std::erase(cell.members, key);
        cell.dirty = dirty_ = true;
    }
    t.pieces.clear();
    t.merged = false;
}

void Scenery::Rebuild(CellKey key, Cell& cell) {
    cell.dirty = false;
    gather_.clear();
    for (const eng::MeshRenderer* member : cell.members) {
        const auto& pieces = tracked_.at(member).pieces;
        const auto& piece = pieces.at(key);
        gather_.insert(gather_.end(), piece.begin(), piece.end());
    }
    cell.vertices = static_cast<GLsizei>(gather_.size());
    if (gather_.empty()) return;
    cell.lo = Vec3(1e30f);
    cell.hi = Vec3(-1e30f);
    for (const Baked& b : gather_) {
        cell.lo = glm::min(cell.lo, b.position);
        cell.hi = glm::max(cell.hi, b.position);
    }
    if (!cell.vao) {
        glGenVertexArrays(1, &cell.vao);
        glGenBuffers(1, &cell.vbo);
        glBindVertexArray(cell.vao);
        glBindBuffer(GL_ARRAY_BUFFER, cell.vbo);
        const auto stride = static_cast<GLsizei>(sizeof(Baked));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Baked, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Baked, colour)));
        glBindVertexArray(0);
    }
    glBindBuffer(GL_ARRAY_BUFFER, cell.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gather_.size() * sizeof(Baked)), gather_.data(), GL_STATIC_DRAW);
}

BatchCounts Scenery::Draw(const SceneView& view) {
    visible_.clear();
    for (const auto& [key, cell] : cells_) {
        if (cell.vertices == 0 || !view.frustum.SeesBox(cell.lo, cell.hi)) continue;
        const Vec3 nearest = glm::clamp(view.position, cell.lo, cell.hi);
        visible_.push_back({&cell, glm::length(nearest - view.position)});
    }
    // Near first, so the depth test spares the pixels behind.
    std::sort(visible_.begin(), visible_.end(), [](const Visible& a, const Visible& b) { return a.distance < b.distance; });
    BatchCounts counts;
    for (const Visible& v : visible_) {
        glBindVertexArray(v.cell->vao);
        glDrawArrays(GL_TRIANGLES, 0, v.cell->vertices);
        ++counts.draws;
        counts.triangles += v.cell->vertices / 3;
    }
    return counts;
}

}  // namespace render
