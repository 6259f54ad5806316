/*
 * Reads the class-wide back-press flag once, on waking: the kCanvas object hides when it is set,
 * while other objects show only then.
 */
#include "shell/DisableEnableAccordingToBackButton.h"

#include "shell/BackButtonAccordingToScene.h"
#include "shell/ShellNames.h"

namespace game {

void DisableEnableAccordingToBackButton::awake() {
    const bool selectLevel = BackButtonAccordingToScene::EnableSelectLevel;
    if (gameObject().name() == object::kCanvas) {
        if (selectLevel) gameObject().setActive(false);
    } else {
        gameObject().setActive(selectLevel);
    }
}

}  // namespace game
