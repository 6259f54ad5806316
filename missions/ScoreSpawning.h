// A test aid of the mission HUD: the Y key raises the points popup with the label's last text.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class ScoreSpawning : public engine::Behaviour<ScoreSpawning> {
public:
    static constexpr const char* kKey = "Y";

    static engine::ClassWide<engine::Ref<ScoreSpawning>> Instance;

    void start() override { Instance = this; }
    void update() override;
};

}  // namespace game
