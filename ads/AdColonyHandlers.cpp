/*
 * Turns AdColony's shared events into log lines and, where the component supplied a reaction, into
 * a call back to it. Every handler is registered under the component's address, and that address
 * is the key by which one RemoveAll call takes them all away again. The reactions are copied into
 * the lambdas that use them, so the caller's struct may be a temporary. The component is held by
 * bare pointer instead, so it has to outlive its subscription.
 */
#include "ads/AdColonyHandlers.h"

#include "ads/AdSettings.h"

adcolony::AppOptions AllOrientations() {
    adcolony::AppOptions options;
    options.AdOrientation = adcolony::AdOrientationType::AdColonyOrientationAll;
    return options;
}

void SubscribeAdColonyHandlers(const eng::Component& owner, AdColonyReactions r) {
    auto& ev = adcolony::Ads::events();
    const eng::Component* c = &owner;
    ev.OnConfigurationCompleted.Add(c, [c, r](const std::vector<adcolony::Zone>* zones) {
        c->Log("AdColony.Event.OnConfigurationCompleted called");
        // Both components request their ad from this reaction, so a null or empty zone list ends
        // in the log line with no request sent.
        if (zones && !zones->empty() && r.onZonesConfigured) r.onZonesConfigured();
    });
    ev.OnRequestInterstitial.Add(c, [c, r](const adcolony::AdRef& ad) {
        c->Log("AdColony.Event.OnRequestInterstitial called");
        if (r.onRequestFilled) r.onRequestFilled(ad);
    });
    ev.OnRequestInterstitialFailedWithZone.Add(c, [c](const std::string& zoneId) {
        c->Log("AdColony.Event.OnRequestInterstitialFailedWithZone called, zone: " +
                    AdColonyZoneName(c->engine(), zoneId));
    });
    ev.OnOpened.Add(c, [c](const adcolony::AdRef&) { c->Log("AdColony.Event.OnOpened called"); });
    ev.OnClosed.Add(c, [c](const adcolony::AdRef& ad) {
        // A null ad is logged as not expired; the test on ad keeps it from being dereferenced.
        c->Log("AdColony.Event.OnClosed called, expired: " + eng::LogBool(ad && ad->Expired));
    });
    ev.OnExpiring.Add(c, [c, r](const adcolony::AdRef& ad) {
        c->Log("AdColony.Event.OnExpiring called");
        if (r.onExpiring) r.onExpiring(ad);
    });
    ev.OnIAPOpportunity.Add(c, [c](const adcolony::AdRef&, const std::string&, adcolony::AdsIAPEngagementType) {
        c->Log("AdColony.Event.OnIAPOpportunity called");
    });
    ev.OnRewardGranted.Add(c, [c, r](const std::string& zoneId, bool success, const std::string& name, int amount) {
        c->Log("AdColony.Event.OnRewardGranted called\n\tzoneId: " + AdColonyZoneName(c->engine(), zoneId) +
                    "\n\tsuccess: " + eng::LogBool(success) + "\n\tname: " + name + "\n\tamount: " +
                    std::to_string(amount));
        // Runs for a refused reward too, so the receiver has to look at success before it pays.
        if (r.onRewardGranted) r.onRewardGranted(success);
    });
    ev.OnCustomMessageReceived.Add(c, [c](const std::string& type, const std::string& message) {
        c->Log("AdColony.Event.OnCustomMessageReceived called\n\ttype: " + type + "\n\tmessage: " + message);
    });
}

void UnsubscribeAdColonyHandlers(const eng::Component& owner) { adcolony::Ads::events().RemoveAll(&owner); }
