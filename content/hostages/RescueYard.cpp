/*
 * Sets up the rescue scene and registers its builder under the scene's name. The objective panel
 * is built hidden, and its entry is handed to the injured hostage, which links the healing to the
 * display.
 */
#include "content/hostages/RescueYard.h"

#include <string>

#include "content/hostages/InjuredGroup.h"
#include "content/rig/RigPool.h"
#include "content/soldiers/YardKit.h"
#include "content/ui/UiBuilder.h"
#include "enemies/InjuredHostage.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

namespace content::hostages {

namespace {

using engine::GameObject;

/// The objective panel, hidden: child "Entries", grandchild "HostageHealed" with its tick.
GameObject& objectivePanel(engine::Scene& s) {
    ui::UiBuilder ui(s);
    GameObject& canvas = ui.canvas("Objective Canvas", 5);
    GameObject& panel =
        ui.image(kObjectivePanel, canvas, {.anchor = ui::kTop, .size = {420, 70}, .pos = {0, -160}},
                 ui::kPanel)
            .gameObject();
    GameObject& entries = ui.box("Entries", panel, {.size = {400, 60}});
    engine::Text& entry = ui.label(kHostageHealed, entries, {.size = {400, 60}},
                                   {.text = "HOSTAGE HEALED", .fontSize = 26});
    // The tick is switched off on its own, so showing the panel does not show it too.
    ui.image(kTick, entry.gameObject(), {.anchor = ui::kLeft, .size = {28, 28}, .pos = {30, 0}},
             {0.2f, 0.85f, 0.35f, 1})
        .gameObject()
        .setActive(false);
    // Hidden last, with its children in place; the caller gets the entry, not the panel.
    panel.setActive(false);
    return entry.gameObject();
}

void build(engine::Scene& s) {
    soldiers::buildYard(s, kRescueYardSize);
    rig::addObjectPool(s);  // shells, marks, pooled sounds, grenades
    soldiers::skipBriefing();
    soldiers::placePlayer(s, {}, 0, true);
    soldiers::addLevelEnd(s);

    // With no turn the spot lies at z = 2.8 - 1.5 = 1.3, between the player and the hostage.
    const InjuredGroup g = buildInjuredGroup(s, kInjuredGroup, kGroupAt, 0);
    g.hostage->Objective_Which_Is_Completed = &objectivePanel(s);
}

}  // namespace

void registerRescueYard(engine::SceneRegistry& registry) {
    registry.add(kRescueYard, build);
}

}  // namespace content::hostages
