// The loading-dots start component: opens the menu scene at its loading panel at once.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class Loading_Dot_Animation : public engine::Behaviour<Loading_Dot_Animation> {
public:
    engine::Ref<engine::GameObject> TempPos;  ///< designer reference, not used

    void start() override;
};

}  // namespace game
