/*
 * Builds the game's sounds from arithmetic instead of audio files. A requested name is matched to
 * a row of kClips, and that row's function fills a float buffer with tones or filtered noise.
 * Store then turns the buffer into 16-bit samples, and StoreLoop first joins the end to the
 * beginning for clips that repeat. Nothing is kept between calls, and the noise starts from a
 * fixed seed, so a name gives the same samples each time.
 */
#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace audio {

namespace {

constexpr float kTwoPi = 6.2831853f;

// Deterministic noise, so a clip is the same every run.
struct Noise {
    // The seed must not be zero: the shifts and xors would then yield zero for ever and the noise
    // would be a constant -1. From a non-zero state they never reach zero.
    uint32_t s = 0x12345678u;
    float Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Maps the 32-bit state onto -1 to 1; a state of 0x80000000 gives 0.
        return static_cast<float>(s) / 2147483648.f - 1.f;
    }
};

void Store(const std::vector<float>& f, Clip& out, float gain) {
    out.samples.resize(f.size());
    for (std::size_t i = 0; i < f.size(); ++i)
        out.samples[i] = static_cast<int16_t>(std::clamp(f[i] * gain, -1.f, 1.f) * 32767.f);
}

// Starts as silence because Tone adds to what is there, which lets notes overlap.
std::vector<float> Buffer(float seconds) { return std::vector<float>(static_cast<std::size_t>(seconds * kSampleRate), 0.f); }

// A tone with a fast attack and an exponential decay, added into `f` from `start` seconds.
void Tone(std::vector<float>& f, float start, float length, float hz, float decay, float amp, bool square = false) {
    const auto s0 = static_cast<std::size_t>(start * kSampleRate);
    const auto n = static_cast<std::size_t>(length * kSampleRate);
    // A tone that would run past the buffer is cut off; the buffer never grows.
    for (std::size_t i = 0; i < n && s0 + i < f.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        float v = std::sin(kTwoPi * hz * t);
        // Six parts square wave and four parts sine an octave higher, so the peak stays within 1.
        if (square) v = (v > 0.f ? 1.f : -1.f) * 0.6f + 0.4f * std::sin(kTwoPi * hz * 2.f * t);
        // Three factors: a 4 ms rise, the decay, and a fall to zero over the last 10 ms. Without
        // the first and last the tone would begin or stop with a click. At 2 ms the rise stands at
        // 0.5.
        const float env = std::min(t / 0.004f, 1.f) * std::exp(-decay * t) * std::min((length - t) / 0.01f, 1.f);
        f[s0 + i] += v * env * amp;
    }
}

// Blends the last `fade` samples into the head, so the loop has no seam, and stores it as a loop.
void StoreLoop(std::vector<float>& f, std::size_t fade, Clip& out) {
    // At i = 0 the head takes the first sample of the tail, the very one that followed the last
    // sample kept, so the wrap carries on smoothly; by the end of the fade the head is itself
    // again. The buffer must be longer than `fade`, as the index is an unsigned subtraction.
    for (std::size_t i = 0; i < fade; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(fade);
        f[i] = f[i] * k + f[f.size() - fade + i] * (1.f - k);
    }
    f.resize(f.size() - fade);
    Store(f, out, 0.8f);
    out.loopable = true;
}

void MakeCrowd(Clip& out) {
    auto f = Buffer(4.f);
    Noise noise;
    // Band-limited noise swelling and falling, with a few voices rising over it.
    float lp = 0.f, lp2 = 0.f;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        // Each filter moves a fraction of the way to its input per sample. Taking part of the
        // slower lp2 away from lp thins out the low end and leaves a middle band.
        lp += (noise.Next() - lp) * 0.18f;
        lp2 += (lp - lp2) * 0.5f;
        // Stays between 0.2 and 0.9. Over the 4 second buffer the slow wave makes one cycle and
        // the quick one three.
        const float swell = 0.55f + 0.25f * std::sin(kTwoPi * t / 4.f) + 0.1f * std::sin(kTwoPi * t * 0.75f);
        f[i] = (lp - lp2 * 0.6f) * swell * 2.2f;
    }
    // Seven voices start half a second apart, from 0.3 to 3.3 s, with base pitches cycling through
    // 380, 440 and 500 Hz. The last one ends with the buffer at 4 s.
    for (int v = 0; v < 7; ++v) {
        const float start = 0.3f + 0.5f * static_cast<float>(v);
        const float base = 380.f + 60.f * static_cast<float>(v % 3);
        const auto s0 = static_cast<std::size_t>(start * kSampleRate);
        for (std::size_t i = 0; i < static_cast<std::size_t>(0.7f * kSampleRate) && s0 + i < f.size(); ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            const float hz = base * (1.f + 0.35f * t);
            // Since hz itself grows with t, the pitch heard climbs twice as fast as hz: a 380 Hz
            // voice ends near 566 Hz. The half sine starts and ends each voice at silence.
            f[s0 + i] += std::sin(kTwoPi * hz * t) * std::sin(3.14159f * t / 0.7f) * 0.06f;
        }
    }
    // The fifth of a second used for the blend is removed, leaving a loop of 3.8 s.
    StoreLoop(f, kSampleRate / 5, out);
}

void MakeTick(Clip& out) {
    auto f = Buffer(0.09f);
    Tone(f, 0.f, 0.09f, 1200.f, 45.f, 0.9f);
    Store(f, out, 0.9f);
}

void MakeGo(Clip& out) {
    auto f = Buffer(0.5f);
    Tone(f, 0.f, 0.5f, 1568.f, 4.f, 0.7f);
    Tone(f, 0.f, 0.5f, 784.f, 4.f, 0.3f);
    Store(f, out, 0.9f);
}

void MakeHurry(Clip& out) {
    auto f = Buffer(0.9f);
    // Notes alternate 880 and 660 Hz every 0.22 s and last 0.18 s, so 0.04 s of silence separates
    // them; the fourth ends at 0.84 s.
    for (int i = 0; i < 4; ++i) Tone(f, 0.22f * static_cast<float>(i), 0.18f, i % 2 ? 660.f : 880.f, 3.f, 0.5f, true);
    Store(f, out, 0.8f);
}

void MakeTimeUp(Clip& out) {
    auto f = Buffer(1.2f);
    float phase = 0.f;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float hz = 440.f * std::pow(0.5f, t / 1.2f);
        // The phase is summed step by step because the pitch keeps falling, from 440 Hz to 220 Hz
        // at the end and about 311 Hz halfway. Using hz * t instead would bend the pitch further
        // than hz says.
        phase += hz / kSampleRate;
        const float saw = 2.f * (phase - std::floor(phase)) - 1.f;
        f[i] = saw * 0.5f * std::min(t / 0.01f, 1.f) * std::min((1.2f - t) / 0.1f, 1.f);
    }
    Store(f, out, 0.8f);
}

void MakeIntro(Clip& out) {
    auto f = Buffer(2.4f);
    const std::array<float, 5> notes{523.25f, 659.25f, 783.99f, 1046.5f, 1318.5f};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const float start = 0.18f * static_cast<float>(i);
        // The last note rings for 1.5 s from 0.72 s and so ends at 2.22 s, inside the buffer. The
        // others last 0.3 s but start 0.18 s apart, so neighbours overlap.
        const float len = i + 1 == notes.size() ? 1.5f : 0.3f;
        Tone(f, start, len, notes[i], i + 1 == notes.size() ? 1.8f : 6.f, 0.35f, true);
        Tone(f, start, len, notes[i] * 0.5f, 3.f, 0.2f);
    }
    Store(f, out, 0.8f);
}

void MakeCoin(Clip& out) {
    auto f = Buffer(0.35f);
    Tone(f, 0.f, 0.08f, 988.f, 10.f, 0.5f, true);
    // Begins 0.01 s before the first note ends, so their fades cross without a gap.
    Tone(f, 0.07f, 0.28f, 1319.f, 9.f, 0.5f, true);
    Store(f, out, 0.7f);
}

void MakeClick(Clip& out) {
    auto f = Buffer(0.035f);
    Tone(f, 0.f, 0.035f, 2200.f, 120.f, 0.6f);
    Store(f, out, 0.8f);
}

// Rushing air: low-passed noise with a slow gust, seamless as a loop.
void MakeWind(Clip& out) {
    auto f = Buffer(3.f);
    Noise noise;
    float lp = 0.f, lp2 = 0.f;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        // A smaller step than the crowd's 0.18 filters more of the high end away, which makes a
        // duller rush.
        lp += (noise.Next() - lp) * 0.06f;
        lp2 += (lp - lp2) * 0.06f;
        const float gust = 0.7f + 0.3f * std::sin(kTwoPi * t / 3.f);
        f[i] = (lp - lp2 * 0.3f) * gust * 3.f;
    }
    StoreLoop(f, kSampleRate / 4, out);
}

// A winner's flourish: a rising arpeggio and a held major chord.
void MakeVictory(Clip& out) {
    auto f = Buffer(1.8f);
    const std::array<float, 4> run{523.25f, 659.25f, 783.99f, 1046.5f};
    for (std::size_t i = 0; i < run.size(); ++i) Tone(f, 0.09f * static_cast<float>(i), 0.14f, run[i], 8.f, 0.32f, true);
    // The chord enters at 0.4 s, just as the last note of the run is fading out, and fills the
    // rest of the buffer. Its four tones have a low amplitude because they add up to as much as
    // 0.64.
    for (float hz : {523.25f, 659.25f, 783.99f, 1046.5f}) Tone(f, 0.4f, 1.4f, hz, 1.6f, 0.16f, true);
    Store(f, out, 0.8f);
}

struct ClipRow {
    std::string_view name;
    // Must be lower case, as Find lowers the name before it searches for them.
    std::array<std::string_view, 3> words;
    void (*make)(Clip&);
};
// Row order decides when several words fit: "Button_Tick" becomes CountdownTick because that row
// comes before Click.
constexpr std::array kClips{
    ClipRow{"CrowdCheer", {"cheer", "crowd", "audience"}, MakeCrowd},
    ClipRow{"CountdownTick", {"tick", "beep", ""}, MakeTick},
    ClipRow{"HurryUp", {"hurry", "warn", ""}, MakeHurry},
    ClipRow{"TimeUp", {"timeup", "time_up", "buzz"}, MakeTimeUp},
    ClipRow{"Intro", {"intro", "fanfare", ""}, MakeIntro},
    ClipRow{"Go", {"", "", ""}, MakeGo},
    ClipRow{"Coin", {"coin", "", ""}, MakeCoin},
    ClipRow{"Click", {"click", "button", ""}, MakeClick},
    ClipRow{"Wind", {"wind", "", ""}, MakeWind},
    ClipRow{"Victory", {"victory", "winner", ""}, MakeVictory},
};

// Tries exact names over the whole table first, so a word in an earlier row cannot capture another
// row's own name. Only then does it look for words inside the lowered name: "ui_button_press"
// finds Click. Empty words are skipped, since an empty string is found in any name.
const ClipRow* Find(std::string_view name) {
    for (const auto& row : kClips)
        if (row.name == name) return &row;
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& row : kClips)
        for (std::string_view w : row.words)
            if (!w.empty() && lower.find(w) != std::string::npos) return &row;
    return nullptr;
}

}  // namespace

// The view refers to the static table and not to the argument, so it outlives the string passed
// in; it is empty for an unknown name.
std::string_view CanonicalClip(std::string_view name) {
    const ClipRow* row = Find(name);
    return row ? row->name : std::string_view{};
}

bool SynthesizeClip(std::string_view name, Clip& out) {
    const ClipRow* row = Find(name);
    if (!row) return false;
    // Store does not touch loopable, so a Clip reused after a loop is reset here to lose that
    // mark. An unknown name returns earlier and leaves `out` as it was.
    out = Clip{};
    row->make(out);
    return true;
}

}  // namespace audio
