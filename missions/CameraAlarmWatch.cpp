/*
 * Polls a camera and its cone every frame and turns the first sighting made while the camera is
 * armed into one alert.
 */
#include "missions/CameraAlarmWatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "missions/FieldOfView.h"
#include "missions/SurvalanceCamera.h"

namespace game {

void CameraAlarmWatch::start() {
    if (!Camera) Camera = getComponent<SurvalanceCamera>();
    // Sought on the camera's object, so the camera has to be resolved first.
    if (!Cone && Camera) Cone = Camera->getComponent<FieldOfView>();
    if (!Camera || !Cone)
        log().warning("CameraAlarmWatch on {0}: no camera or cone: it raises no alarm",
                      gameObject().name());
}

void CameraAlarmWatch::update() {
    if (raised_) return;
    SurvalanceCamera* cam = Camera.get();
    const FieldOfView* cone = Cone.get();
    // A destroyed or switched-off camera (its behaviour off) sees nothing more.
    if (!cam || !cone || !cam->isActiveAndEnabled() || !cone->isActiveAndEnabled()) return;
    if (!cam->AlarmEnable || !cone->EnemySeesThePlayer) return;
    // Latched before the alert, so later frames return at the top.
    raised_ = true;
    cam->Alert();
}

}  // namespace game
