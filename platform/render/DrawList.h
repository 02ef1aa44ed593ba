#pragma once
// The first two passes of a frame, before any GL call, so they run (and are checked) anywhere.
//   collect  one walk over the scene: its cameras, its Animators (their flag poses eased by real time), and every
//            mesh renderer shown, with its model, its place between the last two logic frames, colour and pose
//   view     the camera shown (the one of greatest depth: every camera clears the screen, so the last one drawn
//            is what shows), its matrices, fog and sky colours, and which items it can see
// The GL passes of SceneRenderer draw from the list this builds.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Materials.h"
#include "platform/render/ModelLibrary.h"
#include "platform/render/Pose.h"

namespace eng {
class Camera;
class Engine;
class MeshRenderer;
class Scene;
class SceneObject;
}  // namespace eng

namespace render {

// The one sun and sky light of every scene, fogged toward the horizon from kFogStart metres.
namespace light {
inline const eng::Vec3 kSunDir = glm::normalize(eng::Vec3(0.35f, 0.85f, -0.4f));
constexpr eng::Vec3 kSunColor{0.78f, 0.74f, 0.66f};
constexpr eng::Vec3 kSkyAmbient{0.50f, 0.55f, 0.64f};
constexpr eng::Vec3 kGroundAmbient{0.30f, 0.28f, 0.24f};
constexpr float kFogStart = 70.f;
}  // namespace light

// A vertex's colour lit by the sun and the sky, as the scene's vertex shader lights it: `base` already tinted,
// `normal` in world space (normalised), `glow` 1 for full colour whatever the light.
eng::Vec3 LitColour(eng::Vec3 base, eng::Vec3 normal, float glow);

// How opaque a model marked to fade near the camera is drawn at `metres` from the camera to its middle: whole from
// kFadeWhole on, gone within kFadeGone, eased between. A rider passing right under the chase camera fades instead
// of filling the picture with a cropped body, while the player ahead of it (about 8 m) and the shop's models (over
// 6 m) stay whole.
constexpr float kFadeWhole = 5.f;
constexpr float kFadeGone = 2.5f;
float NearCameraFade(float metres);

// A model whose bounds' radius spans fewer pixels than this on screen is drawn with its coarser build, and below
// kDistantPixels with the coarser one's own coarser build.
constexpr float kFarPixels = 100.f;
constexpr float kDistantPixels = 20.f;

// Planes of a view's frustum (inward normals).
struct Frustum {
    eng::Vec4 planes[6];
    Frustum() = default;
    explicit Frustum(const eng::Mat4& viewProj);
    bool Sees(eng::Vec3 center, float radius) const;
    bool SeesBox(eng::Vec3 lo, eng::Vec3 hi) const;
    // Wholly inside every plane: nothing in the box needs clipping.
    bool HoldsBox(eng::Vec3 lo, eng::Vec3 hi) const;
};

struct SceneView {
    const eng::Camera* camera = nullptr;  // nullptr: nothing is drawn but the clear colour
    int cameras = 0;                      // cameras active
    eng::Vec3 position{0.f};
    eng::Mat4 viewProj{1.f};
    eng::Mat4 skyViewProj{1.f};  // a direction to where it shows at the far plane
    Frustum frustum;
    eng::Vec3 horizon{0.f}, zenith{0.f}, groundHaze{0.f};  // the sky's colours; the horizon's is the fog's
    float fogEnd = 0.f;
    float farPlane = 0.f;
    float focalPixels = 0.f;  // pixels a metre covers one metre in front of the camera
};

struct DrawItem {
    const eng::MeshRenderer* renderer = nullptr;
    const LoadedModel* model = nullptr;
    eng::Mat4 world{1.f};
    eng::Vec4 tint{1.f};   // the material's colour times the renderer's
    float glow = 0.f;      // the material's: 1 full colour whatever the light
    float phase = 0.f;     // pedal phase, of models that pedal
    float slump = 0.f;     // from the nearest Animator's flags, of models that pedal
    float alpha = 1.f;     // how opaque it is drawn; below 1 it is drawn see-through over the opaque scene, and
                           // faded out altogether it is left out of view
    float order = 0.f;     // the far side of its bounds from the camera: near and small first
    bool inView = false;
    bool merged = false;   // drawn within the still scenery, not on its own
    int coarser = 0;       // builds coarser it is drawn at, where the model has them: 1 below kFarPixels, 2 below
                           // kDistantPixels (LoadedModel::far)
};

struct DrawList {
    SceneView view;
    // Every mesh renderer shown, in view or not: what stays still is merged whole, and culled by the piece.
    std::vector<DrawItem> items;
};

// The elevation (radians above the horizon) below which the view sees no sky, since models that hide it stand all
// round (MeshCatalogue.h, SkyCover): a ring of hills round the camera, closer than the far plane, whose foot lies
// below a field under the camera that reaches past the ring. -pi/2 when nothing hides any of it.
float SkyHiddenBelow(const SceneView& view, const std::vector<DrawItem>& items);
// Whether the camera stands inside every ring of hills among the items (at least one), below its lowest ridge, so
// what lies behind the nearest ring's face (ModelPart::behindRing) cannot be seen.
bool InsideHillRings(const SceneView& view, const std::vector<DrawItem>& items);

// A ring of hills (SkyCover) in the world: the middle it rings, the nearest its foot and the farthest its ridge come to
// that middle on the ground, the height of its lowest ridge and of its foot.
struct PlacedRing {
    eng::Vec3 middle{0.f};
    float inner = 0.f, reach = 0.f, ridge = 0.f, foot = 0.f;
};
// A model's ring placed by `world`; false when it has none, or it is tilted or squashed, so what it hides is not
// worked out.
bool PlaceRing(const SkyCover& cover, const eng::Mat4& world, PlacedRing& out);

class DrawListBuilder {
public:
    // Call just before each logic frame: remembers where every object stands, so a draw between logic frames can
    // place it part of the way (SetBlend: 0 at the remembered place, 1 at the current one).
    void BeforeLogicFrame(const eng::Engine& engine);
    void SetBlend(float blend) { blend_ = blend; }
    // Forgets what belonged to the previous scene (roads, poses, places).
    void OnSceneChanged();
    // Collects the scene and works out its view for a picture of `width` x `height`; `dt` (real seconds since the
    // last build) eases the poses.
    DrawList& Build(const eng::Scene& scene, int width, int height, float dt);
    const DrawList& list() const { return list_; }
    ModelLibrary& models() { return models_; }

private:
    struct Place {
        eng::Vec3 position;
        eng::Quat rotation;
        uint32_t frame = 0;
    };
    struct World {
        eng::Mat4 world;
        uint32_t frame = 0;
    };
    // What a renderer was last found to show, so the catalogue and materials are searched only when it changes.
    struct Look {
        std::string mesh;
        eng::Vec3 size{0.f};
        std::string material;
        const LoadedModel* model = nullptr;
        MaterialLook look;
    };

    const eng::Mat4& WorldOf(const eng::SceneObject& object);
    const Look& LookOf(const eng::MeshRenderer& renderer);
    void View(int width, int height);
    void Item(const eng::MeshRenderer& renderer);

    ModelLibrary models_;
    PoseTracker poses_;
    DrawList list_;
    float blend_ = 1.f;
    uint32_t logicFrame_ = 0, drawFrame_ = 0;
    std::unordered_map<const eng::SceneObject*, Place> previous_;
    std::unordered_map<const eng::SceneObject*, World> worlds_;
    std::unordered_map<const eng::MeshRenderer*, Look> looks_;
    std::vector<const eng::Camera*> cameras_;
    std::vector<const eng::MeshRenderer*> renderers_;
};

}  // namespace render
