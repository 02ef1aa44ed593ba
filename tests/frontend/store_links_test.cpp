#include "frontend/MainMenu_Script.h"
#include "frontend/StoreLinks.h"
#include "tests/frontend/FrontendFixture.h"

using frontend_test::FrontendFixture;

namespace {

TEST(StoreLinkAddress, OnlyHttpAndHttpsAddressesAreWebAddresses) {
    struct Case {
        const char* url;
        bool web;
    };
    const Case cases[] = {
        {"https://play.example.com/store/apps/details?id=cadence", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {"market://details?id=cadence", false},
        {"intent://x#Intent;end", false},
        {"data:text/html,hi", false},
        {"https:example.com", false},
        {"https://", false},
        {"", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n; rm -rf /", false},
        {"httpx://example.com", false},
    };
    for (const auto& c : cases) EXPECT_EQ(menu::IsWebAddress(c.url), c.web) << c.url;
}

class StoreLinks : public FrontendFixture {
protected:
    eng::SceneObject* menu = nullptr;
    void SetUp() override {
        FrontendFixture::SetUp();
        Build([&](eng::Scene& s) {
            menu = &Obj(s, "MainMenu");
            menu->Attach<MainMenu_Script>();
        });
        Frames(1);
    }
};

TEST_F(StoreLinks, AnAddressWithAnotherSchemeIsRefusedAndLogged) {
    for (const char* url : {"file:///data/data/cadence/prefs", "javascript:alert(document.cookie)"}) {
        engine.SetSettings({{"links", {{"game", url}}}});
        Press(*menu, "BtnController", "Rate");
        EXPECT_TRUE(engine.platform().openedLinks.empty()) << url;
        EXPECT_TRUE(Logged(std::string("MainMenu_Script on \"MainMenu\": refused store link \"links.game\" (") + url +
                           "): only http and https addresses are opened"))
            << url;
    }
}

TEST_F(StoreLinks, AMissingOrMalformedLinkOpensNothingAndIsLogged) {
    const eng::Json settings[] = {eng::Json::object(), {{"links", "https://x.example"}}, {{"links", {{"developer", 7}}}}};
    for (const auto& s : settings) {
        engine.log().Clear();
        engine.SetSettings(s);
        Press(*menu, "BtnController", "More");
        EXPECT_TRUE(engine.platform().openedLinks.empty()) << s.dump();
        EXPECT_TRUE(Logged("MainMenu_Script on \"MainMenu\": no store link \"links.developer\" in the settings"))
            << s.dump();
    }
}

}  // namespace
