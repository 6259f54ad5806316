// The alternative body's weapon selector, in the least form the body needs: while
// `hideweapons` is set the current weapon is put away and no weapon is switched; once it is
// cleared the weapon comes back.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class weaponselector : public engine::Behaviour<weaponselector> {
public:
    std::vector<engine::Ref<engine::GameObject>> weapons;  ///< one object each
    int currentweapon = 0;                                 ///< index into weapons
    bool hideweapons = false;

    static void reflect(engine::Reflector<weaponselector>& r);

    void start() override;
    void update() override;

    /// The weapon in the hands now (null when hidden or none).
    engine::GameObject* shownWeapon() const;

private:
    void show(bool on);
    bool shown_ = false;
};

}  // namespace game
