/*
 * Describes the frontend components to the global type registry: a name for each type and, where
 * needed, its fields and the methods reachable by string. Those strings are part of the program's
 * logic, because CallLater is given names such as PlayButton and OnPlayBtn. The two shops share
 * one long list through a template helper, which returns the builder so that a shop can add
 * entries of its own. Required and AtLeast qualify the field named just before them in the chain.
 */
#include "frontend/Register.h"

#include "frontend/BikeSelectionScript.h"
#include "frontend/ChangeSizePic.h"
#include "frontend/ControllSelection.h"
#include "frontend/DragExample.h"
#include "frontend/GraphicIgnoreRaycast.h"
#include "frontend/LevelSelection_Script.h"
#include "frontend/Loading.h"
#include "frontend/MainMenu_Script.h"
#include "frontend/MissionComplete.h"
#include "frontend/PanelFadeOut.h"
#include "frontend/PlayerSelection_Script.h"
#include "frontend/RateUs_Script.h"
#include "frontend/SelectSceneMyNew.h"
#include "frontend/ShopScreen.h"
#include "frontend/Tournament_Rounds.h"
#include "frontend/buyPopUP.h"
#include "frontend/showLevelName.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/ui/Ui.h"

namespace {
// Registers the fields and the shared methods under the game's names for one of the shops.
template <class Shop>
eng::TypeBuilder<Shop>& RegisterShopScreen(eng::TypeBuilder<Shop>& type) {
    // Naming members through Shop lets one list serve both shops: the fields come from ShopScreen,
    // while BtnController must come from the concrete shop, as ShopScreen declares none.
    // dogSelection goes without Required because ShopScreen::Enabled overwrites it with the shop's
    // own object. The minimum of 4 models matches kShowcaseModels in ShopScreen.cpp, so the two
    // must change together.
    return type.Field("buyButton", &Shop::buyButton).Required()
        .Field("playButton", &Shop::playButton).Required()
        .Field("dogSelection", &Shop::dogSelection)
        .Field("buyPopUpSuccess", &Shop::buyPopUpSuccess).Required()
        .Field("buyPopUpFailed", &Shop::buyPopUpFailed).Required()
        .Field("levelSelection", &Shop::levelSelection).Required()
        .Field("BIKEMeshObjs", &Shop::BIKEMeshObjs).Required()
        .AtLeast(4, "the shop shows models 0 to 3 every frame")
        .Field("selectionbikes", &Shop::selectionbikes).Required()
        .Field("Menu", &Shop::Menu).Required()
        .Field("BIKEPriceDisplayText", &Shop::BIKEPriceDisplayText).Required()
        .Field("headingText", &Shop::headingText).Required()
        .Field("totalScore", &Shop::totalScore).Required()
        .Field("infoText", &Shop::infoText).Required()
        .Field("PlayerSelection", &Shop::PlayerSelection).Required()
        .Field("BikeSelection", &Shop::BikeSelection).Required()
        .Method("BtnController", &Shop::BtnController)
        .Method("PlayButton", &Shop::PlayButton)
        .Method("showNextBIKE", &Shop::showNextBIKE)
        .Method("ChangeShirtFun", &Shop::ChangeShirtFun)
        .Method("showPreviousBIKE", &Shop::showPreviousBIKE)
        .Method("showBIKEINFO", &Shop::showBIKEINFO)
        .Method("purchaseBIKEs", &Shop::purchaseBIKEs);
}
}  // namespace

void RegisterFrontendComponents() {
    auto& types = eng::TypeRegistry::Global();
    // Needs no fields or methods: Begin starts the sequence, and the scene name comes from
    // LevelSelection_ScriptState.
    types.Add<Loading>("Loading");
    // PlayButton must keep this exact name, since SchedulePlay hands it to CallLater as a string.
    // The private button actions are reached through BtnController instead.
    types.Add<MainMenu_Script>("MainMenu_Script")
        .Field("Bi_CycleSelection", &MainMenu_Script::Bi_CycleSelection).Required()
        .Field("Menu", &MainMenu_Script::Menu).Required()
        .Field("selectionbikes", &MainMenu_Script::selectionbikes).Required()
        .Field("CoinsText", &MainMenu_Script::CoinsText).Required()
        .Method("BtnController", &MainMenu_Script::BtnController)
        .Method("PlayButton", &MainMenu_Script::PlayButton);
    // The enabling count is not a field here; it belongs to RateUs_ScriptState.
    types.Add<RateUs_Script>("RateUs_Script")
        .Field("gos_RateUs", &RateUs_Script::gos_RateUs).Required()
        .Method("RateMe", &RateUs_Script::RateMe)
        .Method("Later", &RateUs_Script::Later);
    types.Add<PanelFadeOut>("PanelFadeOut")
        .Field("fade", &PanelFadeOut::fade).Required();
    types.Add<ChangeSizePic>("ChangeSizePic")
        .Field("OrignalSize", &ChangeSizePic::OrignalSize)
        .Field("ReducedSize", &ChangeSizePic::ReducedSize)
        .Field("anim_uNited", &ChangeSizePic::anim_uNited)
        .Method("Swaping", &ChangeSizePic::Swaping);

    types.Add<LevelSelection_Script>("LevelSelection_Script")
        .Field("loading", &LevelSelection_Script::loading).Required()
        .Field("Tourni", &LevelSelection_Script::Tourni).Required()
        .Field("DogSelection", &LevelSelection_Script::DogSelection).Required()
        .Field("SelectMode", &LevelSelection_Script::SelectMode).Required()
        .Field("selectionbikes", &LevelSelection_Script::selectionbikes).Required()
        .Method("QuickRace", &LevelSelection_Script::QuickRace)
        .Method("Tournament", &LevelSelection_Script::Tournament)
        .Method("Back", &LevelSelection_Script::Back);
    // Only the loading screen is a field. The five round buttons are looked up by object name in
    // Tournament_Rounds::Wake, with strings separate from these method names, so renaming one does
    // not change the other.
    types.Add<Tournament_Rounds>("Tournament_Rounds")
        .Field("loading", &Tournament_Rounds::loading).Required()
        .Method("Round1", &Tournament_Rounds::Round1)
        .Method("Round2", &Tournament_Rounds::Round2)
        .Method("QuarerFinal", &Tournament_Rounds::QuarerFinal)
        .Method("SemiFinal", &Tournament_Rounds::SemiFinal)
        .Method("Final", &Tournament_Rounds::Final);
    types.Add<SelectSceneMyNew>("SelectSceneMyNew")
        .Field("loading", &SelectSceneMyNew::loading).Required()
        .Method("Scen1", &SelectSceneMyNew::Scen1)
        .Method("Scen2", &SelectSceneMyNew::Scen2);
    types.Add<showLevelName>("showLevelName");

    // The helper takes its builder by non-const reference, which cannot bind to a temporary, hence
    // the named variable.
    auto bikes = types.Add<BikeSelectionScript>("BikeSelectionScript");
    RegisterShopScreen(bikes);
    auto riders = types.Add<PlayerSelection_Script>("PlayerSelection_Script");
    // OnPlayBtn exists only in the rider shop, whose Enabled schedules it by this name.
    RegisterShopScreen(riders).Method("OnPlayBtn", &PlayerSelection_Script::OnPlayBtn);
    // The two references ending in Cycle are shown after a bike purchase, the other two after a
    // rider purchase or a No.
    types.Add<buyPopUP>("buyPopUP")
        .Field("showCase", &buyPopUP::showCase).Required()
        .Field("dogSelection", &buyPopUP::dogSelection).Required()
        .Field("showCaseCycle", &buyPopUP::showCaseCycle).Required()
        .Field("dogSelectionCycle", &buyPopUP::dogSelectionCycle).Required()
        .Method("BtnController", &buyPopUP::BtnController);
    // Works from Enabled alone, with its input taken from the store and BombDisposeTimerState.
    types.Add<MissionComplete>("MissionComplete");
    types.Add<ControllSelection>("ControllSelection")
        .Field("ControlPanel", &ControllSelection::ControlPanel).Required()
        .Method("ControlOpen", &ControllSelection::ControlOpen)
        .Method("tilt", &ControllSelection::tilt)
        .Method("swap", &ControllSelection::swap);
    types.Add<GraphicIgnoreRaycast>("GraphicIgnoreRaycast");
    types.Add<DragExample>("DragExample");
}
