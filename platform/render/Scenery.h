#pragma once
// What stands still, merged. An item whose model has no moving part, drawn opaque and unchanged (place, colour)
// for a few frames running, is baked: lit and placed in the world once, on the CPU, its triangles sorted into
// square cells of the ground by where they lie. Each cell is one draw, culled by its bounds, so a road round the
// whole scene costs only the stretch in view. An item that moves, changes or goes is taken out again, and only the
// cells it touched are rebuilt.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/Gl.h"
#include "platform/render/ItemBatches.h"

namespace render {

class Scenery {
public:
    // Metres along a side of a cell, and how many draws running an item must stay unchanged to be merged.
    static constexpr float kCellSize = 64.f;
    static constexpr int kSettleDraws = 8;

    Scenery() = default;
    ~Scenery();
    Scenery(const Scenery&) = delete;
    Scenery& operator=(const Scenery&) = delete;

    // Takes the items that stood still long enough into the scenery (marking them merged), lets go of those that
    // moved, changed or went, and rebuilds the cells that changed.
    void Update(std::vector<DrawItem>& items);
    // Draws the cells the view sees, near first, with the scenery program bound and the opaque state set.
    BatchCounts Draw(const SceneView& view);
    // Forgets everything (a new scene).
    void Clear();
    std::size_t cells() const { return cells_.size(); }

private:
    struct Baked {
        eng::Vec3 position;
        eng::Vec4 colour;  // lit; a: 1 fogged
    };
    using CellKey = int64_t;
    struct Tracked {
        const LoadedModel* model = nullptr;
        eng::Mat4 world{0.f};
        eng::Vec4 tint{0.f};
        float glow = 0.f;
        int still = 0;
        uint32_t seen = 0;
        bool merged = false;
        std::unordered_map<CellKey, std::vector<Baked>> pieces;  // its triangles, by cell, while merged
    };
    struct Cell {
        std::vector<const eng::MeshRenderer*> members;
        GLuint vao = 0, vbo = 0;
        GLsizei vertices = 0;
        eng::Vec3 lo{0.f}, hi{0.f};
        bool dirty = false;
    };
    struct Visible {
        const Cell* cell;
        float distance;
    };

    void Merge(const eng::MeshRenderer* key, Tracked& t);
    void Release(const eng::MeshRenderer* key, Tracked& t);
    void Rebuild(CellKey key, Cell& cell);
    static void Free(Cell& cell);

    std::unordered_map<const eng::MeshRenderer*, Tracked> tracked_;
    std::unordered_map<CellKey, Cell> cells_;
    std::vector<Baked> gather_;
    std::vector<Visible> visible_;
    std::vector<CellKey> emptied_;
    uint32_t frame_ = 0;
    bool dirty_ = false;
};

}  // namespace render
