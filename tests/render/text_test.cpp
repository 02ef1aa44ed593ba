// Text from the real font: placement by alignment, wrapping, and characters beyond ASCII.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/render/Font.h"

namespace {

using eng::GuiStyle;

// Lays text out with the real font and checks the resulting glyph quads by their bounding box,
// count and measured width, then decodes UTF-8 and makes loads fail. The layout and character
// tests share one font that is loaded once per process, so they must not reload or change it. The
// load tests each build fonts of their own, because a failed load there has to leave the shared
// one alone.
class FontTest : public ::testing::Test {
protected:
    static render::Font& font() {
        static render::Font f;
        // Runs on the first call only; later calls check the stored result again, so a failed load
        // marks each test that asks for the font.
        static const bool loaded = [] {
            std::string error;
            return f.Load(render::Font::kRegularPath, render::Font::kBoldPath, error);
        }();
        EXPECT_TRUE(loaded);
        return f;
    }
    static eng::Rect Bounds(const std::vector<render::GlyphQuad>& q) {
        // Without quads these limits stay inverted and the width comes out near -2e9, which would
        // pass an upper limit, so a count or a lower limit must be checked too.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const auto& g : q) {
            x0 = std::min(x0, g.screen.x);
            y0 = std::min(y0, g.screen.y);
            x1 = std::max(x1, g.screen.x + g.screen.width);
            y1 = std::max(y1, g.screen.y + g.screen.height);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

TEST_F(FontTest, AlignmentPlacesTextInItsBox) {
    const eng::Rect box{100, 100, 400, 200};
    struct Case {
        GuiStyle::Align align;
        float cx, cy;  // where the text's centre must be, as fractions of the box
    };
    const Case cases[] = {{GuiStyle::Align::UpperLeft, 0.f, 0.f},     {GuiStyle::Align::MiddleCenter, 0.5f, 0.5f},
                          {GuiStyle::Align::LowerRight, 1.f, 1.f},    {GuiStyle::Align::MiddleLeft, 0.f, 0.5f},
                          {GuiStyle::Align::UpperCenter, 0.5f, 0.f}};
    for (const auto& c : cases) {
        std::vector<render::GlyphQuad> q;
        font().Layout("GO!!", 40.f, false, box, c.align, false, q);
        ASSERT_EQ(q.size(), 4u);
        const eng::Rect b = Bounds(q);
        EXPECT_GE(b.x, box.x - 2.f);
        EXPECT_LE(b.x + b.width, box.x + box.width + 2.f);
        const float cx = (b.x + b.width / 2 - box.x) / box.width, cy = (b.y + b.height / 2 - box.y) / box.height;
        // Text flush with an edge has its centre half its own width inside. Ink 100 wide in the
        // box of 400 gives 0.125 at the left; the tolerance is then 0.425, which accepts that but
        // rejects centred text at 0.5.
        EXPECT_NEAR(cx, c.cx, c.cx == 0.5f ? 0.03f : 0.5f - b.width / box.width / 2 + 0.05f) << static_cast<int>(c.align);
        EXPECT_NEAR(cy, c.cy, c.cy == 0.5f ? 0.08f : 0.5f) << static_cast<int>(c.align);
    }
}

TEST_F(FontTest, WrapKeepsLinesInsideTheBoxAndSizeScales) {
    const eng::Rect narrow{0, 0, 160, 400};
    std::vector<render::GlyphQuad> wrapped, single;
    font().Layout("Level bonus paid into the balance", 24.f, false, narrow, GuiStyle::Align::UpperLeft, true, wrapped);
    font().Layout("Level bonus paid into the balance", 24.f, false, narrow, GuiStyle::Align::UpperLeft, false, single);
    EXPECT_LE(Bounds(wrapped).width, 162.f);
    // Bounds cover the glyph quads, not full line heights, hence the 10 pixels of slack.
    EXPECT_GT(Bounds(wrapped).height, 2.f * font().LineHeight(24.f) - 10.f);
    EXPECT_GT(Bounds(single).width, 160.f);
    EXPECT_NEAR(font().MeasureWidth("Coins", 48.f, false), 2.f * font().MeasureWidth("Coins", 24.f, false), 3.f);
}

TEST_F(FontTest, Utf8AndUnknownCharacters) {
    std::size_t i = 0;
    // The index passes sequences of two, three and one bytes, going 0, 2, 5, 6; 0xFF can never
    // occur in UTF-8 and gives the replacement character.
    const std::string s = "\xC3\xA9\xE2\x80\xA6x\xFF";
    EXPECT_EQ(render::NextCodePoint(s, i), 0xE9u);
    EXPECT_EQ(render::NextCodePoint(s, i), 0x2026u);
    EXPECT_EQ(render::NextCodePoint(s, i), static_cast<uint32_t>('x'));
    EXPECT_EQ(render::NextCodePoint(s, i), 0xFFFDu);
    std::vector<render::GlyphQuad> q;
    font().Layout("Caf\xC3\xA9 \xE2\x9C\x93", 30.f, true, {0, 0, 300, 50}, GuiStyle::Align::MiddleCenter, false, q);
    // Six characters make five quads because the space draws none.
    EXPECT_EQ(q.size(), 5u);  // the tick mark is not in the font: it shows as "?"
}

TEST(FontLoad, MissingFileSaysWhichPackage) {
    render::Font f;
    std::string error;
    EXPECT_FALSE(f.Load("/nonexistent/font.ttf", "/nonexistent/bold.ttf", error));
    EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << error;
}

// A renderer skips the bake when the font is loaded already, so a failed load must never leave it looking loaded,
// even after an earlier load that worked.
TEST(FontLoad, AFailedLoadLeavesNoFontLoaded) {
    const std::string empty = ::testing::TempDir() + "empty.ttf";
    std::ofstream(empty).close();
    const struct {
        const char* what;
        std::string path;
    } cases[] = {{"missing", "/nonexistent/font.ttf"}, {"empty", empty}, {"a folder", ::testing::TempDir()}};
    for (const auto& c : cases) {
        // A fresh font for each case, loaded properly first, so the failing load has earlier
        // glyphs to clear.
        render::Font f;
        std::string error;
        ASSERT_TRUE(f.Load(render::Font::kRegularPath, render::Font::kBoldPath, error)) << error;
        EXPECT_TRUE(f.loaded());
        EXPECT_FALSE(f.Load(c.path, c.path, error)) << c.what;
        EXPECT_FALSE(f.loaded()) << c.what;
        EXPECT_EQ(f.MeasureWidth("text", 20.f, false), 0.f) << c.what;
    }
}

}  // namespace
