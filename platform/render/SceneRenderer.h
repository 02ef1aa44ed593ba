#pragma once
// The 3D picture of a scene, lit by one sun and fogged toward the horizon, drawn in passes, in this order:
//   collect       the scene walked once into a list of items, poses eased (DrawList.h; no GL)
//   view          the camera shown, its matrices and what it sees (DrawList.h); the frame's uniforms written once
//   opaque        the still scenery merged by cells of the ground, the chunks in view near first (Scenery.h), less
//                 what lies behind the nearest ring of hills while the camera is inside it (InsideHillRings),
//                 handed to the GPU as soon as it is queued; then models drawn many at a time, near first
//                 (ItemBatches.h)
//   sky           the gradient and the sun, behind everything: only pixels nothing covers take it, and none of
//                 it below what the scenery hides all round (SkyPass.h)
//   shadows       soft discs under the models whose catalogue row asks for one
//   see-through   items whose DrawItem::alpha is below 1 (a fade), far first, blended over what is behind
//   glow          glowing effects, added over the picture
// The UI, the GUI labels and the ads go on top (Renderer.h); an effect over the finished 3D picture goes
// between the two. What a model needs (pedals, a shadow, a path) comes from its row of the catalogue
// (MeshCatalogue.h), never from a name.
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/render/Gl.h"
#include "platform/render/ItemBatches.h"
#include "platform/render/ScenePrograms.h"
#include "platform/render/Scenery.h"
#include "platform/render/SkyPass.h"

namespace render {

struct SceneStats {
    int cameras = 0;       // active cameras
    int drawCalls = 0;
    long triangles = 0;    // in every draw of the 3D picture
    int renderers = 0;     // mesh renderers drawn (after culling)
    int culled = 0;
    int merged = 0;        // of those drawn, how many within the still scenery
    const eng::Camera* camera = nullptr;  // the one shown
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void Init();
    // Draws the scene into the current framebuffer; `dt` is the real time since the last draw (eases poses),
    // `seconds` the time effects animate by.
    void Draw(eng::Engine& engine, int width, int height, float dt, float seconds);
    // Call just before each logic frame: remembers where every object stands, so a draw between logic frames
    // can place it part of the way (`blend`: 0 at the remembered place, 1 at the current one).
    void BeforeLogicFrame(const eng::Engine& engine) { list_.BeforeLogicFrame(engine); }
    void SetBlend(float blend) { list_.SetBlend(blend); }
    // Forgets what belonged to the previous scene (roads, poses, scenery).
    void OnSceneChanged();
    const SceneStats& stats() const { return stats_; }

private:
    void Queue(DrawList& list, float seconds);
    void DrawOpaque(const SceneView& view, bool insideRings);
    void DrawSky(const eng::Mat4& skyViewProj, float hiddenBelow);
    void DrawShadows();
    void DrawSeeThrough();
    void DrawGlow();
    void Count(BatchCounts c);

    DrawListBuilder list_;
    ScenePrograms programs_;
    ItemBatches batches_;
    Scenery scenery_;
    SkyPass sky_;
    std::unique_ptr<LoadedModel> shadow_;
    std::vector<eng::Mat4> parts_;
    SceneStats stats_;
};

}  // namespace render
