#include "platform/render/Scenery.h"

#include <algorithm>
#include <cstddef>

namespace render {

using eng::Vec3;
using Baked = StillScenery::Vertex;

Scenery::~Scenery() { Clear(); }

void Scenery::Free(GpuCell& cell) {
    if (cell.vbo) glDeleteBuffers(1, &cell.vbo);
    if (cell.vao) glDeleteVertexArrays(1, &cell.vao);
    cell = {};
}

void Scenery::Clear() {
    for (auto& [key, cell] : gpu_) Free(cell);
    gpu_.clear();
    still_.Clear();
}

void Scenery::Update(std::vector<DrawItem>& items) {
    still_.Update(items);
    for (StillScenery::CellKey key : still_.rebuilt()) {
        auto found = still_.cells().find(key);
        if (found == still_.cells().end()) {
            if (auto g = gpu_.find(key); g != gpu_.end()) {
                Free(g->second);
                gpu_.erase(g);
            }
            continue;
        }
        const auto& vertices = found->second.vertices;
        GpuCell& cell = gpu_[key];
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
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Baked)), vertices.data(),
                     GL_STATIC_DRAW);
        cell.vertices = static_cast<GLsizei>(vertices.size());
    }
}

BatchCounts Scenery::Draw(const SceneView& view, const std::function<void()>& afterNearest) {
    visible_.clear();
    for (const auto& [key, still] : still_.cells()) {
        if (!view.frustum.SeesBox(still.lo, still.hi)) continue;
        const Vec3 nearest = glm::clamp(view.position, still.lo, still.hi);
        // Fields last, then wide cells, then narrow ones.
        const int rank = StillScenery::IsUnderlay(key) ? 2 : StillScenery::IsWide(key) ? 1 : 0;
        visible_.push_back({&gpu_.at(key), rank, glm::length(nearest - view.position)});
    }
    // Near first, so the depth test spares the pixels behind; narrow cells before wide ones, and a field after
    // both, so what lies on a field (a road, its kerbs, a lawn) spares the field's pixels under it.
    std::sort(visible_.begin(), visible_.end(), [](const Visible& a, const Visible& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.distance < b.distance;
    });
    BatchCounts counts;
    for (const Visible& v : visible_) {
        glBindVertexArray(v.cell->vao);
        glDrawArrays(GL_TRIANGLES, 0, v.cell->vertices);
        ++counts.draws;
        counts.triangles += v.cell->vertices / 3;
        if (counts.draws == 1 && afterNearest) afterNearest();
    }
    return counts;
}

}  // namespace render
