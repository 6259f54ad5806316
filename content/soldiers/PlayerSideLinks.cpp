/*
 * Connects the soldiers' code to the player's side through a set of callbacks on the PlayerSide
 * system. Soldiers call the hooks, and each hook finds the current rig, car, gun or weapon when it
 * is called, so a change of rig or weapon needs no new installation. The lookups of the car and of
 * the rig's record are kept in two small caches owned by the hooks. Where the object asked for is
 * absent, a hook does nothing or returns null, false or an empty string.
 */
#include "content/soldiers/PlayerSideLinks.h"

#include <memory>

#include "combat/DamageManager.h"
#include "combat/FPSPlayer.h"
#include "combat/Gun.h"
#include "combat/IKControlS.h"
#include "combat/PainDirectionIndicator.h"
#include "combat/PlayerCarController.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "enemies/CharacterStats.h"
#include "enemies/PlayerSide.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "shell/SoundEffectsHelper.h"

namespace content::soldiers {

namespace {

/// The scene's car, looked for at most once a frame while there is none.
struct CarCache {
    engine::Ref<game::PlayerCarController> car;
    // Starts at -1 so that a first ask on frame 0 still searches.
    int64_t lookedAt = -1;

    game::PlayerCarController* get(engine::Engine& e) {
        if (car) return car.get();
        const int64_t frame = e.time().frameCount();
        if (frame != lookedAt) {
            lookedAt = frame;
            car = e.findObjectOfType<game::PlayerCarController>();
        }
        return car.get();
    }
};

/// The rig's record: soldiers ask for it many times a frame, so it is looked up again only
/// when the rig changes or the record is gone.
struct RigCache {
    engine::Ref<game::FPSPlayer> rig;
    engine::Ref<game::CharacterStats> stats;

    game::CharacterStats* get() {
        game::FPSPlayer* now = game::FPSPlayer::Instance.get();
        if (!now) return nullptr;
        game::CharacterStats* s = stats.get();
        // Looked up again when the rig is another one, when no record is held, or when the record
        // sits on another object than the rig. A rig without a record is therefore asked each
        // time, which is how a record added later is found.
        if (rig.get() != now || !s || &s->gameObject() != &now->gameObject()) {
            rig = now;
            s = now->getComponent<game::CharacterStats>();
            stats = s;
        }
        return s;
    }
};

}  // namespace

void installPlayerSide(engine::Engine& e) {
    auto& side = e.addSystem<game::PlayerSide>();
    // Held by shared pointer, so copies of the hook use one cache and the hook can update it.
    auto cars = std::make_shared<CarCache>();
    side.rigStats = [rigs = std::make_shared<RigCache>()] { return rigs->get(); };
    side.carStats = [&e, cars]() -> game::CharacterStats* {
        game::PlayerCarController* car = cars->get(e);
        return car ? car->cStats.get() : nullptr;
    };
    side.isCar = [](const engine::GameObject& obj) {
        return obj.getComponent<game::PlayerCarController>() != nullptr;
    };
    side.pointArrow = [](engine::GameObject& shooter) {
        if (game::PainDirectionIndicator* pain = game::PainDirectionIndicator::Instance.get())
            pain->PointArrow(&shooter);
    };
    // Takes a copy of the arrow hook, so pointArrow must be assigned before this line, and
    // replacing it later does not change what a hit shows.
    side.hurtRig = [pointArrow = side.pointArrow](engine::GameObject& shooter, float damage) {
        pointArrow(shooter);
        if (game::FPSPlayer* rig = game::FPSPlayer::Instance.get())
            rig->ApplyDamage(damage, &shooter.transform());
    };
    side.stopCar = [](engine::GameObject& car) {
        if (auto* controller = car.getComponent<game::PlayerCarController>())
            controller->StopByBullet();
    };
    // The cast drops the fraction: damage of 2.9 takes 2, and 0.5 takes nothing.
    side.hurtSniper = [](engine::GameObject& rig, float damage) {
        if (auto* manager = rig.getComponentInChildren<game::DamageManager>(true))
            manager->ApplyDamage(int(damage));
    };
    side.actionCamera = [] {
        const game::Gun* gun = game::Gun::Instance.get();
        return gun && gun->ActionSlowMotion;
    };
    side.mountedGun = [] { return game::IKControlS::Instance.get() != nullptr; };
    side.weaponName = []() -> std::string {
        const game::PlayerWeapons* weapons = game::PlayerWeapons::Instance.get();
        const game::WeaponBehavior* current =
            weapons ? weapons->CurrentWeaponBehaviorComponent.get() : nullptr;
        return current ? current->gameObject().name() : std::string();
    };
    side.soundFacade = []() -> engine::Component* {
        return game::SoundEffectsHelper::Instance.get();
    };
}

}  // namespace content::soldiers
