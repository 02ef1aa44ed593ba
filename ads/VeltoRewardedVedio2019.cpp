/*
 * Shows a rewarded video when one is ready and otherwise passes the request to the next link. The
 * outcome returns through a callback to AdFinished, which writes the status label and pays for a
 * finished ad, not for a failed or skipped one.
 */
#include "ads/VeltoRewardedVedio2019.h"

#include "ads/AppLovinRewardedVedio2019.h"
#include "ads/StatusLabel.h"
#include "platform/adnet/AdLifeline.h"
#include "platform/engine/Engine.h"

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
    // The cast gives null both for null content and for content of another kind, so either way
    // Show is not called.
    if (auto* ad = dynamic_cast<velto::ShowableAd*>(content.get()))
        ad->Show(eng::BindToObject<velto::ShowOutcome>(object(), [this](velto::ShowOutcome r) { AdFinished(r); }));
}

void VeltoRewardedVedio2019::AdFinished(velto::ShowOutcome result) {
    switch (result) {
        case velto::ShowOutcome::Finished:
            SetStatusLabel(engine(), kLabel, "User Rewarded");
            // This component is itself the RewardSettings, so it passes itself instead of
            // searching as PayRewardFor does.
            PayReward(engine().store(), *this);
            break;
        case velto::ShowOutcome::Failed: SetStatusLabel(engine(), kLabel, "User Failed"); break;
        case velto::ShowOutcome::Skipped: SetStatusLabel(engine(), kLabel, "User Skiped"); break;
        default: break;
    }
}
