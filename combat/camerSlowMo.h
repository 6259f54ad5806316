// The bullet camera's animation events: it keeps looking at the spinning bullet while it
// rides aboard, then leaves the bullet, hands over to its follow camera and brings the touch
// controls back. The method names are the contract with the camera's clips.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class camerSlowMo : public engine::Behaviour<camerSlowMo> {
public:
    static constexpr float kShakeDistance = 5, kShakeHeight = 10;  ///< the follow camera's
    static constexpr float kCanvasDelay = 3;  ///< s from the shake to the touch controls
    static constexpr const char* kCanvasEnable = "CanvasEnable";

    static engine::ClassWide<engine::Ref<engine::GameObject>> cam;  ///< its own object

    /// The touch-control rig: the canvas group of its child 0's child 0 is shown again.
    engine::Ref<engine::GameObject> touchControls;

    static void reflect(engine::Reflector<camerSlowMo>& r);

    void start() override { cam = &gameObject(); }
    void update() override;

    void unparent() {}
    void unparent1() {}
    void delay() {}
    /// Leaves its parent, keeping its pose.
    void uni();
    /// Switches its SmoothFollow on.
    void smoothdelay();
    void camerashakedelay1();
    void CanvasEnable();

private:
    bool warned_ = false;
};

}  // namespace game
