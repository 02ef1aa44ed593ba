#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace eng {

struct GuiStyle {
    int fontSize = 0;  // 0: the renderer's default
    Vec4 color{1.f};
    enum class Align { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                       LowerCenter, LowerRight } alignment = Align::UpperLeft;
    bool bold = false;
    bool wordWrap = false;
};

// The immediate GUI pass: components draw labels through the current matrix; the pass keeps what was drawn.
class Gui {
public:
    struct Label {
        Rect rect;  // screen pixels after the matrix
        std::string text;
        GuiStyle style;
        float scaleY = 1.f;  // vertical scale of the matrix, for the font size
    };
    Mat4 matrix{1.f};
    void DrawLabel(const Rect& r, std::string_view text, const GuiStyle& style);
    void BeginPass();
    const std::vector<Label>& labels() const { return labels_; }

private:
    std::vector<Label> labels_;
};

}  // namespace eng
