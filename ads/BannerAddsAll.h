#pragma once
// The two banners, started in the first scene only: the Velto banner once it is ready, and an Audience Network
// banner at the top with AppLovin's banner taking its slot when it fails to load. Race flow shows and hides the
// Velto banner through CallByName on "AddCall".
#include <memory>
#include <optional>
#include <string>

#include "platform/ComponentKit.h"
#include "platform/adnet/AudienceNetwork.h"
#include "platform/engine/Screen.h"

class AddCallManager2019;

class BannerAddsAll : public eng::Component {
public:
    std::shared_ptr<audience::AdView> adView;
    audience::AdPosition currentAdViewPosition = audience::AdPosition::CUSTOM;
    std::optional<eng::Screen::Orientation> currentScreenOrientation;  // unset until a banner is placed
    std::string FbBannerID;
    AddCallManager2019* addCall = nullptr;

    void Wake() override;
    void Begin() override;
    void RectResized() override;

    void ShowVeltoBanner();
    void HideVeltoBanner();
    eng::Sequence ShowBannerWhenReady();
    void LoadBanner();
    void ChangePosition();
    void SetAdViewPosition(audience::AdPosition position);
};
