// The advertising facade as scenes carry it (the facade with its designer values, the second
// network's wrapper and the ad-break overlay under it), the consent and analytics objects of
// the menu, and the check scene "AdsLab", whose buttons call every ad operation by name.
#pragma once

#include <string_view>

namespace engine {
class Scene;
class SceneRegistry;
}  // namespace engine

namespace game {
class AdsManager;
}

namespace content::ads {

inline constexpr std::string_view kAdsLab = "AdsLab";
inline constexpr std::string_view kFacadeObject = "AdsManager";
inline constexpr float kAnalyticsDelay = 6;  ///< s, the menu's analytics start

/// The facade set: "AdsManager" with "ZandtAds" and the "AdsBreak" canvas (text "Timer")
/// under it, so that they survive scene loads with it.
game::AdsManager& buildFacade(engine::Scene& s);
/// The menu's consent request and analytics: "GDPR", "CorvexManager", "CorvexEvents".
void buildMenuServices(engine::Scene& s);
void registerScenes(engine::SceneRegistry& registry);

}  // namespace content::ads
