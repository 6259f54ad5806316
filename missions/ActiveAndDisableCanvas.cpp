/*
 * Reads the two stored choices at start, clears them, and switches scene objects for each that
 * equals 1.
 */
#include "missions/ActiveAndDisableCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "shell/PrefKeys.h"

namespace game {

void ActiveAndDisableCanvas::start() {
    const int snow = prefs().getInt(pref::kSnow), hill = prefs().getInt(pref::kHill);
    // Cleared whatever they held, so the next start finds no choice unless one is stored again.
    prefs().setInt(pref::kSnow, 0);
    prefs().setInt(pref::kHill, 0);
    // Both may be set; the hill then wins, as its branch runs last.
    if (snow == 1) show(SnowObj.get(), HillObj.get());
    if (hill == 1) show(HillObj.get(), SnowObj.get());
}

void ActiveAndDisableCanvas::show(engine::GameObject* shown, engine::GameObject* hidden) {
    if (CanvasObj) CanvasObj->setActive(false);
    if (shown) {
        // The root may itself be inactive, and an active child under an inactive root stays
        // unseen.
        shown->root().setActive(true);
        shown->setActive(true);
    } else {
        log().warning("ActiveAndDisableCanvas on {0}: the object to show is unset",
                      gameObject().name());
    }
    if (hidden) hidden->setActive(false);
}

}  // namespace game
