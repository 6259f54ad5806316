/*
 * Start schedules both steps by name, which is why reflect() has to register them: boarding with
 * no delay, switching off the camera control later. Each step copes with missing objects by
 * itself, so one failing does not hold up the other.
 */
#include "enemies/HelicopterLevel.h"

#include "enemies/MachineNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void HelicopterLevel::reflect(engine::Reflector<HelicopterLevel>& r) {
    r.method(method::kDisableCameraControl, &HelicopterLevel::DisableCameraControl)
        .method(kBoardRig, &HelicopterLevel::BoardRig);
}

void HelicopterLevel::start() {
    invoke(kBoardRig, 0);
    invoke(method::kDisableCameraControl, kCameraControlDelay);
}

void HelicopterLevel::BoardRig() {
    engine::GameObject* cabin = gameObject().child(0);
    if (Control && cabin)
        Control->setParent(cabin);
    else
        log().warning("HelicopterLevel '{0}': no rig or no cabin to ride in", gameObject().name());
}

void HelicopterLevel::DisableCameraControl() {
    if (!CameraObj) return;
    // The lookup by name may find nothing; then there is nothing to switch off.
    if (engine::Component* control = CameraObj->getComponent(kCameraControlClass))
        control->setEnabled(false);
}

}  // namespace game
