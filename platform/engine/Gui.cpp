/*
 * Records labels in transformed coordinates, to be kept until the next pass begins.
 */
#include "platform/engine/Gui.h"

namespace eng {

void Gui::BeginPass() {
    labels_.clear();
    matrix = Mat4(1.f);
}

void Gui::DrawLabel(const Rect& r, std::string_view text, const GuiStyle& style) {
    const Vec4 a = matrix * Vec4(r.x, r.y, 0, 1);
    // Opposite corners give the size: under a scale of 2, a width of 50 becomes 100.
    const Vec4 b = matrix * Vec4(r.x + r.width, r.y + r.height, 0, 1);
    labels_.push_back({Rect{a.x, a.y, b.x - a.x, b.y - a.y}, std::string(text), style, matrix[1][1]});
}

}  // namespace eng
