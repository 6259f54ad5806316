/*
 * Drives the local ad SDK through a complete engine and checks what the game would observe. Each
 * test or table case builds its own world from settings text, subscribes handlers that append
 * words to a string, advances the clock, and compares that string, so the order of events is
 * checked along with their presence. Waits of 0.6 s let a load finish, and waits of 0.1 s, three
 * frames, let posted events arrive. Shows, closes and consent answers act on the screen, where
 * placeholders can also be inspected directly.
 */
#include "engine/services/StandInAdSdk.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/services/ServicesTestWorld.h"

namespace engine::services {
namespace {

using testing::ServicesWorld;

// Covers the four start settings. A failed start still completes, with `ready` false, whereas a
// silent one never calls back and a throwing one fails inside the call.
TEST(StandInAdSdk, StartCompletesAsTheSettingSays) {
    struct Case {
        const char* setting;
        bool completes, ready, throws;
    } cases[] = {
        {"start ok", true, true, false},
        {"start fail", true, false, false},
        {"start silent", false, false, false},
        {"start throw", false, false, true},
    };
    for (const Case& c : cases) {
        ServicesWorld w(c.setting);
        bool done = false, ready = false;
        // Wrapped in a lambda so that the same call can run either plainly or under EXPECT_THROW.
        auto start = [&] {
            w.ads().initialize([&](const InitializationStatus& s) {
                done = true;
                ready = s.ready;
            });
        };
        if (c.throws) {
            EXPECT_THROW(start(), ServiceError) << c.setting;
        } else {
            start();
        }
        EXPECT_FALSE(done) << "never inside the call";
        // The two waits bracket the start delay: nothing may have arrived after 0.4 s, and by 0.6
        // s the completion must be there if the setting allows one.
        w.seconds(0.4);
        EXPECT_FALSE(done) << c.setting;
        w.seconds(0.2);
        EXPECT_EQ(done, c.completes) << c.setting;
        EXPECT_EQ(ready, c.ready) << c.setting;
    }
}

// How a load ends: the network, then the unit id, then the fill of its format.
TEST(StandInAdSdk, LoadOutcomes) {
    struct Case {
        const char* settings;
        AdFormat format;
        const char* unit;
        const char* error;  ///< empty: loads
    } cases[] = {
        {"", AdFormat::Interstitial, "pub/inter", ""},
        {"", AdFormat::Banner, "kestrel-sample/banner", ""},
        {"", AdFormat::RectBanner, "kestrel-sample/banner", ""},
        {"network offline", AdFormat::Banner, "pub/banner", "Network error"},
        {"network portal", AdFormat::Banner, "pub/banner", ""},
        {"", AdFormat::Rewarded, "", "Invalid ad unit id ''"},
        {"", AdFormat::Rewarded, "rewarded", "Invalid ad unit id 'rewarded'"},
        {"", AdFormat::AppOpen, "kestrel-sample/banner", "is not a app_open unit"},
        {"fill nofill", AdFormat::Interstitial, "pub/inter", "No fill"},
        {"fill.app_open error", AdFormat::AppOpen, "pub/open", "Internal error"},
        {"fill.app_open error", AdFormat::Interstitial, "pub/inter", ""},
    };
    for (const Case& c : cases) {
        ServicesWorld w(c.settings);
        // Asks the rule directly, without a load, so no time has to pass. The rows cover each way
        // to fail, and the last two show that a fill setting for one format leaves another alone.
        auto error = w.services.adStandIn().loadOutcome(c.format, c.unit);
        // An empty expected text means that the load succeeds.
        if (!*c.error) {
            EXPECT_FALSE(error) << c.settings << " " << c.unit << ": " << error->message;
        } else {
            ASSERT_TRUE(error) << c.settings << " " << c.unit;
            // Just a part of the message is compared, since some messages also carry the unit id
            // or the format name.
            EXPECT_NE(error->message.find(c.error), std::string::npos) << error->message;
        }
    }
}

TEST(StandInAdSdk, SampleUnitsServeTheirFormat) {
    ServicesWorld w;
    EXPECT_EQ(w.ads().sampleUnit(AdFormat::SmartBanner), w.ads().sampleUnit(AdFormat::Banner));
    // Each format must accept its own sample unit, which ties sampleUnit() to the check in
    // loadOutcome() that refuses sample units of another format.
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded,
                       AdFormat::RewardedInterstitial, AdFormat::AppOpen})
        EXPECT_FALSE(w.services.adStandIn().loadOutcome(f, w.ads().sampleUnit(f)));
}

// A banner view shows once loaded unless hidden; the game hides it at once after the load.
TEST(StandInAdSdk, BannerIsOnScreenOnlyWhileLoadedAndShown) {
    ServicesWorld w;
    auto view = w.ads().createBanner("pub/b", AdSize::mediumRectangle(), AdPosition::TopLeft);
    std::string events;
    view->onAdLoaded += [&] { events += "loaded "; };
    view->loadAd({});
    // Hidden while the load is still pending. The load must neither be cancelled by this nor bring
    // the banner up when it ends.
    view->hide();
    w.seconds(0.6);
    EXPECT_EQ(events, "loaded ");
    EXPECT_FALSE(view->onScreen());
    view->show();
    // No frame runs between the call and the check: show() and hide() take effect at once, unlike
    // events.
    EXPECT_TRUE(view->onScreen());
    view->hide();
    EXPECT_FALSE(view->onScreen());
    // The medium rectangle is filed under RectBanner, and hiding it does not count as destroying
    // it.
    EXPECT_EQ(w.services.adStandIn().undestroyed(AdFormat::RectBanner), 1);
}

// The events of a shown interstitial: opening after the show, closed after "Close"; a
// destroyed one raises nothing more and an unloaded one shows nothing.
TEST(StandInAdSdk, InterstitialEventsAroundAShow) {
    ServicesWorld w;
    auto ad = w.ads().createInterstitial("pub/i");
    std::string events;
    ad->onAdLoaded += [&] { events += "loaded "; };
    ad->onAdOpening += [&] { events += "opening "; };
    ad->onAdClosed += [&] { events += "closed "; };
    // Shown before any load on purpose. It must leave a warning and no event, which the later
    // comparison proves by starting with "loaded".
    ad->show();
    EXPECT_TRUE(w.logged("is not loaded"));
    ad->loadAd({});
    w.seconds(0.6);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    EXPECT_FALSE(ad->isLoaded());  // an ad shows once
    // The placeholder is up as soon as show() returns, though the opening event has yet to arrive.
    ASSERT_EQ(w.screen().fullScreen().size(), 1u);
    w.seconds(0.1);
    EXPECT_EQ(events, "loaded opening ");
    // Closing empties the screen immediately; the closed event needs the frames that follow.
    EXPECT_TRUE(w.screen().close(AdFormat::Interstitial));
    EXPECT_TRUE(w.screen().fullScreen().empty());
    w.seconds(0.1);
    EXPECT_EQ(events, "loaded opening closed ");
    // A closed interstitial still counts as undestroyed, so a game that forgets destroy() shows up
    // in this number.
    EXPECT_EQ(w.services.adStandIn().undestroyed(AdFormat::Interstitial), 1);
    ad->destroy();
    EXPECT_EQ(w.services.adStandIn().undestroyed(AdFormat::Interstitial), 0);
}

// A rewarded ad pays only when it was up for 5 s; closed earlier it only closes.
TEST(StandInAdSdk, RewardedPaysAfterFiveSecondsOnScreen) {
    // The rows lie on both sides of the 5 s limit, once for the button and once for the timer: 4.9
    // and 2 pay nothing, 5.1 and 6 pay.
    struct Case {
        const char* settings;
        double closeAfter;  ///< s before "Close" is pressed; 0: closes itself
        bool paid;
    } cases[] = {
        {"", 4.9, false},
        {"", 5.1, true},
        {"close_seconds 6", 0, true},
        {"close_seconds 2", 0, false},
    };
    for (const Case& c : cases) {
        ServicesWorld w(c.settings);
        auto ad = w.ads().createRewarded("pub/r");
        std::string events;
        ad->onUserEarnedReward +=
            [&](const Reward& r) { events += "reward " + std::to_string(int(r.amount)) + " "; };
        ad->onAdClosed += [&] { events += "closed "; };
        ad->loadAd({});
        w.seconds(0.6);
        ad->show();
        if (c.closeAfter > 0) {
            w.seconds(c.closeAfter);
            w.screen().close();
        }
        // Longer than the largest close_seconds in the table, 6, so the timed rows have closed by
        // now. For the button rows it gives a stray second event time to appear.
        w.seconds(7);
        // Fixes the order as well: the reward comes before the close.
        EXPECT_EQ(events, c.paid ? "reward 10 closed " : "closed ") << c.settings << c.closeAfter;
        EXPECT_TRUE(w.screen().fullScreen().empty());
    }
}

TEST(StandInAdSdk, RewardedShowFailures) {
    // The two rows reach different failures: with no settings the ad is never loaded and is not
    // ready, while the second row loads it first so that the show setting is what fails.
    for (const char* settings : {"", "show.rewarded fail"}) {
        ServicesWorld w(settings);
        auto ad = w.ads().createRewarded("pub/r");
        std::string failed;
        ad->onAdFailedToShow += [&](const AdError& e) { failed = e.message; };
        if (*settings) {
            ad->loadAd({});
            w.seconds(0.6);
        }
        ad->show();
        w.seconds(0.1);
        EXPECT_FALSE(failed.empty()) << settings;
        EXPECT_TRUE(w.screen().fullScreen().empty());
    }
}

// Ads handed out by their load completion: a destroyed one is refused by the show with a
// warning, a failed present is reported, a good one presents and is paid for.
TEST(StandInAdSdk, AppOpenAndRewardedInterstitialShows) {
    // Fails one format only, so the app-open ad can run its full course in the same world.
    ServicesWorld w("show.rewarded_interstitial fail");
    std::shared_ptr<AppOpenAd> open;
    std::shared_ptr<RewardedInterstitialAd> rewInter;
    std::string loadError;
    w.ads().loadAppOpen("pub/o", ScreenOrientation::LandscapeLeft, {},
                        [&](std::shared_ptr<AppOpenAd> ad, std::optional<AdError>) { open = ad; });
    w.ads().loadRewardedInterstitial(
        "pub/ri", {},
        [&](std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError>) { rewInter = ad; });
    // A third load with an empty unit id runs alongside the others and must deliver an error
    // without an ad.
    w.ads().loadAppOpen("", ScreenOrientation::LandscapeLeft, {},
                        [&](std::shared_ptr<AppOpenAd> ad, std::optional<AdError> e) {
                            EXPECT_FALSE(ad);
                            loadError = e ? e->message : "";
                        });
    // The three loads wait side by side, so a single load delay covers them all.
    w.seconds(0.6);
    ASSERT_TRUE(open && rewInter);
    EXPECT_NE(loadError.find("Invalid ad unit id"), std::string::npos);

    std::string events;
    open->onAdDidPresentFullScreenContent += [&] { events += "presented "; };
    open->onAdDidRecordImpression += [&] { events += "impression "; };
    open->onPaidEvent += [&](const AdValue& v) { events += "paid " + v.currencyCode + " "; };
    open->onAdDidDismissFullScreenContent += [&] { events += "dismissed "; };
    open->show();
    w.seconds(0.1);
    w.screen().close(AdFormat::AppOpen);
    w.seconds(0.1);
    // All four events in order. The first three come from the show and the last from the close.
    EXPECT_EQ(events, "presented impression paid USD dismissed ");

    events.clear();
    rewInter->onAdFailedToPresentFullScreenContent += [&](const AdError&) { events += "failed "; };
    // A null reward callback is accepted; the failure is reported through the event.
    rewInter->show(nullptr);
    w.seconds(0.1);
    EXPECT_EQ(events, "failed ");
    rewInter->destroy();
    // After destroy() the show is refused with a warning and raises nothing, so the string still
    // holds the single "failed" from before.
    rewInter->show(nullptr);
    w.seconds(0.1);
    EXPECT_EQ(events, "failed ");
    EXPECT_TRUE(w.logged("rewarded interstitial 'pub/ri' was destroyed"));
}

TEST(StandInAdSdk, AppStateFollowsTheEnginesPause) {
    ServicesWorld w;
    std::string states;
    std::thread::id on;
    w.ads().appStateChanged() += [&](AppState s) {
        states += std::string(appStateName(s)) + " ";
        // Notes the thread the handler runs on, compared below with the services' worker thread.
        on = std::this_thread::get_id();
    };
    w.engine.setPaused(true);
    w.engine.setPaused(false);
    // Both changes have been made, but no frame has run, so no handler may have been called yet.
    // Afterwards both states arrive, in order.
    EXPECT_EQ(states, "");
    w.seconds(0.1);
    EXPECT_EQ(states, "Background Foreground ");
    EXPECT_EQ(on, w.services.workerThread());
}

// The consent flow as the settings shape it; either answer on the form obtains consent.
TEST(StandInAdSdk, ConsentFlows) {
    // Each row spells out the expected path. For plain "consent required" the update adds "updated
    // required", the load "form", the show "shown", and the answer "answered obtained".
    struct Case {
        const char* settings;
        const char* flow;
    } cases[] = {
        {"", "updated notrequired form "},
        {"consent_form no", "updated notrequired "},
        {"consent required", "updated required form shown answered obtained "},
        {"consent required\nconsent_error update", "update-error "},
        {"consent required\nconsent_error load", "updated required load-error "},
        {"consent required\nconsent_error show", "updated required form show-error "},
    };
    for (const Case& c : cases) {
        ServicesWorld w(c.settings);
        ConsentInformation& info = w.ads().consent();
        std::string flow;
        info.update({}, [&](std::optional<AdError> e) {
            if (e) {
                flow += "update-error ";
                return;
            }
            flow += "updated " + std::string(consentStatusName(info.consentStatus())) + " ";
            // The path ends here when no form is available, as in the "consent_form no" row.
            if (!info.isConsentFormAvailable()) return;
            info.loadForm([&](std::shared_ptr<ConsentForm> form, std::optional<AdError> e) {
                if (e) {
                    flow += "load-error ";
                    return;
                }
                flow += "form ";
                // A form can load even though consent isn't required; it is then left unshown,
                // which is why the first row stops at "form".
                if (info.consentStatus() != ConsentStatus::Required) return;
                form->show([&](std::optional<AdError> e) {
                    flow += e ? "show-error " : "answered ";
                    if (!e) flow += std::string(consentStatusName(info.consentStatus())) + " ";
                });
                // Checked right after show() inside the same callback, so "shown" comes before
                // "answered".
                if (w.screen().consentShown()) flow += "shown ";
            });
        });
        // Long enough for the update and the form load, which run one after the other.
        w.seconds(1.6);
        // Also called in the rows where no form is up; their expected text shows that the answer
        // then changes nothing.
        w.screen().answerConsent(false);  // "Decline" counts as an answer too
        w.seconds(0.1);
        EXPECT_EQ(flow, c.flow) << c.settings;
        EXPECT_FALSE(w.screen().consentShown());
    }
}

}  // namespace
}  // namespace engine::services
