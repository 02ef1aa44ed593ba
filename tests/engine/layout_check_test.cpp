// The layout check on small hand-made screens: what counts as covered, and what is only behind a pop-up.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/ui/LayoutCheck.h"
#include "platform/ui/Ui.h"

using namespace eng;

namespace {

struct LayoutCheckTest : ::testing::Test {
    Engine engine;
    SceneObject* canvas = nullptr;
    void SetUp() override { RegisterUiComponents(); }

    // Elements are placed in screen pixels (the canvas's scale is 1 at 1280 x 720).
    SceneObject& Place(Scene& s, const char* name, Rect r, SceneObject* parent = nullptr) {
        auto& o = s.CreateObject(name, parent ? parent : canvas);
        auto& rect = o.Attach<UIRect>();
        rect.anchorMin = rect.anchorMax = {0.f, 0.f};
        // Offsets count from the parent's corner, so the parent's own place is taken off: a child
        // at (260, 90) in a box at (250, 80) gets offsetMin (10, 10).
        const Rect p = parent ? parent->Find<UIRect>()->ScreenRect() : Rect{};
        rect.offsetMin = {r.x - p.x, r.y - p.y};
        rect.offsetMax = {r.x - p.x + r.width, r.y - p.y + r.height};
        return o;
    }
    SceneObject& AButton(Scene& s, const char* name, Rect r, SceneObject* parent = nullptr) {
        auto& o = Place(s, name, r, parent);
        o.Attach<Image>();
        o.Attach<Button>();
        // The label fills its button exactly, so whatever cuts across the button usually gives two
        // faults, one for each. Lying on its own button is no fault.
        Place(s, "Label", r, &o).Attach<Text>().text = name;
        return o;
    }
    std::vector<std::string> Faults(const std::function<void(Scene&)>& build,
                                    const std::vector<LayoutOverlay>& over = {}) {
        // The builder holds build by reference, so the scene must be loaded before this call
        // returns. Registering T again lets one test check several screens.
        engine.RegisterScene("T", [&](Scene& s) {
            canvas = &s.CreateObject("Canvas");
            canvas->Attach<Canvas>();
            build(s);
        });
        engine.LoadScene("T");
        std::vector<std::string> out;
        // Ten characters keep the kind of fault ("covered by", "under the ", "leaves the") and
        // drop the name of what covers it.
        for (const auto& f : CheckLayout(engine, over)) out.push_back(f.object + ": " + f.problem.substr(0, 10));
        return out;
    }
};

TEST_F(LayoutCheckTest, APartOverlapIsAFaultOfTheElementUnderneath) {
    const auto faults = Faults([&](Scene& s) {
        AButton(s, "Under", {100, 100, 200, 60});
        // Over shares x 250 to 300 and y 120 to 160 with Under. Being created later it lies on
        // top, so only Under and its label are at fault.
        AButton(s, "Over", {250, 120, 200, 60});
        AButton(s, "Apart", {100, 300, 200, 60});
        AButton(s, "Touching", {300, 300, 200, 60});  // shares an edge only
    });
    // By the other button's picture and by its label.
    EXPECT_EQ(faults, (std::vector<std::string>{"Canvas/Under: covered by", "Canvas/Under: covered by",
                                                "Canvas/Under/Label: covered by", "Canvas/Under/Label: covered by"}))
        << testing::PrintToString(faults);
}

TEST_F(LayoutCheckTest, APopUpsBackdropHidesWhatIsBehindItButItsBoxMustNotCutAcross) {
    auto popUp = [&](Scene& s, Rect box) {
        auto& backdrop = Place(s, "PopUp", {0, 0, 1280, 720});
        backdrop.Attach<Image>();
        AButton(s, "Yes", box, &backdrop);
    };
    // The backdrop covers Behind whole and the Yes button lies clear of it, so being hidden
    // entirely by a pop-up counts as no fault.
    EXPECT_TRUE(Faults([&](Scene& s) {
                    AButton(s, "Behind", {100, 100, 200, 60});
                    popUp(s, {500, 300, 200, 60});
                }).empty());
    // Without a backdrop that takes presses, the box cuts across the button behind.
    const auto faults = Faults([&](Scene& s) {
        AButton(s, "Behind", {100, 100, 200, 60});
        // The box spans x 250 to 550 and Behind ends at 300, so a strip 50 wide is covered and the
        // rest of the button still shows.
        auto& box = Place(s, "Box", {250, 80, 300, 200});
        box.Attach<Image>();
        Place(s, "Question", {260, 90, 200, 40}, &box).Attach<Text>();
    });
    EXPECT_EQ(faults.size(), 4u) << testing::PrintToString(faults);  // the button and its label, by the box and text
}

TEST_F(LayoutCheckTest, BannersAndTheScreensEdgesCountForButtonsTextsAndIcons) {
    const std::vector<LayoutOverlay> banners = {{"top banner", {0, 0, 1280, 50}}, {"bottom banner", {0, 670, 1280, 50}}};
    const auto faults = Faults(
        [&](Scene& s) {
            // A screen's own backdrop lies under the banners by design.
            Place(s, "Backdrop", {0, 0, 1280, 720}).Attach<Image>().raycastTarget = false;
            // Its y runs from 30 to 74, into the banner's 50. It takes no presses, like the
            // backdrop, yet is reported, so that flag alone does not spare an element.
            Place(s, "Coin", {950, 30, 44, 44}).Attach<Image>().raycastTarget = false;
            Place(s, "Title", {300, 60, 600, 80}).Attach<Text>();
            // Ends at y 696, past the bottom banner's edge at 670; Title above starts at 60 and
            // clears the top one by 10.
            AButton(s, "Back", {40, 640, 160, 56});
            Place(s, "Off", {1200, 300, 200, 40}).Attach<Text>();
        },
        banners);
    // The comparison is ordered: faults are expected in the order the elements were created, a
    // button before its label.
    EXPECT_EQ(faults, (std::vector<std::string>{"Canvas/Coin: under the ", "Canvas/Back: under the ",
                                                "Canvas/Back/Label: under the ", "Canvas/Off: leaves the"}))
        << testing::PrintToString(faults);
}

}  // namespace
