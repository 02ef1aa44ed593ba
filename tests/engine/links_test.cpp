#include <gtest/gtest.h>

#include "platform/engine/Platform.h"

namespace {

// Every place that opens a link goes through this one check, so its table is the whole story.
TEST(WebAddress, OnlyHttpAndHttpsAddressesWithoutBlanksOrControlCharactersPass) {
    struct Case {
        std::string url;
        bool web;
    };
    const Case cases[] = {
        {"https://play.example.com/store/apps/details?id=cadence", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"Http://example.com", true},
        {"https://example.com/caf\xC3\xA9", true},     // é: a letter, not a control character
        {"https://example.com/\xE2\x82\xAC", true},    // €: its middle byte 0x82 is not a character on its own
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {"market://details?id=cadence", false},
        {"intent://x#Intent;end", false},
        {"data:text/html,hi", false},
        {"https:example.com", false},
        {"https://", false},
        {"HTTP://", false},
        {"", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/a\tb", false},
        {"https://example.com/\n; rm -rf /", false},
        {std::string("https://example.com/\0x", 21), false},
        {"https://example.com/\x1b[2J", false},
        {"https://example.com/\x7f", false},            // DEL
        {"https://example.com/\xC2\x85", false},        // NEL, a C1 control character
        {"https://example.com/\xC2\x9b" "2J", false},   // CSI, which a terminal obeys as ESC [
        {"httpx://example.com", false},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::IsWebAddress(c.url), c.web) << testing::PrintToString(c.url);
}

TEST(WebAddress, ThePlatformQueuesOnlyWebAddresses) {
    eng::Platform platform;
    EXPECT_FALSE(platform.OpenLink("file:///etc/passwd"));
    EXPECT_TRUE(platform.OpenLink("https://example.com"));
    EXPECT_EQ(platform.openedLinks, std::vector<std::string>{"https://example.com"});
}

}  // namespace
