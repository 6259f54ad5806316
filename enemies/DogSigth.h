// The dog's perception: the soldiers it may go for. For now its class-wide reference, its
// target and the class-wide target list that the kill bookkeeping leaves; the trigger, the
// choice of dog and the attack command come with the dog.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class CharacterStats;

class DogSigth : public engine::Behaviour<DogSigth> {
public:
    static engine::ClassWide<engine::Ref<DogSigth>> Instance;
    /// Soldiers inside the dog's sight, shared by every dog.
    static engine::ClassWide<std::vector<engine::Ref<CharacterStats>>> trackingTargets;

    engine::Ref<engine::GameObject> DogTarget;  ///< the soldier root in sight, or none

    void awake() override { Instance = this; }
};

}  // namespace game
