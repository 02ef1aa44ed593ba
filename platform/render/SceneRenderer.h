#pragma once
// The 3D pass: the topmost active camera's view of every active MeshRenderer, lit by one sun, fogged toward the
// horizon, over a sky gradient taken from the camera's clear colour. Cameras draw in order of depth and each
// clears the screen, so what shows is the camera with the greatest depth; the ones under it are skipped.
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/render/Gl.h"
#include "platform/render/MeshCatalogue.h"
#include "platform/render/Pose.h"

namespace render {

struct SceneStats {
    int cameras = 0;       // active cameras
    int drawCalls = 0;
    long triangles = 0;
    int renderers = 0;     // mesh renderers drawn (after culling)
    int culled = 0;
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
    // can place it part of the way (`blend` of Draw: 0 at the remembered place, 1 at the current one).
    void BeforeLogicFrame(const eng::Engine& engine);
    void SetBlend(float blend) { blend_ = blend; }
    // Forgets what belonged to the previous scene (tracks, pose states).
    void OnSceneChanged();
    const SceneStats& stats() const { return stats_; }

private:
    struct GpuPart {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        ModelPart info;  // role, pivot, glow (mesh data dropped after upload)
    };
    struct GpuModel {
        std::vector<GpuPart> parts;
        bool lit = true, fogged = true, glowing = false, rider = false;
        std::string defaultMaterial;
        eng::Vec3 center{0.f};
        float radius = 0.f;
        ~GpuModel();
    };
    struct Ride {
        eng::Vec3 last{0.f};
        float metres = 0.f;
        bool seen = false;
    };
    struct Item {
        const eng::MeshRenderer* renderer;
        const GpuModel* model;
        eng::Mat4 world;
        eng::Vec4 tint;
        float glow;
        float phase;
        float slump;
        float order;  // far extent from the camera
    };

    static std::unique_ptr<GpuModel> Upload(Model& model);
    const GpuModel* ModelFor(const eng::MeshRenderer& r);
    const eng::Mat4& WorldOf(const eng::SceneObject& o);
    void Warn(const std::string& key, const std::string& message);
    void DrawItem(const Item& item, bool glowing, float seconds);

    GLuint program_ = 0, skyProgram_ = 0, skyVao_ = 0, skyVbo_ = 0;
    struct {
        GLint viewProj, model, tint, sunDir, sunColor, skyAmbient, groundAmbient, cameraPos, fogColor, fogRange, glow,
            alpha;
    } u_{};
    struct {
        GLint invViewProj, horizon, zenith, ground, sunDir;
    } sky_{};
    std::unordered_map<std::string, std::unique_ptr<GpuModel>> models_;
    std::unordered_map<const eng::MeshRenderer*, std::unique_ptr<GpuModel>> tracks_;
    std::unique_ptr<GpuModel> shadow_;
    std::unordered_map<const eng::Animator*, FlagPose> flagPoses_;
    std::unordered_map<const eng::MeshRenderer*, Ride> rides_;
    std::unordered_map<const eng::SceneObject*, eng::Mat4> worlds_;
    struct Pose2 {
        eng::Vec3 position;
        eng::Quat rotation;
    };
    std::unordered_map<const eng::SceneObject*, Pose2> previous_;
    float blend_ = 1.f;
    std::vector<const eng::Camera*> cameras_;
    std::vector<Item> items_;
    std::set<std::string> warned_;
    SceneStats stats_;
};

}  // namespace render
