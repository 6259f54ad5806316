// The head-shot counter of the mission HUD. For now the reset the head-shot splash calls.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class TextIncrementer : public engine::Behaviour<TextIncrementer> {
public:
    static engine::ClassWide<engine::Ref<TextIncrementer>> Instance;

    std::vector<engine::Ref<engine::GameObject>> BulletHolesObjs;
    bool RunLoop = false;
    int i = 0;

    static void reflect(engine::Reflector<TextIncrementer>& r) {
        r.method("Reset", &TextIncrementer::Reset);
    }
    void awake() override { Instance = this; }
    /// Hides every bullet-hole object and restarts the count-up.
    void Reset();
};

}  // namespace game
