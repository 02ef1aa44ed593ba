#pragma once
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/Ui.h"

// Makes the pedal meter read as a bar: every segment has a slot behind it, the slots up to the lit segment
// glow in their segment's colour, the ones above it are dimmed, and each tap gives the bar a short pulse. The
// meter's own segments are shown and hidden by the rider component as ever; this only colours their slots.
class PedalMeterLook : public eng::Component {
public:
    std::vector<eng::SceneObject*> slots;  // one per segment, each the parent of its segment
    eng::Text* label = nullptr;            // "POWER"
    float pulseSeconds = 0.2f;

    void Begin() override;
    void Tick() override;

private:
    std::vector<eng::Vec4> litColours_;  // each slot's glow: its segment's own colour, darker
    std::vector<eng::Vec2> offsetMin_, offsetMax_;
    // Each slot's image and rect, kept once found: an object's components are only ever added to, so the first
    // of a type stays the first; one not there yet is looked for again on the next frame.
    struct Found {
        eng::SceneObject* slot = nullptr;  // what `image` and `rect` were found on
        eng::Image* image = nullptr;
        eng::UIRect* rect = nullptr;
    };
    std::vector<Found> found_;
    float pulse_ = 0.f;
};
