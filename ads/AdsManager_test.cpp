// The facade's start-up: the read and pass loop, the SDK's one start, the loading sequence by
// memory and test mode, the guard, and what a start that fails leaves behind.
#include "ads/AdsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsTest.h"

namespace game::testing {
namespace {

using engine::services::AdFormat;

constexpr const char* kRead = "StartupRead";
constexpr const char* kPass = "ConnectivityPass";

TEST_F(AdsTest, OfflineReadsEveryFiveSecondsWithAPassTwoSecondsAfterEachThenStartsOnce) {
    set({{"network", "offline"}});
    AdsManager& m = load();
    std::vector<double> reads, passes;
    int events = 0, checks = count("reachability.check");
    auto step = [&] {
        frames(1);
        // One pending read and one pending pass, never more.
        EXPECT_LE(engine.scheduler().pendingCount(), 2u);
        const double t = engine.time().timeAsDouble();
        if (int n = lines("analytics: Inetworkerror"); n > events) reads.push_back(t), events = n;
        if (int n = count("reachability.check"); n > checks) passes.push_back(t), checks = n;
    };
    while (engine.time().time() < 17.2f)
        step();
    ASSERT_EQ(reads.size(), 3u);
    ASSERT_EQ(passes.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(reads[i], 5.0 * (i + 1), 0.05);
        EXPECT_NEAR(passes[i], 5.0 * (i + 1) + 2, 0.05);
    }
    EXPECT_FALSE(m.iConnected);

    // Back online while the pass at 17 s checks: the read at 20 s sees it and starts the SDK.
    set({{"network", "online"}});
    while (engine.time().time() < 40)
        step();
    EXPECT_EQ(count("ads.initialize"), 1);
    EXPECT_TRUE(m.iConnected);
    EXPECT_TRUE(AdsManager::AsDKInitialized);
    EXPECT_LT(dueIn(m, kRead), 0) << "no read follows the one that saw the device online";
    EXPECT_GT(dueIn(m, kPass), 0) << "the pass runs for the facade's whole life";
    EXPECT_EQ(reads.size(), 3u);
}

struct MemoryCase {
    const char* memory;
    std::vector<std::string> requests;  ///< the kinds of request, in order
};

class LoadingSequence : public AdsTest, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(LoadingSequence, RequestsByMemoryInOrder) {
    set({{"memory_mb", GetParam().memory}});
    AdsManager& m = load();
    seconds(kLoaded);
    std::vector<std::string> kinds;
    for (const std::string& c : calls()) {
        const std::string kind = c.substr(0, c.find(' '));
        for (const char* k : {"banner.create", "interstitial.create", "rewarded.create",
                              "second.initialize", "rewarded_interstitial.load", "app_open.load"})
            if (kind == k) kinds.push_back(kind);
    }
    EXPECT_EQ(kinds, GetParam().requests);
    // Both banners of BannerID, each at its own position.
    const std::string unit = services().ads().sampleUnit(AdFormat::Banner);
    EXPECT_EQ(count("banner.create " + unit + " 320x50 Top"), 1);
    EXPECT_EQ(count("banner.create " + unit + " fullx50 Bottom"), 1);
    EXPECT_EQ(count("banner.create " + unit + " 300x250 Center"), 1);
    EXPECT_EQ(AdsManager::isLowEndDevice.get(), GetParam().requests.size() == 4);
    EXPECT_EQ(m.IsLowDevice(), AdsManager::isLowEndDevice.get());
}

INSTANTIATE_TEST_SUITE_P(
    ByMemory, LoadingSequence,
    ::testing::Values(MemoryCase{"1199",
                                 {"banner.create", "banner.create", "banner.create",
                                  "interstitial.create"}},
                      MemoryCase{"1200",
                                 {"banner.create", "banner.create", "banner.create",
                                  "interstitial.create", "rewarded.create", "second.initialize",
                                  "rewarded_interstitial.load", "app_open.load"}}));

class TestMode : public AdsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TestMode, TestDevicesSampleUnitsAndTheSecondNetworksMode) {
    const bool test = GetParam();
    // The designer's choice is made in the scene, before the facade wakes.
    scene([test](engine::Scene& s) { content::ads::buildFacade(s).ZandtTestMode = test; });
    AdsManager& f = *AdsManager::Instance.get();
    const std::string designerInter = f.InterstitialID;
    seconds(kLoaded);
    auto& ads = services().ads();
    if (test) {
        EXPECT_EQ(count("ads.requestConfiguration SIMULATOR " + f.TestDeviceId), 1);
        EXPECT_EQ(f.BannerID, ads.sampleUnit(AdFormat::Banner));
        EXPECT_EQ(f.RectBannerId, ads.sampleUnit(AdFormat::Banner));
        EXPECT_EQ(f.InterstitialID, ads.sampleUnit(AdFormat::Interstitial));
        EXPECT_EQ(f.RewardedVideoID, ads.sampleUnit(AdFormat::Rewarded));
        EXPECT_EQ(f.RewardInterId, ads.sampleUnit(AdFormat::RewardedInterstitial));
        EXPECT_EQ(f.AppOpenAds, ads.sampleUnit(AdFormat::AppOpen));
        EXPECT_EQ(count("second.initialize " + f.ZandtID + " test"), 1);
    } else {
        EXPECT_EQ(count("ads.requestConfiguration"), 0);
        EXPECT_EQ(f.InterstitialID, designerInter);
        EXPECT_EQ(count("interstitial.create " + designerInter), 1);
        EXPECT_EQ(count("second.initialize " + f.ZandtID + " live"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(OnAndOff, TestMode, ::testing::Bool());

struct GuardCase {
    bool started, online, ready;
    double readIn, passIn;  ///< s to the pending read and pass after the guard; -1: none
};

class Guard : public AdsTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(Guard, BranchesAndTheCallsTheyBringForward) {
    const GuardCase& g = GetParam();
    // Behind a portal the first read schedules nothing, and only the 20 s pass is pending.
    set({{"network", "portal"}});
    AdsManager& m = load();
    seconds(kStarted);
    AdsManager::AsDKInitialized = g.started;
    m.iConnected = g.online;
    EXPECT_EQ(m.EnsureAdsReady(), g.ready);
    EXPECT_NEAR(dueIn(m, kRead), g.readIn, 0.05);
    EXPECT_NEAR(dueIn(m, kPass), g.passIn, 0.05);
    // A second guard a second later keeps the sooner call rather than moving it.
    seconds(1);
    m.EnsureAdsReady();
    EXPECT_NEAR(dueIn(m, kRead), g.readIn < 0 ? -1 : g.readIn - 1, 0.05);
    EXPECT_NEAR(dueIn(m, kPass), g.passIn - 1, 0.05);
    EXPECT_LE(engine.scheduler().pendingCount(), 2u);
}

INSTANTIATE_TEST_SUITE_P(ThreeBranches, Guard,
                         ::testing::Values(GuardCase{true, true, true, -1, 20 - AdsTest::kStarted},
                                           GuardCase{false, true, false, 6, 20 - AdsTest::kStarted},
                                           GuardCase{true, false, false, -1, 2},
                                           GuardCase{false, false, false, -1, 2}));

TEST_F(AdsTest, AWalledGardenWaitsForAGuardedOperationWhileOnline) {
    set({{"network", "portal"}});
    AdsManager& m = load();
    seconds(kStarted);
    EXPECT_LT(dueIn(m, kRead), 0);
    EXPECT_EQ(count("ads.initialize"), 0);
    set({{"network", "online"}});
    // The pass at 20 s starts a check that sees the internet; the pass at 40 s reads it.
    while (!m.iConnected && engine.time().time() < 45)
        frames(1);
    ASSERT_TRUE(m.iConnected);
    EXPECT_EQ(count("ads.initialize"), 0);
    m.ShowInterstitail();  // guard: online, not started: a read 6 s from now
    EXPECT_NEAR(dueIn(m, kRead), 6, 0.05);
    seconds(6.5f);
    EXPECT_EQ(count("ads.initialize"), 1);
}

TEST_F(AdsTest, AReadBeforeTheFirstCheckEndsStartsNothing) {
    set({{"delay.check", "10"}});
    AdsManager& m = load();
    seconds(kStarted);
    EXPECT_LT(dueIn(m, kRead), 0);
    EXPECT_FALSE(m.iConnected);
    EXPECT_EQ(count("ads.initialize"), 0);
}

class StartOutcome : public AdsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(StartOutcome, LeavesTheSdkUnstartedAndIsNeverTriedAgain) {
    const std::string start = GetParam();
    set({{"start", GetParam()}});
    AdsManager& m = load();
    seconds(kLoaded);
    EXPECT_FALSE(AdsManager::AsDKInitialized);
    EXPECT_FALSE(AdsManager::initializeOnce);
    EXPECT_TRUE(m.iConnected);
    // The banners ask without the guard; a start that threw runs no loading sequence.
    EXPECT_EQ(count("banner.create"), start == "throw" ? 0 : 3);
    EXPECT_EQ(count("interstitial.create"), 0);
    EXPECT_EQ(loggedStart("AdsManager: the ad SDK did not start"), start == "fail");
    // Every guarded operation only reads once more (within 6 s: the sequence's own guarded
    // requests asked for one already).
    m.ShowInterstitail();
    EXPECT_GT(dueIn(m, kRead), 0);
    EXPECT_LE(dueIn(m, kRead), 6.05);
    seconds(7);
    EXPECT_EQ(count("ads.initialize"), 1);
    EXPECT_EQ(count("interstitial.create"), 0);
}

INSTANTIATE_TEST_SUITE_P(FailThrowSilent, StartOutcome,
                         ::testing::Values("fail", "throw", "silent"));

TEST_F(AdsTest, ALaterCopyStepsAsideWithItsObject) {
    AdsManager& first = load();
    frames(1);
    load();  // the scene again, with a facade of its own
    frames(1);
    EXPECT_EQ(AdsManager::Instance.get(), &first);
    EXPECT_EQ(engine.findObjectsOfType<AdsManager>().size(), 1u);
    seconds(kLoaded);
    EXPECT_EQ(count("ads.initialize"), 1);
}

TEST_F(AdsTest, UnlockWritesTheTwentyKeysFromMissionZero) {
    AdsManager& m = load();
    m.UnlocAllLevels();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(engine.prefs().getInt(engine::format("Level{0}Completed", i)), 1) << i;
    EXPECT_FALSE(engine.prefs().hasKey("Level20Completed"));
}

TEST_F(AdsTest, ABadDelayCountsAsZeroWithALine) {
    AdsManager& m = load();
    m.CheckInternet(-3);
    EXPECT_NEAR(dueIn(m, kPass), 0, 0.05);
    EXPECT_TRUE(logged("AdsManager: a delay of -3 s counts as 0"));
}

}  // namespace
}  // namespace game::testing
