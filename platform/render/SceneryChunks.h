#pragma once
// A cell of still scenery as the GPU gets it. Its triangles are grouped by square chunks of the ground (by where
// their middle lies), each chunk with its bounds, so the part of a cell the view cannot see (the stretch of road
// behind the camera, the far side of a ring of hills) is never sent: a software rasteriser shades every vertex it is
// given, seen or not. Corners that are the same in every way are one vertex within a chunk, shaded once however
// many of its triangles share it; a chunk's vertices follow the previous chunk's, so chunks next to each other in
// the buffer are drawn with one call. A chunk holding small models baked from coarser builds too (or a field cut
// under a road, whole in its coarser copy) has a copy of its triangles from each, and the view draws the one its
// distance calls for, by the pixel thresholds items use
// (CoarserBuild): the copies lie one after another in the buffer (every chunk's full copy, then the coarser ones), so
// neighbours drawn from the same copy still go in one call. No GL here.
#include <cstdint>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/StillScenery.h"

namespace render {

struct IndexSpan {
    uint32_t first = 0, count = 0;     // indices
    uint32_t lowest = 0, highest = 0;  // the vertices they name lie within these
};

// Itself the span of its full copy.
struct SceneryChunk : IndexSpan {
    eng::Vec3 lo{0.f}, hi{0.f};  // bounds of its triangles, of every copy
    // The largest radius of its models baked in coarser copies; 0 when it has none, and every copy is the full one.
    float radius = 0.f;
    IndexSpan coarser[StillScenery::kCopies - 1];  // one and two levels coarser
    // The copy to draw seen from `distance` metres with `focalPixels` (SceneView::focalPixels).
    const IndexSpan& CopyAt(float distance, float focalPixels) const;
};

struct ChunkedCell {
    std::vector<StillScenery::Vertex> vertices;
    std::vector<uint32_t> indices;  // three a triangle, chunk after chunk
    std::vector<SceneryChunk> chunks;
};

// Groups a cell's triangles (three vertices each, as StillScenery::Cell holds them) by chunks `chunkSize` metres
// across, keeping their order within a chunk: each by its middle, or a run's by the run's anchor.
ChunkedCell ChunkCell(const std::vector<StillScenery::Copy>& copies, float chunkSize);
ChunkedCell ChunkCell(const std::vector<StillScenery::Vertex>& triangles, float chunkSize);

// A run of indices to draw with one call.
struct IndexRange {
    uint32_t first = 0, count = 0;
    uint32_t lowest = 0, highest = 0;
    float distance = 0.f;  // from the eye to the nearest of its chunks' bounds (0 inside them)
    uint32_t firstChunk = 0, lastChunk = 0;  // the chunks it spans
};

// Appends the chunks (of one cell) the frustum sees, each from the copy its distance calls for (with `focalPixels`;
// 0 draws the full ones), neighbours in the buffer joined into one range.
void VisibleRanges(const std::vector<SceneryChunk>& chunks, const Frustum& frustum, eng::Vec3 eye,
                   std::vector<IndexRange>& out, float focalPixels = 0.f);

// A range cut where its chunks go from wholly inside the frustum to crossing one of its planes or back, in order,
// each chunk from the copy VisibleRanges drew it from (the same `eye` and `focalPixels`).
// The software rasteriser sends every triangle of a stretch of a draw through its slower clipping path when one
// vertex there needs clipping, so the many chunks that need none are kept out of the calls of those that do.
void CutAtClipping(const std::vector<SceneryChunk>& chunks, const IndexRange& range, const Frustum& frustum,
                   eng::Vec3 eye, std::vector<IndexRange>& out, float focalPixels = 0.f);

}  // namespace render
