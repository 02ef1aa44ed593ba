/*
 * Resolves slash-separated paths against a small scene and compares the full paths of the objects
 * found. The fixture builds two objects called "Play", one of them under a hidden parent, so one
 * tree serves for ambiguity, skipped ancestors and the active filter. A separate test ties
 * IsObjectPath to SplitObjectPath.
 */
#include <gtest/gtest.h>

#include "platform/scene/ObjectPath.h"
#include "tests/support/EngineFixture.h"

namespace {

class ObjectPathTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        Build([](eng::Scene& s) {
            auto& menu = s.CreateObject("Menu");
            auto& panel = s.CreateObject("Panel", &menu);
            s.CreateObject("Play", &panel);
            auto& shop = s.CreateObject("Shop");
            shop.SetShown(false);
            s.CreateObject("Play", &shop);
        });
    }
    // Returns full paths in the order the matcher found them, so the expectations fix that order
    // too.
    std::vector<std::string> Match(const std::string& path, bool activeOnly) {
        std::vector<eng::SceneObject*> found;
        eng::MatchObjectPath(engine.scene(), path, activeOnly, found);
        std::vector<std::string> paths;
        for (auto* o : found) paths.push_back(o->Path());
        return paths;
    }
};

TEST_F(ObjectPathTest, NamesAreAncestorsNotOnlyParents) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Match("Menu/Play", false), V{"Menu/Panel/Play"});
    EXPECT_EQ(Match("Menu/Panel/Play", false), V{"Menu/Panel/Play"});
    EXPECT_EQ(Match("Play", false), (V{"Menu/Panel/Play", "Shop/Play"}));
    EXPECT_EQ(Match("Play", true), V{"Menu/Panel/Play"});
    // Ancestors must appear in the order of the tree.
    EXPECT_EQ(Match("Panel/Menu/Play", false), V{});
    EXPECT_EQ(Match("Shop/Panel/Play", false), V{});
    // An empty name anywhere makes the whole path match nothing.
    EXPECT_EQ(Match("Menu//Play", false), V{});
    EXPECT_EQ(Match("", false), V{});
    EXPECT_EQ(Match("/Play", false), V{});
    EXPECT_EQ(Match("Menu/", false), V{});
    EXPECT_EQ(Match("Menu/Menu/Play", false), V{});  // one ancestor does not stand for two names
}

// The quick check must agree with the split; a lone space counts as a name.
TEST(ObjectPath, IsAPathExactlyWhenItSplitsIntoNames) {
    for (const char* path : {"", "/", "a", "a/b", "/a", "a/", "a//b", "a/b/c", "//", " ", "a b/c"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(eng::IsObjectPath(path), !eng::SplitObjectPath(path).empty());
    }
}

}  // namespace
