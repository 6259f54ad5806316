// A surveillance-camera objective: armed, its alarm turns the light red, sounds the siren
// and, the first time, releases the alarm spawners around it and alerts the soldiers and
// turrets in its range. The weapons or a binding destroy it once.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class Renderable;
}  // namespace engine

namespace game {

class SurvalanceCamera : public engine::Behaviour<SurvalanceCamera> {
public:
    static constexpr float kSpawnerReach = 35;  ///< units: alarm spawners it releases
    static constexpr float kAlertReach = 150;   ///< units: soldiers and turrets it alerts
    static constexpr float kAlarmTime = 7;      ///< s from the first alarm to DeactiveAlarm
    static constexpr int kFullAlert = 100;
    static constexpr const char* kDeactiveAlarm = "DeactiveAlarm";

    bool ActiveActionCam = false;                 ///< a hit on it may start the action camera
    engine::Ref<engine::AudioSource> AlarmSound;  ///< the siren
    engine::Ref<engine::GameObject> HUD;          ///< carries its HUD marker
    engine::Ref<engine::GameObject> LightObj;     ///< its renderer carries the light colour
    engine::Ref<engine::GameObject> GreenLight, RedLight;  ///< idle and alarm lights
    bool AlarmEnable = false;                              ///< armed
    bool OnlyOnce2 = true;                                 ///< the first alarm is still to come
    bool AlarmTimeCompleted = false;                       ///< kAlarmTime passed since the alarm
    engine::Ref<engine::ParticleSystem> BlastParticle;     ///< shown when destroyed
    engine::Ref<engine::GameObject> DestroyedModel;        ///< the wreck, shown and unparented
    bool OnlyOnce3 = true;                                 ///< it can still be destroyed

    static void reflect(engine::Reflector<SurvalanceCamera>& r);

    void start() override;
    void EnableAlarm() { AlarmEnable = true; }
    void Alert();
    void AlertEnemies();
    void DeactiveAlarm();
    void DisableCameras();
    void DestroyModel();
    /// `angle` brought into -360 .. 360 by one turn, then clamped to `min` .. `max`.
    static float ClampAngle(float angle, float min, float max);
    bool lightRed() const;

private:
    engine::Ref<engine::Renderable> rend;  ///< the light's renderer
    bool red_ = false;                     ///< the light turned red (also without a renderer)
};

}  // namespace game
