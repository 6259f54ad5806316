/*
 * Runs a countdown on two paths: a repeating call takes kStep off the time, while update looks at
 * the result in each frame, applies the outcome at zero or below and refreshes the text. Both go
 * through split, which turns the time into the string to show. acted_ closes the outcome once it
 * has been applied, and idle_ switches both paths off.
 */
#include "missions/TimerClass.h"

#include <algorithm>
#include <cmath>

#include "enemies/EnemiesManager.h"
#include "enemies/EnemyAI.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Text.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/MissionNames.h"

namespace game {

engine::ClassWide<bool> TimerClass::TimerOver{false};
engine::ClassWide<bool> TimerClass::PackageIsDropped{false};
engine::ClassWide<engine::Ref<TimerClass>> TimerClass::Instance;

namespace {
constexpr const char* kDecreaseTimeRemaining = "decreaseTimeRemaining";
}

void TimerClass::reflect(engine::Reflector<TimerClass>& r) {
    using T = TimerClass;
    // The name registered here is the one start passes to invokeRepeating, so both use the same
    // constant.
    r.method(kDecreaseTimeRemaining, &T::decreaseTimeRemaining)
        .field("time", &T::time)
        .field("HostageRescue", &T::HostageRescue)
        .field("ProtectDoctor", &T::ProtectDoctor)
        .field("PointForEnemies", &T::PointForEnemies)
        .field("PointForEnemies2", &T::PointForEnemies2)
        .field("ProtectFriendly", &T::ProtectFriendly);
}

void TimerClass::start() {
    Instance = this;
    // Catches infinity as well as NaN, before split converts the time to int, where neither has a
    // valid result.
    if (!std::isfinite(time)) {
        log().warning("{0}: its time is not a number; the timer stays idle", gameObject().name());
        idle_ = true;
        return;
    }
    split();
    invokeRepeating(kDecreaseTimeRemaining, kStep, kStep);
}

void TimerClass::split() {
    // Both parts round down: 130 gives 2 and 10, and 59.5 gives 0 and 59, so 0:00 already shows
    // during the last fraction of a second.
    minutes = int(std::floor(time / 60));
    seconds = int(std::floor(time - float(minutes) * 60));
    // Formatted only when the figures change, so a frame that shows the same time allocates
    // nothing.
    const int total = minutes * 60 + seconds;
    if (total == formatted_) return;
    formatted_ = total;
    now = engine::format(kPattern, minutes, seconds);
}

void TimerClass::decreaseTimeRemaining() {
    if (idle_) return;
    time -= kStep;
    split();
}

void TimerClass::update() {
    if (idle_) return;
    // The outcome comes before the display and needs no text. The time can pass zero without
    // meeting it: 0.5 goes straight to -0.5.
    if (time <= 0) {
        TimerOver = true;
        if (!acted_) outcome();
    }
    // At -1 split would give minutes -1 and seconds 59, because floor rounds away from zero there.
    if (time < 0) return;  // a negative time is not shown: the text keeps 0:00
    split();
    if (engine::Text* text = txt.get()) {
        if (text->text != now) text->text = now;
    } else if (!txtLogged_) {
        log().warning("{0}: the timer has no text to show its time", gameObject().name());
        txtLogged_ = true;
    }
}

bool TimerClass::noEnemyLeft() const {
    const EnemiesManager* manager = EnemiesManager::instance.get();
    if (!manager) return true;
    // The list may still hold references that have become empty; only one that still refers to a
    // soldier counts as an enemy left.
    return std::none_of(manager->AllEnemies.begin(), manager->AllEnemies.end(),
                        [](const engine::Ref<EnemyAI>& ai) { return bool(ai); });
}

// Applied once: the level end unloads assets and writes preferences, which must not repeat
// every frame the timer stays at zero.
void TimerClass::outcome() {
    GameOverAndCompleteHandler* end = GameOverAndCompleteHandler::Instance.get();
    const bool flagged =
        HostageRescue || ProtectDoctor || PointForEnemies || ProtectFriendly || PointForEnemies2;
    // A PointForEnemies2 timer that is still waiting comes through here in each frame, so it is
    // left out of the warning until its enemies are gone.
    if (flagged && !end && !(PointForEnemies2 && !noEnemyLeft()))
        log().warning("{0}: no level-end handler for the timer's outcome", gameObject().name());
    // Without a handler nothing is completed, yet the branch still counts as applied and is not
    // tried again.
    auto complete = [&] {
        if (end) end->GameCompleteFunc();
    };
    // The order of the tests is the priority when several modes are set: HostageRescue with
    // PointForEnemies completes the mission instead of losing it.
    if (HostageRescue) {
        complete();
    } else if (ProtectDoctor) {
        complete();
        prefs().setString(pref::kRestartLevelName, engine().activeSceneName());
    } else if (PointForEnemies) {
        if (end) end->GameOverFunc();
    } else if (ProtectFriendly) {
        complete();
    } else if (PointForEnemies2) {
        // Returning before acted_ is set makes update call this again in the next frame, which is
        // how the wait goes on.
        if (!noEnemyLeft()) return;  // completes with the last enemy's death
        complete();
    } else {
        if (engine::GameObject* zombies = ObjInstantiateZombiesForKillingFriendlyPlayer.get())
            zombies->setActive(true);
        gameObject().setActive(false);
    }
    acted_ = true;
}

}  // namespace game
