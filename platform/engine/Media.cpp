/*
 * Holds playback state for animation and sound as plain data, and registers the media and collider
 * types with their settable fields. Animation keeps one state per clip name: Play gives a single
 * state full weight, and Tick moves the weighted ones forward by the frame step. AudioSource makes
 * no sound itself; it appends clip names to two lists, one a lasting record and one to be drained.
 */
#include "platform/engine/Media.h"

#include "platform/engine/Engine.h"

namespace eng {

void Animation::EnsureStates() {
    // Compares counts only: renaming a clip in place keeps the old states. A rebuild resets every
    // time and weight, and ends pointers handed out by operator[].
    if (states_.size() == clips.size()) return;
    states_.clear();
    for (const auto& c : clips) states_.push_back({c, 1.f, 0.f, 0.f});
}

void Animation::Wake() {
    EnsureStates();
    if (playAutomatically && !clip.empty()) Play(clip);
}

void Animation::Tick() {
    const float dt = engine().time().frameStep();
    for (auto& s : states_)
        if (s.weight > 0.f) s.time += dt * s.speed;
}

AnimationClipState* Animation::operator[](std::string_view name) {
    EnsureStates();
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animation::Play(std::string_view name) {
    AnimationClipState* s = (*this)[name];
    if (!s) return false;
    for (auto& o : states_) o.weight = 0.f;
    s->weight = 1.f;
    // Playing the current clip again keeps its time; switching from "walk" to "run" starts "run"
    // at 0.
    if (playing_ != name) s->time = 0.f;
    playing_ = name;
    return true;
}

void Animation::CrossFade(std::string_view name, float) {
    // Headless there is nothing to blend; the renderer eases between poses on its own.
    if (playing_ != name) Play(name);
}

void Animator::SetFlag(std::string_view name, bool v) {
    auto it = params_.find(std::string(name));
    if (it != params_.end()) it->second = v;
    else params_.emplace(std::string(name), v);
}

bool Animator::Flag(std::string_view name) const {
    auto it = params_.find(std::string(name));
    return it != params_.end() && it->second;
}

void AudioSource::Enabled() {
    // Runs at every showing, but playing_ stays true through hiding, so the clip is queued again
    // only after Stop.
    if (playOnAwake && !playing_) Play();
}

void AudioSource::Play() {
    playing_ = true;
    if (!clip.empty()) {
        played.push_back(clip.name);
        pending.push_back(clip.name);
    }
}

// Leaves playing_ alone, so a one-off sound neither shows in isPlaying nor blocks play on awake.
void AudioSource::PlayOnce(const AudioClip& c) {
    if (c.empty() || !enabledAndShown()) return;
    played.push_back(c.name);
    pending.push_back(c.name);
}

void RegisterMediaComponents() {
    auto& r = TypeRegistry::Global();
    r.Add<Animation>("Animation").Field("clips", &Animation::clips).Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically);
    r.Add<Animator>("Animator");
    r.Add<AudioSource>("AudioSource").Field("clip", &AudioSource::clip).Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("loop", &AudioSource::loop).Field("volume", &AudioSource::volume);
    r.Add<Camera>("Camera").Field("depth", &Camera::depth).Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip).Field("farClip", &Camera::farClip).Field("clearColor", &Camera::clearColor);
    r.Add<MeshRenderer>("MeshRenderer").Field("mesh", &MeshRenderer::mesh).Field("material", &MeshRenderer::material)
        .Field("color", &MeshRenderer::color).Field("size", &MeshRenderer::size);
    r.Add<BoxCollider>("BoxCollider").Field("isTrigger", &Collider::isTrigger, &Collider::setTrigger)
        .Field("center", &Collider::center, &Collider::setCenter)
        .Field("size", &BoxCollider::size, &BoxCollider::setSize);
    r.Add<SphereCollider>("SphereCollider").Field("isTrigger", &Collider::isTrigger, &Collider::setTrigger)
        .Field("center", &Collider::center, &Collider::setCenter)
        .Field("radius", &SphereCollider::radius, &SphereCollider::setRadius);
}

}  // namespace eng
