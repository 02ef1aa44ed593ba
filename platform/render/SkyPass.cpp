#include "platform/render/SkyPass.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/ScenePrograms.h"
#include "platform/render/Variation.h"

namespace render {

using eng::Vec3;

namespace {

// Shared by the dome (per vertex) and the sun's patch (per pixel). `d` is a unit direction.
#define SKY_COLOUR                                                                                        \
    "vec3 Gradient(vec3 d) {\n"                                                                           \
    "    return d.y > 0.0 ? mix(uFogColor.xyz, uZenith.xyz, pow(d.y, 0.55))\n"                            \
    "                     : mix(uFogColor.xyz, uGroundHaze.xyz, min(-d.y * 6.0, 1.0));\n"                  \
    "}\n"                                                                                                 \
    "float Sun(vec3 d) { return max(dot(d, uSunDir.xyz), 0.0); }\n"                                        \
    "const vec3 kSunLight = vec3(1.0, 0.9, 0.7);\n"

const char* kDomeVertex = SKY_COLOUR R"(
layout(location = 0) in vec3 aDir;
out vec3 vColor;
void main() {
    vColor = Gradient(aDir) + kSunLight * pow(Sun(aDir), 12.0) * 0.15;
    gl_Position = (uSkyViewProj * vec4(aDir, 0.0)).xyww;  // as far as can be: at the far plane, whatever the near one
}
)";

const char* kDomeFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

const char* kSunVertex = R"(
layout(location = 0) in vec3 aDir;
out vec3 vDir;
void main() {
    vDir = aDir;
    gl_Position = (uSkyViewProj * vec4(aDir, 0.0)).xyww;
}
)";

const char* kSunFragment = SKY_COLOUR R"(
in vec3 vDir;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vDir);
    float s = Sun(d);
    fragColor = vec4(Gradient(d) + kSunLight * (pow(s, 400.0) * 0.8 + pow(s, 12.0) * 0.15), 1.0);
}
)";

#undef SKY_COLOUR

const char* kCloudVertex = R"(
layout(location = 0) in vec3 aDir;
layout(location = 1) in vec2 aShade;  // x: 1 a sunlit top, 0 an underside; y: how opaque
out vec4 vColor;
void main() {
    vec3 under = mix(uFogColor.xyz, vec3(0.80, 0.82, 0.88), 0.45);
    vColor = vec4(mix(under, vec3(1.0, 0.99, 0.97), aShade.x), aShade.y);
    gl_Position = (uSkyViewProj * vec4(aDir, 0.0)).xyww;
}
)";

const char* kCloudFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

using CloudVertex = SkyShapes::CloudVertex;

// A cloud: a row of puffs over a flat base, round a direction `elevation` degrees above the horizon at `azimuth`,
// `width` degrees across. Lower clouds are seen more edge on, so they are flatter.
void AddCloud(std::vector<CloudVertex>& out, float azimuth, float elevation, float width, uint32_t seed) {
    const float a = glm::radians(azimuth), e = glm::radians(elevation);
    const Vec3 centre(std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a));
    const Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), centre));
    const Vec3 up = glm::cross(centre, right);
    const float half = glm::radians(width) * 0.5f;
    const float flat = 0.35f + 0.65f * std::sin(std::max(e, 0.05f) * 2.f);
    auto puff = [&](float x, float y, float rx, float ry, float topShade, float alpha) {
        constexpr int kRim = 12;
        const auto at = [&](float px, float py) { return glm::normalize(centre + right * px + up * (py * flat)); };
        const CloudVertex middle{at(x, y), topShade, alpha};
        for (int i = 0; i < kRim; ++i) {
            const float t0 = 6.2831853f * static_cast<float>(i) / kRim, t1 = 6.2831853f * static_cast<float>(i + 1) / kRim;
            const auto rim = [&](float t) {
                const float py = y + std::sin(t) * ry;
                // The rim is clear; its shade follows its height in the cloud, so the underside is greyer.
                return CloudVertex{at(x + std::cos(t) * rx, py), std::clamp(0.55f + py / (2.f * half), 0.f, 1.f), 0.f};
            };
            out.insert(out.end(), {middle, rim(t0), rim(t1)});
        }
    };
    // The base: wide, low and a little grey.
    puff(0.f, 0.f, half, half * 0.22f, 0.7f, 0.75f);
    const int puffs = 3 + static_cast<int>(Variation(seed) * 3.f);
    for (int i = 0; i < puffs; ++i) {
        const float x = half * (-0.65f + 1.3f * (static_cast<float>(i) + 0.5f) / static_cast<float>(puffs));
        const float r = half * (0.28f + 0.22f * Variation(seed + 11u * static_cast<uint32_t>(i) + 1u));
        puff(x, r * 0.55f, r, r * 0.8f, 1.f, 0.85f);
    }
}

// Heights of the dome's rings, in degrees above the horizon: close together where the gradient turns fastest.
// The lowest is where the darkening below the horizon ends (the sine of it is -1/6).
constexpr std::array kRings{-9.594f, -7.f, -5.f, -3.f, -1.5f, -0.5f, 0.f,  0.1f, 0.3f, 0.6f, 1.f,  1.6f,
                            2.5f,    4.f,  6.f,  9.f,  13.f,  18.f,  25.f, 34.f, 45.f, 58.f, 72.f, 90.f};
static_assert(kRings.size() == SkyShapes::kBands + 1);
constexpr int kSegments = SkyShapes::kSegments;
// Beyond this angle from the sun its disc adds less than half a colour step.
constexpr float kSunPatchDegrees = 10.f;

// Indices in a column from `band` up: two triangles a band, one in the top band.
std::size_t ColumnIndices(std::size_t band) { return 3 * (2 * (SkyShapes::kBands - band) - 1); }

}  // namespace

SkyFrustum::SkyFrustum(const eng::Mat4& m) {
    // Rows of the matrix, less the column a direction's zero w never reads.
    const auto row = [&](int i) { return Vec3(m[0][i], m[1][i], m[2][i]); };
    planes = {row(3) - row(0), row(3) + row(0), row(3) - row(1), row(3) + row(1)};
    // The directions whose x and y are each w, either sign, with w = 1.
    const glm::mat3 toClip = glm::transpose(glm::mat3(row(0), row(1), row(3)));
    const glm::mat3 fromClip = glm::inverse(toClip);
    corners = {fromClip * Vec3(-1, -1, 1), fromClip * Vec3(1, -1, 1), fromClip * Vec3(1, 1, 1), fromClip * Vec3(-1, 1, 1)};
}

bool SkyFrustum::MaySee(std::span<const Vec3> dirs) const {
    for (const Vec3& p : planes)
        if (std::all_of(dirs.begin(), dirs.end(), [&](const Vec3& d) { return glm::dot(p, d) < 0.f; })) return false;
    return true;
}

bool SkyFrustum::MaySee(Vec3 axis, float sinReach) const {
    for (const Vec3& p : planes)
        if (glm::dot(p, axis) < -glm::length(p) * sinReach) return false;
    return true;
}

SkyShapes::SkyShapes() {
    for (float ring : kRings)
        for (int s = 0; s < kSegments; ++s) {
            const float e = glm::radians(ring), a = 6.2831853f * static_cast<float>(s) / kSegments;
            dome.emplace_back(std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a));
        }
    const auto at = [&](std::size_t ring, int seg) {
        return static_cast<uint16_t>(ring * kSegments + static_cast<std::size_t>(seg % kSegments));
    };
    for (std::size_t band = 0; band < kBands; ++band) {
        bandStart[band] = domeIndices.size();
        for (int column = 0; column < 2 * kSegments; ++column) {
            const int s = column % kSegments;
            for (std::size_t r = band; r < kBands; ++r) {
                domeIndices.insert(domeIndices.end(), {at(r, s), at(r, s + 1), at(r + 1, s + 1)});
                if (r + 1 < kBands) domeIndices.insert(domeIndices.end(), {at(r, s), at(r + 1, s + 1), at(r + 1, s)});
            }
        }
    }

    // Low, where the chase camera (looking a little down) sees them; a few higher for the wider views.
    constexpr int kClouds = 16;
    for (int i = 0; i < kClouds; ++i) {
        const auto k = static_cast<uint32_t>(i) * 7u + 1000u;
        const float azimuth = 360.f * (static_cast<float>(i) + 0.6f * Variation(k)) / kClouds;
        const float elevation = i % 4 == 3 ? 18.f + 10.f * Variation(k + 1u) : 4.f + 9.f * Variation(k + 2u);
        Cloud cloud;
        cloud.first = static_cast<int>(cloudVertices.size());
        AddCloud(cloudVertices, azimuth, elevation, 9.f + 10.f * Variation(k + 3u), k + 4u);
        cloud.count = static_cast<int>(cloudVertices.size()) - cloud.first;
        const std::span<const CloudVertex> mine(cloudVertices.data() + cloud.first, static_cast<std::size_t>(cloud.count));
        Vec3 sum(0.f);
        for (const CloudVertex& v : mine) sum += v.dir;
        cloud.axis = glm::normalize(sum);
        float cosReach = 1.f;
        for (const CloudVertex& v : mine) cosReach = std::min(cosReach, glm::dot(cloud.axis, v.dir));
        // A little wider than the farthest corner, so rounding never leaves out a corner on the picture's edge.
        cloud.sinReach = std::min(std::sqrt(std::max(1.f - cosReach * cosReach, 0.f)) + 1e-3f, 1.f);
        clouds.push_back(cloud);
    }

    // A square round the sun, in directions.
    const Vec3 sun = light::kSunDir;
    const Vec3 u = glm::normalize(glm::cross(sun, Vec3(0, 1, 0)));
    const Vec3 v = glm::cross(u, sun);
    const float k = std::tan(glm::radians(kSunPatchDegrees)) * 1.05f;
    sunPatch = {sun + (-u - v) * k, sun + (u - v) * k, sun + (u + v) * k,
                sun + (-u - v) * k, sun + (u + v) * k, sun + (-u + v) * k};
}

std::size_t SkyShapes::LowestBand(float hiddenBelow) {
    const float degrees = glm::degrees(hiddenBelow);
    std::size_t band = 0;
    while (band + 1 < kBands && kRings[band + 1] <= degrees) ++band;
    return band;
}

SkyShapes::Columns SkyShapes::VisibleColumns(const SkyFrustum& view, std::size_t band) const {
    // Bit i: every vertex on this meridian from the band up lies outside plane i. A column's triangles lie within
    // its two meridians' vertices, so it cannot show when both are outside the same plane.
    std::array<unsigned, kSegments> outside{};
    for (int s = 0; s < kSegments; ++s) {
        unsigned m = 0xfu;
        for (std::size_t r = band; r <= kBands && m; ++r)
            for (std::size_t i = 0; i < view.planes.size(); ++i)
                if (glm::dot(view.planes[i], dome[r * kSegments + static_cast<std::size_t>(s)]) >= 0.f) m &= ~(1u << i);
        outside[static_cast<std::size_t>(s)] = m;
    }
    // A column also lies on the far side of its first meridian's plane and the near side of its second's (going
    // round): it cannot show when every corner of the picture lies across one of them. The planes above miss
    // what lies off to a side and up toward the zenith, where every column meets.
    std::array<bool, kSegments> before{}, after{};  // every corner short of this meridian, every corner past it
    for (int s = 0; s < kSegments; ++s) {
        const float a = 6.2831853f * static_cast<float>(s) / kSegments;
        const Vec3 onward(-std::sin(a), 0.f, std::cos(a));
        before[static_cast<std::size_t>(s)] =
            std::all_of(view.corners.begin(), view.corners.end(), [&](const Vec3& c) { return glm::dot(c, onward) < 0.f; });
        after[static_cast<std::size_t>(s)] =
            std::all_of(view.corners.begin(), view.corners.end(), [&](const Vec3& c) { return glm::dot(c, onward) > 0.f; });
    }
    std::array<bool, kSegments> shows{};
    int showing = 0;
    for (int c = 0; c < kSegments; ++c) {
        const auto here = static_cast<std::size_t>(c), next = static_cast<std::size_t>((c + 1) % kSegments);
        shows[here] = (outside[here] & outside[next]) == 0 && !before[here] && !after[next];
        showing += shows[here] ? 1 : 0;
    }
    if (showing == 0) return {0, 0};
    if (showing == kSegments) return {0, kSegments};
    // The longest run round of columns that cannot show is left out; any shorter gap is drawn through.
    int gapStart = 0, gapLength = 0;
    for (int c = 0; c < kSegments; ++c) {
        if (shows[static_cast<std::size_t>(c)] || !shows[static_cast<std::size_t>((c + kSegments - 1) % kSegments)]) continue;
        int n = 0;
        while (!shows[static_cast<std::size_t>((c + n) % kSegments)]) ++n;
        if (n > gapLength) gapStart = c, gapLength = n;
    }
    return {(gapStart + gapLength) % kSegments, kSegments - gapLength};
}

std::pair<std::size_t, std::size_t> SkyShapes::DomeRange(std::size_t band, Columns columns) const {
    const std::size_t per = ColumnIndices(band);
    return {bandStart[band] + static_cast<std::size_t>(columns.first) * per, static_cast<std::size_t>(columns.count) * per};
}

SkyPass::~SkyPass() {
    for (GLuint p : {dome_, sun_, clouds_})
        if (p) glDeleteProgram(p);
    for (GLuint b : {domeVbo_, domeIbo_, sunVbo_, cloudVbo_})
        if (b) glDeleteBuffers(1, &b);
    for (GLuint a : {domeVao_, sunVao_, cloudVao_})
        if (a) glDeleteVertexArrays(1, &a);
}

void SkyPass::InitClouds() {
    clouds_ = BuildSceneProgram(kCloudVertex, kCloudFragment, false, "clouds");
    const std::vector<CloudVertex>& v = shapes_.cloudVertices;
    glGenVertexArrays(1, &cloudVao_);
    glGenBuffers(1, &cloudVbo_);
    glBindVertexArray(cloudVao_);
    glBindBuffer(GL_ARRAY_BUFFER, cloudVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(CloudVertex)), v.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(CloudVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(CloudVertex),
                          reinterpret_cast<void*>(offsetof(CloudVertex, shade)));
    glBindVertexArray(0);
}

void SkyPass::Init() {
    dome_ = BuildSceneProgram(kDomeVertex, kDomeFragment, false, "sky dome");
    sun_ = BuildSceneProgram(kSunVertex, kSunFragment, true, "sun");

    const std::vector<Vec3>& dirs = shapes_.dome;
    const std::vector<uint16_t>& indices = shapes_.domeIndices;
    glGenVertexArrays(1, &domeVao_);
    glGenBuffers(1, &domeVbo_);
    glGenBuffers(1, &domeIbo_);
    glBindVertexArray(domeVao_);
    glBindBuffer(GL_ARRAY_BUFFER, domeVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dirs.size() * sizeof(Vec3)), dirs.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, domeIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);

    glGenVertexArrays(1, &sunVao_);
    glGenBuffers(1, &sunVbo_);
    glBindVertexArray(sunVao_);
    glBindBuffer(GL_ARRAY_BUFFER, sunVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof shapes_.sunPatch, shapes_.sunPatch.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    InitClouds();
}

Vec3 SkyPass::ClearColour(const SceneView& view) { return view.groundHaze; }

void SkyPass::Draw(const eng::Mat4& skyViewProj, float hiddenBelow) {
    draws_ = 0;
    triangles_ = 0;
    const SkyFrustum view(skyViewProj);
    const std::size_t band = SkyShapes::LowestBand(hiddenBelow);
    if (const SkyShapes::Columns columns = shapes_.VisibleColumns(view, band); columns.count > 0) {
        const auto [first, count] = shapes_.DomeRange(band, columns);
        glUseProgram(dome_);
        glBindVertexArray(domeVao_);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(first * sizeof(uint16_t)));
        ++draws_;
        triangles_ += static_cast<long>(count / 3);
    }
    if (view.MaySee(shapes_.sunPatch)) {
        glUseProgram(sun_);
        glBindVertexArray(sunVao_);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        ++draws_;
        triangles_ += 2;
    }
    // Runs of clouds that may show, in their order, since they blend over one another.
    bool blending = false;
    const auto send = [&](int first, int end) {
        if (end <= first) return;
        if (!blending) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glUseProgram(clouds_);
            glBindVertexArray(cloudVao_);
            blending = true;
        }
        glDrawArrays(GL_TRIANGLES, first, end - first);
        ++draws_;
        triangles_ += (end - first) / 3;
    };
    int runFirst = 0, runEnd = 0;
    for (const SkyShapes::Cloud& c : shapes_.clouds) {
        if (!view.MaySee(c.axis, c.sinReach)) continue;
        if (c.first != runEnd) {
            send(runFirst, runEnd);
            runFirst = c.first;
        }
        runEnd = c.first + c.count;
    }
    send(runFirst, runEnd);
    glDisable(GL_BLEND);
}

}  // namespace render
