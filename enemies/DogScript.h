// The player's attack dog. For now its class-wide reference and the soldier it goes for,
// which the kill bookkeeping clears; following, attacking and biting come with the dog.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class DogScript : public engine::Behaviour<DogScript> {
public:
    static engine::ClassWide<engine::Ref<DogScript>> Instance;  ///< the mission's dog

    engine::Ref<engine::GameObject> Target;  ///< the soldier root it attacks, or none

    void awake() override { Instance = this; }
};

}  // namespace game
