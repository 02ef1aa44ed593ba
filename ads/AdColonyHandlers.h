#pragma once
// The nine AdColony handlers that the interstitial manager and the rewarded link both carry. Each writes the log
// line naming its event; the four that act call back into their component. AdColony delivers every event to every
// subscriber, so both components see the same events whoever asked.
#include <functional>
#include <string>

#include "platform/ComponentKit.h"
#include "platform/adnet/AdColony.h"

struct AdColonyReactions {
    std::function<void()> onZonesConfigured;  // configuration completed with at least one zone
    std::function<void(const adcolony::AdRef&)> onRequestFilled;
    std::function<void(const adcolony::AdRef&)> onExpiring;
    // After the reward's log line; the name and amount AdColony passes are not the game's business.
    std::function<void(bool success)> onRewardGranted;
};

// The app options of the game's AdColony start-up: ads in every orientation.
adcolony::AppOptions AllOrientations();
void SubscribeAdColonyHandlers(const eng::Component& owner, AdColonyReactions reactions);
// Before the component goes: AdColony would otherwise call into it from the next scene.
void UnsubscribeAdColonyHandlers(const eng::Component& owner);
