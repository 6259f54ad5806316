// Shows or hides its object when it wakes, by whether the stage screen's back press asked for
// the stage selection.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class DisableEnableAccordingToBackButton
    : public engine::Behaviour<DisableEnableAccordingToBackButton> {
public:
    void awake() override;
};

}  // namespace game
