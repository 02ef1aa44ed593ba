#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hud/Words.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Ui.h"

// The player's place in the field, read live from every rider's progress round the course: the place ("2nd /
// 6") with a short pop when it changes, a strip with a dot per rider, the gaps to the riders just ahead and
// behind in seconds, the lap as "LAP 1/2" and the clock as m:ss. It reads the riders, the lap count, the clock
// and the result flags, and writes nothing but its own texts.
class RaceStanding : public eng::Component {
public:
    eng::SceneObject* player = nullptr;   // the player's rider (its PlayerAnimator1's progress)
    eng::Text* lapCounter = nullptr;      // the finish trigger's counter, "done/laps": the number of laps
    eng::Text* placeText = nullptr;       // "2nd"
    eng::Text* fieldText = nullptr;       // "/ 6"
    eng::ProgressStrip* strip = nullptr;  // a dot per rider along the race's distance
    eng::Text* gapAheadText = nullptr;
    eng::Text* gapBehindText = nullptr;
    eng::Text* lapText = nullptr;    // "LAP 1/2"
    eng::Text* clockText = nullptr;  // "2:24"
    float popSeconds = 0.35f;        // how long a change of place pops

    void Begin() override;
    void Tick() override;

    // 1 for the leader; 0 until the riders are known.
    int place() const { return place_; }
    int fieldSize() const { return field_; }
    // The player's pace in path fractions per second of game time, smoothed.
    float pace() const { return pace_; }
    // The pace the player keeps without tapping, for telling how fast the player goes.
    float basePace() const { return basePace_; }
    // Seconds from "GO" to the result, or to now while the race runs; 0 before "GO".
    double raceSeconds() const;

private:
    // A rider's progress, read every frame: where its component holds it is found once, and again only when
    // the rider in this place of the field changes or had no such component yet.
    struct Rider {
        const eng::SceneObject* object = nullptr;
        const eng::Component* component = nullptr;
        const float* progress = nullptr;  // in the component, when it holds the progress as a float
    };
    float Progress(Rider& rider, const eng::SceneObject& object) const;
    void ShowPlace(float dt);
    void ShowGaps(float playerProgress);
    void ShowLapAndClock(int laps);

    // A text made from one number, made again only when the number changes.
    struct Shown {
        int64_t value = 0;
        bool made = false;
        char text[24] = "";
        std::size_t length = 0;
        // The text for `v`; `make(buffer, size)` writes it when `v` is new.
        template <class Make>
        std::string_view For(int64_t v, Make&& make) {
            if (!made || v != value) {
                made = true;
                value = v;
                make(text, sizeof text);
                length = std::char_traits<char>::length(text);
            }
            return {text, length};
        }
    };

    const eng::FieldInfo* playerField_ = nullptr;
    const eng::TypeInfo* opponentType_ = nullptr;
    const eng::FieldInfo* opponentField_ = nullptr;
    Shown fieldShown_, lapShown_, clockShown_;
    hud::SecondsText aheadShown_{"Ahead  +"}, behindShown_{"Behind  -"};
    eng::Component* playerRider_ = nullptr;
    const float* playerProgress_ = nullptr;
    std::vector<eng::SceneObject*> opponents_;
    std::vector<Rider> riders_;    // in the order of `opponents_`
    std::vector<float> progress_;  // the opponents', in the order of `opponents_`
    int place_ = 0, field_ = 0, shownPlace_ = 0, lastDelta_ = 0;
    float lastProgress_ = 0.f, pace_ = 0.f, basePace_ = 0.f, pop_ = 0.f;
    bool seenProgress_ = false;
    int basePlaceSize_ = 0;
    eng::Vec4 baseColor_{1.f};
    double goAt_ = -1.0, endAt_ = -1.0;
};
