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
    const render::ChunkedCell c = render::ChunkCell({}, 16.f);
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
    render::CutAtClipping(row, whole, View(), pieces);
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
    render::CutAtClipping(row, {0, 12, 0, 7, 2.f, 0, 1}, View(), pieces);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].count, 12u);
    EXPECT_EQ(pieces[0].highest, 7u);
}

}  // namespace
