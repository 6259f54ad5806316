#include "shell/DisableEnableAccordingToBackButton.h"

#include "shell/BackButtonAccordingToScene.h"

namespace game {

void DisableEnableAccordingToBackButton::awake() {
    const bool selectLevel = BackButtonAccordingToScene::EnableSelectLevel;
    if (gameObject().name() == "Canvas") {
        if (selectLevel) gameObject().setActive(false);
    } else {
        gameObject().setActive(selectLevel);
    }
}

}  // namespace game
