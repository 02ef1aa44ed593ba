#pragma once
// Makes an Audience Network rewarded-video object on request and holds it; it is never loaded or shown.
#include <memory>

#include "platform/ComponentKit.h"
#include "platform/adnet/AudienceNetwork.h"

class FbRewardedVedio2019 : public eng::Component {
public:
    std::shared_ptr<audience::RewardedVideoAd> rewardedVideoAd;

    void LoadAdd();
};
