/*
 * Adds the player's attack dogs to a rig: the dogs themselves, a trigger sphere around the player
 * that looks for soldiers, and a button to send a dog out. Construction follows the references:
 * the marker behind the player comes first because the dogs need it, then the dogs, then the sight
 * that holds them, and last the button that calls the sight. The dogs and the button are left
 * inactive, so nothing of them shows until other code switches them on. The returned struct points
 * at the objects made or found here.
 */
#include "content/dog/DogRig.h"

#include <string>

#include "content/dog/DogModel.h"
#include "content/ui/UiBuilder.h"
#include "enemies/CharacterStats.h"
#include "enemies/DogScript.h"
#include "enemies/DogSigth.h"
#include "enemies/EnemyNames.h"
#include "engine/anim/Animation.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavBaker.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "missions/ButtonController.h"

namespace content::dog {

namespace {

using engine::GameObject;
using engine::Vec3;

// A short burst that waits to be played: 60 a second for 0.3 s makes about 18 drops.
engine::ParticleSystem& blood(engine::Scene& s, GameObject& dog) {
    GameObject& g = s.create("Blood", &dog);
    g.transform().setLocalPosition({0, 0.55f, 0.6f});
    auto& ps = g.addComponent<engine::ParticleSystem>();
    ps.playOnAwake = false;
    ps.looping = false;
    ps.duration = 0.3f;
    ps.rateOverTime = 60;
    // Drops already shed stay where they are in the world instead of being dragged along by the
    // moving dog.
    ps.simulationSpace = engine::ParticleSystem::SimulationSpace::World;
    ps.startLifetime = {0.4f, 0.8f};
    ps.startSpeed = {0.6f, 1.8f};
    ps.startSize = {0.03f, 0.06f};
    ps.startColor = {0.5f, 0.02f, 0.02f, 1};
    ps.gravityModifier = 1;
    ps.shape = engine::ParticleSystem::Shape::Sphere;
    ps.shapeRadius = 0.05f;
    return ps;
}

GameObject& buildDog(engine::Scene& s, GameObject& parent, int index, GameObject& player,
                     GameObject& back) {
    GameObject& dog = s.create("Dog " + std::to_string(index + 1), &parent);
    dog.setLayer(game::soldier::kLayer);  // soldiers can take it as their target
    const DogLook& look = dogLook(index);
    addDogModel(s, dog, look);

    auto& agent = dog.addComponent<engine::NavMeshAgent>();
    agent.radius = 0.35f;
    agent.height = 0.8f;
    agent.speed = game::DogScript::kSpeed;
    agent.acceleration = 24;
    agent.angularSpeed = 540;
    agent.stoppingDistance = kStoppingDistance;
    // No separation: it must get within biting reach of the soldier's own agent.
    agent.avoidancePriority = 0;
    // Floors bake one voxel above their top: the paws go down onto the ground again.
    agent.baseOffset = -engine::NavBakeSettings{}.cellHeight;
    auto& capsule = dog.addComponent<engine::CapsuleCollider>();
    // The centre is half the height, which puts the bottom of the capsule on the ground. For a
    // size of 1.15 that is a centre of 0.46, a height of 0.92 and a radius of about 0.4. The agent
    // above keeps one size for all dogs.
    capsule.setCenter({0, 0.4f * look.size, 0});
    capsule.setRadius(0.35f * look.size);
    capsule.setHeight(0.8f * look.size);
    capsule.setEnabled(false);  // on while it runs at a soldier
    auto& anim = dog.addComponent<engine::Animation>();
    addDogClips(anim);
    auto& stats = dog.addComponent<game::CharacterStats>();
    stats.team = 0;
    stats.CanDogKill = false;

    auto& script = dog.addComponent<game::DogScript>();
    script.Player = &player;
    script.PlayerBack = &back;
    script.BloodEffect = &blood(s, dog);
    // Switched off last, once its components and references are in place.
    dog.setActive(false);
    return dog;
}

// Needs a canvas, which the caller checks, and a finished sight, as the click is bound to that
// object and to a method given by name.
GameObject& attackButton(engine::Scene& s, const rig::RigHud& hud, game::DogSigth& sight) {
    ui::UiBuilder ui(s);
    // In the row of mission buttons under the health bar, after the four there.
    engine::Button& b = ui.button(
        kDogAttackButton, *hud.canvas,
        {.anchor = ui::kTopLeft, .size = {120, 48}, .pos = {550, -110}, .pivot = ui::kTopLeft},
        {.text = "DOG", .fontSize = 16, .color = engine::Color::white()},
        {.target = &sight, .method = game::DogSigth::kDogAttackName}, {1, 1, 1, 0.35f});
    b.gameObject().setActive(false);
    return b.gameObject();
}

}  // namespace

// Reuses a direct child of the player with this name if there is one, so calling it again gives
// the same marker and not a second one.
GameObject& playerBack(engine::Scene& s, const rig::PlayerRig& rig) {
    for (size_t i = 0; i < rig.player->childCount(); ++i)
        if (GameObject* c = rig.player->child(i); c->name() == kPlayerBack) return *c;
    GameObject& back = s.create(kPlayerBack, rig.player);
    // Set in the player's local space, so the spot stays behind the player as the player moves and
    // turns.
    back.transform().setLocalPosition({0, 0, -kPlayerBackDistance});
    return back;
}

DogRig addDogRig(engine::Scene& s, const rig::PlayerRig& rig, const rig::RigHud& hud,
                 const Vec3& dogsAt) {
    DogRig out;
    out.playerBack = &playerBack(s, rig);
    // Created without a parent: the dogs take the player's heading once, here, and are not carried
    // along when the player moves.
    GameObject& dogs = s.create("Dogs");
    dogs.transform().setPositionAndRotation(dogsAt, rig.player->transform().rotation());
    for (int i = 0; i < kDogCount; ++i)
        out.dogs[size_t(i)] = &buildDog(s, dogs, i, *rig.player, *out.playerBack);

    // A child of the player, so the sphere moves along without any code of its own.
    GameObject& sightObj = s.create(kDogSight, rig.player);
    sightObj.setLayer(game::soldier::kSightLayer);  // rays pass it by
    auto& sphere = sightObj.addComponent<engine::SphereCollider>();
    sphere.setRadius(kSightRadius);
    // As a trigger it reports what enters it and does not push anything away.
    sphere.setIsTrigger(true);
    // A body of its own: the soldiers it meets are its contacts, not the player's.
    sightObj.addComponent<engine::Rigidbody>().setIsKinematic(true);
    auto& sight = sightObj.addComponent<game::DogSigth>();
    for (int i = 0; i < kDogCount; ++i)
        sight.Dogs[size_t(i)] = out.dogs[size_t(i)];
    // The first dog is the selected one at the start; the button controller below is given the
    // same dog, so the two agree.
    sight.Dog = out.dogs[0];
    sight.PlayerSight = kSightAngle;
    out.sight = &sight;
    // A rig without a canvas still gets its dogs and sight, but no button, and the sight's button
    // reference is left as it was.
    if (hud.canvas) {
        out.button = &attackButton(s, hud, sight);
        sight.DogAttackButton = out.button;
        // The controller is optional; a canvas without one keeps its button.
        if (auto* bc = hud.canvas->getComponent<game::ButtonController>()) bc->Dog = out.dogs[0];
    }
    return out;
}

}  // namespace content::dog
