/*
 * Turns a scene into the list of items to draw for one camera, with places eased between logic
 * frames. BeforeLogicFrame notes where objects stand before logic moves them; Build then gathers
 * cameras, animators and renderers, sets up the view and adds an item for each renderer whose
 * model is found. World matrices are stamped with the draw frame, so a parent shared by many
 * objects is worked out once per Build. The ring functions read a finished list to tell how much
 * sky the hills hide.
 */
#include "platform/render/DrawList.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/path/SplinePath.h"

namespace render {

using eng::Mat4;
using eng::Vec3;
using eng::Vec4;

namespace {

// The search starts at the object itself. A component that is disabled or hidden does not end it;
// the walk goes on to the parent.
template <class T>
const T* NearestAbove(const eng::SceneObject& o) {
    for (const eng::SceneObject* a = &o; a; a = a->parent())
        if (auto* c = a->Find<T>(); c && c->enabledAndShown()) return c;
    return nullptr;
}

const Vec4 kNoCameraClear{0.45f, 0.65f, 0.9f, 1.f};

}  // namespace

// Ambient light goes by how far the unit normal points up: y = 1 takes the sky's, -1 the ground's,
// 0 half of each. A glow of 1 gives the base colour unlit.
Vec3 LitColour(Vec3 base, Vec3 n, float glow) {
    const float sun = std::max(glm::dot(n, light::kSunDir), 0.f);
    const Vec3 ambient = glm::mix(light::kGroundAmbient, light::kSkyAmbient, n.y * 0.5f + 0.5f);
    return glm::mix(base * (ambient + sun * light::kSunColor), base, glow);
}

// An S-shaped ramp, level at both ends so the fade starts and stops softly: a quarter of the way
// gives 0.15625, halfway 0.5.
float NearCameraFade(float metres) {
    const float t = std::clamp((metres - kFadeGone) / (kFadeWhole - kFadeGone), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

// A point is inside when -w <= x, y, z <= w in clip space, so each plane is the matrix's last row
// plus or minus another; glm stores columns, hence the transpose. Dividing by the normal's length
// makes plane values true distances, which Sees compares with a radius. Normals point inwards.
Frustum::Frustum(const Mat4& m) {
    const Mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
    for (auto& p : planes) p /= glm::length(Vec3(p));
}

// May keep a sphere that is just outside near a corner, but never drops one that reaches in. With
// r = 2, a centre 1 outside a plane stays and one 3 outside goes.
bool Frustum::Sees(Vec3 c, float r) const {
    for (const auto& p : planes)
        if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
}

bool Frustum::SeesBox(Vec3 lo, Vec3 hi) const {
    for (const auto& p : planes) {
        // The corner furthest along the plane's normal.
        const Vec3 far(p.x >= 0.f ? hi.x : lo.x, p.y >= 0.f ? hi.y : lo.y, p.z >= 0.f ? hi.z : lo.z);
        if (glm::dot(Vec3(p), far) + p.w < 0.f) return false;
    }
    return true;
}

bool Frustum::HoldsBox(Vec3 lo, Vec3 hi) const {
    for (const auto& p : planes) {
        // The corner furthest against the plane's normal.
        const Vec3 near(p.x >= 0.f ? lo.x : hi.x, p.y >= 0.f ? lo.y : hi.y, p.z >= 0.f ? lo.z : hi.z);
        if (glm::dot(Vec3(p), near) + p.w < 0.f) return false;
    }
    return true;
}

// Call it before logic moves anything. Objects hidden or destroyed now keep an older stamp, so
// WorldOf does not ease them from an outdated place.
void DrawListBuilder::BeforeLogicFrame(const eng::Engine& engine) {
    ++logicFrame_;
    if (!engine.hasScene()) return;
    for (const auto& obj : engine.scene().objects())
        if (!obj->destroyed() && obj->shownInTree())
            previous_[obj.get()] = {obj->transform.localPosition(), obj->transform.localRotation(), logicFrame_};
}

// The maps here are keyed by address, which an object of the next scene may reuse, so old entries
// must not outlive the scene.
void DrawListBuilder::OnSceneChanged() {
    previous_.clear();
    worlds_.clear();
    looks_.clear();
    poses_.Clear();
    models_.OnSceneChanged();
    list_.items.clear();
}

// The slot is held across the recursive call, which may add entries, so worlds_ has to be a map
// whose references survive insertion.
const Mat4& DrawListBuilder::WorldOf(const eng::SceneObject& o) {
    World& slot = worlds_[&o];
    if (slot.frame == drawFrame_) return slot.world;
    const Mat4 parent = o.parent() ? WorldOf(*o.parent()) : Mat4(1.f);
    const eng::Transform& t = o.transform;
    Vec3 position = t.localPosition();
    eng::Quat rotation = t.localRotation();
    // Between logic frames, part of the way from where the object stood; a jump (a respawn, a teleport) is not
    // eased, and an object that did not move stays exactly where it is.
    constexpr float kLongestStep = 4.f;
    // Going from x = 1 to x = 3 with a blend of 0.25 draws at 1.5. The step is measured in the
    // parent's space, so an object carried by a moving parent is eased through the parent.
    if (blend_ < 1.f)
        if (auto p = previous_.find(&o); p != previous_.end() && p->second.frame == logicFrame_ &&
                                         (p->second.position != position || p->second.rotation != rotation) &&
                                         glm::length(position - p->second.position) < kLongestStep) {
            position = glm::mix(p->second.position, position, blend_);
            rotation = glm::slerp(p->second.rotation, rotation, blend_);
        }
    // Scale is applied last, so the poses move the object along its turned axes without being
    // stretched by its own scale.
    Mat4 local = glm::translate(Mat4(1.f), position) * glm::mat4_cast(rotation);
    if (auto* animator = o.Find<eng::Animator>(); animator && animator->enabledAndShown())
        if (const FlagPose* f = poses_.FlagsOf(*animator)) local = local * FlagPoseMatrix(*f);
    if (auto* anim = o.Find<eng::Animation>(); anim && anim->enabledAndShown()) local = local * PoseOfAnimation(*anim).object;
    local = glm::scale(local, t.localScale());
    slot.world = parent * local;
    slot.frame = drawFrame_;
    return slot.world;
}

// Looked up again only when mesh, size or material name changes, or while no model has been found.
// The renderer's colour is not kept here; Item multiplies it in afresh.
const DrawListBuilder::Look& DrawListBuilder::LookOf(const eng::MeshRenderer& r) {
    Look& l = looks_[&r];
    if (l.model && l.mesh == r.mesh && l.size == r.size && l.material == r.material.name) return l;
    l.mesh = r.mesh;
    l.size = r.size;
    l.material = r.material.name;
    l.model = models_.ModelOf(r);
    if (!l.model) return l;
    const std::string& named = r.material.name;
    const bool byDefault = named.empty() || named == "Default";
    if (!LookupMaterial(byDefault ? l.model->model.defaultMaterial : named, l.look))
        models_.Warn("material:" + named,
                     "unknown material \"" + named + "\" on \"" + r.object().Path() + "\" (drawn white)");
    return l;
}

// Flags are stepped in the gathering loop, before the first WorldOf, so matrices do not mix old
// and new poses. View comes before the items, which need its position and frustum. The returned
// list is reused by the next Build.
DrawList& DrawListBuilder::Build(const eng::Scene& scene, int width, int height, float dt) {
    ++drawFrame_;
    list_.items.clear();
    cameras_.clear();
    renderers_.clear();
    for (const auto& obj : scene.objects()) {
        if (obj->destroyed() || !obj->shownInTree()) continue;
        for (const auto& c : obj->components()) {
            if (!c->enabledAndShown()) continue;
            if (auto* cam = dynamic_cast<const eng::Camera*>(c.get())) cameras_.push_back(cam);
            else if (auto* animator = dynamic_cast<const eng::Animator*>(c.get())) poses_.StepFlags(*animator, dt);
            else if (auto* r = dynamic_cast<const eng::MeshRenderer*>(c.get()); r && !r->mesh.empty())
                renderers_.push_back(r);
        }
    }
    View(width, height);
    if (list_.view.camera)
        for (const eng::MeshRenderer* r : renderers_) Item(*r);
    return list_;
}

void DrawListBuilder::View(int width, int height) {
    SceneView& v = list_.view;
    v = SceneView{};
    v.cameras = static_cast<int>(cameras_.size());
    // On equal depth the later camera wins: of depths 0, 1, 1 the third is taken.
    for (const eng::Camera* c : cameras_)
        if (!v.camera || c->depth >= v.camera->depth) v.camera = c;
    const Vec4 clear = v.camera ? v.camera->clearColor : kNoCameraClear;
    v.horizon = glm::mix(Vec3(clear), Vec3(1.f), 0.35f);
    v.zenith = Vec3(clear) * Vec3(0.6f, 0.75f, 0.95f);
    v.groundHaze = v.horizon * 0.8f;
    if (!v.camera) return;
    const eng::Camera& cam = *v.camera;
    // The camera's place as drawn (blended like everything else), without its scale.
    const Mat4& camWorld = WorldOf(cam.object());
    v.position = Vec3(camWorld[3]);
    Mat4 camRot(1.f);
    for (int i = 0; i < 3; ++i) camRot[i] = Vec4(glm::normalize(Vec3(camWorld[i])), 0.f);
    // The engine's camera looks along its +Z with +X to the right; GL's looks along -Z.
    const Mat4 flip = glm::scale(Mat4(1.f), Vec3(1, 1, -1));
    const Mat4 viewRot = flip * glm::transpose(camRot);
    const Mat4 view = viewRot * glm::translate(Mat4(1.f), -v.position);
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    const Mat4 proj = glm::perspective(glm::radians(cam.fieldOfView), aspect, std::max(cam.nearClip, 0.01f),
                                       std::max(cam.farClip, cam.nearClip + 1.f));
    v.viewProj = proj * view;
    v.skyViewProj = proj * viewRot;
    v.frustum = Frustum(v.viewProj);
    v.fogEnd = std::max(std::min(cam.farClip, 650.f), light::kFogStart + 1.f);
    v.farPlane = std::max(cam.farClip, cam.nearClip + 1.f);
    // Pixels covered by a length of 1 at distance 1: a height of 1080 at 90 degrees gives 540.
    // Item uses it to choose the level of detail.
    v.focalPixels = static_cast<float>(height) / (2.f * std::tan(glm::radians(cam.fieldOfView) * 0.5f));
}

namespace {

// A model's place as an upright one: its origin, its unit axes on the ground, and its scale along each axis; false
// when it is tilted, so what it hides is not worked out.
struct Upright {
    Vec3 origin, x, z, scale;
};
// Zero scales are refused before the divisions below. The tolerance is relative: an x axis of
// length 2 may rise by at most 0.002. Comparing y.y with its sign also refuses models upside down.
bool AsUpright(const Mat4& world, Upright& out) {
    const Vec3 x(world[0]), y(world[1]), z(world[2]);
    out.scale = Vec3(glm::length(x), glm::length(y), glm::length(z));
    if (out.scale.x <= 0.f || out.scale.y <= 0.f || out.scale.z <= 0.f) return false;
    constexpr float kLevel = 1e-3f;
    if (std::abs(x.y) > kLevel * out.scale.x || std::abs(z.y) > kLevel * out.scale.z || y.y < (1.f - kLevel) * out.scale.y)
        return false;
    out.origin = Vec3(world[3]);
    out.x = x / out.scale.x;
    out.z = z / out.scale.z;
    return true;
}

// A ring of hills placed upright and round (not squashed), in the world, as the camera sees it.
struct Ring {
    Upright at;
    float inner, reach, ridge, foot, fromMiddle;
    bool around;  // the camera is inside its foot and below its lowest ridge
};
bool RingOf(const SceneView& view, const DrawItem& item, Ring& out) {
    PlacedRing placed;
    if (!PlaceRing(item.model->model.skyCover, item.world, placed)) return false;
    AsUpright(item.world, out.at);
    const Vec3 cam = view.position;
    out.inner = placed.inner;
    out.reach = placed.reach;
    out.ridge = placed.ridge;
    out.foot = placed.foot;
    out.fromMiddle = glm::length(eng::Vec2(cam.x - placed.middle.x, cam.z - placed.middle.z));
    out.around = out.fromMiddle < out.inner && cam.y < out.ridge;
    return true;
}

}  // namespace

bool PlaceRing(const SkyCover& cover, const Mat4& world, PlacedRing& out) {
    Upright r;
    if (cover.ringInner <= 0.f || !AsUpright(world, r) || std::abs(r.scale.x - r.scale.z) > 1e-3f * r.scale.x)
        return false;
    out.middle = r.origin;
    out.inner = cover.ringInner * r.scale.x;
    out.reach = cover.ringReach * r.scale.x;
    out.ridge = r.origin.y + cover.ringRidge * r.scale.y;
    out.foot = r.origin.y + cover.ringFoot * r.scale.y;
    return true;
}

bool InsideHillRings(const SceneView& view, const std::vector<DrawItem>& items) {
    bool any = false;
    for (const DrawItem& item : items) {
        if (item.model->model.skyCover.ringInner <= 0.f) continue;
        Ring ring;
        if (!RingOf(view, item, ring) || !ring.around) return false;
        any = true;
    }
    return any;
}

// Answers with an angle above the horizon in radians, or straight down when nothing is hidden.
// Taking the ring's furthest distance makes the angle hold in each direction: ridge 60, eye at 10,
// 100 from the middle and a reach of 400 give atan(50 / 500), about 0.1.
float SkyHiddenBelow(const SceneView& view, const std::vector<DrawItem>& items) {
    constexpr float kNothing = -1.5707964f;
    float hidden = kNothing;
    const Vec3 cam = view.position;
    for (const DrawItem& item : items) {
        Ring ring;
        if (!RingOf(view, item, ring)) continue;
        const Upright& r = ring.at;
        const float reach = ring.reach, ridge = ring.ridge, foot = ring.foot, fromMiddle = ring.fromMiddle;
        // A ring that could cross the far plane may be cut off there, so it is not counted on to
        // hide sky.
        if (!ring.around || fromMiddle + reach >= view.farPlane) continue;
        for (const DrawItem& field : items) {
            const SkyCover& fc = field.model->model.skyCover;
            Upright f;
            if (fc.fieldHalf.x <= 0.f || !AsUpright(field.world, f)) continue;
            const Vec3 d = r.origin - f.origin;
            const bool reachesPast = std::abs(glm::dot(d, f.x)) + reach <= fc.fieldHalf.x * f.scale.x &&
                                     std::abs(glm::dot(d, f.z)) + reach <= fc.fieldHalf.y * f.scale.z;
            if (!reachesPast || cam.y <= f.origin.y || foot > f.origin.y) continue;
            // Below this, a ray either meets the field before the ring or the ring's face below its lowest ridge.
            hidden = std::max(hidden, std::atan((ridge - cam.y) / (fromMiddle + reach)));
        }
    }
    return hidden;
}

void DrawListBuilder::Item(const eng::MeshRenderer& r) {
    const Look& look = LookOf(r);
    if (!look.model) return;
    const LoadedModel& model = *look.model;
    const eng::SceneObject& obj = r.object();
    // A road follows its path where the path is: a path in world positions ignores its object's transform.
    static const Mat4 kIdentity(1.f);
    const auto* path = model.model.needs.alongPath ? obj.Find<eng::SplinePath>() : nullptr;
    DrawItem item;
    item.renderer = &r;
    item.model = &model;
    item.world = path && !path->local ? kIdentity : WorldOf(obj);
    const Vec3 center = Vec3(item.world * Vec4(model.center, 1.f));
    // The largest axis scale, so that the bounding sphere still covers a model stretched along one
    // axis.
    const float scale = std::max({glm::length(Vec3(item.world[0])), glm::length(Vec3(item.world[1])),
                                  glm::length(Vec3(item.world[2]))});
    item.tint = Vec4(look.look.color, 1.f) * r.color;
    item.glow = look.look.glow;
    const float distance = glm::length(center - list_.view.position);
    item.order = distance + model.radius * scale;
    if (model.model.needs.pedals) {
        // Pedals follow the nearest pedalling clip; without one, the distance the model rode.
        const eng::Animation* anim = NearestAbove<eng::Animation>(obj);
        const ClipPose clip = anim ? PoseOfAnimation(*anim) : ClipPose{};
        const float metres = poses_.Ride(&r, Vec3(item.world[3]));
        item.phase = clip.pedals ? clip.pedalPhase : PhaseFromDistance(metres);
        if (const eng::Animator* animator = NearestAbove<eng::Animator>(obj))
            if (const FlagPose* f = poses_.FlagsOf(*animator)) item.slump = f->slump;
    }
    if (model.model.needs.fadesNearCamera) item.alpha = NearCameraFade(distance);
    item.inView = item.alpha > 0.f && list_.view.frustum.Sees(center, model.radius * scale);
    // Both sides are left multiplied by the distance, so a camera at the model's centre causes no
    // division by zero. A radius of 2 with 540 focal pixels gives 1080, or 10.8 pixels at distance
    // 100.
    const float pixels = model.radius * scale * list_.view.focalPixels;
    item.coarser = pixels < kDistantPixels * distance ? 2 : pixels < kFarPixels * distance ? 1 : 0;
    // Added even when out of view, since the ring functions read items without looking at inView.
    list_.items.push_back(item);
}

}  // namespace render
