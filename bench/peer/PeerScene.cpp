/*
 * Builds a race scene on a closed path, runs it for a given number of engine frames and reports
 * the wall time beside counts of what happened. Riders move themselves in the fixed step, while
 * gates and coins tally the colliders that enter their triggers. The tallies stay in the
 * components until the last frame, then are summed from the scene's objects, so the engine must
 * still hold the scene at that point.
 */
#include "bench/peer/PeerScene.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/engine/TypeRegistry.h"
#include "platform/path/SplinePath.h"
#include "platform/store/Store.h"

namespace peer {

namespace {

using namespace eng;

// The path must be set before Begin runs, because Begin places the rider straight away.
class PeerRider : public Component {
public:
    SplinePath* path = nullptr;
    float speed = 0.f;  // of the path per second
    float lane = 0.f;   // metres to the right of the path
    float progress = 0.f;

    void Begin() override { Place(); }
    void FixedTick() override {
        progress += engine().time().fixedStep() * speed;
        // Subtracting a lap instead of resetting to zero keeps the overshoot: 1.0004 becomes
        // 0.0004, so lap times do not drift. One subtraction is enough only while a step covers
        // less than a lap, and speed must not be negative.
        if (progress >= 1.f) progress -= 1.f;
        Place();
    }

private:
    // Kept between steps so that a lookup can start from the previous one; each rider needs its
    // own because they stand at different places.
    Path::Cursor cursor_;
    void Place() {
        Transform& t = transform();
        const Path::Pose pose = path->PoseAt(progress, cursor_);
        t.setRotation(pose.orientation);
        t.setPosition(pose.position + pose.right * lane);
    }
};

// The finish line and the lap markers: a box across the path that counts riders going in.
class PeerGate : public Component {
public:
    bool playerOnly = false;
    long entries = 0;
    void TriggerEntered(Collider& other) override {
        if (!playerOnly || other.object().HasTag("Player")) ++entries;
    }
};

class PeerCoin : public Component {
public:
    float degreesPerSecond = 90.f;
    std::string savedKey;  // empty: the coin keeps no key
    long entries = 0;

    // Made once here, so savedKey must be set before Begin; Tick then reuses the key every frame.
    void Begin() override { key_ = Store::Key(savedKey); }
    void Tick() override {
        transform().Rotate({0, 1, 0}, degreesPerSecond * engine().time().frameStep());
        if (!savedKey.empty()) {
            Store& store = engine().store();
            store.SetInt(key_, store.GetInt(key_) + 1);
        }
    }
    void TriggerEntered(Collider&) override { ++entries; }

private:
    Store::Key key_{std::string()};
};

class PeerClock : public Component {
public:
    bool flag = false;
    long flips = 0;
    long halfSeconds = 0;

    void Begin() override {
        // These names must match the methods added in RegisterPeerTypes. A minute of game time
        // gives about 6 flips and 120 counts.
        CallEvery("Flip", 10.f, 10.f);
        CallEvery("Count", 0.5f, 0.5f);
    }
    void Flip() {
        flag = !flag;
        ++flips;
    }
    void Count() { ++halfSeconds; }
};

void RegisterPeerTypes() {
    // The static initialiser runs once per process, so building the scene again does not add the
    // types twice.
    static const bool done = [] {
        TypeRegistry::Global().Add<PeerClock>("PeerClock").Method("Flip", &PeerClock::Flip).Method("Count", &PeerClock::Count);
        TypeRegistry::Global().Add<PeerRider>("PeerRider");
        TypeRegistry::Global().Add<PeerGate>("PeerGate");
        TypeRegistry::Global().Add<PeerCoin>("PeerCoin");
        return true;
    }();
    (void)done;
}

// A box across the path at `at`, 20 m wide, 1 m along the path and 4 m high.
void Gate(Scene& s, SplinePath& path, const std::string& name, float at, bool playerOnly) {
    SceneObject& o = s.CreateObject(name);
    o.transform.setRotation(path.OrientationAt(at));
    o.transform.setPosition(path.PositionAt(at));
    auto& box = o.Attach<BoxCollider>();
    box.setTrigger(true);
    // The size is in the box's own axes, so it lies across the path only because the object was
    // turned to the path's orientation above.
    box.setSize({20.f, 4.f, 1.f});
    o.Attach<PeerGate>().playerOnly = playerOnly;
}

}  // namespace

void BuildPeerScene(Scene& s) {
    RegisterPeerTypes();
    SceneObject& track = s.CreateObject("Track");
    auto& path = track.Attach<SplinePath>();
    path.closed = true;
    for (int i = 0; i < kNodes; ++i) {
        // The last node stops one step short of the first, since the closed path joins them: 8
        // nodes end at 315 degrees.
        const float a = 2.f * 3.14159265358979f * static_cast<float>(i) / kNodes;
        path.nodes.push_back({{kRadiusX * std::cos(a), 0.f, kRadiusZ * std::sin(a)}, 0.f});
    }

    for (int i = 0; i < kRiders; ++i) {
        SceneObject& o = s.CreateObject("Rider" + std::to_string(i));
        o.setTag(i == 0 ? "Player" : "Rider");
        o.Attach<SphereCollider>().setRadius(kRiderRadius);
        auto& rider = o.Attach<PeerRider>();
        // Runs from 0 to 1 over the riders, which needs at least two of them. Rider 0, the player,
        // gets kSlowest and the leftmost lane.
        const float f = static_cast<float>(i) / (kRiders - 1);
        // The track object owns the path, so it must outlive the riders.
        rider.path = &path;
        rider.speed = kSlowest + (kFastest - kSlowest) * f;
        rider.lane = -kLaneSpread + 2.f * kLaneSpread * f;
    }

    Gate(s, path, "Finish", 0.f, false);
    for (std::size_t i = 0; i < std::size(kMarkers); ++i) Gate(s, path, "LapMarker" + std::to_string(i + 1), kMarkers[i], true);

    // Coins evenly along the middle of the path; every fifth has a trigger, and ten others keep a key.
    int keys = 0;
    for (int i = 0; i < kCoins; ++i) {
        SceneObject& o = s.CreateObject("Coin" + std::to_string(i));
        // The half step keeps coins off the finish line: 100 coins would run from 0.005 to 0.995.
        const float at = (static_cast<float>(i) + 0.5f) / kCoins;
        o.transform.setPosition(path.PositionAt(at));
        auto& coin = o.Attach<PeerCoin>();
        // With 100 coins, 20 triggers and 10 keys, triggers fall on 0, 5, 10 and keys on 1, 11,
        // 21, so no coin gets both. Neither divisor may exceed kCoins, or the step becomes zero.
        if (i % (kCoins / kCoinsWithTriggers) == 0) {
            auto& sphere = o.Attach<SphereCollider>();
            sphere.setTrigger(true);
            sphere.setRadius(kCoinRadius);
        } else if (keys < kCoinsWithKeys && i % (kCoins / kCoinsWithKeys) == 1) {
            coin.savedKey = "PeerCoin" + std::to_string(i);
            ++keys;
        }
    }

    s.CreateObject("Clock").Attach<PeerClock>();
}

Counts CountsOf(Engine& engine) {
    Counts c;
    for (const auto& o : engine.scene().objects()) {
        if (auto* gate = o->Find<PeerGate>()) (gate->playerOnly ? c.markerEntries : c.finishEntries) += gate->entries;
        if (auto* coin = o->Find<PeerCoin>()) {
            c.coinEntries += coin->entries;
            if (!coin->savedKey.empty()) c.savedKeySum += engine.store().GetInt(coin->savedKey);
        }
        if (auto* clock = o->Find<PeerClock>()) {
            // Assigned, not added, because the scene has a single clock.
            c.flips = clock->flips;
            c.halfSeconds = clock->halfSeconds;
            c.flag = clock->flag;
        }
    }
    return c;
}

Run RunPeerScene(long frames) {
    Engine engine;
    engine.RegisterScene("Peer", BuildPeerScene);
    engine.LoadScene("Peer");
    Run run;
    run.frames = frames;
    // Timing starts after the scene has loaded and stops before the counts are gathered, so it
    // covers frames only.
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < frames; ++i) engine.Frame();
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.counts = CountsOf(engine);
    return run;
}

std::string Describe(const Run& run) {
    char buf[512];
    const Counts& c = run.counts;
    // snprintf cuts the text at the buffer's size instead of writing past it. Game time assumes 30
    // frames a second, so 9000 frames read as 300 s.
    std::snprintf(buf, sizeof buf,
                  "frames: %ld (%.0f s of game time)\n"
                  "wall time: %.6f s\n"
                  "frames per second: %.0f\n"
                  "times real time: %.0f\n"
                  "finish entries: %ld\n"
                  "lap-marker entries (player): %ld\n"
                  "coin entries: %ld\n"
                  "flag flips: %ld (flag %s)\n"
                  "half-second calls: %ld\n"
                  "saved-key writes: %ld\n",
                  run.frames, static_cast<double>(run.frames) / 30.0, run.wallSeconds, run.framesPerSecond(),
                  run.timesRealTime(), c.finishEntries, c.markerEntries, c.coinEntries, c.flips,
                  c.flag ? "on" : "off", c.halfSeconds, c.savedKeySum);
    return buf;
}

}  // namespace peer
