// Test helper (not part of the library): the player rig on a walkable floor with the "NPC
// Manager" and NPCs of the second kind: a root on layer 13 with its AI, damage receiver, gun,
// navigation agent and one rigid body (or a ragdoll of named parts), and a head part.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "combat/CharacterDamage.h"
#include "combat/CombatNames.h"
#include "combat/LocationDamage.h"
#include "combat/NPCAttack.h"
#include "combat/RemoveBody.h"
#include "content/testing/GameTest.h"
#include "enemies/AIR.h"
#include "enemies/NPCRegistry.h"
#include "enemies/NPCSpawner.h"
#include "enemies/WaypointGroup.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavStatic.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

namespace game::testing {

class NpcTest : public content::testing::GameTest {
protected:
    struct Npc {
        engine::GameObject* root = nullptr;
        engine::GameObject* head = nullptr;
        AIR* ai = nullptr;
        CharacterDamage* damage = nullptr;
        NPCAttack* gun = nullptr;
        LocationDamage* headPart = nullptr;
        engine::Vec3 at() const { return root->transform().position(); }
    };

    /// A silent clip of `seconds`, named `name`.
    static std::shared_ptr<const engine::AudioClip> clip(const std::string& name,
                                                         float seconds = 0.5f) {
        return std::make_shared<engine::AudioClip>(name, 1, 8000,
                                                   std::vector<float>(size_t(seconds * 8000), 0.f));
    }

    /// An NPC of `faction` at `at`; `ragdoll` gives it two named body parts with bodies.
    static Npc npc(engine::Scene& s, const std::string& name, const engine::Vec3& at, int faction,
                   bool ragdoll = false, bool isTemplate = false) {
        Npc n;
        n.root = isTemplate ? &s.createTemplate(name) : &s.create(name);
        n.root->setLayer(layer::kNpc);
        n.root->transform().setPosition(at);
        n.root->addComponent<engine::AudioSource>().playOnAwake = false;
        auto& cap = n.root->addComponent<engine::CapsuleCollider>();
        cap.setCenter({0, 0.9f, 0});
        cap.setHeight(1.8f);
        cap.setRadius(0.35f);
        if (!ragdoll) n.root->addComponent<engine::Rigidbody>().setIsKinematic(true);
        n.root->addComponent<engine::NavMeshAgent>();
        n.ai = &n.root->addComponent<AIR>();
        n.ai->factionNum = faction;
        n.ai->eyeHeight = 1.6f;
        n.damage = &n.root->addComponent<CharacterDamage>();
        n.gun = &n.root->addComponent<NPCAttack>();
        n.gun->burstShots = 3;
        n.gun->randomShots = 2;
        n.head = &s.create("Head", n.root);
        n.head->setLayer(layer::kNpc);
        n.head->transform().setLocalPosition({0, 1.65f, 0});
        n.head->addComponent<engine::BoxCollider>().setSize({0.25f, 0.25f, 0.25f});
        n.headPart = &n.head->addComponent<LocationDamage>();
        n.headPart->AIComponent = n.ai;
        n.headPart->damageMultiplier = 2;
        if (ragdoll) {
            for (const char* part : {"Chest", "Legs"}) {
                engine::GameObject& p = s.create(part, n.root);
                p.setLayer(layer::kNpc);
                p.transform().setLocalPosition({0, part[0] == 'C' ? 1.2f : 0.5f, 0});
                p.addComponent<engine::BoxCollider>().setSize({0.4f, 0.5f, 0.3f});
                p.addComponent<engine::Rigidbody>().setIsKinematic(true);
            }
        }
        return n;
    }

    /// A corpse template with a "Chest" child, one body and a remover.
    static engine::GameObject& corpse(engine::Scene& s) {
        engine::GameObject& c = s.createTemplate("NpcCorpse");
        c.addComponent<RemoveBody>();
        engine::GameObject& chest = s.create("Chest", &c);
        chest.addComponent<engine::BoxCollider>().setSize({0.4f, 0.5f, 0.3f});
        chest.addComponent<engine::Rigidbody>();
        s.create("Head", &c);
        return c;
    }

    std::vector<Npc> npcs;
    /// Builds the NPCs before the rig; runs once the yard is built.
    std::function<void(engine::Scene&)> yard;

    /// A walkable floor, the registry and the yard; then the rig settles.
    void start() {
        level = [this](engine::Scene& s) {
            floorBox(s, "Walkable", {0, -0.5f, 0}, {120, 1, 120}).addComponent<engine::NavStatic>();
            s.create(std::string(NPCRegistry::kObjectName)).addComponent<NPCRegistry>();
            if (yard) yard(s);
        };
        load();
        frames(3);
    }

    /// Stops every NPC's own routines and clears its target, so a test drives it alone.
    void quiet() {
        for (Npc& n : npcs) {
            n.ai->stopAllRoutines();
            n.ai->target = nullptr;
            n.ai->TargetAIComponent = nullptr;
        }
    }

    NPCRegistry& registry() {
        return *engine.find(NPCRegistry::kObjectName)->getComponent<NPCRegistry>();
    }
};

}  // namespace game::testing
