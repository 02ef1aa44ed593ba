// The procedural models, the road along a path, materials and the rider's pose.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/engine/Media.h"
#include "platform/path/Path.h"
#include "platform/render/Materials.h"
#include "platform/render/MeshCatalogue.h"
#include "platform/render/Pose.h"

namespace {

using eng::Vec3;
using render::Model;

TEST(MeshCatalogue, EveryNameBuildsAModelWithOutwardFaces) {
    for (std::string_view name : render::ModelNames()) {
        if (name == "track") continue;
        Model m;
        ASSERT_TRUE(render::BuildModel(name, Vec3(1.f), m)) << name;
        std::size_t triangles = 0;
        for (const auto& part : m.parts) {
            triangles += part.mesh.triangleCount();
            for (std::size_t i = 0; i < part.mesh.indices.size(); i += 3) {
                const auto& a = part.mesh.vertices[part.mesh.indices[i]];
                const auto& b = part.mesh.vertices[part.mesh.indices[i + 1]];
                const auto& c = part.mesh.vertices[part.mesh.indices[i + 2]];
                // The stored normal is the winding's normal: the renderer culls by winding.
                const Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
                ASSERT_GT(glm::dot(n, a.normal), 0.f) << name;
            }
        }
        EXPECT_GT(triangles, 0u) << name;
    }
    Model m;
    EXPECT_FALSE(render::BuildModel("dragon", Vec3(1.f), m));
}

TEST(MeshCatalogue, ACoarserBuildKeepsEveryPartWhereItIsWithFewerTrianglesAndOutwardFaces) {
    // The pose moves parts by role and pivot, so the build seen from afar must have the same ones.
    for (std::string_view name : {"cyclist", "bike", "coin", "tree", "sphere", "stand", "hoarding"}) {
        SCOPED_TRACE(name);
        Model full, coarse;
        ASSERT_TRUE(render::BuildModel(name, Vec3(1.f), full));
        ASSERT_TRUE(render::BuildModel(name, Vec3(1.f), coarse, 0.5f));
        ASSERT_EQ(coarse.parts.size(), full.parts.size());
        std::size_t fullTriangles = 0, coarseTriangles = 0;
        Vec3 fullLo(1e9f), fullHi(-1e9f), coarseLo(1e9f), coarseHi(-1e9f);
        for (std::size_t i = 0; i < full.parts.size(); ++i) {
            const auto &f = full.parts[i], &c = coarse.parts[i];
            EXPECT_EQ(c.role, f.role);
            EXPECT_EQ(c.pivot, f.pivot);
            fullTriangles += f.mesh.triangleCount();
            coarseTriangles += c.mesh.triangleCount();
            for (const auto& v : f.mesh.vertices) fullLo = glm::min(fullLo, v.position), fullHi = glm::max(fullHi, v.position);
            for (const auto& v : c.mesh.vertices) coarseLo = glm::min(coarseLo, v.position), coarseHi = glm::max(coarseHi, v.position);
            for (std::size_t k = 0; k < c.mesh.indices.size(); k += 3) {
                const auto& a = c.mesh.vertices[c.mesh.indices[k]];
                const auto& b = c.mesh.vertices[c.mesh.indices[k + 1]];
                const auto& d = c.mesh.vertices[c.mesh.indices[k + 2]];
                ASSERT_GT(glm::dot(glm::cross(b.position - a.position, d.position - a.position), a.normal), 0.f);
            }
        }
        EXPECT_LT(coarseTriangles, fullTriangles);
        // The same size, near enough: a coarser ring of a wheel is a little smaller across.
        EXPECT_LT(glm::length(coarseLo - fullLo) + glm::length(coarseHi - fullHi), 0.1f * glm::length(fullHi - fullLo));
    }
    // And the detail goes back to full once the coarser build is done.
    Model again, first;
    render::BuildModel("cyclist", Vec3(1.f), first);
    render::BuildModel("cyclist", Vec3(1.f), again);
    EXPECT_EQ(again.parts[1].mesh.triangleCount(), first.parts[1].mesh.triangleCount());
}

// What the renderer does beyond drawing a model comes from these marks alone.
// The rim is built without its outer face, which must stay inside the tyre's tube: a rim narrower or smaller than
// that would show the missing face as a gap seen into the rim.
TEST(MeshCatalogue, TheRimReachesIntoTheTyreSoItsMissingOuterFaceIsNeverSeen) {
    for (float detail : {1.f, 0.5f, 0.25f}) {
        Model m;
        ASSERT_TRUE(render::BuildModel("bike", Vec3(1.f), m, detail));
        for (const auto& part : m.parts) {
            if (part.role != render::PartRole::RearWheel && part.role != render::PartRole::FrontWheel) continue;
            float tyreInner = 1e9f, tyreOuter = 0.f, tyreSide = 0.f, rimOuter = 0.f, rimSide = 0.f;
            for (const auto& v : part.mesh.vertices) {
                const float radial = std::hypot(v.position.y, v.position.z);
                if (v.rgba[0] < 40) {  // the tyre is near black, the rim light
                    tyreInner = std::min(tyreInner, radial);
                    tyreOuter = std::max(tyreOuter, radial);
                    tyreSide = std::max(tyreSide, std::abs(v.position.x));
                } else if (v.rgba[0] > 150 && radial > 0.2f) {
                    rimOuter = std::max(rimOuter, radial);
                    rimSide = std::max(rimSide, std::abs(v.position.x));
                }
            }
            ASSERT_GT(rimOuter, 0.f) << "no rim at detail " << detail;
            EXPECT_GT(rimOuter, tyreInner) << "detail " << detail;
            EXPECT_LT(rimOuter, tyreOuter) << "detail " << detail;
            EXPECT_LT(rimSide, tyreSide) << "detail " << detail;
        }
    }
}

// Models built of boxes and prisms leave out the faces that lie against another part, inside one or on the
// ground. Looked at from anywhere above the ground, the nearest face along every line of sight must face the eye:
// one seen from behind is the inside of a solid showing through a face left out.
TEST(MeshCatalogue, FacesLeftOutOfModelsAreNeverSeen) {
    struct Tri {
        Vec3 a, b, c;
    };
    // The distance along the ray to the triangle, and whether it faces the ray's start; < 0: missed.
    const auto hit = [](const Tri& t, Vec3 from, Vec3 dir, bool& facing) {
        const Vec3 e1 = t.b - t.a, e2 = t.c - t.a, p = glm::cross(dir, e2);
        const float det = glm::dot(e1, p);
        if (std::abs(det) < 1e-9f) return -1.f;
        const Vec3 s = from - t.a;
        const float u = glm::dot(s, p) / det;
        if (u < 0.f || u > 1.f) return -1.f;
        const Vec3 q = glm::cross(s, e1);
        const float v = glm::dot(dir, q) / det;
        if (v < 0.f || u + v > 1.f) return -1.f;
        facing = glm::dot(glm::cross(e1, e2), dir) < 0.f;
        return glm::dot(e2, q) / det;
    };
    struct Case {
        const char* name;
        Vec3 size;
    };
    // The stand a few seats wide: the same rows, crowd, posts and roof, fewer triangles to look through.
    const Case cases[] = {{"banner", Vec3(12.f, 5.f, 0.f)}, {"gate", Vec3(12.f, 5.5f, 0.f)}, {"stand", Vec3(4.f, 6.f, 5.f)},
                          {"hoarding", Vec3(1.f)},         {"tree", Vec3(1.6f, 6.f, 0.f)},    {"tree", Vec3(1.6f, 6.f, 1.f)},
                          {"tree", Vec3(1.6f, 6.f, 2.f)},  {"tree", Vec3(1.f, 9.f, 1.f)}};
    for (const Case& c : cases)
        for (float detail : {1.f, 0.5f, 0.25f}) {
            Model m;
            ASSERT_TRUE(render::BuildModel(c.name, c.size, m, detail)) << c.name;
            std::vector<Tri> tris;
            Vec3 lo(1e9f), hi(-1e9f);
            for (const auto& part : m.parts)
                for (std::size_t i = 0; i + 2 < part.mesh.indices.size(); i += 3) {
                    Tri t{};
                    Vec3* corner[3] = {&t.a, &t.b, &t.c};
                    for (int k = 0; k < 3; ++k) {
                        *corner[k] = part.pivot + part.mesh.vertices[part.mesh.indices[i + static_cast<std::size_t>(k)]].position;
                        lo = glm::min(lo, *corner[k]);
                        hi = glm::max(hi, *corner[k]);
                    }
                    tris.push_back(t);
                }
            const Vec3 middle = (lo + hi) * 0.5f;
            const float reach = glm::length(hi - lo);
            int seenFromBehind = 0, looks = 0;
            for (int az = 0; az < 12; ++az)
                for (float elevation : {0.03f, 0.2f, 0.6f, 1.3f}) {
                    const float a = 6.2831853f * (static_cast<float>(az) + 0.37f) / 12.f;
                    const Vec3 eye = middle + reach * Vec3(std::cos(a) * std::cos(elevation), std::sin(elevation),
                                                            std::sin(a) * std::cos(elevation));
                    // Lines of sight through a grid over the model's bounds, off its faces' edges.
                    for (int i = 0; i < 7; ++i)
                        for (int j = 0; j < 7; ++j)
                            for (int k = 0; k < 3; ++k) {
                                const Vec3 f((static_cast<float>(i) + 0.41f) / 7.f, (static_cast<float>(j) + 0.53f) / 7.f,
                                             (static_cast<float>(k) + 0.47f) / 3.f);
                                const Vec3 dir = glm::normalize(lo + (hi - lo) * f - eye);
                                float nearest = 1e30f;
                                bool nearestFacing = true;
                                for (const Tri& t : tris) {
                                    bool facing = true;
                                    const float d = hit(t, eye, dir, facing);
                                    if (d > 0.f && d < nearest) {
                                        nearest = d;
                                        nearestFacing = facing;
                                    }
                                }
                                // The ground hides what lies below it.
                                if (nearest > 1e29f || (eye + dir * nearest).y < 0.01f) continue;
                                ++looks;
                                seenFromBehind += nearestFacing ? 0 : 1;
                            }
                }
            EXPECT_GT(looks, 100) << c.name;
            EXPECT_EQ(seenFromBehind, 0) << c.name << " at detail " << detail << ", of " << looks << " looks";
        }
}

// A tree's trunk is left open at the top only where the crown closes round its end: every corner of its open end lies
// inside the crown (the first of the crown's faces above it faces up, the line leaving the crown there).
TEST(MeshCatalogue, ATrunksOpenTopLiesInsideTheCrown) {
    const Vec3 sizes[] = {{1.6f, 6.f, 0.f}, {1.6f, 6.f, 1.f}, {1.6f, 6.f, 2.f}, {1.3f, 8.f, 0.f},
                          {1.f, 9.f, 1.f},  {1.f, 9.f, 2.f},  {2.f, 5.f, 1.f}};
    for (const Vec3 size : sizes) {
        Model m;
        ASSERT_TRUE(render::BuildModel("tree", size, m));
        const auto& mesh = m.parts[0].mesh;
        const float r = size.x, trunkTop = size.y * 0.45f;
        // The trunk: what lies within its radius of the axis, up to its top.
        const auto inTrunk = [&](Vec3 p) { return std::hypot(p.x, p.z) <= r * 0.121f && p.y <= trunkTop + 1e-4f; };
        std::vector<Vec3> openTop;
        bool capped = false;
        std::vector<std::array<Vec3, 3>> crown;
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            std::array<Vec3, 3> t;
            bool trunk = true, top = true;
            for (std::size_t k = 0; k < 3; ++k) {
                t[k] = mesh.vertices[mesh.indices[i + k]].position;
                trunk = trunk && inTrunk(t[k]);
                top = top && std::abs(t[k].y - trunkTop) < 1e-4f;
            }
            if (!trunk) crown.push_back(t);
            else if (top) capped = true;
            else
                for (const Vec3& p : t)
                    if (std::abs(p.y - trunkTop) < 1e-4f) openTop.push_back(p);
        }
        ASSERT_FALSE(openTop.empty()) << size.x << " " << size.y << " " << size.z;
        if (capped) continue;
        for (const Vec3& p : openTop) {
            float first = 1e30f;
            bool leaving = false;
            for (const auto& t : crown) {
                // Where the upward line from p meets the triangle's plane, and whether that lies in the triangle.
                const Vec3 n = glm::cross(t[1] - t[0], t[2] - t[0]);
                if (std::abs(n.y) < 1e-9f) continue;
                const float y = t[0].y - (n.x * (p.x - t[0].x) + n.z * (p.z - t[0].z)) / n.y;
                if (y <= p.y) continue;
                const auto side = [&](Vec3 a, Vec3 b) { return (b.x - a.x) * (p.z - a.z) - (b.z - a.z) * (p.x - a.x); };
                const float s0 = side(t[0], t[1]), s1 = side(t[1], t[2]), s2 = side(t[2], t[0]);
                if (((s0 > 0 && s1 > 0 && s2 > 0) || (s0 < 0 && s1 < 0 && s2 < 0)) && y < first) {
                    first = y;
                    leaving = n.y > 0.f;
                }
            }
            EXPECT_TRUE(leaving) << "an open trunk top shows, tree " << size.x << " " << size.y << " " << size.z;
        }
    }
}

TEST(MeshCatalogue, RowsMarkWhatTheirModelNeeds) {
    struct Case {
        const char* name;
        bool pedals, blobShadow, alongPath, fades;
    };
    const Case cases[] = {
        {"bike", true, true, false, true},    {"cyclist", true, true, false, true}, {"rider", true, false, false, true},
        {"track", false, false, true, false}, {"coin", false, false, false, false}, {"dragon", false, false, false, false},
    };
    for (const Case& c : cases) {
        const render::ModelNeeds n = render::NeedsOf(c.name);
        EXPECT_EQ(n.pedals, c.pedals) << c.name;
        EXPECT_EQ(n.blobShadow, c.blobShadow) << c.name;
        EXPECT_EQ(n.alongPath, c.alongPath) << c.name;
        EXPECT_EQ(n.fadesNearCamera, c.fades) << c.name;
        Model m;
        if (render::BuildModel(c.name, Vec3(1.f), m)) {
            EXPECT_EQ(m.needs.pedals, c.pedals) << c.name;
        }
    }
    Model road;
    EXPECT_FALSE(render::BuildModel("track", Vec3(1.f), road)) << "a road needs its path";
    const eng::Path path({{Vec3(0.f), 0.f}, {Vec3(50, 0, 0), 0.f}, {Vec3(50, 0, 50), 0.f}}, true);
    render::BuildTrack(path, Vec3(1.f), road);
    EXPECT_TRUE(road.needs.alongPath);
}

TEST(MeshCatalogue, SizeParametersScaleTheModelAndDefaultsApplyToTheComponentDefault) {
    auto height = [](const Model& m) {
        float top = 0.f;
        for (const auto& p : m.parts)
            for (const auto& v : p.mesh.vertices) top = std::max(top, v.position.y + p.pivot.y);
        return top;
    };
    Model byDefault, tall;
    render::BuildModel("tree", Vec3(1.f), byDefault);
    render::BuildModel("tree", Vec3(1.6f, 12.f, 0.f), tall);
    EXPECT_NEAR(height(byDefault), 6.f, 0.7f);  // the documented default height
    EXPECT_NEAR(height(tall), 12.f, 1.4f);
}

TEST(MeshCatalogue, TrackFollowsItsPathWithinRoadVergeAndBarrier) {
    std::vector<eng::PathNode> nodes;
    for (int i = 0; i < 8; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 8.f;
        nodes.push_back({Vec3(std::cos(a) * 60.f, 0.f, std::sin(a) * 40.f), 0.f});
    }
    const eng::Path path(nodes, true);
    Model m;
    render::BuildTrack(path, Vec3(8.f, 1.f, 3.f), m);
    ASSERT_EQ(m.parts.size(), 1u);
    const float reach = 4.f + 0.6f + 3.f + 0.3f + 0.1f;  // half road, kerb, verge, barrier
    float nearest = 1e9f;
    for (std::size_t i = 0; i < m.parts[0].mesh.vertices.size(); i += 97) {
        const Vec3 p = m.parts[0].mesh.vertices[i].position;
        float best = 1e9f;
        for (int k = 0; k <= 400; ++k) best = std::min(best, glm::length(Vec3(p.x, 0, p.z) - path.PositionAt(k / 400.f)));
        EXPECT_LE(best, reach) << "vertex " << i;
        EXPECT_GE(p.y, 0.f);
        EXPECT_LE(p.y, 1.f + 2.f);  // barrier height plus the banked verge
        nearest = std::min(nearest, best);
    }
    EXPECT_LT(nearest, 1.f);  // the road's middle lies on the path
}

// The barrier is built in blocks as long as a band of its colour where it runs straight. A block over a bend would
// cut the corner the samples turn: every sample a block passes over must lie on it.
TEST(MeshCatalogue, TheBarrierIsOneBlockABandOnlyWhereItRunsStraight) {
    // A course with two long straights (collinear nodes) joined by round ends.
    std::vector<eng::PathNode> nodes;
    for (int i = 0; i <= 6; ++i) nodes.push_back({Vec3(-60.f + 20.f * static_cast<float>(i), 0.f, -40.f), 0.f});
    for (int i = 1; i < 6; ++i) {
        const float a = -1.5707963f + 3.1415927f * static_cast<float>(i) / 6.f;
        nodes.push_back({Vec3(60.f + 40.f * std::cos(a), 0.f, 40.f * std::sin(a)), 0.f});
    }
    for (int i = 0; i <= 6; ++i) nodes.push_back({Vec3(60.f - 20.f * static_cast<float>(i), 0.f, 40.f), 0.f});
    for (int i = 1; i < 6; ++i) {
        const float a = 1.5707963f + 3.1415927f * static_cast<float>(i) / 6.f;
        nodes.push_back({Vec3(-60.f + 40.f * std::cos(a), 0.f, 40.f * std::sin(a)), 0.f});
    }
    const eng::Path path(nodes, true);
    Model m;
    render::BuildTrack(path, Vec3(8.f, 1.f, 3.f), m);
    // The cross-sections the road is built on, one every 2 m or so.
    const int n = std::clamp(static_cast<int>(path.Length() / 2.f), 48, 2000);
    std::vector<Vec3> at, right;
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        at.push_back(path.PositionAt(t));
        right.push_back(path.OrientationAt(t) * Vec3(1, 0, 0));
    }
    const float barrier[] = {4.f + 0.6f + 3.f, 4.f + 0.6f + 3.f + 0.3f};  // its inner and outer faces off the middle
    const auto flat = [](Vec3 p) { return eng::Vec2(p.x, p.z); };
    int blocks = 0, single = 0;
    const auto& mesh = m.parts[0].mesh;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        // A barrier face's corners, each at the cross-section and the offset it stands on.
        int first = n, last = 0;
        float offset = 0.f;
        bool onBarrier = true;
        for (std::size_t k = 0; k < 3 && onBarrier; ++k) {
            const Vec3 p = mesh.vertices[mesh.indices[i + k]].position;
            int best = 0;
            for (int j = 0; j <= n; ++j)
                if (glm::length(flat(p - at[j])) < glm::length(flat(p - at[best]))) best = j;
            const float off = std::abs(glm::dot(flat(p - at[best]), flat(right[best])));
            onBarrier = std::abs(off - barrier[0]) < 0.01f || std::abs(off - barrier[1]) < 0.01f;
            offset = off;
            first = std::min(first, best);
            last = std::max(last, best);
        }
        if (!onBarrier || last - first > n / 2) continue;  // not the barrier, or a face across the path's seam
        if (last - first <= 1) {
            ++single;
            continue;
        }
        ++blocks;
        EXPECT_LE(last - first, 3) << "a block longer than a band";
        const Vec3 p0 = mesh.vertices[mesh.indices[i]].position;
        for (int j = first + 1; j < last; ++j) {
            // The sample's point on the same face, on the ground, against the block's face there.
            const float side = glm::dot(flat(p0 - at[j]), flat(right[j])) > 0.f ? 1.f : -1.f;
            const eng::Vec2 q = flat(at[j] + right[j] * side * offset);
            const eng::Vec2 a = flat(at[first] + right[first] * side * offset), b = flat(at[last] + right[last] * side * offset);
            const eng::Vec2 ab = b - a;
            const float across = std::abs(ab.x * (q.y - a.y) - ab.y * (q.x - a.x)) / glm::length(ab);
            EXPECT_LT(across, 0.002f) << "a block over a bend at cross-section " << j;
        }
    }
    EXPECT_GT(blocks, 50) << "the straights are not built in blocks";
    EXPECT_GT(single, 100) << "the bends are not built a cross-section at a time";
}

TEST(Materials, NamesHexAndUnknown) {
    struct Case {
        const char* name;
        bool known;
        Vec3 color;
    };
    const Case cases[] = {{"", true, Vec3(1.f)},
                          {"#FF0000", true, Vec3(1, 0, 0)},
                          {"#00ff80", true, Vec3(0, 1, 128.f / 255.f)},
                          {"#12345", false, Vec3(1.f)},
                          {"NoSuchCloth", false, Vec3(1.f)}};
    for (const auto& c : cases) {
        render::MaterialLook look;
        EXPECT_EQ(render::LookupMaterial(c.name, look), c.known) << c.name;
        EXPECT_NEAR(glm::length(look.color - c.color), 0.f, 1e-3f) << c.name;
    }
    render::MaterialLook glow;
    ASSERT_TRUE(render::LookupMaterial("Glow", glow));
    EXPECT_EQ(glow.glow, 1.f);
}

// The feet stay on the pedals all the way round the crank.
TEST(Pose, FeetFollowThePedals) {
    using G = render::BikeGeometry;
    Model rider;
    render::BuildModel("rider", Vec3(1.f), rider);
    for (float phase = 0.f; phase < 6.3f; phase += 0.4f)
        for (const auto& part : rider.parts) {
            if (part.role != render::PartRole::ShinLeft && part.role != render::PartRole::ShinRight) continue;
            const bool left = part.role == render::PartRole::ShinLeft;
            const eng::Mat4 m = render::PartMatrix(part, phase, 0.f, 0.f);
            const Vec3 ankle = Vec3(m * eng::Vec4(0, -G::kShin, 0, 1));
            const float crank = left ? G::kCrankLength : -G::kCrankLength;
            const Vec3 pedal = G::kBottomBracket + Vec3(0, crank * std::cos(phase), crank * std::sin(phase));
            EXPECT_NEAR(ankle.y, pedal.y + 0.02f, 0.03f) << phase;
            EXPECT_NEAR(ankle.z, pedal.z, 0.03f) << phase;
        }
}

TEST(Pose, ClipNamesAndAnimatorFlags) {
    EXPECT_EQ(render::MotionOfClip("Bicycle_Racing_Animation-003"), render::ClipMotion::Pedal);
    EXPECT_EQ(render::MotionOfClip("ShowcaseTurn"), render::ClipMotion::Spin);
    EXPECT_EQ(render::MotionOfClip("CoinBob"), render::ClipMotion::Bob);

    eng::Animator animator;
    render::FlagPose pose;
    animator.SetFlag("LeftBend_02", true);
    for (int i = 0; i < 30; ++i) render::StepFlagPose(animator, pose, 1.f / 30.f);
    EXPECT_NEAR(pose.lean, 0.35f, 0.01f);
    // Leaning left tips the top of the rider toward -X.
    EXPECT_LT((render::FlagPoseMatrix(pose) * eng::Vec4(0, 1, 0, 0)).x, -0.2f);
    animator.SetFlag("LeftBend_02", false);
    animator.SetFlag("Acrobat_03", true);
    for (int i = 0; i < 15; ++i) render::StepFlagPose(animator, pose, 1.f / 30.f);
    EXPECT_GT(render::FlagPoseMatrix(pose)[3].y, 0.5f);  // mid-hop
    EXPECT_LT(std::abs(pose.lean), 0.01f);
}

}  // namespace
