#pragma once
// The retained UI: rectangles laid out against the screen, texts, images and buttons, and the hit test that
// delivers a press to the topmost button under it. Screen space has its origin top-left, y downward.
#include <array>
#include <cstdint>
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
    // This rect placed in `parent` (the parent's screen rect, or the screen's) at a canvas scale.
    Rect PlacedIn(const Rect& parent, float scale) const;
};

struct ButtonBinding {
    SceneObject* target = nullptr;
    std::string component;  // type name of the component on `target`
    std::string method;
    std::optional<std::string> argument;
};

// Runs the handlers in their order; `from` names the caller in the log line of a handler that cannot be found.
void RunBindings(const Component& from, const std::vector<ButtonBinding>& bindings);

// Anything a press may land on. A filter on the same object may refuse the hit at a point. The element a press
// lands on runs its press handlers; when that pointer goes up, wherever it is then, the same element runs its
// release handlers (a control that acts while it is held).
class UiElement : public Component {
public:
    Vec4 color{1.f};
    bool raycastTarget = true;
    std::vector<ButtonBinding> onPress;
    std::vector<ButtonBinding> onRelease;

    ~UiElement() override;
    // Keep the list of shown elements the hit test reads: every change of enabledAndShown() passes here.
    void Enabled() final;
    void Disabled() final;

private:
    friend class UiSystem;
    void LeaveShownList();
    // Where a press finds the element: its object's rect (nullptr if none), that rect on the screen, and whether a
    // canvas holds it. Kept between presses with everything it was worked out from, so a tap on an unchanged
    // layout reads it instead of walking the tree.
    struct HitArea {
        const UIRect* rect = nullptr;
        Rect screenRect;
        bool underCanvas = false;
    };
    const HitArea& CurrentHitArea() const;
    // What the kept area was worked out from, per object from the element's own up to its root: the object's
    // transform change count (a new parent counts), its number of components (they are only ever added), and
    // the settings of its rect and canvas. Any of them differing, or the screen's size, works the area out again.
    struct KeptHitArea {
        static constexpr int kMaxLevels = 8;  // a deeper tree is worked out on every press
        struct Level {
            std::uint64_t changes;
            std::size_t components;
            const UIRect* rect;
            const Canvas* canvas;
            Vec2 anchorMin, anchorMax, offsetMin, offsetMax;
            Vec2 referenceResolution;
            float matchWidthOrHeight;
        };
        int levels = 0;  // 0: nothing kept
        int screenWidth = 0, screenHeight = 0;
        HitArea area;
        std::array<Level, kMaxLevels> level;
        KeptHitArea() = default;
        KeptHitArea(const KeptHitArea&) {}  // a copy keeps nothing: it stands elsewhere
        KeptHitArea& operator=(const KeptHitArea&) {
            levels = 0;
            return *this;
        }
        bool Holds(const SceneObject& o, const Screen& screen) const;
        void Keep(const SceneObject& o, const Screen& screen);
    };
    mutable KeptHitArea kept_;
    // The element's place in that list; a copy starts outside it.
    struct Slot {
        static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
        std::size_t index = kNone;
        Slot() = default;
        Slot(const Slot&) {}
        Slot& operator=(const Slot&) { return *this; }
    };
    Slot shownSlot_;
};

class Text : public UiElement {
public:
    std::string text;
    int fontSize = 24;
    GuiStyle::Align alignment = GuiStyle::Align::MiddleCenter;
    bool outline = false;  // drawn with a dark rim, so it reads over a bright sky or white kerbs
    Text() { raycastTarget = false; }
};

// A thin bar with a mark at each fraction along it (0 at the left end, 1 at the right); one mark may stand out.
class ProgressStrip : public UiElement {
public:
    std::vector<float> marks;
    int highlighted = -1;  // index into `marks`, or none
    Vec4 markColor{0.9f, 0.92f, 1.f, 0.9f};
    Vec4 highlightColor{1.f, 0.82f, 0.15f, 1.f};
    ProgressStrip() { raycastTarget = false; }
};

class Image : public UiElement {
public:
    std::string sprite;  // a procedural picture's name; empty: a plain panel
};

class Button : public Component {
public:
    bool interactable = true;
    std::vector<ButtonBinding> onClick;  // run in order, each to the end, on every click
    // Runs the bindings, as a press does (interactable or not is the caller's test).
    void Click();
    bool pressedThisFrame = false;  // for drawing a pressed look
};

// Presses: the topmost raycast target under the point decides; it runs its press handlers, and the button on it
// or on an ancestor is clicked.
class UiSystem {
public:
    // Adds the pointer handling to the engine's input phase: a release (of the pointer's earlier press) before a
    // press, when both come in one frame.
    static void Install(Engine& e);
    // Every raycast target in drawing order (back to front) that is shown.
    static void CollectElements(const Scene& s, std::vector<UiElement*>& out);
    // The topmost raycast target that takes a press at `p`, or nullptr. Reads the kept list of shown elements, not
    // the tree: only the elements under `p` are put in drawing order, which is read from the tree as it is now.
    static UiElement* ElementAt(const Scene& s, Vec2 p);
    // Whether `a` is drawn before (under) `b`, as CollectElements orders them; both under a canvas.
    static bool DrawnBefore(const UiElement& a, const UiElement& b);
    // The button a press at `p` reaches, or nullptr.
    static Button* ButtonAt(const Scene& s, Vec2 p);
    // Runs the press handlers of the element at `p` and clicks its button; true if a button took it.
    // `pressed`, if given, is set to the element that took the press (nullptr if none).
    static bool Press(Engine& e, Vec2 p, UiElement** pressed = nullptr);
};

void RegisterUiComponents();

template <>
struct FieldTraits<ButtonBinding> {
    static std::string Name() { return "binding"; }
    static void FromJson(const Json& j, ButtonBinding& b, const RefResolver& r);
    static bool FromView(JsonView j, ButtonBinding& b, const RefResolver& r);
    static Json ToJson(const ButtonBinding& b);
    static void Remap(ButtonBinding& b, const RemapTable& t) { b.target = t.Map(b.target); }
};

}  // namespace eng
