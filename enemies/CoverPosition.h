// A cover object: its slots on the front side (away from where it faces) and on the back.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class CoverBase;

class CoverPosition : public engine::Behaviour<CoverPosition> {
public:
    std::vector<engine::Ref<CoverBase>> FrontPositions;
    std::vector<engine::Ref<CoverBase>> BackPositions;

    void start() override;
};

}  // namespace game
