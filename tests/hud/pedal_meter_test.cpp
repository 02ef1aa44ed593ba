// The pedal meter's slots glow in their own segment's colour up to the lit segment and are dimmed above it, as the
// lit segment moves up and down through a race.
#include <set>

#include "hud/PedalMeterLook.h"
#include "platform/ui/Ui.h"
#include "tests/hud/HudGame.h"

namespace {

using hud_test::HudGame;

const PedalMeterLook* MeterOf(eng::Engine& e) {
    for (const auto& o : e.scene().objects())
        if (const auto* look = o->Find<PedalMeterLook>()) return look;
    return nullptr;
}

TEST(PedalMeter, SlotsGlowUpToTheLitSegmentInTheirSegmentsColour) {
    game_state::ResetSharedState();
    HudGame g;
    LevelSelection_ScriptState::modeSelection = "QuickRace";
    g.game.store().SetInt("gesture", 3);
    g.game.engine().LoadScene("GamePlay");
    g.Run("until active Hud true within 6");
    const PedalMeterLook* look = MeterOf(g.game.engine());
    ASSERT_NE(look, nullptr);
    ASSERT_FALSE(look->slots.empty());
    std::set<int> litSeen;
    // Faster and faster, then slowing down again: the meter climbs and falls.
    for (const int taps : {2, 6, 10, 14, 18, 14, 6, 0}) {
        g.Run("tapping " + std::to_string(taps));
        g.Run("wait 1.5");
        int lit = -1;
        for (std::size_t i = 0; i < look->slots.size(); ++i)
            if (look->slots[i]->children().front()->shown()) lit = static_cast<int>(i);
        litSeen.insert(lit);
        for (std::size_t i = 0; i < look->slots.size(); ++i) {
            SCOPED_TRACE("slot " + std::to_string(i) + ", lit " + std::to_string(lit));
            const eng::Vec4 own = look->slots[i]->children().front()->Find<eng::Image>()->color;
            const eng::Vec4 shown = look->slots[i]->Find<eng::Image>()->color;
            if (static_cast<int>(i) < lit) {
                EXPECT_EQ(shown, eng::Vec4(own.r * 0.7f, own.g * 0.7f, own.b * 0.7f, 0.9f));
            } else {
                EXPECT_EQ(shown, eng::Vec4(0.12f, 0.13f, 0.18f, 0.75f));
            }
        }
    }
    EXPECT_GE(litSeen.size(), 3u);
    game_state::ResetSharedState();
}

}  // namespace
