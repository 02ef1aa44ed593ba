#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "platform/path/SplinePath.h"
#include "platform/render/Materials.h"

namespace render {

using eng::Mat4;
using eng::Vec3;
using eng::Vec4;

namespace {

// Faces are flat (one normal a triangle), so lighting and fog are worked out per vertex: the same picture as
// per pixel for the light, and the software rasteriser shades each pixel with a single copy.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform vec4 uTint;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uGlow;
out vec3 vColor;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vec3 n = normalize(mat3(uModel) * aNormal);
    // The vertex alpha says how much of the tint a part takes (a jersey all, a tyre none).
    vec3 base = aColor.rgb * mix(vec3(1.0), uTint.rgb, aColor.a);
    float sun = max(dot(n, uSunDir), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 c = mix(base * (ambient + sun * uSunColor), base, uGlow);
    float f = clamp((length(w.xyz - uCameraPos) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    vColor = mix(c, uFogColor, f);
    gl_Position = uViewProj * w;
}
)";

const char* kFragment = R"(#version 300 es
precision mediump float;
in vec3 vColor;
uniform float uAlpha;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, uAlpha);
}
)";

const char* kSkyVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
    vec4 p = uInvViewProj * vec4(aPos, 1.0, 1.0);
    vDir = p.xyz / p.w;
    gl_Position = vec4(aPos, 1.0, 1.0);  // at the far plane: only pixels nothing covers shade the sky
}
)";

const char* kSkyFragment = R"(#version 300 es
precision mediump float;
in vec3 vDir;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uGround;
uniform vec3 uSunDir;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vDir);
    vec3 c = d.y > 0.0 ? mix(uHorizon, uZenith, pow(d.y, 0.55)) : mix(uHorizon, uGround, min(-d.y * 6.0, 1.0));
    float sun = max(dot(d, uSunDir), 0.0);
    c += vec3(1.0, 0.9, 0.7) * (pow(sun, 400.0) * 0.8 + pow(sun, 12.0) * 0.15);
    fragColor = vec4(c, 1.0);
}
)";

const Vec3 kSunDir = glm::normalize(Vec3(0.35f, 0.85f, -0.4f));
constexpr Vec3 kSunColor{0.78f, 0.74f, 0.66f};
constexpr Vec3 kSkyAmbient{0.50f, 0.55f, 0.64f};
constexpr Vec3 kGroundAmbient{0.30f, 0.28f, 0.24f};
constexpr float kFogStart = 70.f;

// Planes of the view frustum (inward normals), for sphere tests.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        const Mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (auto& p : planes) p /= glm::length(Vec3(p));
    }
    bool Sees(Vec3 c, float r) const {
        for (const auto& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

template <class T>
const T* NearestAbove(const eng::SceneObject& o) {
    for (const eng::SceneObject* a = &o; a; a = a->parent())
        if (auto* c = a->Find<T>(); c && c->enabledAndShown()) return c;
    return nullptr;
}

bool IsRiderMesh(std::string_view name) { return name == "bike" || name == "rider" || name == "cyclist"; }

}  // namespace

SceneRenderer::GpuModel::~GpuModel() {
    for (auto& p : parts) {
        glDeleteBuffers(1, &p.vbo);
        glDeleteBuffers(1, &p.ibo);
        glDeleteVertexArrays(1, &p.vao);
    }
}

SceneRenderer::SceneRenderer() = default;

SceneRenderer::~SceneRenderer() {
    models_.clear();
    tracks_.clear();
    shadow_.reset();
    if (program_) glDeleteProgram(program_);
    if (skyProgram_) glDeleteProgram(skyProgram_);
    if (skyVbo_) glDeleteBuffers(1, &skyVbo_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

void SceneRenderer::Init() {
    program_ = BuildProgram(kVertex, kFragment, "scene");
    u_.viewProj = glGetUniformLocation(program_, "uViewProj");
    u_.model = glGetUniformLocation(program_, "uModel");
    u_.tint = glGetUniformLocation(program_, "uTint");
    u_.sunDir = glGetUniformLocation(program_, "uSunDir");
    u_.sunColor = glGetUniformLocation(program_, "uSunColor");
    u_.skyAmbient = glGetUniformLocation(program_, "uSkyAmbient");
    u_.groundAmbient = glGetUniformLocation(program_, "uGroundAmbient");
    u_.cameraPos = glGetUniformLocation(program_, "uCameraPos");
    u_.fogColor = glGetUniformLocation(program_, "uFogColor");
    u_.fogRange = glGetUniformLocation(program_, "uFogRange");
    u_.glow = glGetUniformLocation(program_, "uGlow");
    u_.alpha = glGetUniformLocation(program_, "uAlpha");

    skyProgram_ = BuildProgram(kSkyVertex, kSkyFragment, "sky");
    sky_.invViewProj = glGetUniformLocation(skyProgram_, "uInvViewProj");
    sky_.horizon = glGetUniformLocation(skyProgram_, "uHorizon");
    sky_.zenith = glGetUniformLocation(skyProgram_, "uZenith");
    sky_.ground = glGetUniformLocation(skyProgram_, "uGround");
    sky_.sunDir = glGetUniformLocation(skyProgram_, "uSunDir");
    const float tri[6] = {-1.f, -1.f, 3.f, -1.f, -1.f, 3.f};
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &skyVbo_);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof tri, tri, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);

    // The blob shadow under riders: a soft dark disc.
    Model disc;
    disc.parts.emplace_back();
    MeshBuilder b(disc.parts.back().mesh);
    b.SetColor(Vec3(0.f));
    for (int i = 0; i < 14; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / 14.f, a1 = 6.2831853f * static_cast<float>(i + 1) / 14.f;
        b.Triangle(Vec3(0.f), Vec3(std::cos(a0), 0, std::sin(a0)), Vec3(std::cos(a1), 0, std::sin(a1)), Vec3(0, 1, 0));
    }
    disc.lit = false;
    shadow_ = Upload(disc);
}

void SceneRenderer::BeforeLogicFrame(const eng::Engine& engine) {
    previous_.clear();
    if (!engine.hasScene()) return;
    for (const auto& obj : engine.scene().objects())
        if (!obj->destroyed() && obj->shownInTree())
            previous_[obj.get()] = {obj->transform.localPosition, obj->transform.localRotation};
}

void SceneRenderer::OnSceneChanged() {
    previous_.clear();
    tracks_.clear();
    flagPoses_.clear();
    rides_.clear();
    worlds_.clear();
}

std::unique_ptr<SceneRenderer::GpuModel> SceneRenderer::Upload(Model& model) {
    auto g = std::make_unique<GpuModel>();
    g->lit = model.lit;
    g->fogged = model.fogged;
    g->glowing = model.glowing;
    g->rider = model.rider;
    g->defaultMaterial = std::string(model.defaultMaterial);
    Vec3 lo(1e30f), hi(-1e30f);
    for (auto& part : model.parts)
        for (const auto& v : part.mesh.vertices) {
            lo = glm::min(lo, v.position + part.pivot);
            hi = glm::max(hi, v.position + part.pivot);
        }
    g->center = (lo + hi) * 0.5f;
    g->radius = glm::length(hi - lo) * 0.5f * (model.rider ? 1.3f : 1.f) + 0.1f;
    for (auto& part : model.parts) {
        if (part.mesh.empty()) continue;
        GpuPart gp;
        gp.info = ModelPart{part.role, part.pivot, {}, part.glow};
        gp.count = static_cast<GLsizei>(part.mesh.indices.size());
        glGenVertexArrays(1, &gp.vao);
        glGenBuffers(1, &gp.vbo);
        glGenBuffers(1, &gp.ibo);
        glBindVertexArray(gp.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gp.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(part.mesh.vertices.size() * sizeof(Vertex)),
                     part.mesh.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gp.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(part.mesh.indices.size() * sizeof(uint32_t)),
                     part.mesh.indices.data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, rgba)));
        glBindVertexArray(0);
        g->parts.push_back(gp);
    }
    return g;
}

void SceneRenderer::Warn(const std::string& key, const std::string& message) {
    if (warned_.insert(key).second) std::fprintf(stderr, "render: %s\n", message.c_str());
}

const SceneRenderer::GpuModel* SceneRenderer::ModelFor(const eng::MeshRenderer& r) {
    if (r.mesh == "track") {
        auto it = tracks_.find(&r);
        if (it != tracks_.end()) return it->second.get();
        auto* spline = r.object().Find<eng::SplinePath>();
        if (!spline) {
            const std::string where = r.object().Path();
            Warn("track:" + where, where + ": mesh \"track\" needs an eng::SplinePath on the same object");
            tracks_[&r] = nullptr;
            return nullptr;
        }
        Model m;
        try {
            // In the path's own space: world positions, or the object's space for a local path (see Draw).
            BuildTrack(spline->path(), r.size, m);
        } catch (const std::exception& e) {
            Warn("track:" + r.object().Path(), e.what());
            tracks_[&r] = nullptr;
            return nullptr;
        }
        auto& slot = tracks_[&r];
        slot = Upload(m);
        return slot.get();
    }
    char key[160];
    std::snprintf(key, sizeof key, "%s|%g|%g|%g", r.mesh.c_str(), r.size.x, r.size.y, r.size.z);
    auto it = models_.find(key);
    if (it != models_.end()) return it->second.get();
    Model m;
    if (!BuildModel(r.mesh, r.size, m)) {
        Warn("mesh:" + r.mesh, "unknown mesh \"" + r.mesh + "\" on \"" + r.object().Path() + "\" (drawn as a magenta cube)");
        BuildModel("cube", Vec3(1.f), m);
    }
    auto& slot = models_[key];
    slot = Upload(m);
    return slot.get();
}

const Mat4& SceneRenderer::WorldOf(const eng::SceneObject& o) {
    auto it = worlds_.find(&o);
    if (it != worlds_.end()) return it->second;
    Mat4 parent = o.parent() ? WorldOf(*o.parent()) : Mat4(1.f);
    const eng::Transform& t = o.transform;
    Vec3 position = t.localPosition;
    eng::Quat rotation = t.localRotation;
    // Between logic frames, part of the way from where the object stood; a jump (a respawn, a teleport) is not eased.
    constexpr float kLongestStep = 4.f;
    if (blend_ < 1.f)
        if (auto p = previous_.find(&o); p != previous_.end() && glm::length(position - p->second.position) < kLongestStep) {
            position = glm::mix(p->second.position, position, blend_);
            rotation = glm::slerp(p->second.rotation, rotation, blend_);
        }
    Mat4 local = glm::translate(Mat4(1.f), position) * glm::mat4_cast(rotation);
    if (auto* animator = o.Find<eng::Animator>(); animator && animator->enabledAndShown()) {
        auto f = flagPoses_.find(animator);
        if (f != flagPoses_.end()) local = local * FlagPoseMatrix(f->second);
    }
    if (auto* anim = o.Find<eng::Animation>(); anim && anim->enabledAndShown())
        local = local * PoseOfAnimation(*anim).object;
    local = glm::scale(local, t.localScale);
    return worlds_[&o] = parent * local;
}

void SceneRenderer::Draw(eng::Engine& engine, int width, int height, float dt, float seconds) {
    stats_ = {};
    worlds_.clear();
    items_.clear();
    cameras_.clear();
    if (!engine.hasScene() || width <= 0 || height <= 0) {
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    const eng::Scene& scene = engine.scene();
    for (const auto& obj : scene.objects()) {
        if (obj->destroyed() || !obj->shownInTree()) continue;
        for (const auto& c : obj->components()) {
            if (!c->enabledAndShown()) continue;
            if (auto* cam = dynamic_cast<const eng::Camera*>(c.get())) cameras_.push_back(cam);
            else if (auto* animator = dynamic_cast<const eng::Animator*>(c.get()))
                StepFlagPose(*animator, flagPoses_[animator], dt);
        }
    }
    stats_.cameras = static_cast<int>(cameras_.size());
    // Every camera clears the screen, so only the one drawn last (the greatest depth) is seen.
    const eng::Camera* cam = nullptr;
    for (const eng::Camera* c : cameras_)
        if (!cam || c->depth >= cam->depth) cam = c;
    stats_.camera = cam;

    const Vec4 clear = cam ? cam->clearColor : Vec4(0.45f, 0.65f, 0.9f, 1.f);
    const Vec3 horizon = glm::mix(Vec3(clear), Vec3(1.f), 0.35f);
    const Vec3 zenith = Vec3(clear) * Vec3(0.6f, 0.75f, 0.95f);
    glViewport(0, 0, width, height);
    glClearColor(horizon.r, horizon.g, horizon.b, 1.f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!cam) return;

    // The camera's place as drawn (blended like everything else), without its scale.
    const Mat4& camWorld = WorldOf(cam->object());
    const Vec3 camPos(camWorld[3]);
    Mat4 camRot(1.f);
    for (int i = 0; i < 3; ++i) camRot[i] = Vec4(glm::normalize(Vec3(camWorld[i])), 0.f);
    // The engine's camera looks along its +Z with +X to the right; GL's looks along -Z.
    const Mat4 flip = glm::scale(Mat4(1.f), Vec3(1, 1, -1));
    const Mat4 viewRot = flip * glm::transpose(camRot);
    const Mat4 view = viewRot * glm::translate(Mat4(1.f), -camPos);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Mat4 proj = glm::perspective(glm::radians(cam->fieldOfView), aspect, std::max(cam->nearClip, 0.01f),
                                       std::max(cam->farClip, cam->nearClip + 1.f));
    const Mat4 viewProj = proj * view;
    const Frustum frustum(viewProj);


    for (const auto& obj : scene.objects()) {
        if (obj->destroyed() || !obj->shownInTree()) continue;
        for (const auto& c : obj->components()) {
            auto* r = dynamic_cast<const eng::MeshRenderer*>(c.get());
            if (!r || !r->enabledAndShown() || r->mesh.empty()) continue;
            const GpuModel* model = ModelFor(*r);
            if (!model) continue;
            // A road follows its path where the path is: a path in world positions ignores its object's transform.
            static const Mat4 kIdentity(1.f);
            const auto* path = r->mesh == "track" ? obj->Find<eng::SplinePath>() : nullptr;
            const Mat4& world = path && !path->local ? kIdentity : WorldOf(*obj);
            const Vec3 center = Vec3(world * Vec4(model->center, 1.f));
            const float scale = std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))});
            MaterialLook look;
            const std::string& named = r->material.name;
            const bool byDefault = named.empty() || named == "Default";
            if (!LookupMaterial(byDefault ? model->defaultMaterial : named, look))
                Warn("material:" + r->material.name, "unknown material \"" + r->material.name + "\" on \"" + obj->Path() + "\" (drawn white)");
            Item item{r, model, world, Vec4(look.color, 1.f) * r->color, look.glow, 0.f, 0.f,
                      glm::length(center - camPos) + model->radius * scale};
            if (IsRiderMesh(r->mesh)) {
                // Pedals follow the nearest pedalling clip; without one, the distance the rider travelled.
                const eng::Animation* anim = NearestAbove<eng::Animation>(*obj);
                const ClipPose clip = anim ? PoseOfAnimation(*anim) : ClipPose{};
                Ride& ride = rides_[r];
                const Vec3 pos(world[3]);
                if (ride.seen) ride.metres += glm::length(pos - ride.last);
                ride.last = pos;
                ride.seen = true;
                item.phase = clip.pedals ? clip.pedalPhase : PhaseFromDistance(ride.metres);
                if (const eng::Animator* animator = NearestAbove<eng::Animator>(*obj)) {
                    auto f = flagPoses_.find(animator);
                    if (f != flagPoses_.end()) item.slump = f->second.slump;
                }
            }
            if (!frustum.Sees(center, model->radius * scale)) {
                ++stats_.culled;
                continue;
            }
            items_.push_back(item);
        }
    }

    // Near and small first, so the software rasteriser's depth test spares the pixels behind them.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    // The flip into GL's view space mirrors the picture, so outward faces arrive clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glUseProgram(program_);
    glUniformMatrix4fv(u_.viewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniform3fv(u_.sunDir, 1, &kSunDir[0]);
    glUniform3fv(u_.sunColor, 1, &kSunColor[0]);
    glUniform3fv(u_.skyAmbient, 1, &kSkyAmbient[0]);
    glUniform3fv(u_.groundAmbient, 1, &kGroundAmbient[0]);
    glUniform3fv(u_.cameraPos, 1, &camPos[0]);
    glUniform3fv(u_.fogColor, 1, &horizon[0]);
    const float fogEnd = std::max(std::min(cam->farClip, 650.f), kFogStart + 1.f);

    for (const Item& it : items_) {
        glUniform2f(u_.fogRange, it.model->fogged ? kFogStart : 1e8f, it.model->fogged ? fogEnd : 2e8f);
        if (!it.model->glowing) DrawItem(it, false, seconds);
    }
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(skyProgram_);
    const Mat4 invSky = glm::inverse(proj * viewRot);
    glUniformMatrix4fv(sky_.invViewProj, 1, GL_FALSE, &invSky[0][0]);
    glUniform3fv(sky_.horizon, 1, &horizon[0]);
    glUniform3fv(sky_.zenith, 1, &zenith[0]);
    const Vec3 groundHaze = horizon * 0.8f;
    glUniform3fv(sky_.ground, 1, &groundHaze[0]);
    glUniform3fv(sky_.sunDir, 1, &kSunDir[0]);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glUseProgram(program_);
    // Blob shadows, then glowing effects: blended over the opaque scene without writing depth.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glUniform2f(u_.fogRange, kFogStart, fogEnd);
    for (const Item& it : items_) {
        if (!IsRiderMesh(it.renderer->mesh) || it.renderer->mesh == "rider") continue;
        const Vec3 pos(it.world[3]);
        const Vec3 fwd = glm::normalize(Vec3(it.world[2].x, 0.f, it.world[2].z) + Vec3(0, 0, 1e-6f));
        Mat4 m(1.f);
        m[0] = Vec4(glm::normalize(glm::cross(Vec3(0, 1, 0), fwd)) * 0.45f, 0);
        m[1] = Vec4(0, 1, 0, 0);
        m[2] = Vec4(fwd * 1.1f, 0);
        m[3] = Vec4(pos + Vec3(0, 0.06f, 0), 1);
        glUniformMatrix4fv(u_.model, 1, GL_FALSE, &m[0][0]);
        glUniform4f(u_.tint, 1, 1, 1, 1);
        glUniform1f(u_.glow, 1.f);
        glUniform1f(u_.alpha, 0.35f);
        for (const GpuPart& p : shadow_->parts) {
            glBindVertexArray(p.vao);
            glDrawElements(GL_TRIANGLES, p.count, GL_UNSIGNED_INT, nullptr);
            ++stats_.drawCalls;
        }
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    for (const Item& it : items_)
        if (it.model->glowing) DrawItem(it, true, seconds);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void SceneRenderer::DrawItem(const Item& it, bool glowing, float seconds) {
    {
        const float alpha = glowing ? 0.8f : 1.f;
        glUniform4fv(u_.tint, 1, &it.tint[0]);
        glUniform1f(u_.alpha, alpha);
        ++stats_.renderers;
        for (const GpuPart& p : it.model->parts) {
            const Mat4 m = it.world * PartMatrix(p.info, it.phase, it.slump, seconds);
            glUniformMatrix4fv(u_.model, 1, GL_FALSE, &m[0][0]);
            glUniform1f(u_.glow, it.model->lit ? std::max(it.glow, p.info.glow) : 1.f);
            glBindVertexArray(p.vao);
            glDrawElements(GL_TRIANGLES, p.count, GL_UNSIGNED_INT, nullptr);
            ++stats_.drawCalls;
            stats_.triangles += p.count / 3;
        }
    }
}

}  // namespace render
