// The stage screen's launch: Select writes the shown stage's mission keys from the stage
// table and fades on to the weapon screen; and two small panel operations.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "store/StoreNames.h"

namespace game {

class LevelButtonHandler : public engine::Behaviour<LevelButtonHandler> {
public:
    /// A launchable stage: what the mission reads.
    struct Stage {
        std::string_view levelName;  ///< the environment scene
        int weapon;                  ///< the upgrade screen's weapon
    };
    static constexpr int kLaunchable = 20;  ///< stage indexes 0 to 19
    static const Stage kStages[kLaunchable];

    std::vector<engine::Ref<engine::GameObject>> LoadingPanels;
    static engine::ClassWide<engine::Ref<LevelButtonHandler>> Instance;
    engine::Ref<engine::GameObject> Deactivepanel;  ///< optional: hidden by Select

    static void reflect(engine::Reflector<LevelButtonHandler>& r) {
        r.method(method::kCityLevel_1, &LevelButtonHandler::CityLevel_1)
            .method("DisableLoadingObj", &LevelButtonHandler::DisableLoadingObj)
            .method("ShowInterstitial_Ad", &LevelButtonHandler::ShowInterstitial_Ad)
            .method("ShowAd", &LevelButtonHandler::ShowAd);
    }
    void awake() override { Instance = this; }

    /// Launches the stage on show when it is unlocked.
    void CityLevel_1();
    void DisableLoadingObj();
    void ShowInterstitial_Ad();
    void ShowAd() {}
};

}  // namespace game
