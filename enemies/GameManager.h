// Unit-selection settings of the soldier toolkit; nothing reads them and it has no behaviour.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class CharacterStats;

class GameManager : public engine::Behaviour<GameManager> {
public:
    engine::Ref<CharacterStats> selectedUnit;
    int playerTeam = 0;
    engine::Ref<engine::GameObject> unitControls, cameraMover;
    bool doubleClick = false, overUIElement = false, ignorePlayer = false;
    float cameraSpeed = 0.3f;
};

}  // namespace game
