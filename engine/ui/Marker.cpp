/*
 * Registers the marker with the UiSystem while it is enabled and adds its offset to the object's
 * position as the target.
 */
#include "engine/ui/Marker.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Marker::onEnable() {
    if (auto* ui = engine().system<UiSystem>()) ui->addMarker(*this);
}

void Marker::onDisable() {
    if (auto* ui = engine().system<UiSystem>()) ui->removeMarker(*this);
}

Vec3 Marker::worldTarget() const {
    return transform().position() + offset;
}

}  // namespace engine
