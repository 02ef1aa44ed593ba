#include <gtest/gtest.h>

#include "apps/game/GameSetup.h"
#include "platform/scene/SceneLoader.h"

namespace {

const std::filesystem::path kAssets = CADENCE_ASSETS_DIR;

TEST(ShippedScenes, EveryRuleNamesARegisteredTypeAndField) {
    cadence::RegisterGameTypes();
    const auto& reg = eng::TypeRegistry::Global();
    const auto& rules = cadence::GameSceneRules();
    for (const auto& o : rules.objects)
        for (const auto& c : o.components) EXPECT_NE(reg.Find(c), nullptr) << c;
    for (const auto& l : rules.lists) {
        const eng::TypeInfo* t = reg.Find(l.component);
        ASSERT_NE(t, nullptr) << l.component;
        const eng::FieldInfo* f = t->FindField(l.field);
        ASSERT_NE(f, nullptr) << l.component << "." << l.field;
        EXPECT_TRUE(f->size) << l.component << "." << l.field << " is not a list";
    }
    for (const auto& s : rules.settings) {
        const eng::TypeInfo* t = reg.Find(s.component);
        ASSERT_NE(t, nullptr) << s.component;
        EXPECT_NE(t->FindField(s.field), nullptr) << s.component << "." << s.field;
    }
}

TEST(ShippedScenes, PassEveryCheck) {
    cadence::RegisterGameTypes();
    for (const auto& name : eng::ReadBuildList(kAssets / "build.json")) {
        const auto problems = eng::CheckScene(eng::ReadSceneFile(kAssets / "scenes" / (name + ".json")),
                                              cadence::GameSceneRules());
        for (const auto& p : problems) ADD_FAILURE() << p.Text();
    }
    EXPECT_EQ(eng::ReadBuildList(kAssets / "build.json"), (std::vector<std::string>{"Menu", "GamePlay", "GamePlay1"}));
}

}  // namespace
