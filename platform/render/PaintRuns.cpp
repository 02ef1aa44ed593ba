#include "platform/render/PaintRuns.h"

#include <algorithm>

namespace render {

namespace {

// Pieces closer than this are taken to overlap: a pixel whose middle lies on a shared edge stays in order.
constexpr float kMargin = 1.f;

}  // namespace

void PaintRuns::Clear() {
    for (std::size_t i = 0; i < used_; ++i) runs_[i].pieces.clear();
    used_ = 0;
}

bool PaintRuns::Overlap(const ScreenBox& a, const ScreenBox& b) {
    return a.x0 < b.x1 + kMargin && b.x0 < a.x1 + kMargin && a.y0 < b.y1 + kMargin && b.y0 < a.y1 + kMargin;
}

bool PaintRuns::Overlaps(const Run& run, const ScreenBox& box) const {
    if (!Overlap(run.all, box)) return false;
    return std::any_of(run.pieces.begin(), run.pieces.end(), [&](const ScreenBox& p) { return Overlap(p, box); });
}

bool PaintRuns::Overlaps(const Run& a, const Run& b) const {
    if (!Overlap(a.all, b.all)) return false;
    return std::any_of(a.pieces.begin(), a.pieces.end(), [&](const ScreenBox& p) { return Overlaps(b, p); });
}

void PaintRuns::Settle() {
    for (std::size_t i = used_; i-- > 0;) {
        Run& run = runs_[i];
        run.drawnIn = i;
        // The runs after it are settled: what is drawn before the first of its kind still drawn on its own is every
        // run drawn in one before that.
        std::size_t next = i + 1;
        while (next < used_ && !(runs_[next].drawnIn == next && runs_[next].kind == run.kind)) ++next;
        if (next == used_) continue;
        bool clear = true;
        for (std::size_t r = i + 1; r < used_ && clear; ++r)
            if (runs_[r].drawnIn < next) clear = !Overlaps(run, runs_[r]);
        if (clear) run.drawnIn = next;
    }
}

std::size_t PaintRuns::Place(int kind, ScreenBox box) {
    std::size_t at = used_;
    for (std::size_t i = used_; i-- > 0;) {
        if (runs_[i].kind == kind) {
            at = i;
            break;
        }
        if (Overlaps(runs_[i], box)) break;
    }
    if (at == used_) {
        if (used_ == runs_.size()) runs_.emplace_back();
        Run& fresh = runs_[used_++];
        fresh.kind = kind;
        fresh.all = box;
    }
    Run& run = runs_[at];
    run.all = {std::min(run.all.x0, box.x0), std::min(run.all.y0, box.y0), std::max(run.all.x1, box.x1),
               std::max(run.all.y1, box.y1)};
    run.pieces.push_back(box);
    return at;
}

}  // namespace render
