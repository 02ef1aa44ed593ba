/*
 * Turns what the scene's audio sources ask for into OpenAL playback. PlayPending walks the live
 * components: one-shots borrow a free source from a fixed pool, while each looping component owns
 * a source of its own in loops_ until a later walk finds it no longer looping. Synthesized buffers
 * are kept by clip name for the life of the object. Bookkeeping is the same without a device, with
 * 0 in place of a source id.
 */
#include "platform/audio/AudioOutput.h"

#include <al.h>
#include <alc.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"

namespace audio {

namespace {
constexpr std::size_t kVoices = 16;
constexpr std::size_t kRecordLimit = 256;
}  // namespace

AudioOutput::AudioOutput() = default;

// Order matters: OpenAL refuses to delete a buffer still attached to a source, so the sources go
// first. The context must stay current until the buffers are gone, and the device closes last.
AudioOutput::~AudioOutput() {
    if (!device_) return;
    for (auto& [src, id] : loops_) alDeleteSources(1, &id);
    if (!voices_.empty()) alDeleteSources(static_cast<ALsizei>(voices_.size()), voices_.data());
    for (auto& [name, id] : buffers_)
        if (id) alDeleteBuffers(1, &id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

bool AudioOutput::Open(std::string& why) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        why = "no audio device: the game runs silent";
        return false;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        why = "the audio device would not start: the game runs silent";
        return false;
    }
    // Stored only once the context is current, so after a failed Open device_ is still null,
    // silent() is true and the destructor has nothing to release.
    device_ = device;
    context_ = context;
    voices_.resize(kVoices);
    alGenSources(static_cast<ALsizei>(kVoices), voices_.data());
    return true;
}

// Names without a sound are stored as 0 too, so synthesis is tried once per name and not at each
// play.
unsigned AudioOutput::BufferFor(const std::string& name) {
    auto it = buffers_.find(name);
    if (it != buffers_.end()) return it->second;
    unsigned id = 0;
    Clip clip;
    if (SynthesizeClip(name, clip) && !clip.samples.empty()) {
        alGenBuffers(1, &id);
        // The size is in bytes, two for each mono sample: 1000 samples pass 2000.
        alBufferData(id, AL_FORMAT_MONO16, clip.samples.data(), static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)),
                     kSampleRate);
    }
    buffers_[name] = id;
    return id;
}

// Takes the first voice that is not playing, so finished voices are reused without cleanup. With
// 16 sounds running, a 17th is lost.
void AudioOutput::PlayOnce(unsigned buffer, float volume) {
    for (unsigned v : voices_) {
        ALint state = 0;
        alGetSourcei(v, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) continue;
        alSourcei(v, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcef(v, AL_GAIN, volume);
        alSourcei(v, AL_LOOPING, AL_FALSE);
        alSourcePlay(v);
        return;
    }
    // Every voice busy: this sound is dropped, as a phone's mixer would.
}

void AudioOutput::Record(const std::string& name) {
    // The oldest name leaves before the new one enters, so the list stays at 256 or fewer.
    if (started_.size() >= kRecordLimit) started_.erase(started_.begin());
    started_.push_back(name);
}

void AudioOutput::PlayPending(eng::Engine& engine) {
    if (!engine.hasScene()) return;
    std::map<const eng::AudioSource*, bool> liveLoops;
    for (const auto& obj : engine.scene().objects()) {
        if (obj->destroyed()) continue;
        for (const auto& c : obj->components()) {
            auto* src = dynamic_cast<eng::AudioSource*>(c.get());
            if (!src) continue;
            const bool on = src->enabledAndShown();
            const bool looping = src->loop && src->isPlaying() && on && !src->clip.empty();
            for (const std::string& name : src->pending) {
                // A looping source's own clip is the loop below, not a one-shot.
                if (looping && name == src->clip.name) continue;
                if (!on) continue;
                // Recorded ahead of the device check, so the history of started clips is the same
                // on a silent machine.
                Record(name);
                if (!device_) continue;
                if (unsigned b = BufferFor(name)) PlayOnce(b, src->volume);
            }
            // Cleared even when the source is off: its requests are dropped, not saved up to burst
            // out once it is enabled again.
            src->pending.clear();
            if (!looping) continue;
            liveLoops[src] = true;
            // A loop already running only follows the volume; starting it again each frame would
            // keep throwing it back to its beginning.
            if (loops_.count(src)) {
                if (device_) alSourcef(loops_[src], AL_GAIN, src->volume);
                continue;
            }
            Record(src->clip.name);
            unsigned id = 0;
            if (device_) {
                if (unsigned b = BufferFor(src->clip.name)) {
                    alGenSources(1, &id);
                    alSourcei(id, AL_BUFFER, static_cast<ALint>(b));
                    alSourcei(id, AL_LOOPING, AL_TRUE);
                    alSourcef(id, AL_GAIN, src->volume);
                    alSourcePlay(id);
                }
            }
            // Stored even when id is 0, so a loop without device or sound is recorded once and not
            // every frame, and loopsPlaying still counts it.
            loops_[src] = id;
        }
    }
    // Ends each loop the walk did not mark, whether its component was stopped, disabled, destroyed
    // or is gone. The keys are only compared as addresses, never dereferenced, so a component that
    // no longer exists does no harm here.
    for (auto it = loops_.begin(); it != loops_.end();) {
        if (liveLoops.count(it->first)) {
            ++it;
            continue;
        }
        if (device_ && it->second) {
            alSourceStop(it->second);
            alDeleteSources(1, &it->second);
        }
        it = loops_.erase(it);
    }
}

void AudioOutput::OnSceneChanged() {
    for (auto& [src, id] : loops_)
        if (device_ && id) {
            alSourceStop(id);
            alDeleteSources(1, &id);
        }
    // The keys are addresses from the scene being left; if kept, a new component placed at the
    // same address would pass for one already playing.
    loops_.clear();
}

}  // namespace audio
