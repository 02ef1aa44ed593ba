#pragma once
// A fixed piece of game-like work, made of the engine's own objects, components, triggers, path and saved keys,
// so that the engine's cost per frame can be set beside another engine's running the same scene:
//   - a closed path through 16 nodes on an ellipse of radii 150 m (x) and 100 m (z);
//   - 6 riders with 1 m spheres, each advancing every fixed step by step x speed (0.006 to 0.0077 of the path
//     a second, evenly spread), placed at their progress with a lane offset (-2.5 to +2.5 m), facing along it;
//     the first rider is the player (tag "Player");
//   - a finish box of 20 m x 1 m x 4 m across the path at its start, counting entries;
//   - lap-marker boxes at 0.25, 0.5 and 0.75 counting only the player's entries;
//   - 100 coins turning about their up axis every frame, 20 of them with 0.75 m sphere triggers counting
//     riders, 10 others reading and writing a saved key of their own every frame;
//   - a call every 10 s flipping a flag and one every 0.5 s counting.
// The riders' spheres are the solid side of each meeting: in this engine two triggers never meet, so the
// rider's sphere plays the part a moving body plays in engines that need one for triggers to fire.
#include <string>

#include "platform/engine/Engine.h"

namespace peer {

inline constexpr int kNodes = 16;
inline constexpr float kRadiusX = 150.f, kRadiusZ = 100.f;
inline constexpr int kRiders = 6;
inline constexpr float kSlowest = 0.006f, kFastest = 0.0077f;  // of the path per second
inline constexpr float kLaneSpread = 2.5f;                     // metres either side of the path
inline constexpr float kRiderRadius = 1.f;
inline constexpr int kCoins = 100, kCoinsWithTriggers = 20, kCoinsWithKeys = 10;
inline constexpr float kCoinRadius = 0.75f;
inline constexpr float kMarkers[] = {0.25f, 0.5f, 0.75f};
inline constexpr long kFrames = 30000;  // 1,000 s of game time at 30 frames a second

// What the scene counted, so a run shows the work was done.
struct Counts {
    long finishEntries = 0;
    long markerEntries = 0;  // the player's only
    long coinEntries = 0;
    long flips = 0;
    long halfSeconds = 0;
    bool flag = false;
    long savedKeySum = 0;  // the coins' saved keys added up: each counts the frames it was written in
};

// Builds the scene into `s`; the engine's own store holds the coins' keys.
void BuildPeerScene(eng::Scene& s);
// The counts of the scene loaded in `engine`.
Counts CountsOf(eng::Engine& engine);

struct Run {
    long frames = 0;
    double wallSeconds = 0;
    Counts counts;
    double framesPerSecond() const { return wallSeconds > 0 ? static_cast<double>(frames) / wallSeconds : 0; }
    double timesRealTime() const { return framesPerSecond() / 30.0; }
};

// Loads the scene in a fresh engine with its saved keys in memory and runs `frames` logic frames.
Run RunPeerScene(long frames = kFrames);

// The run's figures and counts, one per line.
std::string Describe(const Run& run);

}  // namespace peer
