// The two banners (started in the first scene only), their positions, and the house ads.
#include <set>

#include "ads/AddNativeShowMy.h"
#include "ads/BannerAddsAll.h"
#include "platform/adnet/AppLovin.h"
#include "platform/adnet/Velto.h"
#include "tests/ads/AdsFixture.h"

using namespace eng;
using ads_test::AdsFixture;

namespace {

// Banner cases on a landscape screen of 1280 by 720, from which the expected positions follow: a
// strip 50 high at the bottom starts at 720 - 50 = 670.
class Banners : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        engine.SetScreenSize(1280, 720);
    }
    // Both components sit on the one "AddCall" object, so Send reaches the methods of either by
    // name. Being static, the function serves as a builder for BuildAt and for RegisterScene
    // alike.
    static void MakeBannerScene(Scene& s) {
        auto& manager = MakeAddCall(s);
        manager.object().Attach<BannerAddsAll>().addCall = &manager;
    }
    // Long enough for the Velto banner's first repeated question (0.5 s) to find it ready.
    void StartAt(int index) {
        BuildAt(index, MakeBannerScene);
        Seconds(1.0);
    }
    BannerAddsAll& Banner() { return *engine.Find("AddCall")->Find<BannerAddsAll>(); }
    // Empty when the network has no strip on show, which lets the cases test for presence and
    // absence with the same call.
    std::optional<Rect> StripOf(AdNetwork n) const {
        for (const auto& b : sandbox.Banners())
            if (b.network == n) return b.rect;
        return std::nullopt;
    }
};

TEST_F(Banners, BothBannersStartInTheFirstScene) {
    Fill(AdNetwork::Velto, AdKind::Banner);
    Fill(AdNetwork::AudienceNetwork, AdKind::Banner);
    StartAt(0);
    EXPECT_TRUE(sandbox.Journaled("Velto BannerAds.Start test mode"));
    auto velto = StripOf(AdNetwork::Velto);
    auto fb = StripOf(AdNetwork::AudienceNetwork);
    ASSERT_TRUE(velto && fb);
    EXPECT_FLOAT_EQ(velto->y, 670.f);
    EXPECT_FLOAT_EQ(fb->y, 0.f);
    EXPECT_FLOAT_EQ(fb->width, 1280.f);
    EXPECT_FLOAT_EQ(fb->height, 50.f);
    EXPECT_EQ(Banner().currentAdViewPosition, audience::AdPosition::TOP);
    EXPECT_EQ(Banner().currentScreenOrientation, Screen::Orientation::Landscape);
}

// Nothing is filled at first, so the banner cannot become ready and the questions go on.
TEST_F(Banners, TheVeltoBannerIsAskedForEveryHalfSecondUntilReady) {
    StartAt(0);
    const int asked = sandbox.JournalCount("Velto BannerAds.IsReady banner");
    Seconds(2.0);
    // Two seconds hold four half-second intervals, hence four more questions than the count taken
    // after the start.
    EXPECT_EQ(sandbox.JournalCount("Velto BannerAds.IsReady banner"), asked + 4);
    EXPECT_FALSE(StripOf(AdNetwork::Velto));
    Fill(AdNetwork::Velto, AdKind::Banner);
    Seconds(0.5);
    EXPECT_TRUE(StripOf(AdNetwork::Velto));
    const int after = sandbox.JournalCount("Velto BannerAds.IsReady banner");
    Seconds(2.0);
    EXPECT_EQ(sandbox.JournalCount("Velto BannerAds.IsReady banner"), after);  // the sequence ended
}

TEST_F(Banners, AnotherSceneStartsNeitherBannerYetShowsAndHidesTheVeltoOne) {
    Fill(AdNetwork::Velto, AdKind::Banner);
    Fill(AdNetwork::AudienceNetwork, AdKind::Banner);
    // Index 1 is "GamePlay", so although both networks have an ad to give, neither banner may be
    // started.
    StartAt(1);
    EXPECT_FALSE(sandbox.Journaled("Velto BannerAds.Start test mode"));
    EXPECT_FALSE(sandbox.Journaled("AudienceNetwork new AdView"));
    EXPECT_TRUE(sandbox.Banners().empty());
    // The service was started by an earlier scene of the run.
    velto::BannerAds::Start("game", false);
    Settle();
    Send("ShowVeltoBanner");
    EXPECT_TRUE(StripOf(AdNetwork::Velto));
    Send("HideVeltoBanner");
    EXPECT_FALSE(StripOf(AdNetwork::Velto));
    Send("ShowVeltoBanner");  // kept, not destroyed
    EXPECT_TRUE(StripOf(AdNetwork::Velto));
}

TEST_F(Banners, TheVeltoBannerStaysUpAcrossSceneChanges) {
    Fill(AdNetwork::Velto, AdKind::Banner);
    Fill(AdNetwork::AudienceNetwork, AdKind::Banner);
    // The second scene has its own BannerAddsAll, but at index 1 that starts nothing. A Velto
    // strip seen after the change must therefore be the one from the first scene.
    engine.RegisterScene("GamePlay", MakeBannerScene);
    StartAt(0);
    ASSERT_TRUE(StripOf(AdNetwork::Velto));
    engine.LoadScene(1);
    Settle();
    EXPECT_TRUE(StripOf(AdNetwork::Velto));
    EXPECT_FALSE(StripOf(AdNetwork::AudienceNetwork));  // its view went with the first scene's object
}

TEST_F(Banners, ChangePositionCyclesBottomCustomTop) {
    Fill(AdNetwork::AudienceNetwork, AdKind::Banner);
    StartAt(0);
    struct Step {
        audience::AdPosition position;
        float y;
    };
    // The start leaves the banner at TOP, so the first change gives BOTTOM and the third returns
    // to TOP.
    const Step steps[] = {{audience::AdPosition::BOTTOM, 670.f},
                          {audience::AdPosition::CUSTOM, 100.f},
                          {audience::AdPosition::TOP, 0.f}};
    for (const auto& step : steps) {
        Send("ChangePosition");
        EXPECT_EQ(Banner().currentAdViewPosition, step.position);
        auto strip = StripOf(AdNetwork::AudienceNetwork);
        ASSERT_TRUE(strip);
        EXPECT_FLOAT_EQ(strip->y, step.y);
        EXPECT_FLOAT_EQ(strip->height, 50.f);
    }
    // A value outside the three changes nothing.
    Banner().currentAdViewPosition = static_cast<audience::AdPosition>(7);
    // An unchanged journal length shows that no network call was made at all, which the position
    // alone would not prove.
    const auto mark = Mark();
    Send("ChangePosition");
    EXPECT_EQ(Banner().currentAdViewPosition, static_cast<audience::AdPosition>(7));
    EXPECT_EQ(Mark(), mark);
}

TEST_F(Banners, TheBannerIsPlacedAgainOnlyWhenTheScreenTurns) {
    Fill(AdNetwork::AudienceNetwork, AdKind::Banner);
    StartAt(0);
    Send("ChangePosition");  // bottom
    // Counted after ChangePosition, whose own placing at BOTTOM would otherwise be mixed up with
    // the one caused by the turn.
    const int placed = sandbox.JournalCount("AudienceNetwork Show banner at BOTTOM");
    engine.SetScreenSize(1366, 768);  // bigger, still landscape
    EXPECT_EQ(sandbox.JournalCount("AudienceNetwork Show banner at BOTTOM"), placed);
    engine.SetScreenSize(768, 1366);  // turned
    EXPECT_EQ(sandbox.JournalCount("AudienceNetwork Show banner at BOTTOM"), placed + 1);
    EXPECT_EQ(Banner().currentScreenOrientation, Screen::Orientation::Portrait);
    // The strip follows the new height: 1366 - 50 = 1316.
    EXPECT_FLOAT_EQ(StripOf(AdNetwork::AudienceNetwork)->y, 1366.f - 50.f);
}

// No ChangePosition comes before the turn, so the banner is placed at TOP, the position the start
// left.
TEST_F(Banners, TheFirstTurnAfterALoadPutsTheBannerAtTheTop) {
    Fill(AdNetwork::AudienceNetwork, AdKind::Banner);
    StartAt(0);
    engine.SetScreenSize(720, 1280);
    EXPECT_TRUE(sandbox.Journaled("AudienceNetwork Show banner at TOP"));
    EXPECT_FLOAT_EQ(StripOf(AdNetwork::AudienceNetwork)->y, 0.f);
}

TEST_F(Banners, AppLovinTakesTheSlotWhenTheAudienceBannerFails) {
    // Only AppLovin has an ad, so the audience banner's request fails and its slot falls free.
    Fill(AdNetwork::AppLovin, AdKind::Banner);
    StartAt(0);
    EXPECT_TRUE(sandbox.Journaled("AppLovin ShowAd -10000 -40000"));
    auto strip = StripOf(AdNetwork::AppLovin);
    ASSERT_TRUE(strip);
    EXPECT_FLOAT_EQ(strip->y, 0.f);
    EXPECT_FALSE(StripOf(AdNetwork::AudienceNetwork));
    // Sixty more frames give a retry time to show up; the count must still be the single first
    // request.
    Frames(60);
    EXPECT_EQ(sandbox.JournalCount("AudienceNetwork LoadAd banner"), 1);  // not retried
}

TEST_F(Banners, LoadBannerReleasesTheViewItHeld) {
    Fill(AdNetwork::AudienceNetwork, AdKind::Banner);
    StartAt(0);
    // The old view's handle is kept here, because LoadBanner replaces the one in the component and
    // the old view must still be asked whether it was disposed.
    auto first = Banner().adView;
    ASSERT_NE(first, nullptr);
    Send("LoadBanner");
    EXPECT_TRUE(first->disposed());
    Settle();
    // Velto has no ad in this case, so the one strip is the new audience view; an old view still
    // on show would make two.
    EXPECT_EQ(sandbox.Banners().size(), 1u);
}

// The house ads.

class HouseAds : public AdsFixture {
protected:
    // Both pointers are set anew by each BuildHouseAd and belong to the scene built last.
    AddNativeShowMy* ad = nullptr;
    Image* image = nullptr;
    void BuildHouseAd(std::vector<std::string> sprites, std::vector<std::string> urls, float every = 1.f) {
        // The lists and the interval are captured by copy, so the builder does not lean on the
        // parameters of this call; the rest, the two pointers included, is reached through the
        // fixture.
        Build([&, sprites, urls, every](Scene& s) {
            auto& obj = s.CreateObject("HouseAd");
            image = &obj.Attach<Image>();
            ad = &obj.Attach<AddNativeShowMy>();
            ad->sprites = sprites;
            ad->URLs = urls;
            ad->time = every;
        });
    }
    void Press() { engine.Find("HouseAd")->CallByName("AddBtnCall"); }
};

TEST_F(HouseAds, WithOnePictureEveryChangeShowsItAndAPressOpensItsLink) {
    BuildHouseAd({"promo_bmx"}, {"https://example.com/bmx"});
    for (int second = 0; second < 4; ++second) {
        // The default interval is one second, so each pass covers one change; with one picture the
        // pick can only be index 0.
        Seconds(1.0);
        EXPECT_EQ(image->sprite, "promo_bmx");
        EXPECT_EQ(ad->rand, 0);
    }
    Press();
    EXPECT_EQ(engine.platform().openedLinks, (std::vector<std::string>{"https://example.com/bmx"}));
}

TEST_F(HouseAds, PicturesChangeAtTheIntervalAndAPressOpensTheLinkOfTheOneOnShow) {
    BuildHouseAd({"a", "b", "c"}, {"https://example.com/a", "https://example.com/b", "https://example.com/c"}, 2.f);
    Frames(1);  // the first pick is at once
    ASSERT_FALSE(image->sprite.empty());
    std::set<std::string> seen;
    int changes = 0;
    std::string last = image->sprite;
    // A pick may repeat the picture on show, so no single interval is expected to bring a change.
    // Over 40 even, independent picks the chance that one of three pictures never appears is about
    // 3 * (2/3)^40, less than one in a million.
    for (int i = 0; i < 40; ++i) {
        Seconds(2.0);
        seen.insert(image->sprite);
        changes += image->sprite != last;
        last = image->sprite;
        // The picture and the index must move together, since the press uses the index to find the
        // link.
        EXPECT_EQ(image->sprite, ad->sprites[ad->rand]);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_GT(changes, 0);
    Press();
    ASSERT_EQ(engine.platform().openedLinks.size(), 1u);
    EXPECT_EQ(engine.platform().openedLinks[0], ad->URLs[ad->rand]);
}

TEST_F(HouseAds, APressWhileAnotherPictureIsOnShowOpensNothing) {
    BuildHouseAd({"a"}, {"https://example.com/a"});
    Frames(1);
    // The index still points at a valid link, so only the mismatch between the picture on show and
    // the picked one can stop the press.
    image->sprite = "something else";
    Press();
    EXPECT_TRUE(engine.platform().openedLinks.empty());
}

TEST_F(HouseAds, LinksComeFromTheSettingsWhenTheSceneGivesNone) {
    // With an empty link list the component falls back on houseAdLinks from the fixture's
    // settings, and picture 0 takes the first entry there.
    BuildHouseAd({"a"}, {});
    Frames(1);
    Press();
    EXPECT_EQ(engine.platform().openedLinks, (std::vector<std::string>{"https://example.com/from-settings"}));
}

// The same address check as the store links (its table is in the engine tests): blanks, control characters and
// other schemes are refused, an upper-case scheme is not.
TEST_F(HouseAds, OnlyWebLinksAreOpenedAndShortListsOpenNothing) {
    // Every address gets a scene of its own. The list of opened links must stay empty throughout,
    // so one wrongly opened link would also fail the passes after it.
    for (const auto& urls : std::vector<std::vector<std::string>>{
             {"file:///etc/passwd"}, {"javascript:alert(1)"}, {"https://example.com/a b"},
             {"https://example.com/\x1b[2J"}, {"https://example.com/\x7f"}}) {
        BuildHouseAd({"a"}, urls);
        Frames(1);
        Press();
        EXPECT_TRUE(engine.platform().openedLinks.empty()) << urls[0];
        EXPECT_TRUE(Logged("AddNativeShowMy on \"HouseAd\": refused a link that is not a web address")) << urls[0];
    }
    BuildHouseAd({"a"}, {"HTTPS://EXAMPLE.COM/A"});
    Frames(1);
    Press();
    // The address is handed on exactly as given, with its capitals kept.
    EXPECT_EQ(engine.platform().openedLinks, (std::vector<std::string>{"HTTPS://EXAMPLE.COM/A"}));
    // Cleared by hand because the list belongs to the platform and is not emptied by building
    // another scene.
    engine.platform().openedLinks.clear();
    BuildHouseAd({"a", "b"}, {"https://example.com/a"});
    Frames(1);
    // Index and picture are set to agree on "b", so the mismatch rule does not apply; what stops
    // the press is that the list has no second link.
    ad->rand = 1;
    image->sprite = "b";
    Press();
    EXPECT_TRUE(engine.platform().openedLinks.empty());
    BuildHouseAd({}, {});
    Frames(3);  // no pictures: nothing to pick
    EXPECT_TRUE(image->sprite.empty());
}

}  // namespace
