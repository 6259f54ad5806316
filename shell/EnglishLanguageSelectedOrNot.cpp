/*
 * Disables the text component at start unless the current language is exactly "English"; the
 * object itself stays active.
 */
#include "shell/EnglishLanguageSelectedOrNot.h"

#include "engine/ui/Text.h"
#include "shell/Localize.h"

namespace game {

void EnglishLanguageSelectedOrNot::start() {
    if (Localize::currentLanguage.get() != "English")
        if (auto* t = getComponent<engine::Text>()) t->setEnabled(false);
}

}  // namespace game
