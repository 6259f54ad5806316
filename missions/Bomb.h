// A mission's time bomb, shown by its waypoint: it counts down once its object is active and,
// at 0, kills the soldiers around it, hurts or wrecks what stands close, advances the
// waypoint chain once and switches its holder off.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class GameObject;
}

namespace game {

class Bomb : public engine::Behaviour<Bomb> {
public:
    static constexpr float kDefaultTime = 60;    ///< s of a fresh bomb, also for a NaN time
    static constexpr float kTick = 1;            ///< s between steps of the countdown
    static constexpr float kKillReach = 20;      ///< units: soldiers within it die
    static constexpr float kCloseReach = 5;      ///< units: player hurt, props wrecked
    static constexpr float kAlertRange = 40;     ///< units: allies alerted by each victim
    static constexpr float kPlayerDamage = 100;  ///< to a player within kCloseReach
    static constexpr const char* kDecrease = "decreaseTimeRemaining";

    float timeRemaining = kDefaultTime;       ///< s until the blast
    engine::Ref<engine::GameObject> TickObj;  ///< shown after the blast; optional
    bool OnlyOnce = true;                     ///< the waypoint chain is still to advance

    static void reflect(engine::Reflector<Bomb>& r);

    /// Shows the timer panel and starts the countdown.
    void start() override;
    /// Blasts in the first frame at or below 0, then shows the seconds left.
    void update() override;
    void decreaseTimeRemaining();
    bool blasted() const { return blasted_; }

private:
    void blast();
    void killSoldiers(const engine::Vec3& at);
    void hitClose(const engine::Vec3& at);
    engine::GameObject* timerPanel() const;

    bool blasted_ = false;
};

}  // namespace game
