// Clears a corpse away once it has lain bodyStayTime seconds, letting go of its gun pickup and
// of what shots left stuck in it.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class RemoveBody : public engine::Behaviour<RemoveBody> {
public:
    float startTime = 0;
    float bodyStayTime = 15;  ///< s
    engine::Ref<engine::GameObject> GunPickup;

    void start() override;
    void fixedUpdate() override;

private:
    bool removed_ = false;
};

}  // namespace game
