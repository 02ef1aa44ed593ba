#include "platform/render/MeshCatalogue.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/path/Path.h"
#include "platform/render/Variation.h"

namespace render {

using eng::Mat4;
using eng::Vec3;

namespace {

constexpr float kPi = 3.14159265f;

// A small fixed palette so every model agrees on what "skin" or "tyre" looks like.
namespace palette {
constexpr Vec3 kTyre{0.08f, 0.08f, 0.09f};
constexpr Vec3 kRim{0.78f, 0.80f, 0.84f};
constexpr Vec3 kDark{0.16f, 0.16f, 0.18f};
constexpr Vec3 kSkin{0.93f, 0.72f, 0.58f};
constexpr Vec3 kHelmet{0.96f, 0.96f, 0.98f};
constexpr Vec3 kWhite{0.95f, 0.95f, 0.95f};
constexpr Vec3 kRed{0.85f, 0.12f, 0.12f};
constexpr Vec3 kGold{1.0f, 0.78f, 0.18f};
constexpr Vec3 kGoldLight{1.0f, 0.90f, 0.45f};
constexpr Vec3 kBark{0.42f, 0.28f, 0.16f};
constexpr Vec3 kLeaves{0.22f, 0.52f, 0.20f};
constexpr Vec3 kGrass{0.36f, 0.62f, 0.26f};
constexpr Vec3 kAsphalt{0.27f, 0.27f, 0.30f};
constexpr Vec3 kConcrete{0.70f, 0.70f, 0.68f};
constexpr Vec3 kSteel{0.55f, 0.58f, 0.62f};
constexpr Vec3 kBarrier{0.15f, 0.35f, 0.80f};
constexpr Vec3 kGlow{0.25f, 0.95f, 1.0f};
constexpr Vec3 kFlame{1.0f, 0.62f, 0.12f};
}  // namespace palette

float Or(float v, float d) { return v > 0.f ? v : d; }
// The component's untouched default (1, 1, 1) stands for the model's own defaults.
Vec3 Params(Vec3 size, Vec3 defaults) {
    if (size == Vec3(1.f)) return defaults;
    return {Or(size.x, defaults.x), Or(size.y, defaults.y), Or(size.z, defaults.z)};
}

ModelPart& AddPart(Model& m, PartRole role, Vec3 pivot = Vec3(0.f)) {
    m.parts.push_back(ModelPart{role, pivot, {}});
    return m.parts.back();
}

// The face of a box looking along +Z: its middle and size across.
void FrontFace(MeshBuilder& b, Vec3 middle, eng::Vec2 size) {
    const Vec3 x(size.x * 0.5f, 0, 0), y(0, size.y * 0.5f, 0);
    b.Quad(middle - x - y, middle + x - y, middle + x + y, middle - x + y, Vec3(0, 0, 1));
}

// Below this detail a model is seen from so far that its smallest parts (hubs, pedals, the chainring) are a pixel or
// two across: they are left out.
constexpr float kSmallPartsDetail = 0.5f;
bool SmallParts() { return MeshBuilder::Detail::share() >= kSmallPartsDetail; }
// Whether the model is being built at full detail, not for afar.
bool FullDetail() { return MeshBuilder::Detail::share() >= 1.f; }

void BuildWheel(MeshData& mesh) {
    MeshBuilder b(mesh);
    b.SetColor(palette::kTyre);
    b.Ring(Vec3(0.f), BikeGeometry::kWheelRadius - 0.025f, 0.05f, 20);
    b.SetColor(palette::kRim);
    // The rim sits in the tyre: its outer face lies within the tyre's tube, never seen.
    b.Ring(Vec3(0.f), BikeGeometry::kWheelRadius - 0.06f, 0.022f, 20, false);
    // Spokes make the turning visible; from afar they are thinner than a pixel.
    for (int i = 0; i < 6 && FullDetail(); ++i) {
        const float a = kPi * static_cast<float>(i) / 3.f;
        b.Tube(Vec3(0.f), Vec3(0, std::cos(a), std::sin(a)) * (BikeGeometry::kWheelRadius - 0.07f), 0.014f);
    }
    b.SetColor(palette::kDark);
    if (SmallParts()) b.Box(Vec3(0.f), Vec3(0.1f, 0.05f, 0.05f));
}

void AddBike(Model& m, float frameTint) {
    using G = BikeGeometry;
    const Vec3 rear(0, G::kWheelRadius, G::kRearAxleZ), front(0, G::kWheelRadius, G::kFrontAxleZ);
    const Vec3 bb = G::kBottomBracket;
    const Vec3 seatTop(0, 0.88f, -0.22f), headTop(0, 0.86f, 0.38f), headLow(0, 0.70f, 0.43f);
    {
        MeshBuilder b(AddPart(m, PartRole::Body).mesh);
        b.SetColor(palette::kWhite, frameTint);
        const float t = 0.05f;
        b.Tube(bb, seatTop, t);
        b.Tube(seatTop + Vec3(0, -0.04f, 0), headTop, t);
        b.Tube(bb, headLow, t * 1.1f);
        b.Tube(headLow, headTop, t * 1.2f);
        for (float side : {-0.06f, 0.06f}) {
            b.Tube(rear + Vec3(side, 0, 0), bb + Vec3(side * 0.5f, 0, 0), t * 0.7f);
            b.Tube(rear + Vec3(side, 0, 0), seatTop + Vec3(side * 0.3f, -0.08f, 0), t * 0.6f);
            b.Tube(headLow + Vec3(side * 0.5f, 0, 0), front + Vec3(side, 0, 0), t * 0.7f);
        }
        b.SetColor(palette::kDark);
        b.Tube(seatTop, Vec3(0, 0.95f, -0.26f), 0.03f);
        b.Box(Vec3(0, 0.97f, -0.27f), Vec3(0.13f, 0.05f, 0.26f));
        b.Tube(headTop, Vec3(0, 0.97f, 0.43f), 0.035f);
        b.SetColor(palette::kSteel);
        b.Tube(Vec3(-0.24f, 0.97f, 0.45f), Vec3(0.24f, 0.97f, 0.45f), 0.03f);
        b.SetColor(palette::kDark);
        for (float side : {-0.22f, 0.22f}) b.Box(Vec3(side, 0.97f, 0.45f), Vec3(0.06f, 0.04f, 0.04f));
    }
    BuildWheel(AddPart(m, PartRole::RearWheel, rear).mesh);
    BuildWheel(AddPart(m, PartRole::FrontWheel, front).mesh);
    {
        MeshBuilder b(AddPart(m, PartRole::Crank, bb).mesh);
        b.SetColor(palette::kSteel);
        if (SmallParts()) b.Ring(Vec3(0.07f, 0, 0), 0.1f, 0.02f, 12);
        // Right crank points down at phase 0, the left one up.
        b.Tube(Vec3(G::kPedalSide * 0.7f, 0, 0), Vec3(G::kPedalSide * 0.7f, -G::kCrankLength, 0), 0.025f);
        b.Tube(Vec3(-G::kPedalSide * 0.7f, 0, 0), Vec3(-G::kPedalSide * 0.7f, G::kCrankLength, 0), 0.025f);
        b.SetColor(palette::kDark);
        if (SmallParts()) {
            b.Box(Vec3(G::kPedalSide, -G::kCrankLength, 0), Vec3(0.08f, 0.02f, 0.06f));
            b.Box(Vec3(-G::kPedalSide, G::kCrankLength, 0), Vec3(0.08f, 0.02f, 0.06f));
        }
    }
}

void AddRider(Model& m) {
    using G = BikeGeometry;
    m.legs = true;
    const Vec3 shoulder(0, 0.40f, 0.40f);  // relative to the hip
    {
        MeshBuilder b(AddPart(m, PartRole::Torso, G::kHip).mesh);
        b.SetColor(palette::kWhite, 1.f);
        b.Tube(Vec3(0, 0.02f, -0.02f), shoulder, 0.30f);
        for (float side : {-1.f, 1.f}) {
            const Vec3 s(side * 0.17f, shoulder.y - 0.02f, shoulder.z);
            const Vec3 elbow(side * 0.21f, 0.20f, 0.58f);
            const Vec3 hand(side * 0.22f, -0.01f, 0.71f);
            b.SetColor(palette::kWhite, 1.f);
            b.Tube(s, elbow, 0.10f);
            b.SetColor(palette::kSkin);
            b.Tube(elbow, hand, 0.08f);
            b.SetColor(palette::kDark);
            b.Box(hand, Vec3(0.07f, 0.07f, 0.08f));
        }
    }
    {
        MeshBuilder b(AddPart(m, PartRole::Head, G::kHip + shoulder + Vec3(0, 0.06f, 0.04f)).mesh);
        b.SetColor(palette::kSkin);
        b.Tube(Vec3(0, -0.04f, 0), Vec3(0, 0.06f, 0.03f), 0.08f);
        b.Sphere(Vec3(0, 0.13f, 0.08f), 0.105f, 4, 8);
        b.SetColor(palette::kHelmet);
        b.Sphere(Vec3(0, 0.18f, 0.04f), 0.125f, 4, 8);
        b.SetColor(palette::kDark);
        b.Box(Vec3(0, 0.15f, 0.17f), Vec3(0.16f, 0.035f, 0.04f));
    }
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -G::kHipSide : G::kHipSide;
        {
            MeshBuilder b(AddPart(m, side == 0 ? PartRole::ThighLeft : PartRole::ThighRight, G::kHip + Vec3(x, 0, 0)).mesh);
            b.SetColor(Vec3(0.55f), 1.f);
            b.Tube(Vec3(0, 0.02f, 0), Vec3(0, -G::kThigh, 0), 0.15f);
        }
        {
            MeshBuilder b(AddPart(m, side == 0 ? PartRole::ShinLeft : PartRole::ShinRight, G::kHip + Vec3(x, -G::kThigh, 0)).mesh);
            b.SetColor(palette::kSkin);
            b.Tube(Vec3(0.f), Vec3(0, -G::kShin, 0), 0.105f);
            b.SetColor(palette::kDark);
            b.Box(Vec3(0, -G::kShin, 0.04f), Vec3(0.09f, 0.07f, 0.2f));
        }
    }
}

void BuildBikeModel(Vec3, Model& m) { AddBike(m, 1.f); }
void BuildRiderModel(Vec3, Model& m) { AddRider(m); }
void BuildCyclist(Vec3, Model& m) {
    AddBike(m, 1.f);
    AddRider(m);
}

void BuildCoin(Vec3 p, Model& m) {
    // A disc is seen whole from afar: fewer than eight sides show as corners while it is still a dozen pixels across.
    const MeshBuilder::Detail sides(std::max(MeshBuilder::Detail::share(), kSmallPartsDetail));
    MeshBuilder b(AddPart(m, PartRole::Body).mesh);
    // Built round +Y, then turned so the faces look along Z.
    b.SetTransform(glm::rotate(Mat4(1.f), kPi * 0.5f, Vec3(1, 0, 0)));
    b.SetColor(Vec3(1.f), 1.f);
    b.Cylinder(Vec3(0, -p.y * 0.5f, 0), p.x, p.x, p.y, 16);
    b.SetColor(Vec3(1.f), 0.6f);
    b.Cylinder(Vec3(0, -p.y * 0.5f - 0.02f, 0), p.x * 0.6f, p.x * 0.6f, p.y + 0.04f, 16);
}

void BuildTree(Vec3 p, Model& m) {
    MeshBuilder b(AddPart(m, PartRole::Body).mesh);
    const float r = p.x, h = p.y;
    const int variant = static_cast<int>(p.z) % 3;
    b.SetColor(variant == 2 ? Vec3(0.9f, 0.9f, 0.86f) : palette::kBark);
    // The trunk stands on the ground, and its top is inside the lowest cone, or inside the crown where that reaches
    // down round it: neither end shows then.
    const float topInCrown = std::hypot(h * (0.62f - 0.45f), r * 0.08f);
    const bool topHidden = variant == 0 || topInCrown < r;
    b.Cylinder(Vec3(0.f), r * 0.12f, r * 0.08f, h * 0.45f, 6, topHidden ? MeshBuilder::kNoCaps : MeshBuilder::kTopCap);
    b.SetColor(Vec3(variant == 2 ? 1.2f : 1.f), 1.f);
    if (variant == 0) {
        for (int i = 0; i < 3; ++i) {
            const float y = h * (0.22f + 0.22f * static_cast<float>(i));
            const float rr = r * (1.f - 0.25f * static_cast<float>(i));
            b.Cylinder(Vec3(0, y, 0), rr, 0.f, h * 0.42f, 7);
        }
    } else {
        b.Sphere(Vec3(0, h * 0.62f, 0), r, 3, 7);
        b.Sphere(Vec3(r * 0.45f, h * 0.52f, r * 0.2f), r * 0.6f, 3, 6);
    }
}

void BuildStand(Vec3 p, Model& m) {
    MeshBuilder b(AddPart(m, PartRole::Body).mesh);
    const float w = p.x, d = p.y, h = p.z;
    constexpr int kRows = 5;
    const float rowDepth = d / kRows, rowRise = h * 0.6f / kRows;
    using F = MeshBuilder::BoxFaces;
    // A row's back lies against the taller row behind it, and what sits on a row stands on its top: those faces
    // never show.
    constexpr unsigned kSitting = F::kAllFaces & ~F::kNegY;
    for (int r = 0; r < kRows; ++r) {
        const float top = rowRise * static_cast<float>(r + 1);
        const float z = -d * 0.5f + rowDepth * (static_cast<float>(r) + 0.5f);
        b.SetColor(r % 2 ? palette::kConcrete : palette::kConcrete * 0.9f);
        b.Box(Vec3(0, top * 0.5f, z), Vec3(w, top, rowDepth), r + 1 < kRows ? F::kAllFaces & ~F::kPosZ : F::kAllFaces);
        // The crowd: one box a seat, colours varied per seat. Seen from afar the heads are a pixel or less, and
        // further off a row of seats is one band of their mean colour.
        const int seats = static_cast<int>(w / 0.8f);
        Vec3 mean(0.f);
        for (int s = 0; s < seats; ++s) {
            const uint32_t k = static_cast<uint32_t>(r * 1000 + s);
            const Vec3 shirt(0.3f + 0.7f * Variation(k), 0.2f + 0.7f * Variation(k + 7u), 0.2f + 0.7f * Variation(k + 13u));
            mean += shirt / static_cast<float>(seats);
            if (!SmallParts()) continue;
            const float x = -w * 0.5f + 0.4f + 0.8f * static_cast<float>(s);
            b.SetColor(shirt);
            b.Box(Vec3(x, top + 0.35f, z + 0.1f), Vec3(0.42f, 0.7f, 0.3f), kSitting);
            if (!FullDetail()) continue;
            b.SetColor(palette::kSkin * (0.6f + 0.4f * Variation(k + 3u)));
            b.Box(Vec3(x, top + 0.82f, z + 0.1f), Vec3(0.22f, 0.22f, 0.22f));
        }
        if (!SmallParts() && seats > 0) {
            b.SetColor(mean);
            b.Box(Vec3(0.f, top + 0.35f, z + 0.1f), Vec3(0.8f * static_cast<float>(seats), 0.7f, 0.3f), kSitting);
        }
    }
    // Roof on posts at the back (their tops inside it), with a coloured fascia that takes the tint.
    b.SetColor(palette::kSteel);
    for (float x : {-w * 0.5f + 0.3f, 0.f, w * 0.5f - 0.3f})
        b.Box(Vec3(x, h * 0.5f, d * 0.5f), Vec3(0.25f, h, 0.25f), F::kAllFaces & ~F::kPosY);
    b.SetColor(palette::kWhite, 1.f);
    b.Box(Vec3(0, h, 0.2f), Vec3(w + 0.6f, 0.25f, d + 0.6f));
}

void BuildGate(Vec3 p, Model& m) {
    MeshBuilder b(AddPart(m, PartRole::Body).mesh);
    const float w = p.x, h = p.y;
    b.SetColor(palette::kWhite, 1.f);
    for (float s : {-1.f, 1.f}) b.Box(Vec3(s * w * 0.5f, h * 0.5f, 0), Vec3(0.8f, h, 0.8f));
    // The stripes meet side to side and the beam's ends lie inside the posts: only its faces round are built.
    constexpr int kStripes = 12;
    using F = MeshBuilder::BoxFaces;
    for (int i = 0; i < kStripes; ++i) {
        const float x = -w * 0.5f + w * (static_cast<float>(i) + 0.5f) / kStripes;
        b.SetColor(i % 2 ? palette::kRed : palette::kWhite);
        b.Box(Vec3(x, h - 0.5f, 0), Vec3(w / kStripes, 1.f, 0.7f), F::kPosZ | F::kNegZ | F::kPosY | F::kNegY);
    }
}

void BuildBanner(Vec3 p, Model& m) {
    MeshBuilder b(AddPart(m, PartRole::Body).mesh);
    const float w = p.x, h = p.y;
    b.SetColor(palette::kSteel, 1.f);
    for (float s : {-1.f, 1.f}) b.Cylinder(Vec3(s * w * 0.5f, 0, 0), 0.12f, 0.1f, h, 8);
    // The squares meet side to side and row to row, and the strip's ends lie inside the poles: only the faces
    // round the strip are built.
    constexpr int kSquares = 16;
    using F = MeshBuilder::BoxFaces;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < kSquares; ++i) {
            const float x = -w * 0.5f + w * (static_cast<float>(i) + 0.5f) / kSquares;
            b.SetColor((i + row) % 2 ? palette::kTyre : palette::kWhite);
            b.Box(Vec3(x, h - 0.35f - 0.5f * static_cast<float>(row), 0), Vec3(w / kSquares, 0.5f, 0.08f),
                  F::kPosZ | F::kNegZ | (row == 0 ? F::kPosY : F::kNegY));
        }
}

void BuildBoostPad(Vec3 p, Model& m) {
    {
        MeshBuilder b(AddPart(m, PartRole::Body).mesh);
        b.SetColor(palette::kDark);
        b.Box(Vec3(0, 0.04f, 0), Vec3(p.x, 0.08f, p.z));
    }
    ModelPart& glow = AddPart(m, PartRole::Body);
    glow.glow = 1.f;
    MeshBuilder b(glow.mesh);
    b.SetColor(Vec3(1.f), 1.f);
    // Three chevrons pointing along +Z.
    for (int i = 0; i < 3; ++i) {
        const float z = -p.z * 0.3f + p.z * 0.3f * static_cast<float>(i);
        for (float s : {-1.f, 1.f})
            b.Tube(Vec3(s * p.x * 0.38f, 0.1f, z - p.z * 0.12f), Vec3(0, 0.1f, z + p.z * 0.1f), 0.18f);
    }
}

void BuildBoostFx(Vec3 p, Model& m) {
    m.glowing = true;
    m.lit = false;
    MeshBuilder b(AddPart(m, PartRole::Spin).mesh);
    constexpr int kRays = 10;
    for (int i = 0; i < kRays; ++i) {
        const float a = 2.f * kPi * static_cast<float>(i) / kRays;
        const Vec3 dir(std::cos(a), 0, std::sin(a));
        const Vec3 side(-dir.z, 0, dir.x);
        b.SetColor(i % 2 ? palette::kFlame : palette::kGlow);
        const Vec3 base = dir * (p.x * 0.4f);
        const Vec3 tip = dir * p.x + Vec3(0, p.y, 0);
        b.Triangle(base - side * 0.18f, base + side * 0.18f, tip, dir);
        b.Triangle(base - side * 0.18f, base + side * 0.18f, tip, -dir);
    }
    b.SetColor(palette::kGlow);
    b.Ring(Vec3(0.f), p.x * 0.5f, 0.12f, 16);
}

// Smooth noise over the plane, 0..1, one lattice point every `cell` metres.
float Noise(float x, float z, float cell, uint32_t seed) {
    const float fx = x / cell, fz = z / cell;
    const float ix = std::floor(fx), iz = std::floor(fz);
    const float tx = fx - ix, tz = fz - iz;
    const auto at = [&](float dx, float dz) {
        const auto i = static_cast<uint32_t>(static_cast<int32_t>(ix + dx) + 4096);
        const auto j = static_cast<uint32_t>(static_cast<int32_t>(iz + dz) + 4096);
        return Variation(i * 7919u + j * 104729u + seed);
    };
    const float sx = tx * tx * (3.f - 2.f * tx), sz = tz * tz * (3.f - 2.f * tz);
    return glm::mix(glm::mix(at(0, 0), at(1, 0), sx), glm::mix(at(0, 1), at(1, 1), sx), sz);
}

// The ground's looks, by variant: how the grass's tones wander (factors on the material's colour), and its paths.
struct GroundLook {
    Vec3 lush, dry;       // the two ends of the grass's tones
    Vec3 patchA, patchB;  // the patches' middles (a factor on the grass too, so their rims melt into it)
    Vec3 path, pathEdge;  // the paths' own colours
};
constexpr std::array kGroundLooks{
    // A park: even, fresh grass, darker clover and paler dry patches, sandy paths.
    GroundLook{{0.92f, 1.0f, 0.92f}, {1.10f, 1.04f, 0.80f}, {0.78f, 0.90f, 0.82f}, {1.22f, 1.12f, 0.70f},
               {0.80f, 0.72f, 0.54f}, {0.66f, 0.60f, 0.44f}},
    // Hill country: heath, browner and more broken, with stony patches and dirt tracks.
    GroundLook{{0.86f, 0.96f, 0.84f}, {1.30f, 1.10f, 0.72f}, {1.25f, 1.12f, 1.20f}, {0.70f, 0.78f, 0.66f},
               {0.55f, 0.45f, 0.33f}, {0.45f, 0.38f, 0.28f}},
};

Vec3 GroundTone(const GroundLook& look, float x, float z) {
    const float broad = Noise(x, z, 160.f, 11u), fine = Noise(x, z, 45.f, 23u);
    return glm::mix(look.lush, look.dry, std::clamp(broad * 0.75f + fine * 0.45f - 0.15f, 0.f, 1.f));
}

void BuildGround(Vec3 p, Model& m) {
    ModelPart& field = AddPart(m, PartRole::Body);
    field.underlay = true;
    m.skyCover.fieldHalf = eng::Vec2(p.x, p.z) * 0.5f;
    const GroundLook& look = kGroundLooks[static_cast<std::size_t>(p.y) % kGroundLooks.size()];
    const uint32_t seed = static_cast<uint32_t>(p.y) * 1000u;
    // One tone per lattice point, shared by the tiles that meet there, so the grass shades smoothly.
    constexpr int kTiles = 30;
    const float tw = p.x / kTiles, tl = p.z / kTiles;
    const auto corner = [&](int i, int j) { return Vec3(-p.x * 0.5f + tw * static_cast<float>(i), 0, -p.z * 0.5f + tl * static_cast<float>(j)); };
    {
        MeshBuilder grass(field.mesh);
        grass.SetColor(Vec3(1.f), 1.f);
        for (int i = 0; i < kTiles; ++i)
            for (int j = 0; j < kTiles; ++j) {
                const Vec3 q[4] = {corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1)};
                Vec3 c[4];
                for (int k = 0; k < 4; ++k) c[k] = GroundTone(look, q[k].x, q[k].z);
                grass.Shaded(q[0], q[1], q[2], c[0], c[1], c[2], Vec3(0, 1, 0));
                grass.Shaded(q[0], q[2], q[3], c[0], c[2], c[3], Vec3(0, 1, 0));
            }
    }
    // What lies on the grass.
    MeshBuilder b(AddPart(m, PartRole::Body).mesh);
    b.SetColor(Vec3(1.f), 1.f);
    // Patches: soft-edged fans a little above the grass, their rims in the grass's own tone.
    constexpr int kPatches = 26, kRim = 10;
    for (int n = 0; n < kPatches; ++n) {
        const auto k = seed + static_cast<uint32_t>(n) * 13u + 500u;
        const float a = 2.f * kPi * Variation(k), d = p.x * (0.04f + 0.36f * Variation(k + 1u));
        const Vec3 c(std::cos(a) * d, 0.012f, std::sin(a) * d);
        const float r = 10.f + 22.f * Variation(k + 2u);
        const Vec3 middle = n % 2 ? look.patchA : look.patchB;
        for (int i = 0; i < kRim; ++i) {
            const auto rim = [&](int t) {
                const float at = 2.f * kPi * static_cast<float>(t % kRim) / kRim;
                const float rr = r * (0.7f + 0.5f * Variation(k + 10u + static_cast<uint32_t>(t % kRim)));
                return c + Vec3(std::cos(at) * rr, 0, std::sin(at) * rr);
            };
            const Vec3 r0 = rim(i), r1 = rim(i + 1);
            b.Shaded(c, r0, r1, middle, GroundTone(look, r0.x, r0.z), GroundTone(look, r1.x, r1.z), Vec3(0, 1, 0));
        }
    }
    // Paths: a few long, gently winding ribbons, a darker edge either side. They run under the road, which lies higher.
    constexpr int kPaths = 3, kSteps = 48;
    for (int n = 0; n < kPaths; ++n) {
        const auto k = seed + static_cast<uint32_t>(n) * 31u + 900u;
        const float heading = 2.f * kPi * Variation(k), off = p.x * (-0.25f + 0.5f * Variation(k + 1u));
        const Vec3 along(std::cos(heading), 0, std::sin(heading)), across(-along.z, 0, along.x);
        const float width = 2.2f + 1.2f * Variation(k + 2u), wander = 20.f + 30.f * Variation(k + 3u);
        const float length = p.x * 0.8f;
        const auto centre = [&](int s) {
            const float t = static_cast<float>(s) / kSteps;
            const float u = (t - 0.5f) * length;
            return along * u + across * (off + wander * std::sin(t * 5.f + Variation(k + 4u) * 6.f)) + Vec3(0, 0.015f, 0);
        };
        for (int s = 0; s < kSteps; ++s) {
            const Vec3 c0 = centre(s), c1 = centre(s + 1);
            const Vec3 side = glm::normalize(glm::cross(Vec3(0, 1, 0), c1 - c0));
            for (float e : {-1.f, 1.f}) {
                b.SetColor(look.pathEdge);
                b.Quad(c0 + side * (e * width * 0.5f), c0 + side * (e * width * 0.62f), c1 + side * (e * width * 0.62f),
                       c1 + side * (e * width * 0.5f), Vec3(0, 1, 0));
            }
            b.SetColor(look.path);
            b.Quad(c0 - side * (width * 0.5f), c0 + side * (width * 0.5f), c1 + side * (width * 0.5f),
                   c1 - side * (width * 0.5f), Vec3(0, 1, 0));
        }
    }
}

// A ring of hills round the origin, seen from inside: its ridge, and the colours from its foot to its top.
struct HillLayer {
    float radius;      // a share of the model's radius
    float low, high;   // the ridge's heights, a share of the model's hill height
    float peaks;       // 0 rolling, 1 sharp
    Vec3 foot, face, top;
    bool snow;         // tops above two thirds of the range are white
};
constexpr int kHillLayers = 3;
// Far to near: the distance and the fog over it give the depth; each nearer layer is darker and greener.
constexpr std::array<std::array<HillLayer, kHillLayers>, 2> kHillLooks{{
    // Rolling country.
    {{{1.0f, 0.65f, 1.35f, 0.2f, {0.40f, 0.52f, 0.55f}, {0.46f, 0.58f, 0.60f}, {0.56f, 0.66f, 0.66f}, false},
      {0.68f, 0.35f, 0.72f, 0.1f, {0.28f, 0.44f, 0.28f}, {0.35f, 0.53f, 0.33f}, {0.46f, 0.62f, 0.40f}, false},
      {0.45f, 0.16f, 0.38f, 0.0f, {0.24f, 0.40f, 0.20f}, {0.31f, 0.49f, 0.25f}, {0.42f, 0.58f, 0.30f}, false}}},
    // Mountains: snow-capped rock far off, dark forest, then heath.
    {{{1.0f, 1.1f, 2.6f, 0.8f, {0.36f, 0.36f, 0.44f}, {0.48f, 0.47f, 0.55f}, {0.62f, 0.60f, 0.66f}, true},
      {0.68f, 0.5f, 1.0f, 0.4f, {0.14f, 0.26f, 0.18f}, {0.19f, 0.33f, 0.23f}, {0.27f, 0.41f, 0.27f}, false},
      {0.45f, 0.2f, 0.45f, 0.1f, {0.38f, 0.38f, 0.20f}, {0.47f, 0.47f, 0.25f}, {0.58f, 0.55f, 0.32f}, false}}},
}};

// Adds a shaded triangle to `above` and `below`, split where it crosses the height `y`, colours interpolated along
// its edges; one wholly on a side goes to it as it is.
void ShadedSplit(MeshBuilder& above, MeshBuilder& below, float y, const Vec3 (&p)[3], const Vec3 (&c)[3], Vec3 outward) {
    if (p[0].y >= y && p[1].y >= y && p[2].y >= y) return above.Shaded(p[0], p[1], p[2], c[0], c[1], c[2], outward);
    if (p[0].y < y && p[1].y < y && p[2].y < y) return below.Shaded(p[0], p[1], p[2], c[0], c[1], c[2], outward);
    Vec3 hp[2][4], hc[2][4];
    int n[2] = {0, 0};
    for (int k = 0; k < 3; ++k) {
        const int j = (k + 1) % 3, side = p[k].y >= y ? 0 : 1;
        hp[side][n[side]] = p[k];
        hc[side][n[side]++] = c[k];
        if ((p[j].y >= y) != (p[k].y >= y)) {
            const float t = (y - p[k].y) / (p[j].y - p[k].y);
            for (int h = 0; h < 2; ++h) {
                hp[h][n[h]] = glm::mix(p[k], p[j], t);
                hp[h][n[h]].y = y;
                hc[h][n[h]++] = glm::mix(c[k], c[j], t);
            }
        }
    }
    MeshBuilder* to[2] = {&above, &below};
    for (int h = 0; h < 2; ++h)
        for (int k = 1; k + 1 < n[h]; ++k)
            to[h]->Shaded(hp[h][0], hp[h][k], hp[h][k + 1], hc[h][0], hc[h][k], hc[h][k + 1], outward);
}

void BuildSky(Vec3 p, Model& m) {
    m.lit = false;
    AddPart(m, PartRole::Body).distant = true;
    ModelPart& behind = AddPart(m, PartRole::Body);
    behind.distant = true;
    behind.behindRing = true;
    MeshBuilder b(m.parts[0].mesh), hidden(m.parts[1].mesh);
    const auto variant = static_cast<std::size_t>(p.z) % kHillLooks.size();
    constexpr Vec3 kSnow{0.94f, 0.95f, 0.98f};
    constexpr float kFoot = -8.f;
    // The rows up a column: the foot (pulled in a little), the face, the shoulder and the ridge (pushed out).
    constexpr float kRows[4] = {-0.1f, 0.45f, 0.8f, 1.f};
    constexpr float kLean = 0.6f;
    const HillLayer& nearest = kHillLooks[variant][kHillLayers - 1];
    m.skyCover.ringInner = p.x * nearest.radius + kRows[0] * kLean * p.y * nearest.high;
    m.skyCover.ringReach = p.x * nearest.radius + kLean * p.y * nearest.high;
    m.skyCover.ringRidge = p.y * nearest.low;
    m.skyCover.ringFoot = kFoot;
    for (int l = 0; l < kHillLayers; ++l) {
        const HillLayer& layer = kHillLooks[variant][static_cast<std::size_t>(l)];
        const float r = p.x * layer.radius;
        const int columns = 56 + 12 * (kHillLayers - 1 - l);
        const auto seed = static_cast<uint32_t>(variant * 100 + static_cast<std::size_t>(l) * 10);
        const float ph[3] = {6.f * Variation(seed + 1u), 6.f * Variation(seed + 2u), 6.f * Variation(seed + 3u)};
        struct Column {
            Vec3 dir;
            float height, shade;
            bool snow;
        };
        std::vector<Column> cols(static_cast<std::size_t>(columns) + 1);
        for (int i = 0; i <= columns; ++i) {
            const float a = 2.f * kPi * static_cast<float>(i) / static_cast<float>(columns);
            const auto k = seed + static_cast<uint32_t>(i % columns) + 7u;
            float n = 0.5f + 0.28f * std::sin(2.f * a + ph[0]) + 0.18f * std::sin(5.f * a + ph[1]) +
                      0.12f * std::sin(11.f * a + ph[2]) + (Variation(k) - 0.5f) * (0.1f + 0.3f * layer.peaks);
            n = std::pow(std::clamp(n, 0.f, 1.f), 1.f + 1.5f * layer.peaks);
            const float h = p.y * (layer.low + (layer.high - layer.low) * n);
            cols[static_cast<std::size_t>(i)] = {Vec3(std::cos(a), 0, std::sin(a)), h, 0.92f + 0.16f * Variation(k + 3u),
                                                 layer.snow && n > 0.55f};
        }
        const auto point = [&](const Column& c, int row) {
            const float y = kRows[row] * c.height;
            return c.dir * (r + y * kLean) + Vec3(0, row == 0 ? kFoot : y, 0);
        };
        const auto colour = [&](const Column& c, int row) {
            const Vec3 rows[4] = {layer.foot, layer.face, c.snow ? layer.top : glm::mix(layer.face, layer.top, 0.6f),
                                  c.snow ? kSnow : layer.top};
            return rows[row] * (row == 3 && c.snow ? 1.f : c.shade);
        };
        // The farther rings, below the nearest one's lowest ridge (less a margin), cannot be seen from inside it.
        const float hiddenBelow = l < kHillLayers - 1 ? m.skyCover.ringRidge - 0.5f : -1e30f;
        for (int i = 0; i < columns; ++i) {
            const Column &c0 = cols[static_cast<std::size_t>(i)], &c1 = cols[static_cast<std::size_t>(i + 1)];
            const Vec3 inward = -(c0.dir + c1.dir);
            for (int row = 0; row < 3; ++row) {
                ShadedSplit(b, hidden, hiddenBelow, {point(c0, row), point(c1, row), point(c1, row + 1)},
                            {colour(c0, row), colour(c1, row), colour(c1, row + 1)}, inward);
                ShadedSplit(b, hidden, hiddenBelow, {point(c0, row), point(c1, row + 1), point(c0, row + 1)},
                            {colour(c0, row), colour(c1, row + 1), colour(c0, row + 1)}, inward);
            }
        }
    }
}

void BuildFloodlight(Vec3 p, Model& m) {
    const float h = p.x;
    {
        MeshBuilder b(AddPart(m, PartRole::Body).mesh);
        b.SetColor(palette::kSteel);
        b.Cylinder(Vec3(0.f), 0.45f, 0.22f, h, 6);
        b.SetColor(palette::kDark);
        b.Box(Vec3(0, h + 0.9f, -0.25f), Vec3(4.4f, 2.6f, 0.3f));
    }
    // The lamps glow whatever the light: seen from afar they mark the stadium.
    ModelPart& lamps = AddPart(m, PartRole::Body);
    lamps.glow = 1.f;
    MeshBuilder b(lamps.mesh);
    b.SetColor(Vec3(1.f, 0.97f, 0.82f));
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 4; ++i)
            b.Box(Vec3(-1.5f + static_cast<float>(i), h + 0.3f + 1.2f * static_cast<float>(row), 0.f), Vec3(0.8f, 0.8f, 0.25f));
}

void BuildHoarding(Vec3 p, Model& m) {
    MeshBuilder b(AddPart(m, PartRole::Body).mesh);
    const float w = p.x, h = p.y;
    b.SetColor(palette::kDark);
    for (float s : {-0.45f, 0.45f}) b.Box(Vec3(s * w, 0.3f, 0.1f), Vec3(0.15f, 0.6f, 0.15f));
    b.SetColor(palette::kWhite, 1.f);
    b.Box(Vec3(0, 0.6f + h * 0.5f, 0), Vec3(w, h, 0.12f));
    // A white band across the board's face, and a darker one along its foot.
    // Seen from afar the bands' edges are far under a pixel: only their faces are built. Their backs lie on the
    // board.
    const bool far = !FullDetail();
    constexpr unsigned kOnBoard = MeshBuilder::kAllFaces & ~MeshBuilder::kNegZ;
    b.SetColor(palette::kWhite);
    if (far) FrontFace(b, Vec3(0, 0.6f + h * 0.55f, 0.08f), eng::Vec2(w * 0.7f, h * 0.22f));
    else b.Box(Vec3(0, 0.6f + h * 0.55f, 0.07f), Vec3(w * 0.7f, h * 0.22f, 0.02f), kOnBoard);
    b.SetColor(palette::kDark);
    if (far) FrontFace(b, Vec3(0, 0.6f + h * 0.06f, 0.08f), eng::Vec2(w, h * 0.12f));
    else b.Box(Vec3(0, 0.6f + h * 0.06f, 0.07f), Vec3(w, h * 0.12f, 0.02f), kOnBoard);
}

void BuildWindmill(Vec3 p, Model& m) {
    MeshBuilder b(AddPart(m, PartRole::Body).mesh);
    const float h = p.x;
    b.SetColor(Vec3(0.92f, 0.90f, 0.84f));
    b.Cylinder(Vec3(0.f), h * 0.2f, h * 0.12f, h, 8);
    b.SetColor(Vec3(0.45f, 0.22f, 0.16f));
    b.Cylinder(Vec3(0, h, 0), h * 0.14f, 0.f, h * 0.22f, 8, MeshBuilder::kNoCaps);
    b.SetColor(palette::kDark);
    b.Box(Vec3(0, h * 0.15f, h * 0.19f), Vec3(h * 0.08f, h * 0.16f, 0.2f));
    // Four sails, still, facing +Z.
    const Vec3 hub(0, h * 0.92f, h * 0.16f);
    for (int i = 0; i < 4; ++i) {
        const float a = kPi * 0.25f + kPi * 0.5f * static_cast<float>(i);
        const Vec3 dir(std::cos(a), std::sin(a), 0);
        b.SetColor(Vec3(0.40f, 0.30f, 0.22f));
        b.Tube(hub, hub + dir * (h * 0.62f), h * 0.025f);
        b.SetColor(Vec3(0.95f, 0.93f, 0.88f));
        const Vec3 side(-dir.y, dir.x, 0);
        b.Quad(hub + dir * (h * 0.15f), hub + dir * (h * 0.6f), hub + dir * (h * 0.6f) + side * (h * 0.12f),
               hub + dir * (h * 0.15f) + side * (h * 0.12f), Vec3(0, 0, 1));
        b.Quad(hub + dir * (h * 0.15f), hub + dir * (h * 0.6f), hub + dir * (h * 0.6f) + side * (h * 0.12f),
               hub + dir * (h * 0.15f) + side * (h * 0.12f), Vec3(0, 0, -1));
    }
    b.SetColor(palette::kDark);
    b.Box(hub, Vec3(h * 0.07f));
}

void BuildRock(Vec3 p, Model& m) {
    MeshBuilder b(AddPart(m, PartRole::Body).mesh);
    const float r = p.x, h = p.y;
    const auto seed = static_cast<uint32_t>(p.z) * 97u + 5u;
    constexpr int kSides = 7;
    // A lumpy boulder: a squat ring, a narrower one above, and a top, each corner pushed in or out a little.
    Vec3 low[kSides], mid[kSides];
    for (int i = 0; i < kSides; ++i) {
        const float a = 2.f * kPi * static_cast<float>(i) / kSides;
        const Vec3 d(std::cos(a), 0, std::sin(a));
        low[i] = d * (r * (0.85f + 0.3f * Variation(seed + static_cast<uint32_t>(i)))) + Vec3(0, -0.1f, 0);
        mid[i] = d * (r * (0.55f + 0.3f * Variation(seed + 20u + static_cast<uint32_t>(i)))) +
                 Vec3(0, h * (0.5f + 0.25f * Variation(seed + 40u + static_cast<uint32_t>(i))), 0);
    }
    const Vec3 top(r * 0.15f * (Variation(seed + 60u) - 0.5f), h, 0);
    for (int i = 0; i < kSides; ++i) {
        const int j = (i + 1) % kSides;
        const Vec3 out = low[i] + low[j];
        b.SetColor(Vec3(1.f) * (0.82f + 0.18f * Variation(seed + 80u + static_cast<uint32_t>(i))), 1.f);
        b.Quad(low[i], low[j], mid[j], mid[i], Vec3(out.x, 0.f, out.z));
        b.SetColor(Vec3(1.f) * (0.95f + 0.1f * Variation(seed + 90u + static_cast<uint32_t>(i))), 1.f);
        b.Triangle(mid[i], mid[j], top, out + Vec3(0, r, 0));
    }
}

void BuildHayBale(Vec3 p, Model& m) {
    MeshBuilder b(AddPart(m, PartRole::Body).mesh);
    // A round bale lying on its side, its axis along X.
    b.SetTransform(glm::rotate(Mat4(1.f), kPi * 0.5f, Vec3(0, 0, 1)));
    b.SetColor(Vec3(0.86f, 0.74f, 0.40f));
    b.Cylinder(Vec3(0, -p.y * 0.5f, -p.x), p.x, p.x, p.y, 10);
    b.SetColor(Vec3(0.76f, 0.62f, 0.30f));
    b.Cylinder(Vec3(0, -p.y * 0.5f - 0.02f, -p.x), p.x * 0.55f, p.x * 0.55f, p.y + 0.04f, 10);
}

void BuildLawn(Vec3 p, Model& m) {
    MeshBuilder b(AddPart(m, PartRole::Body).mesh);
    // Mown stripes across its length, a shade lighter and darker in turn, a hair above the ground.
    const float w = p.x, l = p.z, stripe = Or(p.y, 6.f);
    const int stripes = std::max(1, static_cast<int>(l / stripe));
    for (int i = 0; i < stripes; ++i) {
        const float z0 = -l * 0.5f + l * static_cast<float>(i) / static_cast<float>(stripes);
        const float z1 = z0 + l / static_cast<float>(stripes);
        b.SetColor(Vec3(i % 2 ? 1.08f / 1.1f : 0.9f / 1.1f), 1.f);
        b.Quad(Vec3(-w * 0.5f, 0.01f, z0), Vec3(w * 0.5f, 0.01f, z0), Vec3(w * 0.5f, 0.01f, z1), Vec3(-w * 0.5f, 0.01f, z1),
               Vec3(0, 1, 0));
    }
    // The grass under it is not drawn: a cover down its middle, its round ends kept within the lawn's.
    const float half = w * 0.5f, reach = std::max(l * 0.5f - half, 0.f);
    const float across = std::min(half, l * 0.5f);
    m.groundCover.line = {Vec3(0, 0.01f, -reach), Vec3(0, 0.01f, reach)};
    m.groundCover.width = {eng::Vec2(across), eng::Vec2(across)};
}

void BuildTurntable(Vec3 p, Model& m) {
    MeshBuilder b(AddPart(m, PartRole::Body).mesh);
    b.SetColor(palette::kDark);
    b.Cylinder(Vec3(0.f), p.x, p.x, p.y, 32);
    b.SetColor(palette::kWhite, 1.f);
    b.Cylinder(Vec3(0, p.y, 0), p.x * 0.9f, p.x * 0.9f, 0.02f, 32);
}

void BuildFlag(Vec3 p, Model& m) {
    MeshBuilder b(AddPart(m, PartRole::Body).mesh);
    b.SetColor(palette::kSteel);
    b.Cylinder(Vec3(0.f), 0.05f, 0.04f, p.x, 6);
    b.SetColor(Vec3(1.f), 1.f);
    const Vec3 a(0, p.x - 0.05f, 0), c(0, p.x - 1.05f, 0), tip(0, p.x - 0.55f, p.y);
    b.Triangle(a, c, tip, Vec3(1, 0, 0));
    b.Triangle(a, c, tip, Vec3(-1, 0, 0));
}

void BuildCube(Vec3 s, Model& m) {
    MeshBuilder b(AddPart(m, PartRole::Body).mesh);
    b.SetColor(Vec3(1.f), 1.f);
    b.Box(Vec3(0.f), s);
}
void BuildSphere(Vec3 s, Model& m) {
    MeshBuilder b(AddPart(m, PartRole::Body).mesh);
    b.SetColor(Vec3(1.f), 1.f);
    b.Sphere(Vec3(0.f), s.x * 0.5f, 6, 12);
}
void BuildCylinder(Vec3 s, Model& m) {
    MeshBuilder b(AddPart(m, PartRole::Body).mesh);
    b.SetColor(Vec3(1.f), 1.f);
    b.Cylinder(Vec3(0, -s.y * 0.5f, 0), s.x * 0.5f, s.x * 0.5f, s.y, 12);
}
void BuildCone(Vec3 s, Model& m) {
    MeshBuilder b(AddPart(m, PartRole::Body).mesh);
    b.SetColor(Vec3(1.f), 1.f);
    b.Cylinder(Vec3(0, -s.y * 0.5f, 0), s.x * 0.5f, 0.f, s.y, 12);
}
void BuildPlane(Vec3 s, Model& m) {
    MeshBuilder b(AddPart(m, PartRole::Body).mesh);
    b.SetColor(Vec3(1.f), 1.f);
    const float x = s.x * 0.5f, z = s.z * 0.5f;
    b.Quad(Vec3(-x, 0, -z), Vec3(x, 0, -z), Vec3(x, 0, z), Vec3(-x, 0, z), Vec3(0, 1, 0));
}

struct ModelRow {
    std::string_view name;
    Vec3 defaults;
    void (*build)(Vec3, Model&);  // nullptr: built along a path
    std::string_view material = "";  // what "Default" stands for on this model
    ModelNeeds needs = {};
};

constexpr ModelNeeds kPedalsWithShadow{.pedals = true, .blobShadow = true, .fadesNearCamera = true};
constexpr ModelNeeds kPedals{.pedals = true, .fadesNearCamera = true};
constexpr ModelNeeds kAlongPath{.alongPath = true};
constexpr Vec3 kTrackDefaults{8.f, 0.8f, 3.f};

constexpr std::array kModels{
    ModelRow{"bike", Vec3(1.f), BuildBikeModel, "", kPedalsWithShadow},
    ModelRow{"rider", Vec3(1.f), BuildRiderModel, "", kPedals},
    ModelRow{"cyclist", Vec3(1.f), BuildCyclist, "", kPedalsWithShadow},
    ModelRow{"coin", Vec3(0.5f, 0.12f, 1.f), BuildCoin, "Gold"},
    ModelRow{"tree", Vec3(1.6f, 6.f, 0.f), BuildTree, "Leaves"},
    ModelRow{"stand", Vec3(20.f, 6.f, 5.f), BuildStand},
    ModelRow{"gate", Vec3(12.f, 5.5f, 1.f), BuildGate},
    ModelRow{"banner", Vec3(12.f, 5.f, 1.f), BuildBanner},
    ModelRow{"boostpad", Vec3(3.f, 1.f, 4.f), BuildBoostPad, "Glow"},
    ModelRow{"boostfx", Vec3(1.5f, 2.5f, 1.f), BuildBoostFx},
    ModelRow{"ground", Vec3(1200.f, 0.f, 1200.f), BuildGround, "Grass"},
    ModelRow{"sky", Vec3(460.f, 60.f, 0.f), BuildSky},
    ModelRow{"turntable", Vec3(2.f, 0.3f, 1.f), BuildTurntable},
    ModelRow{"floodlight", Vec3(22.f, 1.f, 1.f), BuildFloodlight},
    ModelRow{"hoarding", Vec3(8.f, 1.2f, 1.f), BuildHoarding, "RiderBlue"},
    ModelRow{"windmill", Vec3(14.f, 1.f, 1.f), BuildWindmill},
    ModelRow{"rock", Vec3(1.5f, 1.4f, 0.f), BuildRock, "Concrete"},
    ModelRow{"haybale", Vec3(0.8f, 1.2f, 1.f), BuildHayBale},
    ModelRow{"lawn", Vec3(60.f, 6.f, 100.f), BuildLawn, "Grass"},
    ModelRow{"flag", Vec3(4.f, 1.6f, 1.f), BuildFlag, "RiderRed"},
    ModelRow{"cube", Vec3(1.f), BuildCube},
    ModelRow{"sphere", Vec3(1.f), BuildSphere},
    ModelRow{"cylinder", Vec3(1.f), BuildCylinder},
    ModelRow{"cone", Vec3(1.f), BuildCone},
    ModelRow{"plane", Vec3(1.f), BuildPlane},
    ModelRow{"track", kTrackDefaults, nullptr, "", kAlongPath},
};

const ModelRow* RowOf(std::string_view name) {
    for (const auto& row : kModels)
        if (row.name == name) return &row;
    return nullptr;
}

}  // namespace

bool BuildModel(std::string_view name, Vec3 size, Model& out, float detail) {
    const ModelRow* row = RowOf(name);
    if (!row || !row->build) return false;
    const MeshBuilder::Detail scope(detail);
    out = Model{};
    out.defaultMaterial = row->material;
    out.needs = row->needs;
    row->build(Params(size, row->defaults), out);
    return true;
}

ModelNeeds NeedsOf(std::string_view name) {
    const ModelRow* row = RowOf(name);
    return row ? row->needs : ModelNeeds{};
}

std::vector<std::string_view> ModelNames() {
    std::vector<std::string_view> names;
    for (const auto& row : kModels) names.push_back(row.name);
    return names;
}

void BuildTrack(const eng::Path& path, Vec3 size, Model& out) {
    out = Model{};
    out.needs = NeedsOf("track");
    const Vec3 p = Params(size, kTrackDefaults);
    const float half = p.x * 0.5f, barrierHeight = p.y, verge = p.z;
    constexpr float kKerb = 0.6f, kBarrierThick = 0.3f, kMaxBankDeg = 8.f;
    const float length = path.Length();
    const int n = std::clamp(static_cast<int>(length / 2.f), 48, 2000);

    struct Sample {
        Vec3 pos, right, up;
    };
    std::vector<Sample> s(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const glm::quat q = path.OrientationAt(t);
        s[static_cast<std::size_t>(i)] = {path.PositionAt(t), q * Vec3(1, 0, 0), q * Vec3(0, 1, 0)};
    }
    // Bank each cross-section toward the inside of the bend, by how sharp the bend is.
    std::vector<float> bank(s.size(), 0.f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const std::size_t a = i == 0 ? (path.closed() ? s.size() - 2 : 0) : i - 1;
        const std::size_t b = i + 1 == s.size() ? (path.closed() ? 1 : i) : i + 1;
        const Vec3 ta = glm::normalize(s[i].pos - s[a].pos + Vec3(1e-6f, 0, 0));
        const Vec3 tb = glm::normalize(s[b].pos - s[i].pos + Vec3(1e-6f, 0, 0));
        const float ds = std::max(glm::length(s[b].pos - s[a].pos) * 0.5f, 1e-3f);
        const float turn = glm::dot((tb - ta) / ds, s[i].right);  // > 0: the bend goes right
        bank[i] = std::clamp(turn * 30.f, -1.f, 1.f) * glm::radians(kMaxBankDeg);  // > 0: bends right
    }
    // A point across the road: `o` metres to the right, `lift` above the surface. The riding surface stays
    // level, so riders in every lane sit on it; beyond it the outside of a bend rises as a banked verge.
    auto at = [&](std::size_t i, float o, float lift) {
        const float outside = bank[i] > 0.f ? -o : o;
        const float rise = std::max(outside - half, 0.f) * 2.f * std::sin(std::abs(bank[i]));
        return s[i].pos + s[i].right * o + s[i].up * (rise + lift);
    };

    // The road and its kerbs lie just above the ground under them, and so does a verge that does not rise: one
    // that does lifts its barrier off the ground, which could then be seen under from outside.
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float rise = verge * 2.f * std::sin(std::abs(bank[i]));
        const float level = half + kKerb + verge, rising = rise < 0.05f ? level : half + kKerb;
        out.groundCover.line.push_back(s[i].pos);
        out.groundCover.width.emplace_back(bank[i] > 0.f ? rising : level, bank[i] > 0.f ? level : rising);
    }
    MeshBuilder b(AddPart(out, PartRole::Body).mesh);
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        const std::size_t j = i + 1;
        const Vec3 up = s[i].up;
        b.SetColor(palette::kAsphalt * (0.96f + 0.06f * Variation(static_cast<uint32_t>(i))));
        b.Quad(at(i, -half, 0.03f), at(i, half, 0.03f), at(j, half, 0.03f), at(j, -half, 0.03f), up);
        if ((i / 2) % 2 == 0) {  // dashed centre line
            b.SetColor(palette::kWhite);
            b.Quad(at(i, -0.08f, 0.04f), at(i, 0.08f, 0.04f), at(j, 0.08f, 0.04f), at(j, -0.08f, 0.04f), up);
        }
        for (float side : {-1.f, 1.f}) {
            const float k0 = side * half, k1 = side * (half + kKerb);
            // The kerb meets the road and the verge edge to edge: nothing under them shows through a crack.
            b.SetColor(i % 2 ? palette::kRed : palette::kWhite);
            b.Quad(at(i, k0, 0.03f), at(i, k1, 0.045f), at(j, k1, 0.045f), at(j, k0, 0.03f), up);
            const float v1 = side * (half + kKerb + verge);
            b.SetColor(palette::kGrass * 1.15f);
            b.Quad(at(i, k1, 0.045f), at(i, v1, 0.02f), at(j, v1, 0.02f), at(j, k1, 0.045f), up);
        }
    }
    // The barrier: inner face, top and outer face, in bands of one colour three samples long. A band that runs
    // straight is one block: its faces meet nothing else edge to edge, so no crack opens where it is whole.
    constexpr std::size_t kBand = 3;
    constexpr float kStraight = 0.0001f;  // metres off the line from a band's ends that still counts as straight
    for (float side : {-1.f, 1.f}) {
        const float w0 = side * (half + kKerb + verge), w1 = w0 + side * kBarrierThick;
        const auto straight = [&](std::size_t i, std::size_t j) {
            for (float o : {w0, w1})
                for (float lift : {0.f, barrierHeight}) {
                    const Vec3 a = at(i, o, lift), ab = at(j, o, lift) - a;
                    for (std::size_t k = i + 1; k < j; ++k) {
                        const Vec3 ak = at(k, o, lift) - a;
                        if (glm::length(ak - ab * (glm::dot(ak, ab) / std::max(glm::dot(ab, ab), 1e-12f))) > kStraight)
                            return false;
                    }
                }
            return true;
        };
        const auto block = [&](std::size_t i, std::size_t j) {
            const Vec3 in = -s[i].right * side, up = s[i].up;
            b.SetColor((i / kBand) % 2 ? palette::kBarrier : palette::kWhite);
            b.Quad(at(i, w0, 0.f), at(j, w0, 0.f), at(j, w0, barrierHeight), at(i, w0, barrierHeight), in);
            b.Quad(at(i, w0, barrierHeight), at(j, w0, barrierHeight), at(j, w1, barrierHeight), at(i, w1, barrierHeight), up);
            b.Quad(at(i, w1, 0.f), at(j, w1, 0.f), at(j, w1, barrierHeight), at(i, w1, barrierHeight), -in);
        };
        for (std::size_t i = 0; i + 1 < s.size(); i += kBand) {
            const std::size_t end = std::min(i + kBand, s.size() - 1);
            if (straight(i, end)) block(i, end);
            else
                for (std::size_t k = i; k < end; ++k) block(k, k + 1);
        }
    }
    // A chequered start line across the road where the path begins.
    constexpr int kCols = 10;
    const Vec3 fwd = glm::normalize(s[1].pos - s[0].pos);
    for (int row = 0; row < 2; ++row)
        for (int c = 0; c < kCols; ++c) {
            b.SetColor((row + c) % 2 ? palette::kTyre : palette::kWhite);
            const float o0 = -half + p.x * static_cast<float>(c) / kCols, o1 = o0 + p.x / kCols;
            const Vec3 z0 = fwd * (0.7f * static_cast<float>(row)), z1 = fwd * (0.7f * static_cast<float>(row + 1));
            b.Quad(at(0, o0, 0.05f) + z0, at(0, o1, 0.05f) + z0, at(0, o1, 0.05f) + z1, at(0, o0, 0.05f) + z1, s[0].up);
        }
}

}  // namespace render
