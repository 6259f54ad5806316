// The player's lean collider (layer 20): it passes the NPCs' shots on to the player.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class FPSPlayer;

class LeanColliderDamage : public engine::Behaviour<LeanColliderDamage> {
public:
    engine::Ref<FPSPlayer> FPSPlayerComponent;

    void start() override;
    void ApplyDamage(float damage);
};

}  // namespace game
