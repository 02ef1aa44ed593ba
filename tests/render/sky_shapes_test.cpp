// The sky sends only what a view may see: whatever it leaves out must have no point on the picture.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/SkyPass.h"

namespace {

using eng::Mat4;
using eng::Vec3;
using eng::Vec4;
using render::SkyFrustum;
using render::SkyShapes;

struct Look {
    const char* name;
    float yaw, pitch;  // degrees; pitch up from the horizon
    float fov, aspect;
    int mostColumns;  // a view this narrow sends no more than this many columns round
};

const Look kLooks[] = {
    {"chase, a little down", 30.f, -8.f, 60.f, 16.f / 9.f, 9},
    {"level, narrow", 200.f, 0.f, 30.f, 16.f / 9.f, 5},
    {"up a lot", 95.f, 55.f, 60.f, 16.f / 9.f, 24},
    {"straight up", 0.f, 90.f, 60.f, 1.f, 24},
    {"steeply down, no sky", 300.f, -70.f, 60.f, 16.f / 9.f, 0},
    {"tall phone", 170.f, 5.f, 70.f, 9.f / 16.f, 8},
    {"across a meridian", 15.f, 2.f, 60.f, 16.f / 9.f, 9},
};

Mat4 SkyViewProj(const Look& look) {
    const float y = glm::radians(look.yaw), p = glm::radians(look.pitch);
    const Vec3 forward(std::cos(p) * std::cos(y), std::sin(p), std::cos(p) * std::sin(y));
    const Vec3 up = std::abs(forward.y) > 0.999f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    return glm::perspective(glm::radians(look.fov), look.aspect, 0.3f, 1000.f) * glm::lookAt(Vec3(0.f), forward, up);
}

// Whether a direction lands on the picture, as the GPU would place it (.xyww).
bool OnPicture(const Mat4& m, Vec3 d) {
    const Vec4 c = m * Vec4(d, 0.f);
    return c.w > 0.f && std::abs(c.x) < c.w && std::abs(c.y) < c.w;
}

// Whether any point of a sky triangle (corners, edges and inside, finely sampled) lands on the picture.
bool TriangleShows(const Mat4& m, Vec3 a, Vec3 b, Vec3 c) {
    constexpr int kSteps = 24;
    for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; i + j <= kSteps; ++j) {
            const float u = static_cast<float>(i) / kSteps, v = static_cast<float>(j) / kSteps;
            if (OnPicture(m, a * (1.f - u - v) + b * u + c * v)) return true;
        }
    return false;
}

bool InRun(int column, SkyShapes::Columns run) {
    return (column - run.first + SkyShapes::kSegments) % SkyShapes::kSegments < run.count;
}

class SkyShapesTest : public ::testing::TestWithParam<Look> {
protected:
    static const SkyShapes& Shapes() {
        static const SkyShapes shapes;
        return shapes;
    }
};

TEST_P(SkyShapesTest, WhatIsLeftOutHasNoPointOnThePicture) {
    const Look& look = GetParam();
    const SkyShapes& sky = Shapes();
    const Mat4 m = SkyViewProj(look);
    const SkyFrustum view(m);
    for (std::size_t band : {std::size_t{0}, std::size_t{6}, std::size_t{14}}) {
        SCOPED_TRACE("lowest band " + std::to_string(band));
        const SkyShapes::Columns run = sky.VisibleColumns(view, band);
        EXPECT_LE(run.count, look.mostColumns);
        // Every column of the whole dome, from the band up (the run from column 0 all round).
        const auto whole = sky.DomeRange(band, {0, SkyShapes::kSegments});
        const std::size_t first = whole.first, count = whole.second;
        const std::size_t perColumn = count / SkyShapes::kSegments;
        for (std::size_t t = 0; t < count; t += 3) {
            const int column = static_cast<int>(t / perColumn);
            if (InRun(column, run)) continue;
            const auto at = [&](std::size_t k) { return sky.dome[sky.domeIndices[first + t + k]]; };
            EXPECT_FALSE(TriangleShows(m, at(0), at(1), at(2))) << "column " << column << " left out";
        }
    }
    int cloudsLeftOut = 0;
    for (const SkyShapes::Cloud& cloud : sky.clouds) {
        if (view.MaySee(cloud.axis, cloud.sinReach)) continue;
        ++cloudsLeftOut;
        for (int v = cloud.first; v < cloud.first + cloud.count; v += 3) {
            const auto at = [&](int k) { return sky.cloudVertices[static_cast<std::size_t>(v + k)].dir; };
            EXPECT_FALSE(TriangleShows(m, at(0), at(1), at(2))) << "cloud at vertex " << cloud.first << " left out";
        }
    }
    if (look.mostColumns < SkyShapes::kSegments) {
        EXPECT_GT(cloudsLeftOut, 0) << "a narrow view leaves clouds out";
    }
    if (!view.MaySee(sky.sunPatch)) {
        for (std::size_t v = 0; v < sky.sunPatch.size(); v += 3)
            EXPECT_FALSE(TriangleShows(m, sky.sunPatch[v], sky.sunPatch[v + 1], sky.sunPatch[v + 2]));
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, SkyShapesTest, ::testing::ValuesIn(kLooks), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST(SkyShapes, TheSunPatchIsSentWhenTheViewFacesTheSun) {
    const SkyShapes sky;
    const Vec3 sun = sky.sunPatch[0] + sky.sunPatch[2];
    const Mat4 facing = glm::perspective(glm::radians(60.f), 16.f / 9.f, 0.3f, 1000.f) *
                        glm::lookAt(Vec3(0.f), glm::normalize(sun), Vec3(1, 0, 0));
    EXPECT_TRUE(SkyFrustum(facing).MaySee(sky.sunPatch));
    const Mat4 away = glm::perspective(glm::radians(60.f), 16.f / 9.f, 0.3f, 1000.f) *
                      glm::lookAt(Vec3(0.f), -glm::normalize(sun), Vec3(1, 0, 0));
    EXPECT_FALSE(SkyFrustum(away).MaySee(sky.sunPatch));
}

// Any run of columns, wrapping past the last or not, holds each of its columns' triangles from the band up once,
// and nothing of another column or a lower band.
TEST(SkyShapes, ARunOfColumnsHoldsExactlyItsColumnsTrianglesFromTheBandUp) {
    const SkyShapes sky;
    constexpr int kSegments = SkyShapes::kSegments;
    const std::tuple<std::size_t, SkyShapes::Columns> runs[] = {
        {0, {0, kSegments}}, {0, {20, 7}}, {5, {23, 1}}, {5, {0, 1}}, {13, {11, 13}}, {SkyShapes::kBands - 1, {22, 4}},
    };
    for (const auto& [band, run] : runs) {
        SCOPED_TRACE("band " + std::to_string(band) + " from " + std::to_string(run.first));
        const auto [first, count] = sky.DomeRange(band, run);
        std::set<std::tuple<int, int, int>> seen;
        std::set<int> columns;
        for (std::size_t t = first; t < first + count; t += 3) {
            const int a = sky.domeIndices[t], b = sky.domeIndices[t + 1], c = sky.domeIndices[t + 2];
            EXPECT_TRUE(seen.insert({a, b, c}).second) << "a triangle twice";
            // A triangle's first corner stands on its column's own meridian, at its band's lower ring.
            const int column = a % kSegments;
            EXPECT_TRUE(InRun(column, run)) << "column " << column;
            columns.insert(column);
            for (int corner : {a, b, c}) EXPECT_GE(corner / kSegments, static_cast<int>(band));
            for (int corner : {b, c})
                EXPECT_TRUE(corner % kSegments == column || corner % kSegments == (column + 1) % kSegments ||
                            corner / kSegments == static_cast<int>(SkyShapes::kBands));
        }
        EXPECT_EQ(static_cast<int>(columns.size()), run.count);
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(run.count) * (2 * (SkyShapes::kBands - band) - 1));
    }
}

}  // namespace
