/*
 * Makes one copy of the overlay template at start, then writes the soldier's state into it and
 * moves it to the soldier's screen point on each update. If the canvas or the template is missing,
 * `enUI` stays empty and update() returns at once.
 */
#include "enemies/EnemyUI.h"

#include "enemies/EnemyAI.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

std::string_view EnemyUI::stateName(int state) {
    static constexpr std::string_view kNames[] = {
        "patrol",   "chase", "alert",  "onAlertBehaviours", "hastarget",
        "deciding", "cover", "attack", "meleeAttack",       "dead"};
    // The names are indexed by the state's number, so their order has to follow the order of the
    // states: 7 gives "attack". A negative number or one from 10 up gives "unknown" instead of
    // reading past the table.
    return state >= 0 && size_t(state) < std::size(kNames) ? kNames[state] : "unknown";
}

void EnemyUI::start() {
    if (!enAI) enAI = getComponent<EnemyAI>();
    engine::GameObject* canvas = engine().findWithTag(kCanvasTag);
    if (!canvas || !enUIprefab) {
        log().warning("EnemyUI '{0}': no \"Canvas\"-tagged object or overlay template; no overlay",
                      gameObject().name());
        return;
    }
    engine::GameObject& copy = engine().instantiate(*enUIprefab, canvas);
    enUI = &copy;
    auto texts = copy.getComponentsInChildren<engine::Text>(true);
    engine::Ref<engine::Text>* slots[] = {&textUI, &morale, &suppresion, &stamina};
    // Texts are matched by their order in the copy, inactive ones included, not by name. With
    // fewer than four the later slots stay as they were, and a fifth is ignored.
    for (size_t i = 0; i < texts.size() && i < std::size(slots); ++i)
        *slots[i] = texts[i];
}

void EnemyUI::update() {
    engine::GameObject* ui = enUI.get();
    if (!ui) return;
    if (!show) {
        if (ui->activeSelf()) ui->setActive(false);
        return;
    }
    const engine::Camera* cam = engine::Camera::main(engine());
    // Without a main camera the overlay stays visible and its text is updated, but it is not
    // moved.
    const engine::Vec3 p = cam ? cam->worldToScreenPoint(transform().position()) : engine::Vec3{};
    // A soldier behind the camera would show mirrored on the screen: its overlay waits.
    const bool visible = !cam || p.z > 0;
    if (ui->activeSelf() != visible) ui->setActive(visible);
    if (!visible) return;
    if (engine::Text* t = textUI.get(); t && enAI)
        t->text = std::string(stateName(int(enAI->aiStates)));
    if (auto* rt = ui->getComponent<engine::RectTransform>(); cam && rt)
        rt->anchoredPosition = {p.x, p.y};
}

}  // namespace game
