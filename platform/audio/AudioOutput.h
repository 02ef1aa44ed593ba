#pragma once
// Sound output through OpenAL. After each logic frame the driver calls PlayPending(): every audio source's `pending`
// clips are drained and played; a looping source that is playing keeps its clip going until it is stopped,
// disabled or its object hidden (the crowd falls silent when its source is switched off). With no audio device
// the output is silent: it still drains and records, and is never an error.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/ClipSynth.h"

namespace eng {
class Engine;
class AudioSource;
}  // namespace eng

namespace audio {

class AudioOutput {
public:
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the default device; false means silent, and `why` says so in one line.
    bool Open(std::string& why);
    bool silent() const { return device_ == nullptr; }

    void PlayPending(eng::Engine& engine);
    // Stops every sound of the scene that was left.
    void OnSceneChanged();

    // Every clip started, by the name the scene gave, oldest first (at most the last 256).
    const std::vector<std::string>& started() const { return started_; }
    std::size_t loopsPlaying() const { return loops_.size(); }

private:
    unsigned BufferFor(const std::string& name);  // 0: a name that stands for no sound
    void PlayOnce(unsigned buffer, float volume);
    void Record(const std::string& name);

    void* device_ = nullptr;   // ALCdevice
    void* context_ = nullptr;  // ALCcontext
    std::map<std::string, unsigned> buffers_;
    std::vector<unsigned> voices_;                       // one-shot sources
    std::map<const eng::AudioSource*, unsigned> loops_;  // looping sources by the component they play for
    std::vector<std::string> started_;
};

}  // namespace audio
