// The advertising facade. For now the banner calls the shell makes; no network is wired, so
// there is never a banner to hide.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class AdsManager : public engine::Behaviour<AdsManager> {
public:
    static engine::ClassWide<engine::Ref<AdsManager>> Instance;

    static void reflect(engine::Reflector<AdsManager>& r) {
        r.method("HideBanner", &AdsManager::HideBanner)
            .method("HideRectBanner", &AdsManager::HideRectBanner);
    }
    void awake() override;
    /// Hides the standard banner when one is shown.
    void HideBanner() {}
    /// Hides the medium-rectangle banner when one is shown.
    void HideRectBanner() {}
};

}  // namespace game
