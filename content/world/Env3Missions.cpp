/*
 * Builds what the base's missions have in common and sets off their three builders. Each helper
 * takes a mission's root, or a canvas or group below it, and hangs its objects there, so they go
 * on and off with that mission. A builder makes its canvas first, since the objective list is laid
 * out on it.
 */
#include "content/world/Env3Missions.h"

#include <utility>

#include "content/look/Daylight.h"
#include "content/missions/MissionBriefing.h"
#include "content/missions/MissionYard.h"
#include "content/soldiers/YardKit.h"
#include "content/ui/UiBuilder.h"
#include "content/world/Env3Base.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

namespace content::world::env3missions {

using namespace engine;

// An entry's index is the mission's number less one: mission 12 fills starts[11]. The other
// entries keep their values.
void placeStarts(std::array<Place, 20>& starts) {
    starts[kTanksStart] = kTanksPlace;
    starts[kRescueStart] = kRescuePlace;
    starts[kTargetsStart] = kTargetsPlace;
}

void buildMissions(World& w) {
    buildTanks(w);
    buildRescue(w);
    buildTargets(w);
}

GameObject& missionCanvas(Scene& s, GameObject& root, int level) {
    ui::UiBuilder ui(s);
    GameObject& canvas = ui.canvas("Mission " + std::to_string(level) + " Canvas", 1);
    canvas.setParent(&root);
    return canvas;
}

GameObject& objectiveList(Scene& s, GameObject& canvas) {
    ui::UiBuilder ui(s);
    GameObject& panel =
        ui.box("ObjectivePanel", canvas, {.anchor = ui::kTop, .size = {640, 70}, .pos = {0, -120}});
    ui.image("Back", panel, {.size = {640, 70}}, ui::kPanel).raycastTarget = false;
    GameObject& list = ui.fill("Objectives", panel);
    // Only the panel is off; the list stays active in itself, so entries put in it appear once the
    // panel is switched on.
    panel.setActive(false);
    return list;
}

void briefing(World& w, GameObject& root, std::vector<std::string> lines,
              const std::vector<std::pair<Vec3, Vec3>>& views) {
    // One inner list per view, each holding a single pose. Eye and target must differ, or there is
    // no direction to look along.
    std::vector<std::vector<missions::BriefingPose>> poses;
    for (const auto& [eye, at] : views)
        poses.push_back({{eye, Quat::lookRotation((at - eye).normalized())}});
    const missions::Briefing b =
        missions::addBriefing(w.scene, &root, nullptr, std::move(lines), w.onFootHide(), poses);
    if (b.camera)
        if (auto* cam = b.camera->getComponent<Camera>()) look::applySky(*cam, w.daylight);
}

void guards(World& w, GameObject& parent, const std::vector<Post>& posts,
            const std::string& prefix) {
    // Without a soldier template the mission is built with no guards.
    if (!w.soldierTemplate) return;
    int i = 0;
    for (const Post& p : posts)
        soldiers::placeSoldier(w.scene, *w.soldierTemplate, prefix + " " + std::to_string(++i),
                               w.ground(p.at), w.ground(p.facing))
            .setParent(&parent);
}

void culling(World& w, GameObject& root) {
    // The stacks' direct children are listed, not the stacks, so each piece is culled by itself.
    std::vector<GameObject*> culled;
    for (GameObject* stack : env3base::clutter(w.env))
        for (size_t i = 0; i < stack->childCount(); ++i)
            if (GameObject* piece = stack->child(i)) culled.push_back(piece);
    w.addLackFixer(root, std::move(culled));
}

}  // namespace content::world::env3missions
