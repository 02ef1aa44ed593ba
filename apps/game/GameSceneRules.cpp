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

// Lists the components index by a game value.
const eng::SceneRules::MinLength kLists[] = {
    {"Switch_Cam", "Cams", 3, "the intro shows three cameras"},
    {"ActiveObjects", "playerPos", 9, "one start marker for every \"SelectLevel\" a race can start with, 0 to 8"},
    {"ActiveObjects", "initCamPos", 9, "one camera marker for every \"SelectLevel\" a race can start with, 0 to 8"},
    {"ActiveObjects", "startScene", 1, "the first intro object is hidden at the reveal"},
    {"BikeSelectionScript", "BIKEMeshObjs", 4, "the shop shows models 0 to 3 every frame"},
    {"PlayerSelection_Script", "BIKEMeshObjs", 4, "the shop shows models 0 to 3 every frame"},
    {"GuiController", "GO_Gesture", 3, "the swipe hints left, right and up"},
    {"PlayerCycleActive", "PlayerCycle", 4, "one bike model per bike of the shop"},
    {"SkinChanger", "Clothes", 4, "one clothes material per rider of the shop"},
    {"PlayerAnimator1", "buttonArray", 5, "the meter's five segments"},
    {"PlayerAnimator", "buttonArray", 11, "the meter's eleven segments"},
    {"AddNativeShowMy", "sprites", 1, "the house ad shows one of its pictures"},
    {"RaceTimeLimit", "secondsByLevel", 1, "the time limit of the first level"},
};

// References a component uses without looking: unset, the game would fail in the middle of a race or a menu.
const eng::SceneRules::Setting kSettings[] = {
    {"AIAnimator", "spline"}, {"PlayerAnimator1", "spline"}, {"PlayerAnimator1", "buttonArray"},
    {"PlayerAnimator", "buttonArray"}, {"CarAnimator", "spline"},
    {"GuiController", "GamePlayPanel"}, {"GuiController", "PausePanel"}, {"GuiController", "GameOverPanel"},
    {"GuiController", "MissionCompletePanel"}, {"GuiController", "loadingPanel"}, {"GuiController", "fad"},
    {"GuiController", "winText"}, {"GuiController", "GO_Gesture"}, {"GuiController", "missionBonusText"},
    {"GuiController", "timeBonusText"}, {"GuiController", "totalScoreText"}, {"GuiController", "gameOverReasonText"},
    {"LapSystem", "Lapcounter"}, {"Start_timer", "btntexture"},
    {"Knockout_Cycle", "Dalmatian"}, {"Knockout_Cycle", "dog1"}, {"Knockout_Cycle", "Chart"},
    {"Knockout_Cycle", "Dobermann"}, {"Knockout_Cycle", "P_One"}, {"Knockout_Cycle", "P_two"},
    {"Knockout_Cycle", "P_three"},
    {"ActiveObjects", "startScene"}, {"ActiveObjects", "playerPos"}, {"ActiveObjects", "initCamPos"},
    {"ActiveObjects", "initialCamera"}, {"ActiveObjects", "gamePlay"}, {"ActiveObjects", "player"},
    {"Switch_Cam", "Cams"}, {"Switch_Cam", "cameraMain"}, {"Cam_Pos", "Initialcamera"},
    {"BombDisposeTimer", "countdownTotalText"}, {"PlayerCycleActive", "PlayerCycle"},
    {"TiltAnimationScript", "firstChild"}, {"SlowAnim", "animation"}, {"Cycle_rotation", "DogFinalPosition"},
    {"Example", "scores"},
    {"MainMenu_Script", "Bi_CycleSelection"}, {"MainMenu_Script", "Menu"}, {"MainMenu_Script", "selectionbikes"},
    {"MainMenu_Script", "CoinsText"}, {"RateUs_Script", "gos_RateUs"}, {"PanelFadeOut", "fade"},
    {"LevelSelection_Script", "loading"}, {"LevelSelection_Script", "Tourni"},
    {"LevelSelection_Script", "DogSelection"}, {"LevelSelection_Script", "SelectMode"},
    {"LevelSelection_Script", "selectionbikes"}, {"Tournament_Rounds", "loading"}, {"SelectSceneMyNew", "loading"},
    {"ControllSelection", "ControlPanel"},
    {"BikeSelectionScript", "buyButton"}, {"BikeSelectionScript", "playButton"},
    {"BikeSelectionScript", "buyPopUpSuccess"}, {"BikeSelectionScript", "buyPopUpFailed"},
    {"BikeSelectionScript", "levelSelection"}, {"BikeSelectionScript", "BIKEMeshObjs"},
    {"BikeSelectionScript", "selectionbikes"}, {"BikeSelectionScript", "Menu"},
    {"BikeSelectionScript", "BIKEPriceDisplayText"}, {"BikeSelectionScript", "headingText"},
    {"BikeSelectionScript", "totalScore"}, {"BikeSelectionScript", "infoText"},
    {"BikeSelectionScript", "PlayerSelection"}, {"BikeSelectionScript", "BikeSelection"},
    {"PlayerSelection_Script", "buyButton"}, {"PlayerSelection_Script", "playButton"},
    {"PlayerSelection_Script", "buyPopUpSuccess"}, {"PlayerSelection_Script", "buyPopUpFailed"},
    {"PlayerSelection_Script", "levelSelection"}, {"PlayerSelection_Script", "BIKEMeshObjs"},
    {"PlayerSelection_Script", "selectionbikes"}, {"PlayerSelection_Script", "Menu"},
    {"PlayerSelection_Script", "BIKEPriceDisplayText"}, {"PlayerSelection_Script", "headingText"},
    {"PlayerSelection_Script", "totalScore"}, {"PlayerSelection_Script", "infoText"},
    {"PlayerSelection_Script", "PlayerSelection"}, {"PlayerSelection_Script", "BikeSelection"},
    {"buyPopUP", "showCase"}, {"buyPopUP", "dogSelection"}, {"buyPopUP", "showCaseCycle"},
    {"buyPopUP", "dogSelectionCycle"},
    {"BannerAddsAll", "addCall"}, {"VeltoRewardedVedio2019", "appLovinRewardedVedioScriptRef"},
    {"AppLovinRewardedVedio2019", "addColonyRewardedVedioScriptRef"},
    {"AddColonyRewardVedio2019", "CBRewardedVedioScriptRef"},
};

}  // namespace

const eng::SceneRules& GameSceneRules() {
    static const eng::SceneRules rules = [] {
        eng::SceneRules r;
        r.objects.assign(std::begin(kObjects), std::end(kObjects));
        r.lists.assign(std::begin(kLists), std::end(kLists));
        r.settings.assign(std::begin(kSettings), std::end(kSettings));
        return r;
    }();
    return rules;
}

}  // namespace cadence
