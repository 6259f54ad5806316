/*
 * Tints the mesh's material once at start; red wins when both flags are set, and with neither the
 * material keeps its colour.
 */
#include "enemies/ChangingMeshBackLight_Color.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void ChangingMeshBackLight_Color::start() {
    if (!Red && !Yellow) return;
    auto* mesh = gameObject().getComponent<engine::MeshRenderer>();
    if (!mesh) {
        log().warning("ChangingMeshBackLight_Color on '{}': no mesh to tint", gameObject().name());
        return;
    }
    mesh->material().color = Red ? kRed : kYellow;
}

}  // namespace game
