// The attachment upgrade screen. For now the two operations the stage screen and its own
// select button call.
#pragma once

#include "engine/core/Behaviour.h"
#include "store/StoreNames.h"

namespace game {

class WeaponUpdate : public engine::Behaviour<WeaponUpdate> {
public:
    static void reflect(engine::Reflector<WeaponUpdate>& r) {
        r.method(method::kSelectButton, &WeaponUpdate::SelectButton)
            .method("WeaponActivationAccordingToLevelSelection",
                    &WeaponUpdate::WeaponActivationAccordingToLevelSelection);
    }
    /// Shows the mission's upgrade weapon ("Weapon"); the models come with the store.
    void WeaponActivationAccordingToLevelSelection() {}
    /// Leaves the screen for the dog selection.
    void SelectButton();
};

}  // namespace game
