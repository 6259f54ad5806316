/*
 * Checks the services module from outside, through its interfaces, its call record, the log and
 * the placeholder objects. Each test builds its own world from lines of settings text, makes its
 * calls and then steps time, because callbacks run in a frame's delivery pass and not inside the
 * call. Expectations therefore stand on both sides of a step: nothing has happened before it, and
 * the result is there after it.
 */
#include "engine/services/PlatformServices.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/services/AdStandInCanvas.h"
#include "engine/services/ServicesTestWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::services {
namespace {

using testing::ServicesWorld;

TEST(PlatformServices, ReachabilityCheckEndsAfterItsDelay) {
    struct Case {
        const char* network;
        ReachabilityStatus status;
        NetworkReachability internet;
    } cases[] = {
        {"online", ReachabilityStatus::Connected,
         NetworkReachability::ReachableViaLocalAreaNetwork},
        {"offline", ReachabilityStatus::NoDnsConnection, NetworkReachability::NotReachable},
        {"portal", ReachabilityStatus::WalledGarden,
         NetworkReachability::ReachableViaLocalAreaNetwork},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps the call record down to that case's own calls.
        ServicesWorld w("delay.check 1");
        w.services.set("network", c.network);
        Reachability& r = w.services.reachability();
        // Asked before any check has started: this answer follows the network setting alone, and a
        // portal still counts as a local network connection.
        EXPECT_EQ(r.internetReachability(), c.internet) << c.network;
        r.startCheck();
        r.startCheck();  // running: does nothing
        // The delay is 1 s, so at 0.9 s the check is still running; the 0.1 s step below brings it
        // to its end.
        w.seconds(0.9);
        EXPECT_EQ(r.status(), ReachabilityStatus::PendingCheck) << c.network;
        EXPECT_TRUE(r.checking());
        w.seconds(0.1);
        EXPECT_EQ(r.status(), c.status) << c.network;
        EXPECT_FALSE(r.checking());
        // Two starts but one entry: a start during a running check is not recorded either.
        EXPECT_EQ(w.services.calls(), std::vector<std::string>{"reachability.check"});
    }
}

TEST(PlatformServices, AnalyticsEventsAndDependencyCheck) {
    ServicesWorld w("analytics missing\ndelay.dependency 0");
    Analytics& a = w.services.analytics();
    a.logEvent("ent_mainMenu");
    a.logEvent("level", "number", int64_t(3));
    a.logEvent("shop", {{"item", std::string("rifle")}, {"price", int64_t(-40)}});
    a.logEvent("");
    // One line for each of the four calls, oldest first; the empty name leaves a warning where its
    // event would have been.
    const auto lines = w.engine.log().last(4);
    EXPECT_EQ(lines[0].text, "analytics: ent_mainMenu");
    EXPECT_EQ(lines[1].text, "analytics: level number=3");
    EXPECT_EQ(lines[2].text, "analytics: shop item=rifle price=-40");
    EXPECT_EQ(lines[3].level, Log::Level::Warning);

    std::string status;
    a.checkAndFixDependencies([&](DependencyStatus s) { status = dependencyStatusName(s); });
    EXPECT_EQ(status, "");  // a continuation, never inside the call
    // Even with a delay of 0 the continuation needs a frame, since only the delivery pass runs it.
    w.seconds(ServicesWorld::kFrame);
    EXPECT_EQ(status, "missing");
}

TEST(PlatformServices, MemorySettingIsWhatTheDeviceReports) {
    // This figure comes from the start-up settings and must reach the device without a call to
    // set().
    ServicesWorld w("memory_mb 1199");
    EXPECT_EQ(w.engine.device().systemMemoryMB(), 1199);
    w.services.set("memory_mb", "1200");
    EXPECT_EQ(w.engine.device().systemMemoryMB(), 1200);
    w.services.set("memory_mb", "-5");  // refused: the figure stays
    EXPECT_EQ(w.engine.device().systemMemoryMB(), 1200);
}

// Every callback runs on the one worker thread, after the call, while the game thread waits.
TEST(PlatformServices, CallbacksRunOnTheWorkerInStepWithTheFrame) {
    // With no delay at all, everything requested below falls due in the very next frame.
    ServicesWorld w("delay 0");
    std::vector<std::thread::id> threads;
    int frameOfCallback = -1;
    // Runs on the worker but writes the test's locals without a lock; that works because the game
    // thread waits during delivery.
    auto note = [&] {
        threads.push_back(std::this_thread::get_id());
        frameOfCallback = w.engine.time().frameCount();
    };
    w.ads().initialize([&](const InitializationStatus&) { note(); });
    w.services.reachability().startCheck();
    w.services.analytics().checkAndFixDependencies([&](DependencyStatus) { note(); });
    auto ad = w.ads().createInterstitial("pub/i");
    ad->onAdLoaded += note;
    ad->loadAd({});
    // Still on the game thread, before any frame: a zero delay must not turn into a direct call.
    EXPECT_TRUE(threads.empty());
    const int frame = w.engine.time().frameCount();
    w.engine.frame(ServicesWorld::kFrame);
    // Three notes come from the SDK start, the dependency check and the ad load; the reachability
    // check takes no callback.
    ASSERT_EQ(threads.size(), 3u);
    for (auto id : threads)
        EXPECT_EQ(id, w.services.workerThread());
    EXPECT_NE(w.services.workerThread(), std::this_thread::get_id());
    // Delivery belongs to the frame being run, so the callback already sees the advanced frame
    // count.
    EXPECT_EQ(frameOfCallback, frame + 1);
}

// Two runs of the same calls give the same record and the same log.
TEST(PlatformServices, RunsRepeatExactly) {
    // Everything a run touches is created inside it, so nothing carries over to the next one.
    auto run = [] {
        ServicesWorld w("close_seconds 1\nfill.rewarded nofill");
        std::string heard;
        auto inter = w.ads().createInterstitial("pub/i");
        auto rew = w.ads().createRewarded("pub/r");
        // A weak handle: the ad owns its event lists, so a strong one would keep it alive.
        std::weak_ptr<InterstitialAd> weak = inter;
        inter->onAdLoaded += [weak] {
            if (auto ad = weak.lock()) ad->show();
        };
        inter->onAdClosed += [&] { heard += "closed "; };
        rew->onAdFailedToLoad += [&](const AdError& e) {
            heard += e.message + " ";
            w.services.analytics().logEvent("nofill");
        };
        inter->loadAd({});
        rew->loadAd({});
        w.engine.setPaused(true);
        w.ads().appStateChanged() += [&](AppState s) { heard += appStateName(s); };
        // Long enough for the load, the show it triggers and the close after 1 s, with no button
        // pressed.
        w.seconds(3);
        // Joins what the handlers heard, the call record and the last 50 log lines, so a change of
        // order in any of them makes the strings differ.
        std::string all = heard;
        for (const auto& c : w.services.calls())
            all += "|" + c;
        for (const auto& l : w.engine.log().last(50))
            all += "|" + l.text;
        return all;
    };
    const std::string first = run();
    // Without these two checks, runs in which nothing happened would compare equal and pass.
    EXPECT_NE(first.find("closed"), std::string::npos);
    EXPECT_NE(first.find("No fill"), std::string::npos);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(run(), first);
}

// The placeholders: each active only while its ad is up, banners as boxes at their anchor,
// "Close" and the consent buttons pressed by name like any control.
TEST(PlatformServices, PlaceholdersFollowTheScreen) {
    ServicesWorld w("consent required", true);
    w.seconds(ServicesWorld::kFrame);
    EXPECT_FALSE(w.engine.find("AdStandIn"));  // nothing was on screen yet
    AdStandInCanvas& p = w.services.placeholders();
    auto smart = w.ads().createBanner("pub/b", AdSize::smartBanner(), AdPosition::Bottom);
    auto rect = w.ads().createBanner("pub/r", AdSize::mediumRectangle(), AdPosition::TopRight);
    // Creating the banners and running one frame is enough to build the canvas, though neither
    // banner has loaded.
    w.seconds(ServicesWorld::kFrame);
    GameObject* root = w.engine.find("AdStandIn");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->scene(), &w.engine.persistentScene());
    for (int f = 0; f < kAdFormatCount; ++f)
        EXPECT_FALSE(p.placeholder(AdFormat(f))->activeSelf());  // not loaded yet
    smart->loadAd({});
    rect->loadAd({});
    // Hidden before its load has ended: the load must not bring the banner on screen by itself.
    rect->hide();
    auto open = w.ads().createInterstitial("pub/i");
    open->loadAd({});
    // The interstitial has to be loaded by now, because show() on an unloaded ad shows nothing.
    w.seconds(0.6);
    open->show();
    w.seconds(ServicesWorld::kFrame);
    EXPECT_TRUE(p.placeholder(AdFormat::SmartBanner)->activeSelf());
    EXPECT_FALSE(p.placeholder(AdFormat::RectBanner)->activeSelf());
    auto* smartRt = p.placeholder(AdFormat::SmartBanner)->getComponent<RectTransform>();
    // Anchors from (0, 0) to (1, 0) stretch the box along the bottom edge, so its width follows
    // the screen and only the height of 50 is fixed.
    EXPECT_EQ(smartRt->anchorMin, (Vec2{0, 0}));
    EXPECT_EQ(smartRt->anchorMax, (Vec2{1, 0}));
    EXPECT_EQ(smartRt->sizeDelta.y, 50);
    rect->show();
    w.seconds(ServicesWorld::kFrame);
    auto* rectRt = p.placeholder(AdFormat::RectBanner)->getComponent<RectTransform>();
    // A corner anchor is a single point, here (1, 1) for the top right, so sizeDelta is the full
    // 300 x 250 box.
    EXPECT_EQ(rectRt->anchorMin, (Vec2{1, 1}));
    EXPECT_EQ(rectRt->sizeDelta, (Vec2{300, 250}));

    GameObject* inter = p.placeholder(AdFormat::Interstitial);
    ASSERT_TRUE(inter->activeSelf());
    EXPECT_EQ(w.engine.find("AdStandIn/Interstitial/Unit")->getComponent<Text>()->text, "pub/i");
    EXPECT_TRUE(w.engine.tap("Close"));
    // The tap takes the ad off the screen; the placeholder follows in the next frame's sync.
    w.seconds(ServicesWorld::kFrame);
    EXPECT_FALSE(inter->activeSelf());
    EXPECT_TRUE(w.screen().fullScreen().empty());

    // The three consent steps are nested because each needs the result of the one before: update,
    // then load the form, then show it.
    bool answered = false;
    w.ads().consent().update({}, [&](std::optional<AdError>) {
        w.ads().consent().loadForm([&](std::shared_ptr<ConsentForm> form, std::optional<AdError>) {
            form->show([&](std::optional<AdError> e) { answered = !e; });
        });
    });
    // Covers the delays of both the update and the form load, which run one after the other.
    w.seconds(1.1);
    ASSERT_TRUE(p.consentForm()->activeSelf());
    EXPECT_TRUE(w.engine.tap("Accept"));
    w.seconds(0.1);
    EXPECT_FALSE(p.consentForm()->activeSelf());
    // Set only when the form was dismissed without an error, so it also proves that the show
    // callback ran.
    EXPECT_TRUE(answered);
    EXPECT_EQ(w.ads().consent().consentStatus(), ConsentStatus::Obtained);
}

}  // namespace
}  // namespace engine::services
