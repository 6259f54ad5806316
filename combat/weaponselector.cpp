/*
 * Keeps the current weapon's active state in step with hideweapons. start puts every weapon away
 * before showing one, and update calls show only on a change, which shown_ records.
 */
#include "combat/weaponselector.h"

#include "engine/core/GameObject.h"

namespace game {

void weaponselector::reflect(engine::Reflector<weaponselector>& r) {
    r.field("hideweapons", &weaponselector::hideweapons)
        .field("currentweapon", &weaponselector::currentweapon);
}

void weaponselector::start() {
    for (auto& w : weapons)
        if (w) w->setActive(false);
    show(!hideweapons);
}

void weaponselector::update() {
    // Equal flags mean disagreement: hideweapons true with shown_ true is a weapon still to be put
    // away.
    if (hideweapons == shown_) show(!hideweapons);
}

engine::GameObject* weaponselector::shownWeapon() const {
    if (!shown_ || currentweapon < 0 || size_t(currentweapon) >= weapons.size()) return nullptr;
    return weapons[size_t(currentweapon)].get();
}

void weaponselector::show(bool on) {
    shown_ = on;
    if (currentweapon < 0 || size_t(currentweapon) >= weapons.size()) return;
    if (engine::GameObject* w = weapons[size_t(currentweapon)].get()) w->setActive(on);
}

}  // namespace game
