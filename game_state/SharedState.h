#pragma once
// The values the game's components share while the game runs, one structure of statics per owning class.
// The owning component class derives from its structure and names its own values directly (`gameOver` inside
// GuiController); every other reader names the structure (`GuiControllerState::gameOver`), so reading a value
// needs this header only, never the owner's.
// All start at their zero value when the program starts and outlive scene loads; a string may be absent.
#include <optional>
#include <string>

struct GuiControllerState {
    static inline bool pause = false;
    static inline bool gameOver = false;
    static inline bool missionComplete = false;
    static inline std::optional<std::string> strGameOverReason;
    static inline bool isPauseOpen = false;
    static inline bool isPauseClose = false;
    static inline bool gestureLeft = false;
    static inline bool gestureRight = false;
    static inline bool gestureUp = false;
};

struct Start_timerState {
    static inline bool padle_anim = false;
    static inline bool start = false;
    static inline bool off = false;
};

struct LapSystemState {
    static inline int Lnum = 0;
};

struct Knockout_CycleState {
    static inline int Counter = 0;
};

struct ExampleState {
    static inline float speedSwap = 0.f;
};

struct TouchButtonlogicState {
    static inline float speed = 0.f;
};

struct LevelSelection_ScriptState {
    static inline std::optional<std::string> modeSelection;
    static inline std::optional<std::string> loadedLevelName;
};

struct PlayerSelection_ScriptState {
    static inline int BIKEIndex = 0;
};

struct BikeSelectionScriptState {
    static inline int BycycleIndex = 0;
};

struct buyPopUPState {
    static inline int BIKECost = 0;
};

struct MissionCompleteState {
    static inline int missionCompleteBonus = 0;
};

struct BombDisposeTimerState {
    static inline float activationTime = 0.f;
    static inline int noOfDetections = 0;
};

struct ActiveObjectsState {
    static inline bool activewait = false;
};

struct RateUs_ScriptState {
    static inline int counterRate = 0;
};

namespace game_state {
// Lists every value above under "Class.field" in the engine's registry of shared values.
void RegisterSharedState();
// Back to the values of a fresh process (tests that play several runs in one process).
void ResetSharedState();
}  // namespace game_state
