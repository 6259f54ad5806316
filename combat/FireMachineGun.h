// The mounted gun's trigger: whether the touch button "Fire" is held this frame.
#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class FireMachineGun : public engine::Behaviour<FireMachineGun> {
public:
    static constexpr std::string_view kFireButton = "Fire";

    static engine::ClassWide<bool> Fire;  ///< the button is held this frame

    void update() override;
};

}  // namespace game
