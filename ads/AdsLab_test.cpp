// The check scene "AdsLab": every button reaches an operation of the facade, and between them
// they put every format and the ad break on screen and take them down again.
#include <gtest/gtest.h>

#include <string>

#include "ads/AdsTest.h"
#include "content/Content.h"
#include "engine/ui/Button.h"

namespace game::testing {
namespace {

// Runs on one facade and one engine from start to end, so the steps depend on each other's
// leftovers: the last rewarded show needs the second SDK to have loaded again after the earlier
// one. Counts are therefore compared with a value taken just before each tap, not with fixed
// numbers.
TEST_F(AdsTest, EveryLabButtonCallsAnOperationAndEveryFormatShowsAndCloses) {
    content::registerScenes(engine.scenes());
    ASSERT_TRUE(engine.loadSceneNow(content::ads::kAdsLab));
    AdsManager& m = *AdsManager::Instance.get();
    // The start-up read comes 5 s after the facade wakes and the loading sequence then takes one
    // frame and six steps of 1 s, so the last format is asked for about 11 s in. A show tapped
    // earlier would find nothing to display.
    seconds(kLoaded);
    auto tap = [&](const char* name) {
        ASSERT_TRUE(engine.tap(name)) << name;
        frames(2);
    };
    auto showAndClose = [&](const char* button, const char* shown) {
        SCOPED_TRACE(button);
        const int before = count(shown);
        tap(button);
        seconds(1);
        EXPECT_EQ(count(shown), before + 1);
        seconds(engine::services::StandInAdSdk::kRewardSeconds);
        EXPECT_TRUE(close());
        seconds(1);
    };
    showAndClose(method::kShowInterstitail, "interstitial.show");
    showAndClose(method::kShowRewardBasedVideo, "rewarded.show");
    showAndClose(method::kShowzandtpellarRewardVideo, "second.show Rewarded_Android");
    showAndClose(method::kShowPellarZandtInter, "interstitial.show");
    showAndClose(method::kShowRewardedInterstitialAd, "rewarded_interstitial.show");
    // This show is recognised by the line its present handler logs, and closing it must also bring
    // the overlay down.
    tap(method::kShowOpenAppAdIfAvailable);
    seconds(1);
    EXPECT_TRUE(logged("Displayed app open ad"));
    EXPECT_TRUE(close());
    seconds(1);
    EXPECT_FALSE(m.adBreakOn());

    // The break's overlay covers the lab; the interstitial it asks for closes it.
    const int shown = count("interstitial.show");
    // The show step comes 0.7 s after the break starts, so the 1 s wait below covers it.
    tap(method::kShowZandtAdPellarWithAdBreak);
    EXPECT_TRUE(m.adBreakOn());
    seconds(1);
    EXPECT_EQ(count("interstitial.show"), shown + 1);
    EXPECT_TRUE(close());
    frames(2);
    EXPECT_FALSE(m.adBreakOn());
    // Closing a break that is already over must leave the overlay off.
    tap(method::kCloseadbbreakzandt);
    EXPECT_FALSE(m.adBreakOn());
    // The loading sequence has already made all three views and hidden them, so these taps only
    // change visibility.
    for (const char* show :
         {method::kShowBanner, method::kShowSmartBanner, method::kShowRectBanner})
        tap(show);
    frames(2);
    for (const auto& b : screen().banners())
        EXPECT_TRUE(b->onScreen());
    for (const char* hide :
         {method::kHideBanner, method::kHideSmartBanner, method::kHideRectBanner})
        tap(hide);
    for (const auto& b : screen().banners())
        EXPECT_FALSE(b->onScreen());

    for (const char* rest :
         {method::kHidePellarInterstitial, method::kDummyCall, method::kRequestInterstitial,
          method::kRequestRewardBasedVideo, method::kGiveReward, method::kRequestRewardVideoInter,
          method::kRequestAppOpenAd, method::kUnlocAllLevels})
        tap(rest);
    EXPECT_TRUE(logged("Dummy ad Shown"));
    // Key 19 is the last of the twenty written, so it shows that the loop ran to its end.
    EXPECT_EQ(engine.prefs().getInt("Level19Completed"), 1);
    EXPECT_FALSE(loggedStart("event:")) << "every button names a method the facade has";

    // The event buttons stay silent while the lock shows; the switch hides it.
    tap("DravemoorEvent");
    EXPECT_FALSE(logged("analytics: btn_dravemoor"));
    tap("LockSwitch");
    tap("DravemoorEvent");
    tap("ModeSelectionEvent");
    EXPECT_TRUE(logged("analytics: btn_dravemoor"));
    EXPECT_TRUE(logged("analytics: BtnModeSelection"));

    showAndClose(method::kShowRewardVideo, "second.show Rewarded_Android");  // ready again
    EXPECT_EQ(m.rewardType, "points");
}

}  // namespace
}  // namespace game::testing
