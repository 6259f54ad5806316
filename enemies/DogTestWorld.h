// Test helper (not part of the library): the player rig with the dog rig on a walkable floor,
// a dog chosen, and soldiers to send it at: a root on the soldiers' layer with its capsule,
// record and AI, a head capsule, an after-death capsule (off) and a weapon pickup (off).
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "content/dog/DogModel.h"
#include "content/dog/DogRig.h"
#include "content/testing/GameTest.h"
#include "enemies/CharacterStats.h"
#include "enemies/DogScript.h"
#include "enemies/DogSigth.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyNames.h"
#include "engine/anim/Animation.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavStatic.h"
#include "engine/physics/CapsuleCollider.h"
#include "store/StoreNames.h"

namespace game::testing {

class DogTest : public content::testing::GameTest {
protected:
    struct Soldier {
        engine::GameObject* root = nullptr;
        engine::GameObject *head = nullptr, *afterDeath = nullptr, *pickup = nullptr;
        CharacterStats* stats = nullptr;
        EnemyAI* ai = nullptr;
    };

    int choice = 1;  ///< the stored dog, written before the scene loads
    /// Soldiers to place, by name and position; built before the rig.
    std::vector<std::pair<std::string, engine::Vec3>> posts;
    std::vector<Soldier> soldiers;
    content::dog::DogRig dogs;

    static Soldier soldier(engine::Scene& s, const std::string& name, const engine::Vec3& at) {
        Soldier d;
        d.root = &s.create(name);
        d.root->setLayer(soldier::kLayer);
        d.root->transform().setPosition(at);
        auto& cap = d.root->addComponent<engine::CapsuleCollider>();
        cap.setCenter({0, 1, 0});
        cap.setHeight(1.8f);
        d.stats = &d.root->addComponent<CharacterStats>();
        d.stats->team = 1;
        d.ai = &d.root->addComponent<EnemyAI>();
        d.head = &s.create(std::string(soldier::kHead), d.root);
        d.head->addComponent<engine::CapsuleCollider>();
        d.afterDeath = &s.create("Low capsule", d.root);
        d.afterDeath->addComponent<engine::CapsuleCollider>().setEnabled(false);
        d.pickup = &s.create(name + " Pickup");
        d.pickup->setActive(false);
        d.ai->Head = d.head;
        d.ai->AfterDeadCollider = {d.afterDeath};
        d.ai->WeaponPickup = d.pickup;
        return d;
    }

    /// Loads the yard and lets the rig settle.
    void start() {
        engine.prefs().setInt(pref::kDog, choice);
        level = [this](engine::Scene& s) {
            floorBox(s, "Walkable", {0, -0.5f, 0}, {120, 1, 120}).addComponent<engine::NavStatic>();
            for (const auto& [name, at] : posts)
                soldiers.push_back(soldier(s, name, at));
        };
        designer = [this](engine::Scene& s) {
            dogs = content::dog::addDogRig(s, rig, hud, {-1.5f, 0, 0});
        };
        load();
        frames(3);
    }

    DogScript& dog() { return *DogScript::Instance.get(); }
    DogSigth& sight() { return *dogs.sight; }
    engine::NavMeshAgent& agent() { return *dog().agent.get(); }
    engine::Animation& clips() { return *dog().gameObject().getComponent<engine::Animation>(); }
    engine::Vec3 dogAt() { return dog().transform().position(); }

    /// Puts the dog `d` m (in a straight line, as the dog measures) from the player, to his
    /// right.
    void dogAtDistance(float d) {
        const engine::Vec3 p = position();
        const float dy = p.y - dogAt().y;
        const float across = std::sqrt(std::max(0.f, d * d - dy * dy));
        dog().transform().setPosition({p.x + across, dogAt().y, p.z});
    }
};

}  // namespace game::testing
