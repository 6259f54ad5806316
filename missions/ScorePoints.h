// The score and points HUD of a mission. For now the texts the pause button copies.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/ui/Text.h"

namespace game {

class ScorePoints : public engine::Behaviour<ScorePoints> {
public:
    static engine::ClassWide<engine::Ref<ScorePoints>> Instance;

    engine::Ref<engine::Text> PointsText;      ///< the HUD text of the currency
    engine::Ref<engine::Text> PausePointText;  ///< the pause panel's copy; may be unassigned

    void awake() override { Instance = this; }
};

}  // namespace game
