#include "engine/services/StandInSecondAdSdk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/services/ServicesTestWorld.h"

namespace engine::services {
namespace {

using testing::ServicesWorld;

/// Writes every listener call into one line.
struct Listener : InitializationListener, LoadListener, ShowListener {
    // Each entry ends with a space, so one comparison checks the calls, their order and their
    // number.
    std::string heard;
    void onInitializationComplete() override { heard += "init "; }
    void onInitializationFailed(InitializationError e, const std::string&) override {
        heard += "init-failed:" + std::string(errorName(e)) + " ";
    }
    void onAdLoaded(const std::string& id) override { heard += "loaded:" + id + " "; }
    void onAdFailedToLoad(const std::string& id, LoadError e, const std::string&) override {
        heard += "load-failed:" + id + ":" + std::string(errorName(e)) + " ";
    }
    void onShowFailure(const std::string& id, ShowError e, const std::string&) override {
        heard += "show-failed:" + id + ":" + std::string(errorName(e)) + " ";
    }
    void onShowStart(const std::string& id) override { heard += "start:" + id + " "; }
    void onShowClick(const std::string& id) override { heard += "click:" + id + " "; }
    void onShowComplete(const std::string& id, ShowCompletionState s) override {
        heard += "complete:" + id + ":" + std::string(completionName(s)) + " ";
    }
};

constexpr const char* kInter = SecondAdSdk::kInterstitialPlacement;
constexpr const char* kReward = SecondAdSdk::kRewardedPlacement;

struct SecondWorld : ServicesWorld {
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
    explicit SecondWorld(std::string_view settings = {}) : ServicesWorld(settings) {}
    void init() {
        second().initialize("game", true, listener);
        // Lets the start delay end, so the outcome is in `heard` when init() returns.
        seconds(0.6);
    }
    void load(const std::string& id) {
        second().load(id, listener);
        seconds(0.6);
    }
};

TEST(StandInSecondAdSdk, LoadOutcomes) {
    // The last two rows share one setting: no fill for the rewarded format must not affect the
    // interstitial.
    struct Case {
        const char* settings;
        // False skips init(), so the load meets an SDK that was never started.
        bool init;
        const char* placement;
        const char* heard;
    } cases[] = {
        {"", true, kInter, "init loaded:Interstitial_Android "},
        {"", false, kInter, "load-failed:Interstitial_Android:InitializeFailed "},
        {"second_init fail", true, kInter,
         "init-failed:InternalError load-failed:Interstitial_Android:InitializeFailed "},
        {"", true, "Banner_Android", "init load-failed:Banner_Android:InvalidArgument "},
        {"network offline", true, kReward, "init load-failed:Rewarded_Android:Timeout "},
        {"fill.second_rewarded nofill", true, kReward, "init load-failed:Rewarded_Android:NoFill "},
        {"fill.second_rewarded nofill", true, kInter, "init loaded:Interstitial_Android "},
    };
    for (const Case& c : cases) {
        SecondWorld w(c.settings);
        if (c.init) w.init();
        w.load(c.placement);
        EXPECT_EQ(w.listener->heard, c.heard) << c.settings;
    }
}

// A loaded placement shows once; closed after 5 s it completes, earlier it is skipped.
TEST(StandInSecondAdSdk, ShowsCompleteOrSkip) {
    SecondWorld w;
    w.init();
    w.load(kReward);
    // Drops the init and load entries so the comparison covers the show alone.
    w.listener->heard.clear();
    w.second().show(kReward, w.listener);
    // The start is queued on the worker, so nothing is heard yet, while the ad is already on
    // screen.
    EXPECT_EQ(w.listener->heard, "");
    ASSERT_EQ(w.screen().fullScreen().size(), 1u);
    EXPECT_EQ(w.screen().fullScreen()[0].unit, kReward);
    w.seconds(5.1);
    w.screen().close(AdFormat::SecondRewarded);
    w.seconds(0.1);
    w.second().show(kReward, w.listener);  // consumed by the first show
    w.seconds(0.1);
    EXPECT_EQ(w.listener->heard,
              "start:Rewarded_Android complete:Rewarded_Android:Completed "
              "show-failed:Rewarded_Android:NotReady ");

    w.listener->heard.clear();
    // Loaded after the clearing, so this time the expected text begins with the load.
    w.load(kInter);
    w.second().show(kInter, w.listener);
    // 1 s is below the 5 s a show needs to complete, hence Skipped; the 5.1 s above was just
    // enough.
    w.seconds(1);
    w.screen().close();
    w.seconds(0.1);
    EXPECT_EQ(w.listener->heard,
              "loaded:Interstitial_Android start:Interstitial_Android "
              "complete:Interstitial_Android:Skipped ");
}

TEST(StandInSecondAdSdk, ShowFailures) {
    struct Case {
        const char* name;
        const char* value;
        const char* placement;
        const char* heard;
    } cases[] = {
        {"network", "offline", kInter, "show-failed:Interstitial_Android:NoConnection "},
        {"show", "fail", kInter, "show-failed:Interstitial_Android:VideoPlayerError "},
        {"network", "online", "Other", "show-failed:Other:InvalidArgument "},
    };
    for (const Case& c : cases) {
        SecondWorld w;
        w.init();
        // The interstitial is ready in every case, so a refusal comes from the changed setting or
        // the unknown placement and not from a missing load.
        w.load(kInter);
        w.services.set(c.name, c.value);  // changed mid-run, as the script verb does
        w.listener->heard.clear();
        w.second().show(c.placement, w.listener);
        w.seconds(0.1);
        EXPECT_EQ(w.listener->heard, c.heard) << c.name << " " << c.value;
        // A refused show must not leave a placeholder behind.
        EXPECT_TRUE(w.screen().fullScreen().empty());
    }
}

TEST(StandInSecondAdSdk, AListenerThatIsGoneHearsNothing) {
    SecondWorld w;
    w.init();
    std::weak_ptr<Listener> gone = w.listener;
    w.second().load(kInter, w.listener);
    // Drops the last owner while the load is pending; if the SDK held a strong reference, the
    // expired() check would fail.
    w.listener.reset();
    w.seconds(0.6);  // would crash or be heard by a stale listener
    EXPECT_TRUE(gone.expired());
    // The load itself still completes and readies the placement.
    EXPECT_TRUE(w.services.secondStandIn().isReady(kInter));
}

}  // namespace
}  // namespace engine::services
