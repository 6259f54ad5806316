// The facade's formats once the SDK has started: interstitials and their re-requests, the ad
// break, banners, the rewarded formats and the app-open ad; and that every handler runs on the
// game thread, one frame after the worker delivered its event.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/AdsTest.h"
#include "ads/ZandtAds.h"

namespace game::testing {
namespace {

using engine::services::AdFormat;

// Each test drives the facade by its own methods, steps simulated time with frames and seconds,
// and judges the result by the recorded SDK calls, the log lines and the delays left to pending
// calls.
class Formats : public AdsTest {
protected:
    /// A started facade whose loading sequence has run.
    AdsManager& started(
        std::initializer_list<std::pair<std::string_view, std::string_view>> s = {}) {
        set(s);
        // The settings go in before the scene loads, because the loading sequence's own requests
        // already depend on them. A fill changed after this call affects later requests only.
        AdsManager& m = load();
        seconds(kLoaded);
        return m;
    }
    std::string sample(AdFormat f) { return services().ads().sampleUnit(f); }
};

// The second call is needed because the load's handler does not show the ad. A caller that wants
// an ad on screen has to come back once the load has ended.
TEST_F(Formats, ShowInterstitialWithNothingLoadedRequestsAndShowsOnlyOnTheNextCall) {
    AdsManager& m = started({{"fill.interstitial", "nofill"}});
    set({{"fill.interstitial", "ok"}});
    // The facade is left with no interstitial object at all, so the show must take its request
    // branch. The recorded calls are cleared next, so that the counts below start from 0 and not
    // from the start-up requests.
    m.interstitial.reset();
    services().clearCalls();
    m.ShowInterstitail();
    EXPECT_TRUE(m.showPellarInsterstitial);
    EXPECT_EQ(count("interstitial.create"), 1);
    seconds(1);
    EXPECT_EQ(count("interstitial.show"), 0) << "a load shows nothing on its own";
    m.ShowInterstitail();
    EXPECT_EQ(count("interstitial.show"), 1);
    // The flag went up when the first call found nothing loaded, and showing the ad did not lower
    // it. The hide call does.
    m.HidePellarInterstitial();
    EXPECT_FALSE(m.showPellarInsterstitial);
}

TEST_F(Formats, AFailedInterstitialLoadIsAskedAgainAtOnceThenLessOften) {
    set({{"fill.interstitial", "nofill"}});
    // The setting stays at nofill for the whole test, so no success sets the failure count back
    // and the waits keep growing.
    AdsManager& m = load();
    std::vector<double> requests;
    int seen = 0;
    // The limit of 40 s of game time ends the loop if a re-request never comes; the size check
    // after it then reports the failure.
    while (requests.size() < 6 && engine.time().time() < 40) {
        frames(1);
        // Stepping a single frame at a time stamps each request to within one frame, which the
        // tolerances below rely on.
        if (int n = count("interstitial.create"); n > seen)
            requests.push_back(engine.time().timeAsDouble()), seen = n;
    }
    // Six requests are the sequence's own, three at once and two after a wait. They end at indexes
    // 0, 3 and 5.
    ASSERT_EQ(requests.size(), 6u);
    // The sequence's request and three re-requests each follow the last failure at once
    // (a load takes 0.5 s), then the waits double from 5 s.
    for (int i = 1; i <= AdsManager::kInterstitialRetriesAtOnce; ++i)
        EXPECT_LT(requests[i] - requests[i - 1], 0.7) << i;
    // The request at index 3 brings the fourth failure, the first one past the three at once, so
    // its wait is 5 s. With the 0.5 s load the gap is 5.5 s; the next one is 0.5 + 10 = 10.5 s.
    EXPECT_NEAR(requests[4] - requests[3], 0.5 + AdsManager::kInterstitialBackoffSeconds, 0.2);
    EXPECT_NEAR(requests[5] - requests[4], 0.5 + 2 * AdsManager::kInterstitialBackoffSeconds, 0.2);
    // Each request gives the one it replaces back to the SDK.
    EXPECT_EQ(services().adStandIn().undestroyed(AdFormat::Interstitial), 1);
    (void)m;
}

TEST_F(Formats, OfflineAFailedInterstitialOnlyBringsThePassForward) {
    AdsManager& m = started();
    // The flag is lowered by hand, so the guard sees the device as offline without waiting for a
    // pass to find out.
    m.iConnected = false;
    const int before = count("interstitial.create");
    // The handler is called directly with a first failure, which takes the at-once branch. Its
    // request stops at the guard, so no ad is created and the guard moves the pass to 2 s from
    // now.
    m.HandleOnAdFailedToLoadInter({1, "No fill"});
    EXPECT_EQ(count("interstitial.create"), before);
    // A call that is not pending gives a negative delay, so this check proves that a pass is
    // scheduled before the next one limits how late it may be.
    EXPECT_GE(dueIn(m, "ConnectivityPass"), 0);
    EXPECT_LE(dueIn(m, "ConnectivityPass"), 2.05);
}

TEST_F(Formats, BothNetworksShowOnTheLowEndRuleAndAskBothWhenNothingIsLoaded) {
    // With the first network left empty, the show has to go on to the second one, whose placement
    // did load.
    AdsManager& m = started({{"fill.interstitial", "nofill"}});
    ZandtAds* second = ZandtAds::Instance(engine);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->interReady);
    m.ShowPellarZandtInter();
    EXPECT_EQ(count("second.show Interstitial_Android"), 1);
    EXPECT_FALSE(second->interReady) << "a shown placement is spent until it loads again";

    // The rule is switched by hand after a normal start, because a start on low memory would not
    // have initialized the second network at all. Its ready flag is raised again too, so that
    // nothing but the low-end rule can hold it back.
    AdsManager::isLowEndDevice = true;
    second->interReady = true;
    const int creates = count("interstitial.create"), loads = count("second.load Interstitial");
    m.ShowPellarZandtInter();
    // The 1 is the show from before the switch. The second call adds none and sends a load request
    // to each network instead.
    EXPECT_EQ(count("second.show"), 1) << "never the second network on a low-end device";
    EXPECT_EQ(count("interstitial.create"), creates + 1);
    EXPECT_EQ(count("second.load Interstitial"), loads + 1);
}

// Times of the break from its start, in game time.
TEST_F(Formats, AnAdBreakCountsDownAndAsksForAnInterstitialOnTheWay) {
    // Neither network has an ad, so no interstitial can open and, by closing, end the break before
    // its countdown does.
    AdsManager& m =
        started({{"fill.interstitial", "nofill"}, {"fill.second_interstitial", "nofill"}});
    // A paused game: the break runs anyway and gives the pause back when it ends.
    engine.time().setTimeScale(0);
    const double t0 = engine.time().timeAsDouble();
    const int creates = count("interstitial.create");
    m.ShowZandtAdPellarWithAdBreak();
    // The overlay, the text and the time scale are checked without a frame in between: the
    // countdown routine runs up to its first wait inside the call that starts it.
    EXPECT_TRUE(m.adBreakOn());
    EXPECT_EQ(m.Timer->text, "3");
    EXPECT_EQ(engine.time().timeScale(), 1);
    struct Mark {
        double at;
        const char* text;
    };
    // The marks lie 0.05 s on either side of the two text changes, at 0.5 s and 1.1 s. They also
    // bracket the request: it is missing at 0.55 s and there at 1.05 s.
    for (const Mark& k : {Mark{0.45, "3"}, Mark{0.55, "2"}, Mark{1.05, "2"}, Mark{1.15, "1"}}) {
        while (engine.time().timeAsDouble() - t0 < k.at)
            frames(1);
        EXPECT_EQ(m.Timer->text, k.text) << k.at;
        EXPECT_EQ(count("interstitial.create") > creates, k.at > 0.7) << k.at;
    }
    // The break ends at 1.8 s, and the game clock stops there with it.
    for (int n = 0; n < 30 && m.adBreakOn(); ++n)
        frames(1);
    // The three waits add up to 1.8 s, and the clock can be read after the loop because the
    // restored scale of 0 holds it there.
    EXPECT_NEAR(engine.time().timeAsDouble() - t0, 1.8, 0.05);
    EXPECT_FALSE(m.adBreakOn());
    EXPECT_EQ(m.Timer->text, "3");
    EXPECT_EQ(engine.time().timeScale(), 0);
}

TEST_F(Formats, AnInterstitialClosedDuringTheBreakEndsItAtOnce) {
    AdsManager& m = started();
    m.ShowZandtAdPellarWithAdBreak();
    // At 0.8 s the show has happened and the countdown is between its changes at 0.5 s and 1.1 s,
    // hence the 2 below.
    seconds(0.8f);  // the loaded interstitial is up
    ASSERT_EQ(count("interstitial.show"), 1);
    EXPECT_EQ(m.Timer->text, "2");
    ASSERT_TRUE(close());
    // The close event needs a frame to be delivered and the start of another for its handler to
    // run.
    frames(2);
    EXPECT_TRUE(logged("HandleAdClosed event received"));
    EXPECT_FALSE(m.adBreakOn());
    EXPECT_EQ(m.Timer->text, "3");
    EXPECT_FALSE(m.countdownRunning());
    // This goes from 0.8 s to about 2.3 s, past both the change at 1.1 s and the end at 1.8 s, so
    // a countdown that was still alive would show itself.
    seconds(1.5f);
    EXPECT_EQ(m.Timer->text, "3") << "no further countdown step";
    // The close handler empties the member before it requests the next ad, so the request finds
    // nothing to replace and the shown ad is destroyed once.
    EXPECT_EQ(count("interstitial.destroy"), 1);
}

TEST_F(Formats, BannersLoadHiddenAndEachShowMakesItsOwnKind) {
    AdsManager& m = started();
    ASSERT_EQ(screen().banners().size(), 3u);
    for (const auto& b : screen().banners()) {
        EXPECT_TRUE(b->loaded());
        EXPECT_FALSE(b->onScreen());
    }
    auto standard = m.normalBannerView;
    // Only this view is dropped, so the show has to make a new one while the standard banner, kept
    // in a local for comparison, must stay the same object.
    m.smartBannerView.reset();
    m.ShowSmartBanner();
    ASSERT_TRUE(m.smartBannerView);
    EXPECT_EQ(m.smartBannerView->position(), m.SmartBannerPosition);
    EXPECT_EQ(m.smartBannerView->unitId(), m.BannerID);
    EXPECT_EQ(m.normalBannerView, standard);
    seconds(1);
    EXPECT_TRUE(m.smartBannerView->onScreen());
    m.ShowBanner();
    m.HideBanner();
    EXPECT_FALSE(standard->onScreen());
    // Offline, a show makes no view and brings the pass forward.
    m.rectBannerView.reset();
    m.iConnected = false;
    m.ShowRectBanner();
    EXPECT_FALSE(m.rectBannerView);
    // The refusal comes from the guard, which sets the pass to 2 s from now when the device counts
    // as offline.
    EXPECT_NEAR(dueIn(m, "ConnectivityPass"), 2, 0.05);
    m.HideRectBanner();  // nothing to hide
}

TEST_F(Formats, ACompletedRewardedAdWritesTheRewardAndAsksForTheNext) {
    AdsManager& m = started({{"fill.second_rewarded", "nofill"}});
    // The second network is asked first for rewarded ads, so its flag has to be down for the first
    // SDK's ad to be shown.
    ZandtAds::Instance(engine)->rewardReady = false;
    m.ShowRewardVideo("points");
    EXPECT_EQ(m.rewardType, "points");
    ASSERT_EQ(count("rewarded.show"), 1);
    // The ad must run past the reward time before it is closed, or the reward line would be
    // missing.
    seconds(engine::services::StandInAdSdk::kRewardSeconds + 0.5f);
    ASSERT_TRUE(close());
    frames(2);
    EXPECT_TRUE(loggedStart("HandleRewardedAdRewarded event received for "));
    EXPECT_TRUE(logged("HandleRewardedAdClosed event received"));
    EXPECT_EQ(count("rewarded.destroy"), 1);
    // One request comes from the loading sequence and one from the close handler.
    EXPECT_EQ(count("rewarded.create"), 2);
}

TEST_F(Formats, TheSecondNetworksRewardedWinsOnceReady) {
    AdsManager& m = started();
    ZandtAds* second = ZandtAds::Instance(engine);
    // Both networks are ready here, so the result shows the order of preference: the second
    // network goes first, the reverse of the interstitial show.
    ASSERT_TRUE(second->rewardReady);
    m.ShowzandtpellarRewardVideo();
    EXPECT_EQ(count("second.show Rewarded_Android"), 1);
    EXPECT_EQ(count("rewarded.show"), 0);
}

TEST_F(Formats, OnALowEndDeviceRewardedAdsComeOnlyFromTheFirstSdkOnRequest) {
    AdsManager& m = started({{"memory_mb", "1000"}});
    // With 1000 MB the loading sequence leaves out rewarded ads and the second network, so the
    // request counted below can come only from the show call.
    EXPECT_EQ(count("rewarded.create"), 0);
    EXPECT_EQ(count("second.initialize"), 0);
    m.ShowzandtpellarRewardVideo();
    EXPECT_EQ(count("rewarded.create " + sample(AdFormat::Rewarded)), 1);
}

TEST_F(Formats, AFailedRewardedInterstitialLoadEndsItsChain) {
    AdsManager& m = started({{"fill.rewarded_interstitial", "error"}});
    EXPECT_FALSE(m.rewardedInterstitialAd);
    EXPECT_EQ(count("rewarded_interstitial.load"), 1);
    m.ShowRewardedInterstitialAd();
    seconds(5);
    // The count covers every call of this format. One means the start-up load alone: the show
    // found no ad and returned, and the failure led to no second load.
    EXPECT_EQ(count("rewarded_interstitial"), 1);
}

TEST_F(Formats, ADismissedRewardedInterstitialIsEmptiedWithItsDestroy) {
    AdsManager& m = started();
    ASSERT_TRUE(m.rewardedInterstitialAd);
    m.ShowRewardedInterstitialAd();
    frames(1);
    ASSERT_TRUE(close());
    frames(2);
    EXPECT_TRUE(logged("Rewarded interstitial ad has dismissed presentation."));
    // Two frames are enough for the dismissal handler but not for the load it starts, so the
    // member is still empty and the next show returns at once.
    EXPECT_FALSE(m.rewardedInterstitialAd) << "until the next one has loaded";
    m.ShowRewardedInterstitialAd();
    EXPECT_EQ(count("rewarded_interstitial.show"), 1);
}

TEST_F(Formats, TheForegroundShowsTheStoredAppOpenAdBehindTheOverlay) {
    AdsManager& m = started({{"close_seconds", "0"}});
    ASSERT_TRUE(m.IsAdAvailable());
    engine.setPaused(true);
    frames(2);
    EXPECT_TRUE(logged("App State is Background"));
    EXPECT_EQ(count("app_open.show"), 0);
    engine.setPaused(false);
    frames(2);
    EXPECT_EQ(lines("App State is Foreground"), 1);
    EXPECT_EQ(count("app_open.show"), 1);
    // The app-open ad uses the overlay of the ad break, so adBreakOn reports true although no
    // countdown was started.
    EXPECT_TRUE(m.adBreakOn());
    EXPECT_FALSE(m.Timer->gameObject().activeSelf()) << "no countdown behind an app-open ad";
    frames(2);
    EXPECT_TRUE(m.isShowingAd);
    // Back again while it shows: another is asked for, nothing more is shown.
    engine.setPaused(true);
    engine.setPaused(false);
    frames(2);
    EXPECT_EQ(count("app_open.show"), 1);
    // The first load belongs to the loading sequence, the second to this return to the foreground.
    EXPECT_EQ(count("app_open.load"), 2);
    ASSERT_TRUE(close());
    frames(2);
    EXPECT_TRUE(logged("Closed app open ad"));
    EXPECT_FALSE(m.isShowingAd);
    EXPECT_FALSE(m.adBreakOn()) << "the overlay comes down with the ad";
}

TEST_F(Formats, WithoutAnAdTheForegroundRequestsOneAndOnALowEndDeviceNothingListens) {
    AdsManager& m = started();
    // Dropping the stored ad leaves the foreground nothing to show, so it has to ask for one: the
    // second load counted below, after the sequence's own.
    m._appOpenAd.reset();
    engine.setPaused(true);
    engine.setPaused(false);
    frames(2);
    EXPECT_EQ(count("app_open.show"), 0);
    EXPECT_EQ(count("app_open.load"), 2);
}

TEST_F(Formats, OnALowEndDeviceNoAppStateLineIsWritten) {
    // 1199 MB is the last value below the low-end limit; 1200 already counts as a normal device.
    started({{"memory_mb", "1199"}});
    engine.setPaused(true);
    engine.setPaused(false);
    frames(2);
    EXPECT_FALSE(loggedStart("App State is"));
    EXPECT_EQ(count("app_open"), 0);
}

// The worker delivers in the frame's animate step; a handler may only run at the start of the
// next frame, on the game thread, so its line is missing until the queue is drained.
TEST_F(Formats, HandlersWaitForTheGameThread) {
    AdsManager& m = started();
    EXPECT_NE(services().workerThread(), std::this_thread::get_id());
    m.requestInterstitial(m.InterstitialID);
    // The start-up loads have written this line before, so the test compares with a count taken
    // now and not with 0.
    const int before = lines("HandleAdLoaded event received");
    ASSERT_GT(services().pendingCallbacks(), 0u);
    // The frame in which the worker delivers the event must leave the line count as it was, since
    // the handler is then merely queued. The loop stops right after that frame, and the limit of
    // 60 keeps a lost event from hanging the test.
    for (int n = 0; n < 60 && services().pendingCallbacks() > 0; ++n) {
        frames(1);
        EXPECT_EQ(lines("HandleAdLoaded event received"), before);
    }
    engine.mainThread().drain();  // what the next frame does first
    EXPECT_EQ(lines("HandleAdLoaded event received"), before + 1);
    // A reward action that a handler runs sees the game thread too.
    std::thread::id ranOn;
    ZandtAds* second = ZandtAds::Instance(engine);
    second->RewardVideoCompletedAction = [&ranOn] { ranOn = std::this_thread::get_id(); };
    second->ShowRewardedAd();
    seconds(engine::services::StandInAdSdk::kRewardSeconds + 0.5f);
    ASSERT_TRUE(close());
    seconds(1);
    // A default thread id stands for no thread, so equality also proves that the action ran at
    // all.
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(Formats, AHandlerWhoseFacadeIsGoneIsDropped) {
    AdsManager& m = started();
    m.requestInterstitial(m.InterstitialID);
    // The facade goes while its load is still under way. From here on m refers to a destroyed
    // object and must not be used.
    engine.destroy(m.gameObject());
    frames(1);
    const int before = lines("HandleAdLoaded event received");
    // Two seconds are well beyond the 0.5 s load, so the event has been delivered by then and its
    // handler would have written its line.
    seconds(2);
    EXPECT_EQ(lines("HandleAdLoaded event received"), before);
}

}  // namespace
}  // namespace game::testing
