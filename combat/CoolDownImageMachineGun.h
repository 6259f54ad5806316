// The mounted gun's heat bar: the fill of its image (0 to 1) is the charge left. Each shot
// takes one frame's worth of `speed`, each frame without firing gives one back.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace engine {
class Image;
}

namespace game {

class CoolDownImageMachineGun : public engine::Behaviour<CoolDownImageMachineGun> {
public:
    static engine::ClassWide<engine::Ref<CoolDownImageMachineGun>> Instance;

    engine::Ref<engine::Image> cooldownimage;  ///< its fill amount is the charge
    float speed = 1;                           ///< fill change a second
    bool OnlyOnce = false;                     ///< not read

    void start() override { Instance = this; }

    /// The charge left, 0 to 1; 0 without an image (logged once).
    float charge();
    /// Lowers the fill by speed x frame time, not below 0.
    void UnFillImage();
    /// Raises the fill by speed x frame time, not above 1.
    void FillImage();

private:
    engine::Image* image();
    bool warned_ = false;
};

}  // namespace game
