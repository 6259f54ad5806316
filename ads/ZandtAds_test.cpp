// The second network's wrapper: its load chain, ready flags, shows and rewards.
#include "ads/ZandtAds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/AdsTest.h"

using engine::services::ShowCompletionState;

namespace game::testing {
namespace {

// Drives the wrapper in a scene built for each test and reads the results from the recorded SDK
// calls, the log and the ready flags. One test lets initialisation run its course through the
// service; others call the SDK's callbacks directly, with no placement having been loaded. The
// wrapper is fetched through Instance after the scene exists, so these tests also pass through
// that lookup.
class Second : public AdsTest {
protected:
    ZandtAds& wrapper() {
        scene([](engine::Scene& s) { s.create("ZandtAds").addComponent<ZandtAds>(); });
        ZandtAds* z = ZandtAds::Instance(engine);
        EXPECT_NE(z, nullptr);
        return *z;
    }
};

TEST_F(Second, InitialisationChainsTheTwoPlacementsAndMarksThemReady) {
    ZandtAds& z = wrapper();
    z.InitializeAds("5523107", true);
    seconds(3);
    EXPECT_TRUE(logged("Zandt Ads initialization complete."));
    // The whole list is compared, so order and repeats count: the interstitial is requested once
    // and first, then the rewarded placement twice.
    EXPECT_EQ(calls("second."),
              (std::vector<std::string>{
                  "second.initialize 5523107 test", "second.load Interstitial_Android",
                  "second.load Rewarded_Android", "second.load Rewarded_Android"}));
    EXPECT_TRUE(z.interReady);
    EXPECT_TRUE(z.rewardReady);
}

TEST_F(Second, AForeignPlacementChangesNoFlag) {
    ZandtAds& z = wrapper();
    z.OnAdLoaded("Banner_Android");
    z.OnAdLoaded("");
    EXPECT_FALSE(z.interReady);
    EXPECT_FALSE(z.rewardReady);
}

TEST_F(Second, OnlyACompletedRewardedShowRewardsAndEveryShowReloads) {
    ZandtAds& z = wrapper();
    int rewards = 0;
    z.RewardVideoCompletedAction = [&rewards] { ++rewards; };
    struct Case {
        std::string placement;
        ShowCompletionState state;
        int rewards;
    };
    const Case cases[] = {
        {z.rewardedPlacement(), ShowCompletionState::Completed, 1},
        {z.rewardedPlacement(), ShowCompletionState::Skipped, 0},
        {z.interstitialPlacement(), ShowCompletionState::Completed, 0},
    };
    // Both the counter and the recorded calls start afresh for each case. The expected reload is
    // the interstitial even when the rewarded placement was shown.
    for (const Case& c : cases) {
        rewards = 0;
        services().clearCalls();
        z.OnShowComplete(c.placement, c.state);
        EXPECT_EQ(rewards, c.rewards) << c.placement;
        EXPECT_EQ(calls("second."), std::vector<std::string>{"second.load Interstitial_Android"});
    }
}

TEST_F(Second, OfflineAShowLogsAndShowsNothing) {
    set({{"network", "offline"}});
    ZandtAds& z = wrapper();
    // Nothing was loaded here, so the flag is raised by hand; it must survive the refused show,
    // leaving the placement ready for a later try.
    z.interReady = true;
    z.ShowInterstitialAd();
    z.ShowRewardedAd();
    frames(2);
    EXPECT_EQ(count("second.show"), 0);
    EXPECT_FALSE(loggedStart("Showing Ad"));
    EXPECT_TRUE(z.interReady);
}

TEST_F(Second, WithoutAWrapperThereIsNone) {
    scene([](engine::Scene&) {});
    EXPECT_EQ(ZandtAds::Instance(engine), nullptr);
}

}  // namespace
}  // namespace game::testing
