#pragma once
// A whole race on one small track, built in code: five opponents and the player's rider on lanes of a closed
// circle, the finish trigger just behind the grid, a lap marker before it, three boost pads, spinning coins,
// the countdown, the tournament tuning and the time limit. Shared by the race tests and the frame benchmark.
#include <cmath>
#include <string>
#include <vector>

#include "opponents/AIAnimator.h"
#include "opponents/KnockOutSpeedTornament.h"
#include "opponents/Knockout_Cycle.h"
#include "opponents/coinRotate.h"
#include "opponents/detect_collision.h"
#include "platform/engine/Media.h"
#include "platform/path/SplinePath.h"
#include "platform/ui/Ui.h"
#include "race/BombDisposeTimer.h"
#include "race/LapSystem.h"
#include "race/RaceTimeLimit.h"
#include "race/Start_timer.h"
#include "rider/PlayerAnimator1.h"

namespace race_test {

struct RaceField {
    std::vector<AIAnimator*> opponents;  // "Cycle 2" to "Cycle 6"
    PlayerAnimator1* player = nullptr;
    LapSystem* finish = nullptr;
    eng::Text* lapCounter = nullptr;
    Start_timer* countdown = nullptr;
    Knockout_Cycle* knockout = nullptr;
    std::vector<eng::SceneObject*> segments;
};

inline constexpr float kLaneRadius = 40.f;
inline constexpr float kLaneSpacing = 3.f;
inline constexpr float kGrid = 0.01f;  // the start, just past the finish line
// Quick-race speeds: one lap in about 90 to 100 s of the race.
inline constexpr float kOpponentSpeeds[] = {0.006f, 0.0062f, 0.0064f, 0.0065f, 0.0066f};
// Alone, the player's base pace loses; tapping through the race wins.
inline constexpr float kPlayerSpeed = 0.005f;

inline eng::Vec3 OnCircle(float radius, float fraction) {
    const float a = 6.2831853f * fraction;
    return {radius * std::cos(a), 0.f, radius * std::sin(a)};
}

inline eng::SplinePath& Lane(eng::Scene& s, int lane) {
    auto& path = s.CreateObject("Lane " + std::to_string(lane)).Attach<eng::SplinePath>();
    path.closed = true;
    const float radius = kLaneRadius + kLaneSpacing * static_cast<float>(lane);
    for (int i = 0; i < 24; ++i) path.nodes.push_back({OnCircle(radius, static_cast<float>(i) / 24.f), 0.f});
    return path;
}

inline eng::SceneObject& TriggerBox(eng::Scene& s, const std::string& name, eng::Vec3 at, eng::Vec3 size) {
    auto& o = s.CreateObject(name);
    o.transform.setLocalPosition(at);
    auto& box = o.Attach<eng::BoxCollider>();
    box.setTrigger(true);
    box.setSize(size);
    return o;
}

inline void BuildRaceField(eng::Scene& s, RaceField& f) {
    f = {};
    const char* const names[] = {"Cycle 2", "Cycle 3", "Cycle 4", "Cycle 5", "Cycle 6"};
    for (int i = 0; i < 5; ++i) {
        auto& path = Lane(s, i + 1);
        auto& o = s.CreateObject(names[i]);
        o.setTag("AICycle");
        o.transform.setLocalPosition(path.PositionAt(kGrid));
        o.Attach<eng::SphereCollider>();
        auto& a = o.Attach<AIAnimator>();
        a.spline = &path;
        a.wrapMode = eng::kWrapLoop;
        a.passedTime = kGrid;
        a.speed = kOpponentSpeeds[i];
        f.opponents.push_back(&a);
    }

    auto& playerLane = Lane(s, 0);
    auto& rider = s.CreateObject("Player Cycle");
    rider.setTag("bodies");
    rider.transform.setLocalPosition(playerLane.PositionAt(kGrid));
    rider.Attach<eng::SphereCollider>();
    f.player = &rider.Attach<PlayerAnimator1>();
    f.player->spline = &playerLane;
    f.player->wrapMode = eng::kWrapLoop;
    f.player->passedTime = kGrid;
    f.player->speed = kPlayerSpeed;
    auto& bar = s.CreateObject("Pedal bar");
    for (int i = 0; i < 5; ++i) f.segments.push_back(&s.CreateObject("Segment " + std::to_string(i), &bar));
    f.player->buttonArray = f.segments;
    for (int i = 0; i < 3; ++i) {
        auto& crowd = s.CreateObject("Crowd " + std::to_string(i));
        crowd.setTag("AudioCheer");
        crowd.Attach<eng::AudioSource>().loop = true;
    }

    // Across every lane at the start of the circle, thin along the direction of travel (+Z there).
    const float middle = kLaneRadius + kLaneSpacing * 2.5f;
    auto& line = TriggerBox(s, "Finish", {middle, 0.f, 0.f}, {kLaneSpacing * 7.f, 4.f, 0.6f});
    f.finish = &line.Attach<LapSystem>();
    f.lapCounter = &s.CreateObject("Lap counter").Attach<eng::Text>();
    f.finish->Lapcounter = f.lapCounter;
    TriggerBox(s, "Lap marker", OnCircle(kLaneRadius, 0.97f), {kLaneSpacing, 4.f, kLaneSpacing})
        .Attach<detect_collision>();

    f.knockout = &rider.Attach<Knockout_Cycle>();
    f.knockout->Dalmatian = &f.opponents[0]->object();
    f.knockout->Chart = &f.opponents[1]->object();
    f.knockout->dog1 = &f.opponents[2]->object();
    f.knockout->Dobermann = &f.opponents[3]->object();
    eng::SceneObject** effects[] = {&f.knockout->P_One, &f.knockout->P_two, &f.knockout->P_three};
    const char* const pads[] = {"Boost", "Boosttwo", "Boostthree"};
    for (int i = 0; i < 3; ++i) {
        TriggerBox(s, pads[i], OnCircle(kLaneRadius, 0.25f * static_cast<float>(i + 1)), {2.f, 4.f, 2.f});
        *effects[i] = &s.CreateObject(std::string("Flash ") + pads[i]);
        (*effects[i])->SetShown(false);
    }

    for (int i = 0; i < 12; ++i) {
        auto& coin = s.CreateObject("Coin " + std::to_string(i));
        coin.transform.setLocalPosition(OnCircle(kLaneRadius - 8.f, static_cast<float>(i) / 12.f));
        coin.Attach<eng::SphereCollider>();
        auto& spin = coin.Attach<coinRotate>();
        spin.isRotateY = true;
        spin.isRotateZ = i % 2 == 0;
    }

    auto& control = s.CreateObject("Race control");
    f.countdown = &control.Attach<Start_timer>();
    f.countdown->btntexture = &s.CreateObject("Tap to start");
    control.Attach<KnockOutSpeedTornament>();
    auto& limit = s.CreateObject("Time limit");
    auto& timer = limit.Attach<BombDisposeTimer>();
    limit.Attach<eng::AudioSource>();
    timer.countdownTotalText = &s.CreateObject("Time left").Attach<eng::Text>();
    limit.Attach<RaceTimeLimit>().secondsByLevel = {600.f};
}

}  // namespace race_test
