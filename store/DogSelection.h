// The dog selection screen. For now its select and leave operations.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "store/StoreNames.h"

namespace game {

class DogSelection : public engine::Behaviour<DogSelection> {
public:
    static engine::ClassWide<int> Counter;  ///< the dog shown

    static void reflect(engine::Reflector<DogSelection>& r) {
        r.method(method::kSelectButton, &DogSelection::SelectButton)
            .method(method::kLoadLevelFunc, &DogSelection::LoadLevelFunc);
    }
    /// Chooses the shown dog ("Dog") and leaves.
    void SelectButton();
    /// Leaves the screen: its fader opens the level-loading panel.
    void LoadLevelFunc();
};

}  // namespace game
