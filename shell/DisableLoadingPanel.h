// Closes the loading panel into the main menu (bound in the scene) and restores the clock.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class DisableLoadingPanel : public engine::Behaviour<DisableLoadingPanel> {
public:
    engine::Ref<engine::GameObject> MainMenu;

    static void reflect(engine::Reflector<DisableLoadingPanel>& r) {
        r.method("DisableLoadingPanelFunc", &DisableLoadingPanel::DisableLoadingPanelFunc)
            .method("LoadInterstitial", &DisableLoadingPanel::LoadInterstitial);
    }
    void start() override;
    void DisableLoadingPanelFunc();
    void LoadInterstitial() {}
};

}  // namespace game
