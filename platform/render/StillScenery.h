#pragma once
// What stands still, merged. An item whose model has no moving part, drawn opaque and unchanged (place, colour)
// for a few draws running, is baked: lit and placed in the world once, on the CPU, its triangles sorted into
// square cells of the ground by where they lie. Each cell is then drawn by the chunks of it the view sees
// (Scenery.h), so a road round the whole scene costs only the stretch in view. Triangles as large as half a cell
// (a field's tiles, far hills) go to cells eight times as wide, so a few of those do not cost a draw per cell. An item that moves, changes or goes
// is taken out again, and only the cells it touched are rebuilt. What lies under the rest (a field's grass) is left
// out where a merged road covers it (GroundCover), its triangles split finer along the road's edges, in the cell's
// full copy; its coarser copy, drawn from afar, is whole, each triangle anchored at its middle. What lies below
// a merged field within its bounds (the feet of hills sunk into the ground) is cut off a little under the field: the
// cameras look down on the field, so none of it could show. What lies wholly beyond a merged ring of hills' reach and
// below its lowest ridge (the far field and what lies on it) goes to the cells behind the ring, like the parts marked
// so. A small model with coarser builds (LoadedModel::far) is baked from each of them too, into copies of the cells,
// all of it to the chunk of its middle, so the chunk's choice of copy by distance (SceneryChunks.h) takes it whole.
// No GL here.
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/DrawList.h"

namespace render {

class StillScenery {
public:
    // Metres along a side of a cell, and how many draws running an item must stay unchanged to be merged.
    static constexpr float kCellSize = 64.f;
    static constexpr float kWideCellSize = 8.f * kCellSize;
    static constexpr int kSettleDraws = 8;
    // What lies below a field is cut this far under it: the hairline gaps along a road's edges, where the field
    // under the road is left out, look down through the ground, and the feet of the hills behind are what they show.
    static constexpr float kFloorMargin = 4.f;
    // What is left out behind a ring lies at least this much beyond its reach and under its lowest ridge.
    static constexpr float kRingMargin = 0.5f;
    // Copies of a cell: from the full builds, and from those one and two levels coarser (LoadedModel::Coarser); of
    // a cell under the rest that a cover cuts, also the whole one.
    static constexpr int kCopies = 3;
    // A model is baked from its coarser builds too only when its bounds' radius is at most this: one larger would
    // hold its chunk's copy choice to its size, and its triangles must all stay in narrow cells.
    static constexpr float kCoarseRadius = 16.f;

    using CellKey = int64_t;
    struct Vertex {
        eng::Vec3 position;
        eng::Vec4 colour;  // lit; a: 1 fogged, 0 not
    };
    // A member's triangles in a copy, which go whole to the chunk of its middle (`anchor`); `radius` is its bounds'.
    struct Run {
        uint32_t first = 0, count = 0;  // vertices
        eng::Vec3 anchor{0.f};
        float radius = 0.f;
    };
    struct Copy {
        std::vector<Vertex> vertices;  // three a triangle, in world space
        // Of the members baked from coarser builds, and in a cut cell of each whole triangle of the rest with its
        // pieces; the rest goes by each triangle's middle.
        std::vector<Run> runs;
    };
    struct Cell {
        // [0] from the full builds, then one and two levels coarser: only as many as its members have, and two at
        // least under the rest where a cover cuts it (the whole field from afar).
        std::vector<Copy> copies;
        eng::Vec3 lo{0.f}, hi{0.f};  // the bounds of every copy
        std::vector<const eng::MeshRenderer*> members;
    };

    // Takes the items that stood still long enough in (marking them merged), lets go of those that moved, changed
    // or went, and rebuilds the cells that changed.
    void Update(std::vector<DrawItem>& items);
    const std::unordered_map<CellKey, Cell>& cells() const { return cells_; }
    // The cells the last Update rebuilt; one that was emptied is no longer in cells().
    const std::vector<CellKey>& rebuilt() const { return rebuilt_; }
    // Forgets everything (a new scene).
    void Clear();
    // The cell of a triangle whose middle is `p` and whose bounds are `extent` across at most (on the ground), of
    // a part that lies under the rest (ModelPart::underlay) or not, and behind a ring of hills (ModelPart::behindRing)
    // or not.
    static CellKey CellOf(eng::Vec3 p, float extent, bool underlay = false, bool behindRing = false);
    static bool IsWide(CellKey key) { return (key & 1) != 0; }
    static bool IsUnderlay(CellKey key) { return (key & 2) != 0; }
    static bool IsBehindRing(CellKey key) { return (key & 4) != 0; }

private:
    struct Tracked {
        const LoadedModel* model = nullptr;
        eng::Mat4 world{0.f};
        eng::Vec4 tint{0.f};
        float glow = 0.f;
        int still = 0;
        uint32_t seen = 0;
        bool merged = false;
        // While merged: the copies it is baked into (1 unless it is small and has coarser builds), its middle and
        // radius in the world, and its triangles by cell, copy after copy.
        int copies = 1;
        eng::Vec3 anchor{0.f};
        float radius = 0.f;
        std::unordered_map<CellKey, std::vector<std::vector<Vertex>>> pieces;
    };

    // A merged model's GroundCover in the world, a box round each stretch of its line.
    struct Cover {
        std::vector<eng::Vec3> line;
        std::vector<eng::Vec2> width;   // stretch i: the narrower of its ends' (left, right)
        std::vector<eng::Vec3> lo, hi;  // stretch i: line[i] to line[i + 1], grown by its width
        eng::Vec3 allLo{0.f}, allHi{0.f};
    };

    // A merged field's level ground (SkyCover::fieldHalf): its height and its corners, round in order.
    struct Floor {
        float y = 0.f;
        eng::Vec2 corners[4];
        eng::Vec3 lo{0.f}, hi{0.f};
        bool Holds(eng::Vec2 p) const;  // whether a point (x, z) lies within its corners
    };

    void Merge(const eng::MeshRenderer* key, Tracked& t);
    void Bake(Tracked& t);
    void Release(const eng::MeshRenderer* key, Tracked& t);
    void Rebuild(CellKey key, Cell& cell);
    void TouchUnderlay(const Cover& cover);
    void TouchAbove(const Floor& floor);
    bool BehindRings(const Vertex* corner) const;
    void AddAboveFloors(const Vertex* corner, std::vector<Vertex>& out) const;
    bool Covered(eng::Vec3 p) const;
    void AddUncovered(const Vertex* corner, int depth, std::vector<Vertex>& out) const;

    std::unordered_map<const eng::MeshRenderer*, Tracked> tracked_;
    std::unordered_map<const eng::MeshRenderer*, Cover> covers_;
    std::unordered_map<const eng::MeshRenderer*, Floor> floors_;
    // The rings of hills of what is merged, by owner, and this Update's.
    std::vector<std::pair<const eng::MeshRenderer*, PlacedRing>> rings_, ringsNow_;
    std::unordered_map<CellKey, Cell> cells_;
    std::vector<CellKey> dirty_, rebuilt_;
    std::vector<const eng::MeshRenderer*> merging_;  // this Update's
    uint32_t frame_ = 0;
};

}  // namespace render
