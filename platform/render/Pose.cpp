/*
 * Turns animator flags, clip states and distance ridden into the matrices that pose a model.
 * StepFlagPose eases a stored FlagPose towards what the flags ask for, and FlagPoseMatrix makes a
 * motion of the whole object from it. PoseOfAnimation yields object motions and a crank phase;
 * PhaseFromDistance yields the same kind of phase from metres. PartMatrix then places a single
 * part from phase and slump. PoseTracker keeps the state between draws, so an Animator must be
 * stepped before FlagsOf can find its pose.
 */
#include "platform/render/Pose.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/Media.h"

namespace render {

using eng::Mat4;
using eng::Vec3;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kPedalTurnsPerSecond = 1.3f;
constexpr float kWheelTurnsPerCrank = 2.6f;
constexpr float kEaseRate = 12.f;  // per second
constexpr float kHopSeconds = 1.f;

// Angles are in radians: 0.35 is about 20 degrees, 0.44 about 25. A flag without a row leaves the
// pose neutral.
struct FlagRow {
    std::string_view flag;
    float lean, wheelie, slump;
    bool hop;
};
constexpr std::array kFlags{
    FlagRow{"LeftBend_02", 0.35f, 0.f, 0.f, false},
    FlagRow{"RightBend_02", -0.35f, 0.f, 0.f, false},
    FlagRow{"Acrobat_02", 0.f, 0.44f, 0.f, false},
    FlagRow{"Acrobat_03", 0.f, 0.f, 0.f, true},
    FlagRow{"Disappointment_01", 0.f, 0.f, 1.f, false},
};

struct ClipRow {
    std::string_view keyword;
    ClipMotion motion;
};
constexpr std::array kClips{
    ClipRow{"Spin", ClipMotion::Spin}, ClipRow{"Turn", ClipMotion::Spin}, ClipRow{"Rotate", ClipMotion::Spin},
    ClipRow{"Bob", ClipMotion::Bob},   ClipRow{"Float", ClipMotion::Bob}, ClipRow{"Hover", ClipMotion::Bob},
};

// Exponential approach, so the result depends on the time passed and not on how many frames it was
// cut into. At dt = 1/60 a step covers 1 - e^-0.2, about 18% of the gap.
float Ease(float current, float target, float dt) {
    return current + (target - current) * (1.f - std::exp(-kEaseRate * dt));
}

Mat4 RotX(float a) { return glm::rotate(Mat4(1.f), a, Vec3(1, 0, 0)); }

// Hip-to-pedal leg solution in the bike's side plane: the thigh and shin angles about X (0 = straight down,
// negative = forward), with the knee ahead of the line from hip to foot.
void SolveLeg(Vec3 hip, Vec3 foot, float& thighAngle, float& shinAngle) {
    using G = BikeGeometry;
    const float dy = foot.y - hip.y, dz = foot.z - hip.z;
    float d = std::sqrt(dy * dy + dz * dz);
    // Keeps hip, knee and foot a real triangle even when the foot is out of reach, and keeps the
    // division by d below away from zero.
    d = std::clamp(d, std::abs(G::kThigh - G::kShin) + 1e-3f, G::kThigh + G::kShin - 1e-3f);
    // Negated so that a foot straight below the hip gives 0 and one ahead of it (+Z) a negative
    // angle, matching how RotX swings a limb that hangs along -Y.
    const float line = std::atan2(-dz, -dy);
    const float cosHip = (G::kThigh * G::kThigh + d * d - G::kShin * G::kShin) / (2.f * G::kThigh * d);
    // The law of cosines gives the angle at the hip; subtracting it picks, of the two possible
    // knees, the one in front.
    thighAngle = line - std::acos(std::clamp(cosHip, -1.f, 1.f));
    const float ky = hip.y - G::kThigh * std::cos(thighAngle), kz = hip.z - G::kThigh * std::sin(thighAngle);
    shinAngle = std::atan2(-(foot.z - kz), -(foot.y - ky));
}

}  // namespace

void StepFlagPose(const eng::Animator& animator, FlagPose& pose, float dt) {
    float lean = 0.f, wheelie = 0.f, slump = 0.f;
    bool hop = false;
    for (const auto& row : kFlags)
        if (animator.Flag(row.flag)) {
            // Angles of flags set together add up, so both bends at once cancel (0.35 - 0.35 = 0).
            // Slump takes the largest instead, which keeps it within 0..1.
            lean += row.lean;
            wheelie += row.wheelie;
            slump = std::max(slump, row.slump);
            hop = hop || row.hop;
        }
    pose.lean = Ease(pose.lean, lean, dt);
    pose.wheelie = Ease(pose.wheelie, wheelie, dt);
    pose.slump = Ease(pose.slump, slump, dt);
    // The first step with the flag set starts the clock at 0 and later ones add dt. It runs on
    // while the flag stays set; clearing the flag puts it back to -1, so the next set starts a new
    // hop.
    if (hop) pose.trickTime = pose.trickTime < 0.f ? 0.f : pose.trickTime + dt;
    else pose.trickTime = -1.f;
}

Mat4 FlagPoseMatrix(const FlagPose& pose) {
    Mat4 m(1.f);
    if (pose.trickTime >= 0.f) {
        // Held at 1 once the hop is over, where the height is back to about 0 and the turn is
        // complete, so a flag left on shows no further motion. Halfway, u = 0.5 gives 0.7 up and
        // half a turn.
        const float u = std::min(pose.trickTime / kHopSeconds, 1.f);
        const float turn = u * u * (3.f - 2.f * u);
        m = glm::translate(m, Vec3(0, 0.7f * std::sin(kPi * u), 0));
        m = glm::rotate(m, 2.f * kPi * turn, Vec3(0, 1, 0));
    }
    if (pose.wheelie != 0.f) {
        const Vec3 rear(0, 0, BikeGeometry::kRearAxleZ);
        // Turning about the rear axle rather than the origin keeps the rear wheel in place while
        // the front, at +Z, rises.
        m = glm::translate(m, rear) * RotX(-pose.wheelie) * glm::translate(Mat4(1.f), -rear);
    }
    // Multiplied in last, so it acts on the model first: the lean is about the bike's own long
    // axis, and the wheelie, turn and lift carry it along.
    if (pose.lean != 0.f) m = glm::rotate(m, pose.lean, Vec3(0, 0, 1));
    return m;
}

ClipMotion MotionOfClip(std::string_view name) {
    // The first matching row wins and case counts: a name with both "Bob" and "Turn" spins.
    for (const auto& row : kClips)
        if (name.find(row.keyword) != std::string_view::npos) return row.motion;
    return ClipMotion::Pedal;
}

ClipPose PoseOfAnimation(const eng::Animation& animation) {
    ClipPose pose;
    for (const auto& state : animation.states()) {
        // Weight only switches a state on or off; it doesn't scale the motion. Spins and bobs of
        // several states combine, while the last pedalling state sets the phase.
        if (state.weight <= 0.f) continue;
        switch (MotionOfClip(state.name)) {
            case ClipMotion::Spin:
                pose.object = glm::rotate(pose.object, glm::radians(45.f * state.time), Vec3(0, 1, 0));
                break;
            case ClipMotion::Bob:
                pose.object = glm::translate(pose.object, Vec3(0, 0.15f * std::sin(2.f * kPi * state.time), 0));
                break;
            case ClipMotion::Pedal:
                pose.pedals = true;
                pose.pedalPhase = 2.f * kPi * kPedalTurnsPerSecond * state.time;
                break;
        }
    }
    return pose;
}

// PartMatrix turns the wheels by phase * kWheelTurnsPerCrank, which comes back to metres / radius,
// so they roll without slipping.
float PhaseFromDistance(float metres) { return metres / (BikeGeometry::kWheelRadius * kWheelTurnsPerCrank); }

Mat4 PartMatrix(const ModelPart& part, float phase, float slump, float seconds) {
    using G = BikeGeometry;
    const Mat4 at = glm::translate(Mat4(1.f), part.pivot);
    switch (part.role) {
        case PartRole::Body: return at;
        case PartRole::RearWheel:
        case PartRole::FrontWheel: return at * RotX(phase * kWheelTurnsPerCrank);
        case PartRole::Crank: return at * RotX(phase);
        case PartRole::Torso: return at * RotX(0.35f * slump);
        case PartRole::Head: {
            // The head follows the slumping torso round the hip, and drops a little more.
            const Vec3 hip = G::kHip;
            return glm::translate(Mat4(1.f), hip) * RotX(0.35f * slump) * glm::translate(Mat4(1.f), part.pivot - hip) *
                   RotX(0.5f * slump);
        }
        case PartRole::ThighLeft:
        case PartRole::ThighRight:
        case PartRole::ShinLeft:
        case PartRole::ShinRight: {
            const bool left = part.role == PartRole::ThighLeft || part.role == PartRole::ShinLeft;
            const float crank = left ? G::kCrankLength : -G::kCrankLength;
            // The sign of crank puts the two pedals half a turn apart. With w = 0 the crank arm is
            // only rotated, then added to the bottom bracket.
            const Vec3 foot = G::kBottomBracket + Vec3(RotX(phase) * eng::Vec4(0, crank, 0, 0)) + Vec3(0, 0.02f, 0);
            const Vec3 hip = G::kHip;
            float thigh = 0.f, shin = 0.f;
            SolveLeg(hip, foot, thigh, shin);
            const float x = left ? -G::kHipSide : G::kHipSide;
            if (part.role == PartRole::ThighLeft || part.role == PartRole::ThighRight)
                return glm::translate(Mat4(1.f), Vec3(x, hip.y, hip.z)) * RotX(thigh);
            // Must stay the same knee formula as in SolveLeg, or the shin would no longer start
            // where the thigh ends.
            const Vec3 knee(x, hip.y - G::kThigh * std::cos(thigh), hip.z - G::kThigh * std::sin(thigh));
            return glm::translate(Mat4(1.f), knee) * RotX(shin);
        }
        case PartRole::Spin: {
            const float pulse = 1.f + 0.15f * std::sin(seconds * 9.f);
            return at * glm::rotate(Mat4(1.f), seconds * 3.f, Vec3(0, 1, 0)) * glm::scale(Mat4(1.f), Vec3(pulse));
        }
    }
    return at;
}

const FlagPose* PoseTracker::FlagsOf(const eng::Animator& animator) const {
    // A plain lookup, so asking about an unknown Animator adds no entry.
    auto it = flags_.find(&animator);
    return it == flags_.end() ? nullptr : &it->second;
}

float PoseTracker::Ride(const void* key, Vec3 position) {
    auto [it, first] = rides_.try_emplace(key);
    Ridden& r = it->second;
    // Adds the length of the move whatever its direction, so riding backwards also counts up: a
    // step of (3, 0, 4) adds 5.
    if (!first) r.metres += glm::length(position - r.last);
    r.last = position;
    return r.metres;
}

void PoseTracker::Clear() {
    // Both maps are keyed by address, so an entry left behind could be taken up by a new object at
    // the same address.
    flags_.clear();
    rides_.clear();
}

}  // namespace render
