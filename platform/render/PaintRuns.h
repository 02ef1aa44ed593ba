#pragma once
// The 2D pass's pieces (a panel, a label's text, its rim) sorted into runs, each drawn with one program: a piece
// joins the latest run of its kind when nothing queued after that run overlaps it, and once all are queued a run
// is drawn with the next run of its kind when nothing drawn between them overlaps it, so what every pixel shows
// (the order in which the pieces over it blend) stays as it was queued, with as few switches of program as that
// allows. A software driver pays dearly for each switch. No GL here.
#include <cstddef>
#include <vector>

namespace render {

// A piece's bounds on screen, in pixels.
struct ScreenBox {
    float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;
};

class PaintRuns {
public:
    void Clear();
    // The run (0 first) a piece of `kind` covering `box` is drawn in; a new one at the end when none may take it.
    std::size_t Place(int kind, ScreenBox box);
    std::size_t size() const { return used_; }
    int kind(std::size_t run) const { return runs_[run].kind; }
    // Once every piece is placed: each run, from the last to the first, is drawn in the next run of its kind drawn
    // after it (before that run's own pieces) when no piece drawn between the two overlaps one of its own.
    void Settle();
    // The run `run`'s pieces are drawn in after Settle: itself, or a later run of its kind. The pieces of the runs
    // drawn in one go in the order of those runs.
    std::size_t drawnIn(std::size_t run) const { return runs_[run].drawnIn; }

private:
    struct Run {
        int kind = 0;
        ScreenBox all;                 // round every piece in it
        std::vector<ScreenBox> pieces;
        std::size_t drawnIn = 0;
    };
    static bool Overlap(const ScreenBox& a, const ScreenBox& b);
    bool Overlaps(const Run& run, const ScreenBox& box) const;
    bool Overlaps(const Run& a, const Run& b) const;

    std::vector<Run> runs_;
    std::size_t used_ = 0;  // runs in use this frame (the rest keep their room for the next)
};

}  // namespace render
