// The stage-selection screen's launch. For now the first stage only: the rest of the stage
// screen comes with the store.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "store/StoreNames.h"

namespace game {

class LevelButtonHandler : public engine::Behaviour<LevelButtonHandler> {
public:
    static engine::ClassWide<int> Counter;  ///< the stage index shown

    static void reflect(engine::Reflector<LevelButtonHandler>& r) {
        r.method(method::kCityLevel_1, &LevelButtonHandler::CityLevel_1);
    }
    /// Launches the shown stage: writes the mission keys and fades on to the weapon screen.
    void CityLevel_1();
};

}  // namespace game
