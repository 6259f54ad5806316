#include "content/hostages/RescueYard.h"

#include <memory>
#include <string>

#include "combat/CombatNames.h"
#include "content/hostages/Hostage.h"
#include "content/soldiers/YardKit.h"
#include "content/ui/UiBuilder.h"
#include "enemies/Healing.h"
#include "enemies/InjuredHostage.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Scene.h"
#include "engine/core/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"

namespace content::hostages {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

/// The walk-off of the group once the hostage is up: along +x from where it stands.
std::shared_ptr<const engine::AnimatorController> walkOff(float x) {
    auto clip = std::make_shared<engine::AnimationClip>("Walk Off", kWalkOffTime,
                                                        engine::WrapMode::ClampForever);
    clip->addCurve("", "localPosition.x",
                   engine::Curve::easeInOut(0, x, kWalkOffTime, x + kWalkOff));
    auto ctl = std::make_shared<engine::AnimatorController>("Injured Group");
    ctl->addLayer("Base").addState("Walk Off", clip);
    return ctl;
}

GameObject& mesh(engine::Scene& s, GameObject& parent, const char* name, const Vec3& pos,
                 const Vec3& size, Color color) {
    GameObject& g = s.create(name, &parent);
    g.transform().setLocalPosition(pos);
    g.transform().setLocalScale(size);
    g.addComponent<engine::MeshRenderer>(engine::PrimitiveType::Box).material().color = color;
    return g;
}

/// The spot the reach ray rests on, an unseen box at chest height, and the green cross that
/// hangs over the hostage until it is healed.
void healingSpot(engine::Scene& s, GameObject& group) {
    GameObject& spot = s.create(kHealingSpot, &group);
    spot.setTag(std::string(game::tag::kUsable));
    spot.transform().setPosition({0, kSpotHeight, kSpotAhead});
    spot.transform().setLocalScale({1.2f, 0.8f, 0.3f});
    spot.addComponent<engine::BoxCollider>();
    spot.addComponent<game::Healing>().speed = kHealSpeed;
    GameObject& marker = s.create(kHealMarker, &spot);
    marker.transform().setPosition(group.transform().position() + Vec3{0, 1.1f, 0});
    const Color green{0.2f, 0.85f, 0.35f, 1};
    mesh(s, marker, "Upright", {}, {0.08f, 0.3f, 0.08f}, green);
    mesh(s, marker, "Bar", {}, {0.3f, 0.08f, 0.08f}, green);
}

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
    ui.image(kTick, entry.gameObject(), {.anchor = ui::kLeft, .size = {28, 28}, .pos = {30, 0}},
             {0.2f, 0.85f, 0.35f, 1})
        .gameObject()
        .setActive(false);
    panel.setActive(false);
    return entry.gameObject();
}

void build(engine::Scene& s) {
    soldiers::buildYard(s, kRescueYardSize);
    soldiers::skipBriefing();
    soldiers::placePlayer(s, {}, 0, true);
    soldiers::addLevelEnd(s);

    GameObject& group = s.create(kInjuredGroup);
    group.transform().setPosition(kGroupAt);
    auto& walk = group.addComponent<engine::Animator>();
    walk.setRuntimeAnimatorController(walkOff(kGroupAt.x));
    walk.setEnabled(false);

    GameObject& hostage = buildPerson(s, kInjuredHostage, kWhiteCoat);
    hostage.setParent(&group, false);
    // Lying across his view.
    hostage.transform().setLocalRotation(engine::Quat::euler(0, 90, 0));
    auto& anim = *hostage.getComponent<engine::Animation>();
    addLyingClip(anim);
    auto& injured = hostage.addComponent<game::InjuredHostage>();
    injured.anim = &anim;
    injured.Objective_Which_Is_Completed = &objectivePanel(s);
    healingSpot(s, group);
}

}  // namespace

void registerRescueYard(engine::SceneRegistry& registry) {
    registry.add(kRescueYard, build);
}

}  // namespace content::hostages
