#include "hud/RaceStanding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "game_state/SharedState.h"
#include "hud/Words.h"

namespace {
// Read through the type registry: the riders' components live in folders this one does not include.
constexpr const char* kPlayerRider = "PlayerAnimator1";
constexpr const char* kOpponentRider = "AIAnimator";
constexpr const char* kProgress = "passedTime";
// How quickly the measured pace follows the rider, per second.
constexpr float kPaceFollow = 2.5f;

float ReadFloat(const eng::FieldInfo* f, const eng::Component* c) {
    if (!f || !c) return 0.f;
    if (const float* held = f->Read<float>(*c)) return *held;
    const eng::Json v = f->get(*c);
    return v.is_number() ? v.get<float>() : 0.f;
}

const eng::FieldInfo* ProgressField(const eng::Component* c) { return c ? c->type().FindField(kProgress) : nullptr; }

// The number of laps from the counter's "done/laps" (1 when it says none).
int LapsOf(const eng::Text* counter) {
    if (!counter) return 1;
    const std::string& t = counter->text;
    const auto slash = t.find('/');
    int laps = 0;
    if (slash != std::string::npos) std::from_chars(t.data() + slash + 1, t.data() + t.size(), laps);
    return std::max(laps, 1);
}
}  // namespace

void RaceStanding::Begin() {
    playerRider_ = player ? player->FindByType(kPlayerRider) : nullptr;
    playerField_ = ProgressField(playerRider_);
    playerProgress_ = playerField_ ? playerField_->Read<float>(*playerRider_) : nullptr;
    // Found once: every frame reads each opponent's progress.
    opponentType_ = eng::TypeRegistry::Global().Find(kOpponentRider);
    opponentField_ = opponentType_ ? opponentType_->FindField(kProgress) : nullptr;
    if (!playerRider_) Log("RaceStanding: no " + std::string(kPlayerRider) + " on the player; the place stays blank");
    if (placeText) {
        basePlaceSize_ = placeText->fontSize;
        baseColor_ = placeText->color;
    }
    // The base pace as the rider's own setting gives it: fractions per second of smoothed frame time, advanced on
    // every fixed step.
    if (playerRider_)
        if (const eng::FieldInfo* f = playerRider_->type().FindField("speed"))
            basePace_ = ReadFloat(f, playerRider_) * eng::Time::kFrameSeconds / eng::Time::kFixedSeconds;
}

float RaceStanding::Progress(Rider& rider, const eng::SceneObject& object) const {
    if (!opponentType_) return 0.f;
    // An object's components are only ever added to, so the one found stays its first of the type.
    if (rider.object != &object || !rider.component) {
        rider.object = &object;
        rider.component = object.FindByType(*opponentType_);
        rider.progress = opponentField_ && rider.component ? opponentField_->Read<float>(*rider.component) : nullptr;
    }
    return rider.progress ? *rider.progress : ReadFloat(opponentField_, rider.component);
}

double RaceStanding::raceSeconds() const {
    if (goAt_ < 0.0) return 0.0;
    return (endAt_ >= 0.0 ? endAt_ : engine().time().time()) - goAt_;
}

void RaceStanding::Tick() {
    const double now = engine().time().time();
    const bool over = GuiControllerState::gameOver || GuiControllerState::missionComplete;
    if (Start_timerState::padle_anim && goAt_ < 0.0) goAt_ = now;
    if (!playerRider_ || endAt_ >= 0.0) return;  // the standing stays as it was at the finish
    if (over && goAt_ >= 0.0) endAt_ = now;

    const float p = playerProgress_ ? *playerProgress_ : ReadFloat(playerField_, playerRider_);
    const float dt = engine().time().frameStep();
    if (seenProgress_ && dt > 0.f) {
        const float rate = (p - lastProgress_) / dt;
        pace_ += (rate - pace_) * std::min(1.f, kPaceFollow * dt);
    }
    lastProgress_ = p;
    seenProgress_ = true;

    // Only the riders still in the race are shown: a knocked-out rider is hidden.
    engine().FindAllTagged("AICycle", opponents_);
    progress_.resize(opponents_.size());
    riders_.resize(opponents_.size());
    place_ = 1;
    for (std::size_t i = 0; i < opponents_.size(); ++i) {
        progress_[i] = Progress(riders_[i], *opponents_[i]);
        if (progress_[i] > p) ++place_;
    }
    field_ = static_cast<int>(opponents_.size()) + 1;

    const int laps = LapsOf(lapCounter);
    if (strip) {
        const float course = static_cast<float>(laps);
        strip->marks.resize(progress_.size() + 1);
        for (std::size_t i = 0; i < progress_.size(); ++i) strip->marks[i] = progress_[i] / course;
        strip->marks.back() = p / course;
        strip->highlighted = static_cast<int>(progress_.size());
    }
    ShowPlace(dt);
    ShowGaps(p);
    ShowLapAndClock(laps);
}

void RaceStanding::ShowPlace(float dt) {
    if (fieldText) {
        hud::SetText(fieldText->text, fieldShown_.For(field_, [&](char* b, std::size_t n) { std::snprintf(b, n, "/ %d", field_); }));
    }
    char buf[24];
    if (!placeText) return;
    // The place only pops once the race is on; the grid's order is just shown.
    if (shownPlace_ != place_) {
        if (shownPlace_ != 0 && goAt_ >= 0.0) {
            lastDelta_ = place_ < shownPlace_ ? 1 : -1;
            pop_ = popSeconds;
        }
        shownPlace_ = place_;
        std::snprintf(buf, sizeof buf, "%d%s", place_, hud::OrdinalSuffix(place_));
        hud::SetText(placeText->text, buf);
    }
    pop_ = std::max(0.f, pop_ - dt);
    const float k = popSeconds > 0.f ? pop_ / popSeconds : 0.f;
    if (k == 0.f) {
        // What the pop below works out to at rest, without working it out every frame.
        placeText->fontSize = basePlaceSize_;
        placeText->color = baseColor_;
        return;
    }
    placeText->fontSize = static_cast<int>(std::lround(static_cast<float>(basePlaceSize_) * (1.f + 0.35f * k)));
    // Green for a place won, red for one lost, back to its own colour as the pop ends.
    const eng::Vec4 flash = lastDelta_ > 0 ? eng::Vec4(0.35f, 1.f, 0.4f, baseColor_.a) : eng::Vec4(1.f, 0.4f, 0.35f, baseColor_.a);
    placeText->color = baseColor_ + (flash - baseColor_) * k;
}

void RaceStanding::ShowGaps(float p) {
    // The nearest rider on each side of the player along the course.
    float ahead = 1e30f, behind = -1e30f;
    for (float q : progress_) {
        if (q > p) ahead = std::min(ahead, q);
        else behind = std::max(behind, q);
    }
    const float rate = std::max(pace_, basePace_ * 0.5f);
    const bool racing = goAt_ >= 0.0 && rate > 0.f;
    if (gapAheadText) {
        if (!racing) hud::SetText(gapAheadText->text, "");
        else if (ahead > 1e29f) hud::SetText(gapAheadText->text, "Leading");
        else hud::SetText(gapAheadText->text, aheadShown_.Show(static_cast<double>((ahead - p) / rate)));
    }
    if (gapBehindText) {
        if (!racing || behind < -1e29f) hud::SetText(gapBehindText->text, "");
        else hud::SetText(gapBehindText->text, behindShown_.Show(static_cast<double>((p - behind) / rate)));
    }
}

void RaceStanding::ShowLapAndClock(int laps) {
    if (lapText) {
        const int lap = std::min(LapSystemState::Lnum + 1, laps);
        hud::SetText(lapText->text, lapShown_.For(static_cast<int64_t>(lap) << 32 | static_cast<uint32_t>(laps),
                                                  [&](char* b, std::size_t n) { std::snprintf(b, n, "LAP %d/%d", lap, laps); }));
    }
    if (clockText) {
        // The clock shows whole seconds: it is worked out again only when they change.
        const double t = BombDisposeTimerState::activationTime;
        hud::SetText(clockText->text, clockShown_.For(t > 0 ? static_cast<long>(t) : 0,
                                                      [&](char* b, std::size_t n) { hud::FormatClock(b, n, t); }));
        // The last ten seconds in red.
        const bool hurry = BombDisposeTimerState::activationTime <= 10.f;
        clockText->color = hurry ? eng::Vec4(1.f, 0.35f, 0.3f, 1.f) : eng::Vec4(1.f);
    }
}
