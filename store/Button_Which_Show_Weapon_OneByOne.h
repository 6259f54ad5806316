// The weapon shop carousel. For now the leave operation that carries the menu on.
#pragma once

#include "engine/core/Behaviour.h"
#include "store/StoreNames.h"

namespace game {

class Button_Which_Show_Weapon_OneByOne
    : public engine::Behaviour<Button_Which_Show_Weapon_OneByOne> {
public:
    static void reflect(engine::Reflector<Button_Which_Show_Weapon_OneByOne>& r) {
        r.method(method::kLoadLevelFunc, &Button_Which_Show_Weapon_OneByOne::LoadLevelFunc);
    }
    /// Leaves the weapon screen: its fader opens the dog selection.
    void LoadLevelFunc();
};

}  // namespace game
