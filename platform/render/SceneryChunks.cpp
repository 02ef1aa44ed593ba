/*
 * Groups a cell's triangles by squares of the ground and works out which runs of indices to draw.
 * ChunkCell builds the buffers' contents and the chunk table, VisibleRanges turns the table into
 * ranges for one eye and frustum, and CutAtClipping splits such a range further. Both range
 * functions rely on chunks lying back to back in the index buffer in table order.
 */
#include "platform/render/SceneryChunks.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string_view>
#include <unordered_map>

namespace render {

using eng::Vec3;
using Baked = StillScenery::Vertex;

ChunkedCell ChunkCell(const std::vector<Baked>& triangles, float chunkSize) {
    ChunkedCell out;
    const std::size_t count = triangles.size() / 3;
    std::vector<int64_t> keys(count);
    for (std::size_t t = 0; t < count; ++t) {
        const Vec3 middle = (triangles[3 * t].position + triangles[3 * t + 1].position + triangles[3 * t + 2].position) / 3.f;
        // Floor rather than a plain cast, which rounds toward zero: with 8 m chunks, x = -3 gives
        // -1 and x = 3 gives 0, where a cast would put both in 0.
        const auto x = static_cast<int64_t>(std::floor(middle.x / chunkSize));
        const auto z = static_cast<int64_t>(std::floor(middle.z / chunkSize));
        // x fills the high half and z the low. Without the mask a negative z would flip the bits
        // of x.
        keys[t] = static_cast<int64_t>((static_cast<uint64_t>(x) << 32) ^ (static_cast<uint64_t>(z) & 0xffffffffu));
    }
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    // The keys view bytes inside `triangles`, which stays put, not `out.vertices`, which moves as
    // it grows. Equality is by bytes, so 0.0 and -0.0 make two vertices.
    std::unordered_map<std::string_view, uint32_t> seen;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t t = order[i];
        if (i == 0 || keys[t] != keys[order[i - 1]]) {
            SceneryChunk c;
            c.first = static_cast<uint32_t>(out.indices.size());
            c.lowest = static_cast<uint32_t>(out.vertices.size());
            // Bounds start inside out, so the first corner sets both.
            c.lo = Vec3(1e30f);
            c.hi = Vec3(-1e30f);
            out.chunks.push_back(c);
            // No chunk may name an earlier chunk's vertices, or its indices would fall below
            // `lowest`.
            seen.clear();
        }
        SceneryChunk& c = out.chunks.back();
        for (std::size_t k = 0; k < 3; ++k) {
            const Baked& v = triangles[3 * t + k];
            const std::string_view bytes(reinterpret_cast<const char*>(&v), sizeof(Baked));
            // Bytes already seen add nothing and give the earlier index: two triangles sharing an
            // edge's two corners make 4 vertices and 6 indices.
            auto [at, added] = seen.emplace(bytes, static_cast<uint32_t>(out.vertices.size()));
            if (added) out.vertices.push_back(v);
            out.indices.push_back(at->second);
            c.lo = glm::min(c.lo, v.position);
            c.hi = glm::max(c.hi, v.position);
        }
        c.count += 3;
        c.highest = static_cast<uint32_t>(out.vertices.size()) - 1;
    }
    return out;
}

void VisibleRanges(const std::vector<SceneryChunk>& chunks, const Frustum& frustum, Vec3 eye,
                   std::vector<IndexRange>& out) {
    // True only right after a chunk seen in this call, so ranges already in `out` are never
    // extended.
    bool joining = false;
    for (uint32_t i = 0; i < chunks.size(); ++i) {
        const SceneryChunk& c = chunks[i];
        if (!frustum.SeesBox(c.lo, c.hi)) {
            joining = false;
            continue;
        }
        // Clamping the eye to the box gives its nearest point: for a box from x = 0 to 8 and an
        // eye 3 m past it at x = 11, the distance is 3.
        const float distance = glm::length(glm::clamp(eye, c.lo, c.hi) - eye);
        if (joining) {
            IndexRange& r = out.back();
            r.count += c.count;
            r.highest = c.highest;
            r.distance = std::min(r.distance, distance);
            r.lastChunk = i;
        } else {
            out.push_back({c.first, c.count, c.lowest, c.highest, distance, i, i});
        }
        joining = true;
    }
}

void CutAtClipping(const std::vector<SceneryChunk>& chunks, const IndexRange& range, const Frustum& frustum,
                   std::vector<IndexRange>& out) {
    bool inside = false;
    for (uint32_t i = range.firstChunk; i <= range.lastChunk; ++i) {
        const SceneryChunk& c = chunks[i];
        const bool holds = frustum.HoldsBox(c.lo, c.hi);
        // The first chunk always opens a piece, leaving earlier entries in `out` alone. Chunks
        // held yes, yes, no, yes give three pieces.
        if (i != range.firstChunk && holds == inside) {
            IndexRange& r = out.back();
            r.count += c.count;
            r.lowest = std::min(r.lowest, c.lowest);
            r.highest = std::max(r.highest, c.highest);
            r.lastChunk = i;
        } else {
            // Each piece carries the whole range's distance, not one of its own.
            out.push_back({c.first, c.count, c.lowest, c.highest, range.distance, i, i});
        }
        inside = holds;
    }
}

}  // namespace render
