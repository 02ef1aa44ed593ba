#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

namespace render {

using eng::Mat4;
using eng::Vec3;
using eng::Vec4;

namespace {

constexpr float kGlowAlpha = 0.8f;
constexpr float kShadowAlpha = 0.35f;

// The blob shadow: a soft dark disc of radius 1 on the ground.
Model ShadowDisc() {
    Model disc;
    disc.lit = false;
    disc.parts.emplace_back();
    MeshBuilder b(disc.parts.back().mesh);
    b.SetColor(Vec3(0.f));
    for (int i = 0; i < 14; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / 14.f, a1 = 6.2831853f * static_cast<float>(i + 1) / 14.f;
        b.Triangle(Vec3(0.f), Vec3(std::cos(a0), 0, std::sin(a0)), Vec3(std::cos(a1), 0, std::sin(a1)), Vec3(0, 1, 0));
    }
    return disc;
}

// Flat under the model, stretched along its heading.
Mat4 ShadowUnder(const Mat4& world) {
    const Vec3 pos(world[3]);
    const Vec3 fwd = glm::normalize(Vec3(world[2].x, 0.f, world[2].z) + Vec3(0, 0, 1e-6f));
    Mat4 m(1.f);
    m[0] = Vec4(glm::normalize(glm::cross(Vec3(0, 1, 0), fwd)) * 0.45f, 0);
    m[1] = Vec4(0, 1, 0, 0);
    m[2] = Vec4(fwd * 1.1f, 0);
    m[3] = Vec4(pos + Vec3(0, 0.06f, 0), 1);
    return m;
}

}  // namespace

SceneRenderer::SceneRenderer() = default;

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Init() {
    programs_.Init();
    batches_.Init();
    sky_.Init();
    shadow_ = LoadModel(ShadowDisc());
}

void SceneRenderer::OnSceneChanged() {
    scenery_.Clear();
    list_.OnSceneChanged();
}

void SceneRenderer::Count(BatchCounts c) {
    stats_.drawCalls += c.draws;
    stats_.triangles += c.triangles;
}

void SceneRenderer::Draw(eng::Engine& engine, int width, int height, float dt, float seconds) {
    stats_ = {};
    if (!engine.hasScene() || width <= 0 || height <= 0) {
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        return;
    }
    DrawList& list = list_.Build(engine.scene(), width, height, dt);
    const SceneView& view = list.view;
    stats_.cameras = view.cameras;
    stats_.camera = view.camera;
    glViewport(0, 0, width, height);
    const Vec3 clear = view.camera ? SkyPass::ClearColour(view) : view.horizon;
    glClearColor(clear.r, clear.g, clear.b, 1.f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (!view.camera) return;

    programs_.SetFrame(view);
    Queue(list, seconds);
    DrawOpaque(view, InsideHillRings(view, list.items));
    DrawSky(view.skyViewProj, SkyHiddenBelow(view, list.items));
    DrawShadows();
    DrawSeeThrough();
    DrawGlow();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Every instance of the frame, in the group of the pass that draws it, and the scenery brought up to date.
void SceneRenderer::Queue(DrawList& list, float seconds) {
    batches_.Begin();
    scenery_.Update(list.items);
    // Near and small first, so the software rasteriser's depth test spares the pixels behind them.
    std::sort(list.items.begin(), list.items.end(), [](const DrawItem& a, const DrawItem& b) { return a.order < b.order; });
    auto add = [&](const DrawItem& item, ItemGroup group, float alpha) {
        const LoadedModel& model = item.model->Coarser(item.coarser);
        const Model& m = model.model;
        parts_.clear();
        for (const ModelPart& part : m.parts) parts_.push_back(item.world * PartMatrix(part, item.phase, item.slump, seconds));
        batches_.Add(group, model, parts_, item.tint, Vec4(item.glow, alpha, m.fogged ? 1.f : 0.f, m.lit ? 1.f : 0.f));
    };
    for (const DrawItem& item : list.items) {
        if (!item.inView) {
            ++stats_.culled;
            continue;
        }
        ++stats_.renderers;
        if (item.model->model.needs.blobShadow) {
            const Mat4 under = ShadowUnder(item.world);
            batches_.Add(ItemGroup::Shadow, *shadow_, {&under, 1}, Vec4(1.f),
                         Vec4(1.f, kShadowAlpha * item.alpha, 1.f, 0.f));
        }
        if (item.merged) ++stats_.merged;
        else if (item.model->model.glowing) add(item, ItemGroup::Glow, kGlowAlpha);
        else if (item.alpha >= 1.f) add(item, ItemGroup::Opaque, 1.f);
    }
    // Blended over what is behind them, so the far ones go first.
    for (auto it = list.items.rbegin(); it != list.items.rend(); ++it)
        if (it->inView && !it->merged && !it->model->model.glowing && it->alpha < 1.f)
            add(*it, ItemGroup::SeeThrough, it->alpha);
    batches_.Upload();
}

void SceneRenderer::DrawOpaque(const SceneView& view, bool insideRings) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    // The flip into GL's view space mirrors the picture, so outward faces arrive clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // The still scenery fills most of the picture, so it goes first and the GPU gets it early: a software
    // rasteriser then fills it on its own thread while this one still works out the models' vertices.
    glUseProgram(programs_.scenery());
    Count(scenery_.Draw(view, insideRings, [] { glFlush(); }));
    glFlush();
    Count(batches_.Draw(ItemGroup::Opaque, programs_.items()));
}

void SceneRenderer::DrawSky(const Mat4& skyViewProj, float hiddenBelow) {
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    sky_.Draw(skyViewProj, hiddenBelow);
    Count({sky_.draws(), sky_.triangles()});
}

// Blob shadows, then see-through items, then glowing effects: blended over the opaque scene without writing depth.
void SceneRenderer::DrawShadows() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Count(batches_.Draw(ItemGroup::Shadow, programs_.blended()));
}

void SceneRenderer::DrawSeeThrough() {
    glEnable(GL_CULL_FACE);
    Count(batches_.Draw(ItemGroup::SeeThrough, programs_.blended()));
    glDisable(GL_CULL_FACE);
}

void SceneRenderer::DrawGlow() {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    Count(batches_.Draw(ItemGroup::Glow, programs_.blended()));
}

}  // namespace render
