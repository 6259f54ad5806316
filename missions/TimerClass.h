// The mission timer: counts the time left down once a second, shows it as minutes and
// seconds, and when it runs out applies the outcome of its mode: complete the mission, fail
// it, complete it once no enemy is left, or send enemies after the friendly soldier.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace engine {
class Text;
}

namespace game {

class TimerClass : public engine::Behaviour<TimerClass> {
public:
    static constexpr float kStep = 1;  ///< s between two decrements, and before the first
    static constexpr const char* kPattern = "{0:0}:{1:00}";

    float time = 0;  ///< s left; the mission controller may set it before the start
    static engine::ClassWide<bool> TimerOver;         ///< set once the time is up
    static engine::ClassWide<bool> PackageIsDropped;  ///< not used
    engine::Ref<engine::Text> txt;                    ///< shows the time left
    bool HostageRescue = false;                       ///< at the end: completed
    bool ProtectDoctor = false;     ///< at the end: completed, the scene kept for a restart
    bool PointForEnemies = false;   ///< at the end: lost
    bool PointForEnemies2 = false;  ///< at the end: completed once no enemy is left
    bool ProtectFriendly = false;   ///< at the end: completed
    /// Switched on when the time runs out with no mode set.
    engine::Ref<engine::GameObject> ObjInstantiateZombiesForKillingFriendlyPlayer;
    static engine::ClassWide<engine::Ref<TimerClass>> Instance;

    static void reflect(engine::Reflector<TimerClass>& r);

    void start() override;
    /// The outcome when the time is up, then the time shown.
    void update() override;
    /// One second less; the text is formatted again (and shown by the next frame).
    void decreaseTimeRemaining();

    const std::string& shown() const { return now; }
    /// The outcome has been applied.
    bool over() const { return acted_; }

private:
    void split();
    void outcome();
    /// No enemy manager, or none of its soldiers left.
    bool noEnemyLeft() const;

    int minutes = 0, seconds = 0;
    std::string now;
    int TotalPackage = 0;  ///< not used
    int formatted_ = -1;   ///< minutes x 60 + seconds that `now` holds
    bool idle_ = false;    ///< a time that is not a number: the timer does nothing
    bool acted_ = false;
    bool txtLogged_ = false;
};

}  // namespace game
