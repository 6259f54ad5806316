// The sniper-position rig's scoped rifle. For now its class-wide reference and the flag of the
// slow-motion action shot, which the soldiers' shots read to spare the rig; firing, the bolt,
// zoom and the action camera come with the sniper rig.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class Gun : public engine::Behaviour<Gun> {
public:
    static engine::ClassWide<engine::Ref<Gun>> Instance;  ///< the rifle that woke last

    bool ActionSlowMotion = false;  ///< the slow-motion action shot is running

    void awake() override {
        Instance = this;
        ActionSlowMotion = false;
    }
};

}  // namespace game
