/*
 * Assembles an injured hostage's group: a parent that can walk off, the hostage with his lying
 * clip, and the spot where he is healed. The hostage is attached before the spot is created, which
 * makes them child 0 and child 1. The result holds plain pointers to objects that live in the
 * scene, so that a caller can connect more to them, such as an objective.
 */
#include "content/hostages/InjuredGroup.h"

#include <memory>
#include <string>

#include "combat/CombatNames.h"
#include "content/hostages/Hostage.h"
#include "content/hostages/RescueYard.h"
#include "enemies/Healing.h"
#include "enemies/InjuredHostage.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Scene.h"
#include "engine/core/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

namespace content::hostages {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

/// The walk-off of the group once the hostage is up: along +x from where it stands.
std::shared_ptr<const engine::AnimatorController> walkOff(float x) {
    auto clip = std::make_shared<engine::AnimationClip>("Walk Off", kWalkOffTime,
                                                        engine::WrapMode::ClampForever);
    // The empty path means the animated object itself. The keys are absolute local positions, so
    // the clip must start from the group's own x: from 5 it runs to 8 in 2 s, whereas a start at 0
    // would make the group jump.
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
game::Healing& healingSpot(engine::Scene& s, GameObject& group) {
    GameObject& spot = s.create(kHealingSpot, &group);
    spot.setTag(std::string(game::tag::kUsable));
    // Local -z is the side the group is approached from, so turning the group carries the spot
    // round with it.
    spot.transform().setLocalPosition({0, kSpotHeight, -kSpotBefore});
    // The collider is given no size of its own, so this scale sets it. The box is 0.8 high around
    // 1.55, reaching from 1.15 to 1.95 m, which takes in a ray at 1.89 m.
    spot.transform().setLocalScale({1.2f, 0.8f, 0.3f});
    spot.addComponent<engine::BoxCollider>();
    auto& healing = spot.addComponent<game::Healing>();
    healing.speed = kHealSpeed;
    GameObject& marker = s.create(kHealMarker, &spot);
    // Set in world space from the group's position, because the parent is the spot, which stands
    // off to the side of the hostage.
    marker.transform().setPosition(group.transform().position() + Vec3{0, 1.1f, 0});
    const Color green{0.2f, 0.85f, 0.35f, 1};
    mesh(s, marker, "Upright", {}, {0.08f, 0.3f, 0.08f}, green);
    mesh(s, marker, "Bar", {}, {0.3f, 0.08f, 0.08f}, green);
    return healing;
}

}  // namespace

InjuredGroup buildInjuredGroup(engine::Scene& s, const char* groupName, const Vec3& at, float yaw,
                               GameObject* parent) {
    InjuredGroup out;
    GameObject& group = s.create(groupName, parent);
    group.transform().setPositionAndRotation(at, engine::Quat::euler(0, yaw, 0));
    auto& walk = group.addComponent<engine::Animator>();
    // Has to follow the placement above, since the clip is built from the local x the group has at
    // this moment.
    walk.setRuntimeAnimatorController(walkOff(group.transform().localPosition().x));
    // Left on, the group would walk off as soon as the scene started.
    walk.setEnabled(false);

    GameObject& hostage = buildPerson(s, kInjuredHostage, kWhiteCoat);
    // Passing false keeps the local values instead of the world ones, so the hostage lands on the
    // group's origin wherever that is.
    hostage.setParent(&group, false);
    // Lying across the approach.
    hostage.transform().setLocalRotation(engine::Quat::euler(0, 90, 0));
    auto& anim = *hostage.getComponent<engine::Animation>();
    addLyingClip(anim);
    auto& injured = hostage.addComponent<game::InjuredHostage>();
    injured.anim = &anim;
    out.group = &group;
    out.hostage = &injured;
    out.spot = &healingSpot(s, group);
    return out;
}

}  // namespace content::hostages
