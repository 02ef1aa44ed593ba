#include "frontend/Tournament_Rounds.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"

namespace {
// The active object of that name, counting those that become active in the same activation as the round
// screen: the engine wakes a parent before it marks its children active, and the buttons are usually its
// children. An object with an inactive ancestor, or inactive itself, is not found.
eng::SceneObject* FindActiveOrActivating(const eng::Scene& scene, std::string_view name) {
    const auto* named = scene.AllNamed(name);
    if (!named) return nullptr;
    for (eng::SceneObject* o : *named) {
        bool active = !o->destroyed();
        for (const eng::SceneObject* up = o; active && up; up = up->parent()) active = up->shown();
        if (active) return o;
    }
    return nullptr;
}
}  // namespace

const Tournament_Rounds::RoundButton Tournament_Rounds::kRoundButtons[5] = {
    {1, "Round1", &Tournament_Rounds::round1},
    {2, "Round2", &Tournament_Rounds::round2},
    {3, "Quater Final", &Tournament_Rounds::quarterfinal},
    {4, "Semi Final", &Tournament_Rounds::semi},
    {5, "Final", &Tournament_Rounds::finale},
};

void Tournament_Rounds::Wake() {
    for (const auto& row : kRoundButtons) {
        eng::SceneObject* button = FindActiveOrActivating(engine().scene(), row.objectName);
        if (!button)
            Log("Tournament_Rounds on \"" + object().Path() + "\": no active round button \"" +
                     row.objectName + "\"");
        this->*row.button = button;
        OpenButton(button, false);
    }
    // A finished tournament leaves 0, so the next one starts at round 1.
    eng::Store& store = engine().store();
    if (store.GetInt("round") == 0) store.SetInt("round", 1);
}

void Tournament_Rounds::Begin() {
    eng::Store& store = engine().store();
    for (const auto& row : kRoundButtons)
        if (store.GetInt("round") == row.round) OpenButton(this->*row.button, true);
}

void Tournament_Rounds::Round1() { StartRound(1); }
void Tournament_Rounds::Round2() { StartRound(2); }
void Tournament_Rounds::QuarerFinal() { StartRound(3); }
void Tournament_Rounds::SemiFinal() { StartRound(4); }
void Tournament_Rounds::Final() { StartRound(5); }

void Tournament_Rounds::StartRound(int round) {
    engine().store().SetInt("round", round);
    eng::Show(loading);
}

void Tournament_Rounds::OpenButton(eng::SceneObject* button, bool open) {
    if (!button) return;
    if (auto* b = button->Find<eng::Button>()) b->interactable = open;
    if (auto* a = button->Find<eng::Animator>()) a->setEnabled(open);
}
