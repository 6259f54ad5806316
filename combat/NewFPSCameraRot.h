// The twin of the sniper rig's look controller without movement: the same look every frame,
// the look input read from the touch axes and a resting camera bob every physics step, and
// the listed objects adopted 3 s after the start. The on-foot inventory switches it off and
// on around the action camera.
#pragma once

#include <string_view>
#include <vector>

#include "combat/SniperLook.h"

namespace game {

class NewFPSCameraRot : public engine::Behaviour<NewFPSCameraRot, SniperLook> {
public:
    static constexpr std::string_view kBecomeParentName = "BecomeParent";
    static constexpr float kAdoptDelay = 3;  ///< s after the start

    std::vector<engine::Ref<engine::GameObject>> becomeParentOfTheseGameObject;

    static void reflect(engine::Reflector<NewFPSCameraRot>& r) {
        r.method(std::string(kBecomeParentName), &NewFPSCameraRot::BecomeParent);
    }

    void start() override;
    void update() override { look(); }
    void fixedUpdate() override;

    /// Takes the first listed object's pose, then adopts every listed object at its origin.
    void BecomeParent();
    void Move(engine::Vec3 directionVector) { turnMove(directionVector); }
    void Boost(float) {}
    void Jump(bool) {}
};

}  // namespace game
