// The damage-direction arrow on the HUD: every enemy hit on the player points it at the
// shooter; it hides 2 s after the first hit of a series and keeps pointing at the last one.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class PainDirectionIndicator : public engine::Behaviour<PainDirectionIndicator> {
public:
    static constexpr float kShowTime = 2;  ///< s from a hit to the arrow's hiding

    static engine::ClassWide<engine::Ref<PainDirectionIndicator>> Instance;

    engine::Ref<engine::GameObject> arrow;   ///< the arrow on the HUD
    engine::Ref<engine::GameObject> Player;  ///< the reference the direction is taken in
    engine::Ref<engine::GameObject> Target;  ///< the last object that hit the player

    static void reflect(engine::Reflector<PainDirectionIndicator>& r);

    void start() override { Instance = this; }
    void update() override;

    /// Shows the arrow pointing at `obj`.
    void PointArrow(engine::GameObject* obj);
    /// Hides the arrow kShowTime s from now; each call schedules its own hiding.
    void DeactiveArrow();
    void CancelInvokeArrow();
    void deactiveArrow();
};

}  // namespace game
