/*
 * Describes the ad components to the global type registry, pairing a string name with each class
 * and with the fields and methods it exposes. Calls chain on the entry that Add starts, and
 * Required or AtLeast comes right after the field it qualifies, so the order inside a chain
 * matters. The strings repeat the C++ spelling, odd letters included, but the compiler does not
 * tie the two together: renaming a member leaves its registered name as it was.
 */
#include "ads/Register.h"

#include "ads/AddCallEnable.h"
#include "ads/AddCallManager2019.h"
#include "ads/AddColonyRewardVedio2019.h"
#include "ads/AddNativeShowMy.h"
#include "ads/AppLovinRewardedVedio2019.h"
#include "ads/BannerAddsAll.h"
#include "ads/ChartboostRewadedVedio2019.h"
#include "ads/FbRewardedVedio2019.h"
#include "ads/VeltoRewardedVedio.h"
#include "ads/VeltoRewardedVedio2019.h"
#include "ads/VideoAd_Script.h"
#include "platform/engine/Engine.h"

void RegisterAdsComponents() {
    auto& types = eng::TypeRegistry::Global();

    // AppIDAddcolony and ZoneID1 are registered again under AddColonyRewardVedio2019, so a change
    // to either name has two places to be made.
    types.Add<AddCallManager2019>("AddCallManager2019")
        .Field("GameID", &AddCallManager2019::GameID)
        .Field("testMode", &AddCallManager2019::testMode)
        .Field("autocache", &AddCallManager2019::autocache)
        .Field("AppID", &AddCallManager2019::AppID)
        .Field("AppSignature", &AddCallManager2019::AppSignature)
        .Field("AppIDAddcolony", &AddCallManager2019::AppIDAddcolony)
        .Field("ZoneID1", &AddCallManager2019::ZoneID1)
        .Field("SDK_KEY", &AddCallManager2019::SDK_KEY)
        .Field("isLoaded", &AddCallManager2019::isLoaded)
        .Field("didClose", &AddCallManager2019::didClose)
        .Field("FBInstersialAddUnitID", &AddCallManager2019::FBInstersialAddUnitID)
        .Method("ShowAllAddsMediation", &AddCallManager2019::ShowAllAddsMediation)
        .Method("VeltoVedioOnly", &AddCallManager2019::VeltoVedioOnly)
        .Method("FacebookAudiencInstersialOnly", &AddCallManager2019::FacebookAudiencInstersialOnly)
        .Method("ChartboostOnly", &AddCallManager2019::ChartboostOnly)
        .Method("AppLovinOnly", &AddCallManager2019::AppLovinOnly)
        .Method("AdColonyVedioOnly", &AddCallManager2019::AdColonyVedioOnly)
        .Method("RequestAdColony", &AddCallManager2019::RequestAdColony)
        .Method("LoadInterstitialFacebook", &AddCallManager2019::LoadInterstitialFacebook)
        .Method("SetupDelegates", &AddCallManager2019::SetupDelegates)
        .Method("OpenRewardScene", &AddCallManager2019::OpenRewardScene);

    // The first four fields are declared in RewardSettings, so an expression such as
    // &VeltoRewardedVedio2019::DB_Key has the type of a pointer to a member of that base, and
    // Field has to accept it. Required belongs to the link: when it is null and no Velto ad is
    // ready, VeltoRewardedVedioOnly can only write to the log.
    types.Add<VeltoRewardedVedio2019>("VeltoRewardedVedio2019")
        .Field("DB_Key", &VeltoRewardedVedio2019::DB_Key)
        .Field("IsRewardedValueInt", &VeltoRewardedVedio2019::IsRewardedValueInt)
        .Field("RewardedValueInt", &VeltoRewardedVedio2019::RewardedValueInt)
        .Field("RewardedValueFloat", &VeltoRewardedVedio2019::RewardedValueFloat)
        .Field("appLovinRewardedVedioScriptRef", &VeltoRewardedVedio2019::appLovinRewardedVedioScriptRef)
        .Required()
        .Method("VeltoRewardedVedioOnly", &VeltoRewardedVedio2019::VeltoRewardedVedioOnly);

    // The required reference is the step onward to the AdColony component.
    types.Add<AppLovinRewardedVedio2019>("AppLovinRewardedVedio2019")
        .Field("addColonyRewardedVedioScriptRef", &AppLovinRewardedVedio2019::addColonyRewardedVedioScriptRef)
        .Required()
        .Method("ShowVedio", &AppLovinRewardedVedio2019::ShowVedio)
        .Method("onAppLovinEventReceived", &AppLovinRewardedVedio2019::onAppLovinEventReceived);

    // Required covers the reference to the Chartboost component; the two ids after it carry no
    // such check.
    types.Add<AddColonyRewardVedio2019>("AddColonyRewardVedio2019")
        .Field("CBRewardedVedioScriptRef", &AddColonyRewardVedio2019::CBRewardedVedioScriptRef).Required()
        .Field("AppIDAddcolony", &AddColonyRewardVedio2019::AppIDAddcolony)
        .Field("ZoneID1", &AddColonyRewardVedio2019::ZoneID1)
        .Method("CallAd", &AddColonyRewardVedio2019::CallAd)
        .Method("RequestAd", &AddColonyRewardVedio2019::RequestAd);

    // The chain ends here, so there is no reference to a next link to register.
    types.Add<ChartboostRewadedVedio2019>("ChartboostRewadedVedio2019")
        .Field("showRewardedVideo", &ChartboostRewadedVedio2019::showRewardedVideo)
        .Method("ShowCBRewardedVedio", &ChartboostRewadedVedio2019::ShowCBRewardedVedio);

    // rewardedVideoAd is left out because LoadAdd creates it at run time, so there is no value to
    // set beforehand.
    types.Add<FbRewardedVedio2019>("FbRewardedVedio2019").Method("LoadAdd", &FbRewardedVedio2019::LoadAdd);
    // The two components without behaviour are registered by name alone, having no members to
    // expose.
    types.Add<VeltoRewardedVedio>("VeltoRewardedVedio");
    types.Add<VideoAd_Script>("VideoAd_Script");

    // Required applies to addCall, not to the two fields above it; a field inserted between
    // addCall and Required would take over the check.
    types.Add<BannerAddsAll>("BannerAddsAll")
        .Field("currentAdViewPosition", &BannerAddsAll::currentAdViewPosition)
        .Field("FbBannerID", &BannerAddsAll::FbBannerID)
        .Field("addCall", &BannerAddsAll::addCall).Required()
        .Method("ShowVeltoBanner", &BannerAddsAll::ShowVeltoBanner)
        .Method("HideVeltoBanner", &BannerAddsAll::HideVeltoBanner)
        .Method("LoadBanner", &BannerAddsAll::LoadBanner)
        .Method("ChangePosition", &BannerAddsAll::ChangePosition);

    // AtLeast asks for one or more sprites and carries the reason as text; URLs has no minimum.
    types.Add<AddNativeShowMy>("AddNativeShowMy")
        .Field("sprites", &AddNativeShowMy::sprites).AtLeast(1, "the house ad shows one of its pictures")
        .Field("URLs", &AddNativeShowMy::URLs)
        .Field("time", &AddNativeShowMy::time)
        .Field("rand", &AddNativeShowMy::rand)
        .Method("AddRepeatFTN1", &AddNativeShowMy::AddRepeatFTN1)
        .Method("AddBtnCall", &AddNativeShowMy::AddBtnCall);

    types.Add<AddCallEnable>("AddCallEnable");
}
