// The player's record as a character that soldiers hunt: it starts the player's
// CharacterStats with the scene and ticks it every frame.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class CharacterStats;

class PlayerStart : public engine::Behaviour<PlayerStart> {
public:
    engine::Ref<CharacterStats> cStats;

    void start() override;
    void update() override;
};

}  // namespace game
