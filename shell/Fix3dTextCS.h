// Shapes the Arabic of a 3D text mesh for display when it starts.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace game {

class Fix3dTextCS : public engine::Behaviour<Fix3dTextCS> {
public:
    std::string text;
    bool tashkeel = true;
    bool hinduNumbers = true;

    void start() override;
};

}  // namespace game
