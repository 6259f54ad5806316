/*
 * Builds the counter string from two numbers written from outside, comparing them each frame with
 * the pair last shown.
 */
#include "combat/AmmoText.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

void AmmoText::awake() {
    if (!uiTextComponent) uiTextComponent = gameObject().getComponent<engine::Text>();
}

void AmmoText::update() {
    // onEnable resets the old pair to -512, so the next update writes the text.
    if (ammoGui == oldAmmo && ammoGui2 == oldAmmo2) return;
    if (engine::Text* t = uiTextComponent.get())
        t->text = showMags ? "Ammo : " + std::to_string(ammoGui) + " / " + std::to_string(ammoGui2)
                           : "Ammo : " + std::to_string(ammoGui2);
    oldAmmo = ammoGui;
    oldAmmo2 = ammoGui2;
}

}  // namespace game
