#pragma once
// The still scenery on the GPU: each cell of StillScenery in buffers of its own, uploaded when the cell is rebuilt,
// split in chunks (SceneryChunks.h) of which only those the view sees are drawn: near ones first, wide cells' after
// and fields' last.
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/render/Gl.h"
#include "platform/render/ItemBatches.h"
#include "platform/render/SceneryChunks.h"
#include "platform/render/StillScenery.h"

namespace render {

class Scenery {
public:
    Scenery() = default;
    ~Scenery();
    Scenery(const Scenery&) = delete;
    Scenery& operator=(const Scenery&) = delete;

    // Merges what stood still (marking those items merged) and uploads the cells that changed.
    void Update(std::vector<DrawItem>& items);
    // Draws the cells the view sees, with the scenery program bound and the opaque state set, near first, leaving
    // out what lies behind a ring of hills when `insideRings` (InsideHillRings); `afterNearest` is called once the
    // nearest cell is drawn.
    BatchCounts Draw(const SceneView& view, bool insideRings, const std::function<void()>& afterNearest = {});
    // Forgets everything (a new scene).
    void Clear();

private:
    struct GpuCell {
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::vector<SceneryChunk> chunks;  // their indices and bounds
    };
    struct Visible {
        const GpuCell* cell;
        int rank;  // drawn in this order: narrow, wide, fields
        IndexRange range;
    };
    static void Free(GpuCell& cell);

    StillScenery still_;
    std::unordered_map<StillScenery::CellKey, GpuCell> gpu_;
    std::vector<Visible> visible_;
    std::vector<IndexRange> ranges_;  // of one cell, while the visible ones are gathered
    std::vector<IndexRange> pieces_;  // of one range, cut where clipping starts or stops
};

}  // namespace render
