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

struct CloudVertex {
    Vec3 dir;
    float shade, alpha;
};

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
constexpr int kSegments = 24;
// Beyond this angle from the sun its disc adds less than half a colour step.
constexpr float kSunPatchDegrees = 10.f;

}  // namespace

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
    std::vector<CloudVertex> v;
    // Low, where the chase camera (looking a little down) sees them; a few higher for the wider views.
    constexpr int kClouds = 16;
    for (int i = 0; i < kClouds; ++i) {
        const auto k = static_cast<uint32_t>(i) * 7u + 1000u;
        const float azimuth = 360.f * (static_cast<float>(i) + 0.6f * Variation(k)) / kClouds;
        const float elevation = i % 4 == 3 ? 18.f + 10.f * Variation(k + 1u) : 4.f + 9.f * Variation(k + 2u);
        AddCloud(v, azimuth, elevation, 9.f + 10.f * Variation(k + 3u), k + 4u);
    }
    cloudVertices_ = static_cast<GLsizei>(v.size());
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

    std::vector<Vec3> dirs;
    std::vector<uint16_t> indices;
    for (float ring : kRings)
        for (int s = 0; s < kSegments; ++s) {
            const float e = glm::radians(ring), a = 6.2831853f * static_cast<float>(s) / kSegments;
            dirs.emplace_back(std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a));
        }
    for (std::size_t r = 0; r + 1 < kRings.size(); ++r)
        for (int s = 0; s < kSegments; ++s) {
            const auto at = [&](std::size_t ring, int seg) {
                return static_cast<uint16_t>(ring * kSegments + static_cast<std::size_t>(seg % kSegments));
            };
            indices.insert(indices.end(), {at(r, s), at(r, s + 1), at(r + 1, s + 1)});
            if (r + 2 < kRings.size()) indices.insert(indices.end(), {at(r, s), at(r + 1, s + 1), at(r + 1, s)});
        }
    domeIndices_ = static_cast<GLsizei>(indices.size());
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

    // A square round the sun, in directions.
    const Vec3 sun = light::kSunDir;
    const Vec3 u = glm::normalize(glm::cross(sun, Vec3(0, 1, 0)));
    const Vec3 v = glm::cross(u, sun);
    const float k = std::tan(glm::radians(kSunPatchDegrees)) * 1.05f;
    const std::array<Vec3, 6> patch{sun + (-u - v) * k, sun + (u - v) * k, sun + (u + v) * k,
                                    sun + (-u - v) * k, sun + (u + v) * k, sun + (-u + v) * k};
    glGenVertexArrays(1, &sunVao_);
    glGenBuffers(1, &sunVbo_);
    glBindVertexArray(sunVao_);
    glBindBuffer(GL_ARRAY_BUFFER, sunVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof patch, patch.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    InitClouds();
}

Vec3 SkyPass::ClearColour(const SceneView& view) { return view.groundHaze; }

void SkyPass::Draw(float hiddenBelow) {
    // The bands go up from the lowest ring, two triangles a segment each.
    const float degrees = glm::degrees(hiddenBelow);
    std::size_t band = 0;
    while (band + 2 < kRings.size() && kRings[band + 1] <= degrees) ++band;
    domeFirst_ = static_cast<GLsizei>(band * kSegments * 6);
    glUseProgram(dome_);
    glBindVertexArray(domeVao_);
    glDrawElements(GL_TRIANGLES, domeIndices_ - domeFirst_, GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(domeFirst_) * sizeof(uint16_t)));
    glUseProgram(sun_);
    glBindVertexArray(sunVao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(clouds_);
    glBindVertexArray(cloudVao_);
    glDrawArrays(GL_TRIANGLES, 0, cloudVertices_);
    glDisable(GL_BLEND);
}

long SkyPass::triangles() const { return (domeIndices_ - domeFirst_) / 3 + 2 + cloudVertices_ / 3; }

}  // namespace render
