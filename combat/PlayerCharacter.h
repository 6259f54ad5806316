// The player's visible body under the capsule. For now it stands under the player, turned
// like it, and keeps the weapon-selection state that the rig's camera mover resets; the
// animated model, its first-person copy and the third-person weapons come with the body.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace game {

class PlayerCharacter : public engine::Behaviour<PlayerCharacter> {
public:
    static constexpr float kLongPast = -16;  ///< s, a time stamp that marks an event long past

    bool displayVisibleBody = true;
    engine::Ref<engine::GameObject> playerObj;
    int lastWeapon = -1;
    float fireTime = -32, reloadStartTime = -32;
    engine::Vec3 tempBodyPosition;
    float verticalPos = 0;

    static void reflect(engine::Reflector<PlayerCharacter>& r) {
        r.method("SelectCurrentWeapon", &PlayerCharacter::SelectCurrentWeapon);
    }

    void lateUpdate() override;
    /// Records the weapon in the hands as the one shown.
    void SelectCurrentWeapon();
};

}  // namespace game
