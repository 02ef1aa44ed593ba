#include "apps/game/GameSetup.h"

namespace cadence {

namespace {

const std::vector<std::string> kRaceScenes = {"GamePlay", "GamePlay1"};
const std::vector<std::string> kMenuScene = {"Menu"};

using Object = eng::SceneRules::Object;

// Objects the components find by name or tag. `activeAtStart` where a component looks for them as the scene starts.
const Object kObjects[] = {
    // Every scene that shows ads carries its own ad object, found by name.
    {{}, "AddCall", "", {"AddCallManager2019", "BannerAddsAll"}, true, true},
    // The race flow controller learns whether a panel is shown by finding it by name. The gameplay panel, with
    // the Pause button, is up from the start, so that the countdown can be paused.
    {kRaceScenes, "GamePlayPanel", "", {}, true, true},
    {kRaceScenes, "PausePanel", "", {}, false, true},
    {kRaceScenes, "GameOverPanel", "", {}, false, true},
    {kRaceScenes, "MissionCompletePanel", "", {}, false, true},
    // The opponents, found by name to be held, released and tuned, and counted by tag at the finish.
    {kRaceScenes, "Cycle 2", "AICycle", {"AIAnimator"}, true, true},
    {kRaceScenes, "Cycle 3", "AICycle", {"AIAnimator"}, true, true},
    {kRaceScenes, "Cycle 4", "AICycle", {"AIAnimator"}, true, true},
    {kRaceScenes, "Cycle 5", "AICycle", {"AIAnimator"}, true, true},
    {kRaceScenes, "Cycle 6", "AICycle", {"AIAnimator"}, true, true},
    {kRaceScenes, "Start_Gate", "", {}, true, true},
    {kRaceScenes, "Text_Coin", "", {"Text"}, false, true},
    {kRaceScenes, "Boost", "", {}, true, true},
    {kRaceScenes, "Boosttwo", "", {}, true, true},
    {kRaceScenes, "Boostthree", "", {}, true, true},
    // The player's rider: the gate knows it by the tag "Player", the lap markers its body by "bodies".
    {kRaceScenes, "", "Player", {"PlayerAnimator1"}, false, true},
    {kRaceScenes, "", "bodies", {}, false, true},
    // One of each race component; without Knockout_Cycle the finish counter would carry over from the last race.
    {kRaceScenes, "", "", {"GuiController"}, true, true},
    {kRaceScenes, "", "", {"Start_timer"}, true, true},
    {kRaceScenes, "", "", {"LapSystem"}, true, true},
    {kRaceScenes, "", "", {"Knockout_Cycle"}, true, true},
    {kRaceScenes, "", "", {"KnockOutSpeedTornament"}, true, true},
    // The menu's screens and pop-ups, found by name by the automation; the round buttons by the round screen.
    {kMenuScene, "MainMenu", "", {}, false, true},
    {kMenuScene, "PlayerSelection", "", {}, false, true},
    {kMenuScene, "BikeSelection", "", {}, false, true},
    {kMenuScene, "LevelSelection", "", {}, false, true},
    {kMenuScene, "SelectMode", "", {}, false, true},
    {kMenuScene, "Tourni", "", {"Tournament_Rounds"}, false, true},
    {kMenuScene, "ControlPanel", "", {}, false, true},
    {kMenuScene, "RateUs", "", {}, false, true},
    {kMenuScene, "Loading", "", {"Loading"}, false, true},
    {kMenuScene, "RiderBuyPopUp", "", {"buyPopUP"}, false, true},
    {kMenuScene, "RiderBuyFailed", "", {}, false, true},
    {kMenuScene, "BikeBuyPopUp", "", {"buyPopUP"}, false, true},
    {kMenuScene, "BikeBuyFailed", "", {}, false, true},
    {kMenuScene, "Round1", "", {"Button", "Animator"}, false, true},
    {kMenuScene, "Round2", "", {"Button", "Animator"}, false, true},
    {kMenuScene, "Quater Final", "", {"Button", "Animator"}, false, true},
    {kMenuScene, "Semi Final", "", {"Button", "Animator"}, false, true},
    {kMenuScene, "Final", "", {"Button", "Animator"}, false, true},
};

}  // namespace

const eng::SceneRules& GameSceneRules() {
    static const eng::SceneRules rules = [] {
        eng::SceneRules r;
        r.objects.assign(std::begin(kObjects), std::end(kObjects));
        return r;
    }();
    return rules;
}

}  // namespace cadence
