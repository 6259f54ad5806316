// The wrapper of the second advertising SDK: one interstitial and one rewarded placement. It
// listens to all of the SDK's callbacks, logs them, chains the loading of its two placements
// and marks a placement ready once it has loaded.
//
// Threads: the SDK calls its listener on the services' worker; the listener hands each call
// to the game thread, where it is dropped when the wrapper is gone.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/services/SecondAdSdk.h"

namespace engine {
class Engine;
}

namespace game {

class ZandtAds : public engine::Behaviour<ZandtAds> {
public:
    bool interReady = false;   ///< the interstitial placement is loaded and not yet shown
    bool rewardReady = false;  ///< the rewarded placement is loaded and not yet shown
    std::function<void()> RewardVideoCompletedAction;  ///< a completed rewarded placement

    /// The wrapper of the loaded scenes, found on first use and kept across scene loads from
    /// then on; null while there is none (callers test it).
    static ZandtAds* Instance(engine::Engine& engine);

    void awake() override;

    void InitializeAds(std::string zandtId, bool testOrNot);
    void LoadInterstitialAd();
    void LoadRewardedAd();
    void ShowInterstitialAd();
    void ShowRewardedAd();
    void GiveReward();

    // What the SDK's listeners hear, on the game thread.
    void OnInitializationComplete();
    void OnInitializationFailed(engine::services::InitializationError error,
                                const std::string& message);
    void OnAdLoaded(const std::string& placementId);
    void OnAdFailedToLoad(const std::string& placementId, engine::services::LoadError error,
                          const std::string& message);
    void OnShowFailure(const std::string& placementId, engine::services::ShowError error,
                       const std::string& message);
    void OnShowStart(const std::string& placementId);
    void OnShowClick(const std::string& placementId);
    void OnShowComplete(const std::string& placementId,
                        engine::services::ShowCompletionState state);

    const std::string& interstitialPlacement() const { return _InterAdUnitId; }
    const std::string& rewardedPlacement() const { return _RewardAdUnitId; }

private:
    class Listener;
    static engine::ClassWide<engine::Ref<ZandtAds>> _instance;

    engine::services::SecondAdSdk* sdk();
    void load(const std::string& placementId);
    void show(const std::string& placementId, bool& ready);

    std::string _InterAdUnitId = "Interstitial_Android";
    std::string _RewardAdUnitId = "Rewarded_Android";
    /// The SDK holds listeners weakly: this one lives exactly as long as the wrapper (each
    /// copy makes its own when it wakes).
    std::shared_ptr<Listener> listener_;
    bool warnedNoServices_ = false;
};

}  // namespace game
