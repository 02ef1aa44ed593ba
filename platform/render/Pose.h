#pragma once
// Procedural animation: what the clip names, clip times and animator flags of a scene stand for.
//
// Animation clips (eng::Animation), by the playing clip's name:
//   a name holding "Spin", "Turn" or "Rotate"   the object turns about +Y, 45 degrees per second of clip time
//   a name holding "Bob", "Float" or "Hover"    the object rises and falls 0.15 m, once a second of clip time
//   any other clip (e.g. "Bicycle_Racing_Animation-003")
//                                               pedalling: 1.3 crank turns per second of clip time; a clip at
//                                               speed 0 stands still, so the riders wait for "GO"
// Bikes and riders take the pedal phase from the nearest Animation at or above them; with none, their wheels
// and pedals turn with the distance the object travels.
//
// Animator flags (eng::Animator booleans) pose the object that carries the Animator and everything below it:
//   "LeftBend_02" / "RightBend_02"   lean 20 degrees to that side
//   "Acrobat_02"                     wheelie: the front rises 25 degrees about the rear wheel
//   "Acrobat_03"                     bunny hop with a full turn, over one second
//   "Disappointment_01"              the rider slumps over the bars and stops pedalling
//   "RideLoop_Medium_01"             the normal riding pose
// Poses ease in and out over about a fifth of a second.
#include <string_view>
#include <unordered_map>

#include "platform/engine/Math.h"
#include "platform/render/MeshCatalogue.h"

namespace eng {
class Animation;
class Animator;
}  // namespace eng

namespace render {

// What an Animator's flags make of its object, eased over real time.
struct FlagPose {
    float lean = 0.f;     // radians, positive to the left
    float wheelie = 0.f;  // radians
    float slump = 0.f;    // 0..1
    float trickTime = -1.f;  // seconds into a hop; < 0: none
};

void StepFlagPose(const eng::Animator& animator, FlagPose& pose, float dt);
// The motion of the Animator's object, about its origin.
eng::Mat4 FlagPoseMatrix(const FlagPose& pose);

enum class ClipMotion { Pedal, Spin, Bob };
ClipMotion MotionOfClip(std::string_view clipName);

// The motion an Animation gives its own object (spin, bob), and whether it is a pedalling clip with a phase.
struct ClipPose {
    eng::Mat4 object{1.f};
    bool pedals = false;
    float pedalPhase = 0.f;  // radians of crank turn
};
ClipPose PoseOfAnimation(const eng::Animation& animation);

// Where the pedal phase of an object comes from when no Animation drives it: the distance it rode.
float PhaseFromDistance(float metres);

// The model-space matrix of one part at a pedal phase, for a rider slumped by `slump`, at `seconds` of time.
eng::Mat4 PartMatrix(const ModelPart& part, float pedalPhase, float slump, float seconds);

// What a scene's poses carry from one draw to the next: each Animator's flags eased over real time, and how far
// each pedalling model rode.
class PoseTracker {
public:
    void StepFlags(const eng::Animator& animator, float dt) { StepFlagPose(animator, flags_[&animator], dt); }
    // The eased pose of an Animator stepped before, or nullptr.
    const FlagPose* FlagsOf(const eng::Animator& animator) const;
    // The metres ridden by what `key` stands for, now that it is at `position` (the first call counts nothing).
    float Ride(const void* key, eng::Vec3 position);
    void Clear();

private:
    struct Ridden {
        eng::Vec3 last{0.f};
        float metres = 0.f;
    };
    std::unordered_map<const eng::Animator*, FlagPose> flags_;
    std::unordered_map<const void*, Ridden> rides_;
};

}  // namespace render
