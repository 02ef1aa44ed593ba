#pragma once
#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/Ui.h"

// The control chooser's own buttons beside the choices: a cancel that closes the chooser without choosing, and
// a short note on the menu saying which control was chosen.
class ControlChoiceNote : public eng::Component {
public:
    eng::SceneObject* panel = nullptr;  // the chooser
    eng::Text* note = nullptr;          // hidden until a choice is made
    std::string format = "{choice} control chosen";
    float showSeconds = 2.f;

    void Cancel();
    void Chosen(std::string choice);
    void HideNote();
};
