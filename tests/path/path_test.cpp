#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

#include "platform/path/Path.h"

using namespace eng;

namespace {

constexpr glm::vec3 kRight{1.f, 0.f, 0.f}, kUp{0.f, 1.f, 0.f}, kForward{0.f, 0.f, 1.f};

// Uneven node spacing (0.5 m up to 14 m), a climb and a hairpin, so a walk by curve parameter instead of
// by arc length shows at once.
Path TwistyOpenPath() {
    return Path({{{0, 0, 0}, 0.f},
                 {{1, 0, 0.5f}, 2.f},
                 {{6, 0, 1}, -1.f},
                 {{7, 2, 8}, 3.f},
                 {{3, 0, 12}, 0.f},
                 {{2.5f, 0, 12.2f}, 1.f},
                 {{-8, 0, 10}, 0.5f}},
                false);
}

// A lap of uneven length straights and bends, like a track.
Path ClosedTrack() {
    return Path({{{0, 0, 0}, 1.f},
                 {{20, 0, 0}, 0.f},
                 {{30, 1, 10}, 0.f},
                 {{28, 1, 25}, 2.f},
                 {{5, 0, 30}, 0.f},
                 {{-4, 0, 12}, -2.f}},
                true);
}

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance, const std::string& what) {
    EXPECT_LE(glm::length(actual - expected), tolerance)
        << what << ": got (" << actual.x << ", " << actual.y << ", " << actual.z << "), want (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

// Length of the curve as traced by the lookups themselves, with many short chords.
float TracedLength(const Path& path, int steps) {
    double sum = 0.0;
    glm::vec3 previous = path.PositionAt(0.f);
    for (int i = 1; i <= steps; ++i) {
        const glm::vec3 p = path.PositionAt(static_cast<float>(i) / steps);
        sum += glm::length(p - previous);
        previous = p;
    }
    return static_cast<float>(sum);
}

}  // namespace

TEST(Path, StraightPathIsWalkedEvenly) {
    const Path path({{{0, 0, 0}}, {{0, 0, 8}}}, false);
    EXPECT_FLOAT_EQ(path.Length(), 8.f);
    for (const float t : {0.f, 0.25f, 0.5f, 0.9f, 1.f}) {
        ExpectNear(path.PositionAt(t), {0, 0, 8 * t}, 1e-4f, "t " + std::to_string(t));
    }
}

TEST(Path, OpenPathRunsFromFirstToLastNodeThroughEveryNode) {
    const Path path = TwistyOpenPath();
    ExpectNear(path.PositionAt(0.f), path.nodes().front().position, 1e-4f, "start");
    ExpectNear(path.PositionAt(1.f), path.nodes().back().position, 1e-4f, "end");
    constexpr int steps = 20000;
    for (const PathNode& node : path.nodes()) {
        float nearest = std::numeric_limits<float>::max();
        for (int i = 0; i <= steps; ++i) {
            nearest = std::min(nearest, glm::length(path.PositionAt(static_cast<float>(i) / steps) - node.position));
        }
        EXPECT_LT(nearest, path.Length() / steps) << "node at " << node.position.x << ", " << node.position.z;
    }
}

TEST(Path, EqualStepsOfTAreEqualDistances) {
    for (const Path& path : {TwistyOpenPath(), ClosedTrack()}) {
        const float length = path.Length();
        // The table's length is the length of the curve the lookups trace.
        EXPECT_NEAR(TracedLength(path, 100000), length, length * 1e-3f) << (path.closed() ? "closed" : "open");

        constexpr int steps = 1000;
        const float expectedStep = length / steps;
        glm::vec3 previous = path.PositionAt(0.f);
        for (int i = 1; i <= steps; ++i) {
            const glm::vec3 p = path.PositionAt(static_cast<float>(i) / steps);
            EXPECT_NEAR(glm::length(p - previous), expectedStep, expectedStep * 1e-3f)
                << (path.closed() ? "closed" : "open") << " step " << i;
            previous = p;
        }
    }
}

TEST(Path, RepeatedNodeLeavesTheCurveAsWithoutIt) {
    // Scene authors double nodes by accident; the rider must not stall or turn sharply there.
    const Path doubled({{{0, 0, 0}}, {{0, 0, 5}}, {{0, 0, 5}}, {{5, 0, 10}}}, false);
    const Path single({{{0, 0, 0}}, {{0, 0, 5}}, {{5, 0, 10}}}, false);
    EXPECT_NEAR(doubled.Length(), single.Length(), 1e-4f);
    for (int i = 0; i <= 200; ++i) {
        const float t = i / 200.f;
        ExpectNear(doubled.PositionAt(t), single.PositionAt(t), 1e-3f, "position at t " + std::to_string(t));
        ExpectNear(doubled.TangentAt(t), single.TangentAt(t), 1e-3f, "tangent at t " + std::to_string(t));
    }
}

TEST(Path, ParameterOutsideTheRangeIsClamped) {
    const Path path = TwistyOpenPath();
    ExpectNear(path.PositionAt(-0.5f), path.PositionAt(0.f), 0.f, "below 0");
    ExpectNear(path.PositionAt(3.f), path.PositionAt(1.f), 0.f, "above 1");
    ExpectNear(path.PositionAt(std::nanf("")), path.PositionAt(0.f), 0.f, "NaN");
    EXPECT_EQ(path.CustomAt(7.f), path.nodes().back().custom);
}

TEST(Path, ClosedPathJoinsUpAtZeroAndOne) {
    const Path path = ClosedTrack();
    const PathNode& first = path.nodes().front();
    ExpectNear(path.PositionAt(0.f), first.position, 1e-4f, "t 0");
    ExpectNear(path.PositionAt(1.f), first.position, 1e-4f, "t 1");
    ExpectNear(path.TangentAt(1.f), path.TangentAt(0.f), 1e-3f, "tangent across the join");
    EXPECT_FLOAT_EQ(path.CustomAt(1.f), first.custom);
    // Just before the end and just after the start are neighbours, as on any other stretch.
    constexpr float e = 1e-3f;
    EXPECT_NEAR(glm::length(path.PositionAt(1.f - e) - path.PositionAt(e)), 2 * e * path.Length(), 1e-2f);
}

TEST(Path, TangentPointsAlongTheMotion) {
    const Path path = TwistyOpenPath();
    constexpr float h = 1e-3f;
    for (int i = 1; i < 100; ++i) {
        const float t = i / 100.f;
        const glm::vec3 moved = glm::normalize(path.PositionAt(t + h) - path.PositionAt(t - h));
        ExpectNear(path.TangentAt(t), moved, 5e-3f, "t " + std::to_string(t));
    }
}

TEST(Path, OrientationFacesAlongTheDirectionOfTravel) {
    struct Case {
        const char* name;
        glm::vec3 direction;
        glm::vec3 forward;
        glm::vec3 right;
    };
    const float r = std::sqrt(0.5f);
    const Case cases[] = {
        {"north", {0, 0, 1}, kForward, kRight},
        {"south", {0, 0, -1}, -kForward, -kRight},
        {"east", {1, 0, 0}, kRight, -kForward},
        {"west", {-1, 0, 0}, -kRight, kForward},
        {"climbing north", {0, 1, 1}, {0, r, r}, kRight},
        {"falling east", {1, -1, 0}, {r, -r, 0}, -kForward},
    };
    for (const Case& c : cases) {
        const Path path({{{2, 3, 4}}, {glm::vec3(2, 3, 4) + 10.f * c.direction}}, false);
        const glm::quat q = path.OrientationAt(0.5f);
        ExpectNear(q * kForward, c.forward, 1e-5f, std::string(c.name) + " forward");
        ExpectNear(q * kRight, c.right, 1e-5f, std::string(c.name) + " right");
        EXPECT_GT((q * kUp).y, 0.f) << c.name << " stays upright";
    }
}

TEST(Path, OrientationStaysARotationWhenHeadingStraightUp) {
    const Path path({{{0, 0, 0}}, {{0, 10, 0}}}, false);
    const glm::quat q = path.OrientationAt(0.5f);
    EXPECT_NEAR(glm::length(q), 1.f, 1e-5f);
    ExpectNear(q * kForward, kUp, 1e-5f, "forward");
    EXPECT_NEAR(glm::dot(q * kRight, q * kForward), 0.f, 1e-5f);
}

TEST(Path, OrientationOnABendFollowsTheTangentWithALevelRightSide) {
    const Path path = ClosedTrack();
    for (int i = 0; i <= 50; ++i) {
        const float t = i / 50.f;
        const glm::quat q = path.OrientationAt(t);
        ExpectNear(q * kForward, path.TangentAt(t), 1e-4f, "forward at t " + std::to_string(t));
        EXPECT_NEAR((q * kRight).y, 0.f, 1e-5f) << "t " << t;
        // The right side is the right-hand side seen from above: cross(up, forward).
        const glm::vec3 expectedRight = glm::normalize(glm::cross(kUp, path.TangentAt(t)));
        ExpectNear(q * kRight, expectedRight, 1e-4f, "right at t " + std::to_string(t));
    }
}

TEST(Path, CustomIsLinearBetweenNodes) {
    // Evenly spaced nodes on a line: the curve is the line, walked at the same rate as its parameter.
    const Path line({{{0, 0, 0}, 0.f}, {{0, 0, 10}, 4.f}, {{0, 0, 20}, -2.f}}, false);
    struct Case {
        float t, expected;
    };
    for (const Case c : {Case{0.f, 0.f}, Case{0.25f, 2.f}, Case{0.5f, 4.f}, Case{0.75f, 1.f}, Case{1.f, -2.f}}) {
        EXPECT_NEAR(line.CustomAt(c.t), c.expected, 1e-3f) << "t " << c.t;
    }
    // A closed square: the last side runs from the last node's value back to the first one's.
    const Path square({{{0, 0, 0}, 0.f}, {{10, 0, 0}, 0.f}, {{10, 0, 10}, 0.f}, {{0, 0, 10}, 8.f}}, true);
    EXPECT_NEAR(square.CustomAt(0.875f), 4.f, 1e-3f);
    EXPECT_NEAR(square.CustomAt(0.5f), 0.f, 1e-6f);
}

TEST(Path, RejectsNodesThatMakeNoPath) {
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        std::vector<PathNode> nodes;
        bool closed;
        const char* message;
    };
    const Case cases[] = {
        {"open, no nodes", {}, false, "an open path needs at least 2 nodes, got 0"},
        {"open, one node", {{{1, 2, 3}}}, false, "an open path needs at least 2 nodes, got 1"},
        {"closed, two nodes", {{{0, 0, 0}}, {{1, 0, 0}}}, true, "a closed path needs at least 3 nodes, got 2"},
        {"all at one point", {{{1, 1, 1}}, {{1, 1, 1}}, {{1, 1, 1}}}, false, "all 3 nodes lie at one point"},
        {"NaN position", {{{0, 0, 0}}, {{nan, 0, 0}}}, false, "node 1 has a non-finite"},
        {"infinite custom", {{{0, 0, 0}}, {{1, 0, 0}, INFINITY}}, false, "node 1 has a non-finite"},
    };
    for (const Case& c : cases) {
        try {
            Path(c.nodes, c.closed);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST(Path, EmptyPathAnswersSafely) {
    const Path path;
    EXPECT_EQ(path.Length(), 0.f);
    ExpectNear(path.PositionAt(0.5f), glm::vec3(0.f), 0.f, "position");
    EXPECT_EQ(path.CustomAt(0.5f), 0.f);
    ExpectNear(path.OrientationAt(0.5f) * kForward, kForward, 1e-6f, "orientation");
}

namespace {

// One lookup for place, facing and custom value (or place and custom value) answers exactly as the separate
// lookups do.
TEST(Path, PoseAtAndPointAtAnswerAsTheSeparateQueries) {
    for (const Path& path : {TwistyOpenPath(), ClosedTrack()}) {
        for (int i = -3; i <= 403; ++i) {
            const float t = static_cast<float>(i) / 400.f;
            const Path::Pose pose = path.PoseAt(t);
            EXPECT_EQ(pose.position, path.PositionAt(t)) << t;
            EXPECT_EQ(pose.orientation, path.OrientationAt(t)) << t;
            EXPECT_EQ(pose.custom, path.CustomAt(t)) << t;
            const Path::Point point = path.PointAt(t);
            EXPECT_EQ(point.position, pose.position) << t;
            EXPECT_EQ(point.custom, pose.custom) << t;
            ExpectNear(pose.right, pose.orientation * kRight, 1e-6f, "right side at t " + std::to_string(t));
        }
    }
    // Straight up, where the right side is the world's +X made square to the path, not one across it.
    const Path::Pose up = Path({{{0, 0, 0}}, {{0, 10, 0}}}, false).PoseAt(0.5f);
    ExpectNear(up.right, up.orientation * kRight, 1e-6f, "right side heading up");
}

}  // namespace

namespace {

bool SameBits(const Path::Pose& a, const Path::Pose& b) {
    return std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
           std::memcmp(&a.orientation, &b.orientation, sizeof a.orientation) == 0 &&
           std::memcmp(&a.custom, &b.custom, sizeof a.custom) == 0;
}

// The first t of `ts` at which the lookups through `cursor` answer other than those without one, bit for bit;
// an empty string when none does.
std::string FirstDifference(const Path& path, Path::Cursor& cursor, const std::vector<float>& ts) {
    for (const float t : ts) {
        const Path::Pose pose = path.PoseAt(t, cursor);
        const glm::quat facing = path.OrientationAt(t, cursor);
        const Path::Point point = path.PointAt(t, cursor);
        const Path::Point alone = path.PointAt(t);
        const glm::quat facingAlone = path.OrientationAt(t);
        if (!SameBits(pose, path.PoseAt(t)) || std::memcmp(&facing, &facingAlone, sizeof facing) != 0 ||
            std::memcmp(&point.position, &alone.position, sizeof point.position) != 0 ||
            std::memcmp(&point.custom, &alone.custom, sizeof point.custom) != 0)
            return "t " + std::to_string(t);
    }
    return "";
}

std::vector<float> Steps(float from, float to, float step) {
    std::vector<float> ts;
    for (float t = from; step > 0.f ? t <= to : t >= to; t += step) ts.push_back(t - std::floor(t));
    return ts;
}

}  // namespace

// A follower's cursor only saves the search: wherever the follower goes next, it is answered as without one.
TEST(Path, ACursorAnswersAsTheLookupsWithoutOneWhereverTheFollowerGoes) {
    std::minstd_rand random(5);
    std::uniform_real_distribution<float> anywhere(-0.2f, 1.2f);
    std::vector<float> jumps(2000);
    for (float& t : jumps) t = anywhere(random);
    std::vector<float> turns;  // two riders half a lap apart taking turns with one cursor
    for (const float t : Steps(0.f, 1.f, 0.003f)) turns.insert(turns.end(), {t, t + 0.5f - std::floor(t + 0.5f)});
    const struct {
        const char* name;
        std::vector<float> ts;
    } walks[] = {
        {"small steps forward", Steps(0.f, 1.f, 1.f / 3000.f)},
        {"across the end of the lap", Steps(0.97f, 1.03f, 0.0007f)},
        {"steps of several table intervals", Steps(0.f, 1.f, 0.037f)},
        {"backwards", Steps(1.f, 0.f, -1.f / 3000.f)},
        {"jumps", jumps},
        {"two riders with one cursor", turns},
        {"the ends and outside them", {0.f, 1.f, -0.5f, 1.5f, std::nanf(""), 1.f, -0.f, std::nextafter(1.f, 0.f), 0.f}},
    };
    // Repeated nodes leave table intervals of no length, which no lookup may land in.
    const Path repeated({{{0, 0, 0}}, {{0, 0, 5}}, {{0, 0, 5}}, {{0, 0, 5}}, {{5, 0, 10}}}, false);
    const Path open = TwistyOpenPath(), closed = ClosedTrack();
    const struct {
        const char* name;
        const Path& path;
    } paths[] = {{"open", open}, {"closed", closed}, {"repeated nodes", repeated}};
    for (const auto& p : paths) {
        for (const auto& walk : walks) {
            Path::Cursor cursor;
            EXPECT_EQ(FirstDifference(p.path, cursor, walk.ts), "") << walk.name << " on the " << p.name << " path";
        }
    }
}

// Whatever the cursor holds, from a longer path, from this path before it was built again with other nodes, or
// nothing sensible at all, it is only a hint.
TEST(Path, ACursorFromAnotherPathIsOnlyAHint) {
    const Path longer({{{0, 0, 0}}, {{50, 0, 0}}, {{60, 0, 40}}, {{20, 0, 70}}, {{-30, 0, 60}}, {{-40, 0, 20}}, {{-20, 0, -10}}},
                      true);
    Path::Cursor fromLonger;
    longer.PoseAt(0.99f, fromLonger);
    Path path = ClosedTrack();
    Path::Cursor beforeRebuild;
    path.PoseAt(0.4f, beforeRebuild);
    path = TwistyOpenPath();  // built again, with fewer table intervals
    const Path::Cursor held[] = {fromLonger, beforeRebuild, {SIZE_MAX}, {SIZE_MAX - 1}, {1u << 30}};
    const std::vector<float> ts = Steps(0.3f, 0.7f, 0.001f);
    for (const Path::Cursor& start : held) {
        Path::Cursor cursor = start;
        EXPECT_EQ(FirstDifference(path, cursor, ts), "") << "cursor at " << start.sample;
    }
}
