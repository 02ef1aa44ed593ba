#pragma once
// The retained UI: rectangles laid out against the screen, texts, images and buttons, and the hit test that
// delivers a press to the topmost button under it. Screen space has its origin top-left, y downward.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/HitFilter.h"

namespace eng {

class Camera;

// Root of a UI tree: lays its children out on a reference screen scaled to the real one.
class Canvas : public Component {
public:
    Vec2 referenceResolution{1280.f, 720.f};
    float matchWidthOrHeight = 0.5f;  // 0 width, 1 height, between: the geometric blend
    int sortOrder = 0;
    float ScaleFactor(const Screen& s) const;
};

// A rectangle placed inside its parent's: anchors are fractions of the parent, offsets reference-screen units.
class UIRect : public Component {
public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 offsetMin{-50.f};  // from the anchor box's top-left corner
    Vec2 offsetMax{50.f};   // from its bottom-right corner
    Rect ScreenRect() const;  // computed from the nearest Canvas up the tree
};

// Anything a press may land on. A filter on the same object may refuse the hit at a point.
class UiElement : public Component {
public:
    Vec4 color{1.f};
    bool raycastTarget = true;
};

class Text : public UiElement {
public:
    std::string text;
    int fontSize = 24;
    GuiStyle::Align alignment = GuiStyle::Align::MiddleCenter;
    Text() { raycastTarget = false; }
};

class Image : public UiElement {
public:
    std::string sprite;  // a procedural picture's name; empty: a plain panel
};

struct ButtonBinding {
    SceneObject* target = nullptr;
    std::string component;  // type name of the component on `target`
    std::string method;
    std::optional<std::string> argument;
};

class Button : public Component {
public:
    bool interactable = true;
    std::vector<ButtonBinding> onClick;
    // Runs the bindings, as a press does (interactable or not is the caller's test).
    void Click();
    bool pressedThisFrame = false;  // for drawing a pressed look
};

// Presses: the topmost raycast target under the point decides; the button on it or on an ancestor is clicked.
class UiSystem {
public:
    // Adds the press handling to the engine's input phase.
    static void Install(Engine& e);
    // Every raycast target in drawing order (back to front) that is shown.
    static void CollectElements(const Scene& s, std::vector<UiElement*>& out);
    // The button a press at `p` reaches, or nullptr.
    static Button* ButtonAt(const Scene& s, Vec2 p);
    static bool Press(Engine& e, Vec2 p);  // true if a button took it
};

void RegisterUiComponents();

template <>
struct FieldTraits<ButtonBinding> {
    static std::string Name() { return "binding"; }
    static void FromJson(const Json& j, ButtonBinding& b, const RefResolver& r);
    static Json ToJson(const ButtonBinding& b);
    static void Remap(ButtonBinding& b, const RemapTable& t) { b.target = t.Map(b.target); }
};

}  // namespace eng
