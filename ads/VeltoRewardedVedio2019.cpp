#include "ads/VeltoRewardedVedio2019.h"

#include "ads/AppLovinRewardedVedio2019.h"
#include "ads/StatusLabel.h"
#include "game_state/Coins.h"
#include "platform/adnet/AdLifeline.h"
#include "platform/store/Store.h"

namespace {
constexpr char kPlacement[] = "rewardedVideo";
constexpr char kLabel[] = "StatusVelto";
}  // namespace

void VeltoRewardedVedio2019::VeltoRewardedVedioOnly() {
    if (!velto::FullScreenAds::IsReady(kPlacement)) {
        if (appLovinRewardedVedioScriptRef) appLovinRewardedVedioScriptRef->ShowVedio();
        else Log("VeltoRewardedVedio2019 on \"" + object().Path() + "\": appLovinRewardedVedioScriptRef is not set");
        return;
    }
    // A ready placement whose content is no showable ad ends the chain here.
    auto content = velto::FullScreenAds::ContentOf(kPlacement);
    if (auto* ad = dynamic_cast<velto::ShowableAd*>(content.get()))
        ad->Show(eng::BindToObject<velto::ShowOutcome>(object(), [this](velto::ShowOutcome r) { AdFinished(r); }));
}

void VeltoRewardedVedio2019::AdFinished(velto::ShowOutcome result) {
    switch (result) {
        case velto::ShowOutcome::Finished:
            SetStatusLabel(engine(), kLabel, "User Rewarded");
            PayReward();
            break;
        case velto::ShowOutcome::Failed: SetStatusLabel(engine(), kLabel, "User Failed"); break;
        case velto::ShowOutcome::Skipped: SetStatusLabel(engine(), kLabel, "User Skiped"); break;
        default: break;
    }
}

void VeltoRewardedVedio2019::PayReward() {
    eng::Store& store = engine().store();
    if (!store.HasKey(DB_Key)) return;
    if (IsRewardedValueInt) store.SetInt(DB_Key, game_state::SaturatingAdd(store.GetInt(DB_Key), RewardedValueInt));
    else store.SetFloat(DB_Key, store.GetFloat(DB_Key) + static_cast<float>(RewardedValueFloat));
}

void VeltoRewardedVedio2019::PayFor(const eng::Component& link) {
    if (auto* settings = link.object().Find<VeltoRewardedVedio2019>()) settings->PayReward();
    else link.Log(link.type().name + " on \"" + link.object().Path() +
                       "\": no VeltoRewardedVedio2019 beside it to pay the reward by");
}
