#include "platform/render/SceneryChunks.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace render {

using eng::Vec3;
using Baked = StillScenery::Vertex;

namespace {

// From the eye to the nearest point of a chunk's bounds (0 inside them): what picks the copy it is drawn from.
float DistanceTo(const SceneryChunk& c, Vec3 eye) { return glm::length(glm::clamp(eye, c.lo, c.hi) - eye); }

int64_t ChunkKey(Vec3 p, float chunkSize) {
    const auto x = static_cast<int64_t>(std::floor(p.x / chunkSize));
    const auto z = static_cast<int64_t>(std::floor(p.z / chunkSize));
    return static_cast<int64_t>((static_cast<uint64_t>(x) << 32) ^ (static_cast<uint64_t>(z) & 0xffffffffu));
}

struct Placed {
    int64_t key;
    uint32_t copy;
    uint32_t first;  // its first vertex in the copy
    bool copied;     // its chunk has copies of its own
};

// Appends triangles as one span, corners the same in every way one vertex.
IndexSpan Emit(const std::vector<StillScenery::Copy>& copies, const Placed* begin, const Placed* end, ChunkedCell& out,
               std::unordered_map<std::string_view, uint32_t>& seen) {
    IndexSpan span;
    span.first = static_cast<uint32_t>(out.indices.size());
    span.lowest = static_cast<uint32_t>(out.vertices.size());
    seen.clear();
    for (const Placed* p = begin; p != end; ++p)
        for (uint32_t k = 0; k < 3; ++k) {
            const Baked& v = copies[p->copy].vertices[p->first + k];
            const std::string_view bytes(reinterpret_cast<const char*>(&v), sizeof(Baked));
            auto [at, added] = seen.emplace(bytes, static_cast<uint32_t>(out.vertices.size()));
            if (added) out.vertices.push_back(v);
            out.indices.push_back(at->second);
        }
    span.count = static_cast<uint32_t>(out.indices.size()) - span.first;
    span.highest = static_cast<uint32_t>(out.vertices.size()) - 1;
    return span;
}

}  // namespace

const IndexSpan& SceneryChunk::CopyAt(float distance, float focalPixels) const {
    if (focalPixels <= 0.f || radius <= 0.f) return *this;
    const int level = CoarserBuild(radius * focalPixels, distance);
    return level == 0 ? *this : coarser[level - 1];
}

ChunkedCell ChunkCell(const std::vector<StillScenery::Copy>& copies, float chunkSize) {
    ChunkedCell out;
    // Every triangle of every copy with its chunk; a run's radius raises its chunk's.
    std::vector<Placed> placed;
    std::unordered_map<int64_t, float> radius;  // of the chunks that hold a run
    for (uint32_t c = 0; c < copies.size(); ++c) {
        const StillScenery::Copy& copy = copies[c];
        auto run = copy.runs.begin();
        for (uint32_t v = 0; v + 2 < copy.vertices.size(); v += 3) {
            while (run != copy.runs.end() && v >= run->first + run->count) ++run;
            const bool inRun = run != copy.runs.end() && v >= run->first;
            const int64_t key = ChunkKey(inRun ? run->anchor
                                               : (copy.vertices[v].position + copy.vertices[v + 1].position +
                                                  copy.vertices[v + 2].position) / 3.f,
                                         chunkSize);
            if (inRun) radius[key] = std::max(radius[key], run->radius);
            placed.push_back({key, c, v, false});
        }
    }
    // By chunk, copy after copy within one, in their order within a copy; the chunks with copies of their own after
    // the rest, so that those drawn full stay one run however many of the others are drawn coarse.
    for (Placed& p : placed) p.copied = radius.count(p.key) != 0;
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return std::tie(a.copied, a.key, a.copy) < std::tie(b.copied, b.key, b.copy);
    });
    // Where each chunk's triangles of each copy begin in `placed`.
    struct Group {
        int64_t key;
        std::size_t at[StillScenery::kCopies + 1];
    };
    std::vector<Group> groups;
    std::unordered_map<std::string_view, uint32_t> seen;
    for (std::size_t i = 0; i < placed.size();) {
        const int64_t key = placed[i].key;
        SceneryChunk c;
        c.lo = Vec3(1e30f);
        c.hi = Vec3(-1e30f);
        Group g{key, {}};
        for (uint32_t copy = 0; copy <= StillScenery::kCopies; ++copy) {
            g.at[copy] = i;
            for (; copy < StillScenery::kCopies && i < placed.size() && placed[i].key == key && placed[i].copy == copy; ++i)
                for (uint32_t k = 0; k < 3; ++k) {
                    const Vec3 p = copies[copy].vertices[placed[i].first + k].position;
                    c.lo = glm::min(c.lo, p);
                    c.hi = glm::max(c.hi, p);
                }
        }
        if (auto r = radius.find(key); r != radius.end()) c.radius = r->second;
        static_cast<IndexSpan&>(c) = Emit(copies, placed.data() + g.at[0], placed.data() + g.at[1], out, seen);
        out.chunks.push_back(c);
        groups.push_back(g);
    }
    // The coarser copies after every chunk's full one; a chunk without runs, or a cell with fewer copies, repeats the
    // one before.
    for (uint32_t copy = 1; copy < StillScenery::kCopies; ++copy)
        for (std::size_t n = 0; n < out.chunks.size(); ++n) {
            SceneryChunk& c = out.chunks[n];
            const Group& g = groups[n];
            const bool own = copy < copies.size() && radius.count(g.key) != 0;
            c.coarser[copy - 1] = own ? Emit(copies, placed.data() + g.at[copy], placed.data() + g.at[copy + 1], out, seen)
                                      : copy == 1 ? static_cast<const IndexSpan&>(c) : c.coarser[copy - 2];
        }
    return out;
}

ChunkedCell ChunkCell(const std::vector<Baked>& triangles, float chunkSize) {
    return ChunkCell(std::vector<StillScenery::Copy>{{triangles, {}}}, chunkSize);
}

void VisibleRanges(const std::vector<SceneryChunk>& chunks, const Frustum& frustum, Vec3 eye,
                   std::vector<IndexRange>& out, float focalPixels) {
    bool joining = false;
    for (uint32_t i = 0; i < chunks.size(); ++i) {
        const SceneryChunk& c = chunks[i];
        if (!frustum.SeesBox(c.lo, c.hi)) {
            joining = false;
            continue;
        }
        const float distance = DistanceTo(c, eye);
        const IndexSpan& s = c.CopyAt(distance, focalPixels);
        if (s.count == 0) continue;
        // Neighbours join only while they follow each other in the buffer: the full copy and a coarser one do not.
        if (joining && out.back().first + out.back().count == s.first && out.back().highest + 1 == s.lowest) {
            IndexRange& r = out.back();
            r.count += s.count;
            r.highest = s.highest;
            r.distance = std::min(r.distance, distance);
            r.lastChunk = i;
        } else {
            out.push_back({s.first, s.count, s.lowest, s.highest, distance, i, i});
        }
        joining = true;
    }
}

void CutAtClipping(const std::vector<SceneryChunk>& chunks, const IndexRange& range, const Frustum& frustum, Vec3 eye,
                   std::vector<IndexRange>& out, float focalPixels) {
    bool inside = false, any = false;
    for (uint32_t i = range.firstChunk; i <= range.lastChunk; ++i) {
        const SceneryChunk& c = chunks[i];
        const IndexSpan& s = c.CopyAt(DistanceTo(c, eye), focalPixels);
        if (s.count == 0) continue;
        const bool holds = frustum.HoldsBox(c.lo, c.hi);
        if (any && holds == inside) {
            IndexRange& r = out.back();
            r.count += s.count;
            r.lowest = std::min(r.lowest, s.lowest);
            r.highest = std::max(r.highest, s.highest);
            r.lastChunk = i;
        } else {
            out.push_back({s.first, s.count, s.lowest, s.highest, range.distance, i, i});
        }
        inside = holds;
        any = true;
    }
}

}  // namespace render
