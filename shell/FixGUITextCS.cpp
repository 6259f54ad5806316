/*
 * Replaces the content of the Text beside it at start with shaped Arabic, taken from the
 * component's own string or, with ConvertNumber, from that Text.
 */
#include "shell/FixGUITextCS.h"

#include "engine/ui/ArabicShaper.h"
#include "engine/ui/Text.h"
#include "shell/Localize.h"

namespace game {

void FixGUITextCS::start() {
    auto* t = getComponent<engine::Text>();
    if (!t) return;
    if (ConvertNumber) {
        if (Localize::currentLanguage.get() == "Arabic")
            t->text = engine::ArabicShaper::fix(t->text, tashkeel, hinduNumbers);
    } else {
        t->text = engine::ArabicShaper::fix(text, tashkeel, hinduNumbers);
    }
}

}  // namespace game
