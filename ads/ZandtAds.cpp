/*
 * Runs the second ad network's interstitial and rewarded placements. The SDK's answers reach the
 * Listener, which posts them to the game thread, where the matching handler runs. Finished
 * initialization requests both placements, a successful load raises that placement's ready flag,
 * and a show lowers it again. A completed show then requests the interstitial, whose arrival
 * requests the rewarded ad. awake must run before InitializeAds, because it creates the listener
 * that goes with the SDK calls.
 */
#include "ads/ZandtAds.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/services/PlatformServices.h"

namespace game {

namespace sv = engine::services;

engine::ClassWide<engine::Ref<ZandtAds>> ZandtAds::_instance;

// The SDK's listener: every call is handed to the game thread, where it reaches the wrapper
// while it exists.
class ZandtAds::Listener : public sv::InitializationListener,
                           public sv::LoadListener,
                           public sv::ShowListener {
public:
    // The wrapper is held through a Ref, so the listener neither keeps it alive nor points at a
    // dead one. The queue is a plain reference and must outlive the listener.
    Listener(ZandtAds& owner, engine::MainThreadQueue& queue) : owner_(&owner), queue_(queue) {}

    void onInitializationComplete() override {
        post([](ZandtAds& z) { z.OnInitializationComplete(); });
    }
    void onInitializationFailed(sv::InitializationError error,
                                const std::string& message) override {
        post([error, message](ZandtAds& z) { z.OnInitializationFailed(error, message); });
    }
    void onAdLoaded(const std::string& id) override {
        post([id](ZandtAds& z) { z.OnAdLoaded(id); });
    }
    void onAdFailedToLoad(const std::string& id, sv::LoadError error,
                          const std::string& message) override {
        post([id, error, message](ZandtAds& z) { z.OnAdFailedToLoad(id, error, message); });
    }
    void onShowFailure(const std::string& id, sv::ShowError error,
                       const std::string& message) override {
        post([id, error, message](ZandtAds& z) { z.OnShowFailure(id, error, message); });
    }
    void onShowStart(const std::string& id) override {
        post([id](ZandtAds& z) { z.OnShowStart(id); });
    }
    void onShowClick(const std::string& id) override {
        post([id](ZandtAds& z) { z.OnShowClick(id); });
    }
    void onShowComplete(const std::string& id, sv::ShowCompletionState state) override {
        post([id, state](ZandtAds& z) { z.OnShowComplete(id, state); });
    }

private:
    template <class F>
    void post(F f) {
        // The closure owns its Ref, and f carries ids and messages by value, because the strings
        // the SDK passes by reference need not outlast the callback.
        queue_.post([owner = owner_, f = std::move(f)] {
            if (ZandtAds* z = owner.get()) f(*z);
        });
    }

    engine::Ref<ZandtAds> owner_;
    engine::MainThreadQueue& queue_;
};

ZandtAds* ZandtAds::Instance(engine::Engine& engine) {
    // The search runs only while the reference is empty, at first use or after the component is
    // gone, so each find marks its object to be kept just once.
    if (!_instance) {
        ZandtAds* found = engine.findObjectOfType<ZandtAds>();
        if (!found) return nullptr;
        _instance = found;
        engine.keepAcrossLoads(found->gameObject());
    }
    return _instance.get();
}

void ZandtAds::awake() {
    listener_ = std::make_shared<Listener>(*this, engine().mainThread());
}

sv::SecondAdSdk* ZandtAds::sdk() {
    auto* s = engine().system<sv::PlatformServices>();
    // Each load comes through here, so the flag limits the warning to one per component.
    if (!s && !warnedNoServices_) {
        log().warning("ZandtAds: no platform services: no second network in this run");
        warnedNoServices_ = true;
    }
    return s ? &s->secondAds() : nullptr;
}

// The outcome is not known on return; it arrives later in OnInitializationComplete or
// OnInitializationFailed.
void ZandtAds::InitializeAds(std::string zandtId, bool testOrNot) {
    if (auto* second = sdk()) second->initialize(std::move(zandtId), testOrNot, listener_);
}

void ZandtAds::OnInitializationComplete() {
    log().info("Zandt Ads initialization complete.");
    LoadInterstitialAd();
    LoadRewardedAd();
}

void ZandtAds::OnInitializationFailed(sv::InitializationError error, const std::string& message) {
    log().info("Zandt Ads Initialization Failed: {0} - {1}", sv::errorName(error), message);
}

void ZandtAds::load(const std::string& placementId) {
    log().info("Loading Ad: " + placementId);
    if (auto* second = sdk()) second->load(placementId, listener_);
}

void ZandtAds::LoadInterstitialAd() {
    load(_InterAdUnitId);
}

void ZandtAds::LoadRewardedAd() {
    load(_RewardAdUnitId);
}

void ZandtAds::OnAdLoaded(const std::string& placementId) {
    // If a placement id were left empty, an empty placementId would match it below and raise its
    // ready flag.
    if (placementId.empty()) return;
    if (placementId == _InterAdUnitId) {
        interReady = true;
        // After a completed show the rewarded ad is reloaded only through this call, since
        // OnShowComplete asks for the interstitial alone.
        LoadRewardedAd();
    } else if (placementId == _RewardAdUnitId) {
        rewardReady = true;
    }
}

void ZandtAds::OnAdFailedToLoad(const std::string& placementId, sv::LoadError error,
                                const std::string& message) {
    log().info("Error loading Ad Unit: {0} - {1} - {2}", placementId, sv::errorName(error),
               message);
}

// ready refers to the flag of the given placement, so one method serves both formats. It is
// written here but not read, so checking that an ad is loaded is up to the caller.
void ZandtAds::show(const std::string& placementId, bool& ready) {
    auto* s = engine().system<sv::PlatformServices>();
    // This return comes before the flag is lowered, so an attempt made offline leaves a loaded ad
    // marked as ready.
    if (!s || s->reachability().internetReachability() == sv::NetworkReachability::NotReachable)
        return;
    log().info("Showing Ad: " + placementId);
    // A shown placement is spent until it loads again (the completed show reloads both), so
    // no later show asks the SDK for a placement it no longer holds.
    ready = false;
    s->secondAds().show(placementId, listener_);
}

void ZandtAds::ShowInterstitialAd() {
    show(_InterAdUnitId, interReady);
}

void ZandtAds::ShowRewardedAd() {
    show(_RewardAdUnitId, rewardReady);
}

void ZandtAds::OnShowFailure(const std::string& placementId, sv::ShowError error,
                             const std::string& message) {
    log().info("Error showing Ad Unit {0}: {1} - {2}", placementId, sv::errorName(error), message);
}

void ZandtAds::OnShowStart(const std::string& /*placementId*/) {}

void ZandtAds::OnShowClick(const std::string& /*placementId*/) {}

void ZandtAds::OnShowComplete(const std::string& placementId, sv::ShowCompletionState state) {
    // The reward needs both the Completed state and the rewarded placement; an interstitial, or
    // any other state, earns nothing. The reload below runs in each of these cases.
    if (state == sv::ShowCompletionState::Completed && placementId == _RewardAdUnitId) GiveReward();
    LoadInterstitialAd();
}

void ZandtAds::GiveReward() {
    if (!RewardVideoCompletedAction) return;
    // An exception from the game's action must not escape, because OnShowComplete still has to
    // request the next interstitial after this call. Only types derived from std::exception are
    // caught, and outside debug builds they leave no log line.
    try {
        RewardVideoCompletedAction();
    } catch (const std::exception& e) {
        if (engine().device().isDebugBuild()) log().error("ZandtAds: reward action: {0}", e.what());
    }
}

}  // namespace game
