/*
 * Decides once, at start, whether hints run: the language is not read again, so a later change of
 * it neither starts nor stops the repeating call.
 */
#include "shell/RandomTextAtLoading.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "shell/Localize.h"

namespace game {

void RandomTextAtLoading::start() {
    if (Localize::currentLanguage.get() == "English") {
        RandomText();
        invokeRepeating(kRandomTextName, kInterval, kInterval);
    } else if (auto* t = getComponent<engine::Text>()) {
        t->text.assign(1, ' ');  // one blank (assigning the literal trips a GCC 12 false warning)
    }
}

void RandomTextAtLoading::RandomText() {
    // With three hints the draw gives 0, 1 or 2.
    if (auto* t = getComponent<engine::Text>())
        t->text = std::string(kHints[size_t(random().range(0, int(kHints.size())))]);
}

}  // namespace game
