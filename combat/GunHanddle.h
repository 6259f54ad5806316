// The sniper rig's rifle set: holds its rifles, switches between them and forwards the rig's
// input to the one in hand.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Camera;
}

namespace game {

class Gun;

class GunHanddle : public engine::Behaviour<GunHanddle> {
public:
    engine::Ref<engine::Camera> FPScamera;  ///< the rig camera: every rifle's scope camera
    std::vector<engine::Ref<Gun>> Guns;     ///< empty: every rifle among the rig's children
    int GunIndex = 0;
    engine::Ref<Gun> CurrentGun;

    static void reflect(engine::Reflector<GunHanddle>& r);

    void start() override;

    void Shoot();
    void Zoom();
    void ZoomToggle();
    void Reload();
    void ZoomAdjust(int step);
    void OffsetAdjust(engine::Vec2 adj);
    void HoldBreath(int value);
    /// The next rifle, back to the first after the last.
    void SwitchGun();
    /// Every rifle off, then the one at `index` in hand when there is one; only while the rig
    /// camera is enabled.
    void SwitchGun(int index);

private:
    void switchNext() { SwitchGun(); }
};

}  // namespace game
