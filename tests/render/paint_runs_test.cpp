// The 2D pass's pieces sorted into runs of one program without changing what any pixel shows.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/PaintRuns.h"

namespace {

using render::ScreenBox;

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

Placed Place(const std::vector<Piece>& pieces) {
    render::PaintRuns p;
    Placed out;
    for (const Piece& piece : pieces) out.runs.push_back(p.Place(piece.kind, piece.box));
    for (std::size_t i = 0; i < p.size(); ++i) out.kinds.push_back(p.kind(i));
    return out;
}

TEST(PaintRuns, PiecesApartShareARunOfTheirKindWhilePiecesThatOverlapKeepTheirOrder) {
    const ScreenBox panelA{0, 0, 100, 40}, labelA{10, 10, 90, 30}, panelB{200, 0, 300, 40}, labelB{210, 10, 290, 30};
    struct Case {
        const char* what;
        std::vector<Piece> pieces;
        std::vector<std::size_t> runs;
        std::vector<int> kinds;
    };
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

TEST(PaintRuns, ClearedItStartsAgainFromNothing) {
    render::PaintRuns p;
    p.Place(Shape, {0, 0, 10, 10});
    p.Place(Text, {0, 0, 10, 10});
    p.Clear();
    EXPECT_EQ(p.size(), 0u);
    // What the last frame held is in nobody's way now.
    EXPECT_EQ(p.Place(Text, {0, 0, 10, 10}), 0u);
    EXPECT_EQ(p.Place(Shape, {50, 0, 60, 10}), 1u);
    EXPECT_EQ(p.Place(Text, {0, 0, 10, 10}), 0u);
    EXPECT_EQ(p.size(), 2u);
}

}  // namespace
