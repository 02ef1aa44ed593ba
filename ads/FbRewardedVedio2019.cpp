/*
 * Hands the placement id filled in by the settings lookup to Create; each call replaces the object
 * held before.
 */
#include "ads/FbRewardedVedio2019.h"

#include <string>

#include "ads/AdSettings.h"
#include "platform/engine/Engine.h"

void FbRewardedVedio2019::LoadAdd() {
    std::string placementId;
    TakeIdSetting(*this, placementId, "/ads/audience/rewarded");
    rewardedVideoAd = audience::RewardedVideoAd::Create(placementId);
}
