#pragma once
// The game's sounds, made in code from the clip names the scenes give (eng::AudioClip::name).
//
//   "CrowdCheer"     crowd cheering, a 4 s loop          "CountdownTick"  short high tick
//   "HurryUp"        two-tone warning, four beeps        "TimeUp"         falling buzzer
//   "Intro"          a short fanfare                     "Go"             long bright beep
//   "Coin"           two-note ding                       "Click"          button click
//   "Wind"           rushing air, a 2.75 s loop          "Victory"        a winner's flourish
// Other names are matched by a word they hold (case-insensitive): "cheer"/"crowd" -> CrowdCheer,
// "tick"/"beep" -> CountdownTick, "hurry"/"warn" -> HurryUp, "timeup"/"time_up"/"buzz" -> TimeUp,
// "intro"/"fanfare" -> Intro, "coin" -> Coin, "click"/"button" -> Click, "wind" -> Wind,
// "victory"/"winner" -> Victory. Anything else is silent.
#include <cstdint>
#include <string_view>
#include <vector>

namespace audio {

constexpr int kSampleRate = 44100;

struct Clip {
    std::vector<int16_t> samples;  // mono
    bool loopable = false;
    float seconds() const { return static_cast<float>(samples.size()) / kSampleRate; }
};

// The canonical name a clip name stands for ("" if none).
std::string_view CanonicalClip(std::string_view name);
// Makes the clip; false for a name that stands for no sound.
bool SynthesizeClip(std::string_view name, Clip& out);

}  // namespace audio
