/*
 * Registers with the UiSystem while enabled and does nothing when there is none.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::onEnable() {
    if (auto* ui = engine().system<UiSystem>()) ui->addCanvas(*this);
}

void Canvas::onDisable() {
    if (auto* ui = engine().system<UiSystem>()) ui->removeCanvas(*this);
}

bool Canvas::isNested() const {
    // Starting at the parent keeps this canvas from counting itself.
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return true;
    return false;
}

}  // namespace engine
