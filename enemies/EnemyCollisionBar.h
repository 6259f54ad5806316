// The enemies' goal zone: a soldier that reaches it alive dies silently there, is counted
// on the soldiers' counter, and fills the mission bar by `fillAmount`; from 0.6 the HUD's
// bar button shows, at 1 the mission is lost. The bar starts empty a second after the start.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class EnemyCollisionBar : public engine::Behaviour<EnemyCollisionBar> {
public:
    static constexpr float kResetDelay = 1;       ///< s after the start
    static constexpr float kEarnButtonAt = 0.6f;  ///< bar fill that shows the bar button
    static constexpr float kFull = 1;             ///< bar fill that loses the mission

    engine::Ref<engine::GameObject> BarGameOverAndComplete;  ///< carries the mission bar
    float fillAmount = 0.25f;                                ///< bar gain per soldier that arrives

    static void reflect(engine::Reflector<EnemyCollisionBar>& r);

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void ResetBar();
};

}  // namespace game
