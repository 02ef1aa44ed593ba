// The clips made in code, and the sound output draining the audio sources (silent or on a null device).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/ClipSynth.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"

namespace {

TEST(ClipSynth, NamesAndWordsGiveTheirClips) {
    struct Case {
        const char* name;
        const char* canonical;
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {{"CrowdCheer", "CrowdCheer", 3.f, 4.f}, {"countdown_tick", "CountdownTick", 0.05f, 0.2f},
                          {"HurryUp", "HurryUp", 0.5f, 1.f},       {"Time_Up_Buzzer", "TimeUp", 1.f, 1.5f},
                          {"RaceIntro", "Intro", 2.f, 3.f},        {"Go", "Go", 0.3f, 0.6f},
                          {"coinPickup", "Coin", 0.2f, 0.5f},      {"ButtonClick", "Click", 0.01f, 0.1f}};
    for (const auto& c : cases) {
        EXPECT_EQ(audio::CanonicalClip(c.name), c.canonical) << c.name;
        audio::Clip clip;
        ASSERT_TRUE(audio::SynthesizeClip(c.name, clip)) << c.name;
        EXPECT_GE(clip.seconds(), c.minSeconds) << c.name;
        EXPECT_LE(clip.seconds(), c.maxSeconds) << c.name;
        int peak = 0;
        for (int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << c.name << " is silent";
    }
    audio::Clip none;
    EXPECT_FALSE(audio::SynthesizeClip("Thunder", none));
    EXPECT_EQ(audio::CanonicalClip("Thunder"), "");
}

// The crowd loop joins without a click: its last sample is close to its first.
TEST(ClipSynth, CrowdLoopHasNoSeam) {
    audio::Clip crowd;
    ASSERT_TRUE(audio::SynthesizeClip("CrowdCheer", crowd));
    EXPECT_TRUE(crowd.loopable);
    EXPECT_LT(std::abs(crowd.samples.front() - crowd.samples.back()), 6000);
}

// Played clips are drained and recorded; a looping source plays until its component is switched off.
TEST(AudioOutput, DrainsSourcesAndStopsLoopsWhenSwitchedOff) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    for (bool tryDevice : {false, true}) {
        eng::RegisterMediaComponents();
        eng::Engine engine;
        eng::AudioSource* crowd = nullptr;
        eng::AudioSource* timer = nullptr;
        engine.RegisterScene("S", [&](eng::Scene& s) {
            crowd = &s.CreateObject("Crowd").Attach<eng::AudioSource>();
            crowd->clip.name = "CrowdCheer";
            crowd->loop = true;
            timer = &s.CreateObject("Timer").Attach<eng::AudioSource>();
        });
        engine.LoadScene("S");
        audio::AudioOutput out;
        std::string why;
        if (tryDevice) out.Open(why);  // a null device, or silent if even that is missing: both are fine
        crowd->Play();
        timer->PlayOnce({"HurryUp"});
        timer->PlayOnce({"Thunder"});
        engine.Frame();
        out.PlayPending(engine);
        EXPECT_TRUE(timer->pending.empty());
        EXPECT_TRUE(crowd->pending.empty());
        EXPECT_EQ(out.loopsPlaying(), 1u);
        const std::vector<std::string> started{"CrowdCheer", "HurryUp", "Thunder"};  // in the order of the objects
        EXPECT_EQ(out.started(), started);
        crowd->setEnabled(false);
        out.PlayPending(engine);
        EXPECT_EQ(out.loopsPlaying(), 0u);
    }
}

}  // namespace
