#include "race/Start_timer.h"

#include <charconv>
#include <span>

#include "game_state/RaceMode.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"

namespace {
constexpr const char* kFullField[] = {"Cycle 2", "Cycle 4", "Cycle 3", "Cycle 5", "Cycle 6"};

struct RoundField {
    int round;
    std::span<const char* const> riders;  // held at the start and released at "GO", in this order
};
// From round 2 on, the riders missing from a row are the ones already knocked out.
constexpr RoundField kTournamentField[] = {
    {1, std::span(kFullField)},
    {2, std::span(kFullField).subspan(1)},
    {3, std::span(kFullField).subspan(2)},
    {4, std::span(kFullField).subspan(3)},
    {5, std::span(kFullField).subspan(4)},
};

std::span<const char* const> RacingField(int round) {
    if (IsRaceMode(kQuickRace)) return kFullField;
    if (IsRaceMode(kTournament))
        for (const auto& row : kTournamentField)
            if (row.round == round) return row.riders;
    return {};
}
}  // namespace

void Start_timer::Begin() {
    if (btntexture) btntexture->SetShown(true);
    padle_anim = false;
    hidetimer = false;
    timeint = 0;
    off = false;
    PlayerCycle = engine().FindTagged("bodies");
    SetFieldMoving(false);
}

void Start_timer::FixedTick() {
    // Physics time: the countdown stands still while the game is paused.
    timeRemaining -= engine().time().fixedStep();
    timeint = static_cast<int>(timeRemaining);
}

void Start_timer::DrawGui() {
    scale = eng::Vec3(static_cast<float>(engine().screen().width) / originalWidth,
                      static_cast<float>(engine().screen().height) / originalHeight, 1.f);
    // Once the labels are gone the pass draws nothing: the matrix would only be set and put back.
    if (hidetimer) return;
    eng::Gui& gui = engine().gui();
    const eng::Mat4 kept = gui.matrix;
    gui.matrix = glm::scale(eng::Mat4(1.f), scale);
    // Its lower right corner sits at the centre of the reference screen.
    const eng::Rect label{originalWidth * 0.5f - 50.f, originalHeight * 0.5f - 50.f, 50.f, 50.f};
    if (timeRemaining > 1.f) {
        start = false;
        if (timeRemaining <= 4.f) {
            padle_anim = false;
            if (!GuiControllerState::pause) {
                char digits[12];
                const auto end = std::to_chars(digits, digits + sizeof digits, timeint).ptr;
                gui.DrawLabel(label, std::string_view(digits, static_cast<std::size_t>(end - digits)), font);
            }
        }
    } else {
        if (btntexture) btntexture->SetShown(false);
        padle_anim = true;
        gui.DrawLabel(label, " GO!! ", font);  // also while paused
        CallLater("off_time", 0.5f);
        SetFieldMoving(true);
    }
    gui.matrix = kept;
}

void Start_timer::off_time() { hidetimer = true; }

void Start_timer::SetFieldMoving(bool moving) {
    for (const char* name : RacingField(engine().store().GetInt("round"))) {
        eng::SceneObject* rider = engine().Find(name);
        // By type name: the opponents' follower lives in the opponents' library, which this one does not link.
        eng::Component* follower = rider ? rider->FindByType("AIAnimator") : nullptr;
        if (follower) follower->setEnabled(moving);
        else if (!moving) Log(std::string("Start_timer: no shown \"") + name + "\" with an AIAnimator to hold");
    }
}
