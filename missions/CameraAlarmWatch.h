// Binds a surveillance camera's cone to its alarm: once the cone sees the player while the
// camera is armed (its sweep arms it), the camera raises the alarm, once.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class FieldOfView;
class SurvalanceCamera;

class CameraAlarmWatch : public engine::Behaviour<CameraAlarmWatch> {
public:
    engine::Ref<SurvalanceCamera> Camera;  ///< unset: the one on this object
    engine::Ref<FieldOfView> Cone;         ///< unset: the one on the camera's object

    void start() override;
    void update() override;
    bool raised() const { return raised_; }

private:
    bool raised_ = false;
};

}  // namespace game
