// The still scenery's cells cut in chunks for the GPU, and which chunks a view draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/render/SceneryChunks.h"

namespace {

using eng::Mat4;
using eng::Vec3;
using eng::Vec4;
using Baked = render::StillScenery::Vertex;

// A square of two triangles on the ground, `size` across from `corner`, of one colour.
void Square(std::vector<Baked>& out, Vec3 corner, float size, Vec4 colour) {
    const Vec3 a = corner, b = corner + Vec3(size, 0, 0), c = corner + Vec3(size, 0, size), d = corner + Vec3(0, 0, size);
    for (Vec3 p : {a, b, c, a, c, d}) out.push_back({p, colour});
}

auto Key(const Baked& v) {
    return std::make_tuple(v.position.x, v.position.y, v.position.z, v.colour.r, v.colour.g, v.colour.b, v.colour.a);
}

TEST(SceneryChunks, EveryTriangleIsKeptOnceItsChunkHoldingItsMiddleAndSharedCornersAreOneVertex) {
    std::vector<Baked> cell;
    const Vec4 green(0.2f, 0.6f, 0.2f, 1.f), grey(0.5f, 0.5f, 0.5f, 0.f);
    // Four squares in two chunks of 16 m, the second chunk's in two colours, and one square across a chunk's edge
    // whose triangles' middles lie on either side of it.
    Square(cell, Vec3(1, 0, 1), 4.f, green);
    Square(cell, Vec3(20, 0, 1), 4.f, green);
    Square(cell, Vec3(5, 0, 1), 4.f, green);
    Square(cell, Vec3(20, 0, 5), 4.f, grey);
    Square(cell, Vec3(14, 0, 8), 3.f, grey);
    const render::ChunkedCell c = render::ChunkCell(cell, 16.f);

    // The same triangles, corner for corner.
    ASSERT_EQ(c.indices.size(), cell.size());
    std::vector<std::tuple<float, float, float, float, float, float, float>> in, out;
    for (std::size_t i = 0; i < cell.size(); ++i) {
        in.push_back(Key(cell[i]));
        ASSERT_LT(c.indices[i], c.vertices.size());
        out.push_back(Key(c.vertices[c.indices[i]]));
    }
    // Triangle by triangle (a triangle's three corners stay together and in order).
    std::vector<std::vector<decltype(in)::value_type>> tin, tout;
    for (std::size_t i = 0; i < in.size(); i += 3) {
        tin.push_back({in[i], in[i + 1], in[i + 2]});
        tout.push_back({out[i], out[i + 1], out[i + 2]});
    }
    std::sort(tin.begin(), tin.end());
    std::sort(tout.begin(), tout.end());
    EXPECT_EQ(tin, tout);

    ASSERT_EQ(c.chunks.size(), 2u);
    uint32_t next = 0, nextVertex = 0;
    std::vector<std::pair<float, float>> squares;  // the chunk of each chunk's triangles' middles
    for (const render::SceneryChunk& chunk : c.chunks) {
        EXPECT_EQ(chunk.first, next) << "chunks follow each other";
        EXPECT_EQ(chunk.lowest, nextVertex);
        next += chunk.count;
        nextVertex = chunk.highest + 1;
        for (uint32_t i = chunk.first; i < chunk.first + chunk.count; i += 3) {
            Vec3 middle(0.f);
            for (uint32_t k = 0; k < 3; ++k) {
                const uint32_t v = c.indices[i + k];
                EXPECT_GE(v, chunk.lowest);
                EXPECT_LE(v, chunk.highest);
                const Vec3 p = c.vertices[v].position;
                EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, chunk.lo)) && glm::all(glm::lessThanEqual(p, chunk.hi)));
                middle += p / 3.f;
            }
            const std::pair<float, float> square{std::floor(middle.x / 16.f), std::floor(middle.z / 16.f)};
            if (i == chunk.first) squares.push_back(square);
            EXPECT_EQ(square, squares.back()) << "triangle " << i / 3;
        }
    }
    EXPECT_NE(squares[0], squares[1]);
    EXPECT_EQ(next, c.indices.size());
    EXPECT_EQ(nextVertex, c.vertices.size());
    // Within a chunk, the green squares side by side share the corners of their common edge; corners of another
    // colour at the same place stay apart. The first chunk: two green squares (8 corners less 2 shared) and the
    // triangle of the square across the edge whose middle lies on its side.
    EXPECT_EQ(c.chunks[0].highest - c.chunks[0].lowest + 1, 6u + 3u);
    EXPECT_EQ(c.chunks[1].highest - c.chunks[1].lowest + 1, 4u + 4u + 3u);
}

TEST(SceneryChunks, AnEmptyCellHasNoChunks) {
    const render::ChunkedCell c = render::ChunkCell(std::vector<Baked>{}, 16.f);
    EXPECT_TRUE(c.chunks.empty() && c.vertices.empty() && c.indices.empty());
}

// A camera at the origin looking along -Z (GL's way), 90 degrees across, seeing from 1 m to 100 m: its side
// planes are x = z and x = -z.
render::Frustum View() { return render::Frustum(glm::perspective(glm::radians(90.f), 1.f, 1.f, 100.f) * Mat4(1.f)); }

render::SceneryChunk Chunk(uint32_t index, Vec3 lo, Vec3 hi) {
    render::SceneryChunk c;
    c.first = index * 6;
    c.count = 6;
    c.lowest = index * 4;
    c.highest = index * 4 + 3;
    c.lo = lo;
    c.hi = hi;
    return c;
}

TEST(SceneryChunks, OnlyTheChunksTheViewSeesAreDrawnNeighboursInOneCall) {
    struct Case {
        const char* what;
        Vec3 lo, hi;
        bool seen;
    };
    const Case cases[] = {
        {"ahead", Vec3(-2, 0, -20), Vec3(2, 0, -16), true},
        {"just inside the right side", Vec3(9.5f, 0, -10), Vec3(12, 0, -9), true},
        {"just outside the right side", Vec3(10.5f, 0, -10), Vec3(12, 0, -9), false},
        {"behind the camera", Vec3(-4, 0, 2), Vec3(4, 0, 10), false},
        {"round the camera", Vec3(-8, -1, -8), Vec3(8, 1, 8), true},
        {"beyond the far plane", Vec3(-4, 0, -120), Vec3(4, 0, -101), false},
        {"nearer than the near plane, in front", Vec3(-0.2f, -0.2f, -0.9f), Vec3(0.2f, 0.2f, -0.5f), false},
    };
    for (const Case& c : cases) {
        std::vector<render::IndexRange> ranges;
        render::VisibleRanges({Chunk(0, c.lo, c.hi)}, View(), Vec3(0.f), ranges);
        EXPECT_EQ(ranges.size(), c.seen ? 1u : 0u) << c.what;
    }

    // Seen, seen, unseen, seen: the first two in one call, then the last on its own.
    const std::vector<render::SceneryChunk> row{Chunk(0, cases[0].lo, cases[0].hi), Chunk(1, cases[1].lo, cases[1].hi),
                                                Chunk(2, cases[3].lo, cases[3].hi), Chunk(3, cases[4].lo, cases[4].hi)};
    std::vector<render::IndexRange> ranges{{99, 3, 0, 2}};  // appended to, never cleared
    render::VisibleRanges(row, View(), Vec3(0.f), ranges);
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[1].first, 0u);
    EXPECT_EQ(ranges[1].count, 12u);
    EXPECT_EQ(ranges[1].lowest, 0u);
    EXPECT_EQ(ranges[1].highest, 7u);
    EXPECT_EQ(ranges[2].first, 18u);
    EXPECT_EQ(ranges[2].count, 6u);
    EXPECT_EQ(ranges[2].lowest, 12u);
    EXPECT_EQ(ranges[2].highest, 15u);
    EXPECT_EQ(ranges[1].firstChunk, 0u);
    EXPECT_EQ(ranges[1].lastChunk, 1u);
    EXPECT_EQ(ranges[2].firstChunk, 3u);
    EXPECT_EQ(ranges[2].lastChunk, 3u);
    // How far each range is, for drawing near ones first: the nearer of two joined chunks, none round the camera.
    EXPECT_FLOAT_EQ(ranges[1].distance, glm::length(Vec3(9.5f, 0, -9)));
    EXPECT_EQ(ranges[2].distance, 0.f);
}

TEST(SceneryChunks, ARangeIsCutWhereItsChunksStartOrStopNeedingClipping) {
    struct Case {
        const char* what;
        Vec3 lo, hi;
        bool held;
    };
    const Case boxes[] = {
        {"well inside", Vec3(-2, 0, -20), Vec3(2, 1, -16), true},
        {"across the near plane", Vec3(-0.5f, -0.5f, -3), Vec3(0.5f, 0.5f, -0.5f), false},
        {"across the right side", Vec3(8, 0, -10), Vec3(12, 1, -9), false},
        {"across the floor's side", Vec3(-1, -12, -10), Vec3(1, -8, -9), false},
        {"across the far plane", Vec3(-4, 0, -104), Vec3(4, 1, -96), false},
        {"round the camera", Vec3(-8, -1, -8), Vec3(8, 1, 8), false},
        {"wholly outside", Vec3(30, 0, -10), Vec3(40, 1, -9), false},
    };
    for (const Case& c : boxes) EXPECT_EQ(View().HoldsBox(c.lo, c.hi), c.held) << c.what;

    // Inside, inside, crossing, crossing, inside: three calls, in the range's order, together all of its indices,
    // each as far as the whole range (so the near-first order of ranges is kept).
    const Vec3 in[2] = {boxes[0].lo, boxes[0].hi}, across[2] = {boxes[2].lo, boxes[2].hi};
    const std::vector<render::SceneryChunk> row{Chunk(0, in[0], in[1]), Chunk(1, in[0], in[1]),
                                                Chunk(2, across[0], across[1]), Chunk(3, across[0], across[1]),
                                                Chunk(4, in[0], in[1]), Chunk(5, in[0], in[1])};
    render::IndexRange whole{0, 30, 0, 19, 7.5f, 0, 4};  // chunk 5 lies outside the range
    std::vector<render::IndexRange> pieces{{99, 3, 0, 2}};  // appended to, never cleared
    render::CutAtClipping(row, whole, View(), Vec3(0.f), pieces);
    struct Piece {
        uint32_t first, count, lowest, highest, firstChunk, lastChunk;
    };
    const Piece expected[] = {{0, 12, 0, 7, 0, 1}, {12, 12, 8, 15, 2, 3}, {24, 6, 16, 19, 4, 4}};
    ASSERT_EQ(pieces.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) {
        const render::IndexRange& p = pieces[i + 1];
        const Piece& e = expected[i];
        EXPECT_EQ(p.first, e.first) << i;
        EXPECT_EQ(p.count, e.count) << i;
        EXPECT_EQ(p.lowest, e.lowest) << i;
        EXPECT_EQ(p.highest, e.highest) << i;
        EXPECT_EQ(p.firstChunk, e.firstChunk) << i;
        EXPECT_EQ(p.lastChunk, e.lastChunk) << i;
        EXPECT_EQ(p.distance, 7.5f) << i;
    }

    // A range of one kind throughout stays one call.
    pieces.clear();
    render::CutAtClipping(row, {0, 12, 0, 7, 2.f, 0, 1}, View(), Vec3(0.f), pieces);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].count, 12u);
    EXPECT_EQ(pieces[0].highest, 7u);
}

}  // namespace

namespace {

// A chunk with copies of its own: its full copy and two coarser ones, each its own span of indices.
render::SceneryChunk Copied(uint32_t index, Vec3 lo, Vec3 hi, float radius) {
    render::SceneryChunk c = Chunk(index, lo, hi);
    c.radius = radius;
    for (uint32_t k = 0; k < 2; ++k) c.coarser[k] = {100 + 10 * k + index * 3, 3, 100 + 10 * k + index * 3, 100 + 10 * k + index * 3 + 2};
    return c;
}

render::Frustum FarView() { return render::Frustum(glm::perspective(glm::radians(90.f), 1.f, 1.f, 1000.f) * Mat4(1.f)); }

}  // namespace

TEST(SceneryChunks, AChunkIsDrawnFromTheCopyItsDistanceCallsForByTheItemsPixelThresholds) {
    // A radius of 2 m at 500 pixels a metre spans 1000 pixels at a metre: under kFarPixels from 10 m, under
    // kDistantPixels from 50 m.
    constexpr float kFocal = 500.f;
    struct Case {
        const char* what;
        float distance, radius, focal;
        int copy;  // 0 full, 1 and 2 coarser
    };
    const Case cases[] = {
        {"near", 9.f, 2.f, kFocal, 0},          {"past the far threshold", 11.f, 2.f, kFocal, 1},
        {"just short of distant", 49.f, 2.f, kFocal, 1}, {"distant", 51.f, 2.f, kFocal, 2},
        {"a larger model stays full", 49.f, 20.f, kFocal, 0}, {"no focal length: full", 500.f, 2.f, 0.f, 0},
    };
    for (const Case& c : cases) {
        const render::SceneryChunk chunk = Copied(0, Vec3(-1, -1, -c.distance - 2), Vec3(1, 1, -c.distance), c.radius);
        std::vector<render::IndexRange> ranges;
        render::VisibleRanges({chunk}, FarView(), Vec3(0.f), ranges, c.focal);
        ASSERT_EQ(ranges.size(), 1u) << c.what;
        const render::IndexSpan& want = c.copy == 0 ? chunk : chunk.coarser[c.copy - 1];
        EXPECT_EQ(ranges[0].first, want.first) << c.what;
        EXPECT_EQ(ranges[0].count, want.count) << c.what;
        EXPECT_EQ(ranges[0].lowest, want.lowest) << c.what;
        EXPECT_FLOAT_EQ(ranges[0].distance, c.distance) << c.what;
    }
    // A chunk with no models in copies is drawn full however far.
    std::vector<render::IndexRange> ranges;
    render::VisibleRanges({Chunk(0, Vec3(-1, -1, -502), Vec3(1, 1, -500))}, FarView(), Vec3(0.f), ranges, kFocal);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].first, 0u);

    // Neighbours drawn from the same copy go in one call; a full one beside a coarse one does not.
    const std::vector<render::SceneryChunk> row{Copied(0, Vec3(-1, -1, -62), Vec3(1, 1, -60), 2.f),
                                                Copied(1, Vec3(-1, -1, -72), Vec3(1, 1, -70), 2.f),
                                                Copied(2, Vec3(-1, -1, -82), Vec3(1, 1, -80), 60.f)};
    ranges.clear();
    render::VisibleRanges(row, FarView(), Vec3(0.f), ranges, kFocal);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].first, row[0].coarser[1].first);
    EXPECT_EQ(ranges[0].count, 6u);
    EXPECT_EQ(ranges[0].highest, row[1].coarser[1].highest);
    EXPECT_EQ(ranges[1].first, row[2].first);

    // A coarse range cut where its chunks start needing clipping keeps drawing each from its coarse copy.
    const std::vector<render::SceneryChunk> edge{Copied(0, Vec3(-1, -1, -62), Vec3(1, 1, -60), 2.f),
                                                 Copied(1, Vec3(55, -1, -72), Vec3(75, 1, -70), 2.f)};
    ranges.clear();
    render::VisibleRanges(edge, FarView(), Vec3(0.f), ranges, kFocal);
    ASSERT_EQ(ranges.size(), 1u);
    std::vector<render::IndexRange> pieces;
    render::CutAtClipping(edge, ranges[0], FarView(), Vec3(0.f), pieces, kFocal);
    ASSERT_EQ(pieces.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(pieces[i].first, edge[i].coarser[1].first) << i;
        EXPECT_EQ(pieces[i].count, edge[i].coarser[1].count) << i;
        EXPECT_EQ(pieces[i].lowest, edge[i].coarser[1].lowest) << i;
        EXPECT_EQ(pieces[i].highest, edge[i].coarser[1].highest) << i;
    }
}

TEST(SceneryChunks, AModelInCopiesGoesWholeToItsAnchorsChunkInEachCopyAfterEveryFullOne) {
    const Vec4 green(0.2f, 0.6f, 0.2f, 1.f), red(0.8f, 0.1f, 0.1f, 1.f);
    std::vector<render::StillScenery::Copy> copies(2);
    // In both copies a square of road in the second chunk; in the full one a model of two squares across the edge
    // between the chunks, in the coarse one of a single square, anchored in the first chunk.
    for (auto& copy : copies) Square(copy.vertices, Vec3(20, 0, 1), 4.f, green);
    Square(copies[0].vertices, Vec3(12, 0, 1), 3.f, red);
    Square(copies[0].vertices, Vec3(16, 0, 1), 3.f, red);
    Square(copies[1].vertices, Vec3(13, 0, 1), 6.f, red);
    copies[0].runs.push_back({6, 12, Vec3(15, 0, 2), 3.f});
    copies[1].runs.push_back({6, 6, Vec3(15, 0, 2), 3.f});
    const render::ChunkedCell c = render::ChunkCell(copies, 16.f);
    ASSERT_EQ(c.chunks.size(), 2u);
    // The chunk with copies of its own after the other, though its key comes first.
    const render::SceneryChunk &road = c.chunks[0], &model = c.chunks[1];
    EXPECT_EQ(model.radius, 3.f);
    EXPECT_EQ(road.radius, 0.f);
    EXPECT_EQ(model.count, 12u);
    EXPECT_EQ(model.coarser[0].count, 6u);
    EXPECT_EQ(model.coarser[1].first, model.coarser[0].first) << "two copies only: the coarsest repeats";
    EXPECT_EQ(model.hi.x, 19.f) << "bounds of every copy";
    EXPECT_EQ(road.count, 6u);
    for (const render::IndexSpan& s : road.coarser) EXPECT_EQ(s.first, road.first) << "no copies of its own";
    // The full copies first, so neighbours drawn full stay one run; the coarse ones after.
    EXPECT_EQ(road.first, 0u);
    EXPECT_EQ(model.first, road.first + road.count);
    EXPECT_EQ(model.coarser[0].first, model.first + model.count);
    EXPECT_EQ(model.coarser[0].lowest, model.highest + 1);
    for (uint32_t i = model.coarser[0].first; i < model.coarser[0].first + model.coarser[0].count; ++i)
        EXPECT_EQ(c.vertices[c.indices[i]].colour, red);
    EXPECT_EQ(c.indices.size(), 12u + 6u + 6u);
}
