#pragma once
// Draws the retained UI (every Canvas tree, back to front) and remembers what it drew, so the window's
// automation can tell whether an element is really on screen.
//
// Image sprites (eng::Image::sprite), drawn in the image's colour:
//   ""                 a plain panel            "rounded"   panel with rounded corners
//   "circle"           disc                     "pill"      fully rounded ends
//   "coin"             gold coin                "star"      five-pointed star
//   "arrow_left" / "arrow_right"   a rounded key with an arrow
//   "lock"             padlock                  "check"     tick mark
//   "speedlines"       streaks rushing out from the middle to the edges, drawn as strongly as the colour's alpha
//   any other name     a picture: a coloured card (the colour follows the name) titled with the name, words split
//                      at "_" and capitals ("promo_BikeRush" reads "Bike Rush"): the house-ad pictures
// A Button's own Image has rounded corners and a shadow, looks pressed while the pointer holds it, lighter under
// the pointer, and greyed out (with its texts) when not interactable. A Text with `outline` gets a dark rim; a
// ProgressStrip is a thin rounded bar with a dot per mark, the highlighted one larger and ringed.
#include <vector>

#include "platform/render/Canvas2D.h"
#include "platform/ui/Ui.h"

namespace render {

struct PointerState {
    eng::Vec2 position{-1.f};
    bool held = false;
    const eng::Button* pressed = nullptr;  // the button the pointer went down on, while it looks pressed
};

struct DrawnElement {
    const eng::SceneObject* object = nullptr;
    eng::Rect rect;
    std::size_t glyphs = 0;  // text glyphs drawn
    bool filled = false;     // an image or panel drawn
};

class UiPainter {
public:
    // `seconds` is the clock the animated sprites move by.
    void Paint(eng::Engine& engine, const PointerState& pointer, Canvas2D& canvas, float seconds = 0.f);
    const std::vector<DrawnElement>& drawn() const { return drawn_; }
    // What was drawn for an object in the last frame, or nullptr.
    const DrawnElement* Find(const eng::SceneObject* object) const;

private:
    std::vector<eng::UiElement*> graphics_;
    std::vector<DrawnElement> drawn_;
};

// The scale a canvas gives the element on `object` (1 outside any canvas).
float CanvasScale(const eng::SceneObject& object, const eng::Screen& screen);
// A colour that a name always gets (pictures, ad networks).
eng::Vec4 ColourOfName(std::string_view name);
// Draws a sprite by name into `r` (see the table above).
void DrawSprite(Canvas2D& canvas, std::string_view sprite, const eng::Rect& r, eng::Vec4 color, float scale,
                float seconds = 0.f);

}  // namespace render
