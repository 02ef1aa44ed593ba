/*
 * Finds places in a scene's UI where something the player needs is cut off or overlapped, and
 * returns them as faults with object paths and rectangles. CheckLayout takes each element's screen
 * rectangle once, then picks out the texts, buttons and lone pictures. It compares these with the
 * screen, the overlays and the elements later in the list, which count as drawn in front.
 */
#include "platform/ui/LayoutCheck.h"

#include <algorithm>
#include <cstdio>

#include "platform/ui/Ui.h"

namespace eng {

namespace {

// Rounding of scaled rectangles is not an overlap.
constexpr float kSlack = 0.5f;

// The shared part must exceed 0.5 in both directions: a box ending at x 100 and one starting at
// 99.6 share 0.4 and do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
    return std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x) > kSlack &&
           std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y) > kSlack;
}

// The slack widens outer on each side, so a left edge at -0.4 is still inside a screen that starts
// at 0.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

// Walks up the parents from both sides, so an object is related to itself, its ancestors and its
// descendants, but not to its siblings.
bool Related(const SceneObject& a, const SceneObject& b) {
    for (const SceneObject* p = &a; p; p = p->parent())
        if (p == &b) return true;
    for (const SceneObject* p = &b; p; p = p->parent())
        if (p == &a) return true;
    return false;
}

std::string Describe(const Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f, %.0f x %.0f)", r.x, r.y, r.width, r.height);
    return buf;
}

struct Drawn {
    const UiElement* element;
    Rect rect;
};

}  // namespace

std::vector<LayoutFault> CheckLayout(Engine& engine, const std::vector<LayoutOverlay>& overlays) {
    std::vector<LayoutFault> faults;
    if (!engine.hasScene()) return faults;
    std::vector<UiElement*> elements;
    UiSystem::CollectElements(engine.scene(), elements);
    std::vector<Drawn> drawn;
    for (const UiElement* e : elements)
        if (const auto* r = e->object().Find<UIRect>()) drawn.push_back({e, r->ScreenRect()});

    const Screen& s = engine.screen();
    const Rect screen{0.f, 0.f, static_cast<float>(s.width), static_cast<float>(s.height)};
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const SceneObject& o = drawn[i].element->object();
        const Rect& r = drawn[i].rect;
        // What the player reads, presses or looks at: texts, buttons (through their own first element) and
        // pictures that stand alone (an icon, not a screen's backdrop or a box that holds other elements).
        const bool text = dynamic_cast<const Text*>(drawn[i].element) != nullptr;
        const auto* button = o.Find<Button>();
        // Where an object carries several elements, only the one Find returns stands for its
        // button or picture.
        const bool ownElement = o.Find<UiElement>() == drawn[i].element;
        const bool buttonPicture = button && button->enabledAndShown() && ownElement;
        const bool picture = !button && ownElement && o.children().empty() && !Inside(screen, r);
        if (!text && !buttonPicture && !picture) continue;
        const std::string where = " at " + Describe(r);
        // Behind a screen or pop-up drawn later: not on show, so nothing to check.
        bool behind = false;
        // A single image must cover the whole rectangle; a partial cover goes on to the overlap
        // test below.
        for (std::size_t j = i + 1; j < drawn.size() && !behind; ++j)
            behind = drawn[j].element->raycastTarget && !Related(o, drawn[j].element->object()) &&
                     dynamic_cast<const Image*>(drawn[j].element) && Inside(r, drawn[j].rect);
        if (behind) continue;
        if (!Inside(r, screen)) faults.push_back({o.Path(), "leaves the screen" + where});
        for (const auto& over : overlays)
            if (Overlap(r, over.rect)) faults.push_back({o.Path(), "under the " + over.name + where});
        // Looking only forward reports a pair at most once, on the element drawn first. A label on
        // a button's child object is skipped as related.
        for (std::size_t j = i + 1; j < drawn.size(); ++j) {
            const SceneObject& other = drawn[j].element->object();
            if (&other != &o && !Related(o, other) && Overlap(r, drawn[j].rect))
                faults.push_back({o.Path(), "covered by \"" + other.Path() + "\" " + Describe(drawn[j].rect) + where});
        }
    }
    return faults;
}

}  // namespace eng
