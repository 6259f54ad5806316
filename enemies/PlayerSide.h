// What the soldiers reach of the player's side, which lives in the folders above this one:
// the rig or car they hunt and shoot, the pain arrow, the sniper rig's damage, the action
// camera and the sound-effects facade. Content installs it with hooks into those folders;
// without it, or with a hook left empty, the soldiers skip the step that needs it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/System.h"

namespace engine {
class Component;
class Engine;
class GameObject;
}  // namespace engine

namespace game {

class CharacterStats;

class PlayerSide : public engine::System {
public:
    std::function<CharacterStats*()> rigStats;  ///< the player rig's record, or null
    std::function<CharacterStats*()> carStats;  ///< the player's car's record, or null
    /// True when `obj` carries the player's car's controller.
    std::function<bool(const engine::GameObject& obj)> isCar;
    /// The player rig takes `damage`, with the pain arrow pointing at `shooter`.
    std::function<void(engine::GameObject& shooter, float damage)> hurtRig;
    /// The sniper-position rig's damage manager on `rig` takes `damage`.
    std::function<void(engine::GameObject& rig, float damage)> hurtSniper;
    /// The pain arrow points at `shooter`.
    std::function<void(engine::GameObject& shooter)> pointArrow;
    /// A soldier's bullet stopped the car `car` (controller off, the car mission's death).
    std::function<void(engine::GameObject& car)> stopCar;
    std::function<bool()> actionCamera;  ///< the action camera follows a bullet
    std::function<bool()> mountedGun;    ///< the mounted machine gun's rig exists
    std::function<engine::Component*()> soundFacade;
    /// The object name of the player's current weapon; empty without one.
    std::function<std::string()> weaponName;

    /// The engine's installed side, or null.
    static PlayerSide* of(engine::Engine& e);

    // Each reads as null or false, or does nothing, when its hook is empty.
    static CharacterStats* rig(engine::Engine& e);
    static CharacterStats* car(engine::Engine& e);
    /// The rig's record, else the car's.
    static CharacterStats* rigOrCar(engine::Engine& e);
    /// Calls the facade's sound `method` by name when the facade exists.
    static void sound(engine::Engine& e, std::string_view method);
};

}  // namespace game
