/*
 * Presses the menu's Rate and More buttons under different link settings and checks which
 * addresses reach the platform and what is logged. Each test replaces the settings after the menu
 * is already running, so the link has to be read at the press, not at start.
 */
#include "frontend/MainMenu_Script.h"
#include "frontend/StoreLinks.h"
#include "tests/frontend/FrontendFixture.h"

using frontend_test::FrontendFixture;

namespace {

class StoreLinks : public FrontendFixture {
protected:
    eng::SceneObject* menu = nullptr;
    void SetUp() override {
        FrontendFixture::SetUp();
        Build([&](eng::Scene& s) {
            menu = &Obj(s, "MainMenu");
            menu->Attach<MainMenu_Script>();
        });
        // One frame runs before any press, so the menu script has been started by the time a test
        // calls it.
        Frames(1);
    }
};

// The address check itself is the engine's (its table is in the engine tests); these show the menu uses it.
TEST_F(StoreLinks, AnAddressWithAnotherSchemeIsRefusedAndLogged) {
    // The last address has an accepted scheme but contains a space, and it is refused with the
    // same message as the other two.
    for (const char* url : {"file:///data/data/cadence/prefs", "javascript:alert(document.cookie)",
                            "https://example.com/a b"}) {
        engine.SetSettings({{"links", {{"game", url}}}});
        Press(*menu, "BtnController", "Rate");
        EXPECT_TRUE(engine.platform().openedLinks.empty()) << url;
        EXPECT_TRUE(Logged(std::string("MainMenu_Script on \"MainMenu\": refused store link \"links.game\" (") + url +
                           "): only http and https addresses are opened"))
            << url;
    }
}

TEST_F(StoreLinks, AnUpperCaseSchemeOpens) {
    engine.SetSettings({{"links", {{"game", "HTTPS://PLAY.EXAMPLE.COM/cadence"}}}});
    Press(*menu, "BtnController", "Rate");
    EXPECT_EQ(engine.platform().openedLinks, std::vector<std::string>{"HTTPS://PLAY.EXAMPLE.COM/cadence"});
}

TEST_F(StoreLinks, AMissingOrMalformedLinkOpensNothingAndIsLogged) {
    // In turn: no links at all, links that are a string instead of an object, and a developer link
    // that is a number.
    const eng::Json settings[] = {eng::Json::object(), {{"links", "https://x.example"}}, {{"links", {{"developer", 7}}}}};
    for (const auto& s : settings) {
        // Every round expects the same message, so one left from an earlier round would hide a
        // missing one.
        engine.log().Clear();
        engine.SetSettings(s);
        Press(*menu, "BtnController", "More");
        EXPECT_TRUE(engine.platform().openedLinks.empty()) << s.dump();
        EXPECT_TRUE(Logged("MainMenu_Script on \"MainMenu\": no store link \"links.developer\" in the settings"))
            << s.dump();
    }
}

}  // namespace
