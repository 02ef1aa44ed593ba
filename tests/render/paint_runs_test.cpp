// The 2D pass's pieces sorted into runs of one program without changing what any pixel shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/render/PaintRuns.h"

namespace {

using render::ScreenBox;

// Unscoped, so its values convert to the plain int that a piece holds; the random layouts further
// down make the same 0, 1 and 2 by cutting a float short.
enum Kind { Shape, Text, Rim };

struct Piece {
    int kind;
    ScreenBox box;
};

// The run each piece goes to, and the kinds of the runs, in order.
struct Placed {
    std::vector<std::size_t> runs;
    std::vector<int> kinds;
};

// Feeds one fresh PaintRuns in queue order and keeps the run index each call returns. The kinds
// are read only after the last piece, when no more runs can be opened.
Placed Place(const std::vector<Piece>& pieces) {
    render::PaintRuns p;
    Placed out;
    for (const Piece& piece : pieces) out.runs.push_back(p.Place(piece.kind, piece.box));
    for (std::size_t i = 0; i < p.size(); ++i) out.kinds.push_back(p.kind(i));
    return out;
}

TEST(PaintRuns, PiecesApartShareARunOfTheirKindWhilePiecesThatOverlapKeepTheirOrder) {
    // Each label lies inside its own panel and 100 or more clear of the other, so only a panel and
    // its own label can force an order.
    const ScreenBox panelA{0, 0, 100, 40}, labelA{10, 10, 90, 30}, panelB{200, 0, 300, 40}, labelB{210, 10, 290, 30};
    struct Case {
        const char* what;
        std::vector<Piece> pieces;
        std::vector<std::size_t> runs;
        std::vector<int> kinds;
    };
    // In the fourth case labelB passes run 1, whose panelA ends at x = 100, and joins Text run 0.
    // The closing Text piece covers panelA itself, so it can't go back past run 1 and opens run 2.
    // The last two cases bracket the margin: a gap of 0 blocks a piece, a gap of 1.5 lets it by.
    const Case cases[] = {
        {"two panels, each with a rimmed label: one run of each kind",
         {{Shape, panelA}, {Rim, labelA}, {Text, labelA}, {Shape, panelB}, {Rim, labelB}, {Text, labelB}},
         {0, 1, 2, 0, 1, 2},
         {Shape, Rim, Text}},
        {"a panel over a label stays over it",
         {{Shape, panelA}, {Text, labelA}, {Shape, labelA}},
         {0, 1, 2},
         {Shape, Text, Shape}},
        {"a panel elsewhere joins the first, past a label it does not touch",
         {{Shape, panelA}, {Text, labelA}, {Shape, panelB}, {Text, labelB}},
         {0, 1, 0, 1},
         {Shape, Text}},
        {"it joins only the latest run of its kind, and never past one in its way",
         {{Text, labelA}, {Shape, panelA}, {Text, labelB}, {Shape, panelB}, {Text, panelA}},
         {0, 1, 0, 1, 2},
         {Text, Shape, Text}},
        {"pieces that only touch are taken to overlap",
         {{Shape, {0, 0, 10, 10}}, {Text, {10, 0, 20, 10}}, {Shape, {20, 0, 30, 10}}},
         {0, 1, 2},
         {Shape, Text, Shape}},
        {"a piece just clear of another passes it",
         {{Shape, {0, 0, 10, 10}}, {Text, {10, 0, 20, 10}}, {Shape, {21.5f, 0, 30, 10}}},
         {0, 1, 0},
         {Shape, Text}},
    };
    for (const Case& c : cases) {
        const Placed p = Place(c.pieces);
        EXPECT_EQ(p.runs, c.runs) << c.what;
        EXPECT_EQ(p.kinds, c.kinds) << c.what;
    }
}

// The pieces in the order they are drawn once settled: draw after draw, each run drawn in one in the order of the
// runs, each run's pieces as placed; and the kind of each draw.
struct Drawn {
    std::vector<std::size_t> order;  // pieces, by their place in the queue
    std::vector<int> draws;
};

// Run indices are noted while placing and still used after Settle, so settling may redirect a run
// through drawnIn but must not renumber it.
Drawn Settled(const std::vector<Piece>& pieces) {
    render::PaintRuns p;
    std::vector<std::size_t> runOf;
    for (const Piece& piece : pieces) runOf.push_back(p.Place(piece.kind, piece.box));
    p.Settle();
    Drawn out;
    for (std::size_t g = 0; g < p.size(); ++g) {
        // A run that drawnIn sends elsewhere makes no draw of its own; its pieces come out with
        // the run it names.
        if (p.drawnIn(g) != g) continue;
        out.draws.push_back(p.kind(g));
        // Looking no further than g relies on runs moving only to later ones. drawnIn must also
        // name the final run: if run 0 goes into 2 and 2 into 4, an answer of 2 for run 0 would
        // lose its pieces here.
        for (std::size_t r = 0; r <= g; ++r)
            for (std::size_t i = 0; i < pieces.size(); ++i)
                if (runOf[i] == r && p.drawnIn(r) == g) out.order.push_back(i);
    }
    return out;
}

TEST(PaintRuns, SettledARunIsDrawnWithTheNextOfItsKindWhenNothingBetweenOverlapsIt) {
    const ScreenBox panel{0, 0, 100, 40}, label{10, 10, 90, 30}, apart{200, 0, 300, 40};
    struct Case {
        const char* what;
        std::vector<Piece> pieces;
        std::vector<std::size_t> order;
        std::vector<int> draws;
    };
    // In the third case Text run 0 overlaps Shape run 1, yet may move to run 3 because run 1
    // itself moves to run 4. The draws are then runs 2, 3 and 4, giving pieces 2, then 0 and 3,
    // then 1 and 4.
    const Case cases[] = {
        {"a plain label apart moves on past a rim into the text over that rim",
         {{Shape, panel}, {Text, apart}, {Rim, label}, {Text, label}},
         {0, 2, 1, 3},
         {Shape, Rim, Text}},
        {"not past a rim it overlaps",
         {{Shape, panel}, {Text, label}, {Rim, label}, {Text, label}},
         {0, 1, 2, 3},
         {Shape, Text, Rim, Text}},
        {"a run it overlaps is no hindrance when that run is drawn later still",
         {{Text, {0, 0, 10, 10}}, {Shape, {5, 0, 15, 10}}, {Rim, {40, 0, 50, 10}}, {Text, {40, 0, 50, 10}},
          {Shape, {40, 0, 50, 10}}},
         {2, 0, 3, 1, 4},
         {Rim, Text, Shape}},
        {"a run carried into the next one and on with it",
         {{Text, {0, 0, 10, 10}}, {Shape, {20, 0, 30, 10}}, {Text, {20, 0, 30, 10}}, {Rim, {40, 0, 50, 10}},
          {Text, {40, 0, 50, 10}}},
         {1, 3, 0, 2, 4},
         {Shape, Rim, Text}},
        {"the last run and a run with none of its kind after it stay",
         {{Rim, label}, {Shape, panel}, {Text, label}},
         {0, 1, 2},
         {Rim, Shape, Text}},
    };
    for (const Case& c : cases) {
        const Drawn d = Settled(c.pieces);
        EXPECT_EQ(d.order, c.order) << c.what;
        EXPECT_EQ(d.draws, c.draws) << c.what;
    }
}

// Whatever the layout, two pieces that share a pixel are drawn in the order they were queued.
TEST(PaintRuns, SettledPiecesThatShareAPixelKeepTheirOrder) {
    // A fixed seed makes the same 300 layouts on each run, so a reported layout number can be
    // found again.
    uint32_t seed = 12345u;
    const auto next = [&](float most) {
        seed = seed * 1664525u + 1013904223u;
        // Dropping 8 bits leaves 24, which a float holds exactly; dividing by 2 to the 24th keeps
        // the result below `most`, so next(3.f) cuts to 0, 1 or 2.
        return most * static_cast<float>(seed >> 8) / 16777216.f;
    };
    for (int layout = 0; layout < 300; ++layout) {
        std::vector<Piece> pieces;
        for (int i = 0; i < 14; ++i) {
            const float x = next(100.f), y = next(100.f);
            pieces.push_back({static_cast<int>(next(3.f)), {x, y, x + 5.f + next(30.f), y + 5.f + next(30.f)}});
        }
        const Drawn d = Settled(pieces);
        // A piece has one run and so appears at most once; equal sizes therefore mean none was
        // lost, which the pair check below would not notice.
        ASSERT_EQ(d.order.size(), pieces.size());
        for (std::size_t a = 0; a < d.order.size(); ++a)
            for (std::size_t b = a + 1; b < d.order.size(); ++b) {
                const ScreenBox &p = pieces[d.order[a]].box, &q = pieces[d.order[b]].box;
                // Strict comparisons: boxes that meet only at an edge share no pixel, though
                // placing treats them as overlapping.
                const bool share = p.x0 < q.x1 && q.x0 < p.x1 && p.y0 < q.y1 && q.y0 < p.y1;
                EXPECT_FALSE(share && d.order[a] > d.order[b])
                    << "layout " << layout << ": piece " << d.order[a] << " drawn before " << d.order[b];
            }
    }
}

TEST(PaintRuns, ClearedItStartsAgainFromNothing) {
    render::PaintRuns p;
    p.Place(Shape, {0, 0, 10, 10});
    p.Place(Text, {0, 0, 10, 10});
    p.Clear();
    EXPECT_EQ(p.size(), 0u);
    // What the last frame held is in nobody's way now.
    EXPECT_EQ(p.Place(Text, {0, 0, 10, 10}), 0u);
    EXPECT_EQ(p.Place(Shape, {50, 0, 60, 10}), 1u);
    // Run 1 held a box at this very place before Clear. Had it lingered, this piece would be
    // blocked and open run 2 instead of joining run 0.
    EXPECT_EQ(p.Place(Text, {0, 0, 10, 10}), 0u);
    EXPECT_EQ(p.size(), 2u);
}

}  // namespace
