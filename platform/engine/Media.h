#pragma once
// Animation players, animators, audio sources, cameras and mesh renderers as data. The renderer and the sound
// output read them; headless, they only keep state and record what they were asked to do.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/MediaRefs.h"
#include "platform/engine/Object.h"
#include "platform/engine/TypeRegistry.h"

namespace eng {

template <>
struct FieldTraits<AudioClip> {
    static std::string Name() { return "clip"; }
    static void FromJson(const Json& j, AudioClip& v, const RefResolver&) {
        if (j.is_null()) v.name.clear();
        else if (j.is_string()) v.name = j.get<std::string>();
        else throw FieldError("expected a clip name, got " + j.dump());
    }
    static bool FromView(JsonView j, AudioClip& v, const RefResolver&) {
        if (j.is_null()) v.name.clear();
        else if (j.is_string()) v.name = j.string();
        else return false;
        return true;
    }
    static Json ToJson(const AudioClip& v) { return v.name.empty() ? Json(nullptr) : Json(v.name); }
};
template <>
struct FieldTraits<Material> {
    static std::string Name() { return "material"; }
    static void FromJson(const Json& j, Material& v, const RefResolver&) {
        if (!j.is_string()) throw FieldError("expected a material name, got " + j.dump());
        v.name = j.get<std::string>();
    }
    static bool FromView(JsonView j, Material& v, const RefResolver&) {
        if (!j.is_string()) return false;
        v.name = j.string();
        return true;
    }
    static Json ToJson(const Material& v) { return v.name; }
};

struct AnimationClipState {
    std::string name;
    float speed = 1.f;
    float time = 0.f;
    float weight = 0.f;
};

// Plays named clips; the renderer turns clip names and times into procedural motion.
class Animation : public Component {
public:
    std::vector<std::string> clips;  // names of the clips it holds (scene setting)
    std::string clip;                // the clip played automatically when it starts
    bool playAutomatically = true;

    void Wake() override;
    void Tick() override;
    AnimationClipState* operator[](std::string_view name);  // nullptr if it holds no such clip
    bool Play(std::string_view name);
    void CrossFade(std::string_view name, float fadeLength = 0.3f);
    const std::string& playing() const { return playing_; }
    const std::vector<AnimationClipState>& states() const { return states_; }

private:
    void EnsureStates();
    std::vector<AnimationClipState> states_;
    std::string playing_;
};

// Boolean parameters that a state machine would read; the renderer picks a pose from them.
class Animator : public Component {
public:
    void SetFlag(std::string_view name, bool v);
    bool Flag(std::string_view name) const;
    const std::unordered_map<std::string, bool>& parameters() const { return params_; }

private:
    std::unordered_map<std::string, bool> params_;
};

class AudioSource : public Component {
public:
    AudioClip clip;
    bool playOnAwake = false;
    bool loop = false;
    float volume = 1.f;

    void Enabled() override;
    void Play();
    void Stop() { playing_ = false; }
    void PlayOnce(const AudioClip& c);
    bool isPlaying() const { return playing_; }
    // Every clip it was asked to play, in order (what tests read; the sound output drains `pending`).
    std::vector<std::string> played;
    std::vector<std::string> pending;

private:
    bool playing_ = false;
};

class Camera : public Component {
public:
    float depth = 0.f;
    float fieldOfView = 60.f;
    float nearClip = 0.3f;
    float farClip = 1000.f;
    Vec4 clearColor{0.5f, 0.7f, 0.9f, 1.f};
};

class MeshRenderer : public Component {
public:
    std::string mesh;  // name of a procedural mesh
    Material material;
    Vec4 color{1.f};
    Vec3 size{1.f};  // mesh parameters the generator may read
};

void RegisterMediaComponents();

}  // namespace eng
