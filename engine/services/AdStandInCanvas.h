// The placeholders of the stand-in SDKs: the canvas "AdStandIn" in the persistent scene,
// above every other canvas, with one object per banner kind ("Banner", "SmartBanner",
// "RectBanner": boxes of their size at their anchor), one full-screen panel per format
// ("Interstitial", "Rewarded", "RewardedInterstitial", "AppOpen", "SecondInterstitial",
// "SecondRewarded": the unit or placement id and a "Close" button) and "ConsentForm" with
// "Accept" and "Decline". Each is active only while its ad or form is on screen.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/services/AdTypes.h"

namespace engine {
class Engine;
class GameObject;
class Text;
}  // namespace engine

namespace engine::services {

class StandInScreen;

class AdStandInCanvas {
public:
    static constexpr int kSortOrder = 30000;  ///< above every canvas the game makes
    static constexpr int kBannerHeight = 50;  ///< px of the smart banner

    AdStandInCanvas(Engine& engine, StandInScreen& screen) : engine_(engine), screen_(screen) {}

    /// Builds the canvas (with the UI, once the stand-ins first put something on screen), then
    /// follows the screen whenever it changed.
    void sync();
    /// The placeholder object of a format (null before the canvas exists).
    GameObject* placeholder(AdFormat format) const { return objects_[size_t(format)].get(); }
    GameObject* consentForm() const { return consent_.get(); }

private:
    void build();

    Engine& engine_;
    StandInScreen& screen_;
    bool built_ = false;
    uint64_t synced_ = ~uint64_t(0);
    Ref<GameObject> root_;
    std::array<Ref<GameObject>, kAdFormatCount> objects_;
    std::array<Ref<Text>, kAdFormatCount> units_;
    Ref<GameObject> consent_;
};

}  // namespace engine::services
