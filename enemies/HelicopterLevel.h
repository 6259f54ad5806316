// The helicopter of a helicopter mission: the player rig rides in its first child, and the
// rig's camera control goes off 2 s after the start.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class HelicopterLevel : public engine::Behaviour<HelicopterLevel> {
public:
    static constexpr float kCameraControlDelay = 2;  ///< s after the start
    /// The rig's camera-control component, found by its class name (it lives above here).
    static constexpr const char* kCameraControlClass = "CameraControl";
    static constexpr const char* kBoardRig = "BoardRig";

    engine::Ref<engine::GameObject> Control;    ///< the player rig
    engine::Ref<engine::GameObject> CameraObj;  ///< carries the rig's camera control

    static void reflect(engine::Reflector<HelicopterLevel>& r);

    void start() override;
    void DisableCameraControl();
    /// Puts the rig in the cabin; run after every start of the first frame, so that the rig
    /// has dropped its prefab root first, whichever started first.
    void BoardRig();
};

}  // namespace game
