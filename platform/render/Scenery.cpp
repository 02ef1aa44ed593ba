/*
 * Keeps a GPU copy of the merged still scenery, cell by cell, and draws what the view sees of it.
 * Update lets still_ merge the items, then brings gpu_ in step with the keys it reports as
 * rebuilt. Draw walks still_'s cells but takes buffers and chunks from gpu_, so both must hold the
 * same keys. The code that makes, fills, frees or draws buffers needs the GL context current.
 */
#include "platform/render/Scenery.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace render {

using eng::Vec3;
using Baked = StillScenery::Vertex;

namespace {

// Chunks along each side of a cell: a cell of 64 m is seen in pieces of 16 m.
constexpr float kChunksAcross = 8.f;

}  // namespace

Scenery::~Scenery() { Clear(); }

void Scenery::Free(GpuCell& cell) {
    if (cell.vbo) glDeleteBuffers(1, &cell.vbo);
    if (cell.ibo) glDeleteBuffers(1, &cell.ibo);
    if (cell.vao) glDeleteVertexArrays(1, &cell.vao);
    // Zeroed names make a second Free of the same cell do nothing; the chunk list goes too.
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
        // A rebuilt key with no cell left means the cell is gone, so its buffers go as well.
        if (found == still_.cells().end()) {
            if (auto g = gpu_.find(key); g != gpu_.end()) {
                Free(g->second);
                gpu_.erase(g);
            }
            continue;
        }
        // A wide cell's chunks are as much wider as the cell is.
        const ChunkedCell chunked = ChunkCell(found->second.vertices, (StillScenery::IsWide(key) ? StillScenery::kWideCellSize
                                                                                                 : StillScenery::kCellSize) /
                                                                          kChunksAcross);
        // Made empty the first time a key is met; a later rebuild keeps the same GL names and only
        // replaces their contents.
        GpuCell& cell = gpu_[key];
        if (!cell.vao) {
            glGenVertexArrays(1, &cell.vao);
            glGenBuffers(1, &cell.vbo);
            glGenBuffers(1, &cell.ibo);
            // The vertex array records the index buffer and the attribute layout, so this is done
            // once per cell and holds through later uploads.
            glBindVertexArray(cell.vao);
            glBindBuffer(GL_ARRAY_BUFFER, cell.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, cell.ibo);
            const auto stride = static_cast<GLsizei>(sizeof(Baked));
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Baked, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Baked, colour)));
        }
        // The index buffer binding belongs to the bound vertex array. With another cell's array
        // still bound from a draw, the bind below would put this cell's indices into it.
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, cell.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(chunked.vertices.size() * sizeof(Baked)),
                     chunked.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, cell.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(chunked.indices.size() * sizeof(uint32_t)),
                     chunked.indices.data(), GL_STATIC_DRAW);
        cell.chunks = chunked.chunks;
    }
}

BatchCounts Scenery::Draw(const SceneView& view, bool insideRings, const std::function<void()>& afterNearest) {
    visible_.clear();
    for (const auto& [key, still] : still_.cells()) {
        if ((insideRings && StillScenery::IsBehindRing(key)) || !view.frustum.SeesBox(still.lo, still.hi)) continue;
        // Throws if the cell was never uploaded, so Update must have handled every change to
        // still_ before this.
        const GpuCell& cell = gpu_.at(key);
        // VisibleRanges appends, so ranges left from the previous cell would be queued again with
        // this cell's buffers.
        ranges_.clear();
        VisibleRanges(cell.chunks, view.frustum, view.position, ranges_);
        // Fields last, then wide cells, then narrow ones.
        const int rank = StillScenery::IsUnderlay(key) ? 2 : StillScenery::IsWide(key) ? 1 : 0;
        for (const IndexRange& r : ranges_) visible_.push_back({&cell, rank, r});
    }
    // Near first, so the depth test spares the pixels behind; narrow cells before wide ones, and a field after
    // both, so what lies on a field (a road, its kerbs, a lawn) spares the field's pixels under it.
    std::sort(visible_.begin(), visible_.end(), [](const Visible& a, const Visible& b) {
        // Rank outweighs distance: a narrow range 200 m away is drawn before a wide one at 5 m.
        return a.rank != b.rank ? a.rank < b.rank : a.range.distance < b.range.distance;
    });
    BatchCounts counts;
    const GpuCell* bound = nullptr;
    for (const Visible& v : visible_) {
        if (v.cell != bound) glBindVertexArray(v.cell->vao);
        bound = v.cell;
        pieces_.clear();
        CutAtClipping(v.cell->chunks, v.range, view.frustum, pieces_);
        for (const IndexRange& r : pieces_) {
            // GL takes the start as a byte offset, with four bytes an index: first 300 becomes
            // 1200.
            glDrawRangeElements(GL_TRIANGLES, r.lowest, r.highest, static_cast<GLsizei>(r.count), GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(static_cast<std::uintptr_t>(r.first) * sizeof(uint32_t)));
            ++counts.draws;
            counts.triangles += r.count / 3;
        }
        // Runs once, after all pieces of the first range, and not at all when nothing is visible.
        // The callback must leave the vertex array binding alone, since the next range of the same
        // cell does not bind it again.
        if (&v == &visible_.front() && afterNearest) afterNearest();
    }
    return counts;
}

}  // namespace render
