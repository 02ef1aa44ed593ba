/*
 * Checks that finding where a mover starts in a row of boxes sorted by their low x gives the same
 * index as std::lower_bound, whether the search starts afresh or walks from a remembered index.
 * One test takes the remembered index from an earlier row and uses it on a changed one; the other
 * plants every index from 0 to past the end. Rows are built by RowOf, and Searched supplies the
 * reference answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Collider.h"

using namespace eng;

namespace {
struct Low {
    float x;
};
// The row functions are called with rows of this type, so min.x is all they can read of a box.
struct Span {
    Low min;
};

std::vector<Span> RowOf(std::vector<float> lows) {
    // As the world sorts them: not-a-number last.
    std::sort(lows.begin(), lows.end(), [](float a, float b) {
        // A plain < on not-a-number breaks the strict ordering std::sort requires. Counting it as
        // infinity keeps the order valid: {NAN, 2, 0} becomes {0, 2, NAN}.
        return (std::isnan(a) ? INFINITY : a) < (std::isnan(b) ? INFINITY : b);
    });
    std::vector<Span> row;
    for (float x : lows) row.push_back({{x}});
    return row;
}

// Index of the first low not less than x, or the row's size if there is none. Equal lows give the
// first of them. A comparison with not-a-number is false, so such boxes are never passed over, and
// an x that is not a number gives 0.
std::size_t Searched(const std::vector<Span>& row, float x) {
    return static_cast<std::size_t>(
        std::lower_bound(row.begin(), row.end(), x, [](const Span& s, float v) { return s.min.x < v; }) -
        row.begin());
}
}  // namespace

// A mover's start remembered from last step may be anywhere by now: stills came, went or were re-sorted, or
// the mover jumped. Whatever it holds, the walk must land where the binary search does.
TEST(TriggerRows, WalkedStartIsTheSearchedOne) {
    const float nan = NAN;
    struct Case {
        std::string name;
        std::vector<float> before;  // the row when the start was found
        float beforeX;
        std::vector<float> now;  // the row at this step
        float x;
    };
    const std::vector<Case> cases = {
        {"same row, moved a little forward", {0, 1, 2, 3, 4, 5, 6}, 2.5f, {0, 1, 2, 3, 4, 5, 6}, 3.5f},
        {"same row, moved a little back", {0, 1, 2, 3, 4, 5, 6}, 4.5f, {0, 1, 2, 3, 4, 5, 6}, 3.5f},
        {"same row, not moved", {0, 1, 2, 3}, 1.5f, {0, 1, 2, 3}, 1.5f},
        {"jumped far forward",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         0.5f,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         11.5f},
        {"jumped far back",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         11.5f,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         0.5f},
        {"past the last", {0, 1, 2}, 1.5f, {0, 1, 2}, 9.f},
        {"before the first", {0, 1, 2}, 1.5f, {0, 1, 2}, -9.f},
        {"stills added ahead of it", {0, 5, 10}, 6.f, {0, 1, 2, 3, 4, 5, 5.5f, 10}, 6.f},
        {"stills added behind it", {0, 5, 10}, 6.f, {-3, -2, -1, 0, 5, 10}, 6.f},
        {"stills removed, start beyond the end", {0, 1, 2, 3, 4, 5, 6, 7, 8}, 7.5f, {0, 1}, 0.5f},
        {"all stills gone", {0, 1, 2, 3}, 2.5f, {}, 2.5f},
        {"row re-sorted with other boxes",
         {0, 1, 2, 3, 4, 5, 6, 7},
         6.5f,
         {-7, -6, -5, -4, 3.5f, 8, 9, 10},
         6.5f},
        {"equal lows around it", {1, 1, 1, 1, 1, 1}, 1.f, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 1.f},
        {"boxes not at a number, mover below them",
         {0, 1, 2, nan, nan},
         1.5f,
         {0, 1, 2, nan, nan, nan},
         2.5f},
        {"boxes not at a number, mover beyond every number", {0, 1, nan, nan}, 0.5f, {0, 1, nan, nan}, 50.f},
        {"mover not at a number", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 8.5f, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, nan},
        {"mover back from not a number",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         nan,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         8.5f},
        {"infinite reach", {0, 1, 2, 3, 4, 5, 6, 7, 8}, 7.5f, {0, 1, 2, 3, 4, 5, 6, 7, 8}, -INFINITY},
    };
    for (const Case& c : cases) {
        // Taken from the old row, so it may not fit the new one. With the stills removed it is 8,
        // while the new row has 2 entries and the right answer is 1.
        const std::size_t remembered = Searched(RowOf(c.before), c.beforeX);
        const std::vector<Span> row = RowOf(c.now);
        EXPECT_EQ(RowStartFrom(row, c.x, remembered), Searched(row, c.x)) << c.name;
        EXPECT_EQ(RowStart(row, c.x), Searched(row, c.x)) << c.name;
    }
}

// A remembered start planted anywhere at all, even past the end, still walks to the searched answer.
TEST(TriggerRows, AnyPlantedStartGivesTheSearchedOne) {
    const std::vector<Span> row = RowOf({-4, -1, 0, 0, 2, 3, 3, 3, 7, 8, 12, 13, 20, NAN});
    // For 3 the answer is 5, the first of three equal lows; for 25 it is 13, the entry that is not
    // a number.
    for (float x : {-10.f, -4.f, -0.5f, 0.f, 3.f, 3.5f, 9.f, 13.f, 25.f, float(NAN)})
        for (std::size_t planted = 0; planted <= row.size() + 5; ++planted)
            EXPECT_EQ(RowStartFrom(row, x, planted), Searched(row, x)) << "x " << x << " from " << planted;
}
