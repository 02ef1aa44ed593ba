// The 2D canvas in a real GL ES 3 context under a virtual display: a rim drawn in one pass leaves what eight
// shifted copies of the text blended one over another leave, over a light and a dark ground, at the sizes the
// game's outlined labels use.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/Canvas2D.h"

namespace {

constexpr int kWidth = 320, kHeight = 120;

class CanvasCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!glfwInit()) return;
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        window_ = glfwCreateWindow(kWidth, kHeight, "canvas", nullptr, nullptr);
        if (!window_) return;
        glfwMakeContextCurrent(window_);
        std::string error;
        if (!font_.Load(render::Font::kRegularPath, render::Font::kBoldPath, error)) return;
        canvas_ = new render::Canvas2D;
        canvas_->Init(font_);
    }
    static void TearDownTestSuite() {
        delete canvas_;
        canvas_ = nullptr;
        if (window_) glfwDestroyWindow(window_);
        glfwTerminate();
    }
    void SetUp() override {
        if (!canvas_) {
            if (std::getenv("CADENCE_NO_SKIPS") && std::string(std::getenv("CADENCE_NO_SKIPS")) == "1")
                FAIL() << "no GL ES 3 window";
            GTEST_SKIP() << "no GL ES 3 window (run under xvfb-run)";
        }
    }

    // Draws `paint` over a ground of `ground` and reads the picture back.
    template <class Paint>
    static std::vector<uint8_t> Picture(eng::Vec4 ground, Paint paint) {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(ground.r, ground.g, ground.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        canvas_->Begin(kWidth, kHeight);
        paint(*canvas_);
        canvas_->End();
        std::vector<uint8_t> px(static_cast<std::size_t>(kWidth) * kHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }

    static GLFWwindow* window_;
    static render::Font font_;
    static render::Canvas2D* canvas_;
};

GLFWwindow* CanvasCheck::window_ = nullptr;
render::Font CanvasCheck::font_;
render::Canvas2D* CanvasCheck::canvas_ = nullptr;

TEST_F(CanvasCheck, RimInOnePassLeavesWhatEightCopiesLeave) {
    struct Case {
        float px;
        eng::Vec4 ground;
    };
    // Below about 17 pixels the rim is one pixel wide; above, it grows with the text.
    const Case cases[] = {{14.f, {0.9f, 0.9f, 0.95f, 1.f}}, {24.f, {0.45f, 0.65f, 0.9f, 1.f}},
                          {48.f, {0.9f, 0.9f, 0.95f, 1.f}}, {48.f, {0.1f, 0.3f, 0.1f, 1.f}}};
    const eng::Rect box{10, 10, 300, 100};
    const auto align = eng::GuiStyle::Align::MiddleCenter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.px);
        const float o = std::max(1.f, c.px * 0.06f);
        const eng::Vec4 rim(0.02f, 0.02f, 0.05f, 0.85f);
        const auto copies = Picture(c.ground, [&](render::Canvas2D& canvas) {
            for (const eng::Vec2 d : {eng::Vec2(-o, 0), eng::Vec2(o, 0), eng::Vec2(0, -o), eng::Vec2(0, o),
                                      eng::Vec2(-o, -o) * 0.7f, eng::Vec2(o, -o) * 0.7f, eng::Vec2(-o, o) * 0.7f,
                                      eng::Vec2(o, o) * 0.7f})
                canvas.DrawText("6th 3:51 Wg", c.px, false, eng::Rect{box.x + d.x, box.y + d.y, box.width, box.height},
                                align, true, rim);
        });
        const auto onePass = Picture(c.ground, [&](render::Canvas2D& canvas) {
            canvas.DrawTextRim("6th 3:51 Wg", c.px, false, box, align, true, rim, o);
        });
        // The copies are placed to whole pixels and blended a step at a time in 8 bits; the one pass is exact.
        // So pixels along an edge differ by up to half a pixel's shift, but the rim as a whole is the same.
        const int ground = static_cast<int>((c.ground.r + c.ground.g + c.ground.b) * 255.f);
        long sumCopies = 0, sumOnePass = 0, darkCopies = 0, darkOnePass = 0;
        long far = 0;
        for (std::size_t i = 0; i < copies.size(); i += 4) {
            const int a = copies[i] + copies[i + 1] + copies[i + 2], b = onePass[i] + onePass[i + 1] + onePass[i + 2];
            sumCopies += a;
            sumOnePass += b;
            darkCopies += ground - a > 60;
            darkOnePass += ground - b > 60;
            far += std::abs(a - b) > 240;
        }
        ASSERT_GT(darkCopies, 200) << "the copies drew no rim";
        EXPECT_NEAR(static_cast<double>(darkOnePass), static_cast<double>(darkCopies), darkCopies * 0.12);
        EXPECT_NEAR(static_cast<double>(sumOnePass), static_cast<double>(sumCopies), sumCopies * 0.01);
        EXPECT_LT(far, darkCopies * 15 / 100) << "pixels that changed by more than a shifted edge's half";
    }
}

// A label's text right after its rim reuses the rim's layout; text differing from the rim's in any input is laid
// out afresh. The picture is checked against one where an empty text between the two forces a fresh layout.
TEST_F(CanvasCheck, TextAfterARimIsLaidOutForItsOwnInputs) {
    struct Label {
        const char* text;
        float px;
        bool bold;
        eng::Rect box;
        eng::GuiStyle::Align align;
        bool wrap;
    };
    const Label rim{"LAP 1/2 now", 24.f, false, {10, 10, 300, 100}, eng::GuiStyle::Align::MiddleCenter, true};
    const auto with = [&](auto change) {
        Label l = rim;
        change(l);
        return l;
    };
    struct Case {
        const char* name;
        Label first, then;
    };
    const Label narrow = with([](Label& l) { l.box.width = 90.f; });
    const Case cases[] = {
        {"the same", rim, rim},
        {"text", rim, with([](Label& l) { l.text = "LAP 2/2 now"; })},
        {"size", rim, with([](Label& l) { l.px = 30.f; })},
        {"bold", rim, with([](Label& l) { l.bold = true; })},
        {"box moved", rim, with([](Label& l) { l.box.x += 7.f; })},
        {"box taller", rim, with([](Label& l) { l.box.height += 20.f; })},
        {"aligned", rim, with([](Label& l) { l.align = eng::GuiStyle::Align::UpperLeft; })},
        {"wrapped", [&] { Label l = narrow; l.wrap = false; return l; }(), narrow},
    };
    const eng::Vec4 ground(0.45f, 0.65f, 0.9f, 1.f), dark(0.02f, 0.02f, 0.05f, 0.85f), white(1.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Label &first = c.first, &text = c.then;
        const auto draw = [&](bool fresh) {
            return Picture(ground, [&](render::Canvas2D& canvas) {
                canvas.DrawTextRim(first.text, first.px, first.bold, first.box, first.align, first.wrap, dark, 1.5f);
                if (fresh) canvas.DrawText("", text.px, text.bold, text.box, text.align, text.wrap, white);
                canvas.DrawText(text.text, text.px, text.bold, text.box, text.align, text.wrap, white);
            });
        };
        EXPECT_TRUE(draw(false) == draw(true));
    }
}

}  // namespace
